// Sliders and the hue bar: drag a thumb (also out of the window: it keeps
// following the pointer), press the track to jump, turn the wheel over the
// hue bar. Each slider's value and the chosen colour show beside them; the
// events are printed. Esc ends.

#include <cstdio>
#include <string>

#include "toolkit/controls/MSlider.h"
#include "toolkit/controls/PaletteBar.h"
#include "toolkit/core/CArea.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/Manager.h"
#include "tools/nuvexdemo/pages/DemoPages.h"

using namespace Nuvex;

namespace {

// Row geometry for AddSliders: a 190-pixel label column, then a 360-pixel control, a 16-pixel gap
// and a 110-pixel value column, in rows 50 pixels high.
constexpr int kLabelWidth = 190;
constexpr int kRowHeight = 50;
constexpr int kControlWidth = 360;
constexpr int kValueWidth = 110;
constexpr UINT kAnimationPeriodMs = 10;
constexpr UINT kFirstId = 500;

// The rows share one parent that draws nothing and answers its children's
// events itself, so the group needs no handler of the dialog and can sit on
// any page beside other groups.
class SliderGroup : public MControl {
 public:
  SliderGroup(DemoDialog& dialog, CRect area) : MControl(&dialog, 0, area, 1, 1, 1), dialog_(dialog) {}

  // Draws nothing itself; only its children paint.
  void DrawControl(HDC&, CRect) override {}

  // The child is built with the group as its parent, so it gets the dialog's paint manager here
  // before AddControl attaches it to the group; the same pointer is returned so setup can go on.
  template <typename Control>
  Control* Take(Control* control) {
    control->SetManager(&dialog_.GetPaintManager());
    AddControl(control);
    return control;
  }
  MControlFont* Label(const char16_t* text, CRect rc) {
    auto* label = Take(new MControlFont(this, 0, rc, text, 1, 1, 0));
    label->SetFont(Manager::GetFontName(), 14, 0);
    label->SetTextColor(Color(0xFFE6EEF5));
    label->SetSingleLine(1);
    return label;
  }

  // Each child event comes here. The three sliders (ids 500 to 502) send their new position in
  // wParam, which goes into the matching value label; a Click from the hue bar (id 503) refreshes
  // the colour. For example PositionChanged from 501 with wParam 128 sets values_[1] to "128".
  LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM) override {
    std::printf("control %u: event %u (%lu)\n", id, code, static_cast<unsigned long>(wParam));
    if (id >= kFirstId && id < kFirstId + 3 && code == PositionChanged) {
      values_[id - kFirstId]->SetTitle(CString::FromUtf8(std::to_string(static_cast<long>(wParam))).GetString());
    }
    if (id == kFirstId + 3 && code == Click) ShowColour();
    return 0;
  }

  void ShowColour() {
    // Only the low 24 bits are kept; red sits in the low byte and blue in the third, so the text
    // lists bytes from the low one up. For example 0x00336699 prints "#996633".
    COLORREF colour = bar_->GetSelectColor() & 0xFFFFFF;
    swatch_->SetTransparent(0, 0, colour);
    // "#RRGGBB" and its terminator take 8 of the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    colourText_->SetTitle(CString::FromUtf8(text).GetString());
  }

  // Public so AddSliders can fill them after building each child; values_ is indexed by id minus
  // kFirstId.
  MControlFont* values_[3] = {};
  PaletteBar* bar_ = nullptr;
  CArea* swatch_ = nullptr;
  MControlFont* colourText_ = nullptr;

 private:
  DemoDialog& dialog_;
};

}  // namespace

// The ids kFirstId to kFirstId + 3 given here must match the ranges OnBaseMessage checks.
void AddSliders(DemoDialog& dialog, CRect area) {
  // The sliders follow a pointer outside the window on the animation ticks.
  dialog.SetMTimer(kAnimationPeriodMs);
  auto* group = dialog.Add(new SliderGroup(dialog, area));
  const int x = area.left + kLabelWidth;
  // Centres a control of the given height in row i; with area.top 96, row(3, 30) starts at 96 +
  // 150 + 10 = 256.
  auto row = [&](int i, int height) {
    int top = area.top + i * kRowHeight + (kRowHeight - height) / 2;
    return CRect(x, top, x + kControlWidth, top + height);
  };
  auto rowLabel = [&](int i, const char16_t* text) {
    return group->Label(text, CRect(area.left, area.top + i * kRowHeight, x - 10, area.top + (i + 1) * kRowHeight));
  };
  auto valueLabel = [&](int i, const char16_t* text) {
    CRect rc(x + kControlWidth + 16, area.top + i * kRowHeight, x + kControlWidth + 16 + kValueWidth,
             area.top + (i + 1) * kRowHeight);
    return group->Label(text, rc);
  };

  struct SliderRow {
    const char16_t* caption;
    int minimum, maximum, value;
    bool showValue, enabled;
  };
  const SliderRow sliders[] = {
      {u"Slider 0 \u2026 10", 0, 10, 3, false, true},
      {u"0 \u2026 255, value shown", 0, 255, 200, true, true},
      {u"Disabled", 0, 10, 6, false, false},
  };
  for (int i = 0; i < 3; ++i) {
    const SliderRow& s = sliders[i];
    rowLabel(i, s.caption);
    auto* slider = group->Take(new MSlider(group, kFirstId + i, row(i, 30), u"", 1, s.enabled ? 1 : 0));
    slider->SetImage(u"img_slider_bar.png", 4);
    slider->SetThumbImage(u"img_slider_bar.png");
    slider->SetRange(s.minimum, s.maximum);
    slider->SetProgress(s.value);
    if (s.showValue) {
      slider->SetShowValue(1);
      slider->SetFont(Manager::GetFontName(), 10, MControlFont::kBold);
    }
    // The label starts with the row's initial value, so it is correct before any event arrives.
    group->values_[i] = valueLabel(i, CString::FromUtf8(std::to_string(s.value)).GetString());
  }

  rowLabel(3, u"Hue bar");
  group->bar_ = group->Take(new PaletteBar(group, kFirstId + 3, row(3, 30), 1, 1));
  group->bar_->SetImage(u"img_slider_bar.png", 4);
  // A 24-pixel square just past the value gap, with 13 pixels above and below it in its 50-pixel
  // row.
  CRect swatch(x + kControlWidth + 16, area.top + 3 * kRowHeight + 13, x + kControlWidth + 40,
               area.top + 3 * kRowHeight + 37);
  group->swatch_ = group->Take(new CArea(group, 0, swatch, 1, 1));
  group->swatch_->SetFrame(1, Color(0xFFE6EEF5));
  group->colourText_ = group->Label(
      u"", CRect(swatch.right + 8, area.top + 3 * kRowHeight, swatch.right + 90, area.top + 4 * kRowHeight));
  // Runs once after bar_, swatch_ and colourText_ are all set, so the swatch and its text match
  // the bar before any click.
  group->ShowColour();
}

void FillSlidersPage(DemoDialog& dialog, CRect client) {
  dialog.AddLabel(u"Sliders and hue bar", CRect{30, 16, client.Width() - 30, 50}, 22, MControlFont::kBold);
  dialog.AddLabel(u"Drag a thumb (also out of the window), press a track, turn the wheel over the hue bar.",
                  CRect{30, 52, client.Width() - 30, 76}, 14, 0);
  // The area is exactly four rows of kRowHeight, y 96 to 296, the height AddSliders lays out.
  AddSliders(dialog, CRect{30, 96, client.Width() - 30, 96 + 4 * kRowHeight});
}
