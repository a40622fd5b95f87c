// Which toolkit windows are popups: menus, popup windows and bubbles by
// their class, a dialog only when asked before Create, never by its styles.
#include <gtest/gtest.h>

#include <memory>

#include "HeadlessDialog.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/core/MAirBladder.h"
#include "toolkit/core/MPopupWnd.h"
#include "toolkit/core/MenuWnd.h"

namespace NuvexTest {
namespace {

using Nuvex::Manager;
using Nuvex::WindowKind;

// Reads the kind the platform window system records for the handle, apart from the kind the
// toolkit object keeps.
Platform::WindowKind KindOf(Nuvex::HWND hwnd) {
  return Platform::WindowSystem::Current()->GetWindowKind(hwnd);
}

class PopupWindows : public HeadlessTest {
 protected:
  // The headless base is set up first, then the owner dialog is opened as a top-level window that
  // every test can use as a parent.
  void SetUp() override {
    HeadlessTest::SetUp();
    owner = std::make_unique<TestDialog>();
    ASSERT_NE(owner->Open(), nullptr);
  }
  void TearDown() override {
    // The owner window is closed before the base class tears down.
    owner.reset();
    HeadlessTest::TearDown();
  }

  std::unique_ptr<TestDialog> owner;
};

TEST_F(PopupWindows, OwnedDialogsAreManagedWhateverTheirStyles) {
  EXPECT_EQ(KindOf(owner->GetSafeHwnd()), Platform::WindowKind::Managed);
  // A message box's styles: popup, topmost, tool window.
  TestDialog box;
  // The box is given a message box's popup, topmost and tool-window styles, yet both the toolkit
  // and the platform report it as Managed.
  ASSERT_NE(box.Create(owner->GetSafeHwnd(), u"MessageBox", 0x96000000, 0x80 | 0x8, CRect(10, 10, 440, 240)), nullptr);
  EXPECT_EQ(box.GetWindowKind(), WindowKind::Managed);
  EXPECT_EQ(KindOf(box.GetSafeHwnd()), Platform::WindowKind::Managed);
}

TEST_F(PopupWindows, MenusPopupWindowsAndBubblesArePopups) {
  auto* menu = new Nuvex::MenuWnd(nullptr);  // deletes itself with its window
  // Create returns 1 on success.
  ASSERT_EQ(menu->Create(owner->GetSafeHwnd(), CPoint{300, 200}, Nuvex::WM_USER + 1, 100), 1);
  EXPECT_EQ(KindOf(menu->GetSafeHwnd()), Platform::WindowKind::Popup);

  Nuvex::MPopupWnd dropDown;
  ASSERT_NE(dropDown.Create(owner->GetSafeHwnd(), u"", 0x80000000, 0, CRect(0, 0, 50, 50)), nullptr);
  EXPECT_EQ(KindOf(dropDown.GetSafeHwnd()), Platform::WindowKind::Popup);

  // The bubble is created by SetAirBladderMsg and reached through GetAirBladder, which is null
  // until then.
  ASSERT_EQ(owner->SetAirBladderMsg(u"Hello", CPoint{300, 250}, Nuvex::AIRBLADDER_TYPE_HELP), 1);
  ASSERT_NE(owner->GetAirBladder(), nullptr);
  EXPECT_EQ(KindOf(owner->GetAirBladder()->GetSafeHwnd()), Platform::WindowKind::Popup);
}

TEST_F(PopupWindows, TheKindChosenBeforeCreateIsTheWindows) {
  TestDialog rename;
  // The kind is set before Open, and the platform reports it for the window that Open creates.
  rename.SetWindowKind(WindowKind::FocusPopup);
  ASSERT_NE(rename.Open(owner->GetSafeHwnd()), nullptr);
  EXPECT_EQ(KindOf(rename.GetSafeHwnd()), Platform::WindowKind::FocusPopup);
}

}  // namespace
}  // namespace NuvexTest
