#pragma once

// Internal to libNuvex: where the toolkit's own types meet the window
// layer's. Exported headers only forward-declare platform types; sources
// that hand values across include this instead.

#include "platform/window/WinTypes.h"
#include "toolkit/core/CRect.h"

namespace Nuvex {

constexpr CRect ToCRect(const Platform::WinRect& r) {
  return CRect(r.left, r.top, r.right, r.bottom);
}

constexpr Platform::WinRect ToWinRect(const CRect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace Nuvex
