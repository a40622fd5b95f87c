#pragma once

#include "toolkit/core/Forward.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// Contrast between two window-system colours (0x00BBGGRR), as the WCAG
// define it: 1 for equal luminance up to 21 for black on white.
class NUVEX_API TextContrast {
 public:
  TextContrast() = delete;

  static double Ratio(COLORREF a, COLORREF b);
  // The colour to draw `text` in on `background`: `text` itself when the two
  // contrast at least 3:1, else white or 0x050505, whichever contrasts more,
  // so typed text stays readable whatever colours a skin asks for.
  static COLORREF Readable(COLORREF text, COLORREF background);
};

}  // namespace Nuvex
