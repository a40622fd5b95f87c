/*
 * Loads the icon strip and sets the nine-slice corner for skinned push buttons. Both setters clear
 * update_ and repaint if visible, and the base is built with the hand cursor on.
 */
#include "toolkit/controls/MFaceButton.h"

#include <algorithm>

#include "toolkit/core/ImageCache.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

MFaceButton::MFaceButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MPushButton(parent, id, rc, title, visible, enabled, true) {}

MFaceButton::~MFaceButton() = default;

int MFaceButton::SetIconImage(const char16_t* file, int frames) {
  CString name(file);
  // Without a paint manager, the skin path comes from a fresh ImageCache.
  CString path = manager_ != nullptr ? manager_->GetImageCache().SkinPath(name) : ImageCache().SkinPath(name);
  icon_ = name.IsEmpty() ? nullptr : MRender::LoadImageFromFile(path);
  iconFrames_ = std::max(frames, 1);
  // Frames lie side by side: a 120-pixel-wide strip of 3 frames gives 40-pixel icons. A frame
  // count below 1 counts as 1.
  iconWidth_ = icon_ ? icon_->GetWidth() / iconFrames_ : 0;
  iconHeight_ = icon_ ? icon_->GetHeight() : 0;
  update_ = 0;
  RepaintIfVisible();
  return icon_ ? 1 : 0;
}

void MFaceButton::SetFrameSize(int corner) {
  if (corner_ == corner) return;
  corner_ = corner;
  update_ = 0;
  RepaintIfVisible();
}

}  // namespace Nuvex
