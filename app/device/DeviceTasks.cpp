#include "app/device/DeviceTasks.h"

#include <optional>

#include "app/config/Catalogue.h"
#include "app/config/ConfigStore.h"
#include "app/device/DeviceConnection.h"
#include "app/device/DeviceContext.h"
#include "app/device/DeviceManager.h"
#include "app/device/DeviceUiHost.h"
#include "app/device/DeviceWorker.h"
#include "app/device/MacroImage.h"
#include "app/device/ProfileSettings.h"
#include "app/device/ReportBuilder.h"
#include "app/device/TaskCode.h"
#include "app/features/KeyAssignmentStore.h"

namespace Zorvane {
namespace {

constexpr int kNoDevice = -1;  // GetCurrentDevMode: no usable device of the current model

// The parameter each write code sets.
std::optional<std::uint8_t> ParameterOf(int code) {
  switch (code) {
    case kWriteDpi:
      return ReportBuilder::kParamDpi;
    case kWriteReportRate:
      return ReportBuilder::kParamReportRate;
    case kWriteSensor:
      return ReportBuilder::kParamSensor;
    case kWriteButtonResponse:
      return ReportBuilder::kParamButtonResponse;
    case kWriteScroll:
      return ReportBuilder::kParamScroll;
    case kWriteLiftOff:
      return ReportBuilder::kParamLiftOff;
    case kWriteHighSpeed:
      return ReportBuilder::kParamHighSpeed;
    case kWriteSleep:
      return ReportBuilder::kParamSleep;
    case kWriteMoveWakeup:
      return ReportBuilder::kParamMoveWakeup;
    default:
      return std::nullopt;
  }
}

constexpr int kWriteCodes[] = {kWriteDpi,     kWriteReportRate, kWriteSensor, kWriteButtonResponse, kWriteScroll,
                               kWriteLiftOff, kWriteHighSpeed,  kWriteSleep,  kWriteMoveWakeup};

}  // namespace

DeviceTasks::DeviceTasks(const DeviceServices& services, TextSink& text)
    : s_(services), actions_(services.store, text), readBack_(s_), events_(s_, readBack_, actions_) {}

void DeviceTasks::Install() {
  DeviceWorker& worker = s_.worker;
  worker.SetTaskWork(kInitialReadBack, [this] { InitialReadBack(); });
  worker.SetTaskWork(kDeviceArrived, [this] { DeviceArrived(); });
  worker.SetTaskWork(kDeviceRemoved, [this] { DeviceRemoved(); });
  worker.SetTaskWork(kModelSwitched, [this] { ModelSwitched(); });
  worker.SetTaskWork(kWriteAll, [this] { WriteAll(); });
  worker.SetTaskWork(kWriteMacros, [this] { WriteMacros(); });
  worker.SetTaskWork(kWriteKeys, [this] { WriteKeys(); });
  for (int code : kWriteCodes) worker.SetTaskWork(code, [this, code] { WriteParameter(code); });
  worker.SetTaskWork(kPageReset, [this] { PageReset(); });
  worker.SetTaskWork(kFactoryReset, [this] { FactoryReset(); });
  // Codes 9 and 24 get no work: the worker drops them.
  worker.SetIdleWork([this] { events_.HandleDeviceEvent(); }, [this] { return s_.manager.EventSources(); });
}

bool DeviceTasks::ReadBackWithRefresh() {
  int profile = readBack_.LoadProfiles();
  if (!readBack_.GetMouseData(profile)) return false;
  readBack_.RefreshPages(DeviceUiHost::kAllPages);
  return true;
}

void DeviceTasks::InitialReadBack() {
  if (s_.context.ReadBackDone() || s_.manager.GetCurrentDevMode() == kNoDevice) return;
  if (ReadBackWithRefresh()) s_.context.SetReadBackDone(true);
}

void DeviceTasks::DeviceArrived() {
  if (!s_.worker.Sleep(s_.timing.arrivalSettleMs)) return;
  s_.connection.SetDeviceState();
  if (s_.manager.GetCurrentDevMode() == kNoDevice) return;
  ReadBackWithRefresh();  // a failed read-back has shown the disconnected look itself
  InitialReadBack();
}

void DeviceTasks::DeviceRemoved() {
  if (!s_.worker.Sleep(s_.timing.removalSettleMs)) return;
  s_.connection.SetDeviceState();
  if (s_.manager.GetCurrentDevMode() == kNoDevice) return;
  ReadBackWithRefresh();  // a failed read-back has shown the disconnected look itself
}

void DeviceTasks::ModelSwitched() {
  if (s_.manager.GetCurrentDevMode() != kNoDevice) {
    int profile = readBack_.LoadProfiles();
    readBack_.RefreshPages(DeviceUiHost::kDpiPage | DeviceUiHost::kPerformancePage);
    if (readBack_.GetMouseData(profile)) readBack_.RefreshPages(DeviceUiHost::kAllPages);
  }
  s_.host.CloseWaitDialog(kModelSwitched);
  s_.worker.Sleep(s_.timing.modelSwitchMs);  // the last step: a stop has nothing left to cut short
}

void DeviceTasks::WriteAll() {
  int profile = s_.context.CurrentProfile();
  readBack_.RefreshPages(DeviceUiHost::kKeyPage | DeviceUiHost::kDpiPage | DeviceUiHost::kPerformancePage |
                         DeviceUiHost::kLightingPage);
  // Every setting of the profile, move wake-up included.
  for (int code : kWriteCodes) SendParameter(code, profile);
  SendKeyTable(profile, MacroImage::FromStore(s_.store).Macros());
  if (s_.catalogue.HasLighting()) s_.worker.Sleep(s_.timing.lightingWriteMs);  // the last step
}

void DeviceTasks::WriteMacros() {
  int profile = s_.context.CurrentProfile();
  MacroImage image = MacroImage::FromStore(s_.store);
  for (Report piece : image.Pieces()) {
    Send(piece, true);
    if (!s_.worker.Sleep(s_.timing.macroPieceMs)) return;
  }
  SendKeyTable(profile, image.Macros());
}

void DeviceTasks::WriteKeys() {
  SendKeyTable(s_.context.CurrentProfile(), MacroImage::FromStore(s_.store).Macros());
}

void DeviceTasks::WriteParameter(int code) {
  SendParameter(code, s_.context.CurrentProfile());
}

void DeviceTasks::PageReset() {
  int flags = s_.context.PageFlags();
  if (flags & DeviceContext::kResetLightingPage) {
    s_.host.RefreshPages(DeviceUiHost::kLightingPage);
  } else if (flags & DeviceContext::kResetDpiPage) {
    Send(ReportBuilder::ResetSettings(ReportBuilder::kResetDpi), false);
  }
}

void DeviceTasks::FactoryReset() {
  s_.host.EnableMainWindow(false);
  Send(ReportBuilder::ResetSettings(ReportBuilder::kResetAll), false);
  if (s_.worker.Sleep(s_.timing.factoryResetMs)) {
    int profile = readBack_.LoadProfiles();
    readBack_.GetMouseData(profile);  // the pages show the store either way
    readBack_.RefreshPages(DeviceUiHost::kAllPages);
    if (s_.worker.Sleep(s_.timing.factoryShowMs)) {
      s_.host.CloseWaitDialog(kFactoryReset);
      s_.worker.Sleep(s_.timing.factoryEnableMs);
    }
  }
  // Also when the worker is being stopped: the window is never left disabled.
  s_.host.EnableMainWindow(true);
}

void DeviceTasks::SendParameter(int code, int profile) {
  std::optional<std::uint8_t> parameter = ParameterOf(code);
  if (!parameter) return;
  std::optional<Report> report = ReportBuilder::SetParameter(*parameter, ProfileSettings::Read(s_.store, profile));
  if (report) Send(*report, true);
}

void DeviceTasks::SendKeyTable(int profile, const std::vector<MacroRecord>& macrosOnDevice) {
  Send(ReportBuilder::KeyTable(KeyAssignmentStore::LoadAssignments(s_.store, profile), macrosOnDevice), true);
}

void DeviceTasks::Send(Report report, bool replyExpected) {
  // Without a device of the current model nothing is sent and nothing is
  // shown; the next arrival or read-back brings the mouse in line again.
  s_.manager.SendReport(report, replyExpected);
}

}  // namespace Zorvane
