#pragma once

#include "toolkit/core/Color.h"
#include "toolkit/core/MControl.h"

namespace Nuvex {

// A plain colour fill over the whole rectangle, blended by the colour's
// alpha (the corners are square despite the name).
class NUVEX_API CRoundArea : public MControl {
 public:
  static constexpr Color kDefaultColor{0xC82B2B2B};

  CRoundArea(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled);

  void DrawControl(HDC& hdc, CRect clip) override;
  // Stores the colour and repaints.
  void SetColor(Color color);
  Color GetColor() const { return color_; }

 private:
  Color color_ = kDefaultColor;
};

}  // namespace Nuvex
