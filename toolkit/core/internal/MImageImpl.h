#pragma once

// Internal to libNuvex: the drawing library's side of MImage.

#include <cairo.h>

#include <memory>

#include "toolkit/core/MImage.h"

namespace Nuvex {

struct MImage::Impl {
  // An ARGB32 image surface of at least 1 x 1 pixels, owned.
  cairo_surface_t* surface = nullptr;

  explicit Impl(cairo_surface_t* s) : surface(s) {}
  ~Impl() { cairo_surface_destroy(surface); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

// Wraps a surface into an image, taking the reference. The surface must be a
// healthy ARGB32 image surface.
inline std::unique_ptr<MImage> ImageFromSurface(cairo_surface_t* surface) {
  return std::make_unique<MImage>(std::make_unique<MImage::Impl>(surface));
}

inline cairo_surface_t* SurfaceOf(const MImage& image) {
  return image.GetImpl().surface;
}

}  // namespace Nuvex
