/*
 * Connects the demo dialog's lifecycle to the page. On init it loads the skin's window picture if
 * there is one and then runs the page's fill; resizes and control events go to the page's layout
 * and handler hooks, and Esc cancels.
 */
#include "DemoDialog.h"

#include "platform/window/WinTypes.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/PaintManager.h"

using namespace Nuvex;

MControlFont* DemoDialog::AddLabel(const char16_t* text, CRect rc, int size, int style) {
  auto* label = Add(new MControlFont(this, 0, rc, text, 1, 1, 0));
  label->SetFont(Manager::GetFontName(), size, style);
  label->SetSingleLine(1);
  return label;
}

void DemoDialog::InitUI(CRect client) {
  // The skin's window picture when the program folder has one, else the
  // plain colours.
  if (GetPaintManager().LoadBKImage(u"bk_prompt.png")) GetPaintManager().SetBackMode(1, 30);
  // A dialog made without a fill shows only its background.
  if (fill_) fill_(*this, client);
}

void DemoDialog::UISize(CRect client) {
  if (layout_) layout_(client);
}

LRESULT DemoDialog::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) {
  // With no handler set, every event returns 0, as unhandled.
  return handler_ ? handler_(id, code, wParam, lParam) : 0;
}

int DemoDialog::OnKeyDown(UINT key, UINT, UINT) {
  if (key == Platform::VK_ESCAPE) DoCancel();
  return 0;
}
