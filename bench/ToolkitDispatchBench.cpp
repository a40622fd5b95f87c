// Mouse-move dispatch through a dialog of 300 controls on the headless
// display: moves that stay inside the hot control (the direct path) and
// moves that change the hot control (the walk over every control).
#include <benchmark/benchmark.h>

#include "platform/window/HeadlessDisplay.h"
#include "toolkit/core/MControl.h"
#include "toolkit/core/MDialog.h"
#include "toolkit/core/Manager.h"

namespace {

using Nuvex::CPoint;
using Nuvex::CRect;

// A control that reacts to moves like a button: 1 inside its rectangle.
class Cell : public Nuvex::MControl {
 public:
  Cell(Nuvex::MObject* parent, Nuvex::UINT id, CRect rc) : MControl(parent, id, rc, 1, 1, 1) {}
  void DrawControl(Nuvex::HDC&, CRect) override {}
  int OnControlMouseMove(Nuvex::UINT, CPoint pt) override { return rect_.PtInRect(pt) ? 1 : 0; }
};

// 20 columns x 15 rows of 30 x 30 cells.
class GridDialog : public Nuvex::MDialog {
 public:
  void InitUI(CRect) override {
    for (int i = 0; i < 300; ++i) {
      int x = (i % 20) * 30;
      int y = (i / 20) * 30;
      GetPaintManager().AddControl(new Cell(this, 100 + i, CRect(x, y, x + 30, y + 30)));
    }
  }
};

struct Session {
  Session() {
    Nuvex::Manager::StartWindowSystem(true);
    dialog.Create(nullptr, u"bench", Platform::WS_POPUP | Platform::WS_VISIBLE, 0, CRect(0, 0, 600, 450));
    Nuvex::Manager::PumpMessages();
  }
  ~Session() {
    dialog.DestroyWindow();
    Nuvex::Manager::StopWindowSystem();
  }
  void Move(int x, int y) { dialog.SendMessageW(Platform::WM_MOUSEMOVE, 0, Platform::MakeLParam(x, y)); }

  GridDialog dialog;
};

void BM_MoveWithinHotControl(benchmark::State& state) {
  Session s;
  s.Move(305, 205);
  int dx = 0;
  for (auto _ : state) {
    s.Move(305 + dx, 205);
    dx = (dx + 1) % 20;
  }
}
BENCHMARK(BM_MoveWithinHotControl);

void BM_MoveChangingHotControl(benchmark::State& state) {
  Session s;
  int cell = 0;
  for (auto _ : state) {
    s.Move((cell % 20) * 30 + 15, (cell / 20) * 30 + 15);
    cell = (cell + 37) % 300;
  }
}
BENCHMARK(BM_MoveChangingHotControl);

// The whole path a pointer move takes: injected input, routing to the
// window, the message loop, then the toolkit.
void BM_InjectedMoveThroughTheLoop(benchmark::State& state) {
  Session s;
  Platform::HeadlessDisplay* display = Nuvex::Manager::GetHeadlessDisplay();
  int cell = 0;
  for (auto _ : state) {
    display->MoveMouse((cell % 20) * 30 + 15, (cell / 20) * 30 + 15);
    Nuvex::Manager::PumpMessages();
    cell = (cell + 37) % 300;
  }
}
BENCHMARK(BM_InjectedMoveThroughTheLoop);

}  // namespace

BENCHMARK_MAIN();
