/*
 * Plays a HID device set for tests: FakeBackend lists, opens and classifies devices in a World
 * shared with the test, and each FakeHandle reads and writes one device's entry under the World's
 * mutex. Writes record the request and queue the device's scripted replies, reads take them off in
 * order, and both re-sync the poll descriptor so a waiting caller wakes only while input is
 * pending or the device is gone. The free functions build the reports and collections the tests
 * script devices with.
 */
#include "tests/app/device/FakeHid.h"

#include <algorithm>

namespace TestSupport {

using Zorvane::HidDeviceInfo;
using Zorvane::Report;

namespace {

class FakeHandle : public Zorvane::HidHandle {
 public:
  FakeHandle(std::shared_ptr<FakeBackend::World> world, std::string path, std::shared_ptr<Platform::EventFd> ready)
      : world_(std::move(world)), path_(std::move(path)), ready_(std::move(ready)) {}
  // Balances the count raised in Open, so a test can check that every handle was closed.
  ~FakeHandle() override {
    std::lock_guard lock(world_->mutex);
    Device().openHandles--;
  }

  // Bytes past one report are dropped and a short write is zero-filled, yet the full length is
  // returned; a gone device records nothing.
  int Write(const std::uint8_t* data, std::size_t length) override {
    std::lock_guard lock(world_->mutex);
    FakeDevice& device = Device();
    if (device.gone) return -1;
    Report request{};
    std::copy_n(data, std::min(length, request.size()), request.begin());
    device.written.push_back(request);
    if (device.answer)
      for (const Report& reply : device.answer(request)) device.input.push_back(reply);
    device.Sync();
    return static_cast<int>(length);
  }

  // Every call is counted, even failing and empty ones; 0 means no report is waiting. The copy is
  // the smallest of the buffer, the report and inputLength, so inputLength 8 with a full buffer
  // gives 8 bytes.
  int Read(std::uint8_t* data, std::size_t length) override {
    std::lock_guard lock(world_->mutex);
    FakeDevice& device = Device();
    device.reads++;
    if (device.gone) return -1;
    if (device.input.empty()) return 0;
    Report report = device.input.front();
    device.input.pop_front();
    device.Sync();
    std::size_t given = std::min({length, report.size(), static_cast<std::size_t>(device.inputLength)});
    std::copy_n(report.begin(), given, data);
    return static_cast<int>(given);
  }

  int PollDescriptor() const override { return ready_->Fd(); }

  int OutputReportLength() const override { return Zorvane::kReportLength; }
  int InputReportLength() const override { return Zorvane::kReportLength; }

 private:
  // Looked up on each call so a test may replace the entry; at() throws if the path has been
  // erased.
  FakeDevice& Device() { return world_->devices.at(path_); }

  std::shared_ptr<FakeBackend::World> world_;
  std::string path_;
  std::shared_ptr<Platform::EventFd> ready_;  // the device's; kept even when a test replaces the device
};

}  // namespace

bool FakeBackend::Init() {
  std::lock_guard lock(world_->mutex);
  return world_->initOk;
}

// Collections come in path order, since the map is sorted.
std::vector<HidDeviceInfo> FakeBackend::Enumerate() {
  std::lock_guard lock(world_->mutex);
  std::vector<HidDeviceInfo> all;
  for (const auto& [path, device] : world_->devices)
    all.insert(all.end(), device.collections.begin(), device.collections.end());
  return all;
}

std::unique_ptr<Zorvane::HidHandle> FakeBackend::Open(const std::string& path) {
  std::lock_guard lock(world_->mutex);
  auto it = world_->devices.find(path);
  // Unknown, unopenable and gone devices all give nullptr, and only a successful open is counted.
  if (it == world_->devices.end() || !it->second.openable || it->second.gone) return nullptr;
  it->second.openHandles++;
  return std::make_unique<FakeHandle>(world_, path, it->second.ready);
}

bool FakeBackend::IsVendorInterface(const std::string& path) {
  std::lock_guard lock(world_->mutex);
  auto it = world_->devices.find(path);
  if (it == world_->devices.end()) return false;
  for (const HidDeviceInfo& c : it->second.collections)
    if (c.usagePage == Zorvane::kVendorUsagePage && c.usage == Zorvane::kVendorUsage) return true;
  return false;
}

Report StatusReply(int battery, int charging) {
  Report reply{};
  reply[0] = 0x06;
  reply[1] = 0x05;
  reply[9] = 10;     // build number
  reply[10] = 0x10;  // major and minor: 1.0
  reply[12] = 1;     // online
  reply[13] = static_cast<std::uint8_t>(battery);
  reply[14] = static_cast<std::uint8_t>(charging);
  return reply;
}

std::vector<Report> AnsweringMouse(const Report& request) {
  // Byte 1 picks the reply: a status request gets the default status reply, anything else gets
  // itself back with byte 2 set.
  if (request[1] == 0x05) return {StatusReply()};
  Report echo = request;
  echo[2] = 0xEE;  // marks a reply
  return {echo};
}

std::vector<HidDeviceInfo> Collections(const std::string& path, int vendorId, int productId, int release) {
  // Usage page 0x0001 with usage 0x0002 is the standard HID mouse collection; the vendor copy
  // differs only in its usage page and usage.
  HidDeviceInfo mouse{path,
                      static_cast<std::uint16_t>(vendorId),
                      static_cast<std::uint16_t>(productId),
                      static_cast<std::uint16_t>(release),
                      0x0001,
                      0x0002,
                      1};
  HidDeviceInfo vendor = mouse;
  vendor.usagePage = Zorvane::kVendorUsagePage;
  vendor.usage = Zorvane::kVendorUsage;
  return {mouse, vendor};
}

Report EventReport(int code, int data6, int data7) {
  Report report{};
  report[0] = 0x06;
  report[1] = 0xFA;
  report[5] = static_cast<std::uint8_t>(code);
  report[6] = static_cast<std::uint8_t>(data6);
  report[7] = static_cast<std::uint8_t>(data7);
  return report;
}

Report LinkReport(bool linked) {
  Report report{};
  report[0] = 0xC0;
  report[1] = linked ? 1 : 0;
  return report;
}

}  // namespace TestSupport
