#pragma once

#include <memory>
#include <vector>

#include "toolkit/controls/TabItemInfo.h"
#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// A bar of icon tabs, each of which may own a page (usually an MTabLayout).
// Selecting a tab shows its page and hides the pages of the others. Tab
// names are not drawn: the hovered tab's name shows as the window tooltip.
//
// Layout, along the bar (left to right, or top to bottom when vertical):
//   size   the item width (vertical: height); with a minimum m > 0 the
//          fitting size f = (room between the paddings - separators) / visible
//          tabs replaces it when f is smaller, and m replaces f when f < m
//   across the bar height, else the first tab's icon height and its offset
//          from the tab's top, else the room between the paddings (vertical:
//          the bar width, else that room)
//   hidden tabs take no room and get empty rectangles; a separator of its
//   own size follows every visible tab but the last.
//
// Notifications: Press (wParam the new index) whenever the selection
// changes, also through SetSelectItem; SubItemClick (wParam the tab) for a
// press on a tab's small button. Indexes outside 0..count-1 change nothing.
class NUVEX_API MTabCtrl : public MControlFont {
 public:
  static constexpr int kHorizontal = 0;
  static constexpr int kVertical = 1;
  // Icons sit this far below their tab's top.
  static constexpr int kIconTop = 10;

  MTabCtrl(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled);
  ~MTabCtrl() override;

  const char16_t* GetClassNameW() override;  // "MTabCtrl"

  // --- tabs -----------------------------------------------------------------
  // Appends a tab with the icon strip `iconFile` of the skin folder cut into
  // `frames` frames (-1: 3; below 1 otherwise: 1). The item width becomes
  // `width`, else the icon's frame width, else stays; vertical bars keep
  // their item height (the icon's height when none is set). A missing icon
  // leaves the tab without one. Lays out, repaints; returns the new index.
  int InsertItem(UINT id, const char16_t* name, const char16_t* iconFile, MControl* page, int frames, int width);
  // Inserts a prepared record at `index` (appended when outside
  // 0..count); the selection stays on the same tab. Returns its index.
  int InsertItem(int index, TabItemInfo info);
  // Removes the tab and deletes its page through the page's owner (the
  // list that holds it); a page no list holds is left alone. Deleting the
  // selected tab leaves none selected. 1; 0 for a bad index.
  int DeleteItem(int index);
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  // Null for a bad index. Valid until the tab is deleted.
  TabItemInfo* GetItemInfo(int index);
  int GetItemID(int index) const;  // 0 for a bad index
  // Replaces the name (the tooltip text) without a repaint: 1; 0 for a bad
  // index.
  int SetItemText(int index, const CString& name);
  // Shows or hides a tab and lays out again: 1; 0 for a bad index.
  int SetItemVisible(int index, int visible);
  int GetItemVisible(int index) const;  // 0 for a bad index

  // --- selection ------------------------------------------------------------
  // The same index: nothing. Another valid one: selects it, clears the
  // hover, sends Press(index), then shows that tab's page and hides the
  // others' (only those that change), and repaints. A bad index changes
  // nothing. Returns the selected tab afterwards.
  int SetSelectItem(int index);
  int GetSelectItem() const { return selected_; }
  int GetPrevSelectItem() const { return previous_; }
  int GetHoverItem() const { return hovered_; }

  // --- geometry -------------------------------------------------------------
  // The item size along a horizontal (width) or vertical (height) bar and
  // its minimum (0: no fitting). With `relayout` the tabs are laid out and
  // repainted now, else at the next layout.
  void SetItemWidth(int width, int minWidth, int relayout);
  void SetItemHeight(int height, int minHeight, int relayout);
  // The size each tab got along the bar at the last layout.
  int GetLaidOutSize() const { return laidOutSize_; }
  // Stored; used at the next layout.
  void SetTabCtrlWidth(int width) { barWidth_ = width; }
  void SetTabCtrlHeight(int height) { barHeight_ = height; }
  void SetLeftRightPading(int left, int right);
  void SetTopBottomPading(int top, int bottom);
  // kHorizontal or kVertical (anything else counts as horizontal); lays out
  // and repaints.
  void SetOrientation(int orientation);
  int GetOrientation() const { return orientation_; }
  // Stores the rectangle and lays the tabs out in it.
  void SetControlRect(CRect rc) override;

  // --- decoration -------------------------------------------------------------
  // A picture of the skin folder drawn at its own size between tabs; an
  // empty name removes it. 1 when loaded.
  int SetSeparatorImage(const char16_t* file);
  // The small button in every tab's top-right corner (frame 0 normal,
  // frame 1 while the pointer is over it); an empty name removes it. 1 when
  // loaded.
  int SetSmallButtonImage(const char16_t* file, int frames);
  CRect GetSeparatorRect(int index) const;  // after tab `index`; empty if none

  // --- tooltips -----------------------------------------------------------------
  // Whether hovering a tab shows its name (default on).
  void SetShowTooltip(BOOL show) { showTooltip_ = show ? 1 : 0; }
  // Shows `text` as the window tooltip for tab `index` now.
  void SetTabTooltip(int index, const CString& text);
  // Hides the window tooltip when this bar showed it.
  void ClearTabTooltip();

  // A control of the panel set made as a child of the tab bar (with its
  // manager); null for an unknown class name. Like every child it is drawn
  // and reached by the pointer only inside the bar's rectangle, so pages
  // beside the bar belong to the bar's parent instead.
  MControl* CreatePanel(const char16_t* className, UINT id, CRect rc);

  // --- hooks ------------------------------------------------------------------
  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  void SetControlVisible(int visible) override;
  void SetControlEnabled(int enabled) override;

 private:
  bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }
  void Layout();
  void Relayout();  // Layout, then a repaint that builds the faces again
  int TabAt(CPoint pt) const;
  void SetHover(int index);
  void ShowSelectedPage();
  void RemovePage(MControl* page);
  // One copy of the bar: icons in frame 0 (copy 0) or 1 (copies 1 and 2),
  // small buttons hot in copy 2.
  void DrawBar(MGraphics& g, const CRect& face, int copy) const;
  void CopyFromCache(HDC& hdc, const CRect& clip, const CRect& area, int copy);
  int Copies() const { return smallButton_ ? 3 : 2; }

  std::vector<std::unique_ptr<TabItemInfo>> items_;
  std::vector<CRect> separators_;  // one per tab, empty where none follows
  int orientation_ = kHorizontal;
  int selected_ = -1;
  int hovered_ = -1;
  int previous_ = -1;
  int itemWidth_ = 0;
  int minWidth_ = 0;
  int itemHeight_ = 0;
  int minHeight_ = 0;
  int laidOutSize_ = 0;
  int barWidth_ = 0;
  int barHeight_ = 0;
  int leftPadding_ = 0;
  int rightPadding_ = 0;
  int topPadding_ = 0;
  int bottomPadding_ = 0;
  std::unique_ptr<MImage> separator_;
  std::unique_ptr<MImage> smallButton_;
  int smallFrames_ = 2;
  int showTooltip_ = 1;
};

}  // namespace Nuvex
