/*
 * Implements MRender on cairo: images through NineSlice, text through TextPainter, shapes and
 * fills on a context, and raw pixel copies between MDC buffers. Drawing wraps an MGraphics
 * session, and CairoTarget wraps an MDC buffer. Each cairo drawing on a buffer marks it dirty
 * first and flushes it afterwards, so the buffer's pixels hold the result. Colours arrive either
 * as Color values or as COLORREF, whose red sits in the low byte.
 */
#include "toolkit/core/MRender.h"

#include <algorithm>
#include <cstring>
#include <numbers>

#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/internal/CairoTarget.h"
#include "toolkit/core/internal/ImageDecoder.h"
#include "toolkit/core/internal/MGraphicsImpl.h"
#include "toolkit/core/internal/MImageImpl.h"
#include "toolkit/core/internal/NineSlice.h"
#include "toolkit/core/internal/TextPainter.h"

namespace Nuvex {
namespace {

// Paths reach the decoder as UTF-8, with backslashes turned into forward slashes.
std::string FilePath(const CString& path) {
  std::string utf8 = path.ToUtf8();
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return utf8;
}

// A fully opaque Color made from the three low bytes of a COLORREF.
Color OpaqueFromColorRef(COLORREF c) {
  return Color(0xFF, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void SetColor(cairo_t* cr, Color color) {
  cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
}

// Session drawing: the context, or null when there is nothing to draw on.
// Ends (flushes) when it goes.
class Drawing {
 public:
  // Begin may give null, which is passed on as it is; End runs in the destructor on every way out,
  // early returns included.
  explicit Drawing(MGraphics& g) : impl_(g.GetImpl()), cr_(impl_.Begin()) {}
  ~Drawing() { impl_.End(); }
  cairo_t* get() const { return cr_; }

 private:
  MGraphics::Impl& impl_;
  cairo_t* cr_;
};

// The round rectangle's outline: edges and quarter arcs clockwise from the
// top edge's start.
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  constexpr double quarter = std::numbers::pi / 2;
  cairo_new_path(cr);
  if (r <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  cairo_move_to(cr, x + r, y);
  cairo_line_to(cr, x + w - r, y);
  // Angles are radians from the positive x axis and run clockwise on screen because y grows
  // downward: the top-right arc goes from 3π/2 to 2π.
  cairo_arc(cr, x + w - r, y + r, r, 3 * quarter, 4 * quarter);
  cairo_line_to(cr, x + w, y + h - r);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, quarter);
  cairo_line_to(cr, x + r, y + h);
  cairo_arc(cr, x + r, y + h - r, r, quarter, 2 * quarter);
  cairo_line_to(cr, x, y + r);
  cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
  cairo_close_path(cr);
}

int Transition(MDC* dest, MDC* src, const CRect& destRc, const CRect& srcRc, int fromPct, int toPct, bool vertical) {
  // Returns 0 and draws nothing when a buffer is missing or either rectangle is empty.
  if (!dest || !src || destRc.IsRectEmpty() || srcRc.IsRectEmpty()) return 0;
  CairoTarget target(*dest);
  cairo_t* cr = target.Get();
  // The source surface is a new reference, released on both ways out.
  cairo_surface_t* source = CairoTarget::SourceSurface(*src);
  if (!cr || !source) {
    if (source) cairo_surface_destroy(source);
    return 0;
  }
  target.MarkDirty();
  // The matrix maps destination pixels to source pixels: subtract the destination corner, scale by
  // source size over destination size, then add the source corner. With destRc 100 wide at left 50
  // and srcRc 200 wide at left 0, destination x 60 reads source x 20.
  cairo_matrix_t matrix;
  cairo_matrix_init_translate(&matrix, srcRc.left, srcRc.top);
  cairo_matrix_scale(&matrix, static_cast<double>(srcRc.Width()) / destRc.Width(),
                     static_cast<double>(srcRc.Height()) / destRc.Height());
  cairo_matrix_translate(&matrix, -destRc.left, -destRc.top);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
  cairo_pattern_set_matrix(pattern, &matrix);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  cairo_set_source(cr, pattern);

  // One pass per destination row (vertical) or column. Each pass is clipped to a 1-pixel strip and
  // painted with that line's alpha from TransitionAlpha; lines with alpha 0 are skipped.
  int rows = vertical ? destRc.Height() : destRc.Width();
  for (int i = 0; i < rows; ++i) {
    int alpha = MRender::TransitionAlpha(fromPct, toPct, rows, i);
    if (alpha == 0) continue;
    cairo_save(cr);
    if (vertical) {
      cairo_rectangle(cr, destRc.left, destRc.top + i, destRc.Width(), 1);
    } else {
      cairo_rectangle(cr, destRc.left + i, destRc.top, 1, destRc.Height());
    }
    cairo_clip(cr);
    // 8-bit exact: cairo turns alpha/255 back into the same byte.
    cairo_paint_with_alpha(cr, alpha / 255.0);
    cairo_restore(cr);
  }
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(source);
  target.Flush();
  return 1;
}

// Solid bands: the form of the gradient when the smooth one cannot be made.
void DrawBands(cairo_t* cr, const CRect& rc, Color from, Color to, bool vertical, int steps) {
  // The band count is a power of two that grows with steps: under 4 gives 2, 4 to 7 gives 4, and
  // so on up to 64 for 64 and above.
  int k = steps < 4 ? 1 : steps < 8 ? 2 : steps < 16 ? 3 : steps < 32 ? 4 : steps < 64 ? 5 : 6;
  int bands = 1 << k;
  int span = vertical ? rc.Height() : rc.Width();
  for (int i = 0; i < bands; ++i) {
    int start = span * i / bands;
    // Band edges come from integer division, so bands differ by at most a pixel, and a span
    // shorter than the band count leaves empty bands, which are skipped.
    int end = span * (i + 1) / bands;
    if (end <= start) continue;
    // Band i mixes from and to linearly: band 0 is exactly from and the last band exactly to.
    // Alpha is not used here.
    auto mix = [&](int a, int b) { return (a * (bands - 1 - i) + b * i) / (bands - 1) / 255.0; };
    cairo_set_source_rgb(cr, mix(from.GetR(), to.GetR()), mix(from.GetG(), to.GetG()), mix(from.GetB(), to.GetB()));
    if (vertical) {
      cairo_rectangle(cr, rc.left, rc.top + start, rc.Width(), end - start);
    } else {
      cairo_rectangle(cr, rc.left + start, rc.top, end - start, rc.Height());
    }
    cairo_fill(cr);
  }
}

}  // namespace

Color MRender::ArgbFromColorRef(COLORREF c) {
  return Color(0xFE, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

std::unique_ptr<MImage> MRender::LoadImageFromFile(const CString& path) {
  return ImageDecoder::FromFile(FilePath(path));
}

std::unique_ptr<MImage> MRender::LoadImageFromFileEx(const CString& path, int width, int height) {
  std::unique_ptr<MImage> image = ImageDecoder::FromFile(FilePath(path));
  // The decoded picture is returned unchanged when decoding failed, or when each requested size is
  // 0 or less or already matches; otherwise a scaled copy replaces it.
  if (!image || ((width <= 0 || width == image->GetWidth()) && (height <= 0 || height == image->GetHeight()))) {
    return image;
  }
  return ImageDecoder::Scaled(*image, width, height);
}

void MRender::DrawImage(MGraphics& g, const MImage* image, const CRect& dest, int srcX, int srcY, int srcW, int srcH) {
  if (!image) return;
  Drawing d(g);
  NineSlice::DrawPiece(d.get(), SurfaceOf(*image), dest, CRect(srcX, srcY, srcX + srcW, srcY + srcH));
}

void MRender::DrawImageFrame(MGraphics& g, const MImage* image, const CRect& dest, int srcX, int srcY, int srcW,
                             int srcH, int corner) {
  DrawImageFrameMID(g, image, dest, srcX, srcY, srcW, srcH, corner, corner, corner, corner);
}

void MRender::DrawImageFrameMID(MGraphics& g, const MImage* image, const CRect& dest, int srcX, int srcY, int srcW,
                                int srcH, int left, int top, int right, int bottom) {
  if (!image || srcW <= 0 || srcH <= 0) return;
  Drawing d(g);
  NineSlice::Draw(d.get(), SurfaceOf(*image), dest, CRect(srcX, srcY, srcX + srcW, srcY + srcH),
                  {left, top, right, bottom});
}

void MRender::DrawRoundRectange(MGraphics& g, int x, int y, int width, int height, int radius, Color pen,
                                float penWidth, Color fill) {
  Drawing d(g);
  cairo_t* cr = d.get();
  if (!cr || width <= 0 || height <= 0) return;
  // The radius is held between 0 and half the shorter side: radius 30 on an 80 x 40 rectangle
  // becomes 20.
  double r = std::clamp(radius, 0, std::min(width, height) / 2);
  cairo_save(cr);
  RoundRectPath(cr, x, y, width, height, r);
  // The fill goes first and the outline over it; the _preserve calls keep the path for the stroke,
  // and a zero alpha or pen width skips that part.
  if (fill.GetA() != 0) {
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
  }
  if (pen.GetA() != 0 && penWidth > 0) {
    SetColor(cr, pen);
    cairo_set_line_width(cr, penWidth);
    cairo_stroke_preserve(cr);
  }
  cairo_new_path(cr);
  cairo_restore(cr);
}

void MRender::DrawRoundRectange(MGraphics& g, int x, int y, int width, int height, int radius, Color fill) {
  DrawRoundRectange(g, x, y, width, height, radius, Color(0), 0.0f, fill);
}

void MRender::DrawString(MGraphics& g, const CString& text, const CRect& rc, const MFont& font, Color color,
                         const MStringFormat& format) {
  Drawing d(g);
  TextPainter::DrawString(d.get(), text, rc, font, color, format);
}

CSize MRender::MeasureString(const CString& text, int width, const MFont& font, const MStringFormat& format) {
  return TextPainter::MeasureString(text, width, font, format);
}

int MRender::DrawTextW(HDC dc, CRect& rc, const CString& text, COLORREF color, const MFont& font, UINT format) {
  // Without a buffer the painter still runs, with a null context, and its return value is passed
  // back.
  if (!dc) return TextPainter::DrawText(nullptr, rc, text, OpaqueFromColorRef(color), font, format);
  CairoTarget target(*dc);
  target.MarkDirty();
  int height = TextPainter::DrawText(target.Get(), rc, text, OpaqueFromColorRef(color), font, format);
  target.Flush();
  return height;
}

CSize MRender::GetTextBounds(const MFont& font, const MStringFormat& format, const CString& text) {
  return TextPainter::GetTextBounds(font, format, text);
}

void MRender::FillSolidRect(HDC dc, int x, int y, int cx, int cy, COLORREF c) {
  if (!dc || cx <= 0 || cy <= 0) return;
  dc->Fill(CRect(x, y, x + cx, y + cy), OpaqueFromColorRef(c).GetValue());
}

void MRender::BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int srcX, int srcY) {
  if (!dest || !src) return;
  // Callers give coordinates in each buffer's origin-shifted space; subtracting the origins turns
  // them into pixel indices.
  x -= dest->OriginX();
  y -= dest->OriginY();
  srcX -= src->OriginX();
  srcY -= src->OriginY();
  // Cut the copy to the part that lies inside both buffers.
  auto cut = [](int& to, int& from, int& length, int limitTo, int limitFrom) {
    // Parts lying before the start of either buffer are skipped on both sides, then the length is
    // cut to what fits in both. Copying 50 pixels to x -10 from x 0 into a 25-wide buffer from a
    // wide source starts at 0, reads from 10 and copies 25.
    int before = std::max({0, -to, -from});
    to += before;
    from += before;
    length -= before;
    length = std::min({length, limitTo - to, limitFrom - from});
  };
  cut(x, srcX, cx, dest->Width(), src->Width());
  cut(y, srcY, cy, dest->Height(), src->Height());
  if (cx <= 0 || cy <= 0) return;
  auto rowOf = [](HDC dc, int row, int column) {
    return dc->Data() + static_cast<std::size_t>(row) * dc->Stride() + static_cast<std::size_t>(column) * 4;
  };
  auto bytes = static_cast<std::size_t>(cx) * 4;
  // Within one buffer, copy rows in the order that never overwrites a row
  // before it was read.
  bool upward = dest == src && y > srcY;
  for (int i = 0; i < cy; ++i) {
    int row = upward ? cy - 1 - i : i;
    std::memmove(rowOf(dest, y + row, x), rowOf(src, srcY + row, srcX), bytes);
  }
}

void MRender::DrawColor(HDC dc, const CRect& rc, Color argb) {
  // A fully transparent colour or an empty rectangle draws nothing.
  if (!dc || argb.GetA() == 0 || rc.IsRectEmpty()) return;
  CairoTarget target(*dc);
  cairo_t* cr = target.Get();
  if (!cr) return;
  target.MarkDirty();
  SetColor(cr, argb);
  cairo_rectangle(cr, rc.left, rc.top, rc.Width(), rc.Height());
  cairo_fill(cr);
  target.Flush();
}

void MRender::DrawGradient(HDC dc, const CRect& rc, Color from, Color to, bool vertical, int steps) {
  // The two alphas are averaged: 255 and 0 give 127, which blends the opaque ramp at half
  // strength, and two zeros draw nothing.
  int alpha = (from.GetA() + to.GetA()) / 2;
  if (!dc || alpha == 0 || rc.IsRectEmpty()) return;
  CairoTarget target(*dc);
  cairo_t* cr = target.Get();
  if (!cr) return;
  target.MarkDirty();
  cairo_save(cr);
  cairo_rectangle(cr, rc.left, rc.top, rc.Width(), rc.Height());
  // The clip keeps cairo_paint, which covers everything, inside rc; the save and restore drop the
  // clip afterwards.
  cairo_clip(cr);
  // The gradient itself is opaque; a translucent pair blends it as a whole
  // with the average alpha.
  bool blend = alpha < 255;
  if (blend) cairo_push_group(cr);
  // The ramp runs along the rectangle's full height or width, from from at its start to to at its
  // end.
  cairo_pattern_t* ramp = vertical ? cairo_pattern_create_linear(0, rc.top, 0, rc.bottom)
                                   : cairo_pattern_create_linear(rc.left, 0, rc.right, 0);
  cairo_pattern_add_color_stop_rgb(ramp, 0, from.GetR() / 255.0, from.GetG() / 255.0, from.GetB() / 255.0);
  cairo_pattern_add_color_stop_rgb(ramp, 1, to.GetR() / 255.0, to.GetG() / 255.0, to.GetB() / 255.0);
  // If cairo could not make the ramp, solid bands with a count based on steps are drawn instead.
  if (cairo_pattern_status(ramp) == CAIRO_STATUS_SUCCESS) {
    cairo_set_source(cr, ramp);
    cairo_paint(cr);
  } else {
    DrawBands(cr, rc, from, to, vertical, steps);
  }
  cairo_pattern_destroy(ramp);
  if (blend) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha / 255.0);
  }
  cairo_restore(cr);
  target.Flush();
}

int MRender::TransitionAlpha(int fromPct, int toPct, int rows, int row) {
  if (rows < 1) return 0;
  fromPct = std::clamp(fromPct, 0, 100);
  toPct = std::clamp(toPct, 0, 100);
  // The percents are clamped to 0 to 100 and become the end alphas: first is 255 minus the lower
  // percent's share of 255, and last is 255 times the share the higher percent leaves. From 0 to
  // 100 over 5 rows, first is 255, last is 0 and step is 51, so the rows get 255, 204, 153, 102
  // and 51.
  int first = 255 - std::min(fromPct, toPct) * 255 / 100;
  int last = (100 - std::max(fromPct, toPct)) * 255 / 100;
  int step = (first - last) / rows;
  int alpha = fromPct < toPct ? first - row * step : last + row * step;
  return static_cast<unsigned char>(alpha);
}

int MRender::DrawVerticalTransition(HDC dest, HDC src, const CRect& destRc, const CRect& srcRc, int fromPct,
                                    int toPct) {
  return Transition(dest, src, destRc, srcRc, fromPct, toPct, true);
}

int MRender::DrawHorizontalTransition(HDC dest, HDC src, const CRect& destRc, const CRect& srcRc, int fromPct,
                                      int toPct) {
  return Transition(dest, src, destRc, srcRc, fromPct, toPct, false);
}

CPoint MRender::GetOriginPoint(const CRect& rc, int cx, int cy, UINT hAlign, UINT vAlign) {
  CPoint origin{rc.left, rc.top};
  // Horizontally, 1 centres and 2 aligns right; vertically, 4 centres and 8 aligns to the bottom;
  // any other value keeps the left or top edge. A 20-wide image centred in a 100-wide rectangle at
  // left 10 starts at 50.
  if (hAlign == 1) origin.x = rc.left + (rc.Width() - cx) / 2;
  if (hAlign == 2) origin.x = rc.right - cx;
  if (vAlign == 4) origin.y = rc.top + (rc.Height() - cy) / 2;
  if (vAlign == 8) origin.y = rc.bottom - cy;
  return origin;
}

}  // namespace Nuvex
