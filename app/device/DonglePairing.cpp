#include "app/device/DonglePairing.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "app/device/DeviceUiHost.h"
#include "app/device/DeviceWorker.h"
#include "app/device/InputReport.h"
#include "app/device/ProfileSettings.h"
#include "app/device/ReportBuilder.h"
#include "app/device/TaskCode.h"

namespace Zorvane {
namespace {

constexpr char kDongleInterface[] = "MI_01";

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

DonglePairing::DonglePairing(DeviceManager& manager, DeviceWorker& worker, DeviceUiHost& host)
    : DonglePairing(manager, worker, host, Timing()) {}

DonglePairing::DonglePairing(DeviceManager& manager, DeviceWorker& worker, DeviceUiHost& host, Timing timing)
    : manager_(manager), worker_(worker), host_(host), timing_(timing) {}

DonglePairing::~DonglePairing() {
  End();
  JoinThread();
}

bool DonglePairing::Begin() {
  if (begun_) return false;
  worker_.Pause();
  tasks_.Push(kStartPairing);
  if (!StartThread(timing_.intervalMs, true)) {
    while (tasks_.Pop()) {
    }
    worker_.Resume();
    return false;
  }
  begun_ = true;
  return true;
}

void DonglePairing::End() {
  if (!begun_) return;
  begun_ = false;
  // Joined, not just told to stop: the worker must not touch the device
  // while this thread might still.
  JoinThread();
  while (tasks_.Pop()) {
  }
  manager_.Reenumerate();
  worker_.Resume();
  worker_.Queue(kDeviceArrived);
}

void DonglePairing::OnDeviceNotice(const DeviceNotice& notice) {
  if (notice.kind != DeviceNotice::Kind::Arrival) return;
  if (Upper(notice.interfacePath).find(kDongleInterface) != std::string::npos) tasks_.Push(kDongleArrived);
}

void DonglePairing::ThreadBody() {
  if (std::optional<int> code = tasks_.Pop()) {
    if (*code == kStartPairing) StartPairing();
    if (*code == kDongleArrived) DongleArrived();
    return;
  }
  WatchForLink();
}

void DonglePairing::StartPairing() {
  if (!SleepWhileRunning(timing_.settleMs)) return;
  manager_.Reenumerate();
  std::optional<Report> command = ReportBuilder::SetParameter(ReportBuilder::kParamPairing, ProfileSettings());
  if (!command) return;
  int dongle = manager_.DongleRecord();
  if (dongle >= 0) {
    manager_.SendReportTo(dongle, *command, true);  // the reply says nothing; success shows as a link
    return;
  }
  std::vector<DeviceRecord> records;
  if (manager_.GetDevices(records))
    manager_.SendReport(*command, true);  // a cable only: sent, never answered by a link
}

void DonglePairing::DongleArrived() {
  if (!SleepWhileRunning(timing_.settleMs)) return;
  manager_.Reenumerate();
  std::vector<DeviceRecord> records;
  manager_.GetDevices(records);
  for (const DeviceRecord& record : records) {
    if (record.devMode == 1 && record.linkState == 1) {
      host_.ShowPairingSuccess();
      return;
    }
  }
}

void DonglePairing::WatchForLink() {
  if (manager_.DongleRecord() < 0) return;
  bool paired = false;
  manager_.PollReports([&](const Report& report, int) {
    std::optional<InputReport::Event> event = InputReport::ParseEvent(report);
    if (event && event->code == InputReport::kEventLink && event->data6 == 1) paired = true;
  });
  if (paired) host_.ShowPairingSuccess();
}

}  // namespace Zorvane
