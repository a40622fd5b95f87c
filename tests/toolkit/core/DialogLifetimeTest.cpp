// Creation, destruction order, re-creation, and a panel inside a dialog.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "HeadlessDialog.h"
#include "toolkit/core/MPanel.h"

namespace NuvexTest {
namespace {

using Nuvex::Manager;
using ::testing::ElementsAre;

class DialogLifetime : public HeadlessTest {};

// Checks the teardown order: the window's destroy, then areas, then the timers, then controls in
// list order, with the post-nc-destroy step last.
TEST_F(DialogLifetime, DestructionStopsTimersThenDeletesAreasThenControls) {
  Journal journal;
  TestDialog dialog(&journal);
  dialog.build = [&](TestDialog& d) {
    d.Add("a", 1, CRect(0, 0, 10, 10));
    d.Add("b", 2, CRect(0, 0, 10, 10));
    auto* area = new ProbeControl(&d, "area", 3, CRect(0, 0, 10, 10), &journal);
    d.GetPaintManager().AddArea(area);
  };
  ASSERT_NE(dialog.Open(), nullptr);
  MControl* a = dialog.GetControl(1);
  ASSERT_EQ(dialog.GetPaintManager().SetTimer(a, 1, 10), 1);
  // The control sees its timer already gone when it is deleted.
  static_cast<ProbeControl*>(a)->onDestroy = [&] {
    journal.push_back(dialog.GetPaintManager().SetTimer(a, 2, 10) == 0 ? "timers stopped" : "timers alive");
  };

  dialog.DestroyWindow();
  // Both the control list and the manager's window registration are empty afterwards.
  EXPECT_THAT(journal, ElementsAre("dialog destroy", "area deleted", "timers stopped", "a deleted", "b deleted",
                                   "dialog post-nc-destroy"));
  EXPECT_TRUE(dialog.GetControls().empty());
  EXPECT_FALSE(Manager::HasWnd(&dialog));
}

TEST_F(DialogLifetime, ADialogCanBeCreatedAgainAfterItsWindowWent) {
  int builds = 0;
  TestDialog dialog;
  dialog.build = [&](TestDialog& d) {
    ++builds;
    d.Add("a", 1, CRect(0, 0, 10, 10));
  };
  Nuvex::HWND first = dialog.Open();
  ASSERT_NE(first, nullptr);
  // Opening again while the window exists returns the same handle without running build a second
  // time.
  EXPECT_EQ(dialog.Open(), first);  // exists: the same handle, no second build
  dialog.DestroyWindow();
  Nuvex::HWND second = dialog.Open();
  ASSERT_NE(second, nullptr);
  // After the window is gone, Open builds again; the paint manager moves to the new handle, and
  // only the new build's single control remains.
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(dialog.GetPaintManager().GetPaintWnd(), second);
  EXPECT_EQ(dialog.GetControls().size(), 1u);
}

TEST_F(DialogLifetime, DeletingTheDialogObjectClosesItsWindow) {
  Journal journal;
  {
    TestDialog dialog(&journal);
    ASSERT_NE(dialog.Open(), nullptr);
    dialog.Add("a", 1, CRect(0, 0, 10, 10));
    dialog.InvalidateRect(nullptr, 0);
    // A repaint and a posted message are still pending when the object goes out of scope.
    dialog.PostMessageW(Platform::WM_USER, 0, 0);
  }
  // The window and its controls went with the object; what was queued for
  // it finds nothing to call.
  EXPECT_THAT(journal, ElementsAre("a deleted"));
  // The pending messages are pumped after the object is gone; the test expects them to find no
  // target.
  Manager::PumpMessages();
}

TEST_F(DialogLifetime, EventsInsideAPanelReachTheDialogWithTheInnerId) {
  Journal journal;
  TestDialog dialog(&journal);
  ProbeControl* row = nullptr;
  Nuvex::MPanel* page = nullptr;
  dialog.build = [&](TestDialog& d) {
    // Panel 500 holds row 501; only the panel is added to the manager, and row still gets the
    // manager and is found by id through it.
    page = new Nuvex::MPanel(&d, 500, CRect(0, 0, 200, 150), 1);
    row = new ProbeControl(page, "row", 501, CRect(10, 10, 100, 40), &journal);
    page->AddControl(row);
    d.GetPaintManager().AddControl(page);
  };
  ASSERT_NE(dialog.Open(), nullptr);
  EXPECT_EQ(row->GetManager(), &dialog.GetPaintManager());
  EXPECT_EQ(dialog.GetControl(501), row);

  // (20,20) is inside both the panel and row (10,10)-(100,40); both notifications carry row's id
  // 501, not the panel's 500.
  CPoint s = dialog.Screen({20, 20});
  display->Click(s.x, s.y);
  Manager::PumpMessages();
  ASSERT_EQ(dialog.events.size(), 2u);
  EXPECT_EQ(dialog.events[0].id, 501u);
  EXPECT_EQ(dialog.events[1].id, 501u);
  EXPECT_EQ(dialog.events[1].code, Nuvex::Click);
  EXPECT_EQ(dialog.GetPaintManager().GetFocusControl(), row);
}

TEST_F(DialogLifetime, OtherThreadsEndAModalDialogByPosting) {
  TestDialog dialog;
  ASSERT_NE(dialog.Open(), nullptr);
  // The worker only posts: an invalidate and DoYes, whose result, 6, ends the modal loop on this
  // thread.
  std::thread worker([&] {
    dialog.InvalidateRect(nullptr, 0);
    dialog.DoYes();
  });
  EXPECT_EQ(dialog.ShowModal(), 6u);
  worker.join();
}

// A dialog that was never opened has no window, so every wrapper returns its failure value: -1 for
// the text length, 0 for the others.
TEST_F(DialogLifetime, WrappersOfAMissingWindowAnswerNothing) {
  TestDialog dialog;
  CRect rc;
  EXPECT_EQ(dialog.GetWindowTextLengthW(), -1);
  EXPECT_EQ(dialog.GetClientRect(&rc), 0);
  EXPECT_EQ(dialog.ModifyStyle(0, Platform::WS_VISIBLE), 0);
  EXPECT_EQ(dialog.PostMessageW(Platform::WM_NULL, 0, 0), 0);
  EXPECT_EQ(dialog.SetTimer(1, 10), 0u);
  EXPECT_EQ(dialog.DestroyWindow(), 0);
}

}  // namespace
}  // namespace NuvexTest
