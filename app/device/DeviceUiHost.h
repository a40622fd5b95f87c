#pragma once

#include "app/device/DeviceStateHost.h"
#include "toolkit/core/CString.h"

namespace Zorvane {

// Everything the device work does to windows, pages, controls and dialogs,
// besides the connection state it shares with DeviceConnection.
//
// Thread rule: the main window implements this by posting each call to the
// UI thread and returns at once; only the UI thread touches a control. The
// calls come from the device worker, from the dongle pairing thread and, at
// start-up, from the UI thread itself. A call therefore never waits for the
// UI, and nothing here returns a value the caller would have to wait for.
class DeviceUiHost : public DeviceStateHost {
 public:
  // The pages a refresh redraws from the store.
  enum Page : unsigned {
    kKeyPage = 1u << 0,
    kMacroList = 1u << 1,
    kDpiPage = 1u << 2,
    kPerformancePage = 1u << 3,  // performance and power settings
    kLightingPage = 1u << 4,
  };
  static constexpr unsigned kAllPages = kKeyPage | kMacroList | kDpiPage | kPerformancePage | kLightingPage;

  // Redraws every page in `pages` (a set of Page bits) from the store for
  // the current profile. Values loaded this way must not come back as new
  // task codes.
  virtual void RefreshPages(unsigned pages) = 0;
  // The active profile's name on the profile button.
  virtual void ShowProfileName(const Nuvex::CString& name) = 0;
  // The battery display (level in percent, charging 1).
  virtual void ShowBattery(int level, int charging) = 0;
  // The firmware page's two version lines, shown as given.
  virtual void SetMouseVersionLine(const Nuvex::CString& line) = 0;
  virtual void SetDongleVersionLine(const Nuvex::CString& line) = 0;
  // The mouse switched to DPI stage `stage` by its own button: select it in
  // the DPI control and put the DPI slider at `sliderPosition` (DPI / 50).
  virtual void ShowDpiStage(int stage, int sliderPosition) = 0;
  // Ends a running macro recording; nothing when none runs.
  virtual void EndMacroRecording() = 0;
  // Task `task` (a TaskCode) ended and closes the wait dialog if the
  // dialog waits for that task; the window drops every other close.
  virtual void CloseWaitDialog(int task) = 0;
  // The main window takes input (true) or ignores it while the factory
  // reset runs (false).
  virtual void EnableMainWindow(bool enable) = 0;
  // The pairing dialog shows its success button.
  virtual void ShowPairingSuccess() = 0;
  // Something the user set could not be kept on disk; the window says so
  // once per run.
  virtual void ShowSettingsNotSaved() = 0;
};

}  // namespace Zorvane
