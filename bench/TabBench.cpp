// Tab switching on the headless display: a 1280 x 800 dialog with an icon
// tab bar of two tabs, each owning a page (MTabLayout) of 150 controls
// (100 face buttons and 50 labels). Measured: the program selecting the
// other tab, and a click on the other tab, each with the repaint that
// follows (the shown page's controls build their faces again).
//
// Target: a switch with its repaint under 16 ms (median).
#include <benchmark/benchmark.h>

#include <vector>

#include "HeadlessDialogRig.h"
#include "toolkit/controls/MTabCtrl.h"
#include "toolkit/controls/MTabLayout.h"
#include "toolkit/core/MControlFont.h"

namespace {

using Nuvex::CPoint;
using Nuvex::CRect;

class TabDialog : public SkinFolderDialog {
 public:
  using SkinFolderDialog::SkinFolderDialog;

  void InitUI(CRect) override {
    bar = new Nuvex::MTabCtrl(this, 10, CRect(0, 0, 400, 60), 1, 1);
    GetPaintManager().AddControl(bar);
    for (int p = 0; p < 2; ++p) {
      auto* page = new Nuvex::MTabLayout(this, 20 + p, CRect(0, 60, 1280, 800), p == 0 ? 1 : 0);
      GetPaintManager().AddControl(page);
      // 10 columns, 15 rows: two buttons then a label, over and over.
      for (int i = 0; i < 150; ++i) {
        CRect cell = Cell(i % 10, i / 10);
        if (i % 3 == 2) {
          page->CreateControl(u"MText", 1000 + i, cell, u"Label text", 1, 1);
        } else {
          auto* button =
              dynamic_cast<Nuvex::MControlFont*>(page->CreateControl(u"MButton", 1000 + i, cell, u"Apply", 1, 1));
          button->SetImage(Path("button.png").GetString(), 4);
        }
      }
      bar->InsertItem(p + 1, p == 0 ? u"First" : u"Second", Path("tab.png").GetString(), page, -1, 120);
    }
    bar->SetSelectItem(0);
  }

  Nuvex::MTabCtrl* bar = nullptr;

 private:
  static CRect Cell(int column, int row) {
    return CRect(10 + column * 125, 70 + row * 45, 10 + column * 125 + 115, 70 + row * 45 + 30);
  }
};

void WritePictures(const TestSupport::TempFolder& folder) {
  WriteButtonFaces(folder / "button.png", 30);
  TestSupport::WritePng(folder / "tab.png", 3 * 40, 40,
                        [](int x, int) { return 0xFF305070u + static_cast<unsigned>(x / 40) * 0x202020u; });
}

struct Session : HeadlessDialogRig<TabDialog> {
  Session() : HeadlessDialogRig(WritePictures) {
    dialog.EnableWndDrag(0);
    Paint();
  }
  void MoveTo(CPoint pt) {
    dialog.ClientToScreen(&pt);
    display->MoveMouse(pt.x, pt.y);
  }
};

void BM_ProgramSelectsTheOtherTab(benchmark::State& state) {
  Session s;
  int next = 1;
  for (auto _ : state) {
    s.dialog.bar->SetSelectItem(next);
    s.Paint();
    next = 1 - next;
  }
}
BENCHMARK(BM_ProgramSelectsTheOtherTab)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ClickOnTheOtherTab(benchmark::State& state) {
  Session s;
  int next = 1;
  for (auto _ : state) {
    CRect tab = s.dialog.bar->GetItemInfo(next)->rect;
    s.MoveTo(CPoint((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2));
    s.display->PressButton(0);
    s.display->ReleaseButton(0);
    s.Paint();
    next = 1 - next;
  }
}
BENCHMARK(BM_ClickOnTheOtherTab)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
