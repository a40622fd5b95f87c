// The pairing dialog's thread: the pairing command, the success it watches
// for, and what it leaves the main worker.

#include <gtest/gtest.h>

#include <algorithm>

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

DonglePairing::Timing Quick() {
  DonglePairing::Timing timing;
  timing.intervalMs = 2;
  timing.settleMs = 1;
  return timing;
}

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

  DonglePairing pairing(rig.manager, rig.worker, rig.host, Quick());
  ASSERT_TRUE(pairing.Begin());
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

  pairing.End();
  // The kept codes run first, then the re-enumeration and read-back, so the
  // read-back finds the user's value on the mouse instead of overwriting it.
  ASSERT_TRUE(WaitFor([&] { return rig.connection.IsMouseOnline() && rig.worker.Tasks().Empty(); }));
  ASSERT_TRUE(WaitFor([&] { return rig.host.Saw("ShowBattery 80 0"); }));
  EXPECT_EQ(sim.Snapshot().mouse.StageDpi(1), 2000);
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
  {
    DonglePairing pairing(rig.manager, rig.worker, rig.host, Quick());
    ASSERT_TRUE(pairing.Begin());
    EXPECT_TRUE(rig.worker.IsPaused());
    ASSERT_TRUE(WaitFor([&] { return pairingSent() == 1; }));
    // The dialog goes without End: its destructor ends the work.
  }
  EXPECT_FALSE(rig.worker.IsPaused());
  EXPECT_EQ(rig.worker.Tasks().Snapshot(), std::vector<int>{kDeviceArrived});
  EXPECT_FALSE(rig.host.Saw("ShowPairingSuccess"));
  EXPECT_EQ(pairingSent(), 1);  // sent once per opening
}

TEST(DonglePairing, AnArrivingDongleInterfaceWithItsMouseLinkedIsASuccess) {
  auto world = std::make_shared<FakeBackend::World>();
  DeviceTaskRig rig(std::make_unique<FakeBackend>(world));
  DonglePairing pairing(rig.manager, rig.worker, rig.host, Quick());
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
  pairing.End();
  EXPECT_EQ(rig.host.Count("ShowPairingSuccess"), 1);
}
