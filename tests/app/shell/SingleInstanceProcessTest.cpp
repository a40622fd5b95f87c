// Starts the real program twice, as a user would.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/Paths.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"

using namespace std::chrono_literals;
using TestSupport::PrivateDisplay;
using TestSupport::TempFolder;
using TestSupport::WaitForFile;
using Program = TestSupport::ProgramProcess;

TEST(SingleInstanceProcess, SecondStartEndsAtOnceWhileTheFirstRuns) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "the program needs an X display";
  TempFolder home;
  ASSERT_TRUE(Platform::CreateFolderTree(home / "run"));

  Program first(home, {});
  ASSERT_TRUE(first.Started());
  // The settings file is written after the instance lock is held.
  ASSERT_TRUE(WaitForFile(home / "config/Zorvane/settings.ini"));
  EXPECT_FALSE(first.WaitExit(100ms).has_value());

  Program second(home, {"-autorun"});
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.WaitExit(10s), 0);
  EXPECT_FALSE(first.WaitExit(100ms).has_value());  // the first keeps running

  // The first start prepared its folders and stored its language.
  EXPECT_TRUE(Platform::IsFolder(home / "data/Zorvane Files/db"));
  EXPECT_NE(TestSupport::ReadFile(home / "config/Zorvane/settings.ini").find("LCID=1033"), std::string::npos);

  first.Signal(SIGTERM);
  EXPECT_EQ(first.WaitExit(10s), 0);

  // With the first gone, a new start runs again.
  Program third(home, {});
  EXPECT_FALSE(third.WaitExit(300ms).has_value());
  third.Signal(SIGINT);
  EXPECT_EQ(third.WaitExit(10s), 0);
}

TEST(SingleInstanceProcess, TerminationDuringStartUpEndsTheProgram) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "the program needs an X display";
  TempFolder home;
  ASSERT_TRUE(Platform::CreateFolderTree(home / "run"));

  // The settings file is written once the signals are taken, before the
  // window exists: a request then must not be lost for want of a window.
  Program program(home, {});
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(WaitForFile(home / "config/Zorvane/settings.ini"));
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitExit(10s), 0);
}

TEST(ProgramDisplay, LosingTheDisplayEndsTheProgramCleanly) {
  TempFolder home;
  ASSERT_TRUE(Platform::CreateFolderTree(home / "run"));
  // A display of its own, so the test can take it away.
  PrivateDisplay display;
  if (!display.Started()) GTEST_SKIP() << "Xvfb did not start";

  Program program(home, {"--simulate"}, display.Name());
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(WaitForFile(home / "data/Zorvane Files/db/zv_aero_data.db"));  // the window is up
  display.Stop();
  EXPECT_EQ(program.WaitExit(10s), 0);
}
