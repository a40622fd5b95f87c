#pragma once

#include <memory>

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

class CScrollHorizontal;
class CScrollVertical;

// A transparent container that scrolls its content. Children keep their
// rectangles in unscrolled coordinates; the panel shifts points on the way
// in and repaint areas on the way out. Ids 1 and 2 are its scroll bars, the
// first two entries of its controls list; dragging them or pressing their
// tracks scrolls the content. Events of children pass through to the
// panel's parent unchanged, with the child's own id.
class NUVEX_API MPanel : public MControlFont {
 public:
  static constexpr int kBarThickness = 5;

  MPanel(MObject* parent, UINT id, CRect rc, BOOL visible);

  // Factories: a new control of a class the panel knows, appended to the
  // areas (kind 0) or the controls (kind 1), or null for an unknown name.
  virtual MControl* CreateArea(const char16_t* className, UINT id, CRect rc, const char16_t* title, BOOL visible,
                               BOOL enabled);
  virtual MControl* CreateControl(int kind, MObject* parent, const char16_t* className, UINT id, CRect rc,
                                  const char16_t* title, BOOL visible, BOOL enabled);
  virtual MControl* CreateControl(const char16_t* className, UINT id, CRect rc, const char16_t* title, BOOL visible,
                                  BOOL enabled);
  virtual int OnControlKeyUp(UINT key, UINT repeat, UINT modifier);

  CScrollVertical* GetScrollVertical() const { return vertical_; }
  CScrollHorizontal* GetScrollHorizontal() const { return horizontal_; }
  void EnableScroll(BOOL enable) { scrollEnabled_ = enable; }
  int GetVirtualWidth() const { return virtualWidth_; }
  int GetVirtualHeight() const { return virtualHeight_; }
  // How far the content is scrolled, in pixels (never negative).
  int GetVerticalOffset() const;
  int GetHorizontalOffset() const;

  void InitControl(PaintManager* manager) override;
  void DrawControl(HDC& hdc, CRect clip) override;
  // The content at its scrolled place, cut to the panel; the bars on top.
  int DrawSubControls(HDC& hdc, CRect clip) override;
  // Scrolled content shows anywhere in the panel, whatever its own
  // rectangle: every child's cache goes.
  void SetUpdate(int update, COLORREF back) override;
  LRESULT OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override;
  LRESULT OnControlUpdate(CRect rc, BOOL erase, MControl* control) override;
  int OnMousePointChange(CPoint& pt) override;
  int OnControlScroll(int bar, UINT direction, CPoint pt) override;
  void SetControlEnabled(int enabled) override;
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Lays out the bars and measures the content: the extent is taken from
  // the last child in the list, which is how pages append their rows. The
  // scroll positions stay where they were, held within the new extent.
  void SetControlRect(CRect rc) override;

 private:
  BOOL initialised_ = 0;
  BOOL scrollEnabled_ = 1;
  CScrollVertical* vertical_;
  CScrollHorizontal* horizontal_;
  int virtualWidth_ = 0;
  int virtualHeight_ = 0;
  // Where scrolled content is drawn before it is put in place.
  std::unique_ptr<MDC> content_;
};

}  // namespace Nuvex
