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

constexpr int kParameterCodes[] = {kWriteDpi,     kWriteReportRate, kWriteSensor, kWriteButtonResponse, kWriteScroll,
                                   kWriteLiftOff, kWriteHighSpeed,  kWriteSleep,  kWriteMoveWakeup};

}  // namespace

DeviceTasks::DeviceTasks(const DeviceServices& services, TextSink& text)
    : s_(services), actions_(services.store, text), sync_(s_), readBack_(s_, sync_), events_(s_, readBack_, actions_) {}

void DeviceTasks::Install() {
  DeviceWorker& worker = s_.worker;
  worker.SetTaskWork(kInitialReadBack, [this] { InitialReadBack(); });
  worker.SetTaskWork(kDeviceArrived, [this] { DeviceArrived(); });
  worker.SetTaskWork(kDeviceRemoved, [this] { DeviceRemoved(); });
  worker.SetTaskWork(kModelSwitched, [this] { ModelSwitched(); });
  worker.SetTaskWork(kWriteAll, [this] { WriteAll(); });
  worker.SetTaskWork(kWriteMacros, [this] { WriteMacros(); });
  worker.SetTaskWork(kWriteKeys, [this] { WriteKeys(); });
  for (int code : kParameterCodes) worker.SetTaskWork(code, [this, code] { WriteParameter(code); });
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
  if (Write(profile, [&] { return sync_.WriteProfile(profile); })) sync_.ClearUnsent();
  if (s_.catalogue.HasLighting()) s_.worker.Sleep(s_.timing.lightingWriteMs);  // the last step
}

void DeviceTasks::WriteMacros() {
  int profile = s_.context.CurrentProfile();
  Write(profile, [&] {
    MacroImage image = MacroImage::FromStore(s_.store);
    for (Report piece : image.Pieces()) {
      if (!sync_.Send(piece, true)) return false;
      if (!s_.worker.Sleep(s_.timing.macroPieceMs)) return false;
    }
    return sync_.SendKeyTable(profile, image.Macros());
  });
}

void DeviceTasks::WriteKeys() {
  int profile = s_.context.CurrentProfile();
  Write(profile, [&] { return sync_.SendKeyTable(profile, MacroImage::FromStore(s_.store).Macros()); });
}

void DeviceTasks::WriteParameter(int code) {
  int profile = s_.context.CurrentProfile();
  Write(profile, [&] { return sync_.SendParameter(code, profile); });
}

void DeviceTasks::PageReset() {
  int flags = s_.context.PageFlags();
  if (flags & DeviceContext::kResetLightingPage) {
    s_.host.RefreshPages(DeviceUiHost::kLightingPage);
  } else if (flags & DeviceContext::kResetDpiPage) {
    // The reset expects no reply; a mouse that does not answer now cannot
    // have taken it.
    Write(s_.context.CurrentProfile(), [&] {
      sync_.Send(ReportBuilder::ResetSettings(ReportBuilder::kResetDpi), false);
      return true;
    });
  }
}

void DeviceTasks::FactoryReset() {
  int profile = s_.context.CurrentProfile();
  s_.host.EnableMainWindow(false);
  if (!sync_.MouseAnswers()) sync_.MarkUnsent(profile);
  sync_.Send(ReportBuilder::ResetSettings(ReportBuilder::kResetAll), false);
  if (s_.worker.Sleep(s_.timing.factoryResetMs)) {
    profile = readBack_.LoadProfiles();
    // The pages show the store either way. A mouse that does not answer
    // after the reset gets the store's defaults when it answers again.
    if (!readBack_.GetMouseData(profile)) sync_.MarkUnsent(profile);
    readBack_.RefreshPages(DeviceUiHost::kAllPages);
    if (s_.worker.Sleep(s_.timing.factoryShowMs)) {
      s_.host.CloseWaitDialog(kFactoryReset);
      s_.worker.Sleep(s_.timing.factoryEnableMs);
    }
  }
  // Also when the worker is being stopped: the window is never left disabled.
  s_.host.EnableMainWindow(true);
}

bool DeviceTasks::Write(int profile, const std::function<bool()>& send) {
  // A mouse that does not answer is not sent to (every report would wait
  // for its reply in vain); the read-back that finds it again writes the
  // profile instead.
  if (sync_.MouseAnswers() && send()) return true;
  sync_.MarkUnsent(profile);
  return false;
}

void DeviceTasks::MarkQueuedWrites() {
  for (int code : s_.worker.Tasks().Snapshot()) {
    if (ProfileSync::IsWriteCode(code)) {
      sync_.MarkUnsent(s_.context.CurrentProfile());
      return;
    }
  }
}

}  // namespace Zorvane
