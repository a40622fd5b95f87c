// The main window's message box and wait dialog on the X display, with the
// simulated mouse: the reset's wait, a question the unplugged mouse answers,
// and other programs while a box is open.
#include <gtest/gtest.h>

#include <functional>

#include "app/device/TaskCode.h"
#include "app/ui/CUIMessageBox.h"
#include "platform/window/WindowSystem.h"
#include "tests/app/ui/MainWindowRig.h"
#include "tests/platform/window/X11Driver.h"

using namespace Zorvane;
using namespace TestSupport;

namespace {

// A hidden window whose real-clock timer runs `onTick` from inside whatever
// modal loop is on the stack; after 20 s it ends every loop, so a dialog
// that never closes fails the test instead of hanging it.
class Ticker : public Nuvex::MWindow {
 public:
  Ticker() {
    Create(nullptr, u"ticker", Platform::WS_POPUP, 0, Nuvex::CRect{0, 0, 1, 1});
    SetTimer(1, 20);
    SetTimer(2, 20000);
  }
  Nuvex::LRESULT OnWindowMessage(Nuvex::UINT msg, Nuvex::WPARAM wParam, Nuvex::LPARAM lParam) override {
    if (msg != Platform::WM_TIMER) return MWindow::OnWindowMessage(msg, wParam, lParam);
    if (wParam == 2) {
      timedOut = true;
      Nuvex::Manager::PostQuitMessage(0);
    } else if (onTick) {
      onTick();
    }
    return 0;
  }

  std::function<void()> onTick;
  bool timedOut = false;
};

bool IsOpen(std::u16string_view title) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  for (Nuvex::HWND hwnd : ws->TopLevelWindows()) {
    if (ws->GetWindowText(hwnd) == title && ws->IsWindowVisible(hwnd)) return true;
  }
  return false;
}

class MainWindowDialogs : public MainWindowRig {
 protected:
  MainWindowDialogs() : MainWindowRig(Display::X11) {}

  void SetUp() override {
    MainWindowRig::SetUp();
    if (IsSkipped()) return;
    if (!driver.Usable()) GTEST_SKIP() << "needs an X display with XTest";
  }

  // The window shown with the cable mouse connected and read back.
  void Connect(DeviceMainDlg& window) {
    simulator->Plug(SimulatedPort::Wired);
    ASSERT_TRUE(window.CreateMainWindow());
    window.ShowWindow(Platform::SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return window.Context().ReadBackDone() && !window.View().devices.empty(); }));
    ASSERT_TRUE(PumpUntil([&] { return window.View().devices[0].state == 1; }));
  }

  int StoredDpi(DeviceMainDlg& window, int stage) {
    Nuvex::CString value;
    window.Store().GetConfigValue(1, Nuvex::CString::FromUtf8("dpi_group" + std::to_string(stage) + "_value"), value);
    return std::atoi(value.ToUtf8().c_str());
  }

  // The model switch and the reset queued behind it: the wait dialog must
  // stay until the reset is done (the mouse and the store hold the factory
  // stages again) and the window must take input again afterwards.
  void ResetWithWait(DeviceMainDlg& window) {
    window.Store().SetConfigValue(1, u"dpi_group1_value", u"3000");
    window.Worker().Queue(kWriteDpi);
    ASSERT_TRUE(PumpUntil([&] { return simulator->Snapshot().mouse.StageDpi(1) == 3000; }));

    Ticker ticker;
    bool waitShown = false;
    ticker.onTick = [&] { waitShown = waitShown || IsOpen(u"WaitDlg"); };
    window.Worker().Queue(kModelSwitched);
    window.QueueWithWait(kFactoryReset);

    EXPECT_FALSE(ticker.timedOut);
    EXPECT_TRUE(waitShown);
    const SimulatedMouseState factory;
    EXPECT_EQ(simulator->Snapshot().mouse.dpiStages, factory.dpiStages);
    EXPECT_EQ(StoredDpi(window, 1), factory.StageDpi(1));
    EXPECT_FALSE(IsOpen(u"WaitDlg"));
    EXPECT_TRUE(PumpUntil([&] { return window.IsWindowEnabled() != 0; }));
  }

  PlatformTest::X11Driver driver;
};

TEST_F(MainWindowDialogs, TheResetsWaitLastsUntilTheResetEndsWhateverClosesComeFirst) {
  DeviceMainDlg::Options options = Options();
  // Long enough for the wait to be seen on the screen.
  options.timing.factoryResetMs = 300;
  DeviceMainDlg window(manager, notices, text, options);
  Connect(window);
  {
    SCOPED_TRACE("answering");
    ResetWithWait(window);
  }
  {
    // A slow mouse keeps the model switch busy while the reset waits behind
    // it; the switch's close must not end the reset's wait.
    SCOPED_TRACE("slow");
    simulator->SetResponseMode(ResponseMode::Slow, std::chrono::milliseconds(20));
    ResetWithWait(window);
    simulator->SetResponseMode(ResponseMode::Normal);
  }
  window.DestroyWindow();
}

TEST_F(MainWindowDialogs, UnpluggingTheMouseDeclinesAnOpenQuestion) {
  DeviceMainDlg window(manager, notices, text, Options());
  Connect(window);
  Ticker ticker;
  bool unplugged = false;
  ticker.onTick = [&] {
    if (!unplugged && IsOpen(u"MessageBox")) unplugged = simulator->Unplug(SimulatedPort::Wired);
  };
  EXPECT_EQ(ShowMessage(u"Restore factory settings?", window.GetSafeHwnd(), u"Factory reset", CUIMessageBox::kQuestion),
            CUIMessageBox::kOther);
  EXPECT_TRUE(unplugged);
  EXPECT_FALSE(ticker.timedOut);
  window.DestroyWindow();
}

TEST_F(MainWindowDialogs, OtherProgramsTakeClicksWhileABoxIsOpen) {
  ASSERT_TRUE(driver.ShowOtherWindow(1500, 100, 200, 200));
  DeviceMainDlg window(manager, notices, text, Options());
  Connect(window);
  Ticker ticker;
  bool clicked = false;
  ticker.onTick = [&] {
    unsigned long box = driver.FindByTitle("MessageBox");
    if (!clicked && box != 0 && driver.IsShown(box)) {
      driver.Click(1600, 200);
      clicked = true;
    } else if (clicked && driver.OtherWindowPresses() > 0) {
      Platform::WindowSystem* ws = Platform::WindowSystem::Current();
      for (Nuvex::HWND hwnd : ws->TopLevelWindows()) {
        if (ws->GetWindowText(hwnd) == u"MessageBox") ws->PostMessage(hwnd, Platform::WM_CLOSE, 2, 0);
      }
    }
  };
  EXPECT_EQ(ShowMessage(u"No device is connected.", window.GetSafeHwnd(), u"Notice", CUIMessageBox::kNotice),
            CUIMessageBox::kOther);
  EXPECT_FALSE(ticker.timedOut);
  EXPECT_EQ(driver.OtherWindowPresses(), 1);
  window.DestroyWindow();
}

}  // namespace
