#pragma once

#include <mutex>
#include <vector>

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// A column of text tabs, one 60-pixel row each from the top, every row as
// wide as the control. Each row may own a page: selecting a row hides the
// shown pages and shows its own. The hovered and the selected row are drawn
// on the control's picture (frame 0, nine-slice corner 8) with the name in
// the selection colour; the other names in the text colour. The hand cursor
// shows over a row.
//
// Notification: Click (wParam 0, lParam the selected row) on every left
// release over a row, also over the row already selected. Indexes outside
// 0..count-1 (-1 included) change nothing.
class NUVEX_API CTabCtrl1 : public MControlFont {
 public:
  static constexpr int kRowHeight = 60;
  static constexpr int kCorner = 8;

  CTabCtrl1(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled);
  ~CTabCtrl1() override;

  const char16_t* GetClassNameW() override;  // "CTabCtrl1"

  // Appends a row; the page (may be null) is not owned. Repaints; returns
  // the row's index.
  int AddItem(const CString& name, int value, MControl* page);
  // Removes every row (their pages stay as they are); no row hovered or
  // selected. Repaints.
  void ClearList();
  // Unchanged or a bad index: nothing. Else hides every shown page of the
  // rows, shows the row's page and repaints; no notification. Returns the
  // selected row afterwards.
  int SetSelectItem(int index);
  int GetSelectItem() const;
  int GetHoverItem() const;
  // Replaces a row's name and repaints: 1; 0 for a bad index.
  int SetItemText(int index, const CString& name);

  int GetItemCount() const;
  CString GetItemText(int index) const;    // "" for a bad index
  int GetItemValue(int index) const;       // 0 for a bad index
  MControl* GetItemPage(int index) const;  // null for a bad index
  // The row's rectangle in window coordinates; empty for a bad index.
  CRect GetItemRect(int index) const;

  // --- hooks ------------------------------------------------------------------
  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;
  void SetControlRect(CRect rc) override;
  void SetControlVisible(int visible) override;
  void SetControlEnabled(int enabled) override;

 private:
  struct Item {
    CString name;
    int value = 0;
    MControl* page = nullptr;
    CRect rect;
  };

  CRect RowRect(int index) const;
  int RowAt(CPoint pt) const;
  // Copy 0: every row plain; copy 1: every row highlighted.
  void DrawRows(MGraphics& g, const CRect& face, int copy) const;
  void Repaint(bool rebuild);

  // Guards the rows; never held while a page or the parent is called.
  mutable std::mutex lock_;
  std::vector<Item> items_;
  int hovered_ = -1;
  int selected_ = -1;
};

}  // namespace Nuvex
