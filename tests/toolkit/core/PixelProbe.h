#pragma once

#include <cstdint>

#include "toolkit/core/CRect.h"
#include "toolkit/core/MDC.h"

namespace TestSupport {

// Where something was drawn: the smallest rectangle holding every pixel of
// `area` whose alpha exceeds `threshold` (empty when there is none). Text
// tests compare these boxes rather than glyph pixels, so hinting and font
// versions cannot break them.
Nuvex::CRect InkBox(const Nuvex::MDC& dc, const Nuvex::CRect& area, int threshold = 64);
Nuvex::CRect InkBox(const Nuvex::MDC& dc, int threshold = 64);

// The sum of the alpha values in the buffer: how much ink there is.
long InkAmount(const Nuvex::MDC& dc);

// The pixel with the highest alpha (the first one found).
std::uint32_t StrongestPixel(const Nuvex::MDC& dc);

inline int AlphaOf(std::uint32_t pixel) {
  return static_cast<int>(pixel >> 24);
}
inline int RedOf(std::uint32_t pixel) {
  return static_cast<int>((pixel >> 16) & 0xFF);
}
inline int GreenOf(std::uint32_t pixel) {
  return static_cast<int>((pixel >> 8) & 0xFF);
}
inline int BlueOf(std::uint32_t pixel) {
  return static_cast<int>(pixel & 0xFF);
}

}  // namespace TestSupport
