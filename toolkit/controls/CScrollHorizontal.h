#pragma once

#include "toolkit/controls/MScroll.h"

namespace Nuvex {

// The horizontal bar of a panel (id 2). Its strip is the window's horizontal
// scroll-bar picture when one is set, else "img_scroll_h.png".
class NUVEX_API CScrollHorizontal : public MScroll {
 public:
  CScrollHorizontal(MObject* parent, UINT id, CRect rc, BOOL visible);

  // Both forms take the strip's frame width as a third of the picture.
  int SetImage(UINT resourceId, const CString& type, int frames) override;
  int SetImage(const char16_t* fileName, int frames) override;
  void InitControl(PaintManager* manager) override;
};

}  // namespace Nuvex
