// Control timers (window timers with small reused ids) and the shared
// animation timer whose ticks reach controls on the UI thread.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "HeadlessDialog.h"
#include "tests/support/WaitFor.h"
#include "toolkit/core/MPanel.h"

namespace NuvexTest {
namespace {

using Nuvex::Manager;

class DialogTimers : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dialog = std::make_unique<TestDialog>();
    ASSERT_NE(dialog->Open(), nullptr);
  }
  void TearDown() override {
    dialog.reset();
    HeadlessTest::TearDown();
  }
  // Lets virtual time pass and runs what became due.
  void Advance(std::uint32_t ms) {
    display->AdvanceClock(ms);
    Manager::PumpMessages();
  }
  // Runs messages in real time until `done` or two seconds passed.
  template <typename F>
  bool PumpUntil(F done) {
    return TestSupport::WaitFor(
        [&] {
          if (done()) return true;
          Manager::PumpMessages();
          return done();
        },
        std::chrono::seconds(2));
  }
  // Runs messages in real time for `span`, ending early once `happened`
  // holds: a watch for what must not happen. A slow machine sees fewer ticks
  // in the span, so the watch can miss a fault but never reports one falsely.
  template <typename F>
  bool PumpWatching(std::chrono::milliseconds span, F happened) {
    return TestSupport::WaitFor(
        [&] {
          Manager::PumpMessages();
          return happened();
        },
        span);
  }
  Nuvex::PaintManager& pm() { return dialog->GetPaintManager(); }

  std::unique_ptr<TestDialog> dialog;
};

TEST_F(DialogTimers, AControlTimerTicksTheControlAndKeepsItsIdAcrossRestarts) {
  ProbeControl* c = dialog->Add("c", 1, CRect(0, 0, 10, 10));
  ASSERT_EQ(pm().SetTimer(c, 7, 20), 1);
  EXPECT_EQ(pm().SetTimer(c, 7, 20), 0);  // already running
  Advance(20);
  EXPECT_THAT(dialog->timerIds, testing::ElementsAre(17u));
  EXPECT_EQ(c->ticks, 1);

  EXPECT_EQ(pm().KillTimer(c, 7), 1);
  Advance(40);
  EXPECT_EQ(c->ticks, 1);
  ASSERT_EQ(pm().SetTimer(c, 7, 20), 1);
  ASSERT_EQ(pm().SetTimer(c, 8, 20), 1);
  dialog->timerIds.clear();
  Advance(20);
  EXPECT_THAT(dialog->timerIds, testing::UnorderedElementsAre(17u, 18u));
  EXPECT_EQ(c->ticks, 3);
  EXPECT_EQ(pm().KillTimer(c, 99), 0);
}

TEST_F(DialogTimers, IdsWrapAfterTwoHundredAndThirtyNineSkippingTheWindowsOwnAndHeldOnes) {
  ProbeControl* c = dialog->Add("c", 1, CRect(0, 0, 10, 10));
  // 17..239 without the window's own 66, 88 and 99 is 220 ids; three more
  // pairs wrap round to 0, 1 and 2.
  for (UINT key = 0; key < 223; ++key) ASSERT_EQ(pm().SetTimer(c, key, 10), 1) << key;
  Advance(10);
  std::set<UINT> ids(dialog->timerIds.begin(), dialog->timerIds.end());
  EXPECT_EQ(ids.size(), 223u);
  EXPECT_EQ(*ids.begin(), 0u);
  EXPECT_TRUE(ids.count(17) && ids.count(239) && ids.count(1) && ids.count(2));
  EXPECT_FALSE(ids.count(66) || ids.count(88) || ids.count(99) || ids.count(3));
  EXPECT_EQ(c->ticks, 223);

  // Every id is held now (stopped records keep theirs): no new pair fits.
  for (UINT key = 223; key < 237; ++key) ASSERT_EQ(pm().SetTimer(c, key, 10), 1) << key;
  EXPECT_EQ(pm().SetTimer(c, 1000, 10), 0);
}

TEST_F(DialogTimers, SharedTicksReachOnlyShownControlsWithShownParentsOnTheUiThread) {
  auto tickThreadOk = std::make_shared<bool>(true);
  auto uiThread = std::this_thread::get_id();
  auto watch = [=](ProbeControl* c) {
    c->SetRunTimer(1);
    c->onTick = [=] {
      if (std::this_thread::get_id() != uiThread) *tickThreadOk = false;
    };
    c->AddMTimer();
  };
  ProbeControl* shown = dialog->Add("shown", 1, CRect(0, 0, 10, 10));
  ProbeControl* hidden = dialog->Add("hidden", 2, CRect(0, 0, 10, 10));
  hidden->SetVisible(0);
  ProbeControl* idle = dialog->Add("idle", 3, CRect(0, 0, 10, 10));
  idle->AddMTimer();                                                       // registered, but does not want ticks
  auto* box = new Nuvex::MPanel(dialog.get(), 4, CRect(0, 0, 50, 50), 0);  // hidden container
  auto* nested = new ProbeControl(box, "nested", 5, CRect(0, 0, 10, 10), nullptr);
  box->AddControl(nested);
  pm().AddControl(box);
  for (ProbeControl* c : {shown, hidden, nested}) watch(c);

  UINT id = dialog->SetMTimer(1);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(PumpUntil([&] { return shown->ticks >= 5; }));
  EXPECT_EQ(hidden->ticks, 0);
  EXPECT_EQ(idle->ticks, 0);
  EXPECT_EQ(nested->ticks, 0);
  EXPECT_TRUE(*tickThreadOk);

  dialog->KillMTimer(id);
  int after = shown->ticks;
  EXPECT_FALSE(PumpWatching(std::chrono::milliseconds(30), [&] { return shown->ticks != after; }));
  EXPECT_EQ(shown->ticks, after);
}

// The window's period alone starts no thread: the timer runs only while a
// registered, shown control (with shown parents) asks for ticks.
TEST_F(DialogTimers, TheSharedTimerRunsOnlyWhileAShownControlAsksForTicks) {
  ProbeControl* still = dialog->Add("still", 1, CRect(0, 0, 10, 10));
  still->AddMTimer();  // registered, shows a value, asks for nothing
  dialog->Add("plain", 2, CRect(20, 0, 30, 10));
  auto* box = new Nuvex::MPanel(dialog.get(), 3, CRect(0, 20, 50, 70), 1);
  auto* c = new ProbeControl(box, "c", 4, CRect(0, 20, 10, 30), nullptr);
  box->AddControl(c);
  pm().AddControl(box);
  c->AddMTimer();
  UINT id = dialog->SetMTimer(1);
  ASSERT_NE(id, 0u);
  EXPECT_FALSE(pm().IsMTimerTicking());
  EXPECT_FALSE(PumpWatching(std::chrono::milliseconds(20), [&] { return still->ticks + c->ticks != 0; }));
  EXPECT_EQ(still->ticks + c->ticks, 0);

  struct Step {
    const char* what;
    std::function<void()> change;
    bool ticking;
  };
  const Step steps[] = {
      {"asks", [&] { c->SetRunTimer(1); }, true},
      {"hidden", [&] { c->SetVisible(0); }, false},
      {"shown", [&] { c->SetVisible(1); }, true},
      {"container hidden", [&] { box->SetVisible(0); }, false},
      {"container shown", [&] { box->SetVisible(1); }, true},
      {"stops asking", [&] { c->SetRunTimer(0); }, false},
      {"asks again", [&] { c->SetRunTimer(1); }, true},
      {"period killed", [&] { dialog->KillMTimer(id); }, false},
      {"a new period", [&] { id = dialog->SetMTimer(1); }, true},
      {"removed", [&] { box->RemoveControl(c); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(pm().IsMTimerTicking(), step.ticking);
  }
}

// A control that stops asking from its own tick, or is hidden without the
// window hearing of it, lets the timer stop at the next tick.
TEST_F(DialogTimers, ATickWithNothingLeftToAnimateStopsTheTimer) {
  ProbeControl* c = dialog->Add("c", 1, CRect(0, 0, 10, 10));
  c->SetRunTimer(1);
  c->AddMTimer();
  c->onTick = [c] {
    if (c->ticks == 3) c->SetControlVisible(0);  // the flag alone, no notice
  };
  ASSERT_NE(dialog->SetMTimer(1), 0u);
  ASSERT_TRUE(pm().IsMTimerTicking());
  ASSERT_TRUE(PumpUntil([&] { return !pm().IsMTimerTicking(); }));
  EXPECT_EQ(c->ticks, 3);
}

TEST_F(DialogTimers, TicksCoalesceWhileTheUiThreadIsBusy) {
  ProbeControl* c = dialog->Add("c", 1, CRect(0, 0, 10, 10));
  c->SetRunTimer(1);
  c->AddMTimer();
  dialog->SetMTimer(1);
  ASSERT_TRUE(PumpUntil([&] { return c->ticks >= 1; }));
  // The UI thread busy for about 50 periods. A slow machine fits fewer
  // ticks in, so this can only under-report a backlog, never invent one.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  int before = c->ticks;
  Manager::PumpMessages();
  EXPECT_LE(c->ticks - before, 2);
}

TEST_F(DialogTimers, NoTickAfterTheWindowIsDestroyed) {
  auto ticks = std::make_shared<int>(0);
  ProbeControl* c = dialog->Add("c", 1, CRect(0, 0, 10, 10));
  c->SetRunTimer(1);
  c->onTick = [ticks] { ++*ticks; };
  c->AddMTimer();
  ASSERT_NE(dialog->SetMTimer(1), 0u);
  ASSERT_EQ(pm().SetTimer(c, 1, 10), 1);
  ASSERT_TRUE(PumpUntil([&] { return *ticks >= 2; }));

  dialog->DestroyWindow();
  int after = *ticks;
  EXPECT_FALSE(PumpWatching(std::chrono::milliseconds(30), [&] { return *ticks != after; }));
  display->AdvanceClock(100);
  Manager::PumpMessages();
  EXPECT_EQ(*ticks, after);
}

TEST_F(DialogTimers, AWindowThatFailedToBeCreatedStartsNoTimers) {
  TestDialog broken;
  broken.failCreate = true;
  bool built = false;
  broken.build = [&](TestDialog&) { built = true; };
  EXPECT_EQ(broken.Open(), nullptr);
  EXPECT_EQ(broken.initResult, 0);
  EXPECT_FALSE(built);

  ProbeControl* c = broken.Add("c", 1, CRect(0, 0, 10, 10));
  c->SetRunTimer(1);
  EXPECT_EQ(broken.GetPaintManager().SetTimer(c, 1, 10), 0);
  EXPECT_EQ(broken.SetMTimer(1), 0u);
  display->AdvanceClock(100);
  Manager::PumpMessages();
  EXPECT_EQ(c->ticks, 0);
}

}  // namespace
}  // namespace NuvexTest
