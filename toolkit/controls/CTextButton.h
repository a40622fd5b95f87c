#pragma once

#include "toolkit/controls/MPushButton.h"

namespace Nuvex {

// A button that is only its title: one line, centred, cut with an ellipsis
// when too long, in one colour per state (normal, hover, pressed,
// disabled). Press and Click as a push button; the cursor is left alone.
class NUVEX_API CTextButton : public MPushButton {
 public:
  CTextButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);

  // Defaults: white and 0xFF49FFE6 for the other three. Repaints.
  using MPushButton::GetStateTextColor;
  using MPushButton::SetTextButtonColor;

 protected:
  void DrawFrame(MGraphics& g, const CRect& face, int frame) override;
};

}  // namespace Nuvex
