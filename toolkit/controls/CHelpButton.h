#pragma once

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// A help mark: its whole picture strip stretched over it, no text, no
// states. While the pointer moves over it (enabled, with a title) the
// window's bubble shows the title at (left + 20, top), owned by this
// button; a move outside hides the bubble only when this button owns it.
// Presses are ignored and nothing is sent.
class NUVEX_API CHelpButton : public MControlFont {
 public:
  static constexpr int kBubbleOffsetX = 20;

  CHelpButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);
  // A button removed while its bubble shows takes the bubble with it.
  ~CHelpButton() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;

 private:
  void HideBubble();

  bool bubbleShown_ = false;
};

}  // namespace Nuvex
