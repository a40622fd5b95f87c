/*
 * Locates one frame in a horizontal picture strip and draws it in one of three ways: as a
 * nine-slice, at natural size, or stretched. Each drawing path first asks FrameSource for the
 * source rectangle and returns without drawing when that fails. The nine-slice path also limits
 * its corner through UsableCorner.
 */
#include "toolkit/controls/internal/ButtonStrip.h"

#include <algorithm>

#include "toolkit/core/MImage.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

bool ButtonStrip::FrameSource(const MImage* image, int frameWidth, int frameHeight, int index, CRect& source) {
  if (image == nullptr || frameWidth < 1 || frameHeight < 1 || index < 0) return false;
  // Compared in 64 bits: a huge index must not wrap into a valid frame.
  long long right = static_cast<long long>(index + 1) * frameWidth;
  if (right > image->GetWidth() || frameHeight > image->GetHeight()) return false;
  // Frames sit side by side starting at x = 0. For example, frame 2 with a width of 16 covers
  // columns 32..48 and rows 0..frameHeight.
  source = CRect(index * frameWidth, 0, static_cast<int>(right), frameHeight);
  return true;
}

int ButtonStrip::UsableCorner(int corner, int frameWidth, int frameHeight, const CRect& dest) {
  // A pixel of the frame stays between the corners for the edges and the
  // centre to stretch.
  int limit = std::min({(frameWidth - 1) / 2, (frameHeight - 1) / 2, dest.Width() / 2, dest.Height() / 2});
  // Example: a 9x9 frame over a 40x6 destination with a requested corner of 8 gives a limit of
  // min(4, 4, 20, 3) = 3. A frame 1 pixel wide gives a limit of 0, so no corners are drawn.
  return std::clamp(corner, 0, std::max(limit, 0));
}

void ButtonStrip::DrawNineSlice(MGraphics& g, const MImage* image, int frameWidth, int frameHeight, int index,
                                const CRect& dest, int corner) {
  CRect src;
  if (dest.IsRectEmpty() || !FrameSource(image, frameWidth, frameHeight, index, src)) return;
  MRender::DrawImageFrame(g, image, dest, src.left, src.top, src.Width(), src.Height(),
                          UsableCorner(corner, frameWidth, frameHeight, dest));
}

void ButtonStrip::DrawNatural(MGraphics& g, const MImage* image, int frameWidth, int frameHeight, int index,
                              CPoint at) {
  CRect src;
  if (!FrameSource(image, frameWidth, frameHeight, index, src)) return;
  MRender::DrawImage(g, image, CRect(at.x, at.y, at.x + frameWidth, at.y + frameHeight), src.left, src.top, src.Width(),
                     src.Height());
}

void ButtonStrip::DrawStretched(MGraphics& g, const MImage* image, int frameWidth, int frameHeight, int index,
                                const CRect& dest) {
  CRect src;
  if (dest.IsRectEmpty() || !FrameSource(image, frameWidth, frameHeight, index, src)) return;
  MRender::DrawImage(g, image, dest, src.left, src.top, src.Width(), src.Height());
}

}  // namespace Nuvex
