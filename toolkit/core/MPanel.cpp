#include "toolkit/core/MPanel.h"

#include <algorithm>

#include "toolkit/controls/CScrollHorizontal.h"
#include "toolkit/controls/CScrollVertical.h"
#include "toolkit/core/ControlFactory.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

MPanel::MPanel(MObject* parent, UINT id, CRect rc, BOOL visible)
    : MControlFont(parent, id, rc, u"", visible, 1, 1),
      vertical_(new CScrollVertical(this, 1, CRect(), 1)),
      horizontal_(new CScrollHorizontal(this, 2, CRect(), 1)) {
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

void MPanel::SetUpdate(int update, COLORREF back) {
  update_ = update;
  for (const ControlList* list : {&areas_, &controls_}) {
    list->Walk([&](MControl* child) {
      child->SetUpdate(update, back);
      return false;
    });
  }
}

int MPanel::DrawSubControls(HDC& hdc, CRect clip) {
  const int dx = GetHorizontalOffset();
  const int dy = GetVerticalOffset();
  CRect shown;
  if (hdc == nullptr || !shown.IntersectRect(clip, rect_)) return 1;
  auto isBar = [&](MControl* child) {
    return child == static_cast<MControl*>(vertical_) || child == static_cast<MControl*>(horizontal_);
  };
  // Content that fits is drawn as it is; content that does not is cut to
  // the panel, shifted by the scroll offsets.
  if (virtualHeight_ <= rect_.Height() && virtualWidth_ <= rect_.Width() && dx == 0 && dy == 0) {
    return MControl::DrawSubControls(hdc, clip);
  }
  // Content keeps unscrolled coordinates: draw it into a panel-sized buffer
  // whose origin is the scrolled-to point, over what is already beneath,
  // then put it in place. The buffer is kept: a drag repaints the panel many
  // times a second.
  if (!content_ || content_->Width() != shown.Width() || content_->Height() != shown.Height()) {
    content_ = std::make_unique<MDC>(shown.Width(), shown.Height());
  }
  MDC& content = *content_;
  content.SetOrigin(shown.left + dx, shown.top + dy);
  MRender::BitBlt(&content, shown.left + dx, shown.top + dy, shown.Width(), shown.Height(), hdc, shown.left, shown.top);
  HDC target = &content;
  CRect moved = shown;
  moved.OffsetRect(dx, dy);
  bool stillHere = controls_.Walk([&](MControl* child) {
    if (!isBar(child) && child->IsVisible()) child->Draw(target, moved);
    return false;
  });
  if (!stillHere) return 1;
  MRender::BitBlt(hdc, shown.left, shown.top, shown.Width(), shown.Height(), &content, shown.left + dx, shown.top + dy);
  for (MControl* bar : {static_cast<MControl*>(vertical_), static_cast<MControl*>(horizontal_)}) {
    if (bar->IsVisible()) bar->Draw(hdc, clip);
  }
  return 1;
}

LRESULT MPanel::OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) {
  return OnMessage(id, code, wParam, lParam);
}

LRESULT MPanel::OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) {
  // Only the own bars are changing while they notify: a bar of a nested
  // panel passes through here with the same ids.
  if (code == PositionChanged && (vertical_->IsChangeing() || horizontal_->IsChangeing())) RequestRepaint(rect_, 1);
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
  vertical_->SetScrollInfo(virtualHeight_, vertical_->GetScrollCurrentPos(), 0, 0);
  horizontal_->SetVisible(rc.Width() < virtualWidth_ ? 1 : 0);
  horizontal_->SetScrollInfo(virtualWidth_, horizontal_->GetScrollCurrentPos(), 0, 0);
}

}  // namespace Nuvex
