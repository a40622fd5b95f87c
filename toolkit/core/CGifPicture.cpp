/*
 * Decodes a GIF into owned frame images and shows one of them, stretched over the cached face.
 * OnControlTimer counts ticks and advances current_ once every kTicksPerFrame ticks. SetImage,
 * SetRunState and the mouse handler each reset the tick count and the frame and clear update_
 * before repainting.
 */
#include "toolkit/core/CGifPicture.h"

#include <algorithm>

#include "toolkit/core/ImageCache.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/PaintManager.h"
#include "toolkit/core/internal/GifDecoder.h"

namespace Nuvex {

CGifPicture::CGifPicture(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, u"", visible, enabled, 1) {}

CGifPicture::~CGifPicture() = default;

int CGifPicture::SetImage(const char16_t* fileName, int) {
  CString name(fileName);
  // Without a paint manager, a temporary ImageCache resolves the skin path.
  CString path = manager_ != nullptr ? manager_->GetImageCache().SkinPath(name) : ImageCache().SkinPath(name);
  frameImages_ = name.IsEmpty() ? std::vector<std::unique_ptr<MImage>>() : GifDecoder::FromFile(path.ToUtf8());
  // frames_ stays at 1 or more even when nothing was loaded.
  frames_ = std::max(GetGifFrameCount(), 1);
  image_ = frameImages_.empty() ? nullptr : frameImages_.front().get();
  frameWidth_ = image_ != nullptr ? image_->GetWidth() : 0;
  frameHeight_ = image_ != nullptr ? image_->GetHeight() : 0;
  imageName_ = name;
  current_ = 0;
  ticks_ = 0;
  update_ = 0;
  // A still picture has nothing to animate, so it asks for no ticks.
  if (!IsAnimate()) SetRunTimer(0);
  RepaintIfVisible();
  return 0;
}

void CGifPicture::ShowFrame(int frame, BOOL run) {
  current_ = frame;
  SetRunTimer(run);
  ticks_ = 0;
  update_ = 0;
  RepaintIfVisible();
}

int CGifPicture::SetRunState(BOOL run, int frame) {
  if (!IsAnimate() || frame < 0 || frame >= GetGifFrameCount()) return 0;
  ShowFrame(frame, run);
  return 1;
}

int CGifPicture::OnControlTimer() {
  if (!runTimer_ || !visible_ || !IsAnimate()) return 0;
  // ticks_ runs 1, 2, 3, 4, 0, and the frame advances only on 0, so each frame is shown for five
  // ticks.
  ticks_ = (ticks_ + 1) % kTicksPerFrame;
  if (ticks_ != 0) return 1;
  current_ = (current_ + 1) % GetGifFrameCount();
  update_ = 0;
  RepaintIfVisible();
  return 1;
}

int CGifPicture::OnControlMouseMove(UINT, CPoint pt) {
  if (!mouseActive_ || !enabled_ || !IsAnimate()) return 0;
  if (rect_.PtInRect(pt)) {
    // Only the entry starts it: later moves inside leave it running.
    if (!runTimer_) ShowFrame(0, 1);
  } else if (runTimer_ || current_ != 0) {
    ShowFrame(0, 0);
  }
  // Returns 0 in every case, so the picture never claims the pointer.
  return 0;
}

void CGifPicture::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, 1, 0, [this](MGraphics& g, const CRect& face, int) {
    if (frameImages_.empty()) return;
    // Falls back to frame 0 when current_ lies outside the loaded frames.
    int frame = current_ < GetGifFrameCount() ? current_ : 0;
    const MImage* image = frameImages_[frame].get();
    MRender::DrawImage(g, image, face, 0, 0, image->GetWidth(), image->GetHeight());
  });
}

}  // namespace Nuvex
