#pragma once

// A periodic timer running its callback on a thread of its own, with a steady
// period independent of the message loop (animation ticks). Ticks are paced on
// the monotonic clock (clock_nanosleep with absolute deadlines, so the period
// does not drift); a tick that runs late is not repeated to catch up.

#include <functional>
#include <memory>

namespace Platform {

class PeriodicTimer {
 public:
  PeriodicTimer();
  ~PeriodicTimer();  // stops
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;

  // Starts ticking every periodMs (at least 1). False when already running
  // or the thread cannot start.
  bool Start(unsigned periodMs, std::function<void()> tick);
  // Stops and waits for a tick in progress to finish, so after Stop returns
  // the callback never runs again. Safe to call when stopped; must not be
  // called from inside the callback (it returns at once there, and the
  // timer stops after that tick).
  void Stop();
  bool IsRunning() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace Platform
