// Buttons on the headless display: a 1280 x 800 dialog of 300 buttons of
// every class (30 per class in a grid) with their strips, and 50 radio
// buttons of one group. Measured: the pointer entering and leaving one
// button, and pressing and releasing it, each with the repaint that
// follows; and a click on a radio of the group (the group rule and the
// repaints of the one unchecked).
//
// Targets: a hover or press repaint under 0.5 ms (median), a radio click
// under 1 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "HeadlessDialogRig.h"
#include "toolkit/controls/CCheckButton.h"
#include "toolkit/controls/CRadioButton.h"
#include "toolkit/controls/MButton2.h"

namespace {

using Nuvex::CPoint;
using Nuvex::CRect;

// Class name, face strip and its frame count.
struct Kind {
  const char16_t* name;
  const char* strip;
  int frames;
};
constexpr Kind kKinds[] = {
    {u"MButton", "button.png", 4},     {u"CImageButton", "button.png", 4}, {u"CTextButton", nullptr, 0},
    {u"CIconButton", "button.png", 4}, {u"CCheckButton", "check.png", 8},  {u"CRadioButton", "check.png", 8},
    {u"CColorButton", nullptr, 0},     {u"CSwitchButton", nullptr, 0},     {u"CHelpButton", "button.png", 4},
    {u"MButton2", "button.png", 4},
};

class ButtonDialog : public SkinFolderDialog {
 public:
  using SkinFolderDialog::SkinFolderDialog;

  void InitUI(CRect) override {
    // 300 buttons of 110 x 24 in 10 columns, 30 rows; the radio group in
    // a column of its own at the right.
    for (int i = 0; i < 300; ++i) {
      const Kind& kind = kKinds[i / 30];
      Nuvex::MControl* c = nullptr;
      if (std::u16string_view(kind.name) == u"MButton2") {
        // Made by panels only; the dialog takes it directly.
        c = new Nuvex::MButton2(this, 100 + i, Cell(i % 10, i / 10), u"Apply", 1, 1);
        GetPaintManager().AddControl(c);
      } else {
        c = CreateControl(kind.name, 100 + i, Cell(i % 10, i / 10), u"Apply", 1, 1);
      }
      if (kind.strip != nullptr)
        dynamic_cast<Nuvex::MControlFont*>(c)->SetImage(Path(kind.strip).GetString(), kind.frames);
      first.push_back(c);
    }
    for (int i = 0; i < 50; ++i) {
      auto* radio = dynamic_cast<Nuvex::CRadioButton*>(
          CreateControl(u"CRadioButton", 1000 + i, CRect(1160, 5 + i * 15, 1275, 19 + i * 15), u"Stage", 1, 1));
      radio->SetGroupName(u"stages");
      radio->SetImage(Path("check.png").GetString(), 8);
      radios.push_back(radio);
    }
  }

  std::vector<Nuvex::MControl*> first;
  std::vector<Nuvex::CRadioButton*> radios;

 private:
  static CRect Cell(int column, int row) {
    return CRect(5 + column * 115, 5 + row * 26, 5 + column * 115 + 110, 5 + row * 26 + 24);
  }
};

void WritePictures(const TestSupport::TempFolder& folder) {
  WriteButtonFaces(folder / "button.png", 24);
  TestSupport::WritePng(folder / "check.png", 8 * 14, 14,
                        [](int x, int) { return 0xFF203040u + (x / 14) * 0x101010u; });
}

struct Session : HeadlessDialogRig<ButtonDialog> {
  Session() : HeadlessDialogRig(WritePictures) {
    dialog.EnableWndDrag(0);
    Paint();
  }
  void MoveTo(CPoint pt) {
    dialog.ClientToScreen(&pt);
    display->MoveMouse(pt.x, pt.y);
  }
  static CPoint Centre(const Nuvex::MControl* c) {
    CRect rc = c->GetRect();
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }
};

std::string Label(std::int64_t kind) {
  std::u16string_view name(kKinds[kind].name);
  return std::string(name.begin(), name.end());
}

// One button of each class, by the index of its class in kKinds.
void BM_HoverEnterAndLeave(benchmark::State& state) {
  Session s;
  Nuvex::MControl* button = s.dialog.first.at(static_cast<std::size_t>(state.range(0)) * 30 + 14);
  CPoint inside = Session::Centre(button);
  CPoint outside{inside.x, inside.y + 13};  // the gap below the row
  for (auto _ : state) {
    s.MoveTo(inside);
    s.Paint();
    s.MoveTo(outside);
    s.Paint();
  }
  state.SetLabel(Label(state.range(0)));
}
BENCHMARK(BM_HoverEnterAndLeave)
    ->DenseRange(0, 9)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PressAndRelease(benchmark::State& state) {
  Session s;
  Nuvex::MControl* button = s.dialog.first.at(static_cast<std::size_t>(state.range(0)) * 30 + 14);
  s.MoveTo(Session::Centre(button));
  s.Paint();
  for (auto _ : state) {
    s.display->PressButton(0);
    s.Paint();
    s.display->ReleaseButton(0);
    s.Paint();
  }
  state.SetLabel(Label(state.range(0)));
}
BENCHMARK(BM_PressAndRelease)
    ->DenseRange(0, 9)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ClickOnARadioOfFifty(benchmark::State& state) {
  Session s;
  int next = 0;
  for (auto _ : state) {
    s.MoveTo(Session::Centre(s.dialog.radios[static_cast<std::size_t>(next)]));
    s.display->PressButton(0);
    s.display->ReleaseButton(0);
    s.Paint();
    next = (next + 17) % 50;
  }
}
BENCHMARK(BM_ClickOnARadioOfFifty)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
