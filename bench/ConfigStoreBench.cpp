/*
 * Times the configuration store's frequent calls on a store set up by BenchStore: reading and
 * writing one setting of profile 1, listing nine saved key assignments, and saving a recorded
 * macro. Each benchmark builds its own store and stops with SkipWithError when the store is not
 * usable or a call fails, so a failure shows as an error rather than as a fast time.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchStore.h"
#include "app/config/ConfigStore.h"

namespace {

using Nuvex::CString;
using Zorvane::ConfigStore;

void BM_GetConfigValue(benchmark::State& state) {
  BenchStore bench;
  if (!bench.Ok()) return state.SkipWithError("no store");
  for (auto _ : state) {
    CString value;
    if (!bench.store.GetConfigValue(1, u"dpi_group3_value", value)) return state.SkipWithError("read failed");
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_GetConfigValue);

void BM_SetConfigValue(benchmark::State& state) {
  BenchStore bench;
  if (!bench.Ok()) return state.SkipWithError("no store");
  // i++ & 1 gives 0, 1, 0, 1, so the writes alternate between the two values and each one changes
  // what is stored.
  const CString values[] = {u"2400", u"3200"};
  int i = 0;
  for (auto _ : state) {
    if (!bench.store.SetConfigValue(1, u"dpi_group3_value", values[i++ & 1]))
      return state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_SetConfigValue);

// The key page lists a profile's buttons each time it is shown.
void BM_ListKeyAssignments9(benchmark::State& state) {
  BenchStore bench;
  if (!bench.Ok()) return state.SkipWithError("no store");
  // The nine assignments, codes 0 to 8, are saved before timing starts; a save result of zero or
  // below counts as a failure.
  for (int code = 0; code < 9; ++code) {
    Zorvane::KeyAssignment key;
    key.profile = 1;
    key.key_code = code;
    key.layout_value = code;
    key.layout_desc = u"Button";
    key.macro_type = 1;
    key.macro_value = code + 1;
    key.macro_desc = u"Left click";
    if (bench.store.SaveKeyAssignment(key) <= 0) return state.SkipWithError("save failed");
  }
  std::vector<Zorvane::KeyAssignment> keys;
  for (auto _ : state) {
    // Each pass must report exactly the nine assignments saved above, or the run ends with an
    // error.
    if (bench.store.ListKeyAssignments(1, keys) != 9) return state.SkipWithError("list failed");
    benchmark::DoNotOptimize(keys.data());
  }
}
BENCHMARK(BM_ListKeyAssignments9);

// Saving a recorded macro of 200 events (one transaction).
void BM_SaveMacroEvents200(benchmark::State& state) {
  BenchStore bench;
  if (!bench.Ok()) return state.SkipWithError("no store");
  int macro = bench.store.AddMacro(u"Recorded");
  std::vector<Zorvane::MacroEventRecord> events(200);
  for (int i = 0; i < 200; ++i) {
    events[i].macro_id = macro;
    // Types alternate 1, 2, 1, ...; values cycle through 0x04 to 0x1D (0x04 + 0 .. 25); record
    // indexes run 0 to 199.
    events[i].type = 1 + i % 2;
    events[i].record_index = i;
    events[i].value = 0x04 + i % 26;
    events[i].delay_time = 25;
    events[i].desc = u"A";
  }
  for (auto _ : state) {
    if (!bench.store.SaveMacroEvents(events)) return state.SkipWithError("save failed");
    // The events are deleted outside the timed part, so every timed save writes the same 200
    // events again.
    state.PauseTiming();
    bench.store.DeleteMacroEvents(macro);
    state.ResumeTiming();
  }
  // 200 items per pass, so the reported rate is events saved per second.
  state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_SaveMacroEvents200)->Unit(benchmark::kMicrosecond);

}  // namespace
