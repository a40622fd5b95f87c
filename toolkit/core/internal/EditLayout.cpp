/*
 * Turns a UTF-16 edit text into a pango layout and maps between the edit's UTF-16 indexes and the
 * layout's UTF-8 byte offsets through byteOf_, which Set fills before it builds the layout. Caret,
 * hit-test, line and vertical-move queries convert an index to a byte with ByteOf, ask pango, and
 * convert back with IndexOfByte. Every pango call runs under the font system's lock. A null
 * layout, left when there is no font context, makes the queries return empty or default answers.
 */
#include "toolkit/core/internal/EditLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "toolkit/core/internal/FontSystem.h"
#include "toolkit/core/internal/TextPainter.h"
#include "toolkit/core/internal/Utf16Steps.h"

namespace Nuvex {
namespace {

// Pango units to whole pixels, rounded down.
int Pixels(int units) {
  return PANGO_PIXELS_FLOOR(units);
}

void SetColor(cairo_t* cr, Color color) {
  cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
}

}  // namespace

EditLayout::~EditLayout() {
  Release();
}

void EditLayout::Release() {
  if (layout_ == nullptr) return;
  auto hold = FontSystem::Instance().Lock();
  g_object_unref(layout_);
  layout_ = nullptr;
}

void EditLayout::Set(std::u16string_view text, const TextBoundaries* boundaries, const Settings& settings) {
  settings_ = settings;
  std::string shown;
  byteOf_.assign(text.size() + 1, 0);
  // In password mode each caret stop becomes one copy of the mark, so an index's byte offset is
  // the number of stops before it times the mark's byte length: with a 3-byte mark and 2 stops
  // before index 5, byteOf_[5] is 6.
  if (settings.passwordChar != 0 && boundaries != nullptr) {
    std::string mark;
    // A lone surrogate cannot be encoded as a character on its own, so '*' is shown instead.
    AppendUtf8(mark, IsHighSurrogate(settings.passwordChar) || IsLowSurrogate(settings.passwordChar)
                         ? u'*'
                         : settings.passwordChar);
    for (std::size_t i = 0; i <= text.size(); ++i) {
      byteOf_[i] = static_cast<int>(boundaries->StopsBefore(i) * mark.size());
    }
    for (std::size_t n = boundaries->StopsBefore(text.size()); n > 0; --n) shown += mark;
  } else {
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
      byteOf_[i] = static_cast<int>(shown.size());
      std::size_t units = 1;
      AppendUtf8(shown, CharacterAt(text, i, &units));
      // Both units of a surrogate pair map to the character's first byte: for "a" followed by a
      // pair, byteOf_ is 0, 1, 1 and the end entry is 5.
      if (units == 2) byteOf_[i + 1] = byteOf_[i];  // inside the character: its start
      i += units;
    }
    // The end entry keeps byteOf_ ascending and lets an index equal to the text size map to the
    // end of the layout's text.
    byteOf_[text.size()] = static_cast<int>(shown.size());
  }

  // The old layout is freed before a new one is made; without a font context the layout stays null
  // and the sizes stay 0.
  Release();
  FontSystem& fonts = FontSystem::Instance();
  auto hold = fonts.Lock();
  width_ = height_ = lineHeight_ = 0;
  if (fonts.Context() == nullptr) return;
  layout_ = TextPainter::NewLayout(fonts.Context(), shown, settings.font);
  if (settings.multiLine) {
    // A wrap width below 1 is raised to 1 pixel, so pango always gets a positive width.
    pango_layout_set_width(layout_, std::max(settings.wrapWidth, 1) * PANGO_SCALE);
    pango_layout_set_wrap(layout_, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout_, settings.align == 1   ? PANGO_ALIGN_CENTER
                                        : settings.align == 2 ? PANGO_ALIGN_RIGHT
                                                              : PANGO_ALIGN_LEFT);
  } else {
    // In a single line, pango draws line breaks as glyphs instead of starting new lines.
    pango_layout_set_single_paragraph_mode(layout_, TRUE);
  }
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout_, nullptr, &logical);
  // The extents include the logical offset, so width and height run from the layout's origin to
  // its far edge.
  width_ = logical.x + logical.width;
  height_ = logical.y + logical.height;
  PangoRectangle caret;
  // The caret at byte 0 gives the first line's height, kept at least 1 pixel.
  pango_layout_get_cursor_pos(layout_, 0, &caret, nullptr);
  lineHeight_ = std::max(1, PANGO_PIXELS_CEIL(caret.height));
}

int EditLayout::ByteOf(std::size_t index) const {
  // Indexes past the end clamp to the last entry, which is the end of the text.
  return byteOf_.empty() ? 0 : byteOf_[std::min(index, byteOf_.size() - 1)];
}

std::size_t EditLayout::IndexOfByte(int byte) const {
  // byteOf_ never decreases, so lower_bound finds the first index at that byte: with 0, 1, 1, 5,
  // byte 1 gives index 1, the pair's start. A byte past every entry gives the text's end.
  auto at = std::lower_bound(byteOf_.begin(), byteOf_.end(), byte);
  return at == byteOf_.end() ? byteOf_.size() - 1 : static_cast<std::size_t>(at - byteOf_.begin());
}

CRect EditLayout::CaretRect(std::size_t index) const {
  if (layout_ == nullptr) return CRect();
  auto hold = FontSystem::Instance().Lock();
  PangoRectangle pos;
  pango_layout_get_cursor_pos(layout_, ByteOf(index), &pos, nullptr);
  int x = Pixels(pos.x);
  int y = Pixels(pos.y);
  return CRect(x, y, x + 1, y + std::max(1, PANGO_PIXELS_CEIL(pos.height)));
}

std::size_t EditLayout::IndexAt(int x, int y) const {
  if (layout_ == nullptr) return 0;
  auto hold = FontSystem::Instance().Lock();
  int byte = 0;
  int trailing = 0;
  pango_layout_xy_to_index(layout_, x * PANGO_SCALE, y * PANGO_SCALE, &byte, &trailing);
  const char* text = pango_layout_get_text(layout_);
  // trailing counts the characters past the hit position when the point is nearer a character's
  // trailing edge; stepping that many UTF-8 characters gives the byte after that character.
  if (trailing > 0) byte = static_cast<int>(g_utf8_offset_to_pointer(text + byte, trailing) - text);
  return IndexOfByte(byte);
}

void EditLayout::LineBounds(std::size_t index, std::size_t* start, std::size_t* end) const {
  *start = 0;
  *end = byteOf_.empty() ? 0 : byteOf_.size() - 1;
  if (layout_ == nullptr) return;
  auto hold = FontSystem::Instance().Lock();
  int lineNo = 0;
  pango_layout_index_to_line_x(layout_, ByteOf(index), FALSE, &lineNo, nullptr);
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout_, lineNo);
  if (line == nullptr) return;
  *start = IndexOfByte(line->start_index);
  *end = IndexOfByte(line->start_index + line->length);
}

bool EditLayout::IndexOnAdjacentLine(std::size_t index, int direction, int x, std::size_t* out) const {
  if (layout_ == nullptr) return false;
  int target = 0;
  int top = 0;
  int bottom = 0;
  {
    auto hold = FontSystem::Instance().Lock();
    int lineNo = 0;
    pango_layout_index_to_line_x(layout_, ByteOf(index), FALSE, &lineNo, nullptr);
    // Only the sign of direction is read.
    target = lineNo + (direction < 0 ? -1 : 1);
    if (target < 0 || target >= pango_layout_get_line_count(layout_)) return false;
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    // Advances the iterator to the target line; the loop body is empty because the step is in the
    // condition.
    for (int i = 0; i < target && pango_layout_iter_next_line(iter); ++i) {
    }
    pango_layout_iter_get_line_yrange(iter, &top, &bottom);
    pango_layout_iter_free(iter);
  }
  *out = IndexAt(x, Pixels((top + bottom) / 2));
  return true;
}

void EditLayout::Draw(cairo_t* cr, double x, double y, Color text, std::size_t selStart, std::size_t selEnd,
                      Color selBack, Color selText) const {
  if (layout_ == nullptr || cr == nullptr) return;
  auto hold = FontSystem::Instance().Lock();
  cairo_save(cr);
  SetColor(cr, text);
  cairo_move_to(cr, x, y);
  // The whole text is drawn in its colour first, and the selection is painted over it.
  pango_cairo_show_layout(cr, layout_);
  int from = ByteOf(selStart);
  int to = ByteOf(selEnd);
  if (from < to) {
    // The selection: its rectangles filled, then the text again in the
    // selection's colour, clipped to them.
    cairo_new_path(cr);
    PangoLayoutIter* iter = pango_layout_get_iter(layout_);
    do {
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      int top = 0;
      int bottom = 0;
      pango_layout_iter_get_line_yrange(iter, &top, &bottom);
      int* ranges = nullptr;
      int count = 0;
      // The ranges come as left and right x pairs, in pango units, for the part of [from, to) on
      // this line, and are freed after use.
      pango_layout_line_get_x_ranges(line, from, to, &ranges, &count);
      for (int i = 0; i < count; ++i) {
        double left = static_cast<double>(ranges[2 * i]) / PANGO_SCALE;
        double right = static_cast<double>(ranges[2 * i + 1]) / PANGO_SCALE;
        // At least 1 pixel wide, so a zero-width range still shows a mark.
        cairo_rectangle(cr, x + left, y + static_cast<double>(top) / PANGO_SCALE, std::max(right - left, 1.0),
                        static_cast<double>(bottom - top) / PANGO_SCALE);
      }
      g_free(ranges);
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    SetColor(cr, selBack);
    // fill_preserve keeps the rectangles as the path, so the clip covers the same area as the
    // fill.
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    SetColor(cr, selText);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout_);
  }
  // Restoring drops the clip and the source colour for the caller.
  cairo_restore(cr);
}

}  // namespace Nuvex
