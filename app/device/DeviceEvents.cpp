/*
 * Turns the reports polled from open devices into status, stored-config and display updates for
 * the current profile. HandleDeviceEvent sweeps the manager's reports and passes each, with its
 * sender's device type, to HandleReport; afterwards it lets the connection follow any link loss.
 * HandleReport parses a report and dispatches on its event code. Only reports from the current
 * model change status or run host actions; link and wake events always trigger a read-back.
 */
#include "app/device/DeviceEvents.h"

#include <optional>

#include "app/config/ConfigStore.h"
#include "app/device/DeviceConnection.h"
#include "app/device/DeviceContext.h"
#include "app/device/DeviceReadBack.h"
#include "app/device/DeviceUiHost.h"
#include "app/device/HostActions.h"
#include "app/device/InputReport.h"
#include "toolkit/core/WideAtoi.h"

namespace Zorvane {
namespace {

using Nuvex::CString;

constexpr int kSliderStep = 50;  // DPI per slider position

}  // namespace

DeviceEvents::DeviceEvents(const DeviceServices& services, DeviceReadBack& readBack, HostActions& actions)
    : s_(services), readBack_(readBack), actions_(actions) {}

void DeviceEvents::HandleDeviceEvent() {
  // Read once before the sweep, so every report of one sweep is handled with this same profile
  // value.
  int profile = s_.context.CurrentProfile();
  s_.manager.PollReports([&](const Report& report, int devType) { HandleReport(report, devType, profile); });
  s_.connection.FollowLinkLoss();
}

void DeviceEvents::RefreshAfterEvent(int profile) {
  readBack_.GetMouseData(profile);  // the pages are redrawn either way
  readBack_.RefreshPages(DeviceUiHost::kAllPages);
}

void DeviceEvents::HandleReport(const Report& report, int devType, int profile) {
  std::optional<InputReport::Event> event = InputReport::ParseEvent(report);
  if (!event) return;
  bool currentModel = devType == s_.connection.CurDeviceType();
  switch (event->code) {
    case InputReport::kEventLink:
    case InputReport::kEventWake:
      s_.connection.SetDeviceStateForEvent();
      RefreshAfterEvent(profile);
      break;
    case InputReport::kEventDpi:
      // A stage equal to the one already in status is ignored, so a repeated report neither
      // rewrites dpi_index nor redraws the control.
      if (currentModel && event->data6 != s_.context.Status().dpiStageIndex) StageChanged(event->data6, profile);
      break;
    case InputReport::kEventBattery: {
      if (currentModel && event->data6 != 0) {
        // A battery level from a mouse marked offline means it came back, so it is brought online
        // and read back before the level is shown.
        if (!s_.connection.IsMouseOnline()) {
          s_.connection.SetDeviceStateForEvent();
          RefreshAfterEvent(profile);
        }
        StatusInfo status = s_.context.Status();
        status.battery = event->data6;
        status.charging = event->data7;
        s_.context.SetStatus(status);
        s_.host.ShowBattery(status.battery, status.charging);
      }
      // Status is read again here because it may have just been updated. This runs for every
      // battery report, even from another model or with level 0.
      StatusInfo status = s_.context.Status();
      s_.host.SetDeviceBattery(devType, status.charging, status.battery);
      break;
    }
    case InputReport::kEventHostAction:
      // A failed action is logged there; a button press has nowhere to show it.
      if (currentModel && event->data6 != 0) actions_.RunHostAction(profile, event->data6, event->data7);
      break;
    default:
      break;
  }
}

void DeviceEvents::StageChanged(int stage, int profile) {
  StatusInfo status = s_.context.Status();
  status.dpiStageIndex = stage;
  s_.context.SetStatus(status);
  s_.store.SetConfigValue(profile, u"dpi_index", CString().Format(u"%d", stage));
  // The DPI page shows the stored stages, so the stage's stored DPI is what
  // its control holds.
  CString dpi;
  s_.store.GetConfigValue(profile, CString().Format(u"dpi_group%d_value", stage), dpi);  // none reads as 0
  // The stored DPI becomes a slider position: a stored 800 gives 800 / 50 = 16.
  s_.host.ShowDpiStage(stage, Nuvex::WideAtoi(dpi) / kSliderStep);
}

}  // namespace Zorvane
