// Every button class, enabled and disabled, unchecked and checked, with the
// skin's pictures: hover and press them, click the radios and swatches (one
// stays checked per group), toggle the check boxes by mouse or Space, flip
// the switch, hover the help mark for its bubble. Esc ends.

#include <cstdio>

#include "toolkit/controls/CCheckButton.h"
#include "toolkit/controls/CColorButton.h"
#include "toolkit/controls/CHelpButton.h"
#include "toolkit/controls/CIconButton.h"
#include "toolkit/controls/CImageButton.h"
#include "toolkit/controls/CRadioButton.h"
#include "toolkit/controls/CSwitchButton.h"
#include "toolkit/controls/CTextButton.h"
#include "toolkit/controls/MButton.h"
#include "toolkit/controls/MButton2.h"
#include "toolkit/controls/MButton3.h"
#include "toolkit/core/MControlFont.h"
#include "tools/nuvexdemo/pages/DemoPages.h"

using namespace Nuvex;

namespace {

// The grid for every row: a label column from x 30 to 220, then controls in rows 44 pixels high
// starting at y 60.
constexpr int kLeft = 30;
constexpr int kLabelWidth = 190;
constexpr int kRowHeight = 44;
constexpr int kTop = 60;

// Columns step by the control's width plus a 16-pixel gap, so a row only lines up when its
// controls share one width; the control is centred in its row. For example Cell(1, 2, 90, 30)
// gives x = 30 + 190 + 2 * 106 = 432 and y = 60 + 44 + 7 = 111, the rect 432,111 to 522,141.
CRect Cell(int row, int column, int width, int height) {
  int x = kLeft + kLabelWidth + column * (width + 16);
  int y = kTop + row * kRowHeight + (kRowHeight - height) / 2;
  return CRect{x, y, x + width, y + height};
}

// The label fills the row's full height and stops 10 pixels short of the first column.
void RowLabel(DemoDialog& dialog, int row, const char16_t* text) {
  dialog.AddLabel(text, CRect{kLeft, kTop + row * kRowHeight, kLeft + kLabelWidth - 10, kTop + (row + 1) * kRowHeight},
                  14, 0);
}

// Works for any button class whose constructor takes (parent, id, rect, title, 1, enabled flag)
// and that has SetImage and SetFont; the dialog's Add returns the same typed pointer, so setup
// goes on after it is added.
template <typename Button>
Button* Push(DemoDialog& dialog, UINT id, CRect rc, const char16_t* title, bool enabled) {
  auto* b = dialog.Add(new Button(&dialog, id, rc, title, 1, enabled ? 1 : 0));
  b->SetImage(u"img_button.png", 4);
  b->SetFont(u"Open Sans", 14, 0);
  return b;
}

}  // namespace

void FillButtonsPage(DemoDialog& dialog, CRect client) {
  dialog.AddLabel(u"Buttons", CRect{kLeft, 16, client.Width() - kLeft, 50}, 22, MControlFont::kBold);
  // Each control takes the next id, so the ids the handler prints follow the order of adding:
  // Apply is 200, Disabled 201, One to Three 202 to 204, Toggle 205.
  UINT id = 200;

  RowLabel(dialog, 0, u"MButton");
  Push<MButton>(dialog, id++, Cell(0, 0, 130, 30), u"Apply", true);
  Push<MButton>(dialog, id++, Cell(0, 1, 130, 30), u"Disabled", false);

  RowLabel(dialog, 1, u"MButton2 / MButton3");
  for (int i = 0; i < 3; ++i) {
    // All three share the group name "pick" and only One starts checked, so a click on another
    // moves the one check within the group.
    auto* b = Push<MButton2>(dialog, id++, Cell(1, i, 90, 30), i == 0 ? u"One" : i == 1 ? u"Two" : u"Three", true);
    b->SetGroupName(u"pick");
    if (i == 0) b->SetCheck(1);
  }
  auto* toggle = Push<MButton3>(dialog, id++, Cell(1, 3, 90, 30), u"Toggle", true);
  toggle->SetCheck(1);

  RowLabel(dialog, 2, u"CImageButton");
  auto* close = dialog.Add(new CImageButton(&dialog, id++, Cell(2, 0, 30, 30), u"Close (bubble)", 1, 1));
  close->SetImage(u"sysbtn_close.png", 4);
  close->SetAlrBladderMode(static_cast<AIRBLADDER_MODE>(1));
  // An empty title and a last constructor argument of 0, the same flag the disabled rows of the
  // other classes clear.
  auto* reset = dialog.Add(new CImageButton(&dialog, id++, Cell(2, 1, 30, 30), u"", 1, 0));
  reset->SetImage(u"btn_reset.png", 4);

  RowLabel(dialog, 3, u"CTextButton");
  for (int i = 0; i < 2; ++i) {
    auto* t = dialog.Add(
        new CTextButton(&dialog, id++, Cell(3, i, 130, 24), i == 0 ? u"Open a file" : u"Disabled", 1, i == 0 ? 1 : 0));
    t->SetFont(u"Open Sans", 14, 0);
  }

  RowLabel(dialog, 4, u"CIconButton");
  for (int i = 0; i < 2; ++i) {
    auto* b = dialog.Add(
        new CIconButton(&dialog, id++, Cell(4, i, 130, 26), i == 0 ? u"Profile 1" : u"Disabled", 1, i == 0 ? 1 : 0));
    b->SetImage(u"img_button.png", 4);
    b->SetIconImage(u"icon\\icon_arrow_up.png", 1);
    b->SetTextRect(CRect{30, 0, 130, 26}, CRect{8, 0, 28, 26});
    b->SetFont(u"Open Sans", 14, 0);
  }

  RowLabel(dialog, 5, u"CCheckButton");
  const char16_t* checkTitles[] = {u"Off", u"On", u"Disabled", u"Disabled on"};
  // Odd indices start checked and indices 2 and up are disabled, so the four boxes cover each
  // pairing of checked and enabled.
  for (int i = 0; i < 4; ++i) {
    auto* c = dialog.Add(new CCheckButton(&dialog, id++, Cell(5, i, 120, 24), checkTitles[i], 1, 1));
    c->SetImage(u"img_check.png", 8);
    c->SetFont(u"Open Sans", 14, 0);
    if (i % 2 == 1) c->SetCheck(1);  // a disabled box takes no check, so check first
    if (i >= 2) c->SetEnabled(0);
  }

  RowLabel(dialog, 6, u"CRadioButton");
  const char16_t* radioTitles[] = {u"Cable", u"Dongle", u"Off", u"Disabled"};
  for (int i = 0; i < 4; ++i) {
    // Only the last radio is built disabled; Cable starts as the checked one of group "mode".
    auto* r = dialog.Add(new CRadioButton(&dialog, id++, Cell(6, i, 110, 24), radioTitles[i], 1, i < 3 ? 1 : 0));
    r->SetImage(u"img_radio.png", 8);
    r->SetFont(u"Open Sans", 14, 0);
    r->SetGroupName(u"mode");
    if (i == 0) r->SetCheck(1);
  }

  RowLabel(dialog, 7, u"CColorButton");
  const COLORREF colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
  for (int i = 0; i < 5; ++i) {
    // The fifth swatch is disabled, and the second starts as the checked one of group "colours".
    auto* s = dialog.Add(new CColorButton(&dialog, id++, Cell(7, i, 28, 28), 1, i < 4 ? 1 : 0));
    s->SetColor(colours[i]);
    s->SetGroupName(u"colours");
    if (i == 1) s->SetCheck(1);
  }

  RowLabel(dialog, 8, u"CSwitchButton");
  // The third switch is disabled; checking indices 0 and 2 leaves the middle one off, so the
  // disabled switch shows its on state.
  for (int i = 0; i < 3; ++i) {
    auto* sw = dialog.Add(new CSwitchButton(&dialog, id++, Cell(8, i, 60, 28), 1, i < 2 ? 1 : 0));
    sw->SetImage(u"img_switch_btn_on.png", u"img_switch_btn_off.png", 4);
    if (i != 1) sw->SetCheck(1);
  }

  RowLabel(dialog, 9, u"CHelpButton");
  auto* help = dialog.Add(new CHelpButton(&dialog, id++, Cell(9, 0, 24, 24), u"What this setting does", 1, 1));
  help->SetImage(u"img_help.png", 4);

  // Acts on no event: each one the dialog passes on is only printed with its control id, code and
  // lParam.
  dialog.SetHandler([](UINT control, UINT code, WPARAM, LPARAM lParam) -> LRESULT {
    std::printf("control %u: event %u (%ld)\n", control, code, static_cast<long>(lParam));
    return 0;
  });
}
