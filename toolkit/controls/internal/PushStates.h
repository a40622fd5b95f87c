#pragma once

#include "toolkit/core/Forward.h"

namespace Nuvex {

// The state machine every push button shares (face frames 0 normal,
// 1 hover, 2 pressed, 3 disabled):
//
//   input                      condition                  state  result
//   -------------------------  -------------------------  -----  --------------
//   move                       enabled, not held, inside   1      changed?
//   move                       enabled, not held, outside  0      changed?
//   left press inside          enabled                     2      Pressed (held)
//   left release inside        enabled, state was 2        1      Clicked
//   left release inside        enabled, otherwise          1      changed?
//   left release outside       enabled                     0      changed?
//   disable / enable                                       3 / 0  changed
//
// A release always ends the hold. Moves while held change nothing, so a
// press dragged out and back in still clicks on release.
class PushStates {
 public:
  enum Result { kNone, kChanged, kPressed, kClicked };

  int State() const { return state_; }
  bool Held() const { return held_; }
  void SetState(int state) { state_ = state; }

  Result Move(bool enabled, bool inside);
  Result Press(bool enabled, bool inside);
  Result Release(bool enabled, bool inside);
  // The disabled frame, or the normal one; ends a hold.
  Result Enable(bool enabled);

 private:
  Result MoveTo(int state);

  int state_ = 0;
  bool held_ = false;
};

}  // namespace Nuvex
