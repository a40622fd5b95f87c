#include "toolkit/controls/MTabLayout.h"

namespace Nuvex {

MTabLayout::MTabLayout(MObject* parent, UINT id, CRect rc, BOOL visible) : MPanel(parent, id, rc, visible) {
  // Only lets ticks through to children; the layout never registers for
  // ticks itself, so it asks the window for none.
  runTimer_ = 1;
  frames_ = 1;
}

const char16_t* MTabLayout::GetClassNameW() {
  return u"MTabLayout";
}

int MTabLayout::OnCheckMouseResponse(UINT, CPoint pt) {
  if (!rect_.PtInRect(pt)) return 0;
  CPoint moved = pt;
  OnMousePointChange(moved);
  bool found = false;
  controls_.Walk([&](MControl* child) {
    found = child->IsVisible() && child->GetRresponse() && child->PtInRect(ChildPoint(child, pt, moved));
    return found;
  });
  return found ? 1 : 0;
}

void MTabLayout::SetControlRect(CRect rc) {
  rect_ = rc;
}

}  // namespace Nuvex
