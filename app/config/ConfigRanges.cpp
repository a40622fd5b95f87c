/*
 * Gives the allowed numeric range of each configuration key and checks whether a text is a number
 * the program itself would write in a range. ForKey first scans a fixed table by exact key, then
 * recognises the per-stage "dpi_group" keys by pattern. IsCanonical accepts only plain decimal
 * digits without leading zeros and compares the value against the range.
 */
#include "app/config/ConfigRanges.h"

namespace Zorvane {

namespace {

struct KeyRange {
  std::u16string_view key;
  ConfigRanges::Range range;
};

// Scanned in order by exact match before any stage pattern is tried.
constexpr KeyRange kKeyRanges[] = {
    {u"button_respondtime", ConfigRanges::kButtonResponse},
    {u"report_rate", ConfigRanges::kReportRate},
    {u"sensor_flag", ConfigRanges::kSensor},
    {u"liftoff_height", ConfigRanges::kSwitch},
    {u"scroll_flag", ConfigRanges::kSwitch},
    {u"highspeed_mode", ConfigRanges::kSwitch},
    {u"leftbtn_lock", ConfigRanges::kSwitch},
    {u"move_wakeup", ConfigRanges::kSwitch},
    {u"dpi_flag", ConfigRanges::kDpiFlag},
    {u"dpi_count", ConfigRanges::kDpiCount},
    {u"light_sleep", ConfigRanges::kSleepSeconds},
    {u"deep_sleep", ConfigRanges::kSleepSeconds},
};

// "dpi_group<digit>_<suffix>", the per-stage keys.
bool IsStageKey(std::u16string_view key, std::u16string_view suffix) {
  constexpr std::u16string_view kPrefix = u"dpi_group";
  // For example, "dpi_group3_value" is 9+1+6 = 16 characters and passes. "dpi_group12_value" is 17
  // characters and fails, so only stages 0 to 9 match.
  if (key.size() != kPrefix.size() + 1 + suffix.size() || !key.starts_with(kPrefix)) return false;
  char16_t stage = key[kPrefix.size()];
  return stage >= u'0' && stage <= u'9' && key.substr(kPrefix.size() + 1) == suffix;
}

}  // namespace

std::optional<ConfigRanges::Range> ConfigRanges::ForKey(std::u16string_view key) {
  for (const KeyRange& entry : kKeyRanges) {
    if (entry.key == key) return entry.range;
  }
  if (IsStageKey(key, u"_value")) return kDpi;
  if (IsStageKey(key, u"_rgb")) return kColour;
  return std::nullopt;
}

bool ConfigRanges::IsCanonical(const Nuvex::CString& text, Range range) {
  std::u16string_view digits = text.View();
  // Ten digits hold every int; a longer text is out of any range.
  if (digits.empty() || digits.size() > 10) return false;
  // "0" passes, but "007" is rejected.
  if (digits.size() > 1 && digits.front() == u'0') return false;
  long long value = 0;
  for (char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
    // Ten digits reach at most 9999999999, which fits in a long long without overflow.
    value = value * 10 + (c - u'0');
  }
  return value >= range.min && value <= range.max;
}

}  // namespace Zorvane
