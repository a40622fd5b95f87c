/*
 * Builds a PNG file through a cairo ARGB32 image surface, filling its pixels directly from a
 * callback that gives straight-alpha colours and converting each one to the premultiplied form
 * that cairo stores. WriteSolidPng is the same path with a callback that returns one colour for
 * every pixel.
 */
#include "tests/toolkit/core/PngFixture.h"

#include <cairo.h>

namespace TestSupport {

bool WritePng(const std::string& path, int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo requires a flush before its pixel data is written directly and mark_dirty afterwards;
  // skipping either can leave cairo working from stale pixels.
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    // Rows are addressed by the stride, which may be larger than width * 4.
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t argb = pixel(x, y);
      std::uint32_t a = argb >> 24;
      // Premultiplies a channel with rounding, for example a channel of 255 at alpha 128 gives
      // (255 * 128 + 127) / 255 = 128.
      auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (pre((argb >> 16) & 0xFF) << 16) | (pre((argb >> 8) & 0xFF) << 8) | pre(argb & 0xFF);
    }
  }
  cairo_surface_mark_dirty(surface);
  bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  // The surface is destroyed whether or not the write succeeded, and only the status is returned.
  cairo_surface_destroy(surface);
  return written;
}

bool WriteSolidPng(const std::string& path, int width, int height, std::uint32_t argb) {
  return WritePng(path, width, height, [argb](int, int) { return argb; });
}

}  // namespace TestSupport
