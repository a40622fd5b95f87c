#pragma once

#include "toolkit/core/MDialog.h"

namespace Zorvane {

// What the program's small dialogs over everything share (the message box,
// the wait dialog): a tool window, created layered so that a compositing
// desktop shows the skin's rounded edges, owned by a window that still
// exists, and made topmost without moving or sizing when it initialises.
class TopmostDialog : public Nuvex::MDialog {
 public:
  int OnInitDialog() override;

 protected:
  // Creates the window, `width` x `height`, not yet placed. An owner that
  // is gone counts as none. False when the window cannot be made.
  bool CreateTopmost(Nuvex::HWND owner, const char16_t* title, int width, int height);
};

}  // namespace Zorvane
