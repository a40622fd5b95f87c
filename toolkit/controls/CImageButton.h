#pragma once

#include "toolkit/controls/MButton.h"
#include "toolkit/core/MAirBladder.h"

namespace Nuvex {

// A push button drawn from its strip's frames at their own size (not
// stretched), with an optional icon centred over every frame and no text.
// With a bubble mode (1 at the right edge, 2 at the left edge) and a title,
// entering hover shows the title in the window's bubble beside the button,
// vertically centred; leaving hover hides it.
class NUVEX_API CImageButton : public MButton {
 public:
  CImageButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);
  // Hides the bubble when this button still owns it.
  ~CImageButton() override;

  // 0 none, 1 right edge, 2 left edge; other values show no bubble. The
  // "Alr" spelling is kept on purpose: callers use this name.
  void SetAlrBladderMode(AIRBLADDER_MODE mode) { bubbleMode_ = mode; }
  AIRBLADDER_MODE GetAlrBladderMode() const { return bubbleMode_; }

 protected:
  void DrawFrame(MGraphics& g, const CRect& face, int frame) override;
  void OnStateChanged(int before) override;

 private:
  void ShowBubble();
  void HideBubble();

  AIRBLADDER_MODE bubbleMode_ = static_cast<AIRBLADDER_MODE>(0);
  bool bubbleShown_ = false;
};

}  // namespace Nuvex
