#pragma once

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// One row of a popup menu (MenuWnd), or a separator between rows.
//
// A row shows one of four looks, drawn side by side into its render cache:
// 0 normal, 1 hover, 2 pressed, 3 disabled. Hover and pressed get the
// highlight (an image stretched, else a colour fill); every look carries the
// title, centred, in a near-black colour (grey when disabled). A separator
// draws nothing of its own: it is a gap the menu leaves between rows.
//
//   input                         look
//   ----------------------------  ------------------------------------------
//   move inside (enabled)         1
//   move outside                  0
//   press inside (enabled)        2
//   release inside (enabled)      1, then Click (id, 2, 0, 0) to the menu
//   release outside               0
//   disabled / enabled again      3 / 0
class NUVEX_API MenuItem : public MControlFont {
 public:
  static constexpr Color kTextColor{0xFF050505};
  static constexpr Color kDefaultHighlight{0xDCDCDCDC};

  MenuItem(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);

  const char16_t* GetClassNameW() override;  // "MenuItem"
  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlEnabled(int enabled) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;

  // Rows are never checkable: 0, and nothing changes.
  int SetCheck(int check);

  void SetSeparator(BOOL separator);
  BOOL IsSeparator() const { return separator_; }
  void SetTextIndent(int indent);
  int GetTextIndent() const { return textIndent_; }
  // The highlight of hover and pressed: a picture stretched over the row
  // (null: none), else the colour.
  void SetHighlight(MImage* image, Color color);
  MImage* GetHighlightImage() const { return highlightImage_; }
  Color GetHighlightColor() const { return highlightColor_; }
  // The look shown now: the state, or 3 while disabled.
  int GetShownLook() const { return enabled_ ? state_ : kDisabled; }

 private:
  static constexpr int kNormal = 0;
  static constexpr int kHover = 1;
  static constexpr int kPressed = 2;
  static constexpr int kDisabled = 3;

  void SetState(int state);
  void DrawLook(MGraphics& g, const CRect& face, int look) const;

  int state_ = kNormal;
  BOOL separator_ = 0;
  int textIndent_ = 5;
  MImage* highlightImage_ = nullptr;  // owned by the menu's image cache
  Color highlightColor_ = kDefaultHighlight;
};

}  // namespace Nuvex
