/*
 * Owns the drawing-library data behind a decoded picture and reads its width and height straight
 * from the cairo image surface held there.
 */
#include "toolkit/core/MImage.h"

#include "toolkit/core/internal/MImageImpl.h"

namespace Nuvex {

MImage::MImage(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MImage::~MImage() = default;

int MImage::GetWidth() const {
  return cairo_image_surface_get_width(impl_->surface);
}

int MImage::GetHeight() const {
  return cairo_image_surface_get_height(impl_->surface);
}

}  // namespace Nuvex
