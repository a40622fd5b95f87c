/*
 * A rect is empty when its width or height is zero or negative. Both intersection and union return
 * the default rect for an empty result, so empty boxes compare equal through SameRect.
 */
#pragma once

// Small helpers over WinRect (right and bottom exclusive).

#include <algorithm>

#include "platform/window/WinTypes.h"

namespace Platform {

inline bool IsEmptyRect(const WinRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

inline bool RectContains(const WinRect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

inline WinRect IntersectRects(const WinRect& a, const WinRect& b) {
  // {0,0,10,10} and {5,5,20,20} give {5,5,10,10}, while disjoint rects give {}.
  WinRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return IsEmptyRect(r) ? WinRect{} : r;
}

// Bounding box; an empty side does not count.
inline WinRect UnionRects(const WinRect& a, const WinRect& b) {
  if (IsEmptyRect(a)) return IsEmptyRect(b) ? WinRect{} : b;
  if (IsEmptyRect(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Compares all four fields, so two empty rects with different corners are not the same.
inline bool SameRect(const WinRect& a, const WinRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace Platform
