/*
 * Horizontal scroll bar whose strip always has three frames: both SetImage forms ignore the
 * caller's count. InitControl loads the window's horizontal picture and falls back to the skin
 * file.
 */
#include "toolkit/controls/CScrollHorizontal.h"

#include "toolkit/core/PaintManager.h"

namespace Nuvex {

CScrollHorizontal::CScrollHorizontal(MObject* parent, UINT id, CRect rc, BOOL visible)
    : MScroll(parent, id, rc, visible, false) {}

int CScrollHorizontal::SetImage(UINT resourceId, const CString& type, int) {
  return MScroll::SetImage(resourceId, type, 3);
}

int CScrollHorizontal::SetImage(const char16_t* fileName, int) {
  return MScroll::SetImage(fileName, 3);
}

void CScrollHorizontal::InitControl(PaintManager* manager) {
  MScroll::InitControl(manager);
  if (manager == nullptr) return;
  UINT resource = manager->GetScrollResIDHorizontal();
  // A resource id of 0 or a failed load falls through to the file.
  if (resource != 0 && SetImage(resource, u"PNG", 3) != 0) return;
  // Neither a picture of the window nor the skin's: the bar draws nothing.
  SetImage(u"img_scroll_h.png", 3);
}

}  // namespace Nuvex
