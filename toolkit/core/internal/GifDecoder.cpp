/*
 * Turns a GIF file into a list of full-canvas images, one per frame. FromFile opens the file with
 * giflib, rejects a bad canvas size, reads every frame, and keeps one canvas of opaque-or-empty
 * pixels. DrawImage paints each frame onto it, ImageOf snapshots it into an image, and the frame's
 * disposal mode then clears or restores the canvas before the next frame is drawn. A failure part
 * way discards the frames already made.
 */
#include "toolkit/core/internal/GifDecoder.h"

#include <cairo.h>
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "toolkit/core/internal/MImageImpl.h"

namespace Nuvex {
namespace {

// Lets GifPtr close the giflib handle on every return path of FromFile, the early ones included.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);  // the data was read already; a close error changes nothing
  }
};
using GifPtr = std::unique_ptr<GifFileType, GifCloser>;

// Premultiplied ARGB32, as cairo keeps it; GIF pixels are opaque or absent.
using Canvas = std::vector<std::uint32_t>;

// Copies the canvas row by row because cairo's stride can be wider than width * 4; the flush
// before writing and the mark_dirty after are what cairo needs around direct pixel access. Null
// when cairo cannot make the surface.
std::unique_ptr<MImage> ImageOf(const Canvas& canvas, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    std::memcpy(data + static_cast<std::size_t>(y) * stride, canvas.data() + static_cast<std::size_t>(y) * width,
                static_cast<std::size_t>(width) * 4);
  }
  cairo_surface_mark_dirty(surface);
  return ImageFromSurface(surface);
}

// The part of the image's rectangle that lies on the canvas.
struct Span {
  int left, top, right, bottom;
};

// Clamps in long long so Left + Width cannot overflow: Left 4000 and Width 200 on a 4096-wide
// canvas give left 4000 and right 4096, and a rectangle wholly off the canvas gives an empty span.
Span OnCanvas(const GifImageDesc& desc, int width, int height) {
  auto clamp = [](long long v, int hi) { return static_cast<int>(std::clamp<long long>(v, 0, hi)); };
  return Span{clamp(desc.Left, width), clamp(desc.Top, height),
              clamp(static_cast<long long>(desc.Left) + desc.Width, width),
              clamp(static_cast<long long>(desc.Top) + desc.Height, height)};
}

void DrawImage(Canvas& canvas, int width, int height, const SavedImage& image, const ColorMapObject* palette,
               int transparent) {
  const GifImageDesc& desc = image.ImageDesc;
  // With no pixels, or no palette (neither a local nor a global colour map), the canvas stays as
  // it was.
  if (image.RasterBits == nullptr || palette == nullptr || desc.Width <= 0) return;
  Span span = OnCanvas(desc, width, height);
  for (int y = span.top; y < span.bottom; ++y) {
    // Rows and columns are taken relative to the frame's own rectangle, so RasterBits is indexed
    // from the frame's top-left, not the canvas's.
    const GifByteType* row = image.RasterBits + static_cast<std::size_t>(y - desc.Top) * desc.Width;
    for (int x = span.left; x < span.right; ++x) {
      int index = row[x - desc.Left];
      // A transparent index leaves what earlier frames drew showing through.
      if (index == transparent) continue;
      std::uint32_t& pixel = canvas[static_cast<std::size_t>(y) * width + x];
      if (index >= palette->ColorCount) {
        pixel = 0;
        continue;
      }
      const GifColorType& c = palette->Colors[index];
      pixel = 0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
    }
  }
}

}  // namespace

std::vector<std::unique_ptr<MImage>> GifDecoder::FromFile(const std::string& path) {
  std::vector<std::unique_ptr<MImage>> frames;
  int error = 0;
  GifPtr gif(path.empty() ? nullptr : DGifOpenFileName(path.c_str(), &error));
  if (!gif) return frames;
  // The screen descriptor is read on opening: refuse a bad canvas before
  // the frames are read.
  const int width = gif->SWidth;
  const int height = gif->SHeight;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return frames;
  if (DGifSlurp(gif.get()) != GIF_OK) return frames;
  const int count = gif->ImageCount;
  if (count < 1) return frames;
  // The limit counts all frames: a 4096 x 4096 canvas with 4 frames is exactly 64 Mi pixels and
  // passes, while 5 frames are refused.
  if (static_cast<long long>(width) * height * count > kMaxPixels) return frames;

  Canvas canvas(static_cast<std::size_t>(width) * height, 0u);
  for (int i = 0; i < count; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif.get(), i, &control);  // a frame without one keeps the defaults
    const ColorMapObject* palette = image.ImageDesc.ColorMap != nullptr ? image.ImageDesc.ColorMap : gif->SColorMap;
    Canvas before;
    // Restore-to-previous needs the canvas as it was before this frame; the copy is made only for
    // that mode.
    if (control.DisposalMode == DISPOSE_PREVIOUS) before = canvas;
    DrawImage(canvas, width, height, image, palette, control.TransparentColor);
    std::unique_ptr<MImage> frame = ImageOf(canvas, width, height);
    if (!frame) return {};
    frames.push_back(std::move(frame));
    // Disposal runs after the snapshot, so it changes only what the next frame draws over.
    if (control.DisposalMode == DISPOSE_BACKGROUND) {
      Span span = OnCanvas(image.ImageDesc, width, height);
      for (int y = span.top; y < span.bottom; ++y) {
        std::fill_n(canvas.begin() + static_cast<std::ptrdiff_t>(y) * width + span.left, span.right - span.left, 0u);
      }
    } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
      canvas = std::move(before);
    }
  }
  return frames;
}

}  // namespace Nuvex
