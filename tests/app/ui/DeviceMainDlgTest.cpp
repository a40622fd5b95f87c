#include <gtest/gtest.h>

#include "app/config/RegistrySettings.h"
#include "app/device/DeviceManager.h"
#include "app/device/DeviceNoticeRouter.h"
#include "app/device/sim/SimulatorBackend.h"
#include "app/ui/DeviceMainDlg.h"
#include "tests/app/device/DeviceTaskRig.h"
#include "tests/app/device/FakeHid.h"
#include "tests/app/device/RecordingTextSink.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "toolkit/core/Manager.h"

using namespace Zorvane;
using namespace TestSupport;

namespace {

// The main window on the headless display, with the simulated mouse behind
// the device layer and its plug notices going through the router, as the
// program wires them.
class MainWindowTest : public ::testing::Test {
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
    options.watchDevices = [this] {
      ++watchStarts;
      simulator->SetNoticeSink([this](const DeviceNotice& n) { notices.Deliver(n); });
    };
    return options;
  }

  // Runs the window's messages until `done` holds (the worker is a real
  // thread, so this waits on the real clock).
  template <typename Predicate>
  bool PumpUntil(Predicate done) {
    return WaitFor([&] {
      Nuvex::Manager::PumpMessages();
      return done();
    });
  }

  TempFolder program, data, config;
  ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().c_str()};
  SimulatorBackend* simulator = nullptr;
  DeviceManager manager{[this] {
                          auto backend = MakeSimulatorBackend();
                          simulator = backend.get();
                          return backend;
                        }(),
                        FastTiming()};
  DeviceNoticeRouter notices;
  RecordingTextSink text;
  int watchStarts = 0;
};

}  // namespace

TEST_F(MainWindowTest, PluggingAndUnpluggingReachTheWindowAsDeviceChanges) {
  DeviceMainDlg window(manager, notices, text, Options());
  ASSERT_TRUE(window.CreateMainWindow());
  EXPECT_EQ(window.GetWindowTextW(), u"Zorvane");
  Nuvex::CRect rc;
  window.GetClientRect(&rc);
  EXPECT_EQ(rc.Width(), 1280);
  EXPECT_EQ(rc.Height(), 800);
  EXPECT_EQ(watchStarts, 1);

  // Nothing plugged: the start-up state refresh shows the no-device look.
  ASSERT_TRUE(PumpUntil([&] { return window.View().look == DeviceView::Look::NoDevice; }));
  ASSERT_EQ(window.View().devices.size(), 1u);
  EXPECT_EQ(window.View().devices[0].key, 101);

  // The cable arrives: notice -> device-change message -> re-enumeration on
  // the worker -> the state posted back to the window, and the read-back.
  simulator->Plug(SimulatedPort::Wired);
  ASSERT_TRUE(PumpUntil([&] { return window.View().look == DeviceView::Look::DeviceList; }));
  ASSERT_TRUE(PumpUntil([&] { return window.View().devices[0].state == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return window.View().pageRefreshes > 0; }));
  // The worker marks the read-back done after it asked for the refresh.
  EXPECT_TRUE(PumpUntil([&] { return window.Context().ReadBackDone(); }));

  simulator->Unplug(SimulatedPort::Wired);
  ASSERT_TRUE(PumpUntil([&] { return window.View().look == DeviceView::Look::NoDevice; }));

  window.DestroyWindow();
  // Once the window is gone a plug reaches nobody and nothing is left behind.
  simulator->Plug(SimulatedPort::Dongle);
  EXPECT_EQ(Nuvex::Manager::PumpMessages(), 0);
  simulator->SetNoticeSink(nullptr);
}

TEST_F(MainWindowTest, AFirstStartChoosesTheConnectedModelAndReadsItBack) {
  // Nothing chosen yet, as on the very first start: the list selects the
  // model that is connected, and its mouse is read back.
  RegistrySettings::WriteDeviceType(0);
  simulator->Plug(SimulatedPort::Wired);
  DeviceMainDlg window(manager, notices, text, Options());
  ASSERT_TRUE(window.CreateMainWindow());
  ASSERT_TRUE(PumpUntil([&] { return window.Context().ReadBackDone(); }));
  ASSERT_TRUE(PumpUntil([&] { return window.View().look == DeviceView::Look::DeviceList; }));
  EXPECT_EQ(window.View().selectedItem, 0);
  EXPECT_EQ(window.View().devices[0].state, 1);
  SimulatedMouseState mouse = simulator->Snapshot().mouse;
  Nuvex::CString stored;
  window.Store().GetConfigValue(1, u"dpi_group3_value", stored);
  EXPECT_EQ(stored.ToUtf8(), std::to_string(mouse.StageDpi(3)));
  window.DestroyWindow();
  simulator->SetNoticeSink(nullptr);
}

TEST_F(MainWindowTest, ClosingEndsTheModalLoopAndStopsTheWorker) {
  DeviceMainDlg window(manager, notices, text, Options());
  ASSERT_TRUE(window.CreateMainWindow());
  window.PostMessageW(Platform::WM_CLOSE, 0, 0);
  EXPECT_EQ(window.ShowModal(Platform::SW_SHOWNORMAL), 0u);
  EXPECT_EQ(window.GetSafeHwnd(), nullptr);
  simulator->SetNoticeSink(nullptr);
}
