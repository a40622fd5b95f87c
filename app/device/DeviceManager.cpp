#include "app/device/DeviceManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/device/StatusReply.h"
#include "platform/PollWait.h"
#include "platform/ThreadBase.h"

namespace Zorvane {
namespace {

constexpr std::uint8_t kReportId = 0x06;
constexpr std::uint8_t kStatusQuery = 0x05;
constexpr std::uint8_t kEventMark = 0xFA;   // byte 1 of an event report
constexpr std::uint8_t kLinkReport = 0xC0;  // byte 0 of a dongle link report
constexpr std::size_t kLinkReportLength = 33;
constexpr std::size_t kMaxKeptReports = 64;  // a device that only chatters cannot grow this

std::unique_ptr<DeviceManager>& Installed() {
  static std::unique_ptr<DeviceManager> manager;
  return manager;
}

bool IsKeptAside(const Report& report) {
  return report[1] == kEventMark || report[0] == kLinkReport;
}

// Lengths above a report are refused when a device is opened; this only
// guards against a backend that reports nonsense.
std::size_t Clamp(int length) {
  return length <= 0 || length > kReportLength ? kReportLength : static_cast<std::size_t>(length);
}

// Whether the calling thread has been told to stop.
bool StopRequested() {
  const std::array<int, 1> stop = {Platform::CThreadBasic::CurrentStopDescriptor()};
  return stop[0] >= 0 && Platform::WaitForReadable(stop, Platform::WaitClock::now()) == 0;
}

// Sleeps `ms`; false, at once, when the calling thread is told to stop.
bool PauseUnlessStopped(int ms) {
  const std::array<int, 1> stop = {Platform::CThreadBasic::CurrentStopDescriptor()};
  return Platform::WaitForReadable(stop, Platform::DeadlineAfter(std::max(ms, 0))) < 0;
}

}  // namespace

void DeviceManager::Install(std::unique_ptr<HidBackend> backend) {
  Installed() = std::make_unique<DeviceManager>(std::move(backend));
}

DeviceManager& DeviceManager::Instance() {
  if (!Installed()) {
    // A programming error: nothing may reach a device before start-up chose
    // where devices come from.
    std::fputs("DeviceManager used before a HID backend was installed\n", stderr);
    std::abort();
  }
  return *Installed();
}

DeviceManager::DeviceManager(std::unique_ptr<HidBackend> backend) : DeviceManager(std::move(backend), Timing()) {}

DeviceManager::DeviceManager(std::unique_ptr<HidBackend> backend, Timing timing)
    : backend_(std::move(backend)), timing_(timing) {
  backendReady_ = backend_ && backend_->Init();
}

DeviceManager::~DeviceManager() {
  SetOpened(true);  // CloseAll only closes an opened manager
  CloseAll();
}

void DeviceManager::RegisterSupported(const SupportedDevice& device) {
  std::lock_guard lock(state_);
  supported_.push_back(device);
}

void DeviceManager::ClearSupported() {
  std::lock_guard lock(state_);
  supported_.clear();
}

std::vector<SupportedDevice> DeviceManager::Supported() const {
  std::lock_guard lock(state_);
  return supported_;
}

void DeviceManager::CloseAll() {
  std::lock_guard io(io_);
  std::vector<std::unique_ptr<OpenRecord>> closing;
  {
    std::lock_guard lock(state_);
    if (!opened_) return;
    opened_ = false;
    closing.swap(records_);
    activeRecord_ = -1;
  }
  // The handles close here, outside the short lock.
}

void DeviceManager::EnumerateDevice() {
  std::lock_guard io(io_);
  if (!backendReady_) backendReady_ = backend_ && backend_->Init();
  if (!backendReady_) return;
  std::vector<SupportedDevice> supported = Supported();
  for (const HidDeviceInfo& info : backend_->Enumerate()) {
    auto match = std::find_if(supported.begin(), supported.end(), [&](const SupportedDevice& s) {
      return s.vendorId == info.vendorId && s.productId == info.productId;
    });
    if (match == supported.end()) continue;
    // Only the vendor collection becomes a record; the interface's other
    // collections are left alone.
    if (info.usagePage != kVendorUsagePage || info.usage != kVendorUsage) continue;
    std::unique_ptr<HidHandle> handle = backend_->Open(info.path);
    if (!handle) continue;
    auto open = std::make_unique<OpenRecord>();
    open->record.vendorId = info.vendorId;
    open->record.productId = info.productId;
    open->record.path = info.path.substr(0, 1024);
    open->record.releaseNumber = info.releaseNumber;
    open->record.devType = match->deviceType;
    open->record.devMode = match->mode;
    open->handle = std::move(handle);
    FirstStatusQuery(*open);
    std::lock_guard lock(state_);
    records_.push_back(std::move(open));
    activeRecord_ = -1;
  }
}

void DeviceManager::FirstStatusQuery(OpenRecord& open) {
  Report query{};
  query[0] = kReportId;
  query[1] = kStatusQuery;
  Report reply{};
  bool answered = false;
  for (int attempt = 0; attempt < timing_.statusAttempts && !answered; ++attempt) {
    if (StopRequested()) break;
    if (open.handle->Write(query.data(), Clamp(open.handle->OutputReportLength())) > 0)
      answered = WaitReply(open, query, reply) > 0;
    if (!answered && !PauseUnlessStopped(timing_.failedAttemptSleepMs)) break;
  }
  std::lock_guard lock(state_);
  // A firmware version says the mouse itself answered, through the cable or
  // through its dongle; a dongle whose mouse is off answers without one.
  if (answered && StatusReply::Parse(reply).AnsweredWithVersion()) {
    open.record.linkState = 1;
    open.record.charging = reply[14];
    open.record.batteryLevel = reply[13];
  } else {
    open.record.devType = 0;
    open.record.linkState = 0;
  }
}

int DeviceManager::WaitReply(OpenRecord& open, const Report& request, Report& reply) {
  const Platform::WaitDeadline deadline = Platform::DeadlineAfter(timing_.replyWaitMs);
  for (;;) {
    Report read{};
    const int n = ReadOne(open, read, Clamp(open.handle->InputReportLength()), deadline);
    if (n <= 0) return 0;  // the deadline, a stop, or the device is gone
    if (IsKeptAside(read)) {
      if (read[0] == kLinkReport) ApplyLinkReport(read, open.record);  // the link state is news at once
      Keep(read, open.record.devType);
      continue;
    }
    // A reply is a whole report answering the request: same report id, the
    // command echoed. Anything else (a cut-off read, a late reply to an
    // earlier request, garbage) would be parsed as this reply and could end
    // up in the store, so it is dropped like any other report nobody waits
    // for.
    if (n < kReportLength || read[0] != request[0] || read[1] != request[1]) continue;
    reply = read;
    return n;
  }
}

int DeviceManager::ReadOne(OpenRecord& open, Report& read, std::size_t length, Platform::WaitDeadline deadline) {
  if (open.failed.load()) return -1;
  const int n = open.handle->ReadUntil(read.data(), length, deadline, Platform::CThreadBasic::CurrentStopDescriptor());
  if (n < 0) open.failed.store(true);
  return n;
}

void DeviceManager::Keep(const Report& report, int devType) {
  std::lock_guard lock(state_);
  if (kept_.size() == kMaxKeptReports) kept_.pop_front();
  kept_.push_back({report, devType});
}

bool DeviceManager::IsVendorInterface(const std::string& path) {
  return backend_ && backend_->IsVendorInterface(path);
}

void DeviceManager::SetOpened(bool opened) {
  std::lock_guard lock(state_);
  opened_ = opened;
}

bool DeviceManager::IsOpened() const {
  std::lock_guard lock(state_);
  return opened_;
}

void DeviceManager::Reenumerate() {
  std::lock_guard io(io_);
  ClearActiveHandle();
  CloseAll();
  EnumerateDevice();
  SetOpened(true);
}

bool DeviceManager::GetDevices(std::vector<DeviceRecord>& records) const {
  std::lock_guard lock(state_);
  records.clear();
  for (const auto& open : records_)
    if (currentType_ == 0 || open->record.devType == currentType_) records.push_back(open->record);
  return !records.empty();
}

void DeviceManager::SetCurrentType(int devType) {
  std::lock_guard lock(state_);
  currentType_ = devType;
  activeRecord_ = -1;
}

int DeviceManager::GetCurrentType() const {
  std::lock_guard lock(state_);
  return currentType_;
}

void DeviceManager::ClearActiveHandle() {
  std::lock_guard lock(state_);
  activeRecord_ = -1;
}

int DeviceManager::GetCurrentDevMode() const {
  std::lock_guard lock(state_);
  for (int mode : {0, 1}) {
    for (const auto& open : records_) {
      const DeviceRecord& r = open->record;
      if (r.devType == currentType_ && r.devMode == mode && r.linkState == 1) return mode;
    }
  }
  return -1;
}

int DeviceManager::ActiveRecord() {
  std::lock_guard lock(state_);
  if (activeRecord_ >= 0) return activeRecord_;
  // A cable wins whatever its state; a dongle only while its mouse is linked.
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const DeviceRecord& r = records_[i]->record;
    if (r.devType == currentType_ && r.devMode == 0) return activeRecord_ = static_cast<int>(i);
  }
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const DeviceRecord& r = records_[i]->record;
    if (r.devType == currentType_ && r.devMode == 1) {
      if (r.linkState == 1) activeRecord_ = static_cast<int>(i);
      break;
    }
  }
  return activeRecord_;
}

int DeviceManager::FindDevice(int vendorId, int productId, int devMode) const {
  std::lock_guard lock(state_);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const DeviceRecord& r = records_[i]->record;
    if (r.vendorId == vendorId && r.productId == productId && r.devMode == devMode) return static_cast<int>(i);
  }
  return -1;
}

void DeviceManager::SetLinkState(int vendorId, int productId, int linkState) {
  std::lock_guard lock(state_);
  for (auto& open : records_)
    if (open->record.vendorId == vendorId && open->record.productId == productId) open->record.linkState = linkState;
}

void DeviceManager::ApplyLinkReport(const Report& report, const DeviceRecord& sender) {
  SetLinkState(sender.vendorId, sender.productId, report[1] == 1 ? 1 : 2);
}

bool DeviceManager::SendReport(Report& report, bool replyExpected) {
  std::lock_guard io(io_);
  if (!IsOpened()) return false;
  int index = ActiveRecord();
  if (index < 0) return false;
  return Exchange(*records_[static_cast<std::size_t>(index)], report, replyExpected);  // records change only under io_
}

bool DeviceManager::SendReportTo(int index, Report& report, bool replyExpected) {
  std::lock_guard io(io_);
  if (!IsOpened() || index < 0 || static_cast<std::size_t>(index) >= records_.size()) return false;
  return Exchange(*records_[static_cast<std::size_t>(index)], report, replyExpected);
}

int DeviceManager::DongleRecord() const {
  std::lock_guard lock(state_);
  for (std::size_t i = 0; i < records_.size(); ++i) {
    const DeviceRecord& r = records_[i]->record;
    if (r.devMode != 1) continue;
    if (r.devType == currentType_) return static_cast<int>(i);
    for (const SupportedDevice& s : supported_)
      if (s.deviceType == currentType_ && s.mode == 1 && s.vendorId == r.vendorId && s.productId == r.productId)
        return static_cast<int>(i);
  }
  return -1;
}

bool DeviceManager::Exchange(OpenRecord& open, Report& report, bool replyExpected) {
  Report scratch = report;
  int last = open.handle->Write(scratch.data(), Clamp(open.handle->OutputReportLength()));
  if (last > 0 && replyExpected) {
    scratch = report;
    last = WaitReply(open, report, scratch);
    report = scratch;
  }
  return last > 0;
}

bool DeviceManager::PollReports(const ReportSink& sink) {
  std::lock_guard io(io_);
  if (!IsOpened()) return false;
  std::vector<KeptReport> arrived;
  {
    std::lock_guard lock(state_);
    arrived.assign(kept_.begin(), kept_.end());
    kept_.clear();
  }
  const Platform::WaitDeadline now = Platform::WaitClock::now();  // only what is waiting
  for (auto& open : records_) {
    if (!open->handle) continue;
    Report read{};
    if (ReadOne(*open, read, Clamp(open->handle->InputReportLength()), now) <= 0) continue;
    if (read[0] == kLinkReport) ApplyLinkReport(read, open->record);
    arrived.push_back({read, open->record.devType});
  }
  // Handed over after the sweep: a handler may re-enumerate, which replaces
  // the records the sweep walks.
  for (const KeptReport& kept : arrived)
    if (sink) sink(kept.report, kept.devType);
  return true;
}

void DeviceManager::PollDongleLinks() {
  std::lock_guard io(io_);
  int currentType = GetCurrentType();
  const Platform::WaitDeadline now = Platform::WaitClock::now();
  for (auto& open : records_) {
    if (!open->handle || open->record.devType != currentType || open->record.devMode != 1) continue;
    Report read{};
    if (ReadOne(*open, read, kLinkReportLength, now) <= 0) continue;
    if (read[0] == kLinkReport)
      ApplyLinkReport(read, open->record);
    else if (read[1] == kEventMark)
      Keep(read, open->record.devType);  // an event is kept for the next poll, not lost
  }
}

WakeSources DeviceManager::EventSources() const {
  std::lock_guard lock(state_);
  WakeSources sources;
  sources.ready = opened_ && !kept_.empty();
  if (!opened_) return sources;
  for (const auto& open : records_)
    if (open->handle && !open->failed.load()) sources.descriptors.push_back(open->handle->PollDescriptor());
  return sources;
}

}  // namespace Zorvane
