/*
 * Scans an MDC buffer pixel by pixel to summarise where and how much was drawn, judging ink by the
 * alpha byte alone and ignoring colour. InkBox grows a bounding box over the pixels whose alpha
 * exceeds a threshold, InkAmount adds up every alpha value, and StrongestPixel keeps the most
 * opaque pixel it meets.
 */
#include "tests/toolkit/core/PixelProbe.h"

#include <algorithm>

namespace TestSupport {

Nuvex::CRect InkBox(const Nuvex::MDC& dc, const Nuvex::CRect& area, int threshold) {
  Nuvex::CRect box;
  bool any = false;
  // Both loops are clamped to the buffer, so an area that reaches past its edges or starts at
  // negative coordinates is scanned only where it overlaps the buffer.
  for (int y = std::max(area.top, 0); y < std::min(area.bottom, dc.Height()); ++y) {
    for (int x = std::max(area.left, 0); x < std::min(area.right, dc.Width()); ++x) {
      if (AlphaOf(dc.PixelAt(x, y)) <= threshold) continue;
      // The first pixel found seeds a 1 x 1 box and later pixels only widen it; with no pixel
      // above the threshold the box stays default-constructed, which the header calls empty.
      if (!any) {
        box = Nuvex::CRect(x, y, x + 1, y + 1);
        any = true;
      }
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  }
  return box;
}

Nuvex::CRect InkBox(const Nuvex::MDC& dc, int threshold) {
  return InkBox(dc, Nuvex::CRect(0, 0, dc.Width(), dc.Height()), threshold);
}

long InkAmount(const Nuvex::MDC& dc) {
  long sum = 0;
  for (int y = 0; y < dc.Height(); ++y) {
    for (int x = 0; x < dc.Width(); ++x) sum += AlphaOf(dc.PixelAt(x, y));
  }
  return sum;
}

std::uint32_t StrongestPixel(const Nuvex::MDC& dc) {
  std::uint32_t best = 0;
  for (int y = 0; y < dc.Height(); ++y) {
    for (int x = 0; x < dc.Width(); ++x) {
      // The strict comparison keeps the first of several equally opaque pixels, and starting from
      // 0 means a buffer whose alpha is 0 everywhere returns 0.
      if (AlphaOf(dc.PixelAt(x, y)) > AlphaOf(best)) best = dc.PixelAt(x, y);
    }
  }
  return best;
}

}  // namespace TestSupport
