/*
 * Turns the store's profile into reports for the mouse and tracks whether the mouse may be behind
 * the store. ParameterOf maps each per-setting write code to its SetParameter id, and IsWriteCode
 * adds the whole-profile, macro, key and reset codes to those. WriteProfile sends the nine codes
 * of kWriteCodes and then the key table built against the store's macro image. Every send goes
 * through DeviceManager::SendReport and expects a reply. The unsent mark is kept per store path
 * and profile.
 */
#include "app/device/ProfileSync.h"

#include <optional>

#include "app/config/ConfigStore.h"
#include "app/config/UnsentMark.h"
#include "app/device/DeviceConnection.h"
#include "app/device/DeviceContext.h"
#include "app/device/DeviceUiHost.h"
#include "app/device/MacroImage.h"
#include "app/device/ProfileSettings.h"
#include "app/device/ReportBuilder.h"
#include "app/device/TaskCode.h"
#include "app/features/KeyAssignmentStore.h"

namespace Zorvane {
namespace {

// The order WriteProfile sends in. ParameterOf has no case for pairing, so the pairing parameter
// never goes out through this class.
constexpr int kWriteCodes[] = {kWriteDpi,     kWriteReportRate, kWriteSensor, kWriteButtonResponse, kWriteScroll,
                               kWriteLiftOff, kWriteHighSpeed,  kWriteSleep,  kWriteMoveWakeup};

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

}  // namespace

bool ProfileSync::IsWriteCode(int code) {
  switch (code) {
    case kWriteAll:
    case kWriteMacros:
    case kWriteKeys:
    case kPageReset:
    case kFactoryReset:
      return true;
    default:
      return ParameterOf(code).has_value();
  }
}

ProfileSync::ProfileSync(const DeviceServices& services) : s_(services) {}

bool ProfileSync::SendParameter(int code, int profile) {
  std::optional<std::uint8_t> parameter = ParameterOf(code);
  // A code without a parameter counts as answered, so WriteProfile's loop goes on to the next
  // code.
  if (!parameter) return true;
  std::optional<Report> report = ReportBuilder::SetParameter(*parameter, ProfileSettings::Read(s_.store, profile));
  // A parameter that SetParameter cannot build also counts as answered; otherwise the mouse's
  // reply decides.
  return !report || Send(*report, true);
}

bool ProfileSync::SendKeyTable(int profile, const std::vector<MacroRecord>& macrosOnDevice) {
  return Send(ReportBuilder::KeyTable(KeyAssignmentStore::LoadAssignments(s_.store, profile), macrosOnDevice), true);
}

bool ProfileSync::WriteProfile(int profile) {
  // Every setting of the profile, move wake-up included.
  for (int code : kWriteCodes) {
    if (!SendParameter(code, profile)) return false;
  }
  // The macros come from the store's macro image, which KeyTable passes to KeyModel::DeviceCode
  // for assignments that name a macro.
  return SendKeyTable(profile, MacroImage::FromStore(s_.store).Macros());
}

bool ProfileSync::Send(Report report, bool replyExpected) {
  return s_.manager.SendReport(report, replyExpected);
}

bool ProfileSync::MouseAnswers() const {
  return s_.connection.IsMouseOnline();
}

void ProfileSync::MarkUnsent(int profile) {
  // A mark that only lives in memory still does its work in this run, but
  // a restart would lose the change.
  if (!s_.context.Unsent().Set(s_.store.OpenPath(), profile)) s_.host.ShowSettingsNotSaved();
}

void ProfileSync::ClearUnsent() {
  s_.context.Unsent().Clear(s_.store.OpenPath());
}

bool ProfileSync::IsUnsent(int activeProfile) const {
  return s_.context.Unsent().IsSet(s_.store.OpenPath(), activeProfile);
}

}  // namespace Zorvane
