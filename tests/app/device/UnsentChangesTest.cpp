// Settings changed while the mouse does not answer reach it once it answers
// again, instead of being overwritten by its old values. The mouse talks only
// through the dongle here: with the cable in it answers and nothing is kept
// back.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>

#include "app/config/UnsentMark.h"
#include "app/device/TaskCode.h"
#include "platform/AtomicFile.h"
#include "tests/app/device/SimulatedTasks.h"
#include "tests/support/WaitFor.h"

using namespace Zorvane;
using TestSupport::WaitFor;

namespace {

constexpr int kStage3Dpi = 2400;    // stage 3 holds 3200 from the factory
constexpr int kReportRateCode = 3;  // the mouse holds 1 from the factory

class UnsentChanges : public SimulatedTasks {
 protected:
  std::string MarkFile() { return UnsentMark::PathFor(rig.store.OpenPath()); }
  bool Marked() {
    std::string content;
    return Platform::ReadWholeFile(MarkFile(), content, 64);
  }
  // What a page does: store first, then queue the write.
  void ChangeSettings() {
    // The DPI page sends the stage it shows.
    rig.SetConfig(u"dpi_index", "3");
    rig.SetConfig(u"dpi_group3_value", std::to_string(kStage3Dpi));
    rig.SetConfig(u"report_rate", std::to_string(kReportRateCode));
    rig.worker.Queue(kWriteDpi);
    rig.worker.Queue(kWriteReportRate);
    Settle();
  }
  bool MouseHoldsTheChange() { return Mouse().StageDpi(3) == kStage3Dpi && Mouse().reportRate == kReportRateCode; }
  bool StoreHoldsTheChange() {
    return rig.Config(u"dpi_group3_value") == std::to_string(kStage3Dpi) &&
           rig.Config(u"report_rate") == std::to_string(kReportRateCode);
  }
};

TEST_F(UnsentChanges, AChangeWhileTheMouseIsAwayReachesItWhenItAnswersAgain) {
  struct Case {
    const char* name;
    std::function<void(SimulatorBackend&)> away;
    std::function<void(SimulatorBackend&)> back;
  };
  const Case cases[] = {
      {"switched off and on", [](SimulatorBackend& s) { s.SwitchMouse(false); },
       [](SimulatorBackend& s) { s.SwitchMouse(true); }},
      {"out of range and back", [](SimulatorBackend& s) { s.SetMouseInRange(false); },
       [](SimulatorBackend& s) { s.SetMouseInRange(true); }},
  };
  sim.Plug(SimulatedPort::Dongle);
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.SetConfig(u"dpi_index", "3");
    rig.SetConfig(u"dpi_group3_value", "3200");
    rig.SetConfig(u"report_rate", "1");
    rig.worker.Queue(kWriteAll);
    Settle();
    ASSERT_FALSE(MouseHoldsTheChange());

    c.away(sim);
    // The link report alone tells the window, without a read-back.
    ASSERT_TRUE(WaitFor([&] { return !rig.connection.IsMouseOnline(); }));
    ChangeSettings();
    EXPECT_TRUE(Marked());

    c.back(sim);
    ASSERT_TRUE(WaitFor([&] { return MouseHoldsTheChange(); }));
    Settle();
    EXPECT_TRUE(StoreHoldsTheChange());
    EXPECT_TRUE(WaitFor([&] { return !Marked(); }));
  }
}

TEST_F(UnsentChanges, WithTheCableInNothingIsKeptBack) {
  sim.Plug(SimulatedPort::Wired);
  Start();
  ChangeSettings();
  EXPECT_TRUE(MouseHoldsTheChange());
  EXPECT_FALSE(Marked());
}

TEST_F(UnsentChanges, AProfileSwitchWhileAwayIsWrittenWhenTheMouseAnswers) {
  sim.Plug(SimulatedPort::Dongle);
  Start();
  sim.SwitchMouse(false);
  ASSERT_TRUE(WaitFor([&] { return !rig.connection.IsMouseOnline(); }));
  // The second profile gets its own stage 3, then becomes the active one.
  rig.SetConfig(u"dpi_index", "3", 2);
  rig.SetConfig(u"dpi_group3_value", std::to_string(kStage3Dpi), 2);
  rig.SetConfig(u"report_rate", std::to_string(kReportRateCode), 2);
  ASSERT_TRUE(rig.store.SetActiveProfile(2));
  rig.context.SetCurrentProfile(2);
  rig.worker.Queue(kWriteAll);
  Settle();

  sim.SwitchMouse(true);
  EXPECT_TRUE(WaitFor([&] { return MouseHoldsTheChange(); }));
  Settle();
  EXPECT_EQ(rig.Config(u"dpi_group3_value", 2), std::to_string(kStage3Dpi));
  EXPECT_EQ(rig.Config(u"dpi_group3_value", 1), "3200");
}

TEST_F(UnsentChanges, AFactoryResetWhileAwayIsNotUndoneByTheMousesOldValues) {
  sim.Plug(SimulatedPort::Dongle);
  Start();
  rig.SetConfig(u"dpi_index", "3");
  rig.SetConfig(u"dpi_group3_value", std::to_string(kStage3Dpi));
  rig.worker.Queue(kWriteDpi);
  ASSERT_TRUE(WaitFor([&] { return Mouse().StageDpi(3) == kStage3Dpi; }));
  Settle();

  sim.SwitchMouse(false);
  ASSERT_TRUE(WaitFor([&] { return !rig.connection.IsMouseOnline(); }));
  // The restore of all defaults puts the defaults into the store, then
  // queues the reset, which the mouse never hears.
  rig.SetConfig(u"dpi_group3_value", "3200");
  rig.context.SetReadBackDone(false);
  rig.worker.Queue(kFactoryReset);
  Settle();
  EXPECT_TRUE(Marked());

  sim.SwitchMouse(true);
  EXPECT_TRUE(WaitFor([&] { return Mouse().StageDpi(3) == 3200; }));
  Settle();
  EXPECT_EQ(rig.Config(u"dpi_group3_value"), "3200");
}

TEST_F(UnsentChanges, AMarkThatCannotBeWrittenIsKeptForThisRunAndSaidOnce) {
  sim.Plug(SimulatedPort::Dongle);
  Start();
  // Something in the way of the file: the mark cannot be written.
  ASSERT_EQ(mkdir(MarkFile().c_str(), 0755), 0);
  sim.SwitchMouse(false);
  ASSERT_TRUE(WaitFor([&] { return !rig.connection.IsMouseOnline(); }));
  ChangeSettings();
  EXPECT_TRUE(rig.host.Saw("ShowSettingsNotSaved"));

  sim.SwitchMouse(true);
  EXPECT_TRUE(WaitFor([&] { return MouseHoldsTheChange(); }));
  Settle();
  EXPECT_TRUE(StoreHoldsTheChange());
}

TEST_F(UnsentChanges, ALostLinkShowsTheMouseUnreachableAtOnce) {
  sim.Plug(SimulatedPort::Dongle);
  Start();
  rig.host.Clear();
  sim.SetMouseInRange(false);
  // No read-back runs: the link report alone brings the window in line.
  EXPECT_TRUE(WaitFor([&] { return rig.host.Saw("ShowNoDeviceLook"); }));
  EXPECT_TRUE(rig.host.Saw("SetStatusText Not connected"));
  EXPECT_FALSE(rig.connection.IsMouseOnline());
}

TEST_F(UnsentChanges, WritesStillQueuedAtExitMarkTheModel) {
  sim.Plug(SimulatedPort::Dongle);
  Start();
  rig.worker.Pause();
  rig.worker.Queue(kWriteDpi);
  rig.tasks.MarkQueuedWrites();
  EXPECT_TRUE(Marked());
  rig.worker.Resume();
}

TEST_F(UnsentChanges, ReadsAndEventsWithoutAMarkChangeNothingInTheMouse) {
  sim.Plug(SimulatedPort::Dongle);
  Start();
  rig.SetConfig(u"dpi_group3_value", std::to_string(kStage3Dpi));  // stored only: no write queued
  rig.worker.Queue(kDeviceArrived);
  Settle();
  // The read-back took the mouse's value, as without the mark.
  EXPECT_EQ(rig.Config(u"dpi_group3_value"), "3200");
  EXPECT_EQ(Mouse().StageDpi(3), 3200);
}

}  // namespace
