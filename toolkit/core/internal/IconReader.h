#pragma once

// Internal to libNuvex: window icons from icon files and PNG pictures.

#include <span>
#include <string>
#include <vector>

#include "platform/window/WindowSystem.h"

namespace Nuvex {

// Reads the pictures of an icon for the window manager, as straight
// (not premultiplied) ARGB. An icon file (.ico) gives every size it holds,
// stored as PNG or as a 32-bit bitmap; a PNG file gives itself. Anything
// else, a damaged file or an entry of another depth gives an empty list:
// an icon is all or nothing.
class IconReader {
 public:
  static std::vector<Platform::IconImage> FromFile(const std::string& path);
  static std::vector<Platform::IconImage> FromBytes(std::span<const unsigned char> bytes);

 private:
  static bool FromPng(std::span<const unsigned char> bytes, Platform::IconImage* out);
  static bool FromBitmap(std::span<const unsigned char> bytes, Platform::IconImage* out);
};

}  // namespace Nuvex
