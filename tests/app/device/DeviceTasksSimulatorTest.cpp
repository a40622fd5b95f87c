// The device worker with its tasks against the simulated mouse and dongle,
// end to end: what the user stores reaches the mouse, what the mouse does
// reaches the store and the window, and plugging and unplugging are followed.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/device/DeviceUiHost.h"
#include "app/device/MacroImage.h"
#include "app/device/TaskCode.h"
#include "app/device/sim/SimulatorBackend.h"
#include "app/features/FunctionType.h"
#include "app/features/KeyAssignmentStore.h"
#include "app/features/KeyModel.h"
#include "tests/app/device/DeviceTaskRig.h"
#include "tests/app/device/SimulatedTasks.h"
#include "tests/support/ThreadProbe.h"
#include "tests/support/WaitFor.h"

using namespace Zorvane;
using Nuvex::CString;
using TestSupport::DeviceTaskRig;
using TestSupport::SleepsIn;
using TestSupport::WaitFor;
using namespace std::chrono_literals;

namespace {

// Queues a code of the test's own whose pass notes the worker's thread
// (0 until it ran).
std::shared_ptr<std::atomic<pid_t>> NoteWorkerThread(DeviceWorker& worker) {
  constexpr int kNoteThread = 1000;  // no task of the program has this code
  auto thread = std::make_shared<std::atomic<pid_t>>(0);
  worker.SetTaskWork(kNoteThread, [thread] { *thread = TestSupport::ThisThreadId(); });
  worker.Queue(kNoteThread);
  return thread;
}

}  // namespace

TEST_F(SimulatedTasks, TheInitialReadBackFillsTheStoreFromTheMouse) {
  sim.Plug(SimulatedPort::Wired);
  Start();
  SimulatedMouseState mouse = Mouse();
  for (int stage = 0; stage < 6; ++stage)
    EXPECT_EQ(rig.Config(CString().Format(u"dpi_group%d_value", stage)), std::to_string(mouse.StageDpi(stage)));
  EXPECT_EQ(rig.Config(u"report_rate"), std::to_string(mouse.reportRate));
  EXPECT_EQ(rig.Config(u"light_sleep"), std::to_string(mouse.lightSleep));
  EXPECT_EQ(rig.Config(u"deep_sleep"), std::to_string(mouse.deepSleep));
  EXPECT_EQ(rig.context.MouseFwVersion().ToUtf8(), "1.0.10");
  EXPECT_EQ(rig.context.Status().dpiStageIndex, mouse.dpiIndex);
  EXPECT_TRUE(rig.connection.IsMouseOnline());
  EXPECT_TRUE(rig.host.Saw("ShowBattery 80 0"));
}

TEST_F(SimulatedTasks, StoredSettingsKeysAndMacrosReachTheMouse) {
  sim.Plug(SimulatedPort::Wired);
  Start();

  rig.SetConfig(u"dpi_index", "2");
  rig.SetConfig(u"dpi_group2_value", "1600");
  rig.worker.Queue(kWriteDpi);
  ASSERT_TRUE(WaitFor([&] { return Mouse().dpiIndex == 2 && Mouse().StageDpi(2) == 1600; }));

  KeyAssignment key;
  key.profile = 1;
  key.key_code = 1;
  key.macro_type = kFuncKeyboard;
  key.macro_value = 4;  // A
  ASSERT_EQ(KeyAssignmentStore::SaveAssignment(rig.store, key), 1);
  rig.worker.Queue(kWriteKeys);
  std::optional<KeySlotCode> code = KeyModel::DeviceCode(key, {});
  ASSERT_TRUE(code);
  ASSERT_TRUE(WaitFor([&] { return Mouse().keyTable[1] == *code; }));

  // Two macros, the button on the second; the memory and the button follow
  // every change of the macros.
  std::vector<int> macros;
  for (const char16_t* name : {u"first", u"second"}) {
    int id = rig.store.AddMacro(name);
    std::vector<MacroEventRecord> events;
    for (int i = 0; i < 20; ++i) {
      MacroEventRecord event;
      event.macro_id = id;
      event.type = i % 2 == 0 ? 2 : 3;
      event.record_index = i;
      event.value = 65 + i / 2;
      event.delay_time = 15 * i;
      events.push_back(event);
    }
    ASSERT_TRUE(rig.store.SaveMacroEvents(events));
    macros.push_back(id);
  }
  key.key_code = 2;
  key.macro_type = kFuncMacro;
  key.macro_value = macros[1];
  key.macro_value2 = 1;
  ASSERT_EQ(KeyAssignmentStore::SaveAssignment(rig.store, key), 1);
  auto memoryHoldsTheImage = [&] {
    MacroImage image = MacroImage::FromStore(rig.store);
    std::vector<std::uint8_t> memory = Mouse().macroMemory;
    return std::equal(image.Bytes().begin(), image.Bytes().end(), memory.begin());
  };
  rig.worker.Queue(kWriteMacros);
  ASSERT_TRUE(WaitFor([&] { return Mouse().keyTable[2][0] == 0x60 && Mouse().keyTable[2][1] == 1; }));
  EXPECT_TRUE(memoryHoldsTheImage());

  ASSERT_TRUE(rig.store.DeleteMacro(macros[0]));
  rig.worker.Queue(kWriteMacros);
  ASSERT_TRUE(WaitFor([&] { return Mouse().keyTable[2][1] == 0; }));
  EXPECT_TRUE(memoryHoldsTheImage());
}

TEST_F(SimulatedTasks, WhatTheMouseReportsReachesTheStoreAndTheWindow) {
  sim.Plug(SimulatedPort::Wired);
  Start();

  ASSERT_TRUE(sim.PressDpiButton());
  int stage = Mouse().dpiIndex;
  ASSERT_TRUE(WaitFor([&] { return rig.Config(u"dpi_index") == std::to_string(stage); }));
  // The stage is stored before the window is told, so the window's part is
  // waited for too.
  EXPECT_TRUE(WaitFor([&] {
    return rig.host.Saw("ShowDpiStage " + std::to_string(stage) + " " + std::to_string(Mouse().StageDpi(stage) / 50));
  }));

  ASSERT_TRUE(sim.SetBattery(33, true));
  ASSERT_TRUE(WaitFor([&] { return rig.host.Saw("ShowBattery 33 1"); }));
  EXPECT_EQ(rig.context.Status().battery, 33);

  TextRecord snippet;
  snippet.name = u"greeting";
  snippet.content = u"Hello from the mouse";
  int text = rig.store.AddText(snippet);
  KeyAssignment key;
  key.profile = 1;
  key.key_code = 4;
  key.macro_type = kFuncText;
  key.macro_value = text;
  ASSERT_EQ(KeyAssignmentStore::SaveAssignment(rig.store, key), 1);
  ASSERT_TRUE(sim.PressPcActionButton(kFuncText, text));
  ASSERT_TRUE(WaitFor([&] { return !rig.text.Typed().empty(); }));
  EXPECT_EQ(rig.text.Typed(), std::vector<std::string>{"Hello from the mouse"});
}

TEST_F(SimulatedTasks, FactoryResetRestoresTheMouseAndReadsItBack) {
  sim.Plug(SimulatedPort::Wired);
  Start();
  rig.SetConfig(u"dpi_group1_value", "3000");
  rig.worker.Queue(kWriteDpi);
  ASSERT_TRUE(WaitFor([&] { return Mouse().StageDpi(1) == 3000; }));

  rig.context.SetReadBackDone(false);
  rig.worker.Queue(kFactoryReset);
  ASSERT_TRUE(WaitFor([&] {
    std::vector<std::string> calls = rig.host.Calls();
    return !calls.empty() && calls.back() == "EnableMainWindow 1";
  }));
  SimulatedMouseState factory;
  EXPECT_EQ(Mouse().dpiStages, factory.dpiStages);
  EXPECT_EQ(Mouse().keyTable, factory.keyTable);
  EXPECT_EQ(rig.Config(u"dpi_group1_value"), std::to_string(factory.StageDpi(1)));
  EXPECT_TRUE(rig.host.Saw("CloseWaitDialog 23"));
}

TEST_F(SimulatedTasks, UnplugAndReplugAreFollowed) {
  sim.Plug(SimulatedPort::Wired);
  Start();

  ASSERT_TRUE(sim.Unplug(SimulatedPort::Wired));
  ASSERT_TRUE(WaitFor([&] { return !rig.worker.IsDevicePresent(); }));
  Settle();
  EXPECT_FALSE(rig.connection.IsMouseOnline());
  EXPECT_EQ(rig.host.Calls().back(), "ClosePopups");
  EXPECT_TRUE(rig.host.Saw("ShowNoDeviceLook"));

  rig.host.Clear();
  ASSERT_TRUE(sim.Plug(SimulatedPort::Wired));
  ASSERT_TRUE(WaitFor([&] { return rig.connection.IsMouseOnline() && rig.host.Saw("ShowBattery 80 0"); }));
  Settle();
  EXPECT_TRUE(rig.worker.IsDevicePresent());
  EXPECT_EQ(rig.host.Count("RefreshPages " + std::to_string(DeviceUiHost::kAllPages)), 1);
}

TEST_F(SimulatedTasks, ADongleWhoseMouseDropsShowsItUnreachableUntilItWakes) {
  sim.Plug(SimulatedPort::Dongle);
  Start();
  EXPECT_EQ(rig.manager.GetCurrentDevMode(), 1);

  // The dongle's link report takes effect on the idle worker's poll.
  sim.SwitchMouse(false);
  ASSERT_TRUE(WaitFor([&] { return rig.manager.GetCurrentDevMode() == -1; }));
  // A read-back now finds no mouse (run here while the worker is paused).
  rig.worker.Pause();
  EXPECT_FALSE(rig.tasks.ReadBack().GetMouseData(1));
  rig.worker.Resume();
  EXPECT_FALSE(rig.connection.IsMouseOnline());
  EXPECT_TRUE(rig.host.Saw("SetDeviceState 101 1 2"));

  // Switched on again, the mouse links and the window reads it back.
  rig.host.Clear();
  sim.SwitchMouse(true);
  ASSERT_TRUE(WaitFor([&] { return rig.connection.IsMouseOnline() && rig.host.Saw("ShowBattery 80 0"); }));
  EXPECT_EQ(rig.manager.GetCurrentDevMode(), 1);
}

TEST_F(SimulatedTasks, AMouseEventWakesTheSleepingWorker) {
  sim.Plug(SimulatedPort::Wired);
  Start();
  auto worker = NoteWorkerThread(rig.worker);
  // Asleep: nothing is queued or arriving.
  ASSERT_TRUE(WaitFor([&] { return SleepsIn(*worker, SYS_ppoll); }));
  ASSERT_TRUE(sim.PressDpiButton());
  EXPECT_TRUE(WaitFor([&] { return rig.context.Status().dpiStageIndex == Mouse().dpiIndex; }));
  EXPECT_TRUE(WaitFor([&] { return rig.Config(u"dpi_index") == std::to_string(Mouse().dpiIndex); }));
}

// A mouse that stops answering while the worker re-enumerates holds the
// worker for about 11 s per interface with the real waits; a stop must not.
TEST(SimulatedWorkerStop, AStopEndsTheStatusQueriesOfAMouseThatDoesNotAnswer) {
  for (ResponseMode mode : {ResponseMode::Silent, ResponseMode::Junk}) {
    SCOPED_TRACE(mode == ResponseMode::Silent ? "silent" : "junk");
    std::unique_ptr<SimulatorBackend> owned = MakeSimulatorBackend();
    SimulatorBackend& sim = *owned;
    DeviceTaskRig::Options options;
    options.managerTiming = DeviceManager::Timing();
    DeviceTaskRig rig(std::move(owned), options);
    sim.Plug(SimulatedPort::Wired);
    sim.Plug(SimulatedPort::Dongle);
    sim.SetResponseMode(mode);

    auto worker = NoteWorkerThread(rig.worker);
    rig.worker.Queue(kDeviceArrived);
    ASSERT_TRUE(rig.worker.Start());
    // The arrival's pass follows the note at once; asleep, it is inside its
    // reply waits.
    ASSERT_TRUE(WaitFor([&] { return SleepsIn(*worker, SYS_ppoll); }));
    const auto before = std::chrono::steady_clock::now();
    if (mode == ResponseMode::Silent) {
      rig.worker.JoinThread();
    } else {
      EXPECT_TRUE(rig.worker.StopThread());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    // The thread has ended, so the worker can start again at once.
    EXPECT_TRUE(rig.worker.Start());
    rig.worker.JoinThread();
    // Cut short, the interfaces count as not answering.
    EXPECT_EQ(rig.manager.GetCurrentDevMode(), -1);
  }
}
