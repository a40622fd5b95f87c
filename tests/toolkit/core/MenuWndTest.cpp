// Popup menus on the headless display: layout, choosing a row, closing by
// an outside click or deactivation, and a menu outliving nothing it points to.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "HeadlessDialog.h"
#include "PixelProbe.h"
#include "PngFixture.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/TempFolder.h"
#include "toolkit/core/MenuItem.h"
#include "toolkit/core/MenuWnd.h"

namespace NuvexTest {
namespace {

using Nuvex::CString;
using Nuvex::Manager;
using Nuvex::MenuItem;
using Nuvex::MenuWnd;

// Message number the menu is told to post to its owner; OwnerDialog records only this message.
constexpr UINT kCommand = Platform::WM_USER + 77;

// The menu's owner: records every command message it receives.
class OwnerDialog : public TestDialog {
 public:
  // Parameters of one recorded command. The tests expect wParam 0 and the chosen row's id in
  // lParam.
  struct Command {
    WPARAM wParam;
    LPARAM lParam;
  };
  // Records before delegating, so the base dialog still handles every message, including the
  // recorded ones.
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kCommand) commands.push_back({wParam, lParam});
    return TestDialog::OnWindowMessage(msg, wParam, lParam);
  }
  std::vector<Command> commands;
};

// A menu that reports its deletion and can refuse to be created.
class ProbeMenu : public MenuWnd {
 public:
  // Deletion is reported through a flag owned by the fixture, which outlives the menu, so tests
  // can see that the menu deleted itself.
  ProbeMenu(bool* deleted) : MenuWnd(nullptr), deleted_(deleted) {}
  ~ProbeMenu() override { *deleted_ = true; }
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Returning -1 from WM_CREATE makes window creation fail, which drives the failed-Create test.
    if (msg == Platform::WM_CREATE && failCreate) return -1;
    return MenuWnd::OnWindowMessage(msg, wParam, lParam);
  }
  bool failCreate = false;

 private:
  bool* deleted_;
};

class MenuWndTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    owner = std::make_unique<OwnerDialog>();
    ASSERT_NE(owner->Open(nullptr, CRect(100, 100, 700, 600)), nullptr);
    // The owner gets focus and pending messages are pumped, so each menu opens over an active
    // owner.
    owner->SetFocus();
    Manager::PumpMessages();
  }
  void TearDown() override {
    owner.reset();
    HeadlessTest::TearDown();
  }

  // Copy (11), a separator (12), Delete (13), 200 wide at (300, 200), shown.
  ProbeMenu* OpenMenu() {
    auto* menu = new ProbeMenu(&deleted);
    // A Create result other than 1 returns the menu unfilled and unshown, and hwnd is not updated.
    if (menu->Create(owner->GetSafeHwnd(), CPoint{300, 200}, kCommand, 200) != 1) return menu;
    menu->AddMenu(u"Copy", 11, CString());
    menu->AddSeparator(12);
    menu->AddMenu(u"Delete", 13, CString());
    menu->ShowWindow(Platform::SW_SHOW);
    // The handle is kept apart from the object because the menu may delete itself; MenuOpen asks
    // the window system by handle instead of touching the object.
    hwnd = menu->GetSafeHwnd();
    Manager::PumpMessages();
    return menu;
  }
  CPoint RowCentre(MenuWnd* menu, UINT id) {
    // Row rectangles are in client coordinates; the centre is converted to screen coordinates for
    // the display's mouse calls.
    CRect rc = menu->GetControl(id)->GetRect();
    CPoint pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    menu->ClientToScreen(&pt);
    return pt;
  }
  bool MenuOpen() const { return Platform::WindowSystem::Current()->IsWindow(hwnd); }

  std::unique_ptr<OwnerDialog> owner;
  bool deleted = false;
  Nuvex::HWND hwnd = nullptr;
};

TEST_F(MenuWndTest, RowsAndSeparatorsAreStackedBetweenTheMargins) {
  MenuWnd* menu = OpenMenu();
  ASSERT_NE(hwnd, nullptr);
  CRect window;
  menu->GetWindowRect(&window);
  EXPECT_EQ(window, CRect(300, 200, 500, 266));  // 6 + 25 + 4 + 25 + 6
  // Rows are inset 2 pixels on each side. The separator is a 1-pixel strip within the 4 pixels
  // between the rows, inset 6 on the left and 1 on the right.
  EXPECT_EQ(menu->GetControl(11)->GetRect(), CRect(2, 6, 198, 31));
  EXPECT_EQ(menu->GetControl(12)->GetRect(), CRect(6, 32, 199, 33));
  EXPECT_EQ(menu->GetControl(13)->GetRect(), CRect(2, 35, 198, 60));
  EXPECT_TRUE(menu->GetControl(11)->IsClass(u"MenuItem"));

  // A hidden row takes no room; margins of 0 count as 2.
  menu->GetControl(11)->SetVisible(0);
  menu->SetMargin(0, 0);
  // Relayout applies the hidden row and the new margins; the window height then follows the new
  // layout.
  menu->Relayout();
  menu->GetWindowRect(&window);
  EXPECT_EQ(window.Height(), 2 + 4 + 25 + 2);
  EXPECT_TRUE(menu->GetControl(11)->GetRect().IsRectEmpty());
}

TEST_F(MenuWndTest, AMenuWithoutRowsIsJustItsMargins) {
  auto* menu = new ProbeMenu(&deleted);
  ASSERT_EQ(menu->Create(owner->GetSafeHwnd(), CPoint{300, 200}, kCommand, 0), 1);
  menu->ShowWindow(Platform::SW_SHOW);
  Manager::PumpMessages();  // painted without rows and without width
  CRect window;
  menu->GetWindowRect(&window);
  // No rows and a width of 0 leave a window 0 wide and 12 tall: the two 6-pixel margins.
  EXPECT_EQ(window, CRect(300, 200, 300, 212));
  menu->CloseWindow();
  Manager::PumpMessages();
  // CloseWindow ends with the menu deleting itself, as the flag shows.
  EXPECT_TRUE(deleted);
}

TEST_F(MenuWndTest, AClickOnARowPostsItsIdOnceAndCloses) {
  MenuWnd* menu = OpenMenu();
  CPoint row = RowCentre(menu, 13);
  display->Click(row.x, row.y);
  Manager::PumpMessages();
  // Exactly one command, so a click is not reported twice.
  ASSERT_EQ(owner->commands.size(), 1u);
  EXPECT_EQ(owner->commands[0].wParam, 0u);
  EXPECT_EQ(owner->commands[0].lParam, 13);
  EXPECT_FALSE(MenuOpen());
  EXPECT_TRUE(deleted);
}

TEST_F(MenuWndTest, ClosingWithoutAChoicePostsNothing) {
  struct Case {
    const char* how;
    void (*close)(Platform::HeadlessDisplay*, OwnerDialog*);
  };
  // Three ways to close without choosing. The first clicks at (150, 150), which lies on the owner
  // (100..700) but outside the menu. The others activate another application or destroy the owner.
  const Case cases[] = {
      {"click outside", [](Platform::HeadlessDisplay* d, OwnerDialog*) { d->Click(150, 150); }},
      {"another application", [](Platform::HeadlessDisplay* d, OwnerDialog*) { d->ActivateOtherApplication(); }},
      {"owner destroyed", [](Platform::HeadlessDisplay*, OwnerDialog* o) { o->DestroyWindow(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    deleted = false;
    owner->commands.clear();
    // Focus is given back to the owner because the previous case may have moved it.
    owner->SetFocus();
    Manager::PumpMessages();
    OpenMenu();
    ASSERT_TRUE(MenuOpen());
    c.close(display, owner.get());
    Manager::PumpMessages();
    EXPECT_FALSE(MenuOpen());
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(owner->commands.empty());
  }
}

TEST_F(MenuWndTest, PressingARowAndReleasingElsewhereKeepsTheMenuOpen) {
  MenuWnd* menu = OpenMenu();
  auto* row = dynamic_cast<MenuItem*>(menu->GetControl(11));
  CPoint pt = RowCentre(menu, 11);
  display->MoveMouse(pt.x, pt.y);
  display->PressButton(0);
  Manager::PumpMessages();
  EXPECT_EQ(row->GetShownLook(), 2);
  // The release comes 200 pixels below the row, outside the 66-pixel-tall menu, so no row receives
  // it.
  display->MoveMouse(pt.x, pt.y + 200);
  display->ReleaseButton(0);
  Manager::PumpMessages();
  EXPECT_TRUE(owner->commands.empty());
  EXPECT_TRUE(MenuOpen());
  EXPECT_EQ(row->GetShownLook(), 0);
  menu->CloseWindow();
  Manager::PumpMessages();
}

TEST_F(MenuWndTest, ADisabledRowIgnoresClicksAndShowsItsOwnLook) {
  MenuWnd* menu = OpenMenu();
  auto* row = dynamic_cast<MenuItem*>(menu->GetControl(13));
  row->SetEnabled(0);
  EXPECT_EQ(row->GetShownLook(), 3);
  EXPECT_EQ(row->SetCheck(1), 0);
  CPoint pt = RowCentre(menu, 13);
  display->Click(pt.x, pt.y);
  Manager::PumpMessages();
  EXPECT_TRUE(owner->commands.empty());
  EXPECT_TRUE(MenuOpen());
  row->SetEnabled(1);
  EXPECT_EQ(row->GetShownLook(), 0);
  menu->CloseWindow();
  Manager::PumpMessages();
}

TEST_F(MenuWndTest, TheHoveredRowIsHighlightedAndTextIsDrawnOnEveryRow) {
  MenuWnd* menu = OpenMenu();
  CPoint pt = RowCentre(menu, 11);
  display->MoveMouse(pt.x + 80, pt.y);  // near the row's right end, away from the text
  Manager::PumpMessages();
  display->AdvanceClock(100);  // past the window's paint throttle
  Manager::PumpMessages();
  auto rgb = [&](int x, int y) { return display->PixelAt(hwnd, x, y) & 0xFFFFFF; };
  EXPECT_EQ(rgb(190, 18), 0xDCDCDCu);  // hovered row
  EXPECT_EQ(rgb(190, 47), 0x515151u);  // the other row shows the back colour
  // Dark text ink near the middle of each row.
  for (int y : {18, 47}) {
    // Finds the darkest green channel over an 80 x 13 patch around each row's middle. Rows span
    // 6..31 and 35..60, so their middles are 18 and 47. A value under 0x30 means text was drawn on
    // both the highlighted row and the plain one.
    int darkest = 255;
    for (int x = 60; x < 140; ++x) {
      for (int dy = -6; dy <= 6; ++dy) darkest = std::min(darkest, TestSupport::GreenOf(rgb(x, y + dy)));
    }
    EXPECT_LT(darkest, 0x30) << "row at " << y;
  }
  menu->CloseWindow();
  Manager::PumpMessages();
}

TEST_F(MenuWndTest, ABackgroundPictureReplacesTheMenuColours) {
  TestSupport::TempFolder folder;
  std::string back = folder / "menu.png";
  ASSERT_TRUE(TestSupport::WriteSolidPng(back, 40, 40, 0xFF2040A0));
  auto* menu = new ProbeMenu(&deleted);
  ASSERT_EQ(menu->Create(owner->GetSafeHwnd(), CPoint{300, 200}, kCommand, CString::FromUtf8(back), 8, 150, 1), 1);
  menu->AddMenu(u"Copy", 11, CString());
  menu->ShowWindow(Platform::SW_SHOW);
  Manager::PumpMessages();
  // The width given to this Create overload is what GetMenuWidth reports.
  EXPECT_EQ(menu->GetMenuWidth(), 150);
  EXPECT_EQ(display->PixelAt(menu->GetSafeHwnd(), 1, 1), 0xFF2040A0u);     // nine-slice over the whole window
  EXPECT_EQ(display->PixelAt(menu->GetSafeHwnd(), 148, 36), 0xFF2040A0u);  // below the row
  menu->CloseWindow();
  Manager::PumpMessages();
  EXPECT_TRUE(deleted);
}

TEST_F(MenuWndTest, AFailedCreateLeavesTheMenuToItsCreator) {
  auto* menu = new ProbeMenu(&deleted);
  menu->failCreate = true;
  // When WM_CREATE fails, Create returns 0 and the menu does not delete itself; the test deletes
  // it, and the flag confirms that.
  EXPECT_EQ(menu->Create(owner->GetSafeHwnd(), CPoint{300, 200}, kCommand, 200), 0);
  Manager::PumpMessages();
  EXPECT_FALSE(deleted);
  EXPECT_TRUE(owner->commands.empty());
  delete menu;
  EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace NuvexTest
