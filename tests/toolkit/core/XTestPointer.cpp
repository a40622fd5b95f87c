/*
 * Opens its own X connection for each click, moves the pointer and presses and releases the left
 * button through XTest, then flushes and closes.
 */
#include "XTestPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace NuvexTest {

bool XTestClick(int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display, 1, True, CurrentTime);
  XTestFakeButtonEvent(display, 1, False, 20);
  // Flushes the fake events to the server before the connection is closed.
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}

}  // namespace NuvexTest
