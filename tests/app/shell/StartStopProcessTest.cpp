// The real program started and ended as a user, a desktop or a script would:
// questions about it, a missing display, termination signals, a start at
// login, and the lock without a runtime folder.

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "tests/support/DisplayObserver.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThreadProbe.h"
#include "tests/support/WaitFor.h"

// Last: Xlib's macros (None, Bool, ...) would break the headers above.
#include <X11/Xlib.h>

using namespace std::chrono_literals;
using TestSupport::DisplayObserver;
using TestSupport::PrivateDisplay;
using TestSupport::TempFolder;
using TestSupport::WaitForFile;
using Program = TestSupport::ProgramProcess;

namespace {

// A stop may have to wait for a device wait to end; generous, since only
// the ending matters here, not its speed.
constexpr auto kEndLimit = 60s;

// Every file and folder below `path`.
std::vector<std::string> Everything(const std::string& path) {
  std::vector<std::string> found;
  if (DIR* folder = opendir(path.c_str())) {
    while (dirent* entry = readdir(folder)) {
      std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      found.push_back(path + "/" + name);
      for (std::string& below : Everything(path + "/" + name)) found.push_back(std::move(below));
    }
    closedir(folder);
  }
  return found;
}

// The settings of a user who chose to keep the program in the tray on close.
void KeepInTrayOnClose(const TempFolder& home) {
  ASSERT_TRUE(Platform::CreateFolderTree(home / "config/Zorvane"));
  TestSupport::WriteFile(home / "config/Zorvane/settings.ini", "[Settings]\nexit_mode=0\n");
}

template <typename Predicate>
bool Eventually(Predicate done) {
  return TestSupport::WaitFor(done, 10s, 20ms);
}

const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

TEST(ProgramStart, HelpAndVersionAnswerWithoutStartingAnything) {
  TempFolder home;
  // No display and no folders: anything that started would fail or leave a trace.
  Program help(home, {"--help"}, "", {"DISPLAY"});
  Program version(home, {"-autorun", "--version"}, "", {"DISPLAY"});
  EXPECT_EQ(help.WaitExit(10s), 0);
  EXPECT_EQ(version.WaitExit(10s), 0);

  std::string usage = help.Output();
  for (const char* word : {"--simulate", "-autorun", "--help", "--version", "ZORVANE_SIMULATE", "silent", "junk"})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  EXPECT_NE(usage.find(home / "run/zorvane-simulator"), std::string::npos) << usage;
  EXPECT_NE(usage.find(home / "config/Zorvane/settings.ini"), std::string::npos) << usage;
  EXPECT_NE(usage.find(home / "data/Zorvane Files"), std::string::npos) << usage;
  EXPECT_EQ(version.Output(), std::string("zorvane ") + ZORVANE_VERSION + "\n");
  EXPECT_EQ(Everything(home.Path()), std::vector<std::string>{});
}

TEST(ProgramStart, WithoutADisplayItSaysSoAndLeavesNothingOnDisk) {
  TempFolder home;
  Program program(home, {"--simulate"}, "", {"DISPLAY"});
  EXPECT_EQ(program.WaitExit(10s), 1);
  EXPECT_NE(program.Errors().find("display"), std::string::npos) << program.Errors();
  EXPECT_EQ(Everything(home.Path()), std::vector<std::string>{});
}

TEST(ProgramStop, EachTerminationSignalEndsTheRunWithStatusZeroWhileTheMouseIsSilent) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "the program needs an X display";
  // One program per signal, all at once, each waiting on a mouse that never
  // answers; the last one is told twice.
  std::vector<std::unique_ptr<TempFolder>> homes;
  std::vector<std::unique_ptr<Program>> programs;
  for (int sig : kStopSignals) {
    SCOPED_TRACE(sig);
    homes.push_back(std::make_unique<TempFolder>());
    const TempFolder& home = *homes.back();
    ASSERT_TRUE(Platform::CreateFolderTree(home / "run"));
    KeepInTrayOnClose(home);
    programs.push_back(std::make_unique<Program>(home, std::vector<std::string>{}, "",
                                                 std::vector<std::string>{"ZORVANE_SIMULATE=silent"}));
    ASSERT_TRUE(programs.back()->Started());
  }
  for (std::size_t i = 0; i < programs.size(); ++i) {
    // The model's database is opened while the window initialises.
    ASSERT_TRUE(WaitForFile(*homes[i] / "data/Zorvane Files/db/zv_aero_data.db"));
    EXPECT_FALSE(programs[i]->WaitExit(100ms).has_value());  // still waiting for the mouse, and running
    programs[i]->Signal(kStopSignals[i]);
  }
  programs.back()->Signal(SIGTERM);
  for (std::size_t i = 0; i < programs.size(); ++i) {
    SCOPED_TRACE(kStopSignals[i]);
    EXPECT_EQ(programs[i]->WaitExit(kEndLimit), 0);
  }
}

TEST(ProgramStop, EachTerminationSignalBeforeTheWindowExistsEndsTheRunWithStatusZero) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "the program needs an X display";
  std::vector<std::unique_ptr<TempFolder>> homes;
  std::vector<std::unique_ptr<Program>> programs;
  for (int sig : kStopSignals) {
    homes.push_back(std::make_unique<TempFolder>());
    const TempFolder& home = *homes.back();
    ASSERT_TRUE(Platform::CreateFolderTree(home / "run"));
    KeepInTrayOnClose(home);
    programs.push_back(std::make_unique<Program>(home, std::vector<std::string>{"--simulate"}));
    ASSERT_TRUE(programs.back()->Started());
    // The language is stored once the lock is held, before the window is
    // made: a request then finds no window to go to.
    ASSERT_TRUE(Eventually([&] {
      return TestSupport::ReadFile(home / "config/Zorvane/settings.ini").find("LCID=") != std::string::npos;
    }));
    programs.back()->Signal(sig);
  }
  for (std::size_t i = 0; i < programs.size(); ++i) {
    SCOPED_TRACE(kStopSignals[i]);
    EXPECT_EQ(programs[i]->WaitExit(kEndLimit), 0);
  }
}

TEST(ProgramStart, AStartAtLoginNeverMapsTheWindow) {
  PrivateDisplay display;
  if (!display.Started()) GTEST_SKIP() << "Xvfb did not start";
  DisplayObserver screen(display.Name());
  ASSERT_TRUE(screen.Connected());
  screen.WatchMaps();

  TempFolder hiddenHome;
  ASSERT_TRUE(Platform::CreateFolderTree(hiddenHome / "run"));
  Program hidden(hiddenHome, {"--simulate", "-autorun"}, display.Name());
  DisplayObserver::WindowId window = 0;
  ASSERT_TRUE(Eventually([&] { return (window = screen.Find("Zorvane")) != 0; }));
  ASSERT_TRUE(WaitForFile(hiddenHome / "data/Zorvane Files/db/zv_aero_data.db"));
  // Watched well past the modal loop's show command; a slow start may show
  // it later, so the watch can miss a fault but never reports one falsely.
  EXPECT_FALSE(TestSupport::WaitFor([&] { return screen.WasMapped(window); }, 300ms, 20ms));
  hidden.Signal(SIGTERM);
  EXPECT_EQ(hidden.WaitExit(kEndLimit), 0);

  // The same watch sees a normal start's window being mapped.
  TempFolder shownHome;
  ASSERT_TRUE(Platform::CreateFolderTree(shownHome / "run"));
  Program shown(shownHome, {"--simulate"}, display.Name());
  ASSERT_TRUE(Eventually([&] { return (window = screen.Find("Zorvane")) != 0 && screen.WasMapped(window); }));
  shown.Signal(SIGTERM);
  EXPECT_EQ(shown.WaitExit(kEndLimit), 0);
}

TEST(ProgramStart, WithoutARuntimeFolderTheLockInTheDataFolderStillKeepsOneInstance) {
  PrivateDisplay display;
  if (!display.Started()) GTEST_SKIP() << "Xvfb did not start";
  DisplayObserver screen(display.Name());
  ASSERT_TRUE(screen.Connected());
  TempFolder home;
  const std::vector<std::string> noRuntimeFolder = {"XDG_RUNTIME_DIR"};

  Program first(home, {"-autorun"}, display.Name(), noRuntimeFolder);
  ASSERT_TRUE(WaitForFile(home / "data/Zorvane Files/Zorvane.lock"));
  DisplayObserver::WindowId window = 0;
  ASSERT_TRUE(Eventually([&] { return (window = screen.Find("Zorvane")) != 0; }));
  EXPECT_FALSE(screen.IsShown(window));

  Program second(home, {}, display.Name(), noRuntimeFolder);
  EXPECT_EQ(second.WaitExit(10s), 0);
  EXPECT_TRUE(Eventually([&] { return screen.IsShown(window); }));
  EXPECT_FALSE(first.WaitExit(100ms).has_value());

  first.Signal(SIGTERM);
  EXPECT_EQ(first.WaitExit(kEndLimit), 0);
}

TEST(ProgramStart, ASecondStartBeforeTheFirstWindowExistsWaitsForItAndRaisesIt) {
  // The test plays a first instance that holds the lock but has no window yet.
  PrivateDisplay display;
  if (!display.Started()) GTEST_SKIP() << "Xvfb did not start";
  TempFolder home;
  ASSERT_TRUE(Platform::CreateFolderTree(home / "run"));
  Platform::SingleInstance first;
  ASSERT_EQ(first.Acquire(home / "run/Zorvane.lock"), Platform::SingleInstance::Result::Acquired);

  Program second(home, {}, display.Name());
  ASSERT_TRUE(second.Started());
  // It has looked, found no window and sleeps before looking again.
  ASSERT_TRUE(Eventually([&] {
    auto call = TestSupport::ProcessSleepingIn(second.Pid());
    return call && (call->number == SYS_clock_nanosleep || call->number == SYS_nanosleep);
  }));

  // Now the first instance's window appears under the program's name.
  Display* x = XOpenDisplay(display.Name().c_str());
  ASSERT_NE(x, nullptr);
  Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
  const std::string name = "Zorvane";
  XChangeProperty(x, window, XInternAtom(x, "_ZORVANE_WINDOW_NAME", False), XInternAtom(x, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
  XFlush(x);
  const Atom raise = XInternAtom(x, "_ZORVANE_RAISE", False);
  bool raised = false;
  EXPECT_TRUE(Eventually([&] {
    while (XPending(x) > 0) {
      XEvent event;
      XNextEvent(x, &event);
      raised = raised || (event.type == ClientMessage && event.xclient.message_type == raise);
    }
    return raised;
  }));
  EXPECT_EQ(second.WaitExit(10s), 0);
  XCloseDisplay(x);
}
