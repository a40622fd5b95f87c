#include "toolkit/core/MPanel.h"

#include <algorithm>

#include "toolkit/core/ControlFactory.h"
#include "toolkit/core/PaintManager.h"
#include "toolkit/core/PanelScrollBar.h"

namespace Nuvex {

MPanel::MPanel(MObject* parent, UINT id, CRect rc, BOOL visible)
    : MControlFont(parent, id, rc, u"", visible, 1, 1),
      vertical_(new PanelScrollBar(this, 1, true)),
      horizontal_(new PanelScrollBar(this, 2, false)) {
  dblClk_ = 1;
  AddControl(vertical_);
  AddControl(horizontal_);
  SetControlRect(rc);
}

MControl* MPanel::CreateArea(const char16_t* className, UINT id, CRect rc, const char16_t* title, BOOL visible,
                             BOOL enabled) {
  return CreateControl(0, this, className, id, rc, title, visible, enabled);
}

MControl* MPanel::CreateControl(const char16_t* className, UINT id, CRect rc, const char16_t* title, BOOL visible,
                                BOOL enabled) {
  return CreateControl(1, this, className, id, rc, title, visible, enabled);
}

MControl* MPanel::CreateControl(int kind, MObject* parent, const char16_t* className, UINT id, CRect rc,
                                const char16_t* title, BOOL visible, BOOL enabled) {
  MControl* control = ControlFactory::Create(ControlFactory::Panel, parent, className, id, rc, title, visible, enabled);
  if (control == nullptr) return nullptr;
  if (manager_ != nullptr) {
    control->SetManager(manager_);
  } else {
    control->InitControl(nullptr);
  }
  if (kind == 0) {
    AddArea(control);
  } else {
    AddControl(control);
  }
  return control;
}

int MPanel::OnControlKeyUp(UINT, UINT, UINT) {
  return 0;
}

void MPanel::InitControl(PaintManager* manager) {
  initialised_ = 1;
  // Children made before the panel had a manager (the bars at least) get it
  // now, so their repaints and timers reach the window.
  if (manager == nullptr) return;
  for (const ControlList* list : {&areas_, &controls_}) {
    list->Walk([&](MControl* child) {
      if (child->GetManager() == nullptr) child->SetManager(manager);
      return false;
    });
  }
}

// A panel is transparent: its face is what its areas and children draw.
void MPanel::DrawControl(HDC&, CRect) {}

LRESULT MPanel::OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) {
  return OnMessage(id, code, wParam, lParam);
}

LRESULT MPanel::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) {
  return parent_ != nullptr ? parent_->OnBaseMessage(id, code, wParam, lParam) : 0;
}

int MPanel::GetVerticalOffset() const {
  int range = vertical_->GetScrollMaxRange();
  if (range <= 0) return 0;
  long long offset = static_cast<long long>(virtualHeight_ - rect_.Height()) * vertical_->GetScrollCurrentPos() / range;
  return static_cast<int>(std::max(offset, 0LL));
}

int MPanel::GetHorizontalOffset() const {
  int range = horizontal_->GetScrollMaxRange();
  if (range <= 0) return 0;
  long long offset = static_cast<long long>(virtualWidth_ - rect_.Width()) * horizontal_->GetScrollCurrentPos() / range;
  return static_cast<int>(std::max(offset, 0LL));
}

LRESULT MPanel::OnControlUpdate(CRect rc, BOOL erase, MControl* control) {
  if (control != nullptr && erase) control->SetUpdate(0, 0);
  // Later siblings over the area are drawn again too, so they stay on top.
  bool after = false;
  for (const ControlList* list : {&areas_, &controls_}) {
    list->Walk([&](MControl* child) {
      if (child == control) {
        after = true;
      } else if (after && child->IsVisible() && child->GetRect().Intersects(rc)) {
        child->SetUpdate(0, 0);
        rc.UnionRect(rc, child->GetRect());
      }
      return false;
    });
  }
  rc.OffsetRect(-GetHorizontalOffset(), -GetVerticalOffset());
  rc.UnionRect(rc, rect_);
  if (manager_ != nullptr) manager_->InvalidateRect(rc, erase);
  return 0;
}

int MPanel::OnMousePointChange(CPoint& pt) {
  if (!scrollEnabled_) return 0;
  if (virtualHeight_ <= rect_.Height() && virtualWidth_ <= rect_.Width()) return 0;
  pt.x += GetHorizontalOffset();
  pt.y += GetVerticalOffset();
  return 1;
}

int MPanel::OnControlScroll(int, UINT direction, CPoint) {
  if (!scrollEnabled_ || virtualHeight_ < rect_.Height()) return 0;
  int old = vertical_->GetScrollCurrentPos();
  int step = vertical_->GetScrollStep();
  vertical_->SetScrollCurrentPos(direction == 1 ? old + step : old - step);
  if (vertical_->GetScrollCurrentPos() != old) {
    RequestRepaint(rect_, 1);
    vertical_->UpdateControl(1, 0);
  }
  return 1;
}

void MPanel::SetControlEnabled(int enabled) {
  enabled_ = enabled;
  controls_.Walk([&](MControl* child) {
    child->SetEnabled(enabled);  // repaints visible children that change
    return false;
  });
}

LRESULT MPanel::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  controls_.Walk([&](MControl* child) {
    result = child->OnWindowMessage(msg, wParam, lParam);
    return result != 0;
  });
  return result;
}

void MPanel::SetControlRect(CRect rc) {
  rect_ = rc;
  virtualWidth_ = 0;
  virtualHeight_ = 0;
  // Moving a bar asks for a repaint, which walks the lists again.
  bool stillHere = controls_.Walk([&](MControl* child) {
    if (child == vertical_) {
      child->SetRect(CRect(rc.right - kBarThickness, rc.top, rc.right, rc.bottom));
    } else if (child == horizontal_) {
      child->SetRect(CRect(rc.left, rc.bottom - kBarThickness, rc.right, rc.bottom));
    } else {
      virtualHeight_ = child->GetRect().bottom - rc.top;
      virtualWidth_ = child->GetRect().right - rc.left;
    }
    return false;
  });
  if (!stillHere) return;
  vertical_->SetVisible(rc.Height() < virtualHeight_ ? 1 : 0);
  vertical_->SetScrollMaxRange(virtualHeight_);
  horizontal_->SetVisible(rc.Width() < virtualWidth_ ? 1 : 0);
  horizontal_->SetScrollMaxRange(virtualWidth_);
}

}  // namespace Nuvex
