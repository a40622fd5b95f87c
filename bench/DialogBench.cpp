// The program's message box and wait dialog on the headless display, with
// the program folder's skin and language files: the message box from the
// call to its first presented frame, one frame of the spinning wait dialog,
// and the processor time the spinning costs.
#include <benchmark/benchmark.h>
#include <time.h>

#include <chrono>
#include <thread>

#include "app/ui/CUIMessageBox.h"
#include "app/ui/WaitKeeper.h"
#include "platform/window/HeadlessDisplay.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/core/CGifPicture.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/WindowPainter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Looks, on every tick of the headless clock, for a presented message box;
// then notes the time and closes it.
class FirstFrameWatch : public Nuvex::MWindow {
 public:
  Clock::time_point presented;

  Nuvex::LRESULT OnWindowMessage(Nuvex::UINT msg, Nuvex::WPARAM wParam, Nuvex::LPARAM lParam) override {
    if (msg != Platform::WM_TIMER) return MWindow::OnWindowMessage(msg, wParam, lParam);
    Platform::WindowSystem* ws = Platform::WindowSystem::Current();
    for (Nuvex::HWND hwnd : ws->TopLevelWindows()) {
      if (ws->GetWindowText(hwnd) != u"MessageBox") continue;
      // The middle of the panel is never transparent once presented.
      if (Nuvex::Manager::GetHeadlessDisplay()->PixelAt(hwnd, 215, 100) == 0) continue;
      presented = Clock::now();
      KillTimer(1);
      ws->PostMessage(hwnd, Platform::WM_CLOSE, 2, 0);
    }
    return 0;
  }
};

void BM_ShowMessageToFirstFrame(benchmark::State& state) {
  Nuvex::Manager::StartWindowSystem(true);
  {
    FirstFrameWatch watch;
    watch.Create(nullptr, u"watch", Platform::WS_POPUP, 0, Nuvex::CRect{0, 0, 1, 1});
    for (auto _ : state) {
      watch.SetTimer(1, 1);
      Clock::time_point start = Clock::now();
      Zorvane::ShowMessage(u"Restore factory settings? The current profile's buttons and settings will be reset.",
                           nullptr, u"Factory reset", Zorvane::CUIMessageBox::kQuestion);
      state.SetIterationTime(std::chrono::duration<double>(watch.presented - start).count());
    }
  }
  Nuvex::Manager::StopWindowSystem();
}
BENCHMARK(BM_ShowMessageToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of the spinner: the ticks that advance the picture and the
// window's repaint, past the paint throttle.
void BM_WaitDialogFrame(benchmark::State& state) {
  Nuvex::Manager::StartWindowSystem(true);
  {
    Platform::HeadlessDisplay* display = Nuvex::Manager::GetHeadlessDisplay();
    Zorvane::WaitDlg dialog;
    dialog.Open(nullptr);
    dialog.ShowWindow(Platform::SW_SHOW);
    auto* picture = dynamic_cast<Nuvex::CGifPicture*>(dialog.GetControl(Zorvane::WaitDlg::kPictureId));
    if (picture == nullptr || picture->GetGifFrameCount() < 2) {
      state.SkipWithError("no loading.gif in the program folder");
    } else {
      // The shared timer would tick in between; the benchmark drives it.
      dialog.GetPaintManager().KillMTimer();
      for (auto _ : state) {
        for (int i = 0; i < Nuvex::CGifPicture::kTicksPerFrame; ++i) picture->OnControlTimer();
        display->AdvanceClock(Nuvex::WindowPainter::kThrottleMs + 1);
        Nuvex::Manager::PumpMessages();
      }
    }
    dialog.DestroyWindow();
  }
  Nuvex::Manager::StopWindowSystem();
}
BENCHMARK(BM_WaitDialogFrame)->Unit(benchmark::kMicrosecond);

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The wait dialog spinning on its real 10 ms timer for two seconds; the
// counter is the processor time used, in percent of one core.
void BM_WaitDialogSpinning(benchmark::State& state) {
  Nuvex::Manager::StartWindowSystem(true);
  for (auto _ : state) {
    Zorvane::WaitKeeper keeper;
    double cpuBefore = ProcessSeconds();
    Clock::time_point start = Clock::now();
    std::thread closer([] {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      Platform::WindowSystem* ws = Platform::WindowSystem::Current();
      for (Nuvex::HWND hwnd : ws->TopLevelWindows()) ws->PostMessage(hwnd, Platform::WM_CLOSE, 0, 0);
    });
    keeper.ShowWait(nullptr);
    closer.join();
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["cpu_percent"] = 100.0 * (ProcessSeconds() - cpuBefore) / wall;
  }
  Nuvex::Manager::StopWindowSystem();
}
BENCHMARK(BM_WaitDialogSpinning)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
