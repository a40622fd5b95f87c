/*
 * Manages the process's Xlib error handlers for the displays registered here, keeping all shared
 * state in the globals below under gLock. Errors on registered connections are printed and
 * ignored, and errors on others go to the handler installed before. A lost registered connection
 * runs its callback and ends the process.
 */
#include "platform/window/X11ErrorHandlers.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>

namespace Platform {

namespace {

std::mutex gLock;
std::map<Display*, std::function<void()>> gDisplays;
XErrorHandler gPreviousHandler = nullptr;
XIOErrorHandler gPreviousIoHandler = nullptr;
// The process-wide handlers are installed once, however many displays register.
std::once_flag gInstalled;

bool IsOurs(Display* display) {
  std::lock_guard lock(gLock);
  return gDisplays.count(display) != 0;
}

}  // namespace

void X11ErrorHandlers::Register(Display* display, std::function<void()> lost) {
  {
    std::lock_guard lock(gLock);
    gDisplays[display] = std::move(lost);
  }
  std::call_once(gInstalled, [] {
    XErrorHandler previous = XSetErrorHandler(&X11ErrorHandlers::OnError);
    XIOErrorHandler previousIo = XSetIOErrorHandler(&X11ErrorHandlers::OnIoError);
    std::lock_guard lock(gLock);
    gPreviousHandler = previous;
    gPreviousIoHandler = previousIo;
  });
  // The exit handler is set per display, so each registration sets its own.
  XSetIOErrorExitHandler(display, &X11ErrorHandlers::OnConnectionLost, nullptr);
}

void X11ErrorHandlers::Unregister(Display* display) {
  std::lock_guard lock(gLock);
  gDisplays.erase(display);
}

int X11ErrorHandlers::OnError(Display* display, XErrorEvent* error) {
  if (IsOurs(display)) {
    char text[160] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "zorvane: X error ignored: %s (request %d.%d, resource 0x%lx)\n", text, error->request_code,
                 error->minor_code, error->resourceid);
    return 0;
  }
  XErrorHandler previous;
  {
    std::lock_guard lock(gLock);
    previous = gPreviousHandler;
  }
  return previous ? previous(display, error) : 0;
}

int X11ErrorHandlers::OnIoError(Display* display) {
  // For our connections the exit handler below takes over when this returns.
  if (IsOurs(display)) return 0;
  XIOErrorHandler previous;
  {
    std::lock_guard lock(gLock);
    previous = gPreviousIoHandler;
  }
  return previous ? previous(display) : 0;
}

void X11ErrorHandlers::OnConnectionLost(Display* display, void*) {
  std::function<void()> lost;
  {
    std::lock_guard lock(gLock);
    auto it = gDisplays.find(display);
    // Copied out so the callback runs without gLock held.
    if (it != gDisplays.end()) lost = it->second;
  }
  std::fprintf(stderr, "zorvane: the connection to the X display was lost\n");
  if (lost) lost();
  std::fflush(nullptr);
  // Static destructors could touch the dead connection again: end at once.
  _exit(0);
}

}  // namespace Platform
