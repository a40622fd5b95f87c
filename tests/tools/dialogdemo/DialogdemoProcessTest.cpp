// dialogdemo as a person starts it: the program's own dialogs written as
// pictures, and its exit statuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"
#include "tools/skintool/Image.h"

namespace {

TestSupport::ToolOutcome RunDemo(const std::vector<std::string>& args, const TestSupport::TempFolder& folder) {
  return TestSupport::RunTool(DIALOGDEMO, args, folder, LSAN_SUPPRESSIONS);
}

// The skin's button face has a bright left edge; the panel around it is
// nearly black.
bool BrightAt(const SkinTool::Image& shot, int x, int y) {
  std::uint32_t p = shot.At(x, y);
  return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 150;
}

// Each box shows its buttons where the layout puts them (the notice's one
// wide button from x 60, the question's two from x 95 and 235, none for the
// silent box), in either language; the wait dialog is the #333333 square
// with its border.
TEST(DialogdemoProcess, EachDialogIsWrittenAsPaintedInBothLanguages) {
  TestSupport::TempFolder folder;
  struct Case {
    const char* name;
    bool at60, at95, at235;
  };
  const Case boxes[] = {
      {"notice", true, false, false}, {"question", false, true, true}, {"silent", false, false, false}};
  for (const char* language : {"1033", "2052"}) {
    for (const Case& c : boxes) {
      SCOPED_TRACE(std::string(c.name) + " " + language);
      const std::string file = std::string(c.name) + language + ".png";
      const auto outcome = RunDemo({"--language", language, "--screenshot", file, c.name}, folder);
      ASSERT_EQ(outcome.status, 0) << outcome.output;
      EXPECT_NE(outcome.output.find("message box returned 2"), std::string::npos) << outcome.output;
      const auto shot = SkinTool::LoadPng(folder / file);
      ASSERT_TRUE(shot);
      EXPECT_EQ(shot->width, 430);
      EXPECT_EQ(shot->height, 230);
      const int row = 230 - 32;
      EXPECT_EQ(BrightAt(*shot, 60, row), c.at60);
      EXPECT_EQ(BrightAt(*shot, 95, row), c.at95);
      EXPECT_EQ(BrightAt(*shot, 235, row), c.at235);
      EXPECT_FALSE(BrightAt(*shot, 40, row));
    }
  }
  const auto outcome = RunDemo({"--screenshot", "wait.png", "wait"}, folder);
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  const auto shot = SkinTool::LoadPng(folder / "wait.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 102);
  EXPECT_EQ(shot->height, 102);
  EXPECT_EQ(shot->At(50, 10), 0xFF333333u);
  EXPECT_TRUE(BrightAt(*shot, 0, 0));
}

TEST(DialogdemoProcess, ABadCommandLineEndsWithTwoAndTheUsage) {
  TestSupport::TempFolder folder;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{},
                                                                                    {"nosuch"},
                                                                                    {"notice", "question"},
                                                                                    {"--language", "x", "notice"},
                                                                                    {"--screenshot"},
                                                                                    {"--bogus", "wait"}}) {
    SCOPED_TRACE(args.empty() ? std::string("(none)") : args.front());
    const auto outcome = RunDemo(args, folder);
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("usage: dialogdemo"), std::string::npos) << outcome.output;
  }
}

}  // namespace
