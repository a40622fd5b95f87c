#pragma once

// Xlib has one error handler and one I/O error handler per process. Other
// parts of the program (the clipboard) install their own, before or after
// ours, so every handler deals with its own connections and passes the rest
// on to the handler that was there before it. Errors on our connections are
// logged and otherwise ignored (a window destroyed behind our back must not
// end the program); losing the connection runs the display's lost handler
// and then ends the process with status 0, since Xlib cannot go on.

#include <X11/Xlib.h>

#include <functional>

namespace Platform {

class X11ErrorHandlers {
 public:
  // Installs the handlers once per process and registers the connection;
  // `lost` runs (on the thread that noticed) when the connection breaks.
  static void Register(Display*, std::function<void()> lost);
  static void Unregister(Display*);

 private:
  static int OnError(Display*, XErrorEvent*);
  static int OnIoError(Display*);
  static void OnConnectionLost(Display*, void*);
};

}  // namespace Platform
