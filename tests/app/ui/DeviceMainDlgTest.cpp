#include <gtest/gtest.h>

#include "app/config/RegistrySettings.h"
#include "app/ui/DeviceMainDlg.h"
#include "tests/app/ui/MainWindowRig.h"

using namespace Zorvane;
using namespace TestSupport;

namespace {

using MainWindowTest = MainWindowRig;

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
