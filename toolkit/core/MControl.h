#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "toolkit/core/CPoint.h"
#include "toolkit/core/CRect.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/ControlList.h"
#include "toolkit/core/Forward.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MObject.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

class MGraphics;

// A light-weight control: a rectangle in the host window's client
// coordinates, state flags, and two owned child lists (areas, drawn first,
// and controls, in z-order: later is on top). Controls have no window of
// their own; the host window's PaintManager routes input into the tree and
// paints it.
//
// Thread rule: the UI thread owns every control. Other threads post to the
// host window instead of calling a control (ticks of the shared timer are
// delivered on the UI thread too). The two child lists keep their locks,
// but no walk holds a lock while it calls into a child (see ControlList).
//
// Notifications go up with SendMessageW (the parent's OnBaseMessage), repaint
// requests with the parent's OnControlUpdate. A handler may remove or hide
// the control that notified it: routing never touches a control again once a
// handler has destroyed it.
class NUVEX_API MControl : public MObject {
 public:
  MControl(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled, BOOL responds);
  // Deletes areas and children first, then drops every reference the
  // manager holds to this control (hot, focus, tooltip owner, timers).
  ~MControl() override;

  const char16_t* GetClassNameW() override;  // "MControl"

  // --- hooks --------------------------------------------------------------
  // Called once after the control got its manager (null when it has none).
  virtual void InitControl(PaintManager* manager);
  virtual int PtInRect(CPoint pt);  // visible and inside the rectangle
  virtual void DrawControl(HDC& hdc, CRect clip) = 0;
  // Draws every visible child in list order; returns 1.
  virtual int DrawSubControls(HDC& hdc, CRect clip);
  virtual int IsDraw(CPoint pt);
  // Stores the cache-valid flag and passes it to the children meeting this
  // control's rectangle.
  virtual void SetUpdate(int update, COLORREF back);
  // focus 0 passes to every child; 1 does nothing here (controls that show
  // focus keep their focused flag in their override). Returns 0.
  virtual int SetControlFocus(int focus);
  virtual void InitUI(CRect rc);
  // Lets a container translate a point before its children see it.
  virtual int OnMousePointChange(CPoint& pt);
  // A control may refuse input at a point inside its rectangle (0).
  virtual int OnCheckMouseResponse(UINT flags, CPoint pt);
  // Raw window messages offered before the manager handles them; non-zero
  // means handled.
  virtual LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  virtual LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam);
  virtual void SetControlRect(CRect rc);
  virtual void SetControlVisible(int visible);
  virtual void SetControlWndVisible(int visible);
  virtual void SetControlEnabled(int enabled);
  virtual int OnControlTimer();
  virtual int OnControlMouseMove(UINT flags, CPoint pt);
  // With a cursor set (SetCursorEx) and the point inside: shows it, 1.
  virtual int OnControlSetCursor(UINT flags, CPoint pt);
  virtual int OnControlLButtonDown(UINT flags, CPoint pt);
  virtual int OnControlLButtonUp(UINT flags, CPoint pt);
  virtual int OnControlLButtonDblClk(UINT flags, CPoint pt);
  // direction 1 is towards the end (wheel turned towards the user).
  virtual int OnControlScroll(int bar, UINT direction, CPoint pt);
  virtual int OnControlRButtonDown(UINT flags, CPoint pt);
  virtual int OnControlRButtonUp(UINT flags, CPoint pt);
  virtual int OnControlRButtonDblClk(UINT flags, CPoint pt);
  // modifier: 18 Alt, else 16 Shift, else 0; OR 17 with Ctrl.
  virtual int OnControlKeyDown(UINT key, UINT repeat, UINT modifier);
  virtual void OnPositionChange();
  // Invalidates `rc` (null: the control's rectangle) in the host window;
  // nothing without a manager. Safe from any thread.
  virtual void InvalidateRect(const CRect* rc, BOOL erase);

  // --- routing through the tree (see MControl.cpp for the rules) ----------
  int OnMouseMove(UINT flags, CPoint pt);
  int OnLButtonDown(UINT flags, CPoint pt);
  int OnLButtonUp(UINT flags, CPoint pt);
  int OnLButtonDblClk(UINT flags, CPoint pt);
  int OnRButtonDown(UINT flags, CPoint pt);
  int OnRButtonUp(UINT flags, CPoint pt);
  int OnRButtonDblClk(UINT flags, CPoint pt);
  int OnScroll(int bar, UINT direction, CPoint pt);
  int OnKeyDown(UINT key, UINT repeat, UINT modifier);
  int OnKeyUp(UINT key, UINT repeat, UINT modifier);  // 0
  int OnTimer();
  // Areas meeting the rectangle, then the own face, then the children.
  void Draw(HDC& hdc, CRect clip);

  // --- tree ---------------------------------------------------------------
  // Stores the manager, then calls InitControl(manager).
  void SetManager(PaintManager* manager);
  PaintManager* GetManager() const { return manager_; }
  void SetParent(MObject* parent) { parent_ = parent; }
  MObject* GetParantObject() const { return parent_; }
  UINT GetControlID() const { return id_; }
  const std::vector<MControl*>& GetControls() const { return controls_.Items(); }
  const std::vector<MControl*>& GetAreaControls() const { return areas_.Items(); }
  // Takes ownership and appends to the end of the list (under its lock).
  void AddControl(MControl* child);
  void AddArea(MControl* area);
  // Depth first: each control (itself, then its subtree), then each area
  // likewise. Null when no control has the id; the first match wins.
  MControl* GetControl(UINT id);
  // Deletes `child` (a control or an area of this control); unfocuses it
  // first when it has the manager's focus. Pointers that are not children
  // are left alone. Returns 0.
  int RemoveControl(MControl* child);
  void RemoveAllControl();
  MControl* GetHotControl() const { return hot_; }

  // --- state --------------------------------------------------------------
  CRect GetRect() const { return rect_; }
  // SetControlRect, then (when visible) a repaint of old and new area.
  void SetRect(CRect rc);
  void SetRect(int x, int y, int cx, int cy);
  BOOL IsVisible() const { return visible_; }
  void SetVisible(BOOL visible);  // repaints also when hiding
  BOOL IsEnabled() const { return enabled_; }
  void SetEnabled(BOOL enabled);
  // 0 without a parent, 1 when the parent is a dialog or another host
  // window, else the parent's visible flag and the parent's own answer.
  int IsParentVisible();
  void UpdateControl(BOOL erase, BOOL force);
  void UpdateControl(CRect rc, BOOL force, BOOL erase);
  void UpdateAControl(BOOL stop, BOOL force);

  void SetTooltip(const char16_t* text) { tooltip_ = text; }
  const CString& GetTooltip() const { return tooltip_; }
  // Shows `text` now through the manager and becomes the tooltip's owner.
  void SetTooltip(const CString& text, CRect rc);
  void ClearTooltip();

  // The parent's OnBaseMessage with this control's id.
  LRESULT SendMessageW(UINT code, WPARAM wParam, LPARAM lParam);
  int OnFocus(int focus) { return SetControlFocus(focus); }
  int IsFocusControl() const;
  // Registers for ticks of the window's shared timer; 0 without a manager.
  int AddMTimer();

  void SetCursorEx(Platform::CursorShape cursor) { cursor_ = cursor; }
  void ClearCursorEx() { cursor_.reset(); }

  // Whether the control wants ticks of the shared timer now: only while it
  // animates or follows a drag. The window's timer runs only while a
  // registered, shown control wants ticks.
  void SetRunTimer(BOOL run);
  BOOL IsRunTimer() const { return runTimer_; }
  void SetTabStop(BOOL tabStop) { tabStop_ = tabStop; }
  BOOL IsTabStop() const { return tabStop_; }
  // Whether the pointer reaches the control; the "Rresponse" spelling is kept on purpose: callers use this name.
  void SetRresponse(BOOL responds) { responds_ = responds; }
  BOOL GetRresponse() const { return responds_; }
  void SetDragDrop(BOOL drag) { dragDrop_ = drag; }
  BOOL IsDragDrop() const { return dragDrop_; }
  BOOL GetDblClk() const { return dblClk_; }
  BOOL IsFocused() const { return focused_; }
  BOOL IsKeyDown() const { return keyDown_; }
  BOOL GetUpdate() const { return update_; }
  BOOL IsAnimating() const { return animating_; }
  BOOL IsPressed() const { return pressed_; }
  BOOL UseImageECM() const { return 0; }

  // --- render cache ---------------------------------------------------------
  // Unchanged controls cost one copy per paint: each keeps its face in a
  // private buffer (the cache), valid while GetUpdate() is 1. Repaint
  // requests with erase invalidate it; state changes repaint without erase
  // and only copy another slice of it.
  //
  // Marks the cache valid and makes it cx x cy, keeping it (and its
  // pixels) when the size is unchanged. Returns the cache; null, with the
  // flag left alone, when cx or cy is below 1. `target` is the buffer being
  // painted (kept for the classic signature; the cache does not depend on
  // it).
  MDC* UpdateMemDC(HDC& target, int cx, int cy);
  // Marks the control animating and makes the animation buffer afresh at
  // cx x cy (cleared). Null when cx or cy is below 1.
  MDC* UpdateAnimateDC(HDC& target, int cx, int cy);
  MDC* GetMemDC() const { return memDC_.get(); }
  MDC* GetAnimateDC() const { return animateDC_.get(); }

  // Draws one visual state of the face; `face` is the state's slice of the
  // cache (cache coordinates, the session clipped to it), `state` its index.
  using StateDrawer = std::function<void(MGraphics& g, const CRect& face, int state)>;
  // The one way controls draw their face through the cache. With the cache
  // invalid (or made for another size or position): a cache `states`
  // control-widths wide, each slice first given what `hdc` already shows
  // beneath the control, then drawState for every state side by side. Then
  // (always) the slice of `state` is copied to the control's place in
  // `hdc`, cut to `clip`. Nothing for a hidden or empty control; `states`
  // below 1 counts as 1, `state` is held within 0..states-1.
  void DrawCachedFace(HDC& hdc, const CRect& clip, int states, int state, const StateDrawer& drawState);

 protected:
  // A repaint request to the parent.
  void RequestRepaint(CRect rc, BOOL erase);
  // The point a child sees: the translated one, except for a container's
  // scroll bars (ids 1 and 2), which sit in unscrolled coordinates.
  static CPoint ChildPoint(const MControl* child, CPoint raw, CPoint translated);
  // Expires when this control is destroyed: lets routing notice that a
  // handler it called deleted the control.
  ControlList::Watch Watched() const { return controls_.Watched(); }

  MObject* parent_;
  PaintManager* manager_ = nullptr;
  UINT id_;
  CRect rect_;
  BOOL visible_;
  BOOL enabled_;
  BOOL dragDrop_ = 0;
  BOOL responds_;
  BOOL tabStop_ = 0;
  BOOL dblClk_ = 0;
  BOOL pressed_ = 0;
  BOOL keyDown_ = 0;
  BOOL focused_ = 0;
  BOOL update_ = 0;
  BOOL animating_ = 0;
  BOOL runTimer_ = 0;
  BOOL timerActive_ = 0;
  ControlList areas_;
  ControlList controls_;
  MControl* hot_ = nullptr;
  CString tooltip_;
  std::optional<Platform::CursorShape> cursor_;
  std::unique_ptr<MDC> memDC_;
  std::unique_ptr<MDC> animateDC_;
  // Where the cache content was taken from: what lies beneath a control
  // belongs to its position, so a moved control builds its cache again.
  CRect cacheRect_;

 private:
  int RouteButtonDown(UINT flags, CPoint pt, bool left);
  int RouteButtonUp(UINT flags, CPoint pt, bool left);
  int RouteDoubleClick(UINT flags, CPoint pt, bool left);
  void TakeFocus();
};

}  // namespace Nuvex
