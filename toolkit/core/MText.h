#pragma once

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// A caption or label: its title in its rectangle and nothing else. Made
// disabled so it never takes input, yet drawn in its own text colour.
// Single-line text is never wrapped; multi-line text wraps at the
// control's width.
class NUVEX_API MText : public MControlFont {
 public:
  MText(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible);

  void DrawControl(HDC& hdc, CRect clip) override;
  // Wrapping on (1) or off (0); repaints when it changes.
  void EnableMultiLine(int multiLine);
  BOOL IsMultiLine() const { return singleLine_ ? 0 : 1; }
};

}  // namespace Nuvex
