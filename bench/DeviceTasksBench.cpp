// The device tasks against the simulated mouse with the protocol's real
// waits: how long a stored DPI change takes to reach the mouse, and a full
// macro memory upload.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "app/device/MacroImage.h"
#include "app/device/TaskCode.h"
#include "app/device/sim/SimulatorBackend.h"
#include "tests/app/device/DeviceTaskRig.h"

namespace {

using namespace Zorvane;
using Clock = std::chrono::steady_clock;

TestSupport::DeviceTaskRig::Options RealWaits() {
  TestSupport::DeviceTaskRig::Options options;
  options.timing = TaskTiming();
  options.managerTiming = DeviceManager::Timing();
  return options;
}

// From queuing code 10 to the DPI value being in the simulated mouse, with
// the worker idle-polling one wired mouse in between (its 10 ms poll is
// what a queued code may have to wait for).
void BM_WriteDpiReachesTheMouse(benchmark::State& state) {
  std::unique_ptr<SimulatorBackend> owned = MakeSimulatorBackend();
  SimulatorBackend& sim = *owned;
  sim.Plug(SimulatedPort::Wired);
  TestSupport::DeviceTaskRig rig(std::move(owned), RealWaits());
  rig.connection.SetDeviceState();
  rig.SetConfig(u"dpi_index", "1");
  rig.worker.Start();

  std::vector<double> samples;
  int dpi = 1000;
  for (auto _ : state) {
    dpi = dpi == 1000 ? 2000 : 1000;
    rig.SetConfig(u"dpi_group1_value", std::to_string(dpi));
    Clock::time_point start = Clock::now();
    rig.worker.Queue(kWriteDpi);
    while (sim.Snapshot().mouse.StageDpi(1) != dpi) std::this_thread::yield();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1000);
    // Let the reply wait end before the next change.
    while (!rig.worker.Tasks().Empty()) std::this_thread::yield();
    rig.worker.Pause();
    rig.worker.Resume();
  }
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) {
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p90_ms"] = samples[samples.size() * 9 / 10];
  }
}
BENCHMARK(BM_WriteDpiReachesTheMouse)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// Task 6 with a full 4000-byte image (eight macros of 121 events, the last
// of 122: 64 + 7 x 492 + 488 bytes) against a
// mouse that answers each piece after 1 ms; the 10 ms pause after each of
// the 68 pieces sets the floor.
void BM_MacroUploadOfAFullImage(benchmark::State& state) {
  std::unique_ptr<SimulatorBackend> owned = MakeSimulatorBackend();
  SimulatorBackend& sim = *owned;
  sim.Plug(SimulatedPort::Wired);
  TestSupport::DeviceTaskRig rig(std::move(owned), RealWaits());
  rig.connection.SetDeviceState();
  for (int m = 0; m < 8; ++m) {
    int id = rig.store.AddMacro(u"macro");
    std::vector<MacroEventRecord> events;
    for (int i = 0; i < (m == 7 ? 122 : 121); ++i) {
      MacroEventRecord event;
      event.macro_id = id;
      event.type = i % 2 == 0 ? 2 : 3;
      event.record_index = i;
      event.value = 65;
      event.delay_time = 20;
      events.push_back(event);
    }
    rig.store.SaveMacroEvents(events);
  }
  MacroImage image = MacroImage::FromStore(rig.store);
  if (image.Size() != MacroImage::kMaxSize) state.SkipWithError("the image is not full");
  sim.SetResponseMode(ResponseMode::Slow, std::chrono::milliseconds(1));
  for (auto _ : state) rig.tasks.WriteMacros();
  state.counters["pieces"] = static_cast<double>(image.Pieces().size());
}
BENCHMARK(BM_MacroUploadOfAFullImage)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The read-back a wake runs, through the dongle, with and without the
// unsent mark (range(0) = 1: the mark is set, so the profile is written
// first); and task 5 alone for comparison. Run directly on this thread,
// with the protocol's real reply waits.
void BM_ReadBackAfterWake(benchmark::State& state) {
  const bool marked = state.range(0) != 0;
  std::unique_ptr<SimulatorBackend> owned = MakeSimulatorBackend();
  SimulatorBackend& sim = *owned;
  sim.Plug(SimulatedPort::Dongle);
  TestSupport::DeviceTaskRig rig(std::move(owned), RealWaits());
  rig.connection.SetDeviceState();
  int profile = rig.tasks.ReadBack().LoadProfiles();
  for (auto _ : state) {
    // Setting the mark belongs to the change, not to the wake.
    state.PauseTiming();
    if (marked) rig.context.Unsent().Set(rig.store.OpenPath(), profile);
    state.ResumeTiming();
    rig.tasks.ReadBack().GetMouseData(profile);
  }
}
BENCHMARK(BM_ReadBackAfterWake)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

// Without lighting, so no pause follows the writes.
void BM_WriteAllThroughTheDongle(benchmark::State& state) {
  std::unique_ptr<SimulatorBackend> owned = MakeSimulatorBackend();
  SimulatorBackend& sim = *owned;
  sim.Plug(SimulatedPort::Dongle);
  TestSupport::DeviceTaskRig::Options options = RealWaits();
  options.lighting = false;
  TestSupport::DeviceTaskRig rig(std::move(owned), options);
  rig.connection.SetDeviceState();
  rig.tasks.ReadBack().LoadProfiles();
  for (auto _ : state) rig.tasks.WriteAll();
}
BENCHMARK(BM_WriteAllThroughTheDongle)->Iterations(20)->Unit(benchmark::kMillisecond);

// A wake that finds the mouse still silent: what one failed attempt costs
// with the mark set (the status query's retries, never the profile's ten
// unanswered reports).
void BM_ReadBackOfASilentMouseWithTheMark(benchmark::State& state) {
  std::unique_ptr<SimulatorBackend> owned = MakeSimulatorBackend();
  SimulatorBackend& sim = *owned;
  sim.Plug(SimulatedPort::Dongle);
  TestSupport::DeviceTaskRig::Options options = RealWaits();
  TestSupport::DeviceTaskRig rig(std::move(owned), options);
  rig.connection.SetDeviceState();
  int profile = rig.tasks.ReadBack().LoadProfiles();
  sim.SetResponseMode(ResponseMode::Silent);
  for (auto _ : state) {
    rig.context.Unsent().Set(rig.store.OpenPath(), profile);
    rig.tasks.ReadBack().GetMouseData(profile);
  }
}
BENCHMARK(BM_ReadBackOfASilentMouseWithTheMark)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
