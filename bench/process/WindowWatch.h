#pragma once

// What the harness sees of the program's main window, as any other X client
// would: the top-level window that carries the program's process id and its
// published name, whether it is shown, and when its first pixels arrived.
//
// An unpainted window shows its background, which the program sets to black;
// the window counts as painted once rows across it, down to its bottom edge,
// each hold another pixel. The rows are read with XGetImage every
// millisecond: a handful of small requests, so the watch costs the program's
// start next to nothing.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>

struct _XDisplay;

namespace ProcessBench {

class WindowWatch {
 public:
  using Clock = std::chrono::steady_clock;

  // Connects to `display` and starts noticing new top-level windows; make it
  // before starting the program so none is missed.
  explicit WindowWatch(const std::string& display);
  ~WindowWatch();
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;

  bool Connected() const { return display_ != nullptr; }

  // Watches the program `pid` from now on (forgetting any earlier one).
  void Follow(pid_t pid);

  // Returns the moment the main window first showed painted pixels; nothing
  // when `deadline` passed first or `keepGoing` (asked every millisecond)
  // said to stop.
  std::optional<Clock::time_point> WaitFirstPaint(Clock::time_point deadline, const std::function<bool()>& keepGoing);

  // Whether the main window is viewable now; nothing when the program has
  // no main window.
  std::optional<bool> MainWindowShown();

 private:
  using WindowId = unsigned long;

  void TakeEvents();
  void Consider(WindowId window);
  void ScanTree();
  bool IsMainWindow(WindowId window);
  bool Viewable(WindowId window);
  bool ShowsPixels(WindowId window);

  _XDisplay* display_ = nullptr;
  unsigned long pidAtom_ = 0;
  unsigned long nameAtom_ = 0;
  pid_t pid_ = -1;
  WindowId main_ = 0;
  std::set<WindowId> watched_;
};

}  // namespace ProcessBench
