#pragma once

#include "toolkit/core/CPoint.h"
#include "toolkit/core/Forward.h"

namespace Nuvex {

// The pointer and keyboard messages of one window, routed to its top-level
// controls (see WindowInput.cpp for the rules). The state it works on (hot,
// focus, capture, the gesture flags) belongs to the manager, which owns it.
class WindowInput {
 public:
  explicit WindowInput(PaintManager& manager) : pm_(manager) {}
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;

  int OnMouseMove(UINT flags, CPoint pt);
  int OnMouseLeave();
  int OnButtonDown(UINT flags, CPoint pt, bool left);
  int OnButtonUp(UINT flags, CPoint pt, bool left);
  int OnLButtonDblClk(UINT flags, CPoint pt);
  int OnMouseWheel(WPARAM wParam, LPARAM lParam);
  int OnKeyDown(UINT key);
  void OnNcActivate(BOOL active);

 private:
  PaintManager& pm_;
};

}  // namespace Nuvex
