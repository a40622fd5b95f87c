/*
 * Feeds the headless display synthetic pointer, wheel and key input, then checks through the
 * fixture's log which window receives each message and with what parameters. The tests cover hit
 * testing, capture, double clicks, hover and leave tracking, wheel routing, the cursor position,
 * key translation with Alt, disabled windows, caption drags and activation. Display events only
 * reach window procedures when the test pumps the queue, and AdvanceClock moves the display's
 * clock, so each time threshold is set exactly by the test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/platform/window/HeadlessWindowFixture.h"

namespace {

using namespace Platform;
using PlatformTest::HeadlessWindowTest;
using PlatformTest::Recorded;

using WindowInputTest = HeadlessWindowTest;

// These are the press, release and double-click messages of both buttons, used to filter a
// window's log.
const std::vector<UINT> kButtons{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                 WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK};

// `above` starts at (100,100), so the click at (150,150) arrives as client (50,50). The child sits
// at screen (110,110), so (115,112) becomes (5,2). The hidden popup is skipped, so (20,20) reaches
// `below`.
TEST_F(WindowInputTest, TheTopmostVisibleWindowUnderThePointerGetsClientCoordinates) {
  HWND below = Create(0, 0, 300, 300);
  HWND above = Create(100, 100, 100, 100);
  HWND child = Create(10, 10, 20, 20, WS_CHILD | WS_VISIBLE, above);
  HWND hidden = Create(0, 0, 50, 50, WS_POPUP);
  ClearLog();
  display_->Click(150, 150);  // in `above`, outside its child
  display_->Click(115, 112);  // in the child
  display_->Click(20, 20);    // `below`; `hidden` does not count
  Pump();
  auto downs = Find(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[0].hwnd, above);
  EXPECT_EQ(downs[0].lParam, MakeLParam(50, 50));
  EXPECT_EQ(downs[0].wParam, MK_LBUTTON);
  EXPECT_EQ(downs[1].hwnd, child);
  EXPECT_EQ(downs[1].lParam, MakeLParam(5, 2));
  EXPECT_EQ(downs[2].hwnd, below);
  EXPECT_TRUE(Messages(hidden).empty());
  // The release carries no button flags, because the button is already up.
  EXPECT_EQ(Find(WM_LBUTTONUP)[0].wParam, 0u);
  // The click on the lower window activated it.
  EXPECT_EQ(ws_->GetActiveWindow(), below);
}

TEST_F(WindowInputTest, CaptureTakesEveryMouseMessageWithCoordinatesOutsideAsSignedValues) {
  HWND a = Create(100, 100, 50, 50);
  HWND b = Create(300, 100, 50, 50);
  display_->MoveMouse(110, 110);
  Pump();
  // SetCapture returns the previous capture window, and there was none.
  ASSERT_EQ(ws_->SetCapture(a), nullptr);
  ClearLog();
  display_->MoveMouse(320, 90);  // over nothing of `a`, above its top
  display_->PressButton(0);
  display_->ReleaseButton(0);
  Pump();
  EXPECT_TRUE(Messages(b, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
  auto moves = Find(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].hwnd, a);
  // Relative to `a` at (100,100), the point (320,90) is (220,-10). Read as signed 16-bit halves,
  // the -10 comes back negative instead of as 65526.
  EXPECT_EQ(SignedLowWord(static_cast<std::uintptr_t>(moves[0].lParam)), 220);
  EXPECT_EQ(SignedHighWord(static_cast<std::uintptr_t>(moves[0].lParam)), -10);
  EXPECT_EQ(Messages(a, kButtons), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));

  ClearLog();
  // Giving up the capture sends WM_CAPTURECHANGED to the window that held it.
  EXPECT_TRUE(ws_->ReleaseCapture());
  auto changed = Find(WM_CAPTURECHANGED);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].hwnd, a);
  EXPECT_EQ(ws_->GetCapture(), nullptr);
}

// `pause` is in clock milliseconds, `dx` moves the second click sideways, and buttons are 0 for
// left and 1 for right. The cases pin the limits: a pause of 500 still counts and 501 does not,
// and a shift of 4 pixels counts and 5 does not.
TEST_F(WindowInputTest, ASecondPressIsADoubleClickOnlyWhenClassTimeDistanceWindowAndButtonAllow) {
  struct Case {
    const char* name;
    const char* className;
    std::uint32_t pause;
    int dx;
    int secondButton;
    UINT expected;
  };
  const Case cases[] = {
      {"double", "Double", 200, 3, 0, WM_LBUTTONDBLCLK},
      {"right double", "Double", 500, 4, 1, WM_RBUTTONDBLCLK},
      {"class without double clicks", "Plain", 100, 0, 0, WM_LBUTTONDOWN},
      {"too slow", "Double", 501, 0, 0, WM_LBUTTONDOWN},
      {"too far", "Double", 100, 5, 0, WM_LBUTTONDOWN},
      {"other button", "Double", 100, 0, 1, WM_RBUTTONDOWN},
  };
  for (const Case& c : cases) {
    HWND hwnd = Create(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, nullptr, c.className);
    // The first click uses the right button only in the right double case, so "other button" pairs
    // a left press with a right one.
    display_->Click(50, 50, c.secondButton == 1 && c.expected == WM_RBUTTONDBLCLK ? 1 : 0);
    display_->AdvanceClock(c.pause);
    display_->Click(50 + c.dx, 50, c.secondButton);
    ClearLog();
    Pump();
    auto pressed = Messages(hwnd, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK});
    // The first press is always a plain down; only the second is the one under test.
    ASSERT_EQ(pressed.size(), 2u) << c.name;
    EXPECT_EQ(pressed[1], c.expected) << c.name;
    ws_->DestroyWindow(hwnd);
    // The window is destroyed and the clock moved on 1000 ms, so this case's clicks cannot pair
    // with the next case's first click.
    display_->AdvanceClock(1000);
  }
}

TEST_F(WindowInputTest, ThePressAfterADoubleClickStartsOver) {
  HWND hwnd = Create(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, nullptr, "Double");
  for (int i = 0; i < 3; ++i) display_->Click(10, 10);
  ClearLog();
  Pump();
  // The third press does not extend the double click; it counts as a new first press.
  EXPECT_EQ(Messages(hwnd, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(WindowInputTest, HoverComesAfterTheRestTimeAndLeaveOnceWhenThePointerGoes) {
  HWND hwnd = Create(0, 0, 100, 100);
  HWND other = Create(200, 0, 100, 100);
  display_->MoveMouse(50, 50);
  Pump();
  ASSERT_TRUE(ws_->TrackMouseEvent(hwnd, TME_HOVER | TME_LEAVE, HOVER_DEFAULT));
  // With HOVER_DEFAULT, no hover appears after 399 ms (300 + 99), and one appears at 400.
  display_->AdvanceClock(300);
  display_->MoveMouse(53, 46);  // small moves keep the wait going
  display_->AdvanceClock(99);
  ClearLog();
  Pump();
  EXPECT_TRUE(Find(WM_MOUSEHOVER).empty());
  display_->AdvanceClock(1);
  Pump();
  auto hover = Find(WM_MOUSEHOVER);
  ASSERT_EQ(hover.size(), 1u);
  // The hover carries the latest position, (53,46), which is in client coordinates; here they
  // equal screen coordinates because the window is at (0,0).
  EXPECT_EQ(hover[0].lParam, MakeLParam(53, 46));
  display_->AdvanceClock(1000);
  Pump();
  EXPECT_EQ(Find(WM_MOUSEHOVER).size(), 1u);  // used up

  // Leaving, coming back and leaving again gives one WM_MOUSELEAVE, since the first leave ends the
  // tracking.
  display_->MoveMouse(250, 50);
  display_->MoveMouse(60, 60);
  display_->MoveMouse(250, 50);
  Pump();
  auto leave = Find(WM_MOUSELEAVE);
  ASSERT_EQ(leave.size(), 1u);
  EXPECT_EQ(leave[0].hwnd, hwnd);
  EXPECT_TRUE(Messages(other, {WM_MOUSELEAVE}).empty());
}

TEST_F(WindowInputTest, AMoveBeyondFourPixelsRestartsTheHoverWait) {
  HWND hwnd = Create(0, 0, 100, 100);
  display_->MoveMouse(50, 50);
  Pump();
  ws_->TrackMouseEvent(hwnd, TME_HOVER, 400);
  display_->AdvanceClock(300);
  // A 5-pixel move passes the 4-pixel limit and restarts the 400 ms wait, so hover arrives 400 ms
  // after this move, not 600 ms after tracking began.
  display_->MoveMouse(55, 50);
  display_->AdvanceClock(300);
  ClearLog();
  Pump();
  EXPECT_TRUE(Find(WM_MOUSEHOVER).empty());
  display_->AdvanceClock(100);
  Pump();
  EXPECT_EQ(Find(WM_MOUSEHOVER).size(), 1u);
}

TEST_F(WindowInputTest, LeaveIsSentAtOnceWhenTrackingStartsOutsideTheWindow) {
  HWND hwnd = Create(0, 0, 100, 100);
  display_->MoveMouse(500, 500);
  Pump();
  ClearLog();
  // The pointer is already outside, so leave tracking ends at once with a WM_MOUSELEAVE.
  ws_->TrackMouseEvent(hwnd, TME_LEAVE, 0);
  Pump();
  EXPECT_EQ(Messages(hwnd), std::vector<UINT>{WM_MOUSELEAVE});
}

TEST_F(WindowInputTest, WheelPacksTheDeltaInTheHighWordAndScreenCoordinates) {
  HWND parent = Create(100, 100, 200, 200);
  HWND child = Create(10, 10, 50, 50, WS_CHILD | WS_VISIBLE, parent);
  display_->MoveMouse(120, 130);
  display_->KeyDown(VK_CONTROL);
  display_->Wheel(-WHEEL_DELTA);
  ClearLog();
  Pump();
  auto wheel = Find(WM_MOUSEWHEEL);
  // The child does not scroll: the default procedure passes it to the parent.
  ASSERT_EQ(wheel.size(), 2u);
  EXPECT_EQ(wheel[0].hwnd, child);
  EXPECT_EQ(wheel[1].hwnd, parent);
  // The delta is signed in the high word and the modifier flags are in the low word. lParam holds
  // screen (120,130), not coordinates relative to the child.
  EXPECT_EQ(SignedHighWord(wheel[0].wParam), -120);
  EXPECT_EQ(LowWord(wheel[0].wParam), static_cast<int>(MK_CONTROL));
  EXPECT_EQ(wheel[0].lParam, MakeLParam(120, 130));
}

TEST_F(WindowInputTest, TheCursorPositionIsTheLatestReportedEvenOutsideEveryWindowAndBeforeThePump) {
  Create(100, 100, 50, 50);
  WinPoint point{-1, -1};
  display_->MoveMouse(120, 130);
  display_->MoveMouse(700, 20);  // over no window, still queued
  ASSERT_TRUE(ws_->GetCursorPos(&point));
  EXPECT_EQ(point.x, 700);
  EXPECT_EQ(point.y, 20);
  Pump();
  display_->MoveMouse(-15, 40);  // left of the screen, as a second monitor can be
  ASSERT_TRUE(ws_->GetCursorPos(&point));
  EXPECT_EQ(point.x, -15);
  EXPECT_EQ(point.y, 40);

  // A null output fails, and so does a call from a thread other than this one.
  EXPECT_FALSE(ws_->GetCursorPos(nullptr));
  bool elsewhere = true;
  std::thread other([&] { elsewhere = ws_->GetCursorPos(&point); });
  other.join();
  EXPECT_FALSE(elsewhere);
}

TEST_F(WindowInputTest, KeysGoToTheFocusWindowAndBecomeSystemKeysWhileAltIsDown) {
  HWND hwnd = Create(0, 0, 100, 100);
  answer_ = [](const Recorded& r, LRESULT* result) {
    if (r.message != WM_SYSKEYDOWN) return false;
    *result = 0;  // no default handling: Alt+F4 must not close here
    return true;
  };
  ClearLog();
  display_->KeyDown(u'A', u"a");
  display_->KeyUp(u'A');
  display_->KeyDown(VK_MENU);
  display_->KeyDown(VK_F4);
  display_->KeyUp(VK_F4);
  display_->KeyUp(VK_MENU);
  std::vector<std::int16_t> f4WhenSeen, altWhenSeen;
  Message message;
  // This loop replaces Pump so that GetKeyState can be read while each message is handled. The key
  // state follows the messages as they are taken from the queue, so F4 and Alt read as down here
  // even though the display released both before the loop began.
  while (ws_->PeekMessage(&message, true)) {
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4) {
      f4WhenSeen.push_back(ws_->GetKeyState(VK_F4));
      altWhenSeen.push_back(ws_->GetKeyState(VK_MENU));
    }
    ws_->TranslateMessage(&message);
    ws_->DispatchMessage(&message);
  }
  auto keys = Messages(hwnd, {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP});
  EXPECT_EQ(keys,
            (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP}));
  EXPECT_EQ(Find(WM_CHAR)[0].wParam, u'a');
  auto down = Find(WM_KEYDOWN)[0];
  auto up = Find(WM_KEYUP)[0];
  // The low bits hold a repeat count of 1. The release adds the previous-state and up bits.
  EXPECT_EQ(down.lParam, 1);
  EXPECT_EQ(up.lParam, 1 | KF_REPEAT_BIT | KF_UP_BIT);
  // Index 1 is the F4 press, which carries the Alt-down context bit; index 0 is Alt itself.
  EXPECT_NE(Find(WM_SYSKEYDOWN)[1].lParam & KF_ALTDOWN_BIT, 0);
  ASSERT_EQ(f4WhenSeen.size(), 1u);
  EXPECT_NE(f4WhenSeen[0] & 0x8000, 0);
  EXPECT_NE(altWhenSeen[0] & 0x8000, 0);
  // After the last message both are up again.
  EXPECT_EQ(ws_->GetKeyState(VK_F4), 0);
  EXPECT_EQ(ws_->GetKeyState(VK_MENU), 0);
  // The window survives because answer_ handled WM_SYSKEYDOWN and kept it from the default
  // procedure.
  EXPECT_TRUE(ws_->IsWindow(hwnd));
}

TEST_F(WindowInputTest, DisabledWindowsGetNoMouseOrKeyInput) {
  HWND owner = Create(0, 0, 300, 300);
  HWND child = Create(10, 10, 50, 50, WS_CHILD | WS_VISIBLE, owner);
  ClearLog();
  // EnableWindow returns whether the window was disabled before the call: false here, and true
  // when re-enabled below.
  EXPECT_FALSE(ws_->EnableWindow(owner, false));
  EXPECT_EQ(Find(WM_ENABLE)[0].wParam, 0u);
  display_->Click(100, 100);
  display_->Click(20, 20);  // the child of a disabled window is disabled too
  display_->MoveMouse(150, 150);
  display_->Wheel(WHEEL_DELTA);
  display_->KeyDown(u'A', u"a");
  Pump();
  EXPECT_TRUE(Messages(owner, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE, WM_MOUSEWHEEL, WM_KEYDOWN}).empty());
  EXPECT_TRUE(Messages(child, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEMOVE}).empty());

  EXPECT_TRUE(ws_->EnableWindow(owner, true));
  ws_->EnableWindow(child, false);
  // Disabling only the child sends its press to the now enabled owner instead of dropping it.
  display_->Click(20, 20);  // a disabled child passes the press to its parent
  Pump();
  EXPECT_EQ(Messages(owner, {WM_LBUTTONDOWN}).size(), 1u);
  EXPECT_TRUE(Messages(child, {WM_LBUTTONDOWN}).empty());
}

TEST_F(WindowInputTest, ACaptionDragMovesTheWindowWithThePointerUntilRelease) {
  HWND hwnd = Create(100, 100, 200, 100);
  // Turning each press into a caption hit makes the default procedure start a move.
  answer_ = [&](const Recorded& r, LRESULT*) {
    if (r.message == WM_LBUTTONDOWN)
      WindowSystem::Current()->SendMessage(r.hwnd, WM_NCLBUTTONDOWN, HTCAPTION, r.lParam);
    return false;
  };
  display_->MoveMouse(150, 120);
  display_->PressButton(0);
  Pump();
  EXPECT_TRUE(display_->IsMoving(hwnd));
  display_->MoveMouse(180, 160);
  display_->ReleaseButton(0);
  display_->MoveMouse(300, 300);
  ClearLog();
  Pump();
  EXPECT_FALSE(display_->IsMoving(hwnd));
  WinRect rect;
  ws_->GetWindowRect(hwnd, &rect);
  // The pointer went from (150,120) to (180,160), a shift of (30,40), so the window moves from
  // (100,100) to (130,140). The move after the release no longer drags it.
  EXPECT_EQ(rect.left, 130);
  EXPECT_EQ(rect.top, 140);
  // The drag takes the release, so the window sees no WM_LBUTTONUP and gets one WM_MOVE.
  EXPECT_TRUE(Find(WM_LBUTTONUP).empty());
  EXPECT_EQ(Find(WM_MOVE).size(), 1u);
}

TEST_F(WindowInputTest, APopupLosesActivationWhenTheUserClicksOutsideIt) {
  HWND owner = Create(0, 0, 400, 400);
  HWND popup = Create(50, 50, 100, 100, WS_POPUP | WS_VISIBLE, owner, "Plain", WS_EX_TOOLWINDOW);
  // A newly created visible popup becomes the active window.
  ASSERT_EQ(ws_->GetActiveWindow(), popup);
  ClearLog();
  display_->Click(300, 300);
  Pump();
  EXPECT_EQ(Messages(popup, {WM_NCACTIVATE, WM_ACTIVATE}), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE}));
  // WM_NCACTIVATE with wParam 0 tells the popup it is losing activation, and the click activates
  // the owner.
  EXPECT_EQ(Find(WM_NCACTIVATE)[0].wParam, 0u);
  EXPECT_EQ(ws_->GetActiveWindow(), owner);
  // Clicking the desktop leaves nothing of ours active.
  display_->Click(1000, 1000);
  Pump();
  EXPECT_EQ(ws_->GetActiveWindow(), nullptr);
}

}  // namespace
