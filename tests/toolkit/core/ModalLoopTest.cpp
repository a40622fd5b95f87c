// ShowModal: results of the ways a dialog ends, nesting, owners and quit.
#include <gtest/gtest.h>

#include "HeadlessDialog.h"

namespace NuvexTest {
namespace {

using Nuvex::Manager;

class ModalLoop : public HeadlessTest {};

TEST_F(ModalLoop, EachWayOfEndingGivesItsResult) {
  struct Case {
    const char* name;
    void (*end)(TestDialog&);
    Nuvex::UINT result;
  };
  const Case cases[] = {
      {"DoOK", [](TestDialog& d) { d.DoOK(); }, 1},
      {"DoCancel", [](TestDialog& d) { d.DoCancel(); }, 2},
      {"DoClose", [](TestDialog& d) { d.DoClose(); }, 2},
      {"DoYes", [](TestDialog& d) { d.DoYes(); }, 6},
      {"DoNo", [](TestDialog& d) { d.DoNo(); }, 7},
      {"WM_CLOSE", [](TestDialog& d) { d.PostMessageW(Platform::WM_CLOSE, 42, 0); }, 42},
      {"DestroyWindow", [](TestDialog& d) { d.DestroyWindow(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDialog dialog;
    ASSERT_NE(dialog.Open(), nullptr);
    // Ended from inside the loop, as a click handler would.
    ASSERT_NE(dialog.SetTimer(1, 10), 0u);
    dialog.onTimer = [&](UINT) { c.end(dialog); };
    EXPECT_EQ(dialog.ShowModal(), c.result);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  }
}

TEST_F(ModalLoop, ADialogWithoutAWindowReturnsMinusOne) {
  TestDialog dialog;
  // ShowModal on a dialog that was never opened returns -1, cast to the unsigned UINT.
  EXPECT_EQ(dialog.ShowModal(), static_cast<Nuvex::UINT>(-1));
}

TEST_F(ModalLoop, NestedDialogsDisableTheirOwnersAndEndInnermostFirst) {
  TestDialog outer;
  ASSERT_NE(outer.Open(), nullptr);
  TestDialog inner;
  Nuvex::UINT innerResult = 0;
  bool outerEnabledDuringInner = true;
  outer.SetTimer(1, 10);
  outer.onTimer = [&](UINT) {
    // The timer is killed first so it cannot fire again while the nested inner loop runs.
    outer.KillTimer(1);
    ASSERT_NE(inner.Open(outer.GetSafeHwnd()), nullptr);
    inner.SetTimer(2, 10);
    inner.onTimer = [&](UINT) {
      // The owner's enabled state is sampled from inside the inner loop.
      outerEnabledDuringInner = outer.IsWindowEnabled();
      inner.DoYes();
    };
    innerResult = inner.ShowModal();
    // Runs only after the inner ShowModal has returned, so the inner dialog ends first.
    outer.DoNo();
  };
  EXPECT_EQ(outer.ShowModal(), 7u);
  EXPECT_EQ(innerResult, 6u);
  EXPECT_FALSE(outerEnabledDuringInner);
}

TEST_F(ModalLoop, TheOwnerIsEnabledAgainAfterTheLoop) {
  TestDialog owner;
  ASSERT_NE(owner.Open(), nullptr);
  TestDialog box;
  ASSERT_NE(box.Open(owner.GetSafeHwnd()), nullptr);
  // The dialog is ended before ShowModal is entered, yet it still yields its result, 1, and the
  // owner is enabled again.
  box.DoOK();
  EXPECT_EQ(box.ShowModal(), 1u);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(ModalLoop, AQuitEndsTheLoopAndReachesTheOuterLoopToo) {
  TestDialog dialog;
  ASSERT_NE(dialog.Open(), nullptr);
  // A quit posted before the loop makes ShowModal return 0 and leaves the window alive. The quit
  // reaches the outer MessageLoop, which returns its code, 3.
  Manager::PostQuitMessage(3);
  EXPECT_EQ(dialog.ShowModal(), 0u);
  EXPECT_NE(dialog.GetSafeHwnd(), nullptr);  // the window stays
  EXPECT_EQ(Manager::MessageLoop(), 3);
}

TEST_F(ModalLoop, ACloseHandlerMayRefuseByOverridingTheCloseRequest) {
  struct Stubborn : TestDialog {
    int asked = 0;
    LRESULT OnUserCloseWindow(WPARAM wParam, LPARAM lParam) override {
      if (++asked == 1) return 1;  // not yet
      return TestDialog::OnUserCloseWindow(wParam, lParam);
    }
  } dialog;
  ASSERT_NE(dialog.Open(), nullptr);
  // The first close request is refused, so the later DoOK decides: result 1 after two requests.
  dialog.DoCancel();
  dialog.DoOK();
  EXPECT_EQ(dialog.ShowModal(), 1u);
  EXPECT_EQ(dialog.asked, 2);
}

// A dialog that refuses a close in PreTranslateMessage stays modal: its
// owner is not given its input back and the refused close is no result.
TEST_F(ModalLoop, ACloseConsumedBeforeTheLoopLooksAtItNeitherEndsItNorFreesTheOwner) {
  struct Refusing : TestDialog {
    bool refuse = true;
    int PreTranslateMessage(Nuvex::MSG* msg) override {
      // Swallows only a WM_CLOSE aimed at this dialog, and only while refuse is set.
      if (refuse && msg->message == Platform::WM_CLOSE && msg->hwnd == GetSafeHwnd()) return 1;
      return TestDialog::PreTranslateMessage(msg);
    }
  };
  TestDialog owner;
  ASSERT_NE(owner.Open(), nullptr);
  Refusing box;
  ASSERT_NE(box.Open(owner.GetSafeHwnd()), nullptr);
  bool ownerEnabledAfterRefusal = true;
  box.SetTimer(1, 10);
  box.onTimer = [&](UINT) {
    box.KillTimer(1);
    ownerEnabledAfterRefusal = owner.IsWindowEnabled();
    box.refuse = false;
    box.PostMessageW(Platform::WM_CLOSE, 4, 0);
  };
  // This close, with wParam 3, is posted before the loop and refused. The timer's close with 4
  // ends the loop, so 4 is the result.
  box.PostMessageW(Platform::WM_CLOSE, 3, 0);
  EXPECT_EQ(box.ShowModal(), 4u);
  EXPECT_FALSE(ownerEnabledAfterRefusal);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

}  // namespace
}  // namespace NuvexTest
