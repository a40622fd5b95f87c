/*
 * Wraps an MDC's pixel memory as a cairo ARGB32 image surface, shifted by the buffer's origin, and
 * opens a cairo context on it. The destructor flushes the surface so that what cairo drew reaches
 * the MDC's memory before the surface is released. A failure at any step leaves a null surface or
 * context, and every member checks for null.
 */
#include "toolkit/core/internal/CairoTarget.h"

namespace Nuvex {
namespace {

cairo_surface_t* Wrap(const MDC& dc) {
  if (dc.Width() <= 0 || dc.Height() <= 0) return nullptr;
  // Cairo wants a writable pointer even for surfaces it only reads.
  auto* pixels = const_cast<unsigned char*>(dc.Data());
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, dc.Width(), dc.Height(), dc.Stride());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // A negative device offset makes user coordinates start at the MDC's origin: with origin (10,
  // 20), user point (10, 20) lands on pixel (0, 0).
  cairo_surface_set_device_offset(surface, -dc.OriginX(), -dc.OriginY());
  return surface;
}

}  // namespace

CairoTarget::CairoTarget(MDC& dc) : surface_(Wrap(dc)) {
  if (!surface_) return;
  cr_ = cairo_create(surface_);
  // A context in an error state is dropped so that Get() returns null; the surface is kept and is
  // freed by the destructor.
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr_);
    cr_ = nullptr;
  }
}

CairoTarget::~CairoTarget() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) {
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
  }
}

void CairoTarget::MarkDirty() const {
  if (surface_) cairo_surface_mark_dirty(surface_);
}

void CairoTarget::Flush() const {
  if (surface_) cairo_surface_flush(surface_);
}

cairo_surface_t* CairoTarget::SourceSurface(const MDC& dc) {
  return Wrap(dc);
}

}  // namespace Nuvex
