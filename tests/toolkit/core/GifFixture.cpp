/*
 * Writes a test GIF with a global palette and one solid-coloured rectangle per frame, each
 * preceded by a graphics control block carrying the frame's disposal. Any failing step skips the
 * remaining frames, yet the file is still closed, and the call reports success only if every step
 * and the close succeeded.
 */
#include "tests/toolkit/core/GifFixture.h"

#include <gif_lib.h>

namespace TestSupport {

bool WriteGif(const std::string& path, int width, int height, const std::vector<std::uint32_t>& palette,
              const std::vector<GifFrame>& frames) {
  int error = 0;
  // With its second argument false, the file at the path is created or overwritten; a null handle
  // means it could not be opened.
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  if (gif == nullptr) return false;
  // Selects GIF89, since that version supports the graphics control extensions written per frame.
  EGifSetGifVersion(gif, true);
  // The colour map size is the smallest power of two that is at least 2 and at least the palette
  // size: 5 colours give 8, 1 colour gives 2, with the padding left black.
  int size = 2;
  while (size < static_cast<int>(palette.size())) size *= 2;
  std::vector<GifColorType> colours(size, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Each palette entry is read as 0xRRGGBB, with red in bits 16 to 23, green in bits 8 to 15 and
    // blue in the low byte.
    colours[i] = GifColorType{static_cast<GifByteType>(palette[i] >> 16), static_cast<GifByteType>(palette[i] >> 8),
                              static_cast<GifByteType>(palette[i])};
  }
  ColorMapObject* map = GifMakeMapObject(size, colours.data());
  bool ok = map != nullptr && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  for (const GifFrame& frame : frames) {
    if (!ok) break;
    // No user input and a delay of 0; there is no transparency unless the next line sets it.
    GraphicsControlBlock control{frame.disposal, false, 0, NO_TRANSPARENT_COLOR};
    // Only a full 256-entry palette makes index 255 transparent.
    if (palette.size() == 256) control.TransparentColor = 255;
    GifByteType extension[4];
    std::size_t length = EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
         EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, nullptr) == GIF_OK;
    // Every row of the frame is the same run of the frame's colour index.
    std::vector<GifPixelType> row(frame.width, static_cast<GifPixelType>(frame.colourIndex));
    for (int y = 0; ok && y < frame.height; ++y) ok = EGifPutLine(gif, row.data(), frame.width) == GIF_OK;
  }
  if (map != nullptr) GifFreeMapObject(map);
  // EGifCloseFile runs even after a failure, so the handle is always released.
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

}  // namespace TestSupport
