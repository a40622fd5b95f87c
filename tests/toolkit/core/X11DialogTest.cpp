// Dialogs on a real X display (the test script's Xvfb): a pointer click
// synthesised with XTest reaches a control, whose handler ends the modal
// loop with DoOK; a menu closes on a click outside. Skipped without a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "ProbeControl.h"
#include "XTestPointer.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/WaitFor.h"
#include "toolkit/core/MDialog.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/MenuWnd.h"

namespace NuvexTest {
namespace {

using Nuvex::Manager;

// Display tests in parallel processes take turns with the pointer.
class DisplayLock {
 public:
  DisplayLock() {
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::replace(display.begin(), display.end(), '/', '_');
    fd_ = open(("/tmp/zorvane-display-test" + display + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~DisplayLock() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_ = -1;
};

class ClickDialog : public Nuvex::MDialog {
 public:
  void InitUI(CRect) override {
    button = new ProbeControl(this, "button", 7, CRect(50, 50, 150, 100), nullptr);
    GetPaintManager().AddControl(button);
  }
  LRESULT OnMessage(UINT id, UINT code, WPARAM, LPARAM) override {
    if (id == 7 && code == Nuvex::Click) DoOK();
    return 0;
  }
  void OnTimer(UINT id) override {
    if (id == 1) {
      KillTimer(1);
      CPoint centre{100, 75};
      ClientToScreen(&centre);
      if (!XTestClick(centre.x, centre.y)) DoCancel();
    } else if (id == 2) {
      DoCancel();  // the click never arrived
    }
  }
  ProbeControl* button = nullptr;
};

TEST(X11Dialog, AClickThroughXTestReachesAControlAndDoOKEndsTheModalLoop) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no DISPLAY";
  DisplayLock lock;
  if (!Manager::StartWindowSystem(false)) GTEST_SKIP() << "the X display could not be started";
  {
    ClickDialog dialog;
    ASSERT_NE(dialog.Create(nullptr, u"Zorvane test", Platform::WS_POPUP | Platform::WS_VISIBLE, 0,
                            CRect(200, 200, 500, 400)),
              nullptr);
    dialog.SetTimer(1, 300);   // once the window is mapped
    dialog.SetTimer(2, 5000);  // a bound, so a lost click fails instead of hanging
    EXPECT_EQ(dialog.ShowModal(), 1u);
  }
  Manager::StopWindowSystem();
}

// The menu holds the pointer while shown, so a click on no window of ours
// still reaches it and closes it.
TEST(X11Dialog, AMenuClosesOnAClickOutsideOurWindows) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no DISPLAY";
  DisplayLock lock;
  if (!Manager::StartWindowSystem(false)) GTEST_SKIP() << "the X display could not be started";
  {
    Nuvex::MDialog owner;
    ASSERT_NE(
        owner.Create(nullptr, u"Zorvane test", Platform::WS_POPUP | Platform::WS_VISIBLE, 0, CRect(200, 200, 500, 400)),
        nullptr);
    // Settles the owner's activation and X focus first, so that only the click can end the menu.
    auto pumpFor = [](int ms) {
      TestSupport::WaitFor(
          [] {
            Manager::PumpMessages();
            return false;
          },
          std::chrono::milliseconds(ms), std::chrono::milliseconds(2));
    };
    pumpFor(150);
    auto* menu = new Nuvex::MenuWnd(nullptr);  // deletes itself with its window
    ASSERT_EQ(menu->Create(owner.GetSafeHwnd(), CPoint{250, 250}, Nuvex::WM_USER + 1, 120), 1);
    menu->AddMenu(u"Copy", 11, Nuvex::CString());
    menu->ShowWindow(Platform::SW_SHOW);
    Nuvex::HWND hwnd = menu->GetSafeHwnd();
    auto* ws = Platform::WindowSystem::Current();
    pumpFor(150);
    ASSERT_TRUE(ws->IsWindow(hwnd));
    ASSERT_TRUE(XTestClick(1000, 800));
    EXPECT_TRUE(TestSupport::WaitFor(
        [&] {
          Manager::PumpMessages();
          return !ws->IsWindow(hwnd);
        },
        std::chrono::milliseconds(5000), std::chrono::milliseconds(2)));
  }
  Manager::StopWindowSystem();
}

}  // namespace
}  // namespace NuvexTest
