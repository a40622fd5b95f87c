// The column of text tabs: release over a row (also the selected one),
// silent program selection and its pages, the hand cursor, bad indexes, and
// the highlight drawn into a buffer.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "../core/PngFixture.h"
#include "ButtonDialog.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/TempFolder.h"
#include "toolkit/controls/CTabCtrl1.h"
#include "toolkit/controls/MTabLayout.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/PaintManager.h"

namespace NuvexTest {
namespace {

using Nuvex::CString;
using Nuvex::CTabCtrl1;
using Nuvex::MTabLayout;

constexpr UINT kColumn = 33;
// Page ids start here, so page i gets 200 + i, well clear of the column's id 33.
constexpr UINT kFirstPage = 200;
// Build names row i from this array, so it has names for at most three rows.
const char16_t* const kRowNames[] = {u"General", u"Keys", u"About"};

class TabColumnTest : public ButtonInputTest {
 protected:
  // Three rows in (10, 10)-(130, 190) with room below them, each with a
  // hidden page.
  void Build(int rows = 3) {
    // The rect runs to y 195, five pixels past three 60-pixel rows ending at 190, so a point such
    // as (70, 192) lies on the control but in no row.
    column = dialog->Put(new CTabCtrl1(dialog.get(), kColumn, CRect(10, 10, 130, 195), 1, 1));
    for (int i = 0; i < rows; ++i) {
      // Every page starts hidden and shares one rect beside the column, so VisiblePages reports
      // which row's page the column has shown.
      pages.push_back(dialog->Put(new MTabLayout(dialog.get(), kFirstPage + i, CRect(140, 10, 290, 190), 0)));
      // AddItem returns the new row's index, 0, 1, 2 in turn; the value i * 10 is read back later,
      // for example 20 for row 2.
      EXPECT_EQ(column->AddItem(kRowNames[i], i * 10, pages.back()), i);
    }
  }
  // x 70 is the middle of 10..130, and +30 is half a 60-pixel row, so row 1 gives (70, 100), the
  // middle of 70..130.
  static CPoint InRow(int row) { return CPoint(70, 10 + row * CTabCtrl1::kRowHeight + 30); }
  std::vector<int> VisiblePages() const {
    std::vector<int> shown;
    for (size_t i = 0; i < pages.size(); ++i) {
      if (pages[i]->IsVisible()) shown.push_back(static_cast<int>(i));
    }
    return shown;
  }

  CTabCtrl1* column = nullptr;
  std::vector<Nuvex::MControl*> pages;
};

TEST_F(TabColumnTest, RowsAreSixtyPixelsFromTheTop) {
  Build();
  // Rows stack down from the control's top at 60 pixels each and span its full width.
  EXPECT_EQ(column->GetItemRect(0), CRect(10, 10, 130, 70));
  EXPECT_EQ(column->GetItemRect(2), CRect(10, 130, 130, 190));
  column->SetRect(CRect(20, 40, 100, 300));
  // After SetRect, row 1 starts at the new top 40 plus 60 and takes the new width 20..100.
  EXPECT_EQ(column->GetItemRect(1), CRect(20, 100, 100, 160));
}

TEST_F(TabColumnTest, ReleaseOverARowSelectsItAndClicksAgainWhenSelected) {
  Build();
  // Selecting with the pointer shows page 1 and hides the rest.
  ClickAt(InRow(1));
  EXPECT_EQ(column->GetSelectItem(), 1);
  EXPECT_THAT(VisiblePages(), ElementsAre(1));
  ClickAt(InRow(1));
  ClickAt(InRow(0));
  // A release over the already selected row still notifies; each note's third value follows the
  // clicked row, 1, 1, 0, while every wParam is 0.
  EXPECT_THAT(dialog->notes, ElementsAre(Note{kColumn, Click, 1}, Note{kColumn, Click, 1}, Note{kColumn, Click, 0}));
  EXPECT_THAT(dialog->wParams, ElementsAre(0u, 0u, 0u));
  EXPECT_THAT(VisiblePages(), ElementsAre(0));
}

TEST_F(TabColumnTest, ReleaseBelowTheRowsSendsNothing) {
  Build();
  // y 192 is on the control but below the last row, which ends at 190.
  ClickAt(CPoint(70, 192));
  EXPECT_TRUE(dialog->notes.empty());
  EXPECT_EQ(column->GetSelectItem(), -1);
}

TEST_F(TabColumnTest, ProgramSelectionIsSilentAndShowsOnePage) {
  Build();
  // Pages 0 and 2 are shown by hand to check that selecting row 1 hides them.
  pages[0]->SetVisible(1);
  pages[2]->SetVisible(1);
  EXPECT_EQ(column->SetSelectItem(1), 1);
  EXPECT_THAT(VisiblePages(), ElementsAre(1));
  // Repeating the current row and indexes outside 0..2, including the int limits, each return 1
  // and leave page 1 the only one shown.
  for (int index : {1, -1, 3, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(column->SetSelectItem(index), 1);
  }
  EXPECT_THAT(VisiblePages(), ElementsAre(1));
  EXPECT_TRUE(dialog->notes.empty());
}

TEST_F(TabColumnTest, SetItemTextOutsideTheRowsChangesNothing) {
  Build();
  for (int index : {-1, 3, 4, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(index);
    // Each index outside 0..2 returns 0 and leaves every row's text as it was.
    EXPECT_EQ(column->SetItemText(index, u"Changed"), 0);
  }
  for (int i = 0; i < 3; ++i) EXPECT_NE(column->GetItemText(i), CString(u"Changed"));
  EXPECT_EQ(column->SetItemText(2, u"About"), 1);
  EXPECT_EQ(column->GetItemText(2), CString(u"About"));
  // Reads outside the rows return an empty string and a null page instead of failing.
  EXPECT_EQ(column->GetItemText(-1), CString());
  EXPECT_EQ(column->GetItemValue(2), 20);
  EXPECT_EQ(column->GetItemPage(3), nullptr);
}

TEST_F(TabColumnTest, HandOverARowArrowElsewhere) {
  Build();
  MoveTo(InRow(2));
  EXPECT_EQ(column->GetHoverItem(), 2);
  EXPECT_EQ(Cursor(), static_cast<int>(Platform::CursorShape::Hand));
  // (70, 192) is on the column but in no row, so hover goes back to -1 and the arrow returns.
  MoveTo(CPoint(70, 192));
  EXPECT_EQ(column->GetHoverItem(), -1);
  EXPECT_EQ(Cursor(), static_cast<int>(Platform::CursorShape::Arrow));
}

TEST_F(TabColumnTest, ClearListForgetsHoverAndSelection) {
  Build();
  ClickAt(InRow(0));
  // ClearList drops the rows together with the hover and selection indexes, so no stale index
  // points past an empty list.
  column->ClearList();
  EXPECT_EQ(column->GetItemCount(), 0);
  EXPECT_EQ(column->GetSelectItem(), -1);
  EXPECT_EQ(column->GetHoverItem(), -1);
  dialog->notes.clear();
  ClickAt(InRow(0));
  EXPECT_TRUE(dialog->notes.empty());
}

TEST_F(TabColumnTest, HandlerRemovingTheColumnOnClick) {
  Build();
  dialog->onEvent = [&](UINT, UINT code) {
    // The handler removes the column while it is still sending its own Click.
    if (code == Click) dialog->GetPaintManager().RemoveControl(column);
  };
  ClickAt(InRow(1));
  EXPECT_EQ(dialog->GetControl(kColumn), nullptr);
  // A move after the removal checks that pointer handling goes on with the column gone.
  MoveTo(InRow(2));
}

// The hovered and the selected row lie on the control's picture; the
// others show what lies beneath.
TEST(TabColumnFace, HoveredAndSelectedRowsAreHighlighted) {
  TestSupport::TempFolder folder;
  std::string face = folder / "row.png";
  // A solid 24 x 24 picture makes any highlighted row show this one colour.
  ASSERT_TRUE(TestSupport::WriteSolidPng(face, 24, 24, 0xFF2040C0));
  RecordingParent parent;
  Nuvex::PaintManager manager;
  // The column hangs off a RecordingParent and a bare PaintManager, not a dialog, so Draw is
  // called directly.
  CTabCtrl1 column(&parent, kColumn, CRect(0, 0, 100, 200), 1, 1);
  column.SetManager(&manager);
  ASSERT_EQ(column.SetImage(CString::FromUtf8(face).GetString(), 1), 1);
  for (const char16_t* name : {u"General", u"About", u"More"}) column.AddItem(name, 0, nullptr);
  column.SetSelectItem(0);
  // y 150 falls in row 2 (120..180), so the hovered and selected rows differ.
  column.OnControlMouseMove(0, CPoint(50, 150));
  ASSERT_EQ(column.GetHoverItem(), 2);

  Nuvex::MDC dc(120, 220);
  // The buffer is larger than the control, so pixels the control leaves alone stay opaque black.
  dc.Fill(CRect(0, 0, 120, 220), 0xFF000000);
  Nuvex::HDC hdc = &dc;
  column.Draw(hdc, CRect(0, 0, 120, 220));
  // A point near each row's left edge, clear of its centred name.
  EXPECT_EQ(dc.PixelAt(3, 30) & 0xFFFFFF, 0x2040C0u);
  // Row 1 is neither hovered nor selected; it is compared with alpha included, so nothing may be
  // drawn there.
  EXPECT_EQ(dc.PixelAt(3, 90), 0xFF000000u);
  EXPECT_EQ(dc.PixelAt(3, 150) & 0xFFFFFF, 0x2040C0u);
  // Below the rows nothing is drawn.
  EXPECT_EQ(dc.PixelAt(3, 190), 0xFF000000u);
}

}  // namespace
}  // namespace NuvexTest
