#pragma once

#include <memory>

#include "toolkit/core/CRect.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Forward.h"
#include "toolkit/core/MImage.h"

namespace Nuvex {

// One tab of an MTabCtrl. The tab control owns its records; a record made
// by the program is handed over whole (InsertItem takes it by value), since
// it owns its icon strip.
struct TabItemInfo {
  int visible = 1;
  // The icon strip, cut into `iconFrames` frames side by side: frame 0
  // normal, frame 1 hovered or selected.
  std::unique_ptr<MImage> icon;
  int iconWidth = 0;  // one frame
  int iconHeight = 0;
  int iconFrames = 3;
  // Window coordinates, set by the layout; empty while the tab is hidden.
  CRect rect;
  CString name;  // shown as the window tooltip while hovered
  int id = 0;
  // The pointer is over the tab's small button.
  int subHot = 0;
  // Shown while this tab is selected; may be null. Not owned by the record:
  // it stays in its owner's list, and DeleteItem removes it through that
  // owner.
  MControl* page = nullptr;
  // Window coordinates; empty without a small-button image.
  CRect subRect;
};

}  // namespace Nuvex
