#pragma once

#include "toolkit/core/CString.h"
#include "toolkit/core/MFontFamily.h"

namespace Nuvex {

// Style bits of a font, as controls store them.
inline constexpr int FontStyleRegular = 0;
inline constexpr int FontStyleBold = 1;
inline constexpr int FontStyleItalic = 2;
inline constexpr int FontStyleUnderline = 4;
inline constexpr int FontStyleStrikeout = 8;

// What text is drawn with: a family name, a size in pixels (device
// independent: a 14-pixel font is 14 pixels high on the buffer at every
// screen resolution) and the style bits above.
//
// An empty family name, or one no font answers to, draws with the
// toolkit's default family (Manager::GetFontName); characters the family
// lacks (Chinese, for one) come from fontconfig's fallback fonts.
struct MFont {
  CString family;
  int pixelSize = 14;
  int style = FontStyleRegular;

  // The font of a text control: the family FontRegistry found for its font
  // name, or none (null) when the registry knew no such font.
  static MFont FromFamily(const MFontFamily* family, int pixelSize, int style) {
    return MFont{family ? family->GetFamilyName() : CString(), pixelSize, style};
  }
};

}  // namespace Nuvex
