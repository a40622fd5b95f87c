#pragma once

#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace Zorvane {

// Termination requests (SIGINT, SIGTERM, SIGHUP), taken on a thread of their
// own through a signalfd, so they reach the program as ordinary work instead
// of interrupting whatever runs.
//
// The constructor blocks the three signals in the calling thread; threads
// started afterwards inherit the mask, so a signal that comes before Start
// waits in the kernel and is taken then, never lost. The watch sleeps in
// poll until a signal or its stop comes: it costs nothing while idle and
// Stop returns at once.
//
// Thread rule: construct, Start and Stop on the main thread, before other
// threads are started.
class SignalWatch {
 public:
  // Runs on the watch's thread, once per signal taken.
  using Handler = std::function<void(int signal)>;

  SignalWatch();
  // Stops the watch; the signals stay blocked (the process is ending).
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // False when the watch cannot run (no descriptor or thread); the signals
  // are then unblocked on this thread, so they end the process the default
  // way rather than never.
  bool Start(Handler handler);
  // Ends the watch and waits for a handler that is running.
  void Stop();
  // Whether a signal was taken; set before the handler runs.
  bool Taken() const { return taken_.load(); }

 private:
  void Watch();
  void Unblock();

  sigset_t signals_;
  int signalFd_ = -1;
  int stopFd_ = -1;  // eventfd: tells the watch to end
  Handler handler_;
  std::atomic<bool> taken_{false};
  std::thread thread_;
};

}  // namespace Zorvane
