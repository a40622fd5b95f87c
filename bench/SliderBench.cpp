// The slider and the hue bar on the headless display, in a 1280 x 800
// dialog that also holds 200 text labels. Measured: one drag step, the
// pointer moved while the thumb is held and the repaint that follows, for
// a 0..255 slider (by a move over it, and by a tick of the shared timer
// following the pointer outside the window) and for the hue bar.
//
// Target: a drag step under 0.5 ms (median).
#include <benchmark/benchmark.h>

#include "HeadlessDialogRig.h"
#include "toolkit/controls/MSlider.h"
#include "toolkit/controls/PaletteBar.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/internal/SharedTimer.h"

namespace {

using Nuvex::CPoint;
using Nuvex::CRect;

class SliderDialog : public SkinFolderDialog {
 public:
  using SkinFolderDialog::SkinFolderDialog;

  void InitUI(CRect) override {
    for (int i = 0; i < 200; ++i) {
      int x = 5 + (i % 10) * 125;
      int y = 300 + (i / 10) * 24;
      GetPaintManager().AddControl(
          new Nuvex::MControlFont(this, 100 + i, CRect(x, y, x + 120, y + 20), u"Label", 1, 1, 1));
    }
    slider = new Nuvex::MSlider(this, 10, CRect(100, 100, 620, 130), u"", 1, 1);
    GetPaintManager().AddControl(slider);
    slider->SetRange(0, 255);
    slider->SetThumbImage(Path("thumb.png").GetString());
    slider->SetImage(Path("thumb.png").GetString(), 4);
    bar = new Nuvex::PaletteBar(this, 11, CRect(100, 200, 620, 230), 1, 1);
    GetPaintManager().AddControl(bar);
    bar->SetImage(Path("thumb.png").GetString(), 4);
    // Ticks are sent by hand; the period only lets the slider ask for them.
    SetMTimer(600000);
  }

  Nuvex::MSlider* slider = nullptr;
  Nuvex::PaletteBar* bar = nullptr;
};

void WritePictures(const TestSupport::TempFolder& folder) {
  TestSupport::WritePng(folder / "thumb.png", 80, 20, [](int x, int y) {
    return (x % 20 - 10) * (x % 20 - 10) + (y - 10) * (y - 10) < 64 ? 0xFFE0F0FFu : 0u;
  });
}

struct Session : HeadlessDialogRig<SliderDialog> {
  Session() : HeadlessDialogRig(WritePictures) {
    dialog.EnableWndDrag(0);
    Paint();
  }
  void MoveTo(CPoint pt) {
    dialog.ClientToScreen(&pt);
    display->MoveMouse(pt.x, pt.y);
  }
  // Holds the left button on the control's thumb at client x.
  void Hold(int x, int y) {
    MoveTo({x, y});
    display->PressButton(0);
    Paint();
  }
};

void BM_SliderDragStep(benchmark::State& state) {
  Session s;
  s.Hold(110, 115);  // the thumb at 0
  int step = 0;
  for (auto _ : state) {
    s.MoveTo({200 + (step++ % 2) * 200, 115});
    s.Paint();
  }
  s.display->ReleaseButton(0);
}
BENCHMARK(BM_SliderDragStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SliderTickFollowingThePointerOutside(benchmark::State& state) {
  Session s;
  s.Hold(110, 115);
  int step = 0;
  for (auto _ : state) {
    // Left and right of the window in turn, read by the tick.
    s.display->MoveMouse(step++ % 2 == 0 ? 1400 : -50, 300);
    s.display->AdvanceClock(Nuvex::MSlider::kDragTickMs);
    s.dialog.SendMessageW(Nuvex::SharedTimer::kTickMessage, 0, 0);
    s.Paint();
  }
  s.display->ReleaseButton(0);
}
BENCHMARK(BM_SliderTickFollowingThePointerOutside)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_HueBarDragStep(benchmark::State& state) {
  Session s;
  int thumb = 100 + Nuvex::PaletteBar::kMargin + s.dialog.bar->GetPosition();
  s.Hold(thumb + 2, 215);
  int step = 0;
  for (auto _ : state) {
    s.MoveTo({200 + (step++ % 2) * 200, 215});
    s.Paint();
  }
  s.display->ReleaseButton(0);
}
BENCHMARK(BM_HueBarDragStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
