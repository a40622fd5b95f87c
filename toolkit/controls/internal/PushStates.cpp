/*
 * Each input reports through Result, so the caller repaints on kChanged and acts on kPressed or
 * kClicked.
 */
#include "toolkit/controls/internal/PushStates.h"

namespace Nuvex {

PushStates::Result PushStates::MoveTo(int state) {
  if (state_ == state) return kNone;
  state_ = state;
  return kChanged;
}

PushStates::Result PushStates::Move(bool enabled, bool inside) {
  if (!enabled || held_) return kNone;
  return MoveTo(inside ? 1 : 0);
}

PushStates::Result PushStates::Press(bool enabled, bool inside) {
  if (!enabled || !inside) return kNone;
  held_ = true;
  state_ = 2;
  return kPressed;
}

PushStates::Result PushStates::Release(bool enabled, bool inside) {
  held_ = false;
  if (!enabled) return kNone;
  // Read before MoveTo overwrites state 2 with 1; this is how a press followed by a release inside
  // becomes kClicked.
  bool wasPressed = state_ == 2;
  Result moved = MoveTo(inside ? 1 : 0);
  return inside && wasPressed ? kClicked : moved;
}

PushStates::Result PushStates::Enable(bool enabled) {
  held_ = false;
  return MoveTo(enabled ? 0 : 3);
}

}  // namespace Nuvex
