// Posting throughput between two threads: a worker posts, the UI thread's
// loop takes the messages with GetMessage (waking from its wait through the
// eventfd), on the headless display and on the X11 display when $DISPLAY is
// set.

#include <benchmark/benchmark.h>

#include <thread>

#include "platform/window/WindowSystem.h"

namespace {

using namespace Platform;

LRESULT Ignore(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return WindowSystem::Current()->DefWindowProc(hwnd, message, wParam, lParam);
}

void PostBetweenThreads(benchmark::State& state, DisplayKind kind) {
  if (!WindowSystem::Start(kind)) {
    state.SkipWithError("no display");
    return;
  }
  WindowSystem* ws = WindowSystem::Current();
  ws->RegisterClass("Bench", 0, &Ignore);
  HWND hwnd = ws->CreateWindowEx(0, "Bench", u"bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
  const int batch = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::thread worker([&] {
      for (int i = 0; i < batch; ++i) ws->PostMessage(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
    });
    int received = 0;
    Message message;
    while (received < batch && ws->GetMessage(&message)) {
      if (message.message == WM_USER) ++received;
    }
    worker.join();
  }
  state.SetItemsProcessed(state.iterations() * batch);
  WindowSystem::Stop();
}

void BM_PostHeadless(benchmark::State& state) {
  PostBetweenThreads(state, DisplayKind::Headless);
}
BENCHMARK(BM_PostHeadless)->Arg(10000)->UseRealTime();

void BM_PostX11(benchmark::State& state) {
  PostBetweenThreads(state, DisplayKind::X11);
}
BENCHMARK(BM_PostX11)->Arg(10000)->UseRealTime();

}  // namespace
