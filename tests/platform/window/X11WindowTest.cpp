/*
 * Runs the real X11 back end of WindowSystem on a live display, with X11Driver acting as the user
 * and as other programs through its own connection. Each fixture starts the window system and
 * registers the class "X11Test", whose procedure Record logs every call into seen_ through the
 * global gSeen. A test creates windows, waits in Shown until the server shows them, acts through
 * the driver, then pumps with PumpUntil until the log or the driver reports the expected outcome.
 * Two tests read the loop thread's blocked system call through ThreadProbe to prove how it sleeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/window/WindowSystem.h"
#include "tests/platform/window/X11Driver.h"
#include "tests/support/ThreadProbe.h"
#include "tests/support/WaitFor.h"

namespace {

using namespace std::chrono_literals;
using namespace Platform;

// One call of the window procedure, kept so tests can ask afterwards which window got which
// message with which parameters.
struct Seen {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Record is a plain function pointer and cannot reach the fixture, so it logs through this; it is
// set only between SetUp and TearDown, and calls outside that span are not recorded.
std::vector<Seen>* gSeen = nullptr;

// Logs first, then hands the message to the default procedure so the window system's usual
// handling still runs for every logged message.
LRESULT Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (gSeen) gSeen->push_back({hwnd, message, wParam, lParam});
  return WindowSystem::Current()->DefWindowProc(hwnd, message, wParam, lParam);
}

// The real window system on the test display, with a driver playing the
// user and the other programs.
class X11WindowTest : public ::testing::Test {
 protected:
  // driver_ is a member and already connected here; without a display with XTest the whole test is
  // skipped rather than failed.
  void SetUp() override {
    if (!driver_.Usable())
      GTEST_SKIP() << "needs an X display with XTest: run the suite through scripts/test.sh, which starts Xvfb";
    // ws_ stays null if Start fails, which tells TearDown there is nothing to stop.
    ASSERT_TRUE(WindowSystem::Start(DisplayKind::X11));
    ws_ = WindowSystem::Current();
    // A headless object here would mean the tests ran against the offscreen back end instead of
    // the X server.
    EXPECT_EQ(ws_->Headless(), nullptr);
    // Set before any window exists, so messages sent during creation are captured too.
    gSeen = &seen_;
    ASSERT_TRUE(ws_->RegisterClass("X11Test", CS_DBLCLKS, &Record));
  }

  void TearDown() override {
    if (ws_) WindowSystem::Stop();
    gSeen = nullptr;
  }

  // Coordinates are screen coordinates for the default top-level popup; with WS_CHILD they are
  // relative to `parent`.
  HWND Create(const char16_t* title, int x, int y, int cx, int cy, UINT style = WS_POPUP | WS_VISIBLE,
              HWND parent = nullptr) {
    return ws_->CreateWindowEx(0, "X11Test", title, style, x, y, cx, cy, parent, nullptr);
  }

  // A top-level window of `owner` (150, 150, 200 x 100) made as `kind`.
  HWND CreateOwned(const char16_t* title, HWND owner, WindowKind kind, UINT exStyle = 0) {
    return ws_->CreateWindowEx(exStyle, "X11Test", title, WS_POPUP | WS_VISIBLE, 150, 150, 200, 100, owner, nullptr,
                               kind);
  }

  // Dispatches what arrives until `done` holds; false after `limit`.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    // Each 2 ms round drains every message PeekMessage hands back before asking `done`, so the
    // window system keeps handling server events while the test waits.
    return TestSupport::WaitFor(
        [&] {
          Message message;
          while (ws_->PeekMessage(&message, true)) {
            ws_->TranslateMessage(&message);
            ws_->DispatchMessage(&message);
          }
          return done();
        },
        limit, 2ms);
  }

  // Pumps until our window with this title is shown; its X window, else 0.
  unsigned long Shown(const char* title) {
    unsigned long window = 0;
    // The lookup is repeated in every round because the window may not exist on the server yet;
    // the last window found is returned only once it is shown.
    return PumpUntil([&] { return driver_.IsShown(window = driver_.FindByTitle(title)); }) ? window : 0;
  }

  bool Saw(HWND hwnd, UINT message) const {
    return std::any_of(seen_.begin(), seen_.end(),
                       [&](const Seen& s) { return s.hwnd == hwnd && s.message == message; });
  }

  // Returns the earliest message of that kind for any window; the pointer is into seen_ and stays
  // valid only until the next push_back, which may reallocate.
  const Seen* First(UINT message) const {
    auto it = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& s) { return s.message == message; });
    return it == seen_.end() ? nullptr : &*it;
  }

  PlatformTest::X11Driver driver_;
  WindowSystem* ws_ = nullptr;
  std::vector<Seen> seen_;
};

TEST_F(X11WindowTest, AClickThroughXTestArrivesAtTheClientPoint) {
  HWND hwnd = Create(u"click target", 100, 120, 200, 150);
  ASSERT_NE(hwnd, nullptr);
  ASSERT_NE(Shown("click target"), 0u);
  // The window's client area starts at (100, 120), so the click at (130, 160) must arrive as
  // client point (30, 40).
  driver_.Click(130, 160);
  ASSERT_TRUE(PumpUntil([&] { return Saw(hwnd, WM_LBUTTONUP); }));
  const Seen* down = First(WM_LBUTTONDOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->hwnd, hwnd);
  EXPECT_EQ(down->lParam, MakeLParam(30, 40));
  EXPECT_EQ(down->wParam, MK_LBUTTON);
}

TEST_F(X11WindowTest, TheCursorPositionFollowsThePointerAlsoWhereNoEventReportsIt) {
  HWND hwnd = Create(u"pointer target", 100, 120, 200, 150);
  ASSERT_NE(Shown("pointer target"), 0u);
  auto at = [&](int x, int y) {
    WinPoint point;
    return ws_->GetCursorPos(&point) && point.x == x && point.y == y;
  };
  // (150, 170) lies inside the window (100..300, 120..270), so this first move does produce a
  // WM_MOUSEMOVE.
  driver_.MovePointer(150, 170);
  ASSERT_TRUE(PumpUntil([&] { return Saw(hwnd, WM_MOUSEMOVE); }));
  EXPECT_TRUE(at(150, 170));
  // Outside our window nothing reports the second move: only asking the
  // server finds it.
  driver_.MovePointer(600, 500);
  driver_.MovePointer(700, 520);
  EXPECT_TRUE(PumpUntil([&] { return at(700, 520); }, 2000ms));
  driver_.MovePointer(160, 180);
  EXPECT_TRUE(PumpUntil([&] { return at(160, 180); }, 2000ms));
  // The window under the pointer goes: its leave names a window we forgot.
  ws_->DestroyWindow(hwnd);
  // Runs the full 50 ms on purpose, letting the destruction and any leave event be handled before
  // the next move.
  PumpUntil([] { return false; }, 50ms);
  driver_.MovePointer(650, 450);
  EXPECT_TRUE(PumpUntil([&] { return at(650, 450); }, 2000ms));
}

TEST_F(X11WindowTest, KeysReachTheFocusWindowAsKeyAndCharacterMessages) {
  HWND hwnd = Create(u"key target", 50, 50, 100, 100);
  ASSERT_NE(Shown("key target"), 0u);
  // A newly shown visible top-level window is expected to hold the keyboard focus without any
  // click.
  ASSERT_EQ(ws_->GetFocus(), hwnd);
  driver_.TypeLetterA();
  ASSERT_TRUE(PumpUntil([&] { return Saw(hwnd, WM_KEYUP); }));
  const Seen* down = First(WM_KEYDOWN);
  ASSERT_NE(down, nullptr);
  // WM_KEYDOWN carries the key code (capital 'A'), while WM_CHAR carries the typed character,
  // lower case since no shift is held.
  EXPECT_EQ(down->wParam, static_cast<WPARAM>('A'));
  const Seen* character = First(WM_CHAR);
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->wParam, static_cast<WPARAM>(u'a'));
}

TEST_F(X11WindowTest, DeleteWindowFromTheDesktopBecomesCloseAndDestroys) {
  HWND hwnd = Create(u"closing", 10, 10, 80, 60);
  unsigned long window = Shown("closing");
  ASSERT_NE(window, 0u);
  driver_.SendDeleteWindow(window);
  // Only the delete request is sent; the window must end up destroyed through the handling of
  // WM_CLOSE.
  ASSERT_TRUE(PumpUntil([&] { return !ws_->IsWindow(hwnd); }));
  EXPECT_TRUE(Saw(hwnd, WM_CLOSE));
  EXPECT_TRUE(Saw(hwnd, WM_NCDESTROY));
}

TEST_F(X11WindowTest, TimersFireAndPostsFromAnotherThreadWakeTheWaitingLoop) {
  HWND hwnd = Create(u"timer", 10, 10, 50, 50);
  // SetTimer returns the timer's id, 9 here, on success; 20 ms keeps the first wait short.
  ASSERT_EQ(ws_->SetTimer(hwnd, 9, 20), 9u);
  Message message;
  bool ticked = false;
  while (!ticked && ws_->GetMessage(&message)) {
    ticked = message.message == WM_TIMER && message.wParam == 9;
    ws_->DispatchMessage(&message);
  }
  EXPECT_TRUE(ticked);
  // Without the timer no further WM_TIMER can wake the next loop, so only the cross-thread post
  // can end it.
  ws_->KillTimer(hwnd, 9);

  // GetMessage now blocks in poll() on the connection and the eventfd
  // (Xlib's own waits watch the connection alone): only the eventfd can
  // wake it. The post comes once the loop is seen asleep there.
  const pid_t loop = TestSupport::ThisThreadId();
  std::atomic<bool> posted{false}, sawAsleep{false};
  std::thread poster([&] {
    sawAsleep = TestSupport::WaitFor([&] {
      std::optional<TestSupport::SleepingCall> call = TestSupport::SleepingIn(loop);
      // The second poll argument is the descriptor count: 2 means the loop waits on the connection
      // and the eventfd together.
      return call && call->number == SYS_poll && call->args[1] == 2;
    });
    posted = ws_->PostMessage(hwnd, WM_USER + 5, 42, 0);
  });
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    // If the post never wakes the loop, a quit message ends GetMessage after 10 s so the joins
    // below cannot hang; woken then stays false.
    if (!TestSupport::WaitFor([&] { return done.load(); }, 10s, 5ms))
      ws_->PostQuitMessage(1);  // ends a loop that was never woken
  });
  bool woken = false;
  while (ws_->GetMessage(&message)) {
    if (message.message == WM_USER + 5) {
      woken = message.wParam == 42;
      break;
    }
    ws_->DispatchMessage(&message);
  }
  // Set before the joins so the watchdog stops waiting and posts nothing.
  done = true;
  poster.join();
  watchdog.join();
  EXPECT_TRUE(sawAsleep.load());
  EXPECT_TRUE(posted.load());
  EXPECT_TRUE(woken);
}

TEST_F(X11WindowTest, PresentedPixelsReachTheScreen) {
  HWND hwnd = Create(u"pixels", 200, 200, 40, 30);
  unsigned long window = Shown("pixels");
  ASSERT_NE(window, 0u);
  std::vector<std::uint32_t> green(10 * 10, 0xFF00FF00u);
  ASSERT_TRUE(
      ws_->PresentPixels(hwnd, {reinterpret_cast<const std::uint8_t*>(green.data()), 10, 10, 40}, {5, 5, 15, 15}));
  // The test reads through a connection of its own, which the server may
  // serve before it has taken our requests in.
  EXPECT_TRUE(TestSupport::WaitFor([&] {
    Message message;
    ws_->PeekMessage(&message, false);  // flushes our requests
    return driver_.PixelAt(window, 7, 7) == 0x00FF00u;
  }));
  EXPECT_NE(driver_.PixelAt(window, 20, 20), 0x00FF00u);
}

TEST_F(X11WindowTest, AWindowDestroyedBehindOurBackIsForgottenWithoutCrashing) {
  HWND hwnd = Create(u"doomed", 300, 50, 120, 80);
  HWND child = Create(u"inner", 10, 10, 30, 30, WS_CHILD | WS_VISIBLE, hwnd);
  ASSERT_NE(child, nullptr);
  unsigned long window = Shown("doomed");
  ASSERT_NE(window, 0u);
  // The driver destroys the top-level X window from another client, so our side learns of it only
  // from the server, child window included.
  driver_.DestroyWindow(window);
  ASSERT_TRUE(PumpUntil([&] { return !ws_->IsWindow(hwnd); }));
  EXPECT_FALSE(ws_->IsWindow(child));
  EXPECT_TRUE(Saw(hwnd, WM_NCDESTROY));
  // The clipboard's connection, with its own error handler chained with
  // ours, survives an error of its own; ours goes on after the errors that
  // the lost child window caused.
  EXPECT_TRUE(driver_.ClipboardSurvivesAnError());
  // A new window that still appears proves our connection kept working after those errors.
  HWND next = Create(u"after", 10, 10, 20, 20);
  EXPECT_NE(Shown("after"), 0u);
  EXPECT_TRUE(ws_->IsWindow(next));
}

// A message box's styles (owned, topmost tool window) no longer make a
// popup: the window manager handles it, and other programs keep the pointer.
TEST_F(X11WindowTest, AnOwnedDialogIsManagedTransientForItsOwnerAndLeavesOtherProgramsClickable) {
  // The other program's window spans (700..900, 100..300), so the click at (800, 200) lands in its
  // middle.
  ASSERT_TRUE(driver_.ShowOtherWindow(700, 100, 200, 200));
  HWND owner = Create(u"owner", 100, 100, 400, 300);
  unsigned long ownerWindow = Shown("owner");
  ASSERT_NE(ownerWindow, 0u);
  HWND box = CreateOwned(u"box", owner, WindowKind::Managed, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  unsigned long boxWindow = Shown("box");
  ASSERT_NE(boxWindow, 0u);
  EXPECT_FALSE(driver_.IsOverrideRedirect(boxWindow));
  EXPECT_EQ(driver_.TransientFor(boxWindow), ownerWindow);
  EXPECT_TRUE(driver_.HasState(boxWindow, "_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(driver_.HasState(boxWindow, "_NET_WM_STATE_SKIP_TASKBAR"));
  // A managed dialog takes no pointer grab, so the click below reaches the other program.
  EXPECT_FALSE(driver_.PointerGrabbedElsewhere());
  driver_.Click(800, 200);
  EXPECT_TRUE(PumpUntil([&] { return driver_.OtherWindowPresses() == 1; }));
  EXPECT_TRUE(ws_->IsWindowVisible(box));
}

TEST_F(X11WindowTest, APopupHoldsThePointerWhileShownAndAnOutsideClickEndsItsActivation) {
  ASSERT_TRUE(driver_.ShowOtherWindow(700, 100, 200, 200));
  HWND owner = Create(u"owner", 100, 100, 400, 300);
  ASSERT_NE(Shown("owner"), 0u);
  HWND menu = CreateOwned(u"menu", owner, WindowKind::Popup);
  unsigned long menuWindow = Shown("menu");
  ASSERT_NE(menuWindow, 0u);
  EXPECT_TRUE(driver_.IsOverrideRedirect(menuWindow));
  EXPECT_EQ(ws_->GetActiveWindow(), menu);
  // Showing an activating popup makes our side grab the pointer, which the driver sees as a grab
  // held elsewhere.
  EXPECT_TRUE(PumpUntil([&] { return driver_.PointerGrabbedElsewhere(); }));

  driver_.Click(800, 200);
  ASSERT_TRUE(PumpUntil([&] { return ws_->GetActiveWindow() != menu; }));
  EXPECT_TRUE(std::any_of(seen_.begin(), seen_.end(), [&](const Seen& s) {
    return s.hwnd == menu && s.message == WM_NCACTIVATE && s.wParam == 0;
  }));
  // The grab routed the press to the popup, which ended its activation instead of the other window
  // counting it.
  EXPECT_EQ(driver_.OtherWindowPresses(), 0);  // the press was the popup's

  ws_->ShowWindow(menu, SW_HIDE);
  // Hiding the popup must release its grab.
  EXPECT_TRUE(PumpUntil([&] { return !driver_.PointerGrabbedElsewhere(); }));
}

TEST_F(X11WindowTest, APopupThatNeverActivatesLeavesThePointerToOtherPrograms) {
  ASSERT_TRUE(driver_.ShowOtherWindow(700, 100, 200, 200));
  HWND owner = Create(u"owner", 100, 100, 400, 300);
  ASSERT_NE(Shown("owner"), 0u);
  HWND bubble = CreateOwned(u"bubble", owner, WindowKind::Popup, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
  unsigned long bubbleWindow = Shown("bubble");
  ASSERT_NE(bubbleWindow, 0u);
  EXPECT_TRUE(driver_.IsOverrideRedirect(bubbleWindow));
  // With WS_EX_NOACTIVATE the popup never grabs, so the pointer stays free for other programs.
  EXPECT_FALSE(driver_.PointerGrabbedElsewhere());
  driver_.Click(800, 200);
  EXPECT_TRUE(PumpUntil([&] { return driver_.OtherWindowPresses() == 1; }));
  EXPECT_TRUE(ws_->IsWindowVisible(bubble));
}

// A panel may still hold the grab of the click that opened the popup.
TEST_F(X11WindowTest, ARefusedPopupGrabIsTriedAgainUntilTheOtherProgramLetsGo) {
  HWND owner = Create(u"owner", 100, 100, 400, 300);
  ASSERT_NE(Shown("owner"), 0u);
  // The driver holds the pointer first, so the popup's own grab is refused when it is shown.
  ASSERT_TRUE(driver_.GrabPointer());
  HWND menu = CreateOwned(u"menu", owner, WindowKind::Popup);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(Shown("menu"), 0u);
  PumpUntil([] { return false; }, 40ms);  // refused meanwhile
  driver_.UngrabPointer();
  // Once the driver lets go, a later retry must succeed within a second.
  EXPECT_TRUE(PumpUntil([&] { return driver_.PointerGrabbedElsewhere(); }, 1000ms));
}

TEST_F(X11WindowTest, AGrabStillRefusedAfterTheRetrySpanLeavesTheLoopAsleepWithoutATimeout) {
  HWND owner = Create(u"owner", 100, 100, 400, 300);
  ASSERT_NE(Shown("owner"), 0u);
  ASSERT_TRUE(driver_.GrabPointer());
  HWND menu = CreateOwned(u"menu", owner, WindowKind::Popup);
  ASSERT_NE(Shown("menu"), 0u);
  // 400 ms outlasts the retries; the result is ignored because the pump is only meant to let time
  // pass.
  PumpUntil([] { return false; }, 400ms);  // every try refused: given up

  // Asleep in poll() on the connection and the eventfd with no time limit:
  // nothing is left to try. A post wakes it and ends the test.
  const pid_t loop = TestSupport::ThisThreadId();
  std::atomic<bool> sawIdle{false}, done{false};
  std::thread poster([&] {
    sawIdle = TestSupport::WaitFor([&] {
      std::optional<TestSupport::SleepingCall> call = TestSupport::SleepingIn(loop);
      // A third poll argument of -1 means no timeout, so no retry timer is still pending.
      return call && call->number == SYS_poll && call->args[1] == 2 && static_cast<int>(call->args[2]) == -1;
    });
    ws_->PostMessage(menu, WM_USER + 6, 0, 0);
  });
  std::thread watchdog([&] {
    if (!TestSupport::WaitFor([&] { return done.load(); }, 10s, 5ms)) ws_->PostQuitMessage(1);
  });
  Message message;
  while (ws_->GetMessage(&message) && message.message != WM_USER + 6) ws_->DispatchMessage(&message);
  done = true;
  poster.join();
  watchdog.join();
  driver_.UngrabPointer();
  EXPECT_TRUE(sawIdle.load());
}

TEST_F(X11WindowTest, OnlyAFocusPopupTakesTheKeyboardFocusAndItGoesBackToTheOwner) {
  HWND owner = Create(u"owner", 100, 100, 400, 300);
  unsigned long ownerWindow = Shown("owner");
  ASSERT_NE(ownerWindow, 0u);
  // The shown owner must first hold the X focus, so the later checks compare against a known
  // start.
  ASSERT_TRUE(PumpUntil([&] { return driver_.FocusWindow() == ownerWindow; }));

  HWND menu = CreateOwned(u"plain popup", owner, WindowKind::Popup);
  ASSERT_NE(Shown("plain popup"), 0u);
  EXPECT_EQ(driver_.FocusWindow(), ownerWindow);  // keys still reach it through its owner
  ws_->DestroyWindow(menu);

  HWND rename = CreateOwned(u"rename", owner, WindowKind::FocusPopup);
  unsigned long renameWindow = Shown("rename");
  ASSERT_NE(renameWindow, 0u);
  // A FocusPopup, unlike a plain popup, takes the X focus itself, and typed keys must reach it.
  EXPECT_TRUE(PumpUntil([&] { return driver_.FocusWindow() == renameWindow; }));
  driver_.TypeLetterA();
  EXPECT_TRUE(PumpUntil([&] { return Saw(rename, WM_CHAR); }));

  ws_->ShowWindow(rename, SW_HIDE);
  // Hiding, showing again and destroying each move the focus, and it must come back to the owner
  // each time the popup goes.
  EXPECT_TRUE(PumpUntil([&] { return driver_.FocusWindow() == ownerWindow; }));
  ws_->ShowWindow(rename, SW_SHOW);
  EXPECT_TRUE(PumpUntil([&] { return driver_.FocusWindow() == renameWindow; }));
  ws_->DestroyWindow(rename);
  EXPECT_TRUE(PumpUntil([&] { return driver_.FocusWindow() == ownerWindow; }));
}

}  // namespace
