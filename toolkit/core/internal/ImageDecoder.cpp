/*
 * Decodes PNG data with cairo into images backed by ARGB32 surfaces. FromFile and FromBytes pass
 * cairo's result to Adopt, which takes ownership, drops error surfaces and converts other formats;
 * FromBytes feeds the in-memory bytes through ReadBytes. Scaled redraws an existing image onto a
 * new surface of the asked size.
 */
#include "toolkit/core/internal/ImageDecoder.h"

#include <cairo.h>

#include <cstring>

#include "toolkit/core/internal/MImageImpl.h"

namespace Nuvex {
namespace {

// Takes the decoder's result: null on any failure, else the picture as an
// ARGB32 surface (an opaque PNG decodes as RGB24, which the drawing code
// would treat differently).
std::unique_ptr<MImage> Adopt(cairo_surface_t* decoded) {
  // Cairo reports failure as an error surface, which still has to be destroyed.
  if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(decoded);
    return nullptr;
  }
  int width = cairo_image_surface_get_width(decoded);
  int height = cairo_image_surface_get_height(decoded);
  // Images hold at least 1 x 1 pixels.
  if (width <= 0 || height <= 0) {
    cairo_surface_destroy(decoded);
    return nullptr;
  }
  if (cairo_image_surface_get_format(decoded) == CAIRO_FORMAT_ARGB32) return ImageFromSurface(decoded);

  cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(argb);
  cairo_set_source_surface(cr, decoded, 0, 0);
  // SOURCE copies the pixels instead of blending them onto the new surface.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(decoded);
  if (status != CAIRO_STATUS_SUCCESS || cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(argb);
    return nullptr;
  }
  return ImageFromSurface(argb);
}

struct ByteReader {
  std::span<const unsigned char> bytes;
  std::size_t offset = 0;
};

cairo_status_t ReadBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* reader = static_cast<ByteReader*>(closure);
  // Asking for more than is left fails the read, so truncated data ends decoding with an error
  // instead of reading past the span.
  if (reader->bytes.size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, reader->bytes.data() + reader->offset, length);
  reader->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::unique_ptr<MImage> ImageDecoder::FromFile(const std::string& path) {
  if (path.empty()) return nullptr;
  return Adopt(cairo_image_surface_create_from_png(path.c_str()));
}

std::unique_ptr<MImage> ImageDecoder::FromBytes(std::span<const unsigned char> bytes) {
  if (bytes.empty()) return nullptr;
  ByteReader reader{bytes};
  return Adopt(cairo_image_surface_create_from_png_stream(ReadBytes, &reader));
}

std::unique_ptr<MImage> ImageDecoder::Scaled(const MImage& image, int width, int height) {
  int ownWidth = image.GetWidth();
  int ownHeight = image.GetHeight();
  if (width <= 0) width = ownWidth;
  if (height <= 0) height = ownHeight;
  cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(copy);
  // The scale maps the original onto the new size: 32 x 32 asked as 64 x 16 scales by 2 across and
  // 0.5 down.
  cairo_scale(cr, static_cast<double>(width) / ownWidth, static_cast<double>(height) / ownHeight);
  cairo_set_source_surface(cr, SurfaceOf(image), 0, 0);
  // Pad, so the edge pixels are not blended with transparency outside.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Flushed so the pixels are complete before the image takes the surface.
  cairo_surface_flush(copy);
  if (status != CAIRO_STATUS_SUCCESS || cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(copy);
    return nullptr;
  }
  return ImageFromSurface(copy);
}

}  // namespace Nuvex
