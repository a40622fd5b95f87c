// The tab controls, each switching pages: an icon tab bar standing as a
// column (hover a tab for its name as tooltip), the same bar lying
// horizontally, and a column of text tabs. Every page says which tab showed
// it. Esc ends.

#include <cstdio>

#include "toolkit/controls/CTabCtrl1.h"
#include "toolkit/controls/MButton.h"
#include "toolkit/controls/MTabCtrl.h"
#include "toolkit/controls/MTabLayout.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MPicture.h"
#include "tools/nuvexdemo/pages/DemoPages.h"

using namespace Nuvex;

namespace {

constexpr int kLeft = 20;
constexpr int kColumnWidth = 190;
constexpr int kPagesLeft = kLeft + kColumnWidth + 20;

struct Tab {
  const char16_t* name;
  const char16_t* icon;
};

// A page of the dialog: its caption and one button, hidden until its tab
// selects it.
MTabLayout* AddPage(DemoDialog& dialog, UINT id, CRect rc, const char16_t* caption) {
  auto* page = dialog.Add(new MTabLayout(&dialog, id, rc, 0));
  auto* frame = dynamic_cast<MPicture*>(page->CreateArea(u"MPicture", id + 1, rc, u"", 1, 1));
  frame->SetImage(u"img_area_bkg.png", 1);
  // The header band keeps its height; the body stretches.
  frame->SetShowModeMID(10, 50, 260, 10);
  auto* title = dynamic_cast<MControlFont*>(page->CreateControl(
      u"MText", id + 2, CRect{rc.left + 20, rc.top + 14, rc.right - 20, rc.top + 44}, caption, 1, 1));
  title->SetFontWidth(18);
  auto* button = dynamic_cast<MButton*>(page->CreateControl(
      u"MButton", id + 3, CRect{rc.left + 20, rc.top + 56, rc.left + 160, rc.top + 86}, u"Apply", 1, 1));
  button->SetImage(u"img_button.png", 4);
  return page;
}

void SectionLabel(DemoDialog& dialog, int top, const char16_t* text, int width) {
  dialog.AddLabel(text, CRect{kLeft, top, width - kLeft, top + 22}, 14, 0);
}

}  // namespace

void FillTabsPage(DemoDialog& dialog, CRect client) {
  const int right = client.Width() - kLeft;
  dialog.AddLabel(u"Tabs", CRect{kLeft, 12, right, 44}, 22, MControlFont::kBold);
  UINT id = 300;

  // The icon bar as a column, on the skin's column background.
  SectionLabel(dialog, 50, u"MTabCtrl, vertical: hover a tab for its name", client.Width());
  const Tab columnTabs[] = {{u"Home", u"icon\\tab_home.png"},
                            {u"Buttons", u"icon\\tab_key.png"},
                            {u"DPI", u"icon\\tab_dpi.png"},
                            {u"Lighting", u"icon\\tab_light.png"}};
  const int columnTop = 80;
  auto* back = dialog.Add(new MPicture(
      &dialog, id++, CRect{kLeft - 1, columnTop - 8, kLeft + kColumnWidth + 1, columnTop + 4 * 60 + 8}, 1, 1));
  back->SetImage(u"img_tab_bkg.png", 1);
  back->SetShowMode(ShowModeFrame, 12);
  auto* column =
      dialog.Add(new MTabCtrl(&dialog, id++, CRect{kLeft, columnTop, kLeft + kColumnWidth, columnTop + 4 * 60}, 1, 1));
  column->SetOrientation(MTabCtrl::kVertical);
  column->SetItemWidth(kColumnWidth, 0, 0);
  column->SetItemHeight(60, 0, 0);
  for (const Tab& tab : columnTabs) {
    CRect area{kPagesLeft, columnTop, right, columnTop + 4 * 60};
    MTabLayout* page = AddPage(dialog, id, area, tab.name);
    id += 10;
    column->InsertItem(id++, tab.name, tab.icon, page, -1, kColumnWidth);
  }
  column->SetSelectItem(0);

  // The same bar lying down, pages below it.
  const int barTop = columnTop + 4 * 60 + 44;
  SectionLabel(dialog, barTop - 24, u"MTabCtrl, horizontal", client.Width());
  const Tab barTabs[] = {{u"Macros", u"icon\\tab_macro.png"},
                         {u"Text snippets", u"icon\\tab_text.png"},
                         {u"Settings", u"icon\\tab_set.png"}};
  auto* bar = dialog.Add(new MTabCtrl(&dialog, id++, CRect{kLeft, barTop, kLeft + 3 * 190, barTop + 60}, 1, 1));
  bar->SetItemWidth(190, 120, 0);
  bar->SetTabCtrlHeight(60);
  for (const Tab& tab : barTabs) {
    MTabLayout* page = AddPage(dialog, id, CRect{kLeft, barTop + 66, right, barTop + 166}, tab.name);
    id += 10;
    bar->InsertItem(id++, tab.name, tab.icon, page, -1, 190);
  }
  bar->SetSelectItem(1);

  // The column of text tabs.
  const int listTop = barTop + 200;
  SectionLabel(dialog, listTop - 24, u"CTabCtrl1", client.Width());
  auto* list = dialog.Add(new CTabCtrl1(
      &dialog, id++, CRect{kLeft, listTop, kLeft + kColumnWidth, listTop + 3 * CTabCtrl1::kRowHeight}, 1, 1));
  list->SetImage(u"img_button.png", 4);
  list->SetFontWidth(16);
  const char16_t* rows[] = {u"General", u"Devices", u"About"};
  for (int i = 0; i < 3; ++i) {
    MTabLayout* page =
        AddPage(dialog, id, CRect{kPagesLeft, listTop, right, listTop + 3 * CTabCtrl1::kRowHeight}, rows[i]);
    id += 10;
    list->AddItem(rows[i], i, page);
  }
  list->SetSelectItem(0);

  dialog.SetHandler([](UINT control, UINT code, WPARAM wParam, LPARAM lParam) -> LRESULT {
    std::printf("control %u: event %u (%lu, %ld)\n", control, code, static_cast<unsigned long>(wParam),
                static_cast<long>(lParam));
    return 0;
  });
}
