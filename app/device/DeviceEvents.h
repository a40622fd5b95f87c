#pragma once

#include "app/device/DeviceManager.h"
#include "app/device/DeviceServices.h"

namespace Zorvane {

class DeviceReadBack;
class HostActions;

// The mouse's and the dongle's own reports, read by the idle worker. Every
// report of a sweep is acted on, in the order read (an event of a second
// device in the same sweep is not lost):
//
// | code    | condition                                  | action                                        |
// |---------|--------------------------------------------|-----------------------------------------------|
// | 1, 6    | -                                          | re-enumerate (popups stay), read back, pages  |
// | 2       | current model, stage differs from the last | status, dpi_index, DPI control and slider     |
// | 3       | current model, level not 0                 | offline: as code 1; then status and display   |
// | 3       | always, afterwards                         | device list battery of the sender             |
// | 0x50    | current model, type not 0                  | the PC-side action (HostActions)              |
//
// Other reports are dropped; dongle link reports have already updated the
// records in the device manager. Runs on the device worker only.
class DeviceEvents {
 public:
  DeviceEvents(const DeviceServices& services, DeviceReadBack& readBack, HostActions& actions);

  // One sweep over the open devices, acting on each report.
  void HandleDeviceEvent();
  // The read-back after a wake-up: the mouse's data, then every page,
  // whether or not the mouse answered.
  void RefreshAfterEvent(int profile);
  // One report from a device of type `devType`, for `profile`.
  void HandleReport(const Report& report, int devType, int profile);

 private:
  void StageChanged(int stage, int profile);

  const DeviceServices& s_;
  DeviceReadBack& readBack_;
  HostActions& actions_;
};

}  // namespace Zorvane
