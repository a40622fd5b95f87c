/*
 * Keeps both the call log and the selected type under one mutex, so device threads and the test
 * can use it at once. Each override formats its call through Add; queries return copies or
 * exact-match counts. Selection is the only state that changes what a method returns.
 */
#pragma once

// A DeviceUiHost that writes down every call, one line each ("ShowBattery 80
// 0"), from whichever thread makes it. The device list selects the type it is
// asked to select.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "app/device/DeviceUiHost.h"

namespace TestSupport {

class RecordingUiHost : public Zorvane::DeviceUiHost {
 public:
  std::vector<std::string> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
  }
  // Matches whole lines exactly, so the numbers must be included, as in "ShowBattery 80 0".
  int Count(const std::string& call) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
  }
  bool Saw(const std::string& call) const { return Count(call) > 0; }

  void SetAllDeviceState(int state) override { Add("SetAllDeviceState", {state}); }
  void SetDeviceState(int type, int mode, int link) override { Add("SetDeviceState", {type, mode, link}); }
  void SetDeviceVersion(int type, int release) override { Add("SetDeviceVersion", {type, release}); }
  void SetDeviceBattery(int type, int charging, int level) override {
    Add("SetDeviceBattery", {type, charging, level});
  }
  // The call is logged and `selected_` updated under two separate locks, so a reader may briefly
  // see the call before GetSelectDevice returns the new type.
  void SetSelectDevice(int type) override {
    Add("SetSelectDevice", {type});
    std::lock_guard lock(mutex_);
    selected_ = type;
  }
  // Returns 0 until SetSelectDevice has been called.
  int GetSelectDevice() override {
    std::lock_guard lock(mutex_);
    return selected_;
  }
  // Text is appended after a single space, with no numbers following.
  void SetStatusText(const Nuvex::CString& text) override { Add("SetStatusText " + text.ToUtf8(), {}); }
  void ShowNoDeviceLook() override { Add("ShowNoDeviceLook", {}); }
  void ShowDeviceListLook() override { Add("ShowDeviceListLook", {}); }
  void ClosePopups() override { Add("ClosePopups", {}); }

  // The page mask is logged as an int.
  void RefreshPages(unsigned pages) override { Add("RefreshPages", {static_cast<int>(pages)}); }
  void ShowProfileName(const Nuvex::CString& name) override { Add("ShowProfileName " + name.ToUtf8(), {}); }
  void ShowBattery(int level, int charging) override { Add("ShowBattery", {level, charging}); }
  void SetMouseVersionLine(const Nuvex::CString& line) override { Add("SetMouseVersionLine " + line.ToUtf8(), {}); }
  void SetDongleVersionLine(const Nuvex::CString& line) override { Add("SetDongleVersionLine " + line.ToUtf8(), {}); }
  void ShowDpiStage(int stage, int slider) override { Add("ShowDpiStage", {stage, slider}); }
  void EndMacroRecording() override { Add("EndMacroRecording", {}); }
  void CloseWaitDialog(int task) override { Add("CloseWaitDialog", {task}); }
  void ShowSettingsNotSaved() override { Add("ShowSettingsNotSaved", {}); }
  // The flag is logged as 1 or 0.
  void EnableMainWindow(bool enable) override { Add("EnableMainWindow", {enable ? 1 : 0}); }
  void ShowPairingSuccess() override { Add("ShowPairingSuccess", {}); }

 private:
  // The numbers are joined before the lock is taken, each after one space: Add("ShowDpiStage", {2,
  // 5}) logs "ShowDpiStage 2 5".
  void Add(std::string call, std::vector<int> numbers) {
    for (int n : numbers) call += " " + std::to_string(n);
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  int selected_ = 0;
};

}  // namespace TestSupport
