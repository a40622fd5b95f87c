#pragma once

// The device worker with its tasks against the simulated mouse and dongle,
// started as the main window starts it.

#include <gtest/gtest.h>

#include <memory>

#include "app/device/TaskCode.h"
#include "app/device/sim/SimulatorBackend.h"
#include "tests/app/device/DeviceTaskRig.h"
#include "tests/support/WaitFor.h"

class SimulatedTasks : public testing::Test {
 protected:
  std::unique_ptr<Zorvane::SimulatorBackend> owned = Zorvane::MakeSimulatorBackend();
  Zorvane::SimulatorBackend& sim = *owned;
  TestSupport::DeviceTaskRig rig{std::move(owned)};

  void SetUp() override {
    // Device notices go where the main window sends them.
    sim.SetNoticeSink([this](const Zorvane::DeviceNotice& notice) { rig.connection.UpdateUSBDevice(notice); });
  }
  // Start-up as the main window does it: the connection shown, the initial
  // read-back queued, the worker started; then the read-back and the macro
  // upload it queues are waited for.
  void Start() {
    rig.connection.SetDeviceState();
    rig.worker.Queue(Zorvane::kInitialReadBack);
    ASSERT_TRUE(rig.worker.Start());
    ASSERT_TRUE(TestSupport::WaitFor([&] { return rig.context.ReadBackDone(); }));
    Settle();
  }
  // Waits until the worker has carried out every queued code.
  void Settle() {
    ASSERT_TRUE(TestSupport::WaitFor([&] { return rig.worker.Tasks().Empty(); }));
    // The last code may still run: a paused worker has finished its pass.
    rig.worker.Pause();
    rig.worker.Resume();
  }
  Zorvane::SimulatedMouseState Mouse() const { return sim.Snapshot().mouse; }
};
