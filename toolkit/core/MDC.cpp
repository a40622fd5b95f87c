/*
 * Holds a pixel buffer of 32-bit premultiplied ARGB values, stored row by row with width_ values
 * per row. An origin maps drawing coordinates onto buffer indices: PixelAt and Fill subtract it
 * before indexing. WritePng hands the buffer to cairo as a surface. FromColorRef converts a
 * window-system colour into the buffer's pixel format.
 */
#include "toolkit/core/MDC.h"

#include <algorithm>

#include "toolkit/core/internal/CairoTarget.h"

namespace Nuvex {

// The pixel count is multiplied in size_t, so large sizes do not overflow int; every pixel starts
// at 0.
MDC::MDC(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u) {}

std::uint32_t MDC::PixelAt(int x, int y) const {
  // With origin (100, 50), PixelAt(105, 52) reads index 2 * width_ + 5.
  x -= originX_;
  y -= originY_;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void MDC::Fill(const CRect& rc, std::uint32_t premultipliedArgb) {
  CRect area;
  if (!area.IntersectRect(rc, Bounds())) return;
  // The area is clipped first and shifted to buffer indices after, so the row loop never leaves
  // the vector.
  area.OffsetRect(-originX_, -originY_);
  for (int y = area.top; y < area.bottom; ++y) {
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + area.left, row + area.right, premultipliedArgb);
  }
}

bool MDC::WritePng(const std::string& path) const {
  cairo_surface_t* surface = CairoTarget::SourceSurface(*this);
  if (surface == nullptr) return false;
  bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  // The surface is released whether or not the write succeeded.
  cairo_surface_destroy(surface);
  return written;
}

std::uint32_t MDC::FromColorRef(std::uint32_t colorRef) {
  // Alpha 254 rather than 255 is how the toolkit has always drawn these
  // colours; keeping it keeps the look of layered windows.
  constexpr std::uint32_t alpha = 254;
  // Rounds to the nearest value: 255 gives 254 and 128 gives 127.
  auto premultiply = [](std::uint32_t c) { return (c * alpha + 127) / 255; };
  std::uint32_t r = premultiply(colorRef & 0xFF);
  std::uint32_t g = premultiply((colorRef >> 8) & 0xFF);
  std::uint32_t b = premultiply((colorRef >> 16) & 0xFF);
  // Red sits in the low byte of the input, so the channels are reordered: 0x000000FF becomes
  // 0xFEFE0000.
  return (alpha << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace Nuvex
