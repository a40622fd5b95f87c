// A panel of labelled rows taller than the panel: drag the bar's thumb,
// press its track above or below the thumb for a page, or turn the wheel
// over the rows. The position shows in the caption line. Esc ends.

#include <string>

#include "toolkit/controls/CScrollVertical.h"
#include "toolkit/core/CArea.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MPanel.h"
#include "toolkit/core/Manager.h"
#include "tools/nuvexdemo/pages/DemoPages.h"

using namespace Nuvex;

namespace {

constexpr int kRows = 60;
constexpr int kRowHeight = 28;
constexpr UINT kPanelId = 300;
constexpr UINT kFirstRowId = 400;

}  // namespace

MPanel* AddScrollingRows(DemoDialog& dialog, CRect area) {
  // A frame behind the panel shows where the rows are cut.
  auto* frame = dialog.Add(new CArea(&dialog, 0, area, 1, 1));
  frame->SetTransparent(0, 0, 0x332B26);
  frame->SetFrame(1, Color(0xFF5A6470));
  CRect inner = area;
  inner.DeflateRect(1);
  auto* panel = dialog.Add(new MPanel(&dialog, kPanelId, inner, 1));
  for (int i = 0; i < kRows; ++i) {
    CRect row(inner.left + 12, inner.top + i * kRowHeight, inner.right - 12, inner.top + (i + 1) * kRowHeight);
    std::string text = "Row " + std::to_string(i + 1) + (i % 10 == 0 ? "  (every tenth row is bold)" : "");
    auto* label = dynamic_cast<MControlFont*>(
        panel->CreateControl(u"MText", kFirstRowId + i, row, CString::FromUtf8(text).GetString(), 1, 1));
    if (label == nullptr) continue;
    label->SetFont(Manager::GetFontName(), 14, i % 10 == 0 ? MControlFont::kBold : 0);
    label->SetSingleLine(1);
  }
  panel->SetRect(inner);  // measures the rows
  return panel;
}

void FillScrollPage(DemoDialog& dialog, CRect client) {
  dialog.AddLabel(u"Scrolling panel", CRect{30, 16, client.Width() - 30, 50}, 22, MControlFont::kBold);
  auto* caption = dialog.AddLabel(u"Drag the bar, press its track, or turn the wheel over the rows.",
                                  CRect{30, 52, client.Width() - 30, 76}, 14, 0);
  MPanel* panel = AddScrollingRows(dialog, CRect{30, 86, client.Width() - 30, client.Height() - 30});
  dialog.SetHandler([caption, panel](UINT, UINT code, WPARAM, LPARAM) -> LRESULT {
    if (code != PositionChanged) return 0;
    MScroll* bar = panel->GetScrollVertical();
    std::string text = "Position " + std::to_string(bar->GetScrollCurrentPos()) + " of " +
                       std::to_string(bar->GetScrollMaxRange()) + ", content offset " +
                       std::to_string(panel->GetVerticalOffset()) + " px";
    caption->SetTitle(CString::FromUtf8(text).GetString());
    return 0;
  });
}
