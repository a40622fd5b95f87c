// WindowInput: window messages of the pointer and the keyboard, routed to
// the window's top-level controls (inside a control MControl's routing
// applies).
//
//   message       rule
//   ------------  --------------------------------------------------------------
//   move          first move of a gesture asks for hover/leave reports; inside the
//                 hot control -> it; else hide the tooltip; while a button is held
//                 nothing more; else every control gets the move and the last one
//                 under the pointer that responds becomes hot
//   leave         hide the tooltip; unless a button is held the hot control gets a
//                 move to (-1, -1) and is dropped
//   press         drop a focus that is not the hot control; the hot control under
//                 the pointer becomes focus (without SetControlFocus), gets the
//                 press and the window captures the mouse; a left press nobody took
//                 inside the caption rectangle drags the window
//   release       release capture; the hot control gets it and is dropped when the
//                 pointer is outside its rectangle
//   double click  left: to the hot control; right: ignored
//   deactivation  gesture flags off; a held control gets a release at (-1, -1),
//                 else a move there; no hot control
//
// A handler may remove controls or destroy the window: nothing of the
// manager is touched once the window's control list is gone.
#include "toolkit/core/WindowInput.h"

#include <cstdlib>

#include "platform/window/WindowSystem.h"
#include "toolkit/core/MControl.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

using namespace Platform;

namespace {
constexpr CPoint kOutside{-1, -1};
constexpr UINT kHoverMs = 400;
}  // namespace

int WindowInput::OnMouseMove(UINT flags, CPoint pt) {
  WindowSystem* ws = pm_.System();
  HWND hwnd = pm_.hwnd_.load();
  if (ws == nullptr || hwnd == nullptr) return 0;
  if (!pm_.tracking_) pm_.tracking_ = ws->TrackMouseEvent(hwnd, TME_HOVER | TME_LEAVE, kHoverMs) ? 1 : 0;
  if (pm_.hot_ != nullptr && pm_.hot_->PtInRect(pt) && pm_.hot_->OnCheckMouseResponse(flags, pt) && pm_.tracking_) {
    pm_.hot_->OnMouseMove(flags, pt);
    return 1;
  }
  if (pm_.hot_ != nullptr) pm_.ClearTooltip();
  if (pm_.pressed_ || pm_.rightPressed_) return 0;
  if (!pm_.tracking_) {
    pm_.hot_ = nullptr;
    return 0;
  }
  MControl* newHot = nullptr;
  bool stillHere = pm_.controls_.Walk([&](MControl* c, const ControlList::Step& step) {
    c->OnMouseMove(flags, pt);
    // A control that refuses the point (an empty part of a page) leaves it to
    // the controls below.
    if (step.Held() && c->PtInRect(pt) && c->GetRresponse() && c->OnCheckMouseResponse(flags, pt)) newHot = c;
    return false;
  });
  if (!stillHere) return 0;
  // A later handler may have removed the chosen control.
  pm_.hot_ = newHot != nullptr && pm_.controls_.Contains(newHot) ? newHot : nullptr;
  return pm_.hot_ != nullptr ? 1 : 0;
}

int WindowInput::OnMouseLeave() {
  pm_.ClearTooltip();
  pm_.tracking_ = 0;
  if (pm_.pressed_ || pm_.rightPressed_) return 0;
  MControl* hot = pm_.hot_;
  pm_.hot_ = nullptr;
  if (hot != nullptr) hot->OnMouseMove(0, kOutside);
  return 0;
}

int WindowInput::OnButtonDown(UINT flags, CPoint pt, bool left) {
  if (left) pm_.doubleClick_ = 0;
  if (pm_.focus_ != nullptr && pm_.focus_ != pm_.hot_) {
    MControl* old = pm_.focus_;
    pm_.focus_ = nullptr;
    old->SetControlFocus(0);
  }
  if (pm_.hot_ != nullptr && pm_.hot_->IsVisible() && pm_.hot_->GetRresponse() && pm_.hot_->PtInRect(pt) &&
      pm_.hot_->OnCheckMouseResponse(flags, pt)) {
    MControl* hot = pm_.hot_;
    (left ? pm_.pressed_ : pm_.rightPressed_) = 1;
    pm_.focus_ = hot;
    ControlList::Watch alive = pm_.controls_.Watched();
    int result = left ? hot->OnLButtonDown(flags, pt) : hot->OnRButtonDown(flags, pt);
    if (alive.Gone()) return result;  // the handler closed and deleted the window
    if (!pm_.captured_) {
      pm_.SetCapture();
      return result;
    }
    if (result != 0) return result;
  }
  WindowSystem* ws = pm_.System();
  HWND hwnd = pm_.hwnd_.load();
  if (left && pm_.wndDrag_ && pm_.caption_.PtInRect(pt) && ws != nullptr && hwnd != nullptr) {
    pm_.ReleaseCapture();
    WinPoint screen{pt.x, pt.y};
    ws->ClientToScreen(hwnd, &screen);
    ws->SendMessage(hwnd, WM_NCLBUTTONDOWN, static_cast<WPARAM>(HTCAPTION), MakeLParam(screen.x, screen.y));
  }
  return 0;
}

int WindowInput::OnButtonUp(UINT flags, CPoint pt, bool left) {
  pm_.ReleaseCapture();
  (left ? pm_.pressed_ : pm_.rightPressed_) = 0;
  MControl* hot = pm_.hot_;
  if (hot == nullptr || !hot->IsVisible() || !hot->GetRresponse()) {
    pm_.hot_ = nullptr;
    return 0;
  }
  CRect before = hot->GetRect();
  ControlList::Watch alive = pm_.controls_.Watched();
  int result = left ? hot->OnLButtonUp(flags, pt) : hot->OnRButtonUp(flags, pt);
  if (alive.Gone()) return result;
  if (pm_.hot_ == hot && !before.PtInRect(pt)) pm_.hot_ = nullptr;
  return result;
}

int WindowInput::OnLButtonDblClk(UINT flags, CPoint pt) {
  pm_.doubleClick_ = 1;
  MControl* hot = pm_.hot_;
  if (hot == nullptr || !hot->IsVisible() || !hot->GetRresponse()) return 0;
  CRect before = hot->GetRect();
  ControlList::Watch alive = pm_.controls_.Watched();
  int result = hot->OnLButtonDblClk(flags, pt);
  if (alive.Gone()) return result;
  if (pm_.hot_ == hot && !before.PtInRect(pt)) pm_.hot_ = nullptr;
  return result;
}

int WindowInput::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
  WindowSystem* ws = pm_.System();
  HWND hwnd = pm_.hwnd_.load();
  if (ws == nullptr || hwnd == nullptr) return 0;
  WinPoint screen{SignedLowWord(static_cast<std::uintptr_t>(lParam)),
                  SignedHighWord(static_cast<std::uintptr_t>(lParam))};
  ws->ScreenToClient(hwnd, &screen);
  CPoint pt{screen.x, screen.y};
  int delta = SignedHighWord(wParam);
  // Whole notches only: a finer wheel's partial turn scrolls nothing.
  int notches = std::abs(delta) / WHEEL_DELTA;
  UINT direction = delta <= 0 ? 1 : 0;
  int accepted = 0;
  ControlList::Watch alive = pm_.controls_.Watched();
  for (int n = 0; n < notches; ++n) {
    if (pm_.hot_ != nullptr && pm_.hot_->OnScroll(1, direction, pt) != 0) {
      if (alive.Gone()) return 1;
      accepted = 1;
      continue;
    }
    if (alive.Gone()) return accepted;
    bool stillHere = pm_.controls_.Walk([&](MControl* c) {
      if (c->OnScroll(1, direction, pt) != 0) accepted = 1;
      return accepted != 0;
    });
    if (!stillHere) return accepted;
  }
  return accepted;
}

int WindowInput::OnKeyDown(UINT key) {
  UINT modifier = PaintManager::KeyModifier();
  ControlList::Watch alive = pm_.controls_.Watched();
  if (pm_.hot_ != nullptr && pm_.hot_->OnKeyDown(key, 1, modifier) != 0) return 1;
  if (alive.Gone()) return 1;
  // Taken or not, the key stops here (see OnWindowMessage).
  pm_.controls_.Walk([&](MControl* c) { return c->OnKeyDown(key, 1, modifier) != 0; });
  return 1;
}

void WindowInput::OnNcActivate(BOOL active) {
  pm_.active_ = active;
  if (!active) {
    pm_.tracking_ = 0;
    pm_.doubleClick_ = 0;
    if (pm_.captured_) pm_.ReleaseCapture();
    MControl* hot = pm_.hot_;
    pm_.hot_ = nullptr;
    bool held = pm_.pressed_ || pm_.rightPressed_;
    pm_.pressed_ = pm_.rightPressed_ = 0;
    // The held control must leave its pressed look.
    if (hot != nullptr) {
      ControlList::Watch alive = pm_.controls_.Watched();
      if (held) {
        hot->OnLButtonUp(0, kOutside);
      } else {
        hot->OnMouseMove(0, kOutside);
      }
      if (alive.Gone()) return;
    }
  }
  WindowSystem* ws = pm_.System();
  HWND hwnd = pm_.hwnd_.load();
  if (ws != nullptr && hwnd != nullptr) ws->InvalidateRect(hwnd, nullptr, pm_.layered_.load() != 0);
}

}  // namespace Nuvex
