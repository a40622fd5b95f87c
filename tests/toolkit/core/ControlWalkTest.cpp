// Walks of the control lists survive what handlers do during them: delete
// the dialog, delete the container being walked, remove siblings, add
// controls. Run under AddressSanitizer to see the use-after-free a walk that
// holds on to a freed list would make.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "HeadlessDialog.h"
#include "toolkit/core/ControlList.h"
#include "toolkit/core/MPanel.h"
#include "toolkit/core/internal/SharedTimer.h"

namespace NuvexTest {
namespace {

using Nuvex::Manager;
using ::testing::ElementsAre;

// Every way input or a tick reaches a control's handler, by the message that
// carries it through the dialog's real dispatch.
enum class Route { Press, Click, Move, Key, Tick };

std::string Name(Route route) {
  switch (route) {
    case Route::Press:
      return "Press";
    case Route::Click:
      return "Click";
    case Route::Move:
      return "Move";
    case Route::Key:
      return "Key";
    case Route::Tick:
      return "Tick";
  }
  return "?";
}

class ControlWalk : public HeadlessTest {
 protected:
  void TearDown() override {
    delete std::exchange(dialog_, nullptr);
    HeadlessTest::TearDown();
  }

  TestDialog* OpenDialog() {
    dialog_ = new TestDialog(&journal);
    EXPECT_NE(dialog_->Open(), nullptr);
    dialog_->SetFocus();
    Manager::PumpMessages();
    return dialog_;
  }
  // Deletes the dialog from inside a handler; reads nothing of the handler's
  // own state afterwards.
  void DeleteDialog() { delete std::exchange(dialog_, nullptr); }

  // `target` is a top-level control at (10,10)-(60,60) or a child of one.
  void Arm(Route route, ProbeControl* target, std::function<void()> action) {
    switch (route) {
      case Route::Press:
      case Route::Click: {
        UINT code = route == Route::Press ? Nuvex::Press : Nuvex::Click;
        dialog_->onEvent = [code, action](UINT, UINT c) {
          if (c == code) action();
        };
        break;
      }
      case Route::Move:
        target->onMove = action;
        break;
      case Route::Key:
        target->onKey = action;
        break;
      case Route::Tick:
        target->SetRunTimer(1);
        target->AddMTimer();
        target->onTick = action;
        ASSERT_NE(dialog_->SetMTimer(600000), 0u);  // ticks are sent by hand below
        break;
    }
  }
  void Deliver(Route route) {
    CPoint s = dialog_->Screen({30, 30});
    switch (route) {
      case Route::Press:
      case Route::Click:
        display->MoveMouse(s.x, s.y);
        Manager::PumpMessages();
        display->Click(s.x, s.y);
        break;
      case Route::Move:
        display->MoveMouse(s.x, s.y);
        break;
      case Route::Key:
        // Through the hot control and then the walk over every control.
        display->MoveMouse(s.x + 200, s.y);
        Manager::PumpMessages();
        display->KeyDown('K');
        display->KeyUp('K');
        break;
      case Route::Tick:
        if (dialog_ != nullptr) dialog_->SendMessageW(Nuvex::SharedTimer::kTickMessage, 0, 0);
        break;
    }
    Manager::PumpMessages();
  }

  Journal journal;
  TestDialog* dialog_ = nullptr;
};

constexpr Route kRoutes[] = {Route::Press, Route::Click, Route::Move, Route::Key, Route::Tick};

TEST_F(ControlWalk, AHandlerMayDeleteItsOwnDialog) {
  for (Route route : kRoutes) {
    SCOPED_TRACE(Name(route));
    OpenDialog();
    ProbeControl* first = dialog_->Add("first", 1, CRect(10, 10, 60, 60));
    dialog_->Add("second", 2, CRect(10, 10, 60, 60));
    dialog_->Add("third", 3, CRect(200, 10, 260, 60));
    Arm(route, first, [this] { DeleteDialog(); });
    Deliver(route);
    EXPECT_EQ(dialog_, nullptr);
    // The program's loop goes on with other windows.
    TestDialog* other = OpenDialog();
    other->Add("c", 1, CRect(10, 10, 60, 60));
    journal.clear();
    CPoint s = other->Screen({20, 20});
    display->Click(s.x, s.y);
    Manager::PumpMessages();
    EXPECT_THAT(journal, testing::Contains("c up (20,20)"));
    DeleteDialog();
  }
}

TEST_F(ControlWalk, AHandlerMayDeleteTheContainerItSitsIn) {
  for (Route route : kRoutes) {
    SCOPED_TRACE(Name(route));
    OpenDialog();
    // A panel passes its children's events on to the dialog.
    auto* box = new Nuvex::MPanel(dialog_, 10, CRect(0, 0, 100, 100), 1);
    dialog_->GetPaintManager().AddControl(box);
    auto* inner = new ProbeControl(box, "inner", 20, CRect(10, 10, 60, 60), &journal);
    box->AddControl(inner);
    box->AddControl(new ProbeControl(box, "after", 30, CRect(10, 10, 60, 60), &journal));
    box->SetRunTimer(1);
    box->AddMTimer();
    inner->SetFocusedFlag(route == Route::Key);  // keys reach a container's children along the focus
    ProbeControl* later = dialog_->Add("later", 40, CRect(200, 10, 260, 60));
    Arm(route, inner, [this, box] { dialog_->GetPaintManager().RemoveControl(box); });
    Deliver(route);
    ASSERT_NE(dialog_, nullptr);
    EXPECT_THAT(journal, testing::Contains("inner deleted"));
    EXPECT_THAT(dialog_->GetControls(), ElementsAre(later));
    EXPECT_THAT(dialog_->GetPaintManager().GetHoverControl(), testing::AnyOf(nullptr, later));
    EXPECT_THAT(dialog_->GetPaintManager().GetFocusControl(), testing::AnyOf(nullptr, later));
    journal.clear();
    CPoint s = dialog_->Screen({230, 30});
    display->Click(s.x, s.y);
    Manager::PumpMessages();
    EXPECT_THAT(journal, testing::Contains("later up (230,30)"));
    DeleteDialog();
  }
}

// During a walk a handler removes itself or the next sibling; every other
// control still sees the move exactly once, the removed one never again.
TEST_F(ControlWalk, RemovingSiblingsDuringMouseRoutingSkipsOnlyTheRemoved) {
  struct Case {
    std::string name;
    bool nested;         // the walk of a container's children, else of the window's controls
    int removedByFirst;  // 0: the first control removes itself; 1: the next one
  };
  for (const Case& tc : {Case{"itself", false, 0}, Case{"next", false, 1}, Case{"nested itself", true, 0},
                         Case{"nested next", true, 1}}) {
    SCOPED_TRACE(tc.name);
    display->MoveMouse(1500, 1000);  // away from every window
    Manager::PumpMessages();
    OpenDialog();
    ProbeControl* host = nullptr;
    auto add = [&](const std::string& name, UINT id) {
      CRect rc(10 + 60 * static_cast<int>(id), 10, 60 + 60 * static_cast<int>(id), 60);
      if (!tc.nested) return dialog_->Add(name, id, rc);
      auto* c = new ProbeControl(host, name, id, rc, &journal);
      host->AddControl(c);
      return c;
    };
    if (tc.nested) host = dialog_->Add("host", 100, CRect(0, 0, 300, 200));
    ProbeControl* first = add("first", 0);
    ProbeControl* second = add("second", 1);
    add("third", 2);
    add("fourth", 3);
    ProbeControl* victim = tc.removedByFirst == 0 ? first : second;
    auto remove = [&, victim] {
      if (tc.nested) {
        host->RemoveControl(victim);
      } else {
        dialog_->GetPaintManager().RemoveControl(victim);
      }
    };
    Manager::PumpMessages();
    journal.clear();
    first->onMove = remove;
    CPoint s = dialog_->Screen({5, 150});  // over no control: every one is offered the move
    display->MoveMouse(s.x, s.y);
    Manager::PumpMessages();
    std::vector<std::string> moved;
    for (const auto& line : journal) {
      if (line.find(" move ") != std::string::npos && line.rfind("host", 0) != 0) moved.push_back(line);
    }
    if (tc.removedByFirst == 0) {
      EXPECT_THAT(
          moved, ElementsAre("first move (5,150)", "second move (5,150)", "third move (5,150)", "fourth move (5,150)"));
    } else {
      EXPECT_THAT(moved, ElementsAre("first move (5,150)", "third move (5,150)", "fourth move (5,150)"));
    }
    journal.clear();
    DeleteDialog();
  }
}

TEST_F(ControlWalk, AControlAddedDuringATickTicksFromTheNextTick) {
  OpenDialog();
  ProbeControl* first = dialog_->Add("first", 1, CRect(10, 10, 60, 60));
  ProbeControl* added = nullptr;
  first->SetRunTimer(1);
  first->AddMTimer();
  first->onTick = [&] {
    if (added != nullptr) return;
    added = dialog_->Add("added", 2, CRect(70, 10, 120, 60));
    added->SetRunTimer(1);
    added->AddMTimer();
  };
  ASSERT_NE(dialog_->SetMTimer(600000), 0u);
  auto tick = [&] { dialog_->SendMessageW(Nuvex::SharedTimer::kTickMessage, 0, 0); };
  tick();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->ticks, 0);
  tick();
  EXPECT_EQ(first->ticks, 2);
  EXPECT_EQ(added->ticks, 1);
}

// A tick that removes its own control leaves the later ones ticking.
TEST_F(ControlWalk, AControlRemovedByATickDoesNotStopTheOthersTicks) {
  OpenDialog();
  ProbeControl* controls[3];
  for (int i = 0; i < 3; ++i) {
    controls[i] = dialog_->Add("c" + std::to_string(i), 1 + i, CRect(10 + 60 * i, 10, 60 + 60 * i, 60));
    controls[i]->SetRunTimer(1);
    controls[i]->AddMTimer();
  }
  ProbeControl* first = controls[0];
  first->onTick = [&] { dialog_->GetPaintManager().RemoveControl(first); };
  ASSERT_NE(dialog_->SetMTimer(600000), 0u);
  dialog_->SendMessageW(Nuvex::SharedTimer::kTickMessage, 0, 0);
  EXPECT_EQ(controls[1]->ticks, 1);
  EXPECT_EQ(controls[2]->ticks, 1);
}

// The list on its own: a walk visits what it held when it began, skips
// what went meanwhile and ends when the list itself goes.
TEST(ControlListWalk, VisitsTheStartingEntriesSkipsRemovedOnesAndStopsWhenTheListGoes) {
  RecordingParent parent;
  ProbeControl a(&parent, "a", 1, CRect(), nullptr);
  ProbeControl b(&parent, "b", 2, CRect(), nullptr);
  ProbeControl c(&parent, "c", 3, CRect(), nullptr);
  auto list = std::make_unique<Nuvex::ControlList>();
  list->Append(&a);
  list->Append(&b);
  list->Append(&b);  // held once
  EXPECT_EQ(list->Size(), 2u);

  std::vector<MControl*> seen;
  EXPECT_TRUE(list->Walk([&](MControl* m) {
    seen.push_back(m);
    if (m == &a) {
      list->Remove(&b);
      list->Append(&c);
    }
    return false;
  }));
  EXPECT_THAT(seen, ElementsAre(&a));
  EXPECT_THAT(list->Items(), ElementsAre(&a, &c));

  seen.clear();
  EXPECT_TRUE(list->WalkBackwards([&](MControl* m) {
    seen.push_back(m);
    return true;
  }));
  EXPECT_THAT(seen, ElementsAre(&c));

  bool heldAfterward = true;
  EXPECT_TRUE(list->Walk([&](MControl* m, const Nuvex::ControlList::Step& step) {
    if (m == &a) {
      list->Remove(&a);
      heldAfterward = step.Held();
    }
    return false;
  }));
  EXPECT_FALSE(heldAfterward);

  seen.clear();
  EXPECT_FALSE(list->Walk([&](MControl* m) {
    seen.push_back(m);
    list.reset();
    return false;
  }));
  EXPECT_THAT(seen, ElementsAre(&c));
}

}  // namespace
}  // namespace NuvexTest
