#pragma once

#include "toolkit/controls/MScroll.h"

namespace Nuvex {

// The vertical bar of a panel (id 1). Its strip is the window's vertical
// scroll-bar picture when one is set, else "img_scroll_v.png".
class NUVEX_API CScrollVertical : public MScroll {
 public:
  CScrollVertical(MObject* parent, UINT id, CRect rc, BOOL visible);

  // Both forms take the strip's frame width as a third of the picture.
  int SetImage(UINT resourceId, const CString& type, int frames) override;
  int SetImage(const char16_t* fileName, int frames) override;
  void InitControl(PaintManager* manager) override;
};

}  // namespace Nuvex
