/*
 * Exercises the headless window system's lifecycle through the shared fixture: the order of
 * creation and destruction messages, refused creation, stale handles, the hand-over of activation
 * and focus, show states, positioning, coordinates and stored per-window data. Each test creates
 * windows with the fixture's Create, which records every message that reaches the window procedure
 * in log_. The test then reads that log by window or by message through Messages and Find. Through
 * answer_ a test can see a message first; returning true with a result set replaces the default
 * handling, as the refusal cases use. ClearLog comes before the action under test, so that earlier
 * creation traffic is not counted.
 */
#include <gtest/gtest.h>

#include "tests/platform/window/HeadlessWindowFixture.h"

namespace {

using namespace Platform;
using PlatformTest::HeadlessWindowTest;
using PlatformTest::Recorded;

using WindowLifecycleTest = HeadlessWindowTest;

// The window is created visible at 10,20 with size 300 by 200. The expected order starts with the
// min/max query, then the non-client and client creation, then show, size and move. It ends with
// activation and focus.
TEST_F(WindowLifecycleTest, CreationSendsItsMessagesInOrderAndShowsWithSizeAndMove) {
  CreateStruct seen;
  // The CreateStruct is copied inside the handler rather than keeping the pointer, because the
  // checks run after Create has returned.
  answer_ = [&](const Recorded& r, LRESULT*) {
    if (r.message == WM_CREATE) seen = *reinterpret_cast<const CreateStruct*>(r.lParam);
    return false;
  };
  HWND hwnd = Create(10, 20, 300, 200);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(Messages(hwnd), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SHOWWINDOW,
                                               WM_SIZE, WM_MOVE, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
  auto size = Find(WM_SIZE);
  ASSERT_EQ(size.size(), 1u);
  EXPECT_EQ(size[0].wParam, SIZE_RESTORED);
  // WM_SIZE carries the requested 300 by 200, and WM_MOVE carries the requested position 10,20.
  EXPECT_EQ(size[0].lParam, MakeLParam(300, 200));
  EXPECT_EQ(Find(WM_MOVE)[0].lParam, MakeLParam(10, 20));
  EXPECT_EQ(seen.cx, 300);
  EXPECT_EQ(seen.y, 20);
  EXPECT_STREQ(seen.className, "Plain");
  EXPECT_TRUE(ws_->IsWindowVisible(hwnd));
  EXPECT_EQ(ws_->GetActiveWindow(), hwnd);
  EXPECT_EQ(ws_->GetFocus(), hwnd);
}

// A WS_POPUP without WS_VISIBLE is created hidden, so creation sends no show, size or move
// messages. ShowWindow returns the previous visibility: false, then true, then false. Only the
// first show adds WM_SIZE and WM_MOVE after its WM_SHOWWINDOW; the hide and the second show send
// WM_SHOWWINDOW alone.
TEST_F(WindowLifecycleTest, AHiddenWindowGetsSizeAndMoveAtItsFirstShowOnly) {
  HWND hwnd = Create(0, 0, 50, 40, WS_POPUP);
  EXPECT_EQ(Messages(hwnd, {WM_SIZE, WM_MOVE, WM_SHOWWINDOW}), std::vector<UINT>{});
  EXPECT_FALSE(ws_->ShowWindow(hwnd, SW_SHOW));
  EXPECT_TRUE(ws_->ShowWindow(hwnd, SW_HIDE));
  EXPECT_FALSE(ws_->ShowWindow(hwnd, SW_SHOWNA));
  EXPECT_EQ(Messages(hwnd, {WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
            (std::vector<UINT>{WM_SHOWWINDOW, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_SHOWWINDOW}));
}

// Refusing WM_NCCREATE with 0 goes straight to WM_NCDESTROY. Refusing WM_CREATE with -1 also sends
// WM_DESTROY first, because the window had finished its non-client creation.
TEST_F(WindowLifecycleTest, RefusedCreationDestroysTheWindowAndReturnsNull) {
  struct Case {
    UINT refused;
    LRESULT answer;
    std::vector<UINT> tail;  // the messages after the refusal
  };
  const Case cases[] = {
      {WM_NCCREATE, 0, {WM_NCDESTROY}},
      {WM_CREATE, -1, {WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    // The log is cleared for each case, so log_.front() belongs to the window that this case
    // failed to create.
    ClearLog();
    answer_ = [&](const Recorded& r, LRESULT* result) {
      if (r.message != c.refused) return false;
      *result = c.answer;
      return true;
    };
    EXPECT_EQ(Create(0, 0, 10, 10), nullptr);
    ASSERT_FALSE(log_.empty());
    // Create returned null, so the failed handle can only be recovered from its first logged
    // message.
    HWND failed = log_.front().hwnd;
    std::vector<UINT> all = Messages(failed);
    auto refusal = std::find(all.begin(), all.end(), c.refused);
    ASSERT_NE(refusal, all.end());
    EXPECT_EQ(std::vector<UINT>(refusal + 1, all.end()), c.tail) << c.refused;
    EXPECT_FALSE(ws_->IsWindow(failed));
    // A window whose creation was refused never becomes the active window.
    EXPECT_EQ(ws_->GetActiveWindow(), nullptr);
  }
}

// The owned popup is destroyed completely first. The owner then gets WM_DESTROY, its child is
// destroyed next, and the owner's WM_NCDESTROY comes last. Children are therefore gone before
// their parent's final message, while owned windows are gone before the owner starts.
TEST_F(WindowLifecycleTest, DestructionTakesOwnedWindowsFirstThenChildrenBetweenDestroyAndNcDestroy) {
  HWND owner = Create(0, 0, 200, 200);
  HWND child = Create(5, 5, 20, 20, WS_CHILD | WS_VISIBLE, owner);
  HWND owned = Create(50, 50, 40, 40, WS_POPUP | WS_VISIBLE, owner);
  ASSERT_TRUE(child && owned);
  ClearLog();
  EXPECT_TRUE(ws_->DestroyWindow(owner));

  std::vector<std::pair<HWND, UINT>> order;
  for (const Recorded& r : log_) {
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.hwnd, r.message);
  }
  std::vector<std::pair<HWND, UINT>> expected{{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {owner, WM_DESTROY},
                                              {child, WM_DESTROY}, {child, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  // Nothing is logged after the owner's WM_NCDESTROY.
  EXPECT_EQ(log_.back().message, WM_NCDESTROY);
  EXPECT_EQ(log_.back().hwnd, owner);
}

// The next Create does not hand out the handle of a destroyed window again. Every call on the
// stale handle fails or returns zero or empty instead of reaching some other window.
TEST_F(WindowLifecycleTest, AStaleHandleIsNoWindowAndIsNeverReused) {
  HWND first = Create(0, 0, 10, 10);
  ASSERT_TRUE(ws_->DestroyWindow(first));
  HWND second = Create(0, 0, 10, 10);
  EXPECT_NE(first, second);
  EXPECT_FALSE(ws_->IsWindow(first));
  EXPECT_FALSE(ws_->DestroyWindow(first));
  EXPECT_FALSE(ws_->PostMessage(first, WM_USER, 0, 0));
  EXPECT_FALSE(ws_->ShowWindow(first, SW_SHOW));
  EXPECT_FALSE(ws_->InvalidateRect(first, nullptr, false));
  EXPECT_EQ(ws_->SetTimer(first, 1, 10), 0u);
  EXPECT_EQ(ws_->SendMessage(first, WM_USER, 0, 0), 0);
  WinRect rect;
  EXPECT_FALSE(ws_->GetWindowRect(first, &rect));
  EXPECT_EQ(ws_->GetWindowText(first), u"");
  // The post to the stale handle queued nothing, so pumping delivers nothing to it.
  ClearLog();
  Pump();
  EXPECT_TRUE(Messages(first).empty());
}

// The dialog was created last and is visible, so it is the active window. CloseFromDesktop
// imitates the desktop's close request. With no handler, the default procedure destroys the
// dialog, and both activation and focus return to its owner.
TEST_F(WindowLifecycleTest, ClosingDestroysThroughTheDefaultProcedureAndActivationMovesToTheOwner) {
  HWND owner = Create(0, 0, 200, 200);
  HWND dialog = Create(20, 20, 50, 50, WS_POPUP | WS_VISIBLE, owner);
  ASSERT_EQ(ws_->GetActiveWindow(), dialog);
  display_->CloseFromDesktop(dialog);
  Pump();
  EXPECT_FALSE(ws_->IsWindow(dialog));
  EXPECT_EQ(ws_->GetActiveWindow(), owner);
  EXPECT_EQ(ws_->GetFocus(), owner);
}

// b is created hidden and so is not activated. Showing it deactivates a first (WM_NCACTIVATE with
// 0, then WA_INACTIVE). It then activates b with WA_ACTIVE, and the lParam carries the previous
// active window a. The focus messages follow: kill first, then set.
TEST_F(WindowLifecycleTest, ActivationMessagesGoToTheOldAndTheNewWindow) {
  HWND a = Create(0, 0, 100, 100);
  HWND b = Create(200, 0, 100, 100, WS_POPUP);
  ClearLog();
  ws_->ShowWindow(b, SW_SHOW);
  auto ncActivate = Find(WM_NCACTIVATE);
  auto activate = Find(WM_ACTIVATE);
  ASSERT_EQ(ncActivate.size(), 2u);
  ASSERT_EQ(activate.size(), 2u);
  EXPECT_EQ(ncActivate[0].hwnd, a);
  EXPECT_EQ(ncActivate[0].wParam, 0u);
  EXPECT_EQ(activate[0].wParam, WA_INACTIVE);
  EXPECT_EQ(activate[1].hwnd, b);
  EXPECT_EQ(activate[1].wParam, WA_ACTIVE);
  EXPECT_EQ(activate[1].lParam, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(Messages(nullptr, {WM_KILLFOCUS, WM_SETFOCUS}), (std::vector<UINT>{WM_KILLFOCUS, WM_SETFOCUS}));

  ClearLog();
  // When another application takes activation, no window is left active or focused. b gets
  // deactivation and WM_KILLFOCUS, and no window gets WM_SETFOCUS.
  display_->ActivateOtherApplication();
  EXPECT_EQ(ws_->GetActiveWindow(), nullptr);
  EXPECT_EQ(ws_->GetFocus(), nullptr);
  EXPECT_EQ(Messages(b), (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
}

// The work area is left, top, right, bottom. The maximised WM_SIZE is therefore 1600 wide and 870
// - 30 = 840 high.
TEST_F(WindowLifecycleTest, MaximiseFillsTheWorkAreaAndRestoreGivesTheRectangleBack) {
  display_->SetWorkArea({0, 30, 1600, 870});
  HWND hwnd = Create(100, 100, 400, 300);
  ClearLog();
  ws_->ShowWindow(hwnd, SW_MAXIMIZE);
  WinRect rect;
  ASSERT_TRUE(ws_->GetWindowRect(hwnd, &rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 30);
  EXPECT_EQ(rect.right, 1600);
  EXPECT_EQ(rect.bottom, 870);
  EXPECT_TRUE(ws_->IsZoomed(hwnd));
  auto size = Find(WM_SIZE);
  ASSERT_FALSE(size.empty());
  EXPECT_EQ(size.back().wParam, SIZE_MAXIMIZED);
  EXPECT_EQ(size.back().lParam, MakeLParam(1600, 840));

  // Restoring brings back the rectangle from before maximising: left 100 and right 100 + 400 =
  // 500.
  ws_->ShowWindow(hwnd, SW_RESTORE);
  ASSERT_TRUE(ws_->GetWindowRect(hwnd, &rect));
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.right, 500);
  EXPECT_FALSE(ws_->IsZoomed(hwnd));
  EXPECT_EQ(Find(WM_SIZE).back().wParam, SIZE_RESTORED);
}

// The handler's maxPosition and maxSize replace the work area: 10 + 500 = 510 on the right and 10
// + 400 = 410 at the bottom.
TEST_F(WindowLifecycleTest, AMaximisedSizeChosenInGetMinMaxInfoWins) {
  answer_ = [](const Recorded& r, LRESULT*) {
    if (r.message == WM_GETMINMAXINFO) {
      auto* info = reinterpret_cast<MinMaxInfo*>(r.lParam);
      info->maxPosition = {10, 10};
      info->maxSize = {500, 400};
    }
    return false;
  };
  HWND hwnd = Create(100, 100, 50, 50);
  ws_->ShowWindow(hwnd, SW_MAXIMIZE);
  WinRect rect;
  ws_->GetWindowRect(hwnd, &rect);
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.right, 510);
  EXPECT_EQ(rect.bottom, 410);
}

// Minimising leaves no active window and reports SIZE_MINIMIZED. Restoring activates the window
// again and reports its 100 by 100 size.
TEST_F(WindowLifecycleTest, MinimisingDeactivatesAndRestoringComesBack) {
  HWND hwnd = Create(0, 0, 100, 100);
  ClearLog();
  ws_->ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(ws_->IsIconic(hwnd));
  EXPECT_EQ(ws_->GetActiveWindow(), nullptr);
  EXPECT_EQ(Find(WM_SIZE).back().wParam, SIZE_MINIMIZED);
  ws_->ShowWindow(hwnd, SW_RESTORE);
  EXPECT_FALSE(ws_->IsIconic(hwnd));
  EXPECT_EQ(ws_->GetActiveWindow(), hwnd);
  EXPECT_EQ(Find(WM_SIZE).back().lParam, MakeLParam(100, 100));
}

// The WM_WINDOWPOSCHANGING handler cuts the requested width of 300 to 120, and the client
// rectangle follows the adjusted value. Only the size changed, so WM_SIZE is sent and WM_MOVE is
// not.
TEST_F(WindowLifecycleTest, SetWindowPosLetsTheChangingHandlerAdjustAndReportsOnlyWhatChanged) {
  HWND hwnd = Create(0, 0, 100, 100);
  answer_ = [](const Recorded& r, LRESULT*) {
    if (r.message == WM_WINDOWPOSCHANGING) reinterpret_cast<WindowPos*>(r.lParam)->cx = 120;
    return false;
  };
  ClearLog();
  ASSERT_TRUE(ws_->SetWindowPos(hwnd, nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_EQ(Messages(hwnd, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}));
  WinRect client;
  ws_->GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 120);
}

// The child at 10,20 inside a parent at 100,50 lies at screen 110,70. Mapping the child's origin
// to the screen and then into the parent's client area gives 10,20 again. Hiding the parent makes
// the child invisible even though its own style keeps WS_VISIBLE.
TEST_F(WindowLifecycleTest, ChildCoordinatesAreRelativeToTheParentsClientArea) {
  HWND parent = Create(100, 50, 300, 300);
  HWND child = Create(10, 20, 30, 30, WS_CHILD | WS_VISIBLE, parent);
  WinRect rect;
  ASSERT_TRUE(ws_->GetWindowRect(child, &rect));
  EXPECT_EQ(rect.left, 110);
  EXPECT_EQ(rect.top, 70);
  WinPoint point{0, 0};
  ws_->ClientToScreen(child, &point);
  EXPECT_EQ(point.x, 110);
  ws_->ScreenToClient(parent, &point);
  EXPECT_EQ(point.x, 10);
  EXPECT_EQ(point.y, 20);
  EXPECT_EQ(ws_->GetParent(child), parent);
  ws_->ShowWindow(parent, SW_HIDE);
  EXPECT_FALSE(ws_->IsWindowVisible(child));
}

TEST_F(WindowLifecycleTest, PropertiesUserDataAndStylesKeepTheirValues) {
  HWND hwnd = Create(0, 0, 10, 10);
  int a = 0, b = 0;
  ws_->SetUserData(hwnd, &a);
  EXPECT_EQ(ws_->GetUserData(hwnd), &a);
  EXPECT_TRUE(ws_->SetProp(hwnd, "Control", &b));
  EXPECT_EQ(ws_->GetProp(hwnd, "Control"), &b);
  // RemoveProp returns the value it removes, and after that GetProp finds nothing.
  EXPECT_EQ(ws_->RemoveProp(hwnd, "Control"), &b);
  EXPECT_EQ(ws_->GetProp(hwnd, "Control"), nullptr);
  // Visibility is not a style to set: it stays as ShowWindow left it.
  ws_->SetStyle(hwnd, WS_POPUP | WS_CLIPCHILDREN);
  EXPECT_EQ(ws_->GetStyle(hwnd), WS_POPUP | WS_CLIPCHILDREN | WS_VISIBLE);
  ws_->SetWindowText(hwnd, u"Zorvane");
  EXPECT_EQ(ws_->GetWindowText(hwnd), u"Zorvane");
}

// The topmost window is listed first regardless of creation order, and the rest are listed newest
// first. SetForegroundWindow raises a above b but not above the topmost window.
TEST_F(WindowLifecycleTest, TopLevelWindowsListTheTopmostFirst) {
  HWND a = Create(0, 0, 10, 10);
  HWND top = Create(0, 0, 10, 10, WS_POPUP | WS_VISIBLE, nullptr, "Plain", WS_EX_TOPMOST);
  HWND b = Create(0, 0, 10, 10);
  EXPECT_EQ(ws_->TopLevelWindows(), (std::vector<HWND>{top, b, a}));
  ws_->SetForegroundWindow(a);
  EXPECT_EQ(ws_->TopLevelWindows(), (std::vector<HWND>{top, a, b}));
}

// The default procedure answers HTCLIENT to the hit test and 1 to the two non-client messages. Alt
// held down while F4 is pressed closes the window through the queue, so a Pump is needed before
// the check.
TEST_F(WindowLifecycleTest, DefaultProcedureClosesOnAltF4AndAnswersTheNonClientQueries) {
  HWND hwnd = Create(0, 0, 10, 10);
  EXPECT_EQ(ws_->DefWindowProc(hwnd, WM_NCHITTEST, 0, 0), HTCLIENT);
  EXPECT_EQ(ws_->DefWindowProc(hwnd, WM_NCACTIVATE, 0, 0), 1);
  EXPECT_EQ(ws_->DefWindowProc(hwnd, WM_NCCREATE, 0, 0), 1);
  display_->KeyDown(VK_MENU);
  display_->KeyDown(VK_F4);
  Pump();
  EXPECT_FALSE(ws_->IsWindow(hwnd));
}

}  // namespace
