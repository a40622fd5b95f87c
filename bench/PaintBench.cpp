// Window paints on the headless display: a 1280 x 800 dialog of 300
// controls (a nine-slice window background, 50 nine-slice areas, 100
// four-state nine-slice buttons with titles, 150 text labels) painted whole
// with every render cache rebuilt, painted whole from the caches, and the
// repaint of one hovered 120 x 40 button. The plain copy of the window's
// buffer is the yardstick.
//
// Targets: a whole paint under 16 ms, a hover repaint under 1 ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "HeadlessDialogRig.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace {

using Nuvex::CRect;

// A button face: frame `state` of a four-frame strip as a nine-slice, the
// title over it.
class Button : public Nuvex::MControlFont {
 public:
  Button(Nuvex::MObject* parent, Nuvex::UINT id, CRect rc) : MControlFont(parent, id, rc, u"Apply", 1, 1, 1) {
    SetAlignment(kAlignCenter, kVAlignCenter);
    SetSingleLine(1);
  }
  void DrawControl(Nuvex::HDC& hdc, CRect clip) override {
    DrawCachedFace(hdc, clip, 4, state, [this](Nuvex::MGraphics& g, const CRect& face, int i) {
      Nuvex::MRender::DrawImageFrame(g, GetImage(), face, i * GetFrameWidth(), 0, GetFrameWidth(), GetFrameHeight(), 8);
      DrawTitle(g, face);
    });
  }
  int state = 0;
};

// A translucent panel picture stretched over its rectangle.
class Area : public Nuvex::MControlFont {
 public:
  Area(Nuvex::MObject* parent, Nuvex::UINT id, CRect rc) : MControlFont(parent, id, rc, u"", 1, 1, 0) {}
  void DrawControl(Nuvex::HDC& hdc, CRect clip) override {
    DrawCachedFace(hdc, clip, 1, 0, [this](Nuvex::MGraphics& g, const CRect& face, int) {
      Nuvex::MRender::DrawImageFrame(g, GetImage(), face, 0, 0, GetFrameWidth(), GetFrameHeight(), 10);
    });
  }
};

class PaintDialog : public SkinFolderDialog {
 public:
  using SkinFolderDialog::SkinFolderDialog;

  void InitUI(CRect) override {
    Nuvex::PaintManager& pm = GetPaintManager();
    pm.LoadBKImage(Path("window.png"));
    pm.SetBackMode(1, 30);
    // 50 areas of 240 x 150 in a 5 x 10 grid (overlapping the rows below).
    for (int i = 0; i < 50; ++i) {
      auto* area = new Area(this, 1000 + i, Cell(i % 5, i / 5, 250, 78, 240, 150));
      pm.AddArea(area);
      area->SetImage(Path("area.png").GetString(), 1);
    }
    // 100 buttons of 120 x 40 and 150 labels of 120 x 24.
    for (int i = 0; i < 100; ++i) {
      auto* button = new Button(this, 2000 + i, Cell(i % 10, i / 10, 126, 78, 120, 40));
      pm.AddControl(button);
      button->SetImage(Path("button.png").GetString(), 4);
      buttons.push_back(button);
    }
    for (int i = 0; i < 150; ++i) {
      auto* label =
          new Nuvex::MControlFont(this, 3000 + i, Cell(i % 10, i / 10, 126, 52, 120, 24), u"DPI 1600", 1, 1, 0);
      pm.AddControl(label);
    }
  }

  std::vector<Button*> buttons;

 private:
  static CRect Cell(int column, int row, int stepX, int stepY, int w, int h) {
    return CRect(10 + column * stepX, 10 + row * stepY, 10 + column * stepX + w, 10 + row * stepY + h);
  }
};

void WritePictures(const TestSupport::TempFolder& folder) {
  TestSupport::WritePng(folder / "window.png", 120, 120, [](int x, int y) {
    return (x < 30 || x >= 90 || y < 30 || y >= 90) ? 0xFF203040u : 0xFF101820u;
  });
  TestSupport::WritePng(folder / "area.png", 60, 60, [](int x, int y) {
    return (x < 10 || x >= 50 || y < 10 || y >= 50) ? 0xC0405060u : 0x80304050u;
  });
  WriteButtonFaces(folder / "button.png", 40);
}

struct Session : HeadlessDialogRig<PaintDialog> {
  Session() : HeadlessDialogRig(WritePictures) { Paint(); }
};

void BM_WholePaintRebuildingEveryCache(benchmark::State& state) {
  Session s;
  Nuvex::PaintManager& pm = s.dialog.GetPaintManager();
  for (auto _ : state) {
    for (auto* list : {&pm.GetAreaControls(), &pm.GetControls()}) {
      for (Nuvex::MControl* c : *list) c->SetUpdate(0, 0);
    }
    s.dialog.InvalidateRect(nullptr, 1);
    s.Paint();
  }
}
BENCHMARK(BM_WholePaintRebuildingEveryCache)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WholePaintFromTheCaches(benchmark::State& state) {
  Session s;
  for (auto _ : state) {
    s.dialog.InvalidateRect(nullptr, 0);
    s.Paint();
  }
}
BENCHMARK(BM_WholePaintFromTheCaches)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HoveredButtonRepaint(benchmark::State& state) {
  Session s;
  Button* button = s.dialog.buttons[55];
  for (auto _ : state) {
    button->state = button->state == 0 ? 1 : 0;
    button->UpdateControl(0, 0);
    s.Paint();
  }
}
BENCHMARK(BM_HoveredButtonRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CopyOfTheWindowBuffer(benchmark::State& state) {
  std::vector<std::uint32_t> from(static_cast<std::size_t>(Session::kWidth) * Session::kHeight, 0xFF102030u);
  std::vector<std::uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyOfTheWindowBuffer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
