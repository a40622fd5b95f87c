/*
 * Checks ConfigRanges. IsCanonical accepts only plain ASCII decimal text, with no sign, leading
 * zero, space or exponent, whose value lies inside the given range. ForKey returns the fixed range
 * of a configuration key, or nothing for any other key.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string_view>
#include <utility>

#include "app/config/ConfigRanges.h"

using Nuvex::CString;
using Zorvane::ConfigRanges;
using namespace std::string_view_literals;

TEST(ConfigRanges, CanonicalTextIsPlainDecimalDigitsInRange) {
  // An upper bound of INT_MAX lets the cases near the 32-bit limit test overflow in the parsing,
  // not the range check.
  const ConfigRanges::Range wide{0, INT_MAX};
  const struct {
    std::u16string_view text;
    ConfigRanges::Range range;
    bool canonical;
  } cases[] = {
      {u"0", {0, 1}, true},
      {u"1", {0, 1}, true},
      {u"2", {0, 1}, false},
      {u"00", {0, 1}, false},
      {u"-0", {0, 1}, false},
      {u"2147483647", wide, true},
      {u"2147483648", wide, false},  // one past the int range
      {u"4294967296", wide, false},  // wraps to 0 in 32 bits
      {u"12345678901", wide, false},
      {u"\uFF15", wide, false},  // a full-width digit
      {u"5\0"sv, wide, false},
      {u"1e3", wide, false},
      {u"\t5", wide, false},
      {u"24000", ConfigRanges::kDpi, true},
      {u"49", ConfigRanges::kDpi, false},
  };
  for (const auto& c : cases) {
    // The length is passed explicitly so that the embedded U+0000 in "5\0" reaches IsCanonical
    // instead of ending the string.
    CString text(c.text.data(), static_cast<int>(c.text.size()));
    EXPECT_EQ(ConfigRanges::IsCanonical(text, c.range), c.canonical) << text.ToUtf8();
  }
}

TEST(ConfigRanges, KeysAndTheirRanges) {
  // A key without a range maps to (-1, -1), so found and absent keys compare the same way.
  auto range = [](const char16_t* key) -> std::pair<int, int> {
    std::optional<ConfigRanges::Range> found = ConfigRanges::ForKey(key);
    return found ? std::pair{found->min, found->max} : std::pair{-1, -1};
  };
  using P = std::pair<int, int>;
  EXPECT_EQ(range(u"light_sleep"), P(0, 65535));
  EXPECT_EQ(range(u"deep_sleep"), P(0, 65535));
  EXPECT_EQ(range(u"move_wakeup"), P(0, 1));
  EXPECT_EQ(range(u"dpi_group0_value"), P(50, 24000));
  EXPECT_EQ(range(u"dpi_group6_rgb"), P(0, 0xFFFFFF));
  // Keys without a fixed range, and near misses of the stage keys.
  for (const char16_t* key : {u"dpi_index", u"version", u"lightmode", u"dpi_group_value", u"dpi_group10_value",
                              u"dpi_groupx_rgb", u"dpi_group0_valuex", u"report_rate "})
    EXPECT_EQ(range(key), P(-1, -1)) << CString(key).ToUtf8();
}
