#pragma once

// Internal to libNuvex: copying parts of pictures, scaled.

#include <cairo.h>

#include "toolkit/core/CRect.h"

namespace Nuvex {

// Picture pieces drawn over what the target holds (source over).
class NineSlice {
 public:
  struct Margins {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
  };

  // The source rectangle of `image` as a nine-slice over `dest`: corners
  // unscaled, edges stretched along their length, the centre both ways.
  // Middle pieces whose destination or source span is 0 or less are left
  // out, so a destination smaller than its margins gets overlapping corners
  // and no centre. The source is cut to the picture; empty rectangles and
  // negative margins draw nothing.
  static void Draw(cairo_t* cr, cairo_surface_t* image, const CRect& dest, const CRect& source, Margins margins);

  // One source rectangle scaled onto one destination rectangle; pixels
  // outside the source never bleed in. Nothing when either is empty.
  static void DrawPiece(cairo_t* cr, cairo_surface_t* image, const CRect& dest, const CRect& source);
};

}  // namespace Nuvex
