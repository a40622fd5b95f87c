#pragma once

#include <cstdint>

#include "toolkit/core/MControl.h"

// A flat coloured block that shows its state the way toolkit buttons do
// (normal, hover, pressed, focused) and reports a click to its parent. Only
// for trying the window layer by hand.
class DemoSwatch : public Nuvex::MControl {
 public:
  DemoSwatch(Nuvex::MObject* parent, Nuvex::UINT id, Nuvex::CRect rc, std::uint32_t colour);

  void DrawControl(Nuvex::HDC& hdc, Nuvex::CRect clip) override;
  int SetControlFocus(int focus) override;
  int OnControlMouseMove(Nuvex::UINT flags, Nuvex::CPoint pt) override;
  int OnControlLButtonDown(Nuvex::UINT flags, Nuvex::CPoint pt) override;
  int OnControlLButtonUp(Nuvex::UINT flags, Nuvex::CPoint pt) override;
  int OnControlKeyDown(Nuvex::UINT key, Nuvex::UINT repeat, Nuvex::UINT modifier) override;

 private:
  void SetLook(bool hover, bool pressed);

  std::uint32_t colour_;
  bool hover_ = false;
  bool down_ = false;
};
