#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/window/PeriodicTimer.h"
#include "toolkit/core/Forward.h"

namespace Nuvex {

// The window's steady animation ticks. Each tick runs on the timer's own
// thread and only posts one message to the window; while that message is
// still queued further ticks post nothing, so a busy UI thread sees one
// pending tick, not a backlog. The window runs the controls' ticks when the
// message arrives.
class SharedTimer {
 public:
  // The message a tick posts (wParam and lParam 0).
  static constexpr UINT kTickMessage = Platform::WM_USER + 0x3F01;

  SharedTimer() = default;
  ~SharedTimer();  // stops every timer
  SharedTimer(const SharedTimer&) = delete;
  SharedTimer& operator=(const SharedTimer&) = delete;

  // Starts a timer ticking every periodMs for `hwnd`; its id, 0 on failure.
  UINT Start(HWND hwnd, UINT periodMs);
  // Stops one timer. Returns after a tick in progress has finished, so no
  // tick of it is posted afterwards.
  void Stop(UINT id);
  void StopAll();
  bool IsRunning() const;
  // Called on the UI thread when the tick message arrives: whether the
  // controls should tick now (a timer still runs). Opens the way for the
  // next post.
  bool TakeTick();

 private:
  mutable std::mutex lock_;
  std::map<UINT, std::unique_ptr<Platform::PeriodicTimer>> timers_;
  std::atomic<bool> pending_{false};
};

}  // namespace Nuvex
