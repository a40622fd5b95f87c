/*
 * Draws one menu row from a render cache of four looks, chosen by GetShownLook, and turns mouse
 * input into those looks. The mouse handlers change state_ only through SetState, which repaints
 * the row without an erase. A release inside an enabled row sends Click to the menu as its final
 * step. Setters that change what the cached looks show clear update_ instead of repainting.
 */
#include "toolkit/core/MenuItem.h"

#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {
namespace {
constexpr char16_t kClassName[] = u"MenuItem";
// The number of looks DrawCachedFace lays side by side, matching kNormal to kDisabled.
constexpr int kLooks = 4;
}  // namespace

MenuItem::MenuItem(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, title, visible, enabled, 1) {
  alignment_ = kAlignCenter;
  vAlignment_ = kVAlignCenter;
  singleLine_ = 1;
  textColor_ = kTextColor;
}

const char16_t* MenuItem::GetClassNameW() {
  return kClassName;
}

void MenuItem::DrawControl(HDC& hdc, CRect clip) {
  // A separator shows what lies beneath it and nothing else.
  if (separator_) return;
  DrawCachedFace(hdc, clip, kLooks, GetShownLook(),
                 [this](MGraphics& g, const CRect& face, int look) { DrawLook(g, face, look); });
}

void MenuItem::DrawLook(MGraphics& g, const CRect& face, int look) const {
  if (look == kHover || look == kPressed) {
    // The row's own picture is not drawn; its frame width only insets the
    // highlight at both ends.
    int inset = image_ != nullptr ? frameWidth_ : 0;
    CRect band(face.left + inset, face.top, face.right - inset, face.bottom);
    if (!band.IsRectEmpty()) {
      if (highlightImage_ != nullptr) {
        MRender::DrawImage(g, highlightImage_, band, 0, 0, highlightImage_->GetWidth(), highlightImage_->GetHeight());
      } else {
        MRender::DrawColor(&g.GetDC(), band, highlightColor_);
      }
    }
  }
  if (title_.IsEmpty()) return;
  // Only the left edge is indented (5 pixels by default); the right edge stays at the face's edge.
  CRect text(face.left + textIndent_, face.top, face.right, face.bottom);
  Color color = look == kDisabled ? MRender::DisabledTextColor() : textColor_;
  MRender::DrawString(g, title_, text, GetTitleFont(), color, GetStringFormat());
}

void MenuItem::SetState(int state) {
  // Skipping an unchanged state keeps repeated mouse moves from requesting repaints.
  if (state_ == state) return;
  state_ = state;
  // Only another slice of the cache is shown: no erase.
  if (visible_) RequestRepaint(rect_, 0);
}

void MenuItem::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  // Resetting to normal makes a row that is enabled again show look 0, not the hover or press it
  // had before being disabled.
  state_ = kNormal;
}

int MenuItem::OnControlMouseMove(UINT, CPoint pt) {
  bool inside = rect_.PtInRect(pt);
  // A disabled row keeps its state but still reports whether the pointer is inside.
  if (enabled_) SetState(inside ? kHover : kNormal);
  return inside ? 1 : 0;
}

int MenuItem::OnControlLButtonDown(UINT, CPoint pt) {
  if (!enabled_ || !rect_.PtInRect(pt)) return 0;
  SetState(kPressed);
  return 1;
}

int MenuItem::OnControlLButtonUp(UINT, CPoint pt) {
  // A release outside, or on a disabled row, still returns 1 and drops any pressed look.
  if (!enabled_ || !rect_.PtInRect(pt)) {
    SetState(kNormal);
    return 1;
  }
  SetState(kHover);
  // The menu may close in reply; nothing here runs after it.
  SendMessageW(Click, 0, 0);
  return 1;
}

int MenuItem::SetCheck(int) {
  return 0;
}

void MenuItem::SetSeparator(BOOL separator) {
  // Any non-zero argument is stored as 1.
  separator_ = separator ? 1 : 0;
  RepaintIfVisible();
}

void MenuItem::SetTextIndent(int indent) {
  if (textIndent_ == indent) return;
  textIndent_ = indent;
  // Clearing update_ requests no repaint; the new indent shows the next time the row is drawn.
  update_ = 0;
}

void MenuItem::SetHighlight(MImage* image, Color color) {
  highlightImage_ = image;
  highlightColor_ = color;
  update_ = 0;
}

}  // namespace Nuvex
