#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

#include "platform/window/PeriodicTimer.h"
#include "platform/window/WinTypes.h"
#include "toolkit/core/ControlList.h"
#include "toolkit/core/Forward.h"

namespace Nuvex {

// The window's animation ticks, shared by its controls.
//
// The window sets a period (Start, an id per call); controls register once
// (Register) and ask for ticks with their run-timer flag, which they set
// only while they animate or follow a pointer drag. A timer thread runs only
// while a registered control that is shown, with shown parents, asks: an
// idle window has no thread to wake it. UpdateDemand re-reads that after
// every change the window hears of (a control shown, hidden, registered,
// removed, starting or stopping), and every tick re-reads it too.
//
// Each tick runs on the timer's own thread and only posts one message to
// the window; while that message is still queued further ticks post
// nothing, so a busy UI thread sees one pending tick, not a backlog. The
// controls tick when the message arrives (RunTick), on the UI thread.
class SharedTimer {
 public:
  // The message a tick posts (wParam and lParam 0).
  static constexpr UINT kTickMessage = Platform::WM_USER + 0x3F01;

  SharedTimer() = default;
  ~SharedTimer();  // stops every timer
  SharedTimer(const SharedTimer&) = delete;
  SharedTimer& operator=(const SharedTimer&) = delete;

  // A period of periodMs (0 counts as 1) for `hwnd`: its id, 0 when there
  // is no such window. It ticks whenever a control asks.
  UINT Start(HWND hwnd, UINT periodMs);
  // Forgets one period. Returns after a tick in progress has finished, so no
  // tick of it is posted afterwards.
  void Stop(UINT id);
  void StopAll();

  // UI thread. Registering twice keeps one entry.
  void Register(MControl* control);
  // True when it was registered.
  bool Unregister(MControl* control);
  void UnregisterAll();

  // UI thread: starts the timer threads when a registered, shown control
  // asks for ticks and none runs; stops them (waiting for a running tick)
  // when none asks any more.
  void UpdateDemand();
  // A timer thread is running.
  bool IsTicking() const;

  // UI thread, when the tick message arrives: ticks the registered controls
  // that ask and are shown, unless every timer stopped since the message was
  // posted. The ticks may add, remove or destroy anything, this timer's
  // window included.
  void RunTick();

 private:
  struct Period {
    HWND hwnd = nullptr;
    UINT ms = 1;
    std::unique_ptr<Platform::PeriodicTimer> timer;
  };

  bool Wanted() const;
  void Run(Period& period);

  mutable std::mutex lock_;
  std::map<UINT, Period> periods_;
  ControlList controls_;
  std::atomic<bool> pending_{false};
};

}  // namespace Nuvex
