/*
 * Hidapi does the enumeration, but each interface is opened and tested through its hidraw node and
 * report descriptor. Init is lazy: Enumerate calls it each time, so a failed hid_init is tried
 * again on the next call, and the destructor calls hid_exit only after a success. Open and
 * IsVendorInterface both judge an interface by the HidVendorReports built from its descriptor, so
 * they accept the same interfaces.
 */
#include "app/device/HidapiBackend.h"

#include <hidapi.h>

#include "app/device/HidReportDescriptor.h"
#include "app/device/HidrawHandle.h"
#include "platform/HidrawDescriptor.h"
#include "platform/HidrawNode.h"

namespace Zorvane {

HidapiBackend::~HidapiBackend() {
  if (initialised_) hid_exit();
}

bool HidapiBackend::Init() {
  if (initialised_) return true;
  initialised_ = hid_init() == 0;
  return initialised_;
}

std::vector<HidDeviceInfo> HidapiBackend::Enumerate() {
  std::vector<HidDeviceInfo> found;
  if (!Init()) return found;
  hid_device_info* list = hid_enumerate(0, 0);
  for (const hid_device_info* entry = list; entry != nullptr; entry = entry->next) {
    HidDeviceInfo info;
    // Hidapi may give a null path, and building a std::string from null is undefined, so it
    // becomes an empty string.
    info.path = entry->path != nullptr ? entry->path : "";
    info.vendorId = entry->vendor_id;
    info.productId = entry->product_id;
    info.releaseNumber = entry->release_number;
    info.usagePage = entry->usage_page;
    info.usage = entry->usage;
    info.interfaceNumber = entry->interface_number;
    found.push_back(std::move(info));
  }
  // The list is freed only once every entry has been copied; `found` keeps no pointers into it.
  hid_free_enumeration(list);
  return found;
}

std::unique_ptr<HidHandle> HidapiBackend::Open(const std::string& path) {
  // The node is opened here rather than through hidapi: its descriptor is
  // what the worker polls, and the report descriptor comes through it too.
  Platform::HidrawNode node = Platform::HidrawNode::Open(path);
  if (!node.IsOpen()) return nullptr;
  std::vector<std::uint8_t> bytes;
  if (!node.ReadDescriptor(bytes)) return nullptr;
  const HidVendorReports reports{HidReportDescriptor(bytes)};
  if (!reports.Usable()) return nullptr;
  return std::make_unique<HidrawHandle>(std::move(node), reports);
}

bool HidapiBackend::IsVendorInterface(const std::string& path) {
  return VendorReportsOf(path).Usable();
}

HidVendorReports HidapiBackend::VendorReportsOf(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (!Platform::ReadHidrawDescriptor(path, bytes)) return HidVendorReports();
  return HidVendorReports(HidReportDescriptor(bytes));
}

}  // namespace Zorvane
