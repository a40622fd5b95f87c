#include "toolkit/core/internal/NineSlice.h"

namespace Nuvex {

void NineSlice::DrawPiece(cairo_t* cr, cairo_surface_t* image, const CRect& dest, const CRect& asked) {
  if (!cr || !image || dest.IsRectEmpty()) return;
  // Never read outside the picture (a source smaller than its margins
  // would reach past its edges).
  CRect source;
  CRect whole(0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
  if (!source.IntersectRect(asked, whole)) return;
  cairo_save(cr);
  cairo_rectangle(cr, dest.left, dest.top, dest.Width(), dest.Height());
  cairo_clip(cr);
  if (dest.Width() == source.Width() && dest.Height() == source.Height()) {
    // A piece copied 1:1 (the corners) reads exactly its own pixels.
    cairo_set_source_surface(cr, image, dest.left - source.left, dest.top - source.top);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    return;
  }
  // A sub-surface with padded edges: a stretched piece samples only its
  // own pixels, never its neighbours in the strip.
  cairo_surface_t* piece =
      cairo_surface_create_for_rectangle(image, source.left, source.top, source.Width(), source.Height());
  cairo_translate(cr, dest.left, dest.top);
  cairo_scale(cr, static_cast<double>(dest.Width()) / source.Width(),
              static_cast<double>(dest.Height()) / source.Height());
  cairo_set_source_surface(cr, piece, 0, 0);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(piece);
}

void NineSlice::Draw(cairo_t* cr, cairo_surface_t* image, const CRect& dest, const CRect& source, Margins m) {
  if (!cr || !image || m.left < 0 || m.top < 0 || m.right < 0 || m.bottom < 0) return;
  CRect src;
  CRect whole(0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
  if (dest.IsRectEmpty() || !src.IntersectRect(source, whole)) return;

  // Column and row boundaries: outer edge, inner edge after the margin,
  // inner edge before the far margin, outer edge.
  const int dx[4] = {dest.left, dest.left + m.left, dest.right - m.right, dest.right};
  const int dy[4] = {dest.top, dest.top + m.top, dest.bottom - m.bottom, dest.bottom};
  const int sx[4] = {src.left, src.left + m.left, src.right - m.right, src.right};
  const int sy[4] = {src.top, src.top + m.top, src.bottom - m.bottom, src.bottom};
  // Far corners are measured from the far edge, so in a destination too
  // small for the margins the corners overlap and the middle spans, being
  // empty or negative, draw nothing.
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      DrawPiece(cr, image, CRect(dx[col], dy[row], dx[col + 1], dy[row + 1]),
                CRect(sx[col], sy[row], sx[col + 1], sy[row + 1]));
    }
  }
}

}  // namespace Nuvex
