/*
 * Checks DemoOptions::Parse against a two-page table: options in any order, exact page names,
 * value-taking options that refuse a missing, empty or option-like value, duplicates refused, help
 * parsed like any other flag, an empty page table refused, and a usage text that lists every page
 * with its summary.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "DemoOptions.h"

namespace {

// "blocks" is first, and the accepted cases show it is the page chosen when --page is absent.
const DemoOptions::PageName kPages[] = {{"blocks", "coloured blocks"}, {"buttons", "every button"}};

// The error pointer defaults to null, so tests that don't read the message can leave it out.
std::optional<DemoOptions> Parse(std::vector<std::string_view> args, std::string* error = nullptr) {
  return DemoOptions::Parse(args, kPages, error);
}

struct Accepted {
  std::vector<std::string_view> args;
  std::string page;
  std::string screenshot;
  bool headless;
};

TEST(DemoOptions, AcceptsOptionsInAnyOrder) {
  // Per these cases, --screenshot turns headless on even without --headless, and the screenshot
  // stays empty when the option is absent.
  const Accepted cases[] = {
      {{}, "blocks", "", false},
      {{"--page", "buttons"}, "buttons", "", false},
      {{"--headless"}, "blocks", "", true},
      {{"--page", "buttons", "--headless"}, "buttons", "", true},
      {{"--headless", "--page", "buttons"}, "buttons", "", true},
      {{"--screenshot", "x.png"}, "blocks", "x.png", true},
      {{"--page", "buttons", "--screenshot", "x.png"}, "buttons", "x.png", true},
      {{"--screenshot", "x.png", "--page", "buttons"}, "buttons", "x.png", true},
      {{"--screenshot", "x.png", "--headless", "--page", "blocks"}, "blocks", "x.png", true},
  };
  for (const Accepted& c : cases) {
    std::string args;
    // Joins the arguments for the trace, e.g. "--page buttons " for that case.
    for (std::string_view a : c.args) args += std::string(a) + " ";
    SCOPED_TRACE(args);
    std::string error;
    const auto options = Parse(c.args, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->page, c.page);
    EXPECT_EQ(options->screenshot, c.screenshot);
    EXPECT_EQ(options->headless, c.headless);
    EXPECT_FALSE(options->help);
  }
}

// A following word that starts with "--" counts as a missing value: "--page --headless" reports
// the missing value, not an unknown page.
TEST(DemoOptions, RefusesBadCommandLinesSayingWhy) {
  const struct {
    std::vector<std::string_view> args;
    std::string_view why;
  } cases[] = {
      {{"--page", "nosuch"}, "unknown page 'nosuch'"},
      {{"--page", "Blocks"}, "unknown page 'Blocks'"},  // names are exact
      {{"--page"}, "--page needs a value"},
      {{"--page", ""}, "--page needs a value"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--screenshot", "--page", "blocks"}, "--screenshot needs a value"},
      {{"--page", "--headless"}, "--page needs a value"},
      {{"--page", "blocks", "--page", "buttons"}, "--page given twice"},
      {{"--screenshot", "a.png", "--screenshot", "b.png"}, "--screenshot given twice"},
      {{"blocks"}, "unknown option 'blocks'"},
      {{"--page=blocks"}, "unknown option '--page=blocks'"},
      {{"--headless", "-x"}, "unknown option '-x'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.why));
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error));
    EXPECT_EQ(error, c.why);
  }
}

TEST(DemoOptions, HelpIsAnOptionLikeTheOthers) {
  const auto options = Parse({"--page", "buttons", "--help"});
  ASSERT_TRUE(options);
  EXPECT_TRUE(options->help);
  // Help does not end parsing early, so a later bad page still makes the parse fail.
  EXPECT_FALSE(Parse({"--help", "--page", "nosuch"})) << "a bad page still fails";
}

TEST(DemoOptions, NoPagesIsAnErrorNotACrash) {
  std::string error;
  // With no pages there is no default page to fall back on, so even empty arguments fail and carry
  // a message.
  EXPECT_FALSE(DemoOptions::Parse(std::vector<std::string_view>{}, {}, &error));
  EXPECT_FALSE(error.empty());
}

TEST(DemoOptions, UsageListsEveryPageWithItsSummary) {
  const std::string usage = DemoOptions::Usage(kPages);
  EXPECT_NE(usage.find("--page NAME"), std::string::npos);
  EXPECT_NE(usage.find("--screenshot"), std::string::npos);
  // The names are padded to one column: "blocks" (6 letters) gets three spaces and "buttons" (7)
  // gets two, so both summaries start at the same place.
  EXPECT_NE(usage.find("  blocks   coloured blocks\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("  buttons  every button\n"), std::string::npos) << usage;
}

}  // namespace
