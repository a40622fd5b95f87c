#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/device/DeviceNotice.h"

namespace Zorvane {

// The device-change message windows receive: wParam is the event, lParam a
// ticket for the notice kept here.
inline constexpr unsigned kWmDeviceChange = 0x0219;
inline constexpr std::uintptr_t kDbtDeviceArrival = 0x8000;
inline constexpr std::uintptr_t kDbtDeviceRemoveComplete = 0x8004;

// Hands device notices from the notifier's thread (or the simulator) to every
// window that listens, the way the desktop broadcasts device changes: each
// window gets a device-change message posted to its own loop and reads the
// notice on its UI thread.
//
// The notice itself stays here, found by the ticket in the message, so a
// message that is never handled (its window closed first) leaks nothing. The
// last kKeptNotices notices are kept; that is far more than a loop ever has
// queued.
class DeviceNoticeRouter {
 public:
  // Posts the device-change message with these parameters to one window;
  // false when the window is gone.
  using PostFn = std::function<bool(std::uintptr_t wParam, std::intptr_t lParam)>;

  static constexpr std::size_t kKeptNotices = 256;

  // Returns the listener's id for RemoveListener.
  int AddListener(PostFn post);
  // After it returns the listener is never called again: a Deliver that is
  // calling it on another thread is waited for. Called from within the
  // listener itself, it waits for every other thread but not for the call
  // it is part of.
  void RemoveListener(int id);

  // Any thread. Keeps the notice and posts it to every listener.
  void Deliver(const DeviceNotice& notice);
  // Any thread. The notice of a message's lParam; empty for a ticket that is
  // not one of ours (or too old).
  std::optional<DeviceNotice> Find(std::intptr_t ticket) const;

  // The wParam a notice travels with.
  static std::uintptr_t EventCode(const DeviceNotice& notice);

 private:
  struct Listener {
    int id;
    PostFn post;
    bool removed = false;                 // guarded by mutex_
    std::vector<std::thread::id> inCall;  // threads calling it now; guarded by mutex_
  };
  struct Kept {
    std::intptr_t ticket;
    DeviceNotice notice;
  };

  mutable std::mutex mutex_;
  std::condition_variable callEnded_;
  std::vector<std::shared_ptr<Listener>> listeners_;
  std::deque<Kept> kept_;
  int nextListener_ = 1;
  std::intptr_t nextTicket_ = 1;
};

}  // namespace Zorvane
