#pragma once

#include <algorithm>

#include "toolkit/core/CPoint.h"

namespace Nuvex {

// A rectangle in pixels; right and bottom are exclusive. Client coordinates
// of the host window unless said otherwise.
struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr CRect() = default;
  constexpr CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr bool PtInRect(CPoint pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }
  constexpr bool Intersects(const CRect& o) const {
    return !IsRectEmpty() && !o.IsRectEmpty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }

  // Sets this to the common part of a and b; empty (all 0) when they do not
  // meet. Returns whether they meet.
  bool IntersectRect(const CRect& a, const CRect& b) {
    if (!a.Intersects(b)) {
      *this = CRect();
      return false;
    }
    *this = CRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom));
    return true;
  }
  // Sets this to the smallest rectangle holding a and b; an empty one adds
  // nothing.
  void UnionRect(const CRect& a, const CRect& b) {
    if (a.IsRectEmpty()) {
      *this = b;
    } else if (b.IsRectEmpty()) {
      *this = a;
    } else {
      *this = CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
    }
  }
  void OffsetRect(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  void DeflateRect(int d) {
    left += d;
    top += d;
    right -= d;
    bottom -= d;
  }

  friend constexpr bool operator==(const CRect&, const CRect&) = default;
};

}  // namespace Nuvex
