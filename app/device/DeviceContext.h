#pragma once

#include <atomic>
#include <mutex>

#include "app/config/UnsentMark.h"
#include "toolkit/core/CString.h"

namespace Zorvane {

// What the last status reply and the events told of the mouse.
struct StatusInfo {
  int mode = 0;  // connection mode byte, handed on when the mouse stops answering
  int battery = 0;
  int charging = 0;
  int dpiStageIndex = 0;
  int reportFlag = 0;
};

// The main window's device state that the worker and the UI thread share:
// the current profile, the task flags, the mouse's status and the firmware
// versions. Any thread may call any operation.
class DeviceContext {
 public:
  // The active profile. Each task and each event reads it once at its start
  // and works on that profile throughout, so a profile switch meanwhile never
  // mixes two profiles in one write or read-back.
  int CurrentProfile() const { return curProfile_.load(); }
  void SetCurrentProfile(int profile) { curProfile_.store(profile); }

  // Set by the first successful initial read-back; the UI clears it when it
  // restores all defaults.
  bool ReadBackDone() const { return readBackDone_.load(); }
  void SetReadBackDone(bool done) { readBackDone_.store(done); }

  // What the page reset (task 22) does: 4 reloads the lighting page, 2 resets
  // the mouse's DPI settings. Set by the page before it queues the task.
  static constexpr int kResetDpiPage = 2;
  static constexpr int kResetLightingPage = 4;
  int PageFlags() const { return pageFlags_.load(); }
  void SetPageFlags(int flags) { pageFlags_.store(flags); }

  StatusInfo Status() const;
  void SetStatus(const StatusInfo& status);

  // "1.0.10"; the dongle's is empty when no dongle reported one.
  Nuvex::CString MouseFwVersion() const;
  void SetMouseFwVersion(const Nuvex::CString& version);
  Nuvex::CString DongleFwVersion() const;
  void SetDongleFwVersion(const Nuvex::CString& version);

  // Whether the mouse of a model may not hold its active profile.
  UnsentMark& Unsent() { return unsent_; }

 private:
  std::atomic<int> curProfile_{1};
  std::atomic<bool> readBackDone_{false};
  std::atomic<int> pageFlags_{0};
  UnsentMark unsent_;

  mutable std::mutex mutex_;  // guards everything below
  StatusInfo status_;
  Nuvex::CString mouseFwVersion_{u"1.0.10"};
  Nuvex::CString dongleFwVersion_;
};

}  // namespace Zorvane
