#pragma once

#include "app/device/DeviceServices.h"

namespace Zorvane {

class ProfileSync;

// Reading the mouse's state back into the store and the window.
//
// GetMouseData, in this order (the store is written only after the online
// test, and everything uses the last status reply):
//   1. status query, up to TaskTiming::statusAttempts times, until the reply
//      carries a firmware version
//   2. no version, or the last exchange failed: DeviceConnectState with the
//      mode kept from the previous read-back -> false
//   3. mode, battery, charging into the status
//   4. online byte 0 (a dongle without its mouse): DeviceConnectState with
//      the reply's mode -> false
//   5. battery to the device list and the battery display
//   6. the mouse's version line; the dongle's line without a version
//   7. DPI stage index and report flag into the status
//   8. the 17 keys of the reply into the profile (one transaction); but
//      when the model is marked unsent the mouse may not hold the profile:
//      the profile is written to the mouse instead (the mark cleared when
//      every report was answered) and the store keeps its values
//   9. dongle version query: its line and version when the reply has one
//  10. queries 0x10 and 0x11, replies not looked at
//  11. the macro upload queued, so the mouse's macros match the store
//
// Runs on the device worker only.
class DeviceReadBack {
 public:
  DeviceReadBack(const DeviceServices& services, ProfileSync& sync);

  // Makes sure the model's profiles exist, shows the active one's name and
  // makes it the current profile; returns it (0 when the store is closed).
  int LoadProfiles();
  // True when the mouse answered and is online; `profile` receives the keys.
  bool GetMouseData(int profile);
  // Shows that the current model's mouse does not answer; `mode` is the
  // connection mode handed to the device list.
  void DeviceConnectState(int mode);
  // Redraws `pages` (DeviceUiHost::Page bits); the lighting page only when
  // the model has lighting.
  void RefreshPages(unsigned pages);

 private:
  const DeviceServices& s_;
  ProfileSync& sync_;
};

}  // namespace Zorvane
