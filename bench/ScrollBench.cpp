// A panel of 1000 text rows (30 pixels each) in the 1280 x 800 headless
// dialog, scrolled by dragging its bar's thumb: each step moves the pointer
// a few pixels down or up the track, and the repaint that follows draws the
// rows now shown.
//
// Target: a drag step under 2 ms (median).
#include <benchmark/benchmark.h>

#include <string>

#include "HeadlessDialogRig.h"
#include "toolkit/controls/CScrollVertical.h"
#include "toolkit/core/MPanel.h"

namespace {

using Nuvex::CPoint;
using Nuvex::CRect;

constexpr int kRows = 1000;
constexpr int kRowHeight = 30;

class RowsDialog : public SkinFolderDialog {
 public:
  using SkinFolderDialog::SkinFolderDialog;

  void InitUI(CRect) override {
    panel = new Nuvex::MPanel(this, 50, CRect(100, 50, 700, 750), 1);
    GetPaintManager().AddControl(panel);
    for (int i = 0; i < kRows; ++i) {
      Nuvex::CString text = Nuvex::CString::FromUtf8("Row " + std::to_string(i));
      panel->CreateControl(u"MText", 100 + i, CRect(110, 50 + i * kRowHeight, 680, 50 + (i + 1) * kRowHeight),
                           text.GetString(), 1, 1);
    }
    panel->SetRect(panel->GetRect());
  }

  Nuvex::MPanel* panel = nullptr;
};

struct Session : HeadlessDialogRig<RowsDialog> {
  Session() : HeadlessDialogRig([](const TestSupport::TempFolder&) {}) {
    dialog.EnableWndDrag(0);
    Paint();
  }
  void MoveTo(CPoint pt) {
    dialog.ClientToScreen(&pt);
    display->MoveMouse(pt.x, pt.y);
  }
};

void BM_ScrollBarDragStep(benchmark::State& state) {
  Session s;
  Nuvex::CScrollVertical* bar = s.dialog.panel->GetScrollVertical();
  const CRect thumb = bar->GetThumbRect();
  const int x = (bar->GetRect().left + bar->GetRect().right) / 2;
  int y = thumb.top + 5;
  s.MoveTo({x, y});
  s.display->PressButton(0);
  s.Paint();
  int step = 7;
  for (auto _ : state) {
    // Back and forth over most of the track, so every step scrolls.
    if (y + step > bar->GetRect().bottom - thumb.Height() || y + step < bar->GetRect().top + 5) step = -step;
    y += step;
    s.MoveTo({x, y});
    s.Paint();
  }
  s.display->ReleaseButton(0);
  s.Paint();
  state.SetLabel("position " + std::to_string(bar->GetScrollCurrentPos()));
}
BENCHMARK(BM_ScrollBarDragStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
