/*
 * Re-enumerates the connected devices through DeviceManager and mirrors the result into the window
 * through DeviceStateHost. It also turns USB arrival and removal notices into worker tasks.
 * Refresh gets the device list while the manager's current type is 0, then restores the remembered
 * type and lets the host choose the selection. That choice becomes curDeviceType_ and the
 * manager's type. mouseOnline_ is written by Refresh and SetMouseOnline, and IsMouseOnline and
 * FollowLinkLoss read it together with the manager's current mode.
 */
#include "app/device/DeviceConnection.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/config/Catalogue.h"
#include "app/config/Language.h"
#include "app/config/RegistrySettings.h"
#include "app/device/DeviceManager.h"
#include "app/device/DeviceStateHost.h"
#include "app/device/DeviceWorker.h"
#include "app/device/TaskCode.h"

namespace Zorvane {
namespace {

constexpr int kNotConnectedText = 50;
constexpr int kWiredText = 51;
constexpr int kDongleText = 52;

// Upper-cases byte by byte, so interface paths are compared without regard to letter case.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

DeviceConnection::DeviceConnection(DeviceManager& manager, DeviceWorker& worker, const Catalogue& catalogue,
                                   DeviceStateHost& host)
    : manager_(manager), worker_(worker), catalogue_(catalogue), host_(host) {}

void DeviceConnection::SetDeviceState() {
  Refresh(true);
}

void DeviceConnection::SetDeviceStateForEvent() {
  Refresh(false);
}

void DeviceConnection::Refresh(bool closePopups) {
  int remembered = RegistrySettings::ReadDeviceType();
  manager_.Reenumerate();
  // The list is taken with current type 0. The remembered type is put back before the host
  // chooses.
  manager_.SetCurrentType(0);
  std::vector<DeviceRecord> records;
  manager_.GetDevices(records);
  manager_.SetCurrentType(remembered);

  // Every device state is reset before the records are applied, so a model absent from this
  // enumeration does not keep its previous state.
  host_.SetAllDeviceState(0);
  for (const DeviceRecord& record : records) {
    host_.SetDeviceState(record.devType, record.devMode, record.linkState);
    host_.SetDeviceVersion(record.devType, record.releaseNumber);
    host_.SetDeviceBattery(record.devType, record.charging, record.batteryLevel);
  }
  host_.SetSelectDevice(remembered);
  // The host may choose another type than the remembered one. Its choice is what gets stored and
  // handed to the manager.
  int selected = host_.GetSelectDevice();
  curDeviceType_.store(selected);
  manager_.SetCurrentType(selected);
  manager_.ClearActiveHandle();

  // An empty device list forces -1 without asking the manager for a mode.
  int mode = records.empty() ? -1 : manager_.GetCurrentDevMode();
  worker_.SetDevicePresent(!records.empty());
  if (mode < 0) {
    mouseOnline_.store(false);
    host_.SetStatusText(Language::GetText(kNotConnectedText));
    host_.ShowNoDeviceLook();
  } else {
    host_.SetStatusText(Language::GetText(mode == 0 ? kWiredText : kDongleText));
    mouseOnline_.store(true);
    host_.ShowDeviceListLook();
  }
  // Popups stay when devices are there but the model's mouse does not answer.
  if (closePopups && (mode >= 0 || records.empty())) host_.ClosePopups();
}

bool DeviceConnection::IsMouseOnline() const {
  // Both must hold: a flag cleared by a failed read-back stays false even while the manager
  // reports a mode.
  return mouseOnline_.load() && manager_.GetCurrentDevMode() >= 0;
}

void DeviceConnection::FollowLinkLoss() {
  // Acts only on the change from online to gone, when the flag is still true but the manager
  // reports no mode.
  if (mouseOnline_.load() && manager_.GetCurrentDevMode() < 0) SetDeviceStateForEvent();
}

void DeviceConnection::UpdateUSBDevice(const DeviceNotice& notice) {
  std::vector<CatalogueEntry> modes = catalogue_.Modes();
  if (notice.kind == DeviceNotice::Kind::Arrival) {
    // After the first catalogue mode that FindDevice reports as -1, one re-enumeration is queued
    // and the loop stops. If every mode is found, nothing is queued.
    if (modes.empty() || !manager_.IsVendorInterface(notice.openPath)) return;
    for (const CatalogueEntry& entry : modes) {
      if (manager_.FindDevice(entry.vendorId, entry.productId, entry.modeValue) == -1) {
        worker_.Queue(kDeviceArrived);
        host_.ClosePopups();
        return;
      }
    }
    return;
  }
  // Removal notices are ignored while the worker has no device present.
  if (!worker_.IsDevicePresent()) return;
  std::string path = Upper(notice.interfacePath);
  for (const CatalogueEntry& entry : modes) {
    std::string text = Upper(entry.hidInterface.ToUtf8());
    // A catalogue entry with empty interface text never matches a removal.
    if (text.empty() || path.find(text) == std::string::npos) continue;
    // A removal is queued only when the matching mode is currently found.
    if (manager_.FindDevice(entry.vendorId, entry.productId, entry.modeValue) >= 0) {
      worker_.Queue(kDeviceRemoved);
      host_.ClosePopups();
      return;
    }
  }
}

}  // namespace Zorvane
