// Which windows are popups, and when a refused popup grab is tried again;
// both decided without a display.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/window/GrabRetry.h"
#include "platform/window/WindowRecord.h"
#include "tests/platform/window/HeadlessWindowFixture.h"

namespace {

using namespace Platform;
using PlatformTest::HeadlessWindowTest;

TEST(WindowKind, OnlyTheCreationKindMakesAPopupNeverTheStyle) {
  struct Case {
    const char* what;
    UINT style;
    UINT exStyle;
    bool owned;
    WindowKind kind;
    bool popup;
    bool takesFocus;
  };
  const Case cases[] = {
      {"owned tool window (a message box)", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, true, WindowKind::Managed,
       false, false},
      {"owned popup-style dialog", WS_POPUP | WS_VISIBLE, 0, true, WindowKind::Managed, false, false},
      {"unowned tool window", WS_POPUP, WS_EX_TOOLWINDOW, false, WindowKind::Managed, false, false},
      {"menu", 0x80B, WS_EX_TOOLWINDOW, true, WindowKind::Popup, true, false},
      {"plain-styled popup", 0, 0, false, WindowKind::Popup, true, false},
      {"popup holding an edit", WS_POPUP, 0, true, WindowKind::FocusPopup, true, true},
      {"child asking to be a popup", WS_CHILD, WS_EX_TOOLWINDOW, false, WindowKind::FocusPopup, false, false},
  };
  for (const Case& c : cases) {
    WindowRecord record;
    record.style = c.style;
    record.exStyle = c.exStyle;
    record.owner = c.owned ? reinterpret_cast<HWND>(std::uintptr_t{8}) : nullptr;
    record.kind = c.kind;
    EXPECT_EQ(record.IsPopup(), c.popup) << c.what;
    EXPECT_EQ(record.TakesFocus(), c.takesFocus) << c.what;
  }
}

using WindowKindCreationTest = HeadlessWindowTest;

TEST_F(WindowKindCreationTest, CreationKeepsTheKindForTopLevelWindowsAndChildrenStayManaged) {
  ASSERT_TRUE(ws_->RegisterClass("Kinds", 0, [](HWND h, UINT m, WPARAM w, LPARAM l) {
    return WindowSystem::Current()->DefWindowProc(h, m, w, l);
  }));
  HWND owner = Create(0, 0, 200, 200);
  HWND dialog = ws_->CreateWindowEx(WS_EX_TOOLWINDOW, "Kinds", u"box", WS_POPUP, 10, 10, 50, 50, owner, nullptr);
  HWND menu = ws_->CreateWindowEx(0, "Kinds", u"menu", WS_POPUP, 10, 10, 50, 50, owner, nullptr, WindowKind::Popup);
  HWND rename =
      ws_->CreateWindowEx(0, "Kinds", u"rename", WS_POPUP, 10, 10, 50, 50, owner, nullptr, WindowKind::FocusPopup);
  HWND child = ws_->CreateWindowEx(0, "Kinds", u"child", WS_CHILD, 1, 1, 5, 5, owner, nullptr, WindowKind::FocusPopup);
  ASSERT_TRUE(dialog && menu && rename && child);
  EXPECT_EQ(ws_->GetWindowKind(owner), WindowKind::Managed);
  EXPECT_EQ(ws_->GetWindowKind(dialog), WindowKind::Managed);
  EXPECT_EQ(ws_->GetWindowKind(menu), WindowKind::Popup);
  EXPECT_EQ(ws_->GetWindowKind(rename), WindowKind::FocusPopup);
  EXPECT_EQ(ws_->GetWindowKind(child), WindowKind::Managed);
  ws_->DestroyWindow(menu);
  EXPECT_EQ(ws_->GetWindowKind(menu), WindowKind::Managed);
}

// Tries at 0, 20, ... 300 ms after the first refusal, then none: the loop's
// wait is bounded only while a try is scheduled.
TEST(GrabRetry, TriesEveryIntervalWithinTheSpanThenLeavesTheLoopIdle) {
  for (std::uint32_t start : {1000u, 0xFFFFFFF0u}) {  // also across the tick counter's wrap
    GrabRetry retry;
    EXPECT_FALSE(retry.Pending());
    EXPECT_EQ(retry.Timeout(start, -1), -1);
    std::vector<std::uint32_t> tries;
    std::uint32_t now = start;
    while (tries.size() < 100 && retry.Refused(now)) {  // bounded should the span never end
      EXPECT_EQ(retry.Timeout(now, -1), 20);
      EXPECT_EQ(retry.Timeout(now, 5), 5);
      EXPECT_FALSE(retry.Due(now + 19));
      now += 20;
      ASSERT_TRUE(retry.Due(now));
      EXPECT_EQ(retry.Timeout(now + 7, 100), 0);  // overdue: look at once
      tries.push_back(now - start);
    }
    ASSERT_EQ(tries.size(), 15u) << start;
    EXPECT_EQ(tries.front(), 20u);
    EXPECT_EQ(tries.back(), 300u);
    EXPECT_FALSE(retry.Pending());
    EXPECT_FALSE(retry.Due(now + 1000));
    EXPECT_EQ(retry.Timeout(now, -1), -1);
  }
}

TEST(GrabRetry, ALateTryStillEndsWithTheSpanAndAStopStartsAFreshOne) {
  GrabRetry retry;
  ASSERT_TRUE(retry.Refused(0));
  // The loop was busy: the try runs late, and the span counts from the first refusal.
  ASSERT_TRUE(retry.Refused(250));
  EXPECT_TRUE(retry.Due(270));
  EXPECT_FALSE(retry.Refused(290));
  EXPECT_FALSE(retry.Pending());
  // Given up: a later refusal (another popup) has a span of its own.
  EXPECT_TRUE(retry.Refused(5000));
  retry.Stop();
  EXPECT_FALSE(retry.Pending());
  EXPECT_EQ(retry.Timeout(5000, 40), 40);
  EXPECT_TRUE(retry.Refused(6000));
  EXPECT_TRUE(retry.Refused(6280));
}

}  // namespace
