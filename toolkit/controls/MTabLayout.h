#pragma once

#include "toolkit/core/MPanel.h"

namespace Nuvex {

// The page of a tab: a transparent panel that holds the page's controls.
// The program places the children itself, so a new rectangle is only
// stored. Ticks of the shared timer pass through it to its children, and
// the pointer reaches it only where one of its children is, so the empty
// parts of a page leave the mouse to whatever lies below.
class NUVEX_API MTabLayout : public MPanel {
 public:
  MTabLayout(MObject* parent, UINT id, CRect rc, BOOL visible);

  const char16_t* GetClassNameW() override;  // "MTabLayout"

  int OnCheckMouseResponse(UINT flags, CPoint pt) override;
  void SetControlRect(CRect rc) override;
};

}  // namespace Nuvex
