#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace TestSupport {

// Writes a PNG picture for a test: width x height pixels, each given as
// straight (not premultiplied) ARGB by `pixel(x, y)`. Returns false when the
// file could not be written.
bool WritePng(const std::string& path, int width, int height, const std::function<std::uint32_t(int, int)>& pixel);

// A PNG of one colour.
bool WriteSolidPng(const std::string& path, int width, int height, std::uint32_t argb);

}  // namespace TestSupport
