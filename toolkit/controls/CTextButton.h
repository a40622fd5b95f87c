#pragma once

#include <memory>

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

class PushStates;

// A button that is only its title: one line, centred, cut with an ellipsis
// when too long, in one colour per state (normal, hover, pressed,
// disabled). Press and Click as a push button; the cursor is left alone.
class NUVEX_API CTextButton : public MControlFont {
 public:
  CTextButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);
  ~CTextButton() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;
  void SetControlEnabled(int enabled) override;

  // Defaults: white and 0xFF49FFE6 for the other three. Repaints.
  void SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled);
  Color GetStateTextColor(int state) const;
  int GetState() const;

 private:
  std::unique_ptr<PushStates> states_;
  Color colors_[4];
};

}  // namespace Nuvex
