#pragma once

#include "app/config/CatalogueHost.h"
#include "app/device/DeviceManager.h"

namespace TestSupport {

// Loads a catalogue the way the main window does for the device layer:
// the catalogue's USB identities are registered with the manager, and the
// window's part of loading is ignored.
class RegisteringHost : public Zorvane::CatalogueHost {
 public:
  explicit RegisteringHost(Zorvane::DeviceManager& manager) : manager_(manager) {}
  void ClearDeviceList() override {}
  void AddDeviceToList(const Nuvex::CString&, int, const Nuvex::CString&) override {}
  void SetVersionLabel(const Nuvex::CString&) override {}
  void DisableInputMethod() override {}
  void ShowMousePicture(const Nuvex::CString&) override {}
  void ShowLightingTab(bool) override {}
  void ClearButtonLabels() override {}
  void AddButtonLabel(const Nuvex::CString&, int, int, Nuvex::CPoint, Nuvex::CPoint) override {}
  void SelectFirstButtonLabel() override {}
  void ClearSupportedDevices() override { manager_.ClearSupported(); }
  void RegisterSupported(const Zorvane::SupportedDevice& device) override { manager_.RegisterSupported(device); }
  void RegisterDeviceNotifications() override {}
  void UpdateConnectionState() override {}

 private:
  Zorvane::DeviceManager& manager_;
};

}  // namespace TestSupport
