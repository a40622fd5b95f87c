// A scrolling panel outside any window: layout, wheel scrolling, point
// translation and the pass-through of events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ProbeControl.h"
#include "toolkit/controls/CScrollHorizontal.h"
#include "toolkit/controls/CScrollVertical.h"
#include "toolkit/core/MPanel.h"

namespace NuvexTest {
namespace {

using Nuvex::MPanel;
using ::testing::ElementsAre;

// Each test gets a new 100 x 100 panel with id 5 and a double-click flag of 1, which the first
// test reads back through GetDblClk.
class Panel : public ::testing::Test {
 protected:
  // A 100 x 100 panel at (0, 0) and a way to add 40-pixel rows to it.
  Panel() : panel(new MPanel(&root, 5, CRect(0, 0, 100, 100), 1)) {}
  // The panel is deleted in the destructor body, so root and journal, which the panel and the rows
  // point to, are still alive while it is torn down; the rows themselves are never deleted here.
  ~Panel() override { delete panel; }

  // Rows are 90 pixels wide, so they stop short of the 5-pixel vertical bar that spans x 95 to
  // 100.
  ProbeControl* AddRow(const std::string& name, UINT id, int top, int bottom) {
    auto* row = new ProbeControl(panel, name, id, CRect(0, top, 90, bottom), &journal);
    panel->AddControl(row);
    return row;
  }
  // Four rows down to y = 160, laid out as the page does after filling.
  void FillTallPage() {
    for (int i = 0; i < 4; ++i) AddRow("row" + std::to_string(i), 100 + i, i * 40, i * 40 + 40);
    // Setting the panel's own rect again makes it recompute its virtual height and the visibility
    // of its bars; the extent checks below rely on this call.
    panel->SetRect(panel->GetRect());
  }
  int Position() const { return panel->GetScrollVertical()->GetScrollCurrentPos(); }

  Journal journal;
  RecordingParent root;
  MPanel* panel;
};

TEST_F(Panel, BarsAreTheFirstTwoChildrenWithReservedIds) {
  ASSERT_GE(panel->GetControls().size(), 2u);
  EXPECT_EQ(panel->GetControls()[0], panel->GetScrollVertical());
  EXPECT_EQ(panel->GetControls()[1], panel->GetScrollHorizontal());
  // Ids 1 and 2 belong to the bars, which is why the rows use ids from 100 upward.
  EXPECT_EQ(panel->GetControl(1), panel->GetScrollVertical());
  EXPECT_EQ(panel->GetControl(2), panel->GetScrollHorizontal());
  EXPECT_EQ(panel->GetScrollVertical()->GetRect(), CRect(95, 0, 100, 100));
  EXPECT_EQ(panel->GetScrollHorizontal()->GetRect(), CRect(0, 95, 100, 100));
  EXPECT_EQ(panel->GetDblClk(), 1);
}

TEST_F(Panel, ContentBelowTheBottomShowsTheVerticalBar) {
  FillTallPage();
  // The last row spans 120 to 160, so the extent is 3 * 40 + 40 = 160, past the 100-pixel height,
  // and it also becomes the bar's range.
  EXPECT_EQ(panel->GetVirtualHeight(), 160);
  EXPECT_TRUE(panel->GetScrollVertical()->IsVisible());
  EXPECT_EQ(panel->GetScrollVertical()->GetScrollMaxRange(), 160);
  EXPECT_FALSE(panel->GetScrollHorizontal()->IsVisible());
}

TEST_F(Panel, TheExtentComesFromTheLastChildNotTheLowest) {
  // The first row reaches y = 190, but the row added last ends at 40, so the extent is 40 and fits
  // inside the 100-pixel height.
  AddRow("low", 100, 150, 190);
  AddRow("last", 101, 0, 40);
  panel->SetRect(panel->GetRect());
  EXPECT_EQ(panel->GetVirtualHeight(), 40);
  EXPECT_FALSE(panel->GetScrollVertical()->IsVisible());
}

TEST_F(Panel, WheelMovesByTheStepAndStopsAtBothEndsWithoutRepaint) {
  FillTallPage();
  root.repaints.clear();

  // Direction 1 moves down by one step of 10 from position 0, and the return value 1 means the
  // panel used the wheel.
  EXPECT_EQ(panel->OnScroll(1, 1, {10, 10}), 1);
  EXPECT_EQ(Position(), 10);
  EXPECT_FALSE(root.repaints.empty());

  // From 155 a step would reach 165, so the position is clamped to the range of 160; a further
  // step at that end still returns 1 but requests no repaint.
  panel->GetScrollVertical()->SetScrollCurrentPos(155);
  EXPECT_EQ(panel->OnScroll(1, 1, {10, 10}), 1);
  EXPECT_EQ(Position(), 160);
  root.repaints.clear();
  EXPECT_EQ(panel->OnScroll(1, 1, {10, 10}), 1);
  EXPECT_EQ(Position(), 160);
  EXPECT_TRUE(root.repaints.empty());

  // Direction 0 scrolls up; from 5, a step of 10 is clamped at 0.
  panel->GetScrollVertical()->SetScrollCurrentPos(5);
  EXPECT_EQ(panel->OnScroll(1, 0, {10, 10}), 1);
  EXPECT_EQ(Position(), 0);
  root.repaints.clear();
  EXPECT_EQ(panel->OnScroll(1, 0, {10, 10}), 1);
  EXPECT_EQ(Position(), 0);
  EXPECT_TRUE(root.repaints.empty());
}

TEST_F(Panel, APanelWhoseContentFitsLeavesTheWheelToOthers) {
  AddRow("only", 100, 0, 40);
  panel->SetRect(panel->GetRect());
  // Content 40 pixels tall fits, so the panel returns 0 and leaves the wheel to whatever holds it.
  EXPECT_EQ(panel->OnScroll(1, 1, {10, 10}), 0);
}

TEST_F(Panel, ScrolledContentIsHitWhereItIsShown) {
  FillTallPage();
  panel->GetScrollVertical()->SetScrollCurrentPos(160);  // fully down
  // At the full range of 160 the content is shifted by 160 - 100 = 60 pixels.
  EXPECT_EQ(panel->GetVerticalOffset(), 60);

  // The point (10, 50) plus the offset of 60 becomes content point (10, 110), inside row2 at 80 to
  // 120. Moves are logged by all four rows, while the button down and up reach only row2.
  panel->OnMouseMove(0, {10, 50});
  panel->OnLButtonDown(0, {10, 50});
  panel->OnLButtonUp(0, {10, 50});
  EXPECT_THAT(journal, ElementsAre("row0 move (10,110)", "row1 move (10,110)", "row2 move (10,110)",
                                   "row3 move (10,110)", "row2 down (10,110)", "row2 up (10,110)"));
}

TEST_F(Panel, EventsOfChildrenPassThroughWithTheirOwnIds) {
  FillTallPage();
  // Unscrolled, y = 50 falls in row1 at 40 to 80. The move produces no event, and the press and
  // the click reach root carrying the row's own id, 101.
  panel->OnMouseMove(0, {10, 50});
  panel->OnLButtonDown(0, {10, 50});
  panel->OnLButtonUp(0, {10, 50});
  ASSERT_EQ(root.events.size(), 2u);
  EXPECT_EQ(root.events[0].id, 101u);
  EXPECT_EQ(root.events[0].code, Nuvex::Press);
  EXPECT_EQ(root.events[1].id, 101u);
  EXPECT_EQ(root.events[1].code, Nuvex::Click);
}

TEST_F(Panel, DisablingCascadesToChildren) {
  FillTallPage();
  panel->SetEnabled(0);
  // GetControls includes both bars, so the bars are checked along with the rows.
  for (MControl* child : panel->GetControls()) EXPECT_FALSE(child->IsEnabled());
  panel->SetEnabled(1);
  for (MControl* child : panel->GetControls()) EXPECT_TRUE(child->IsEnabled());
}

TEST_F(Panel, ItsFactoryCreatesOnlyItsOwnClassesThatExist) {
  // A created control has the panel as its parent and is appended to GetControls; CreateArea puts
  // its result in a separate list of its own.
  auto* text = panel->CreateControl(u"MText", 300, CRect(0, 0, 10, 10), u"hello", 1, 1);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetParantObject(), panel);
  EXPECT_EQ(panel->GetControls().back(), text);
  MControl* area = panel->CreateArea(u"MText", 301, CRect(), u"", 1, 1);
  ASSERT_EQ(panel->GetAreaControls().size(), 1u);
  EXPECT_EQ(panel->GetAreaControls().front(), area);

  std::size_t before = panel->GetControls().size();
  // Neither name yields a control, and neither failure adds anything to the child list.
  EXPECT_EQ(panel->CreateControl(u"CDeviceState", 302, CRect(), u"", 1, 1), nullptr);  // dialogs only
  EXPECT_EQ(panel->CreateControl(u"NoSuchClass", 303, CRect(), u"", 1, 1), nullptr);
  EXPECT_EQ(panel->GetControls().size(), before);
}

}  // namespace
}  // namespace NuvexTest
