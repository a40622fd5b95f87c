#pragma once

#include "toolkit/core/CPoint.h"
#include "toolkit/core/Color.h"
#include "toolkit/core/MPopupWnd.h"

namespace Nuvex {

class MImage;

// A popup menu: a borderless tool window holding a column of MenuItem rows.
// A click on a row posts the command message to the owner window with
// wParam 0 and lParam the row's id, then the menu closes; losing the
// activation (a click anywhere else) closes it without a command. The menu
// has no keyboard handling.
//
// Lifetime: allocate it with new. Once Create succeeded the menu deletes
// itself when its window is destroyed (closed, or destroyed with its owner),
// so its creator never deletes it. When Create fails the object stays the
// creator's to delete.
//
// Layout (after every AddMenu / AddSeparator): top-level controls in
// creation order from y = top margin; a hidden control gets an empty
// rectangle; a separator (indent + 1, y + 1)-(width - 1, y + 2) and 4 pixels;
// a row (2, y)-(width - 2, y + row height). The window becomes
// width x (y + bottom margin). A margin of 0 counts as 2.
//
// Thread rule: UI thread only, except PostMessageW and CloseWindow.
class NUVEX_API MenuWnd : public MPopupWnd {
 public:
  static constexpr COLORREF kBackColor = 0x515151;
  static constexpr COLORREF kBorderColor = 0x35291E;
  static constexpr Color kHighlightColor{0xFFDCDCDC};

  explicit MenuWnd(MObject* parent);

  // Remember owner, command message and width, take the menu's colours
  // and create the hidden window "Menu Window" at pt (screen coordinates).
  // 1 when created, 0 when not (nothing is posted then).
  int Create(HWND owner, CPoint pt, UINT message, int width);
  // The same with the current width and the window's default colours.
  int Create(HWND owner, CPoint pt, UINT message);
  // With the window's default colours and a background picture of the
  // skin folder drawn in back mode `mode` (1: nine-slice with `corner`).
  // A picture that cannot be loaded leaves the colours; the menu is still
  // made.
  int Create(HWND owner, CPoint pt, UINT message, const CString& bkImage, int corner, int width, int mode);

  // The window's background picture and its mode (see PaintManager).
  int LoadBKImage(const CString& file) { return manager_.LoadBKImage(file); }
  void SetBackMode(int mode, int param) { manager_.SetBackMode(mode, param); }

  // A row: a MenuItem from the factory with the menu's font, and when
  // `iconFile` is not empty that picture as its strip of 4 frames. -1.
  int AddMenu(const CString& title, UINT id, const CString& iconFile, int = 0, int = 0);
  // The same with a picture built into the toolkit (none for -1).
  int AddMenu(const CString& title, UINT id, int iconResource, int = 0, int = 0);
  // A separator row, with an optional one-frame picture. -1.
  int AddSeparator(UINT id, const CString& image = CString());

  // Posts the command for row `id` as a row click does (code 2 also closes
  // the menu). 1.
  LRESULT SendMessageToParent(UINT id, UINT code, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;

  void InitUI(CRect client) override;
  // Lays nothing out and never makes the menu draggable: it only repaints.
  int OnSize(UINT type, int cx, int cy) override;
  // Deletes the menu once its window is gone (see Lifetime).
  int PostNcDestroy() override;

  // --- appearance (used by the next layout) -------------------------------
  void SetMenuFont(const CString& name, int size, int style);
  void SetTextIndent(int indent) { textIndent_ = indent; }
  void SetItemHeight(int height) { rowHeight_ = height; }
  void SetMargin(int top, int bottom);
  void SetHighlightColor(Color color) { highlightColor_ = color; }
  // A picture of the skin folder stretched over hovered and pressed rows
  // instead of the colour; 0 when it cannot be loaded (the colour stays).
  int SetHighlightImage(const CString& file);

  HWND GetOwner() const { return owner_; }
  UINT GetCommandMessage() const { return message_; }
  int GetMenuWidth() const { return width_; }
  // Lays the rows out again.
  void Relayout();

 private:
  int Open(CPoint pt);
  void AddRow(MControl* control, const CString& iconFile, int iconResource);

  HWND owner_ = nullptr;
  UINT message_ = 0;
  CString fontName_{u"Segoe UI"};
  int fontSize_ = 14;
  int fontStyle_ = 0;
  int textIndent_ = 5;
  int rowHeight_ = 25;
  int width_ = 300;
  int topMargin_ = 6;
  int bottomMargin_ = 6;
  Color highlightColor_ = kHighlightColor;
  MImage* highlightImage_ = nullptr;  // owned by the window's image cache
  bool creating_ = false;
  bool created_ = false;
};

}  // namespace Nuvex
