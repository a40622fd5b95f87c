// The demo as a person starts it: exit statuses and the screenshot file.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunTool.h"
#include "tests/support/TempFolder.h"
#include "tools/skintool/Image.h"

namespace {

using Outcome = TestSupport::ToolOutcome;

// Runs nuvexdemo headless (no display needed), its output and errors kept.
Outcome RunDemo(const std::vector<std::string>& args, const TestSupport::TempFolder& folder) {
  return TestSupport::RunTool(NUVEXDEMO, args, folder, LSAN_SUPPRESSIONS);
}

TEST(NuvexdemoProcess, AnUnknownPageOrOptionEndsWithTwoAndTheUsage) {
  TestSupport::TempFolder folder;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--page", "nosuch"}, {"--page"}, {"--screenshot", "x.png", "--bogus"}}) {
    SCOPED_TRACE(args.front() + " " + args.back());
    const Outcome outcome = RunDemo(args, folder);
    EXPECT_EQ(outcome.status, 2) << outcome.output;
    EXPECT_NE(outcome.output.find("usage: nuvexdemo"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("  blocks "), std::string::npos) << "the usage lists the pages";
  }
  EXPECT_FALSE(SkinTool::LoadPng(folder / "x.png")) << "nothing is written after a bad command line";
}

// Either order writes the page as painted: the dialog's size, and the first
// block (green, unhovered) where the page lays it out.
TEST(NuvexdemoProcess, ScreenshotIsWrittenWhicheverOptionComesFirst) {
  TestSupport::TempFolder folder;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--screenshot", "first.png", "--page", "blocks"}, {"--page", "blocks", "--screenshot", "second.png"}}) {
    const std::string file = args[0] == "--screenshot" ? args[1] : args[3];
    SCOPED_TRACE(file);
    const Outcome outcome = RunDemo(args, folder);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    const auto shot = SkinTool::LoadPng(folder / file);
    ASSERT_TRUE(shot) << file << " is missing or not a PNG";
    EXPECT_EQ(shot->width, 600);
    EXPECT_EQ(shot->height, 300);
    EXPECT_EQ(shot->At(75, 150), 0xFF237B47u);
  }
}

// Every page the usage lists, once under its own name, paints headless;
// a page added to the table is covered from then on.
TEST(NuvexdemoProcess, EveryListedPagePaints) {
  TestSupport::TempFolder folder;
  const Outcome help = RunDemo({"--help"}, folder);
  ASSERT_EQ(help.status, 0) << help.output;
  std::istringstream lines(help.output.substr(help.output.find("pages:\n") + 7));
  std::set<std::string> pages;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name;
    if (!(words >> name)) continue;
    EXPECT_TRUE(pages.insert(name).second) << name << " is listed twice";
    const Outcome outcome = RunDemo({"--page", name, "--screenshot", name + ".png"}, folder);
    EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.output;
    EXPECT_TRUE(SkinTool::LoadPng(folder / (name + ".png"))) << name;
  }
  EXPECT_TRUE(pages.count("blocks")) << help.output;
}

TEST(NuvexdemoProcess, HeadlessRunEndsOnItsOwn) {
  TestSupport::TempFolder folder;
  const Outcome outcome = RunDemo({"--headless"}, folder);
  EXPECT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_NE(outcome.output.find("dialog returned 1"), std::string::npos) << outcome.output;
}

}  // namespace
