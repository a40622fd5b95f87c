#pragma once

#include "toolkit/core/MControl.h"

namespace Nuvex {

// The scroll model a panel keeps for each direction: a position in
// 0..range moved by `step` per wheel notch. It is a child control of the
// panel (id 1 vertical, 2 horizontal) so it takes part in layout and
// repaints; the skinned, draggable bars replace it with the scroll-bar
// controls.
class NUVEX_API PanelScrollBar : public MControl {
 public:
  PanelScrollBar(MObject* parent, UINT id, bool vertical);

  void DrawControl(HDC& hdc, CRect clip) override;

  bool IsVertical() const { return vertical_; }
  // A new range keeps the position, clamped into 0..range.
  void SetScrollMaxRange(int range);
  int GetScrollMaxRange() const { return range_; }
  // Clamped into 0..range.
  void SetScrollCurrentPos(int position);
  int GetScrollCurrentPos() const { return position_; }
  void SetScrollStep(int step) { step_ = step; }
  int GetScrollStep() const { return step_; }

 private:
  bool vertical_;
  int range_ = 1000;
  int position_ = 0;
  int step_ = 10;
};

}  // namespace Nuvex
