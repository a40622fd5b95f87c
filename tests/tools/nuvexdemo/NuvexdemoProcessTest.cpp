// The demo as a person starts it: exit statuses and the screenshot file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tools/skintool/Image.h"

extern char** environ;

namespace {

struct Outcome {
  int status = -1;  // the exit status; -1 when it did not start or end normally
  std::string output;
};

// Runs nuvexdemo headless (no display needed), its output and errors kept.
Outcome RunDemo(const std::vector<std::string>& args, const TestSupport::TempFolder& folder) {
  std::vector<std::string> argv = {NUVEXDEMO};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> raw;
  for (std::string& a : argv) raw.push_back(a.data());
  raw.push_back(nullptr);

  const std::string log = folder / "output.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());
  // Our environment, with the leak checker's exceptions for a sanitized build
  // (fontconfig's caches look leaked to it).
  std::vector<std::string> env = {std::string("LSAN_OPTIONS=suppressions=") + LSAN_SUPPRESSIONS};
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("LSAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
  }
  std::vector<char*> rawEnv;
  for (std::string& e : env) rawEnv.push_back(e.data());
  rawEnv.push_back(nullptr);
  pid_t pid = -1;
  const int started = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), rawEnv.data());
  posix_spawn_file_actions_destroy(&actions);
  Outcome outcome;
  if (started != 0) return outcome;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  outcome.output = TestSupport::ReadFile(log);
  return outcome;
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
