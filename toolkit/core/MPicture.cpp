/*
 * Draws a loaded picture into the control through the cached face, in one of six show modes.
 * SetImage loads a horizontal strip and measures one frame of it. The setters store mode data and
 * clear update_ so the cached face is rebuilt. DrawFace then picks the drawing call for the mode.
 */
#include "toolkit/core/MPicture.h"

#include <algorithm>

#include "toolkit/core/ImageCache.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

MPicture::MPicture(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, u"", visible, enabled, 1) {
  frames_ = 1;
}

MPicture::~MPicture() = default;

int MPicture::SetImage(const char16_t* fileName, int frames) {
  CString name(fileName);
  // Without a manager, a temporary ImageCache resolves the skin path.
  CString path = manager_ != nullptr ? manager_->GetImageCache().SkinPath(name) : ImageCache().SkinPath(name);
  // An empty name clears the picture without loading anything; the old image goes when owned_ is
  // replaced.
  owned_ = name.IsEmpty() ? nullptr : MRender::LoadImageFromFile(path);
  frames_ = std::max(frames, 1);
  image_ = owned_.get();
  // Frames lie side by side: a 300-wide strip with 3 frames gives frames 100 wide, and the
  // remainder of an uneven division is dropped.
  frameWidth_ = image_ != nullptr ? image_->GetWidth() / frames_ : 0;
  frameHeight_ = image_ != nullptr ? image_->GetHeight() : 0;
  imageName_ = name;
  // Zero marks the cached face stale, so the next draw renders the new picture.
  update_ = 0;
  RepaintIfVisible();
  return image_ != nullptr ? 1 : 0;
}

int MPicture::SetShowMode(enumShowMode mode, int corner) {
  // The corner only counts in mode 3, so another mode set again with a new corner returns 0 and
  // keeps the old corner.
  if (mode_ == mode && (mode != ShowModeFrame || corner_ == corner)) return 0;
  mode_ = mode;
  corner_ = corner;
  update_ = 0;
  RepaintIfVisible();
  return 1;
}

int MPicture::SetShowModeMID(int left, int top, int right, int bottom) {
  mode_ = ShowModeFrameMID;
  marginLeft_ = left;
  marginTop_ = top;
  marginRight_ = right;
  marginBottom_ = bottom;
  update_ = 0;
  RepaintIfVisible();
  return 1;
}

void MPicture::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, 1, 0, [this](MGraphics& g, const CRect& face, int) { DrawFace(g, face); });
}

void MPicture::DrawFace(MGraphics& g, const CRect& face) const {
  // A strip narrower than its frame count has frames of no width: nothing.
  if (image_ == nullptr || frameWidth_ < 1 || frameHeight_ < 1) return;
  const int fw = frameWidth_;
  const int fh = frameHeight_;
  switch (mode_) {
    case ShowModeNatural: {
      UINT h = alignment_ == kAlignLeft || alignment_ == kAlignRight ? alignment_ : kAlignCenter;
      UINT v = vAlignment_ == kVAlignTop || vAlignment_ == kVAlignBottom ? vAlignment_ : kVAlignCenter;
      CPoint at = MRender::GetOriginPoint(face, fw, fh, h, v);
      MRender::DrawImage(g, image_, CRect(at.x, at.y, at.x + fw, at.y + fh), 0, 0, fw, fh);
      break;
    }
    case ShowModeTile:
      DrawTiles(g, face);
      break;
    case ShowModeStretch:
      MRender::DrawImage(g, image_, face, 0, 0, fw, fh);
      break;
    case ShowModeFrame:
      MRender::DrawImageFrame(g, image_, face, 0, 0, fw, fh, corner_);
      break;
    case ShowModeFrameMID:
      MRender::DrawImageFrameMID(g, image_, face, 0, 0, fw, fh, marginLeft_, marginTop_, marginRight_, marginBottom_);
      break;
    case ShowModeCustom:
      if (!customRect_.IsRectEmpty()) {
        // The custom rectangle is the source and is stretched over the whole face; an empty one
        // draws nothing.
        MRender::DrawImage(g, image_, face, customRect_.left, customRect_.top, customRect_.Width(),
                           customRect_.Height());
      }
      break;
    default:
      break;
  }
}

void MPicture::DrawTiles(MGraphics& g, const CRect& face) const {
  // The frame size is at least 1 x 1 here, so both loops advance.
  for (int y = face.top; y < face.bottom; y += frameHeight_) {
    // The last row and column are cut short: a 10-pixel tile over 25 pixels draws 10, 10 and 5.
    int h = std::min(frameHeight_, face.bottom - y);
    for (int x = face.left; x < face.right; x += frameWidth_) {
      int w = std::min(frameWidth_, face.right - x);
      MRender::DrawImage(g, image_, CRect(x, y, x + w, y + h), 0, 0, w, h);
    }
  }
}

}  // namespace Nuvex
