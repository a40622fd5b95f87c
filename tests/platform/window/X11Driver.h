#pragma once

// Plays the user and the other programs on the test display for the X11
// window tests, through a connection of its own (XTest for input). Holds the
// display's test lock while it lives, since it moves the pointer and takes
// the focus. No X type appears here: Xlib's macros clash with the window
// system's names.

#include <memory>
#include <string>

namespace PlatformTest {

class X11Driver {
 public:
  X11Driver();
  ~X11Driver();
  X11Driver(const X11Driver&) = delete;
  X11Driver& operator=(const X11Driver&) = delete;

  // Connected to $DISPLAY, which has XTest.
  bool Usable() const;

  // A top-level window found by its title (0: none), and whether it is shown.
  unsigned long FindByTitle(const std::string& title);
  bool IsShown(unsigned long window);
  // Pointer and keys as the user would use them (screen coordinates).
  void Click(int x, int y);
  void MovePointer(int x, int y);
  void TypeLetterA();
  // Another program's requests.
  void SendDeleteWindow(unsigned long window);
  void DestroyWindow(unsigned long window);
  // How the window is shown: override-redirect, the window it is transient
  // for (0: none), whether _NET_WM_STATE lists the state (e.g.
  // "_NET_WM_STATE_ABOVE").
  bool IsOverrideRedirect(unsigned long window);
  unsigned long TransientFor(unsigned long window);
  bool HasState(unsigned long window, const char* state);
  // The window holding the input focus (0: none or the root).
  unsigned long FocusWindow();

  // Another program's window at (x, y), shown and raised, counting the
  // button presses that reach it.
  bool ShowOtherWindow(int x, int y, int width, int height);
  int OtherWindowPresses();
  // The other program grabs the pointer (true when it got it) or lets go.
  bool GrabPointer();
  void UngrabPointer();
  // Some client holds the pointer grab (probed with a grab of our own).
  bool PointerGrabbedElsewhere();

  // The colour shown at a point of the window, 0xRRGGBB.
  unsigned PixelAt(unsigned long window, int x, int y);
  // Opens a clipboard connection (with its own X error handler) in this
  // process and makes an X error on it; true when the connection survived.
  bool ClipboardSurvivesAnError();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace PlatformTest
