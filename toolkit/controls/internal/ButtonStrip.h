#pragma once

#include "toolkit/core/CPoint.h"
#include "toolkit/core/CRect.h"

namespace Nuvex {

class MGraphics;
class MImage;

// Drawing one frame of a button's picture strip. Every operation draws
// nothing for a missing picture, a frame size below 1 or a frame the strip
// does not hold (a strip narrower than its frame count claims), so a wrong
// strip never reads a neighbouring frame or past the picture.
class ButtonStrip {
 public:
  ButtonStrip() = delete;

  // Where frame `index` lies in the strip; false when the strip has no such
  // frame.
  static bool FrameSource(const MImage* image, int frameWidth, int frameHeight, int index, CRect& source);
  // The frame as a nine-slice over dest. The corner is held within 0 and
  // less than half of the frame and at most half of dest, so the corners
  // never overlap or read another frame.
  static void DrawNineSlice(MGraphics& g, const MImage* image, int frameWidth, int frameHeight, int index,
                            const CRect& dest, int corner);
  // The frame at its own size with its top-left corner at `at`.
  static void DrawNatural(MGraphics& g, const MImage* image, int frameWidth, int frameHeight, int index, CPoint at);
  // The frame stretched over dest.
  static void DrawStretched(MGraphics& g, const MImage* image, int frameWidth, int frameHeight, int index,
                            const CRect& dest);
  static int UsableCorner(int corner, int frameWidth, int frameHeight, const CRect& dest);
};

}  // namespace Nuvex
