// Input reaching the top-level controls of a dialog on the headless display:
// routing, hot/focus/capture, Tab order, keys, wheel and deactivation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "HeadlessDialog.h"

namespace NuvexTest {
namespace {

using Nuvex::Manager;
using Nuvex::MSG;
using ::testing::ElementsAre;

// Fixture for a dialog with three top-level probes: a (10,10)-(60,60) and b (40,40)-(100,100)
// overlap over (40,40)-(60,60), while c at (150,50)-(250,150) stands apart; list order is a, b, c.
class DialogInput : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dialog = std::make_unique<TestDialog>(&journal);
    // The controls are built inside the callback, which Open runs, so they exist before the first
    // message is pumped.
    dialog->build = [this](TestDialog& d) {
      a = d.Add("a", 11, CRect(10, 10, 60, 60));
      b = d.Add("b", 12, CRect(40, 40, 100, 100));
      c = d.Add("c", 13, CRect(150, 50, 250, 150));
    };
    ASSERT_NE(dialog->Open(), nullptr);
    dialog->SetFocus();
    Manager::PumpMessages();
    // Cleared after the focus and the initial pump, so each test's journal starts with its own
    // input only.
    journal.clear();
  }
  void TearDown() override {
    dialog.reset();
    HeadlessTest::TearDown();
  }

  void MoveTo(CPoint client) {
    CPoint s = dialog->Screen(client);
    display->MoveMouse(s.x, s.y);
    Manager::PumpMessages();
  }
  void ClickAt(CPoint client) {
    CPoint s = dialog->Screen(client);
    display->Click(s.x, s.y);
    Manager::PumpMessages();
  }
  // Keeps the journal lines that start with the name plus a space and strips that prefix, e.g. "b
  // move (50,50)" becomes "move (50,50)".
  std::vector<std::string> Of(const std::string& name) const {
    std::vector<std::string> out;
    for (const auto& line : journal) {
      if (line.rfind(name + " ", 0) == 0) out.push_back(line.substr(name.size() + 1));
    }
    return out;
  }
  Nuvex::PaintManager& pm() { return dialog->GetPaintManager(); }
  // Hands a Tab key-down straight to the dialog's PreTranslateMessage instead of going through the
  // display, and reports whether the dialog consumed it.
  bool Tab() {
    MSG msg;
    msg.hwnd = dialog->GetSafeHwnd();
    msg.message = Platform::WM_KEYDOWN;
    msg.wParam = Platform::VK_TAB;
    return dialog->PreTranslateMessage(&msg) != 0;
  }

  Journal journal;
  std::unique_ptr<TestDialog> dialog;
  ProbeControl* a = nullptr;
  ProbeControl* b = nullptr;
  ProbeControl* c = nullptr;
};

TEST_F(DialogInput, AClickOnOverlappingControlsReachesTheLaterOneAndNotifiesTheDialog) {
  // The point (50,50) lies inside both a and b; b, added after a, wins the hit test.
  ClickAt({50, 50});
  // The control took the press itself, so it also took the focus.
  EXPECT_THAT(Of("b"), ElementsAre("move (50,50)", "focus", "down (50,50)", "up (50,50)"));
  EXPECT_THAT(Of("a"), ElementsAre("move (50,50)"));
  // Both events carry b's id 12: first the press, then the click on release inside b.
  ASSERT_EQ(dialog->events.size(), 2u);
  EXPECT_EQ(dialog->events[0].id, 12u);
  EXPECT_EQ(dialog->events[0].code, Nuvex::Press);
  EXPECT_EQ(dialog->events[1].code, Nuvex::Click);
}

TEST_F(DialogInput, HotFocusAndCaptureFollowTheGesture) {
  MoveTo({200, 100});
  EXPECT_EQ(pm().GetHoverControl(), c);
  EXPECT_EQ(pm().GetFocusControl(), nullptr);

  // Pressing over the hot control gives it both focus and capture.
  display->PressButton(0);
  Manager::PumpMessages();
  EXPECT_EQ(pm().GetFocusControl(), c);
  EXPECT_TRUE(pm().IsCaptured());

  display->ReleaseButton(0);
  Manager::PumpMessages();
  EXPECT_FALSE(pm().IsCaptured());
  EXPECT_EQ(pm().GetHoverControl(), c);  // released inside: stays hot

  // The move into empty space is still delivered to c, the control that was hot, before the hover
  // clears.
  MoveTo({120, 180});  // empty space
  EXPECT_EQ(pm().GetHoverControl(), nullptr);
  EXPECT_THAT(Of("c"), testing::Contains("move (120,180)"));

  // A press elsewhere drops the focus of the control that had it.
  ClickAt({120, 180});
  EXPECT_EQ(pm().GetFocusControl(), nullptr);
}

TEST_F(DialogInput, APressDraggedOutsideTheWindowEndsAtTheSameControl) {
  MoveTo({200, 100});
  display->PressButton(0);
  Manager::PumpMessages();
  journal.clear();

  // The release lands outside the window; in client coordinates it is (-80,-80), so the client
  // origin is at screen (100,100), and the captured c still receives it.
  display->MoveMouse(20, 20);  // outside the window, left of it
  display->ReleaseButton(0);
  Manager::PumpMessages();
  EXPECT_THAT(journal, ElementsAre("c up (-80,-80)"));
  EXPECT_EQ(pm().GetHoverControl(), nullptr);
  // Released outside: pressed, but no click.
  ASSERT_EQ(dialog->events.size(), 1u);
  EXPECT_EQ(dialog->events[0].code, Nuvex::Press);
}

TEST_F(DialogInput, ADoubleClickOnAControlIsTwoPressesAndTwoClicks) {
  ClickAt({200, 100});
  // The second click's press arrives as a double click, but the journal shows a plain "down", and
  // the dialog is notified of a second click.
  ClickAt({200, 100});
  // The second press arrives as a double click and acts as a press.
  EXPECT_THAT(Of("c"), ElementsAre("move (200,100)", "focus", "down (200,100)", "up (200,100)", "move (200,100)",
                                   "down (200,100)", "up (200,100)"));
  EXPECT_EQ(std::count_if(dialog->events.begin(), dialog->events.end(),
                          [](const TestDialog::Event& e) { return e.code == Nuvex::Click; }),
            2);
}

TEST_F(DialogInput, WheelNotchesGoToTheControlsInOrderWithTheTrueDirection) {
  MoveTo({200, 100});
  journal.clear();
  // A wheel delta of 60 is below one notch, so nothing is offered to any control.
  display->Wheel(60);  // less than a notch
  Manager::PumpMessages();
  EXPECT_TRUE(journal.empty());

  display->Wheel(-240);  // two notches towards the user
  Manager::PumpMessages();
  // c declines each notch: offered as the hot control, then in list order,
  // where only c contains the point.
  EXPECT_THAT(journal, ElementsAre("c scroll 1", "c scroll 1", "c scroll 1", "c scroll 1"));

  journal.clear();
  // Once c accepts the wheel, a single offer suffices: 120 is one notch away from the user,
  // reported as direction 0.
  c->takesWheel = true;
  display->Wheel(120);
  Manager::PumpMessages();
  EXPECT_THAT(journal, ElementsAre("c scroll 0"));
}

TEST_F(DialogInput, KeysGoToTheHotControlThenToEachControlUntilOneTakesThem) {
  MoveTo({200, 100});
  b->takesKeys = true;
  journal.clear();
  display->KeyDown('A');
  display->KeyUp('A');
  Manager::PumpMessages();
  // Hot c is offered the key first, then a and b in list order; b takes it, so the search stops
  // there without offering c a second time.
  EXPECT_THAT(journal, ElementsAre("c key 65 0", "a key 65 0", "b key 65 0"));

  // The modifiers are pressed and pumped first, and the journal is cleared afterwards, so only the
  // 'B' key's offers are checked.
  display->KeyDown(Platform::VK_CONTROL);
  display->KeyDown(Platform::VK_MENU);
  Manager::PumpMessages();
  journal.clear();
  display->KeyDown('B');
  Manager::PumpMessages();
  EXPECT_THAT(journal, testing::Contains("c key 66 19"));  // Ctrl+Alt
}

TEST_F(DialogInput, AltF4DoesNotCloseADialog) {
  display->KeyDown(Platform::VK_MENU);
  display->KeyDown(Platform::VK_F4);
  Manager::PumpMessages();
  display->KeyUp(Platform::VK_F4);
  display->KeyUp(Platform::VK_MENU);
  Manager::PumpMessages();
  EXPECT_NE(dialog->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
}

TEST_F(DialogInput, TheMessageLoopDropsMessagesWhileAltAndF4AreHeld) {
  display->KeyDown(Platform::VK_MENU);
  display->KeyDown(Platform::VK_F4);
  Manager::PumpMessages();
  MSG msg;
  // While Alt and F4 are both down, the manager's PreTranslateMessage claims every message
  // (returns 1).
  EXPECT_EQ(Manager::PreTranslateMessage(&msg), 1);
  display->KeyUp(Platform::VK_F4);
  Manager::PumpMessages();
  // Releasing F4 alone, with Alt still held, is enough to stop the dropping.
  EXPECT_EQ(Manager::PreTranslateMessage(&msg), 0);
}

TEST_F(DialogInput, TabMovesTheFocusAlongTheTabStopsAndShiftTabBack) {
  // Tab stops follow the control list order (a, b, c), not the order in which SetTabStop is
  // called.
  a->SetTabStop(1);
  c->SetTabStop(1);
  b->SetTabStop(1);
  b->SetEnabled(0);  // disabled stops are skipped

  EXPECT_TRUE(Tab());
  EXPECT_EQ(pm().GetFocusControl(), a);
  EXPECT_TRUE(Tab());
  EXPECT_EQ(pm().GetFocusControl(), c);
  EXPECT_TRUE(Tab());
  EXPECT_EQ(pm().GetFocusControl(), a);  // wraps round
  EXPECT_THAT(Of("a"), ElementsAre("focus", "unfocus", "focus"));

  // With Shift held, Tab steps backwards: from a it wraps round to c.
  display->KeyDown(Platform::VK_SHIFT);
  Manager::PumpMessages();
  EXPECT_TRUE(Tab());
  EXPECT_EQ(pm().GetFocusControl(), c);
}

TEST_F(DialogInput, TabWithoutTabStopsChangesNothingButDropsANestedFocus) {
  // With no tab stops, Tab is not consumed and the focus stays empty.
  EXPECT_FALSE(Tab());
  EXPECT_EQ(pm().GetFocusControl(), nullptr);

  auto* inner = new ProbeControl(c, "inner", 20, CRect(160, 60, 170, 70), &journal);
  c->AddControl(inner);
  a->SetTabStop(1);
  pm().SetFocusControl(inner);
  // The nested focus has no place in the top-level order: no candidate.
  EXPECT_TRUE(Tab());
  EXPECT_EQ(pm().GetFocusControl(), nullptr);
}

TEST_F(DialogInput, TabInTheModalLoopMovesTheFocus) {
  a->SetTabStop(1);
  c->SetTabStop(1);
  // Both Tab presses and the OK request are queued before ShowModal, so the modal loop processes
  // them in order: a gains focus, then c, then the loop ends with 1.
  display->KeyDown(Platform::VK_TAB);
  display->KeyUp(Platform::VK_TAB);
  display->KeyDown(Platform::VK_TAB);
  display->KeyUp(Platform::VK_TAB);
  dialog->DoOK();
  EXPECT_EQ(dialog->ShowModal(), 1u);
  // Tab was consumed by the loop: no control saw it as a key.
  EXPECT_THAT(Of("a"), ElementsAre("focus", "unfocus", "deleted"));
  EXPECT_THAT(Of("c"), ElementsAre("focus", "deleted"));
}

TEST_F(DialogInput, DeactivationWhilePressedReleasesTheHeldControlOutside) {
  MoveTo({200, 100});
  display->PressButton(0);
  Manager::PumpMessages();
  journal.clear();

  // Losing activation in the middle of a press releases c at (-1,-1), the same point reported when
  // the pointer leaves the window, and drops hover and capture.
  display->ActivateOtherApplication();
  Manager::PumpMessages();
  EXPECT_THAT(Of("c"), ElementsAre("up (-1,-1)"));
  EXPECT_EQ(pm().GetHoverControl(), nullptr);
  EXPECT_FALSE(pm().IsCaptured());
}

TEST_F(DialogInput, LeavingTheWindowMovesTheHotControlOutside) {
  MoveTo({200, 100});
  journal.clear();
  display->MoveMouse(5, 5);  // off the window
  Manager::PumpMessages();
  EXPECT_THAT(Of("c"), ElementsAre("move (-1,-1)"));
  EXPECT_EQ(pm().GetHoverControl(), nullptr);
}

TEST_F(DialogInput, ATooltipShowsOverItsControlAndHidesOutside) {
  c->SetTooltip(u"Colour of the logo");
  MoveTo({200, 100});
  EXPECT_EQ(display->TooltipText(), u"Colour of the logo");
  EXPECT_EQ(pm().GetTooltipOwner(), c);
  // The tooltip is tracked by owner and by the owner's control id, here c's 13.
  EXPECT_EQ(pm().GetTooltipCtrlID(), 13u);

  MoveTo({120, 180});
  EXPECT_EQ(display->TooltipText(), u"");
  EXPECT_EQ(pm().GetTooltipOwner(), nullptr);
}

TEST_F(DialogInput, RemovingAControlHeldEverywhereLeavesNoReference) {
  c->SetTooltip(u"tip");
  // c is made hover, focus and tooltip owner, and is given a window timer plus an animation-timer
  // registration, before it is removed.
  c->SetRunTimer(1);
  MoveTo({200, 100});
  display->PressButton(0);
  Manager::PumpMessages();
  ASSERT_EQ(pm().GetHoverControl(), c);
  ASSERT_EQ(pm().GetFocusControl(), c);
  ASSERT_EQ(pm().GetTooltipOwner(), c);
  ASSERT_EQ(pm().SetTimer(c, 1, 10), 1);
  ASSERT_EQ(c->AddMTimer(), 1);

  // Removal clears every reference the manager holds to c, including its timers, so DeleteTimer
  // finds nothing to delete.
  EXPECT_EQ(pm().RemoveControl(c), 1);
  EXPECT_EQ(pm().GetHoverControl(), nullptr);
  EXPECT_EQ(pm().GetFocusControl(), nullptr);
  EXPECT_EQ(pm().GetTooltipOwner(), nullptr);
  EXPECT_EQ(pm().DeleteTimer(c), 0);  // no longer registered
  EXPECT_EQ(display->TooltipText(), u"");

  // The rest of the gesture and the timer's ticks find nothing stale.
  display->MoveMouse(250, 150);
  display->ReleaseButton(0);
  display->AdvanceClock(50);
  Manager::PumpMessages();
  EXPECT_TRUE(dialog->timerIds.empty());  // its window timer was stopped
  EXPECT_EQ(pm().GetControls().size(), 2u);
}

TEST_F(DialogInput, RemovingANestedFocusedControlClearsTheFocus) {
  auto* inner = new ProbeControl(c, "inner", 20, CRect(160, 60, 170, 70), &journal);
  c->AddControl(inner);
  // inner is handed the manager explicitly before it takes the focus.
  inner->SetManager(&pm());
  pm().SetFocusControl(inner);
  // Removing inner through its parent c, not through the manager, still clears the manager's
  // focus.
  c->RemoveControl(inner);
  EXPECT_EQ(pm().GetFocusControl(), nullptr);
}

}  // namespace
}  // namespace NuvexTest
