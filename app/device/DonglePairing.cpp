/*
 * Runs dongle pairing on a thread of its own while the main device worker is paused. Begin queues
 * the start code and starts the thread. The thread pauses the worker, posts the start completion,
 * then in each pass takes one queued code or, with none queued, polls the dongle for a link event.
 * End sets the ending flag under the mutex and wakes the wait. The thread then drops its codes,
 * re-enumerates, resumes the worker, queues a device-arrived task and posts the end completion.
 * The destructor clears both completions, so nothing is posted once the dialog is gone.
 */
#include "app/device/DonglePairing.h"

#include <algorithm>
#include <cctype>
#include <chrono>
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

DonglePairing::DonglePairing(DeviceManager& manager, DeviceWorker& worker, DeviceUiHost& host, PostToUi post)
    : DonglePairing(manager, worker, host, std::move(post), Timing()) {}

DonglePairing::DonglePairing(DeviceManager& manager, DeviceWorker& worker, DeviceUiHost& host, PostToUi post,
                             Timing timing)
    : manager_(manager), worker_(worker), host_(host), post_(std::move(post)), timing_(timing) {}

DonglePairing::~DonglePairing() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
    // The dialog is going: nobody is left to hear of the end.
    onStarted_ = nullptr;
    onEnded_ = nullptr;
  }
  wake_.notify_all();
  JoinThread();
}

bool DonglePairing::Begin(Completion onStarted) {
  // A Begin without an End in between is refused; End clears begun_, so the next Begin can start a
  // new run.
  if (begun_) return false;
  if (IsRunning()) {
    bool bodyOver;
    {
      std::lock_guard lock(mutex_);
      bodyOver = bodyOver_;
    }
    if (!bodyOver) return false;  // the last opening is still ending
    JoinThread();                 // only the thread's own end is left: no device wait
  }
  {
    std::lock_guard lock(mutex_);
    ending_ = false;
    bodyOver_ = false;
    onStarted_ = std::move(onStarted);
    onEnded_ = nullptr;
  }
  // Codes left over from an earlier opening are dropped, so the new run starts with kStartPairing
  // alone.
  while (tasks_.Pop()) {
  }
  tasks_.Push(kStartPairing);
  // One body that loops itself, so End can wake it from its wait at once.
  if (!StartThread(timing_.intervalMs, false)) {
    while (tasks_.Pop()) {
    }
    return false;
  }
  begun_ = true;
  return true;
}

void DonglePairing::End(Completion onEnded) {
  if (!begun_) return;
  begun_ = false;
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
    onEnded_ = std::move(onEnded);
  }
  wake_.notify_all();
}

void DonglePairing::OnDeviceNotice(const DeviceNotice& notice) {
  if (notice.kind != DeviceNotice::Kind::Arrival) return;
  // The path is upper-cased before the search, so the interface tag matches in any letter case.
  // The code runs in the thread's next pass.
  if (Upper(notice.interfacePath).find(kDongleInterface) != std::string::npos) tasks_.Push(kDongleArrived);
}

void DonglePairing::ThreadBody() {
  // Waits out a pass of the main worker; from here on only this thread uses
  // the device.
  worker_.Pause();
  Completion started;
  {
    std::lock_guard lock(mutex_);
    // When End came before the thread got here, the start completion is dropped instead of posted.
    if (!ending_) started = std::move(onStarted_);
    onStarted_ = nullptr;
  }
  Post(std::move(started));

  // The first pass runs at once. Each later pass first waits intervalMs, and an End during that
  // wait leaves the loop without another pass.
  for (bool first = true; !Ending(); first = false) {
    if (!first && !WaitUnlessEnding(timing_.intervalMs)) break;
    RunPass();
  }

  while (tasks_.Pop()) {
  }
  manager_.Reenumerate();
  worker_.Resume();
  worker_.Queue(kDeviceArrived);
  Completion ended;
  {
    std::lock_guard lock(mutex_);
    ended = std::move(onEnded_);
    onEnded_ = nullptr;
    // Set under the mutex so that Begin can tell a thread that only has to finish from one that
    // still uses the device.
    bodyOver_ = true;
  }
  Post(std::move(ended));
}

void DonglePairing::RunPass() {
  if (std::optional<int> code = tasks_.Pop()) {
    if (*code == kStartPairing) StartPairing();
    if (*code == kDongleArrived) DongleArrived();
    return;
  }
  WatchForLink();
}

bool DonglePairing::WaitUnlessEnding(int ms) {
  std::unique_lock lock(mutex_);
  // wait_for with a predicate returns true when ending_ became true. The negation therefore gives
  // true only when the whole wait passed without an End.
  return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return ending_; });
}

bool DonglePairing::Ending() {
  std::lock_guard lock(mutex_);
  return ending_;
}

void DonglePairing::Post(Completion completion) {
  if (completion && post_) post_(std::move(completion));
}

void DonglePairing::StartPairing() {
  if (!WaitUnlessEnding(timing_.settleMs)) return;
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
  if (!WaitUnlessEnding(timing_.settleMs)) return;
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
  // Without a dongle record there is nothing to poll this pass.
  if (manager_.DongleRecord() < 0) return;
  bool paired = false;
  manager_.PollReports([&](const Report& report, int) {
    std::optional<InputReport::Event> event = InputReport::ParseEvent(report);
    // Every waiting report is parsed, and one matching link event is enough. Success is shown
    // once, after the poll ends.
    if (event && event->code == InputReport::kEventLink && event->data6 == 1) paired = true;
  });
  if (paired) host_.ShowPairingSuccess();
}

}  // namespace Zorvane
