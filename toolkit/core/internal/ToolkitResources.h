#pragma once

// Internal to libNuvex: the pictures built into the library.

#include <span>

namespace Nuvex {

// The PNG bytes of the toolkit's picture `id` (101 horizontal scroll bar,
// 102 vertical scroll bar), empty for any other id. Generated at build time
// from toolkit/resources/.
std::span<const unsigned char> ToolkitResourceBytes(unsigned id);

}  // namespace Nuvex
