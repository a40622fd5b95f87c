// The main window's start and stop around the device work: it never waits
// for a device when it starts, and when it stops it leaves the screen first
// and goes only after the worker has ended.

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/config/Language.h"
#include "app/device/DeviceManager.h"
#include "app/device/DeviceNoticeRouter.h"
#include "app/ui/DeviceMainDlg.h"
#include "platform/Paths.h"
#include "platform/window/HeadlessDisplay.h"
#include "tests/app/device/DeviceTaskRig.h"
#include "tests/app/device/FakeHid.h"
#include "tests/app/device/RecordingTextSink.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "toolkit/core/Manager.h"

using namespace Zorvane;
using namespace TestSupport;
using namespace std::chrono_literals;
using Nuvex::LPARAM;
using Nuvex::LRESULT;
using Nuvex::UINT;
using Nuvex::WPARAM;

namespace {

constexpr int kNotConnectedText = 50;
constexpr int kWiredText = 51;

// The names in a folder.
std::vector<std::string> FolderEntries(const std::string& path) {
  std::vector<std::string> names;
  if (DIR* folder = opendir(path.c_str())) {
    while (dirent* entry = readdir(folder)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(folder);
  }
  return names;
}

// The main window with what a user would see of it written down: the status
// text each paint showed, the input it took, and whether it was hidden.
class WatchedMainWindow : public DeviceMainDlg {
 public:
  using DeviceMainDlg::DeviceMainDlg;

  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == Platform::WM_PAINT) paintedStatus.push_back(View().statusText.ToUtf8());
    if (msg == Platform::WM_LBUTTONDOWN) ++clicks;
    if (msg == Platform::WM_KEYDOWN) ++keys;
    return DeviceMainDlg::OnWindowMessage(msg, wParam, lParam);
  }
  int ShowWindow(int nCmdShow) override {
    hidden = nCmdShow == Platform::SW_HIDE;
    return DeviceMainDlg::ShowWindow(nCmdShow);
  }

  std::vector<std::string> paintedStatus;
  int clicks = 0;
  int keys = 0;
  std::atomic<bool> hidden{false};
};

class MainWindowStartStop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Nuvex::Manager::StartWindowSystem(true));
    PrepareModel101(program, data, true);
  }
  void TearDown() override { Nuvex::Manager::StopWindowSystem(); }

  DeviceMainDlg::Options Options() {
    DeviceMainDlg::Options options;
    options.programFolder = program.Path();
    options.dataFolder = data.Path();
    options.timing = FastTaskTiming();
    return options;
  }

  void PlugCable(std::function<std::vector<Report>(const Report&)> answer) {
    std::lock_guard lock(world->mutex);
    world->devices["wired"].collections = Collections("wired", 0x1209, 1);
    world->devices["wired"].answer = std::move(answer);
  }
  int Written(std::uint8_t command) {
    std::lock_guard lock(world->mutex);
    int count = 0;
    for (const Report& report : world->devices["wired"].written) count += report[1] == command ? 1 : 0;
    return count;
  }

  // Runs the window's messages, with the display's clock going on, until
  // `done` holds.
  template <typename Predicate>
  bool PumpUntil(Predicate done) {
    return WaitFor([&] {
      Nuvex::Manager::GetHeadlessDisplay()->AdvanceClock(20);
      Nuvex::Manager::PumpMessages();
      return done();
    });
  }

  TempFolder program, data, config;
  ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().c_str()};
  std::shared_ptr<FakeBackend::World> world = std::make_shared<FakeBackend::World>();
  DeviceManager manager{std::make_unique<FakeBackend>(world), FastTiming()};
  DeviceNoticeRouter notices;
  RecordingTextSink text;
};

}  // namespace

TEST_F(MainWindowStartStop, TheWindowIsUpAndTakesInputWhileTheFirstPassWaitsForASilentMouse) {
  // A mouse that never answers, and holds the first request until the test
  // is done looking: the first pass is then still waiting throughout.
  std::atomic<bool> asked{false}, release{false};
  PlugCable([&](const Report&) {
    asked = true;
    WaitFor([&] { return release.load(); }, 10s);
    return std::vector<Report>{};
  });
  WatchedMainWindow window(manager, notices, text, Options());
  ASSERT_TRUE(window.CreateMainWindow());
  window.ShowWindow(Platform::SW_SHOWNORMAL);
  ASSERT_TRUE(WaitFor([&] { return asked.load(); }));

  ASSERT_TRUE(PumpUntil([&] { return !window.paintedStatus.empty(); }));
  Nuvex::CRect rc;
  window.GetWindowRect(&rc);
  Platform::HeadlessDisplay* display = Nuvex::Manager::GetHeadlessDisplay();
  display->Click(rc.left + rc.Width() / 2, rc.top + rc.Height() / 2);
  display->KeyDown('A');
  display->KeyUp('A');
  EXPECT_TRUE(PumpUntil([&] { return window.clicks > 0 && window.keys > 0; }));

  // The device list without a device and without a status until the pass
  // has decided.
  EXPECT_EQ(window.View().look, DeviceView::Look::DeviceList);
  EXPECT_TRUE(window.View().statusText.IsEmpty());
  for (const DeviceListModel::Item& item : window.View().devices) EXPECT_EQ(item.state, 0);
  for (const std::string& status : window.paintedStatus) EXPECT_EQ(status, "");

  release = true;
  EXPECT_TRUE(PumpUntil([&] { return !window.View().statusText.IsEmpty(); }));
  window.Shutdown();
}

TEST_F(MainWindowStartStop, AnAnsweringMouseIsReadBackOnceAndNeverShownAsNotConnected) {
  PlugCable(AnsweringMouse);
  WatchedMainWindow window(manager, notices, text, Options());
  ASSERT_TRUE(window.CreateMainWindow());
  window.ShowWindow(Platform::SW_SHOWNORMAL);
  const std::string wired = Language::GetText(kWiredText).ToUtf8();
  ASSERT_TRUE(PumpUntil([&] {
    return window.Context().ReadBackDone() && window.Worker().Tasks().Empty() && Written(0x12) > 0 &&
           !window.paintedStatus.empty() && window.paintedStatus.back() == wired;
  }));
  EXPECT_EQ(Written(0x07), 1);  // the dongle version query: once per read-back
  EXPECT_EQ(Written(0x12), 1);  // the key table: once per macro upload
  const std::string notConnected = Language::GetText(kNotConnectedText).ToUtf8();
  for (const std::string& status : window.paintedStatus) EXPECT_NE(status, notConnected);
  window.Shutdown();
}

TEST_F(MainWindowStartStop, WithoutAModelNoDatabaseIsMadeAndTheWindowShowsNoDevice) {
  ASSERT_EQ(unlink((program / "config.xml").c_str()), 0);
  testing::internal::CaptureStderr();
  WatchedMainWindow window(manager, notices, text, Options());
  ASSERT_TRUE(window.CreateMainWindow());
  EXPECT_TRUE(PumpUntil([&] {
    return window.View().look == DeviceView::Look::NoDevice &&
           window.View().statusText == Language::GetText(kNotConnectedText);
  }));
  window.Shutdown();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("no model"), std::string::npos);
  EXPECT_FALSE(window.Store().IsOpen());
  EXPECT_EQ(FolderEntries(data / "db"), std::vector<std::string>{});
}

TEST_F(MainWindowStartStop, AQuitRequestEndsTheLoopAndTheWindowGoesOnlyAfterTheWorker) {
  PlugCable(AnsweringMouse);
  WatchedMainWindow window(manager, notices, text, Options());
  ASSERT_TRUE(window.CreateMainWindow());
  EXPECT_FALSE(window.IsWindowVisible());  // nothing shows before the show command

  // A task still running when the program ends: it sees the stop, and what
  // the window looks like then.
  std::atomic<bool> running{false}, hiddenAtStop{false}, windowAtStop{false}, storeAtStop{false};
  window.Worker().SetTaskWork(99, [&] {
    running = true;
    while (window.Worker().Sleep(1)) {
    }
    hiddenAtStop = window.hidden.load();
    windowAtStop = window.GetSafeHwnd() != nullptr;
    storeAtStop = window.Store().IsOpen();
  });
  ASSERT_TRUE(PumpUntil([&] { return window.Context().ReadBackDone(); }));
  window.Worker().Queue(99);
  ASSERT_TRUE(WaitFor([&] { return running.load(); }));

  std::thread([&] { window.RequestQuit(); }).join();
  EXPECT_EQ(window.ShowModal(Platform::SW_SHOWNORMAL), 0u);
  EXPECT_NE(window.GetSafeHwnd(), nullptr);  // the loop ended; the window is kept for the shutdown
  EXPECT_TRUE(window.hidden);

  window.Shutdown();
  EXPECT_TRUE(hiddenAtStop);
  EXPECT_TRUE(windowAtStop);
  EXPECT_TRUE(storeAtStop);
  EXPECT_EQ(window.GetSafeHwnd(), nullptr);
}
