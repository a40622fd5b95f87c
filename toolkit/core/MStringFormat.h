#pragma once

#include <cstdint>

namespace Nuvex {

// Layout of a text drawn into a rectangle by a text control.
//
// align      0 near (left), 1 centre, 2 far (right)
// lineAlign  0 near (top),  4 centre, 8 far (bottom)
// flags      StringFormatNoWrap: one line per line break, never wrapped
//            StringFormatNoClip: ink may leave the rectangle
//            StringFormatMeasureTrailingSpaces: trailing blanks count
//            for alignment (always so here)
struct MStringFormat {
  std::uint32_t align = 0;
  std::uint32_t lineAlign = 4;
  std::uint32_t flags = 0x1800;
};

inline constexpr std::uint32_t StringFormatMeasureTrailingSpaces = 0x0800;
inline constexpr std::uint32_t StringFormatNoWrap = 0x1000;
inline constexpr std::uint32_t StringFormatNoClip = 0x4000;
// The two sets text controls use: a single line, clipped to the control;
// several lines wrapped at the control's width, not clipped.
inline constexpr std::uint32_t StringFormatSingleLine = 0x1800;
inline constexpr std::uint32_t StringFormatMultiLine = 0x4800;

}  // namespace Nuvex
