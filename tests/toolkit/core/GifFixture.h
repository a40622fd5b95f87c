#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// One frame of a test GIF: a rectangle of the canvas filled with one colour
// of the palette, drawn over what the earlier frames left.
struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int colourIndex = 0;
  int disposal = 0;  // 0 unspecified, 1 keep, 2 clear to background, 3 restore previous
};

// Writes a GIF89a of width x height with the given palette (0xRRGGBB, at
// most 256 colours; index 255 is declared transparent when the palette has
// 256 entries and a frame uses it). False when the file could not be
// written.
bool WriteGif(const std::string& path, int width, int height, const std::vector<std::uint32_t>& palette,
              const std::vector<GifFrame>& frames);

}  // namespace TestSupport
