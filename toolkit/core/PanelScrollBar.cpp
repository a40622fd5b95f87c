#include "toolkit/core/PanelScrollBar.h"

#include <algorithm>

namespace Nuvex {

PanelScrollBar::PanelScrollBar(MObject* parent, UINT id, bool vertical)
    : MControl(parent, id, CRect(), 0, 1, 1), vertical_(vertical) {}

// The model has no face; the skinned bars draw track and thumb.
void PanelScrollBar::DrawControl(HDC&, CRect) {}

void PanelScrollBar::SetScrollMaxRange(int range) {
  range_ = std::max(range, 0);
  position_ = std::clamp(position_, 0, range_);
}

void PanelScrollBar::SetScrollCurrentPos(int position) {
  position_ = std::clamp(position, 0, range_);
}

}  // namespace Nuvex
