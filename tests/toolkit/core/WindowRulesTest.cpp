// Window-level rules of a dialog: caption dragging, maximising to the work
// area, centring, and the plain paint.
#include <gtest/gtest.h>

#include "HeadlessDialog.h"
#include "toolkit/core/MDC.h"

namespace NuvexTest {
namespace {

using Nuvex::Manager;

// Every test starts with a 1000×700 work area at the origin, so maximised and centred rectangles
// have known values.
class WindowRules : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    display->SetWorkArea(Platform::WinRect{0, 0, 1000, 700});
  }
};

TEST_F(WindowRules, APressOnEmptySpaceDragsTheWindowAndOnAControlItDoesNot) {
  TestDialog dialog;
  // The control covers client (100,50)-(200,150): (150,100) falls on it, while (20,20) is empty
  // space.
  dialog.build = [](TestDialog& d) { d.Add("c", 1, CRect(100, 50, 200, 150)); };
  ASSERT_NE(dialog.Open(), nullptr);
  CPoint onControl = dialog.Screen({150, 100});
  display->MoveMouse(onControl.x, onControl.y);
  display->PressButton(0);
  Manager::PumpMessages();
  EXPECT_FALSE(display->IsMoving(dialog.GetSafeHwnd()));
  // Each press is released and pumped before the next one, so the next press starts with no drag
  // under way.
  display->ReleaseButton(0);
  Manager::PumpMessages();

  CPoint empty = dialog.Screen({20, 20});
  display->MoveMouse(empty.x, empty.y);
  display->PressButton(0);
  Manager::PumpMessages();
  EXPECT_TRUE(display->IsMoving(dialog.GetSafeHwnd()));
  display->ReleaseButton(0);
  Manager::PumpMessages();

  // The pointer is still over the empty point, so only the disabled drag can explain why the
  // window no longer moves.
  dialog.EnableWndDrag(0);
  display->PressButton(0);
  Manager::PumpMessages();
  EXPECT_FALSE(display->IsMoving(dialog.GetSafeHwnd()));
}

TEST_F(WindowRules, AMaximisedDialogCoversTheWorkAreaEvenWithASmallerMaximum) {
  TestDialog dialog;
  ASSERT_NE(dialog.Open(), nullptr);
  // The maximum size is smaller than the work area, yet maximising still fills the whole work
  // area.
  dialog.GetPaintManager().SetWindowMaxSize(500, 400);
  dialog.OnMaximize();
  CRect rc;
  ASSERT_TRUE(dialog.GetWindowRect(&rc));
  EXPECT_EQ(rc, CRect(0, 0, 1000, 700));
  EXPECT_EQ(dialog.GetClientArea(), CRect(0, 0, 1000, 700));
  dialog.OnMaximize();  // again: restores
  ASSERT_TRUE(dialog.GetWindowRect(&rc));
  // The restored rectangle is the 300×200 window at (100,100) that the dialog had before it was
  // maximised.
  EXPECT_EQ(rc, CRect(100, 100, 400, 300));
}

TEST_F(WindowRules, CentringUsesTheOwnerWhenShownElseTheWorkAreaAndStaysInside) {
  TestDialog owner;
  ASSERT_NE(owner.Open(nullptr, CRect(0, 0, 200, 100)), nullptr);
  TestDialog dialog;
  ASSERT_NE(dialog.Open(owner.GetSafeHwnd()), nullptr);
  CRect rc;

  dialog.CenterWindow();  // the owner's centre (100, 50), pushed inside
  dialog.GetWindowRect(&rc);
  // Centring 300×200 on (100,50) gives (-50,-50,250,150); shifting that into the work area gives
  // (0,0,300,200).
  EXPECT_EQ(rc, CRect(0, 0, 300, 200));

  owner.ShowWindow(Platform::SW_HIDE);
  dialog.CenterWindow();
  dialog.GetWindowRect(&rc);
  // With the owner hidden, centring on the work area's centre (500,350) gives 500-150=350 and
  // 350-100=250.
  EXPECT_EQ(rc, CRect(350, 250, 650, 450));

  TestDialog big;
  ASSERT_NE(big.Open(nullptr, CRect(900, 600, 1100, 800)), nullptr);
  big.CenterWindow(&dialog);  // around (500, 350)
  big.GetWindowRect(&rc);
  // The 200×200 window starts partly off the work area; centred on (500,350) it becomes
  // 500-100=400 and 350-100=250.
  EXPECT_EQ(rc, CRect(400, 250, 600, 450));
}

TEST_F(WindowRules, ThePaintFillsTheBackColourInsideAOnePixelBorder) {
  TestDialog dialog;
  ASSERT_NE(dialog.Open(), nullptr);
  dialog.GetPaintManager().SetBackColor(0x332211, 0x0000FF);
  dialog.InvalidateRect(nullptr, 0);
  Manager::PumpMessages();
  Nuvex::HWND hwnd = dialog.GetSafeHwnd();
  std::uint32_t border = Nuvex::MDC::FromColorRef(0x0000FF);
  std::uint32_t back = Nuvex::MDC::FromColorRef(0x332211);
  // (0,0) and (299,199) are the corner pixels of the 300×200 window, on the border; (1,1) is the
  // first pixel inside it.
  EXPECT_EQ(display->PixelAt(hwnd, 0, 0), border);
  EXPECT_EQ(display->PixelAt(hwnd, 299, 199), border);
  EXPECT_EQ(display->PixelAt(hwnd, 1, 1), back);
  EXPECT_EQ(display->PixelAt(hwnd, 150, 100), back);
  // Red and blue land where a window-system colour puts them.
  EXPECT_EQ((border >> 16) & 0xFF, 0xFEu);
  EXPECT_EQ(back & 0xFF, 0x33u);
}

}  // namespace
}  // namespace NuvexTest
