#pragma once

// Internal to libNuvex: PNG decoding into images.

#include <memory>
#include <span>
#include <string>

#include "toolkit/core/MImage.h"

namespace Nuvex {

// Decodes PNG pictures into ARGB32 images. Every failure (missing file,
// folder, empty or truncated file, other format, a picture too large to
// hold) gives null.
class ImageDecoder {
 public:
  static std::unique_ptr<MImage> FromFile(const std::string& path);
  static std::unique_ptr<MImage> FromBytes(std::span<const unsigned char> bytes);
  // A copy scaled to width x height (smooth filter); a size of 0 or less
  // keeps the image's own size along that axis.
  static std::unique_ptr<MImage> Scaled(const MImage& image, int width, int height);
};

}  // namespace Nuvex
