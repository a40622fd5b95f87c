#include <gtest/gtest.h>

#include "app/device/TaskCode.h"
#include "app/ui/WaitKeeper.h"
#include "tests/app/ui/DialogSteps.h"
#include "toolkit/core/CGifPicture.h"

using namespace Zorvane;
using Nuvex::CRect;

namespace {

class WaitTest : public TestSupport::DialogSteps {
 protected:
  bool WaitOpen() const { return keeper.Current() != nullptr && keeper.Current()->GetSafeHwnd() != nullptr; }

  WaitKeeper keeper;
};

TEST_F(WaitTest, TheDialogIsASpinningSquareCentredOnItsOwner) {
  CRect window;
  int frames = 0;
  bool responds = true;
  bool ownerEnabled = true;
  bool topmost = false;
  Nuvex::CString title;
  int frameBefore = -1;
  Then([&] {
    WaitDlg* dialog = keeper.Current();
    ASSERT_NE(dialog, nullptr);
    dialog->GetWindowRect(&window);
    title = dialog->GetWindowTextW();
    topmost = (dialog->GetExStyle() & Platform::WS_EX_TOPMOST) != 0;
    ownerEnabled = owner.IsWindowEnabled();
    auto* picture = dynamic_cast<Nuvex::CGifPicture*>(dialog->GetControl(WaitDlg::kPictureId));
    ASSERT_NE(picture, nullptr);
    frames = picture->GetGifFrameCount();
    responds = picture->GetRresponse() != 0;
    frameBefore = picture->GetCurrentFrame();
    // A press on the spinner itself starts moving the window.
    display->MoveMouse(450, 360);
    display->PressButton(0);
  });
  bool dragged = false;
  Then([&] {
    dragged = display->IsMoving(keeper.Current()->GetSafeHwnd());
    display->ReleaseButton(0);
    keeper.Current()->PostMessageW(Platform::WM_CLOSE, 0, 0);
  });
  keeper.ShowWait(owner.GetSafeHwnd());
  EXPECT_EQ(title, u"WaitDlg");
  // The owner is (50, 60)-(850, 660).
  EXPECT_EQ(window, CRect(399, 309, 501, 411));
  EXPECT_TRUE(topmost);
  EXPECT_FALSE(ownerEnabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_GE(frames, 2);
  EXPECT_EQ(frameBefore, 0);
  EXPECT_FALSE(responds);
  EXPECT_TRUE(dragged);
  EXPECT_EQ(keeper.Current(), nullptr);
}

TEST_F(WaitTest, WhileArmedOnlyTheArmedTasksCloseEndsIt) {
  keeper.Arm(kFactoryReset);
  std::vector<bool> openAfter;
  bool ownerEnabledAfterDroppedCloses = true;
  Then([&] { keeper.Close(kModelSwitched); });
  Then([&] {
    openAfter.push_back(WaitOpen());
    // A device change and the desktop ask it to close: both dropped.
    keeper.Current()->PostMessageW(Platform::WM_CLOSE, 0, 0);
    display->CloseFromDesktop(keeper.Current()->GetSafeHwnd());
  });
  Then([&] {
    openAfter.push_back(WaitOpen());
    ownerEnabledAfterDroppedCloses = owner.IsWindowEnabled();
    keeper.Close(kFactoryReset);
  });
  keeper.ShowWait(owner.GetSafeHwnd());
  EXPECT_EQ(openAfter, (std::vector<bool>{true, true}));
  EXPECT_FALSE(ownerEnabledAfterDroppedCloses);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(keeper.ArmedTask(), 0);  // the end disarms
  EXPECT_EQ(keeper.Current(), nullptr);
}

TEST_F(WaitTest, TheArmedCloseThatCameBeforeTheLoopEndsItAtOnce) {
  keeper.Arm(kFactoryReset);
  keeper.Close(kFactoryReset);
  keeper.ShowWait(owner.GetSafeHwnd());  // would hang if the close were lost
  EXPECT_EQ(keeper.ArmedTask(), 0);
  EXPECT_TRUE(WindowsTitled(u"WaitDlg").empty());
}

TEST_F(WaitTest, ClosesThatCountForNothingAreDropped) {
  // Nothing armed: a task's close is not remembered for a later wait.
  keeper.Close(kFactoryReset);
  keeper.Close(kModelSwitched);
  // Armed for the reset: another task's close is not kept either, nor is a
  // second close of the reset once the first has ended the wait.
  keeper.Arm(kFactoryReset);
  keeper.Close(kModelSwitched);
  bool open = false;
  Then([&] {
    open = WaitOpen();
    keeper.Close(kFactoryReset);
    keeper.Close(kFactoryReset);
  });
  keeper.ShowWait(owner.GetSafeHwnd());
  EXPECT_TRUE(open);

  // Unarmed now: the next wait ends by any close, not by the stale one.
  bool openLater = false;
  Then([&] {
    openLater = WaitOpen();
    keeper.Current()->PostMessageW(Platform::WM_CLOSE, 0, 0);
  });
  keeper.ShowWait(owner.GetSafeHwnd());
  EXPECT_TRUE(openLater);
}

TEST_F(WaitTest, ANewWaitReplacesTheOneOnShow) {
  Nuvex::HWND first = nullptr;
  bool firstGone = false;
  Then([&] {
    first = keeper.Current()->GetSafeHwnd();
    Then([&] {
      firstGone = !Platform::WindowSystem::Current()->IsWindow(first);
      EXPECT_EQ(WindowsTitled(u"WaitDlg").size(), 1u);
      keeper.Current()->PostMessageW(Platform::WM_CLOSE, 0, 0);
    });
    keeper.ShowWait(owner.GetSafeHwnd());
  });
  keeper.ShowWait(owner.GetSafeHwnd());
  EXPECT_TRUE(firstGone);
  EXPECT_TRUE(WindowsTitled(u"WaitDlg").empty());
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(WaitTest, AQuitEndsTheWaitAndReachesTheProgramsLoop) {
  keeper.Arm(kFactoryReset);
  Then([] { Nuvex::Manager::PostQuitMessage(0); });
  keeper.ShowWait(owner.GetSafeHwnd());
  EXPECT_EQ(keeper.Current(), nullptr);
  EXPECT_EQ(Nuvex::Manager::MessageLoop(), 0);
}

}  // namespace
