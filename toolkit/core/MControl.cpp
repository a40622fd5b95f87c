// MControl: the tree, its flags and the routing of input through it.
//
// Routing rules (each operation first returns 0 unless the control is visible
// and responds; a child sees the point after OnMousePointChange, except the
// scroll bars 1 and 2 of a container):
//
//   message      hot child present                  no hot child
//   -----------  ---------------------------------  -------------------------------
//   move         inside and accepted -> hot child;  clear hot, tooltip, own hooks,
//                pressed -> hot child even outside   then every child; the last one
//                                                    inside that answered becomes hot
//   press        the last visible, enabled, responding child under the point becomes
//                hot and gets it; else the old hot child; else this control takes
//                the focus and gets it (sets pressed when inside its rectangle)
//   release      hot child (stays hot)              own hook; pressed cleared
//   double click hot child; a mode-0 child that     mode 0: own press hook,
//                declines gets a press instead      mode 1: own double-click hook
//   wheel        hot child under the point          own hook, then children under it
//   key          descends along focused children; at the end: hot child, own hook,
//                every child
#include "toolkit/core/MControl.h"

#include <algorithm>

#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {
namespace {
constexpr char16_t kClassName[] = u"MControl";
// IsParentVisible treats a parent of this class as shown without checking it.
constexpr char16_t kDialogClassName[] = u"MDialog";
}  // namespace

MControl::MControl(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled, BOOL responds)
    : parent_(parent), id_(id), rect_(rc), visible_(visible), enabled_(enabled), responds_(responds) {}

MControl::~MControl() {
  RemoveAllControl();
  if (manager_ != nullptr) manager_->ForgetControl(this);
}

const char16_t* MControl::GetClassNameW() {
  return kClassName;
}

// --- default hooks ---------------------------------------------------------

void MControl::InitControl(PaintManager*) {}
int MControl::PtInRect(CPoint pt) {
  // The visible flag is part of the hit test, so a hidden child never becomes hot and never takes
  // a press.
  return visible_ && rect_.PtInRect(pt) ? 1 : 0;
}
int MControl::DrawSubControls(HDC& hdc, CRect clip) {
  controls_.Walk([&](MControl* child) {
    if (child->IsVisible()) child->Draw(hdc, clip);
    return false;
  });
  return 1;
}
int MControl::IsDraw(CPoint) {
  return 0;
}
void MControl::SetUpdate(int update, COLORREF back) {
  update_ = update;
  for (const ControlList* list : {&areas_, &controls_}) {
    list->Walk([&](MControl* child) {
      // Children are compared with this control's rectangle, so a child lying wholly outside keeps
      // its own cache flag.
      if (child->GetRect().Intersects(rect_)) child->SetUpdate(update, back);
      return false;
    });
  }
}
int MControl::SetControlFocus(int focus) {
  if (focus == 0) {
    controls_.Walk([](MControl* child) {
      child->SetControlFocus(0);
      return false;
    });
  }
  return 0;
}
void MControl::InitUI(CRect) {}
int MControl::OnMousePointChange(CPoint&) {
  return 0;
}
int MControl::OnCheckMouseResponse(UINT, CPoint) {
  return 1;
}
LRESULT MControl::OnWindowMessage(UINT, WPARAM, LPARAM) {
  return 0;
}
LRESULT MControl::OnMessage(UINT, UINT, WPARAM, LPARAM) {
  return 0;
}
void MControl::SetControlRect(CRect rc) {
  rect_ = rc;
}
void MControl::SetControlVisible(int visible) {
  visible_ = visible;
}
void MControl::SetControlWndVisible(int) {}
void MControl::SetControlEnabled(int enabled) {
  enabled_ = enabled;
}
int MControl::OnControlTimer() {
  return 0;
}
int MControl::OnControlMouseMove(UINT, CPoint) {
  return 0;
}
int MControl::OnControlSetCursor(UINT, CPoint pt) {
  // With no cursor, no manager, or the point outside, returns 0 and leaves the cursor untouched.
  if (!cursor_ || manager_ == nullptr || !rect_.PtInRect(pt)) return 0;
  manager_->SetCursor(*cursor_);
  return 1;
}
int MControl::OnControlLButtonDown(UINT, CPoint) {
  return 0;
}
int MControl::OnControlLButtonUp(UINT, CPoint) {
  return 0;
}
int MControl::OnControlLButtonDblClk(UINT, CPoint) {
  return 0;
}
int MControl::OnControlScroll(int, UINT, CPoint) {
  return 0;
}
int MControl::OnControlRButtonDown(UINT, CPoint) {
  return 0;
}
int MControl::OnControlRButtonUp(UINT, CPoint) {
  return 0;
}
int MControl::OnControlRButtonDblClk(UINT, CPoint) {
  return 0;
}
int MControl::OnControlKeyDown(UINT, UINT, UINT) {
  return 0;
}
void MControl::OnPositionChange() {}
void MControl::InvalidateRect(const CRect* rc, BOOL erase) {
  if (manager_ != nullptr) manager_->InvalidateRect(rc != nullptr ? *rc : rect_, erase);
}

// --- routing ------------------------------------------------------------------

CPoint MControl::ChildPoint(const MControl* child, CPoint raw, CPoint translated) {
  UINT id = child->GetControlID();
  return id == 1 || id == 2 ? raw : translated;
}

int MControl::OnMouseMove(UINT flags, CPoint pt) {
  if (!visible_ || !responds_) return 0;
  CPoint moved = pt;
  // A container may change `moved`; `pt` stays raw for this control's own hooks and for ids 1 and
  // 2.
  OnMousePointChange(moved);
  if (hot_ != nullptr) {
    MControl* hot = hot_;
    CPoint cp = ChildPoint(hot, pt, moved);
    // While the button is held, the hot child keeps getting moves even outside its rectangle, so a
    // drag stays with the child it started in.
    if ((hot->PtInRect(cp) && hot->OnCheckMouseResponse(flags, cp)) || pressed_) {
      return hot->OnMouseMove(flags, cp) ? 1 : 0;
    }
  }
  bool hadHot = hot_ != nullptr;
  // The hot child is dropped before the hooks run; the walk below may choose it, or another child,
  // again.
  hot_ = nullptr;
  // Shown only while the manager has the tooltip for another control, so moves inside this control
  // do not show it again each time.
  if (!tooltip_.IsEmpty() && manager_ != nullptr && rect_.PtInRect(pt) && OnCheckMouseResponse(flags, pt) &&
      manager_->GetTooltipOwner() != this) {
    SetTooltip(tooltip_, rect_);
  }
  // From here on a hook may delete this control; `alive` reports that, and each later step is then
  // skipped.
  ControlList::Watch alive = Watched();
  OnControlSetCursor(flags, pt);
  int result = OnControlMouseMove(flags, pt);
  if (alive.Gone()) return result;
  // While pressed, no new hot child is chosen, so the release goes to this control's own hook.
  if (!pressed_) {
    MControl* newHot = nullptr;
    bool stillHere = controls_.Walk([&](MControl* child, const ControlList::Step& step) {
      CPoint cp = ChildPoint(child, pt, moved);
      // Every child sees the move. Later children lie on top, so the last one that answered, is
      // still held by the walk and contains the point becomes hot.
      if (child->OnMouseMove(flags, cp) != 0 && step.Held() && child->PtInRect(cp)) newHot = child;
      return false;
    });
    // Walk reports false when this control was destroyed inside a child's handler.
    if (!stillHere) return result;
    // A later handler may have removed the chosen child.
    if (newHot != nullptr && controls_.Contains(newHot)) hot_ = newHot;
  }
  return hadHot || hot_ != nullptr ? 1 : result;
}

void MControl::TakeFocus() {
  if (manager_ != nullptr) manager_->SetFocusControl(this);
}

int MControl::RouteButtonDown(UINT flags, CPoint pt, bool left) {
  if (!visible_ || !responds_) return 0;
  CPoint moved = pt;
  OnMousePointChange(moved);
  // Set before routing, and also when a child takes the press, so later moves keep going to the
  // hot child until the release.
  if (rect_.PtInRect(pt)) pressed_ = 1;
  MControl* target = nullptr;
  // Walked from the end because later children lie on top; returning true at the first match stops
  // the walk there.
  bool stillHere = controls_.WalkBackwards([&](MControl* child) {
    CPoint cp = ChildPoint(child, pt, moved);
    if (child->PtInRect(cp) && child->IsVisible() && child->IsEnabled() && child->GetRresponse() &&
        child->OnCheckMouseResponse(flags, cp)) {
      target = child;
    }
    return target != nullptr;
  });
  if (!stillHere) return 0;
  // With no child under the point, the old hot child, if there is one, still gets the press.
  if (target != nullptr) hot_ = target;
  if (hot_ != nullptr) {
    MControl* hot = hot_;
    CPoint cp = ChildPoint(hot, pt, moved);
    return left ? hot->OnLButtonDown(flags, cp) : hot->OnRButtonDown(flags, cp);
  }
  ControlList::Watch alive = Watched();
  // Focus is taken only when no child takes the press. Taking it may run handlers that delete this
  // control.
  TakeFocus();
  if (alive.Gone()) return 0;
  return left ? OnControlLButtonDown(flags, pt) : OnControlRButtonDown(flags, pt);
}

int MControl::RouteButtonUp(UINT flags, CPoint pt, bool left) {
  if (!visible_ || !responds_) return 0;
  CPoint moved = pt;
  OnMousePointChange(moved);
  // Cleared before routing, even when a child gets the release, so the next move may choose a new
  // hot child.
  pressed_ = 0;
  if (hot_ != nullptr) {
    MControl* hot = hot_;
    CPoint cp = ChildPoint(hot, pt, moved);
    return left ? hot->OnLButtonUp(flags, cp) : hot->OnRButtonUp(flags, cp);
  }
  return left ? OnControlLButtonUp(flags, pt) : OnControlRButtonUp(flags, pt);
}

int MControl::RouteDoubleClick(UINT flags, CPoint pt, bool left) {
  if (!visible_ || !responds_) return 0;
  CPoint moved = pt;
  OnMousePointChange(moved);
  pressed_ = 0;
  if (hot_ == nullptr) {
    // With no hot child and dblClk_ at 0, the double click reaches the own press hook instead.
    if (dblClk_ == 0) return left ? OnControlLButtonDown(flags, pt) : OnControlRButtonDown(flags, pt);
    return left ? OnControlLButtonDblClk(flags, pt) : OnControlRButtonDblClk(flags, pt);
  }
  MControl* hot = hot_;
  CPoint cp = ChildPoint(hot, pt, moved);
  ControlList::Watch alive = Watched();
  int result = left ? hot->OnLButtonDblClk(flags, cp) : hot->OnRButtonDblClk(flags, cp);
  // The child may be gone (or this control with it) after its handler.
  if (result != 0 || alive.Gone() || hot_ != hot || hot->GetDblClk() != 0) return result;
  return left ? hot->OnLButtonDown(flags, cp) : hot->OnRButtonDown(flags, cp);
}

int MControl::OnLButtonDown(UINT flags, CPoint pt) {
  return RouteButtonDown(flags, pt, true);
}
int MControl::OnRButtonDown(UINT flags, CPoint pt) {
  return RouteButtonDown(flags, pt, false);
}
int MControl::OnLButtonUp(UINT flags, CPoint pt) {
  return RouteButtonUp(flags, pt, true);
}
int MControl::OnRButtonUp(UINT flags, CPoint pt) {
  return RouteButtonUp(flags, pt, false);
}
int MControl::OnLButtonDblClk(UINT flags, CPoint pt) {
  return RouteDoubleClick(flags, pt, true);
}
int MControl::OnRButtonDblClk(UINT flags, CPoint pt) {
  return RouteDoubleClick(flags, pt, false);
}

int MControl::OnScroll(int bar, UINT direction, CPoint pt) {
  // Unlike the other routes, the enabled flag counts here, and the point is never passed through
  // OnMousePointChange.
  if (!visible_ || !responds_ || !enabled_) return 0;
  // The hot child is tried first when the point is inside it and it accepts input with flags 0.
  if (hot_ != nullptr && hot_->PtInRect(pt) && hot_->OnCheckMouseResponse(0, pt)) {
    return hot_->OnScroll(bar, direction, pt);
  }
  if (!rect_.PtInRect(pt)) return 0;
  ControlList::Watch alive = Watched();
  // A handled own hook returns 1 before any child is asked.
  if (OnControlScroll(bar, direction, pt) != 0) return 1;
  if (alive.Gone()) return 0;
  int taken = 0;
  // Children not under the point are skipped. The first one in list order that takes the scroll
  // stops the walk.
  controls_.Walk([&](MControl* child) {
    if (!child->PtInRect(pt)) return false;
    taken = child->OnScroll(bar, direction, pt) != 0 ? 1 : 0;
    return taken != 0;
  });
  return taken;
}

int MControl::OnKeyDown(UINT key, UINT repeat, UINT modifier) {
  MControl* target = this;
  // Follow the focused children down; the parents are not consulted.
  for (;;) {
    // A hidden or non-responding level ends the key with 0.
    if (!target->visible_ || !target->responds_) return 0;
    MControl* focusedChild = nullptr;
    target->controls_.Walk([&](MControl* child) {
      // The first focused child in list order is followed.
      if (child->IsFocused()) focusedChild = child;
      return focusedChild != nullptr;
    });
    if (focusedChild == nullptr) break;
    target = focusedChild;
  }
  ControlList::Watch alive = target->Watched();
  // At the deepest focused control the key goes to its hot child, then its own hook, then each
  // child in order until one takes it.
  if (target->hot_ != nullptr && target->hot_->OnKeyDown(key, repeat, modifier) != 0) return 1;
  if (alive.Gone()) return 0;
  if (target->OnControlKeyDown(key, repeat, modifier) != 0) return 1;
  if (alive.Gone()) return 0;
  int taken = 0;
  target->controls_.Walk([&](MControl* child) {
    taken = child->OnKeyDown(key, repeat, modifier) != 0 ? 1 : 0;
    return taken != 0;
  });
  return taken;
}

int MControl::OnKeyUp(UINT, UINT, UINT) {
  return 0;
}

int MControl::OnTimer() {
  ControlList::Watch alive = Watched();
  // The own hook runs even when the control is hidden; only the children are filtered, by
  // visibility and by the run-timer flag.
  int any = OnControlTimer() != 0 ? 1 : 0;
  if (alive.Gone()) return any;
  controls_.Walk([&](MControl* child) {
    if (child->IsVisible() && child->IsRunTimer() && child->OnTimer() != 0) any = 1;
    return false;
  });
  return any;
}

void MControl::Draw(HDC& hdc, CRect clip) {
  // A hidden control, or one outside the clip, draws nothing, and neither do its areas or
  // children.
  if (!visible_ || !rect_.Intersects(clip)) return;
  bool stillHere = areas_.Walk([&](MControl* area) {
    if (area->GetRect().Intersects(rect_)) area->Draw(hdc, clip);
    return false;
  });
  if (!stillHere) return;
  DrawControl(hdc, clip);
  DrawSubControls(hdc, clip);
}

// --- render cache ---------------------------------------------------------------

MDC* MControl::UpdateMemDC(HDC&, int cx, int cy) {
  if (cx < 1 || cy < 1) return nullptr;
  // Reallocated only on a size change; at the same size the old pixels stay for reuse.
  if (!memDC_ || memDC_->Width() != cx || memDC_->Height() != cy) memDC_ = std::make_unique<MDC>(cx, cy);
  update_ = 1;
  return memDC_.get();
}

MDC* MControl::UpdateAnimateDC(HDC&, int cx, int cy) {
  if (cx < 1 || cy < 1) return nullptr;
  animating_ = 1;
  // Always a fresh buffer, unlike the cache; the earlier one is freed here.
  animateDC_ = std::make_unique<MDC>(cx, cy);
  return animateDC_.get();
}

void MControl::DrawCachedFace(HDC& hdc, const CRect& clip, int states, int state, const StateDrawer& drawState) {
  const int cx = rect_.Width();
  const int cy = rect_.Height();
  if (hdc == nullptr || !visible_ || cx < 1 || cy < 1) return;
  // Normalises the request: 0 states counts as 1, and state 5 of 3 states becomes 2.
  states = std::max(states, 1);
  state = std::clamp(state, 0, states - 1);
  // Rebuilt when the cache is marked invalid, was never made, was made for another state count or
  // height, or was taken at another position.
  if (!update_ || !memDC_ || memDC_->Width() != cx * states || memDC_->Height() != cy || cacheRect_ != rect_) {
    MDC* cache = UpdateMemDC(hdc, cx * states, cy);
    // What lies beneath fills every slice; only a control reaching past the
    // window has parts with nothing beneath, which start transparent.
    CRect inside;
    inside.IntersectRect(rect_, hdc->Bounds());
    if (inside != rect_) cache->Fill(CRect(0, 0, cache->Width(), cache->Height()), 0);
    // Each slice starts as a copy of what the target shows beneath the control, so faces drawn
    // with transparency blend over the real background.
    for (int i = 0; i < states; ++i) MRender::BitBlt(cache, i * cx, 0, cx, cy, hdc, rect_.left, rect_.top);
    {
      MGraphics g(*cache);
      for (int i = 0; i < states; ++i) {
        CRect face(i * cx, 0, (i + 1) * cx, cy);
        // The clip keeps each state's drawing from spilling into the neighbouring slice.
        g.SetClip(face);
        if (drawState) drawState(g, face, i);
      }
    }
    cacheRect_ = rect_;
    // Beneath the control only the clip holds this paint's pixels; a cache
    // built from a partial clip is used for this copy and built again next
    // time.
    CRect shown;
    shown.IntersectRect(rect_, hdc->Bounds());
    CRect covered;
    covered.IntersectRect(shown, clip);
    // Example: a control at (0,0,100,20) fully inside the window, painted with clip (0,0,50,20).
    // Covered differs from shown, so update_ becomes 0 and the next paint builds the cache again.
    if (covered != shown) update_ = 0;
  }
  CRect part;
  if (!part.IntersectRect(rect_, clip)) return;
  // The source x picks the state's slice. With cx 40, state 2, and a part starting 5 pixels into
  // the control, reading starts at 85.
  MRender::BitBlt(hdc, part.left, part.top, part.Width(), part.Height(), memDC_.get(),
                  state * cx + part.left - rect_.left, part.top - rect_.top);
}

// --- tree -----------------------------------------------------------------------

void MControl::SetManager(PaintManager* manager) {
  manager_ = manager;
  InitControl(manager);
}

void MControl::AddControl(MControl* child) {
  controls_.Append(child);
}

void MControl::AddArea(MControl* area) {
  areas_.Append(area);
}

MControl* MControl::GetControl(UINT id) {
  // Controls are searched before areas, so a control wins over an area with the same id.
  if (MControl* found = controls_.FindById(id)) return found;
  return areas_.FindById(id);
}

int MControl::RemoveControl(MControl* child) {
  if (child == nullptr) return 0;
  // A pointer in neither list returns 0 and deletes nothing.
  if (!controls_.Remove(child) && !areas_.Remove(child)) return 0;
  if (hot_ == child) hot_ = nullptr;
  if (manager_ != nullptr && manager_->GetFocusControl() == child) {
    // The child is unfocused before the manager forgets it, so its override sees the loss while
    // the child still exists.
    child->SetControlFocus(0);
    manager_->SetFocusControl(nullptr);
  }
  // Deleted only after neither hot_ nor the manager's focus points to it.
  delete child;
  return 0;
}

void MControl::RemoveAllControl() {
  // Both lists are emptied before any delete, so a child's destructor that walks this control
  // finds no children.
  std::vector<MControl*> areas = areas_.TakeAll();
  std::vector<MControl*> controls = controls_.TakeAll();
  hot_ = nullptr;
  for (MControl* area : areas) delete area;
  for (MControl* child : controls) delete child;
}

// --- state ----------------------------------------------------------------------

void MControl::RequestRepaint(CRect rc, BOOL erase) {
  // A control without a parent never asks for a repaint.
  if (parent_ != nullptr) parent_->OnControlUpdate(rc, erase, this);
}

void MControl::SetRect(CRect rc) {
  CRect old = rect_;
  SetControlRect(rc);
  if (visible_) {
    CRect both;
    // The union repaints both the vacated and the new area: old (0,0,10,10) and new (5,0,15,10)
    // give (0,0,15,10).
    both.UnionRect(old, rect_);
    RequestRepaint(both, 1);
  }
}

void MControl::SetRect(int x, int y, int cx, int cy) {
  SetRect(CRect(x, y, x + cx, y + cy));
}

void MControl::SetVisible(BOOL visible) {
  // Normalised so that any non-zero value equals 1; passing TRUE to a visible control returns
  // without a repaint.
  visible = visible ? 1 : 0;
  if ((visible_ ? 1 : 0) == visible) return;
  SetControlVisible(visible);
  // Repaints with erase when hiding too, so what lies beneath is drawn again.
  RequestRepaint(rect_, 1);
  // Showing or hiding may start or stop the window's animation ticks.
  if (manager_ != nullptr) manager_->UpdateTickDemand();
}

void MControl::SetEnabled(BOOL enabled) {
  enabled = enabled ? 1 : 0;
  if ((enabled_ ? 1 : 0) == enabled) return;
  SetControlEnabled(enabled);
  if (visible_) RequestRepaint(rect_, 1);
}

int MControl::IsParentVisible() {
  if (parent_ == nullptr) return 0;
  // A dialog parent counts as shown without checking its own state.
  if (parent_->IsClass(kDialogClassName)) return 1;
  auto* parentControl = dynamic_cast<MControl*>(parent_);
  // The chain ends at a host window (a popup has no class name): its
  // controls show while it does.
  if (parentControl == nullptr) return 1;
  // Walks up the chain: any hidden control above makes the answer 0.
  return parentControl->IsVisible() && parentControl->IsParentVisible() ? 1 : 0;
}

void MControl::UpdateControl(BOOL erase, BOOL force) {
  if (visible_ || force) RequestRepaint(rect_, erase);
}

void MControl::UpdateControl(CRect rc, BOOL force, BOOL erase) {
  if (visible_ || force) RequestRepaint(rc, erase);
}

void MControl::UpdateAControl(BOOL stop, BOOL force) {
  if (!visible_ && !force) return;
  // `stop` clears the animating flag. The repaint is without erase, so the cache stays valid.
  animating_ = stop ? 0 : 1;
  RequestRepaint(rect_, 0);
}

void MControl::SetTooltip(const CString& text, CRect rc) {
  if (manager_ != nullptr) manager_->SetTooltip(text, rc, this);
}

void MControl::ClearTooltip() {
  if (manager_ != nullptr) manager_->ClearTooltip();
}

LRESULT MControl::SendMessageW(UINT code, WPARAM wParam, LPARAM lParam) {
  // The parent gets this control's id, so one handler can serve many children; with no parent the
  // result is 0.
  return parent_ != nullptr ? parent_->OnBaseMessage(id_, code, wParam, lParam) : 0;
}

int MControl::IsFocusControl() const {
  // Asks the manager for the focus owner instead of reading focused_.
  return manager_ != nullptr && manager_->GetFocusControl() == this ? 1 : 0;
}

void MControl::SetRunTimer(BOOL run) {
  run = run ? 1 : 0;
  // An unchanged flag returns early, so the manager rechecks its tick demand only on a real
  // change.
  if ((runTimer_ ? 1 : 0) == run) return;
  runTimer_ = run;
  if (manager_ != nullptr) manager_->UpdateTickDemand();
}

int MControl::AddMTimer() {
  return manager_ != nullptr ? manager_->AddMTimer(this) : 0;
}

}  // namespace Nuvex
