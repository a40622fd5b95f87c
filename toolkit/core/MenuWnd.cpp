/*
 * Builds a popup menu window and the rows inside it. Create stores the owner, the command message
 * and the width, then Open creates the tool window at the given point. AddMenu and AddSeparator
 * ask the control factory for MenuItem rows and relay the window out straight away: rows stack
 * down from the top margin, and the window is resized to fit them. Row events arrive in OnMessage,
 * which posts the command message to the owner with the row id as lParam and closes the menu on
 * Click. PostNcDestroy deletes the object once its window is gone, unless Create is still running.
 */
#include "toolkit/core/MenuWnd.h"

#include <algorithm>
#include <vector>

#include "platform/window/WindowSystem.h"
#include "toolkit/core/MImage.h"
#include "toolkit/core/MenuItem.h"

namespace Nuvex {

using namespace Platform;

namespace {
// The classic style bits the menu window is made with; creation then drops
// caption and frame as for every toolkit window.
constexpr UINT kMenuStyle = 0x80B;
constexpr int kSeparatorHeight = 4;

// Only 0 is replaced; any other value, negatives included, is kept, so SetMargin(0, 10) lays out
// with a top of 2 and a bottom of 10.
int Margin(int margin) {
  return margin != 0 ? margin : 2;
}
}  // namespace

MenuWnd::MenuWnd(MObject* parent) {
  SetParent(parent);
}

// Only this overload sets the menu's own colours; the three-argument overload keeps width_ (300
// unless changed) and whatever colours the manager already has.
int MenuWnd::Create(HWND owner, CPoint pt, UINT message, int width) {
  owner_ = owner;
  message_ = message;
  width_ = width;
  manager_.SetBackColor(kBackColor, kBorderColor);
  return Open(pt);
}

int MenuWnd::Create(HWND owner, CPoint pt, UINT message) {
  owner_ = owner;
  message_ = message;
  return Open(pt);
}

// The picture and its mode are set before the window exists, so the first paint already uses them;
// the result of LoadBKImage is ignored.
int MenuWnd::Create(HWND owner, CPoint pt, UINT message, const CString& bkImage, int corner, int width, int mode) {
  owner_ = owner;
  message_ = message;
  width_ = width;
  LoadBKImage(bkImage);
  SetBackMode(mode, corner);
  return Open(pt);
}

// A negative width is clamped to 0. The first rectangle is a square, width by width at pt, for
// example (100, 50)-(400, 350) for width 300; Relayout later sets the real height from the rows.
int MenuWnd::Open(CPoint pt) {
  int side = std::max(width_, 0);
  // creating_ is set only around MWindow::Create, so a window destroyed during a failed creation
  // does not delete the object in PostNcDestroy.
  creating_ = true;
  HWND hwnd = MWindow::Create(owner_, u"Menu Window", kMenuStyle, WS_EX_TOOLWINDOW,
                              CRect(pt.x, pt.y, pt.x + side, pt.y + side));
  creating_ = false;
  return hwnd != nullptr ? 1 : 0;
}

int MenuWnd::PostNcDestroy() {
  // A window that failed during Create leaves the object to its creator.
  if (creating_) return 0;
  // Nothing of the object may be touched after this line; the return value is a constant.
  delete this;
  return 0;
}

void MenuWnd::AddRow(MControl* control, const CString& iconFile, int iconResource) {
  // A null result or a control that is not a MenuItem is skipped silently, and the calling AddMenu
  // still relays out and returns -1.
  auto* item = dynamic_cast<MenuItem*>(control);
  if (item == nullptr) return;
  item->SetFont(fontName_, fontSize_, fontStyle_);
  // A row without its picture still works: the highlight then spans the row.
  if (!iconFile.IsEmpty()) item->SetImage(iconFile.GetString(), 4);
  // -1 means no built-in picture; each AddMenu overload passes only one kind of picture.
  if (iconResource != -1) item->SetImage(static_cast<UINT>(iconResource), u"PNG", 4);
}

int MenuWnd::AddMenu(const CString& title, UINT id, const CString& iconFile, int, int) {
  // The empty rectangle is a placeholder: Relayout places the row. The result is -1 whether or not
  // the row was made.
  AddRow(CreateControl(u"MenuItem", id, CRect(), title.GetString(), 1, 1), iconFile, -1);
  Relayout();
  return -1;
}

int MenuWnd::AddMenu(const CString& title, UINT id, int iconResource, int, int) {
  AddRow(CreateControl(u"MenuItem", id, CRect(), title.GetString(), 1, 1), CString(), iconResource);
  Relayout();
  return -1;
}

int MenuWnd::AddSeparator(UINT id, const CString& image) {
  auto* item = dynamic_cast<MenuItem*>(CreateControl(u"MenuItem", id, CRect(), u"", 1, 1));
  if (item != nullptr) {
    item->SetSeparator(1);
    // Kept with the row, which draws nothing of its own.
    if (!image.IsEmpty()) item->SetImage(image.GetString(), 1);
  }
  Relayout();
  return -1;
}

// With the defaults (top margin 6, row height 25, indent 5, width 300), a row, a separator and a
// row lay out as follows. The first row gets (2, 6)-(298, 31). The separator gets (6, 32)-(299,
// 33) and adds 4. The second row gets (2, 35)-(298, 60). The window becomes 300 by 66.
void MenuWnd::Relayout() {
  int width = std::max(width_, 0);
  int y = Margin(topMargin_);
  // A copy: moving a row asks for repaints, which walk the lists.
  std::vector<MControl*> rows = manager_.GetControls();
  for (MControl* row : rows) {
    // A hidden row gets an empty rectangle and takes no height, so the rows below it close up.
    if (!row->IsVisible()) {
      row->SetRect(CRect());
      continue;
    }
    auto* item = dynamic_cast<MenuItem*>(row);
    if (item != nullptr && item->IsSeparator()) {
      row->SetRect(CRect(textIndent_ + 1, y + 1, width - 1, y + 2));
      y += kSeparatorHeight;
      continue;
    }
    row->SetRect(CRect(2, y, width - 2, y + rowHeight_));
    y += rowHeight_;
    if (item != nullptr) {
      // Indent and highlight are pushed to every row on each layout, so setters called after rows
      // exist take effect at the next Relayout.
      item->SetTextIndent(textIndent_);
      item->SetHighlight(highlightImage_, highlightColor_);
    }
  }
  // The height is clamped at 0 in case margins or row heights are negative.
  SetWindowPos(nullptr, 0, 0, width, std::max(y + Margin(bottomMargin_), 0),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(nullptr, 0);
}

LRESULT MenuWnd::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM) {
  WindowSystem* ws = WindowSystem::Current();
  // Posted, so the owner acts after the menu has finished with the click.
  if (ws != nullptr && owner_ != nullptr) ws->PostMessage(owner_, message_, wParam, static_cast<LPARAM>(id));
  if (code == Click) CloseWindow();
  return 1;
}

LRESULT MenuWnd::SendMessageToParent(UINT id, UINT code, WPARAM wParam, LPARAM lParam) {
  return OnMessage(id, code, wParam, lParam);
}

void MenuWnd::InitUI(CRect) {
  Relayout();
}

int MenuWnd::OnSize(UINT, int, int) {
  // Only the stored client rectangle and the UI size are refreshed; rows are not relaid out on a
  // resize.
  GetClientRect(&client_);
  UISize(client_);
  InvalidateRect(nullptr, 0);
  return 0;
}

void MenuWnd::SetMenuFont(const CString& name, int size, int style) {
  fontName_ = name;
  fontSize_ = size;
  fontStyle_ = style;
}

void MenuWnd::SetMargin(int top, int bottom) {
  topMargin_ = top;
  bottomMargin_ = bottom;
}

int MenuWnd::SetHighlightImage(const CString& file) {
  // A picture with one frame from the window's image cache. On failure the previous highlight
  // image, or none, is kept.
  ImgResInfo* info = manager_.AddImgResInfo(file, 1);
  if (info == nullptr || info->image == nullptr) return 0;
  highlightImage_ = info->image;
  return 1;
}

}  // namespace Nuvex
