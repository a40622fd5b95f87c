#pragma once

#include <optional>
#include <string_view>

#include "toolkit/core/CString.h"

namespace Zorvane {

// The values a mouse may receive: one range per configuration key or lighting
// column that reaches the device. A profile import stores a value only when
// it lies in its range, and the report builder keeps every field it sends
// within the same range, so a damaged file or database never puts a value
// on the wire that the program could not have chosen itself.
class ConfigRanges {
 public:
  ConfigRanges() = delete;

  struct Range {
    int min;
    int max;

    int Clamp(int value) const { return value < min ? min : value > max ? max : value; }
  };

  static constexpr Range kButtonResponse{1, 50};   // button_respondtime, ms
  static constexpr Range kReportRate{0, 3};        // report_rate: 125, 250, 500, 1000 Hz
  static constexpr Range kSensor{0, 255};          // sensor_flag
  static constexpr Range kSwitch{0, 1};            // liftoff_height, scroll_flag, highspeed_mode, leftbtn_lock,
                                                   // move_wakeup
  static constexpr Range kDpiFlag{0, 255};         // dpi_flag
  static constexpr Range kDpiCount{1, 7};          // dpi_count
  static constexpr Range kDpi{50, 24000};          // dpi_group<n>_value
  static constexpr Range kColour{0, 0xFFFFFF};     // dpi_group<n>_rgb, color_value: 0x00BBGGRR
  static constexpr Range kSleepSeconds{0, 65535};  // light_sleep, deep_sleep
  static constexpr Range kLightLevel{0, 255};      // brightness and speed of a lighting row

  // The range of a configuration key; none for keys without a fixed one
  // (dpi_index depends on dpi_count, texts and notices have none).
  static std::optional<Range> ForKey(std::u16string_view key);

  // Whether `text` is exactly how the program writes a number of `range`:
  // decimal digits only, no sign, blanks, leading zeros (but "0" itself),
  // prefix or fraction.
  static bool IsCanonical(const Nuvex::CString& text, Range range);
};

}  // namespace Zorvane
