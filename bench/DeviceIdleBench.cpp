// What the device worker costs and how fast it answers: idle with one
// simulated mouse open (wake-ups per second and the share of one core, over
// ten seconds), the time from a mouse's event report to its handler, and the
// time a stop takes while a mouse that does not answer holds the worker in
// its status queries (the real waits: 11 s per interface without the stop).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "app/device/DeviceManager.h"
#include "app/device/DeviceWorker.h"
#include "app/device/sim/SimulatorBackend.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Context switches of every thread of the process so far: each is a thread
// going to sleep or being put aside, so each wake-up costs one.
long ContextSwitches() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_nvcsw + usage.ru_nivcsw;
}

// A worker polling one simulated wired mouse for its event reports, as the
// program's idle worker does; `sink` gets every report.
struct IdleRig {
  Zorvane::SimulatorBackend* simulator = nullptr;
  std::unique_ptr<Zorvane::DeviceManager> manager;
  Zorvane::DeviceWorker worker;

  explicit IdleRig(Zorvane::DeviceManager::ReportSink sink) {
    auto backend = Zorvane::MakeSimulatorBackend();
    simulator = backend.get();
    simulator->Plug(Zorvane::SimulatedPort::Wired);
    manager = std::make_unique<Zorvane::DeviceManager>(std::move(backend));
    manager->RegisterSupported({0x1209, 0x0001, 101, 0});
    manager->Reenumerate();
    manager->SetCurrentType(101);
    worker.SetDevicePresent(true);
    worker.SetIdleWork([this, sink] { manager->PollReports(sink); }, [this] { return manager->EventSources(); });
  }
  ~IdleRig() { worker.JoinThread(); }
};

void BM_IdleWorkerWithOneDevice(benchmark::State& state) {
  IdleRig rig(nullptr);
  for (auto _ : state) {
    double cpuBefore = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    double wallBefore = Seconds(CLOCK_MONOTONIC);
    rig.worker.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // settled
    const long switchesBefore = ContextSwitches();
    const double idleBefore = Seconds(CLOCK_MONOTONIC);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const long switches = ContextSwitches() - switchesBefore;
    const double idle = Seconds(CLOCK_MONOTONIC) - idleBefore;
    rig.worker.JoinThread();
    double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    double wall = Seconds(CLOCK_MONOTONIC) - wallBefore;
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
    state.counters["wakeups_per_second"] = static_cast<double>(switches) / idle;
  }
}
BENCHMARK(BM_IdleWorkerWithOneDevice)->Iterations(1)->Unit(benchmark::kSecond);

void BM_EventReportToHandler(benchmark::State& state) {
  std::mutex mutex;
  std::condition_variable seen;
  int handled = 0;
  Clock::time_point handledAt;
  IdleRig rig([&](const Zorvane::Report&, int) {
    std::lock_guard lock(mutex);
    handledAt = Clock::now();
    ++handled;
    seen.notify_all();
  });
  rig.worker.Start();
  std::vector<double> latencies;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the worker is asleep again
    std::unique_lock lock(mutex);
    const int before = handled;
    const Clock::time_point sent = Clock::now();
    lock.unlock();
    rig.simulator->PressDpiButton();
    lock.lock();
    if (!seen.wait_for(lock, std::chrono::seconds(1), [&] { return handled > before; })) {
      state.SkipWithError("event not handled");
      break;
    }
    latencies.push_back(std::chrono::duration<double, std::micro>(handledAt - sent).count());
  }
  if (latencies.empty()) return;
  std::sort(latencies.begin(), latencies.end());
  state.counters["median_us"] = latencies[latencies.size() / 2];
  state.counters["max_us"] = latencies.back();
}
BENCHMARK(BM_EventReportToHandler)->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_StopDuringASilentEnumeration(benchmark::State& state) {
  std::vector<double> stops;
  for (auto _ : state) {
    auto backend = Zorvane::MakeSimulatorBackend();
    backend->Plug(Zorvane::SimulatedPort::Wired);
    backend->SetResponseMode(Zorvane::ResponseMode::Silent);
    Zorvane::DeviceManager manager(std::move(backend));
    manager.RegisterSupported({0x1209, 0x0001, 101, 0});
    Zorvane::DeviceWorker worker;
    worker.SetStartWork([&] { manager.Reenumerate(); });
    worker.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // inside the reply waits
    const Clock::time_point before = Clock::now();
    worker.JoinThread();
    stops.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
  }
  std::sort(stops.begin(), stops.end());
  state.counters["median_ms"] = stops[stops.size() / 2];
  state.counters["max_ms"] = stops.back();
}
BENCHMARK(BM_StopDuringASilentEnumeration)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
