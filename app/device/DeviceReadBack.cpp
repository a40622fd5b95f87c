#include "app/device/DeviceReadBack.h"

#include <optional>

#include "app/config/Catalogue.h"
#include "app/config/ConfigStore.h"
#include "app/config/Language.h"
#include "app/device/DeviceConnection.h"
#include "app/device/DeviceContext.h"
#include "app/device/DeviceManager.h"
#include "app/device/DeviceUiHost.h"
#include "app/device/DeviceWorker.h"
#include "app/device/InputReport.h"
#include "app/device/ProfileSync.h"
#include "app/device/ReportBuilder.h"
#include "app/device/StatusReply.h"
#include "app/device/TaskCode.h"

namespace Zorvane {
namespace {

using Nuvex::CString;

constexpr int kNotConnectedText = 50;
constexpr int kMouseVersionText = 551;
constexpr int kDongleVersionText = 552;
constexpr int kUnreachable = 2;  // device list state: present, not answering

CString VersionLine(int text, const CString& version) {
  return CString().Format(u"%s: %s", Language::GetText(text), version);
}

// A request whose reply only keeps the exchange in step with the mouse.
void Ask(DeviceManager& manager, Report request) {
  manager.SendReport(request, true);  // the reply is not looked at; a silent mouse changes nothing
}

}  // namespace

DeviceReadBack::DeviceReadBack(const DeviceServices& services, ProfileSync& sync) : s_(services), sync_(sync) {}

int DeviceReadBack::LoadProfiles() {
  int profile = s_.store.LoadProfiles([this](const CString& name) { s_.host.ShowProfileName(name); });
  s_.context.SetCurrentProfile(profile);
  return profile;
}

bool DeviceReadBack::GetMouseData(int profile) {
  Report reply{};
  bool answered = false;
  for (int attempt = 0; attempt < s_.timing.statusAttempts; ++attempt) {
    if (attempt > 0 && !s_.worker.Sleep(s_.timing.statusRetryMs)) return false;  // the worker is stopping
    reply = ReportBuilder::StatusQuery();
    answered = s_.manager.SendReport(reply, true);
    if (answered && StatusReply::Parse(reply).CompleteVersion()) break;
  }
  StatusInfo status = s_.context.Status();
  StatusReply parsed = StatusReply::Parse(reply);
  if (!answered || !parsed.AnsweredWithVersion()) {
    DeviceConnectState(status.mode);
    return false;
  }
  status.mode = parsed.mode;
  status.battery = parsed.battery;
  status.charging = parsed.charging ? 1 : 0;
  s_.context.SetStatus(status);
  if (!parsed.online) {
    DeviceConnectState(parsed.mode);
    return false;
  }

  s_.host.SetDeviceBattery(s_.connection.CurDeviceType(), status.charging, status.battery);
  s_.host.ShowBattery(status.battery, status.charging);
  CString version = parsed.FirmwareVersion();
  s_.host.SetMouseVersionLine(VersionLine(kMouseVersionText, version));
  s_.context.SetMouseFwVersion(version);
  s_.host.SetDongleVersionLine(Language::GetText(kDongleVersionText));

  status.dpiStageIndex = parsed.dpiStageIndex;
  status.reportFlag = parsed.reportFlag;
  s_.context.SetStatus(status);

  if (sync_.IsUnsent(profile)) {
    // A change never reached the mouse: the store is right and the mouse is
    // not. A write cut short keeps the mark for the next answer.
    if (sync_.WriteProfile(profile)) sync_.ClearUnsent();
  } else {
    // One transaction: the pages never see half a read-back, and a key the
    // profile lacks is simply not stored.
    s_.store.Atomically([&] {
      for (const StatusReply::ConfigValue& value : parsed.ConfigValues())
        s_.store.SetConfigValue(profile, value.key, CString().Format(u"%d", value.value));
      return true;
    });
  }

  s_.context.SetDongleFwVersion(CString());
  Report dongle = ReportBuilder::DongleVersionQuery();
  if (s_.manager.SendReport(dongle, true)) {
    if (std::optional<CString> dongleVersion = InputReport::ParseDongleVersion(dongle)) {
      s_.host.SetDongleVersionLine(VersionLine(kDongleVersionText, *dongleVersion));
      s_.context.SetDongleFwVersion(*dongleVersion);
    }
  }
  Ask(s_.manager, ReportBuilder::Query10());
  Ask(s_.manager, ReportBuilder::Query11());

  s_.worker.Queue(kWriteMacros);
  return true;
}

void DeviceReadBack::DeviceConnectState(int mode) {
  s_.connection.SetMouseOnline(false);
  s_.host.SetStatusText(Language::GetText(kNotConnectedText));
  s_.host.ShowNoDeviceLook();
  s_.host.SetDeviceState(s_.connection.CurDeviceType(), mode, kUnreachable);
  // A dongle whose mouse dropped says so in a link report: take it now.
  s_.manager.PollDongleLinks();
  s_.host.EndMacroRecording();
  s_.host.ClosePopups();
}

void DeviceReadBack::RefreshPages(unsigned pages) {
  if (!s_.catalogue.HasLighting()) pages &= ~static_cast<unsigned>(DeviceUiHost::kLightingPage);
  if (pages != 0) s_.host.RefreshPages(pages);
}

}  // namespace Zorvane
