/*
 * Fills the 64-byte output reports. Request writes the header (id 0x06, command, length,
 * little-endian address) over a zeroed report, and each builder adds its data from byte 5 on.
 * SetParameter takes one setting from ProfileSettings, clamps it through ConfigRanges and writes
 * it after the parameter id. KeyTable starts from the factory table and lays the assignments over
 * it.
 */
#include "app/device/ReportBuilder.h"

#include <algorithm>

#include "app/config/ConfigRanges.h"
#include "app/features/KeyModel.h"

namespace Zorvane {
namespace {

constexpr std::uint8_t kReportId = 0x06;
constexpr std::size_t kDataStart = 5;
// Bytes 5 to 63 are the most data one report can carry, so MacroWrite copies no more than this.
constexpr std::size_t kDataLength = kReportLength - kDataStart;  // 59

// The key table's length byte announces 32 data bytes although nine 4-byte
// slots (36 bytes) are sent; kept as the mice have always received it.
constexpr std::uint8_t kKeyTableLength = 0x20;

// Factory code of each slot (key code), the code of its built-in default:
//
// | slot | frame bytes | code        |
// |------|-------------|-------------|
// | 0    | 5-8         | 10 01 00 00 |
// | 1    | 9-12        | 10 02 00 00 |
// | 2    | 13-16       | 10 04 00 00 |
// | 3    | 17-20       | 10 10 00 00 |
// | 4    | 21-24       | 10 08 00 00 |
// | 5    | 25-28       | 10 20 00 00 |
// | 6    | 29-32       | 10 40 00 00 |
// | 7    | 33-36       | 1F 01 00 00 |
// | 8    | 37-40       | 1F 00 00 00 |
constexpr KeySlotCode kFactoryCodes[kKeySlotCount] = {
    {0x10, 0x01, 0x00, 0x00}, {0x10, 0x02, 0x00, 0x00}, {0x10, 0x04, 0x00, 0x00},
    {0x10, 0x10, 0x00, 0x00}, {0x10, 0x08, 0x00, 0x00}, {0x10, 0x20, 0x00, 0x00},
    {0x10, 0x40, 0x00, 0x00}, {0x1F, 0x01, 0x00, 0x00}, {0x1F, 0x00, 0x00, 0x00},
};

// Keeps the low eight bits: 0x1234 gives 0x34, and -1 gives 0xFF.
std::uint8_t Low(int value) {
  return static_cast<std::uint8_t>(value & 0xFF);
}

// Writes 16 bits little-endian at `at` and `at`+1: a value of 1600 at byte 8 writes 0x40 to byte 8
// and 0x06 to byte 9.
void PutWord(Report& report, std::size_t at, int value) {
  report[at] = Low(value);
  report[at + 1] = Low(value >> 8);
}

void PutSlot(Report& report, int slot, const KeySlotCode& code) {
  // Slot n takes bytes 5+4n to 8+4n, so slot 8 ends at byte 40, inside the report.
  std::copy(code.begin(), code.end(), report.begin() + kDataStart + 4 * static_cast<std::size_t>(slot));
}

}  // namespace

Report ReportBuilder::Request(std::uint8_t command, std::uint8_t length, std::uint16_t address) {
  Report report{};
  report[0] = kReportId;
  report[1] = command;
  report[2] = length;
  PutWord(report, 3, address);
  return report;
}

Report ReportBuilder::ResetSettings(ResetSelector selector) {
  Report report = Request(kResetSettings, 1);
  report[5] = selector;
  return report;
}

std::optional<Report> ReportBuilder::SetParameter(std::uint8_t parameter, const ProfileSettings& settings) {
  // Every stored number is kept within its range before it is sent: a
  // damaged database must not put a value on the wire the program could not
  // have chosen.
  auto withValue = [parameter](std::uint8_t length, int value, ConfigRanges::Range range) {
    Report report = Request(kSetParameter, length);
    report[5] = parameter;
    report[6] = Low(range.Clamp(value));
    return report;
  };
  switch (parameter) {
    case kParamDpi: {
      // The index is below the clamped count, and the count is at most kDpiStages, so the
      // dpiStages read below stays inside the array.
      static_assert(ConfigRanges::kDpiCount.max <= ProfileSettings::kDpiStages);
      int stages = ConfigRanges::kDpiCount.Clamp(settings.dpiCount);
      // The count is clamped first and the index is then kept within 0..stages-1: with 4 stages, a
      // stored index of 7 becomes 3 and -2 becomes 0.
      int index = std::clamp(settings.dpiIndex, 0, stages - 1);
      Report report = withValue(5, stages, ConfigRanges::kDpiCount);
      report[7] = Low(index);
      PutWord(report, 8, ConfigRanges::kDpi.Clamp(settings.dpiStages[index]));
      return report;
    }
    case kParamReportRate:
      return withValue(2, settings.reportRate, ConfigRanges::kReportRate);
    case kParamScroll:
      // Length 4 is announced but only byte 6 is set; bytes 7 and 8 stay 0 from Request.
      return withValue(4, settings.scroll, ConfigRanges::kSwitch);
    case kParamLiftOff:
      return withValue(2, settings.liftOff, ConfigRanges::kSwitch);
    case kParamSensor:
      return withValue(2, settings.sensor, ConfigRanges::kSensor);
    case kParamHighSpeed:
      return withValue(2, settings.highSpeed, ConfigRanges::kSwitch);
    case kParamPairing: {
      Report report = Request(kSetParameter, 1);
      report[5] = parameter;  // carries no value
      return report;
    }
    case kParamButtonResponse:
      return withValue(2, settings.buttonResponse, ConfigRanges::kButtonResponse);
    case kParamSleep: {
      Report report = Request(kSetParameter, 5);
      report[5] = parameter;
      // Light sleep goes in bytes 6-7 and deep sleep in bytes 8-9, each clamped to the same
      // seconds range.
      PutWord(report, 6, ConfigRanges::kSleepSeconds.Clamp(settings.lightSleep));
      PutWord(report, 8, ConfigRanges::kSleepSeconds.Clamp(settings.deepSleep));
      return report;
    }
    case kParamMoveWakeup:
      return withValue(2, settings.moveWakeup, ConfigRanges::kSwitch);
    default:
      return std::nullopt;
  }
}

std::optional<KeySlotCode> ReportBuilder::FactoryCode(int slot) {
  if (slot < 0 || slot >= kKeySlotCount) return std::nullopt;
  return kFactoryCodes[slot];
}

Report ReportBuilder::KeyTable(const std::vector<KeyAssignment>& keys, const std::vector<MacroRecord>& macrosOnDevice) {
  Report report = Request(kKeyTable, kKeyTableLength);
  // The factory codes are laid down first, so a slot that no assignment fills keeps its default.
  for (int slot = 0; slot < kKeySlotCount; ++slot) PutSlot(report, slot, kFactoryCodes[slot]);
  for (const KeyAssignment& key : keys) {
    if (key.key_code < 0 || key.key_code >= kKeySlotCount) continue;  // no slot: would land past the table
    // An assignment without a device code leaves the slot as it is, holding either the factory
    // code or an earlier assignment's code; a later assignment for the same slot overwrites an
    // earlier one.
    if (std::optional<KeySlotCode> code = KeyModel::DeviceCode(key, macrosOnDevice))
      PutSlot(report, key.key_code, *code);
  }
  return report;
}

Report ReportBuilder::MacroWrite(std::uint16_t address, std::uint8_t length, std::span<const std::uint8_t> data) {
  Report report = Request(kMacroWrite, length, address);
  // Data past 59 bytes is cut off, while the length byte is written as given, whatever was copied.
  std::size_t count = std::min(data.size(), kDataLength);
  std::copy(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(count), report.begin() + kDataStart);
  return report;
}

}  // namespace Zorvane
