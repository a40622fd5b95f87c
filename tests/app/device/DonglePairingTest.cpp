// The pairing dialog's thread: the pairing command, the success it watches
// for, and what it leaves the main worker.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "app/device/DonglePairing.h"
#include "app/device/TaskCode.h"
#include "app/device/sim/SimulatorBackend.h"
#include "tests/app/device/DeviceTaskRig.h"
#include "tests/app/device/FakeHid.h"
#include "tests/support/WaitFor.h"

using namespace Zorvane;
using TestSupport::AnsweringMouse;
using TestSupport::Collections;
using TestSupport::DeviceTaskRig;
using TestSupport::FakeBackend;
using TestSupport::WaitFor;

namespace {

using namespace std::chrono_literals;

DonglePairing::Timing Quick() {
  DonglePairing::Timing timing;
  timing.intervalMs = 2;
  timing.settleMs = 1;
  return timing;
}

// The dialog's UI thread, played by the test: completions wait here until
// the test runs them.
class UiThread {
 public:
  DonglePairing::PostToUi Poster() {
    return [this](DonglePairing::Completion work) {
      std::lock_guard lock(mutex_);
      posted_.push_back(std::move(work));
    };
  }
  // Runs what was posted; how many ran.
  int Run() {
    std::vector<DonglePairing::Completion> work;
    {
      std::lock_guard lock(mutex_);
      work.swap(posted_);
    }
    for (auto& piece : work) piece();
    return static_cast<int>(work.size());
  }
  // Runs posted work until `done` holds.
  template <typename Predicate>
  bool RunUntil(Predicate done) {
    return WaitFor([&] {
      Run();
      return done();
    });
  }

 private:
  std::mutex mutex_;
  std::vector<DonglePairing::Completion> posted_;
};

}  // namespace

TEST(DonglePairing, ADongleWhoseMouseIsOffIsPairedAndChangesMadeMeanwhileReachTheMouse) {
  std::unique_ptr<SimulatorBackend> owned = MakeSimulatorBackend();
  SimulatorBackend& sim = *owned;
  DeviceTaskRig rig(std::move(owned));
  sim.SwitchMouse(false);
  sim.Plug(SimulatedPort::Dongle);
  rig.connection.SetDeviceState();
  ASSERT_EQ(rig.manager.GetCurrentDevMode(), -1);  // a dongle without its mouse: no active handle
  ASSERT_TRUE(rig.worker.Start());

  UiThread ui;
  DonglePairing pairing(rig.manager, rig.worker, rig.host, ui.Poster(), Quick());
  bool started = false;
  ASSERT_TRUE(pairing.Begin([&] { started = true; }));
  ASSERT_TRUE(ui.RunUntil([&] { return started; }));
  ASSERT_TRUE(WaitFor([&] { return sim.Snapshot().pairing; }));
  // Changes the user makes while the dialog is open.
  rig.SetConfig(u"dpi_index", "1");
  rig.SetConfig(u"dpi_group1_value", "2000");
  rig.worker.Queue(kWriteDpi);
  rig.worker.Queue(kWriteReportRate);
  EXPECT_EQ(rig.worker.Tasks().Snapshot(), (std::vector<int>{kWriteDpi, kWriteReportRate}));

  sim.SwitchMouse(true);  // the mouse comes within reach and links
  ASSERT_TRUE(WaitFor([&] { return rig.host.Saw("ShowPairingSuccess"); }));
  EXPECT_TRUE(sim.Snapshot().linked);
  EXPECT_EQ(rig.worker.Tasks().Snapshot(), (std::vector<int>{kWriteDpi, kWriteReportRate}));

  bool ended = false;
  pairing.End([&] { ended = true; });
  ASSERT_TRUE(ui.RunUntil([&] { return ended; }));
  // The kept codes run first, then the re-enumeration and read-back: either
  // the codes reach the mouse, or they find it not yet answering and the
  // read-back writes the profile to it. The user's value is never
  // overwritten by the mouse's.
  ASSERT_TRUE(WaitFor([&] { return rig.connection.IsMouseOnline() && rig.worker.Tasks().Empty(); }));
  ASSERT_TRUE(WaitFor([&] { return rig.host.Saw("ShowBattery 80 0"); }));
  EXPECT_TRUE(WaitFor([&] { return sim.Snapshot().mouse.StageDpi(1) == 2000; }));
  EXPECT_EQ(rig.Config(u"dpi_group1_value"), "2000");
}

TEST(DonglePairing, WithACableOnlyTheCommandGoesToTheCableAndNothingSucceeds) {
  auto world = std::make_shared<FakeBackend::World>();
  DeviceTaskRig rig(std::make_unique<FakeBackend>(world));
  {
    std::lock_guard lock(world->mutex);
    world->devices["wired"].collections = Collections("wired", 0x1209, 1);
    world->devices["wired"].answer = AnsweringMouse;
  }
  rig.connection.SetDeviceState();
  auto pairingSent = [&] {
    std::lock_guard lock(world->mutex);
    const std::vector<Report>& written = world->devices["wired"].written;
    return std::count_if(written.begin(), written.end(), [](const Report& r) { return r[1] == 0x13 && r[5] == 0x09; });
  };
  UiThread ui;
  {
    DonglePairing pairing(rig.manager, rig.worker, rig.host, ui.Poster(), Quick());
    ASSERT_TRUE(pairing.Begin());
    ASSERT_TRUE(WaitFor([&] { return pairingSent() == 1; }));
    EXPECT_TRUE(rig.worker.IsPaused());
    // The dialog goes without End: its destructor ends the work.
  }
  EXPECT_FALSE(rig.worker.IsPaused());
  EXPECT_EQ(rig.worker.Tasks().Snapshot(), std::vector<int>{kDeviceArrived});
  EXPECT_EQ(ui.Run(), 0);  // nobody is left to hear of it
  EXPECT_FALSE(rig.host.Saw("ShowPairingSuccess"));
  EXPECT_EQ(pairingSent(), 1);  // sent once per opening
}

TEST(DonglePairing, AnArrivingDongleInterfaceWithItsMouseLinkedIsASuccess) {
  auto world = std::make_shared<FakeBackend::World>();
  DeviceTaskRig rig(std::make_unique<FakeBackend>(world));
  UiThread ui;
  DonglePairing pairing(rig.manager, rig.worker, rig.host, ui.Poster(), Quick());
  ASSERT_TRUE(pairing.Begin());
  EXPECT_FALSE(pairing.Begin());  // once per opening

  // Other notices are no dongle arriving.
  pairing.OnDeviceNotice({DeviceNotice::Kind::Removal, "HID#VID_1209&PID_0002&MI_01#HIDRAW3", "dongle"});
  pairing.OnDeviceNotice({DeviceNotice::Kind::Arrival, "HID#VID_1209&PID_0002&MI_00#HIDRAW2", "dongle"});
  {
    std::lock_guard lock(world->mutex);
    world->devices["dongle"].collections = Collections("dongle", 0x1209, 2);
    world->devices["dongle"].answer = AnsweringMouse;
  }
  pairing.OnDeviceNotice({DeviceNotice::Kind::Arrival, "hid#vid_1209&pid_0002&mi_01#hidraw3", "dongle"});
  ASSERT_TRUE(WaitFor([&] { return rig.host.Saw("ShowPairingSuccess"); }));
  bool ended = false;
  pairing.End([&] { ended = true; });
  ASSERT_TRUE(ui.RunUntil([&] { return ended; }));
  EXPECT_EQ(rig.host.Count("ShowPairingSuccess"), 1);

  // A new opening once the last one has ended.
  ASSERT_TRUE(pairing.Begin());
  pairing.End();
}

TEST(DonglePairing, NeitherOpeningNorClosingWaitsForTheDevice) {
  auto world = std::make_shared<FakeBackend::World>();
  DeviceTaskRig rig(std::make_unique<FakeBackend>(world));
  // The pairing command gets its reply only when the test lets it.
  std::atomic<bool> releaseCommand{false}, commandHeld{false}, commandAnswered{false};
  {
    std::lock_guard lock(world->mutex);
    world->devices["wired"].collections = Collections("wired", 0x1209, 1);
    world->devices["wired"].answer = [&](const Report& request) {
      if (request[1] == 0x13 && request[5] == 0x09) {
        commandHeld = true;
        WaitFor([&] { return releaseCommand.load(); }, 10s);
        commandAnswered = true;
      }
      return AnsweringMouse(request);
    };
  }
  rig.connection.SetDeviceState();
  // The main worker is in the middle of a long pass.
  std::atomic<bool> releasePass{false}, passRunning{false}, passEnded{false};
  rig.worker.SetTaskWork(99, [&] {
    passRunning = true;
    WaitFor([&] { return releasePass.load(); }, 10s);
    passEnded = true;
  });
  ASSERT_TRUE(rig.worker.Start());
  rig.worker.Queue(99);
  ASSERT_TRUE(WaitFor([&] { return passRunning.load(); }));

  UiThread ui;
  DonglePairing pairing(rig.manager, rig.worker, rig.host, ui.Poster(), Quick());
  bool started = false, ended = false;
  ASSERT_TRUE(pairing.Begin([&] { started = true; }));
  EXPECT_FALSE(passEnded);  // returned while the worker's pass still runs
  ui.Run();
  EXPECT_FALSE(started);
  releasePass = true;
  ASSERT_TRUE(ui.RunUntil([&] { return started; }));
  EXPECT_TRUE(rig.worker.IsPaused());

  // The pairing thread now waits for the mouse's reply.
  ASSERT_TRUE(WaitFor([&] { return commandHeld.load(); }));
  pairing.End([&] { ended = true; });
  EXPECT_FALSE(commandAnswered);  // returned while the device still holds the thread
  ui.Run();
  EXPECT_FALSE(ended);
  EXPECT_TRUE(rig.worker.IsPaused());
  EXPECT_FALSE(pairing.Begin());  // the last opening is still ending

  releaseCommand = true;
  ASSERT_TRUE(ui.RunUntil([&] { return ended; }));
  EXPECT_FALSE(rig.worker.IsPaused());
  // The worker goes on with the re-enumeration and read-back queued for it.
  EXPECT_TRUE(WaitFor([&] { return rig.host.Saw("ShowBattery 80 0"); }));
}
