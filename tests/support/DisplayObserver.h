#pragma once

#include <set>
#include <string>

struct _XDisplay;

// What a test sees of an X display, as any other client would. Windows are
// plain X ids, so tests need not include Xlib (its macros clash with
// GoogleTest's names). Errors about windows that went away meanwhile are
// ignored; one observer at a time.
namespace TestSupport {

class DisplayObserver {
 public:
  using WindowId = unsigned long;

  explicit DisplayObserver(const std::string& displayName);
  ~DisplayObserver();
  DisplayObserver(const DisplayObserver&) = delete;
  DisplayObserver& operator=(const DisplayObserver&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // A window manager announces itself on the root window.
  bool HasWindowManager();
  // The window the manager says is active; 0 for none.
  WindowId Active();
  // The window with this title anywhere in the tree (a manager reparents
  // the windows it decorates); 0 for none.
  WindowId Find(const std::string& title);
  // Mapped, with every ancestor mapped.
  bool IsShown(WindowId window);
  // Asks the manager to minimise the window.
  void Iconify(WindowId window);
  // From now on notes every window mapped as a child of the root: the
  // top-level windows, when no window manager reparents them.
  void WatchMaps();
  // From now on notes every map of `window` itself, wherever a window
  // manager has put it.
  void WatchMapsOf(WindowId window);
  // Whether `window` was mapped at any moment since WatchMaps, however
  // briefly.
  bool WasMapped(WindowId window);

 private:
  WindowId FindBelow(WindowId parent, const std::string& title);
  WindowId RootWindowProperty(const char* name);

  _XDisplay* display_;
  std::set<WindowId> mapped_;
};

}  // namespace TestSupport
