// The program under a real window manager on a display of the test's own:
// what a desktop does to the main window and what a second start does to it.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "platform/Paths.h"
#include "tests/support/DisplayObserver.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;
using TestSupport::DisplayObserver;
using TestSupport::PrivateDisplay;
using TestSupport::TempFolder;
using Program = TestSupport::ProgramProcess;

namespace {

// The window manager and the program answer in their own time; each look
// costs the server several round trips, so not too often.
template <typename Predicate>
bool Eventually(Predicate done) {
  return TestSupport::WaitFor(done, 10s, 20ms);
}

}  // namespace

TEST(UnderAWindowManager, ASecondStartShowsAHiddenOrMinimisedWindowAndActivatesIt) {
  TempFolder home;
  ASSERT_TRUE(Platform::CreateFolderTree(home / "run"));
  PrivateDisplay display;
  if (!display.Started()) GTEST_SKIP() << "Xvfb did not start";
  struct Manager {
    // env gives way to the manager itself, so this is the manager's id.
    pid_t pid;
    ~Manager() { TestSupport::StopProgram(pid); }
  } manager{TestSupport::StartProgram({"env", "DISPLAY=" + display.Name(), "openbox"})};
  DisplayObserver screen(display.Name());
  ASSERT_TRUE(screen.Connected());
  if (manager.pid <= 0 || !Eventually([&] { return screen.HasWindowManager(); }))
    GTEST_SKIP() << "no window manager (openbox) to run";

  // Started with the desktop session: the window exists but is not shown.
  Program first(home, {"--simulate", "-autorun"}, display.Name());
  ASSERT_TRUE(first.Started());
  DisplayObserver::WindowId window = 0;
  ASSERT_TRUE(Eventually([&] { return (window = screen.Find("Zorvane")) != 0; }));
  screen.WatchMapsOf(window);
  // A watch for a map, however brief: a slow start may show it after the
  // watch, so the watch can miss a fault but never reports one falsely.
  EXPECT_FALSE(TestSupport::WaitFor([&] { return screen.WasMapped(window) || screen.IsShown(window); }, 200ms, 20ms));
  EXPECT_FALSE(screen.IsShown(window));

  // A second start brings it up, in front, and ends.
  Program second(home, {}, display.Name());
  EXPECT_EQ(second.WaitExit(10s), 0);
  EXPECT_TRUE(Eventually([&] { return screen.IsShown(window) && screen.Active() == window; }));

  // Minimised by the desktop, it comes back the same way.
  screen.Iconify(window);
  ASSERT_TRUE(Eventually([&] { return !screen.IsShown(window); }));
  Program third(home, {}, display.Name());
  EXPECT_EQ(third.WaitExit(10s), 0);
  EXPECT_TRUE(Eventually([&] { return screen.IsShown(window) && screen.Active() == window; }));

  first.Signal(SIGTERM);
  EXPECT_EQ(first.WaitExit(10s), 0);
}
