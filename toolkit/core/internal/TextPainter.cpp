/*
 * Lays out, measures and draws text with pango and cairo for the toolkit's string calls. Each
 * measuring or drawing call takes the font system's lock and builds a layout through MakeLayout,
 * which sets the family with fallback, the absolute pixel size and the style attributes. The call
 * then sets its own wrapping and alignment and reads the layout's extents, and either returns a
 * size or moves the cairo pen and shows the layout inside a clip. Layouts, font descriptions and
 * attribute lists are held by a small owning wrapper declared after the lock, so they are released
 * while the lock is still held. DrawText also strips mnemonic '&' prefixes and underlines the
 * marked character by its UTF-8 byte offset.
 */
#include "toolkit/core/internal/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "toolkit/core/DrawTextFlags.h"
#include "toolkit/core/internal/FontSystem.h"

namespace Nuvex {
namespace {

// Owns a pango object for one call.
template <typename T, void (*Free)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* object) : p(object) {}
  ~Owned() {
    // A null pointer is skipped, so wrapping a failed creation frees nothing.
    if (p) Free(p);
  }
  // Copying is removed so that no two wrappers call Free on one object.
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
};
// g_object_unref takes a gpointer, not a PangoLayout*, so this function gives the template a Free
// of the matching type.
void UnrefLayout(PangoLayout* layout) {
  g_object_unref(layout);
}
using LayoutPtr = Owned<PangoLayout, UnrefLayout>;
using DescriptionPtr = Owned<PangoFontDescription, pango_font_description_free>;
using AttrListPtr = Owned<PangoAttrList, pango_attr_list_unref>;

// The family list: the font's own, then the toolkit's default, so a font
// no one answers to still draws with the default rather than whatever
// fontconfig would pick.
PangoFontDescription* Describe(const MFont& font) {
  std::string families = font.family.ToUtf8();
  std::string fallback = FontSystem::DefaultFamily();
  // Example: family A with default B gives "A,B"; an empty family gives B alone, with no leading
  // comma.
  families = families.empty() ? fallback : families + "," + fallback;
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, families.c_str());
  // Absolute size is in pango units, so a pixelSize of 12 becomes 12 * PANGO_SCALE = 12288 and
  // means 12 device pixels, not points.
  pango_font_description_set_absolute_size(desc, static_cast<double>(font.pixelSize) * PANGO_SCALE);
  pango_font_description_set_weight(desc, (font.style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(desc, (font.style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return desc;
}

// A layout of `utf8` in `font`; `underlineAt` >= 0 underlines the one
// character starting at that byte (a mnemonic).
PangoLayout* MakeLayout(PangoContext* context, const std::string& utf8, const MFont& font, int underlineAt = -1,
                        int underlineLength = 0) {
  PangoLayout* layout = pango_layout_new(context);
  DescriptionPtr desc(Describe(font));
  // The layout copies the description, so the wrapper may free ours when this function returns.
  pango_layout_set_font_description(layout, desc.p);
  pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
  AttrListPtr attrs(pango_attr_list_new());
  auto add = [&](PangoAttribute* attr, int start, int end) {
    attr->start_index = static_cast<guint>(start);
    // An end of -1 stands for the end of the text, so whole-text attributes cover whatever text is
    // set.
    attr->end_index = end < 0 ? PANGO_ATTR_INDEX_TO_TEXT_END : static_cast<guint>(end);
    pango_attr_list_insert(attrs.p, attr);
  };
  if (font.style & FontStyleUnderline) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), 0, -1);
  if (font.style & FontStyleStrikeout) add(pango_attr_strikethrough_new(TRUE), 0, -1);
  if (underlineAt >= 0) {
    // Indices are UTF-8 byte offsets; DrawText converts its UTF-16 position with Utf8Length before
    // calling.
    add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), underlineAt, underlineAt + underlineLength);
  }
  // The layout takes its own reference to the list, so releasing ours at return leaves the
  // attributes in place.
  pango_layout_set_attributes(layout, attrs.p);
  return layout;
}

PangoAlignment AlignmentOf(std::uint32_t code) {
  // Code 1 centres and 2 right-aligns; any other code, 0 included, aligns left.
  return code == 1 ? PANGO_ALIGN_CENTER : code == 2 ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
}

void SetColor(cairo_t* cr, Color color) {
  // Channels run 0 to 255 and cairo takes 0.0 to 1.0; a red of 128 becomes about 0.502.
  cairo_set_source_rgba(cr, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0, color.GetA() / 255.0);
}

// Classic mnemonic prefixes: "&&" shows one '&', a single '&' is dropped
// and the character after it underlined (the first such only).
struct Prefixed {
  std::u16string text;
  int underlined = -1;  // index into text
};
Prefixed StripPrefixes(std::u16string_view in) {
  Prefixed out;
  // Example: "Save && E&xit" becomes "Save & Exit" with underlined = 8, the index of 'x'; a later
  // single '&' is still dropped but marks nothing.
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == u'&' && i + 1 < in.size()) {
      ++i;
      // Only the first marked character is kept, and "&&" yields a literal '&' without marking
      // anything.
      if (in[i] != u'&' && out.underlined < 0) out.underlined = static_cast<int>(out.text.size());
    } else if (in[i] == u'&') {
      continue;  // a lone '&' at the end shows nothing
    }
    out.text += in[i];
  }
  return out;
}

// Byte count of the UTF-8 form, which pango attribute indices use; u"Sä" gives 3.
int Utf8Length(std::u16string_view text) {
  return static_cast<int>(CString(text).ToUtf8().size());
}

}  // namespace

namespace {

// The layout DrawString shows: wrapped at `width` unless the format says
// otherwise or there is no width. Called under the font system's lock.
PangoLayout* StringLayout(PangoContext* context, const CString& text, const MFont& font, const MStringFormat& format,
                          int width, bool* wrapped) {
  PangoLayout* layout = MakeLayout(context, text.ToUtf8(), font);
  // Wrapping needs a positive width; a width of 0 or less lays the text out on its natural lines.
  bool wrap = !(format.flags & StringFormatNoWrap) && width > 0;
  pango_layout_set_alignment(layout, AlignmentOf(format.align));
  if (wrap) {
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  // The caller needs this to know whether pango already spread the lines across the width or the
  // block must be placed by hand.
  if (wrapped != nullptr) *wrapped = wrap;
  return layout;
}

}  // namespace

CSize TextPainter::MeasureString(const CString& text, int width, const MFont& font, const MStringFormat& format) {
  // Empty text or a pixel size below 1 returns (0, 0) without taking the lock.
  if (text.IsEmpty() || font.pixelSize < 1) return {};
  FontSystem& fonts = FontSystem::Instance();
  // hold is declared before the layout, so the layout is unreffed on return while the lock is
  // still held.
  auto hold = fonts.Lock();
  if (!fonts.Context()) return {};
  LayoutPtr layout(StringLayout(fonts.Context(), text, font, format, width, nullptr));
  PangoRectangle logical;
  pango_layout_get_extents(layout.p, nullptr, &logical);
  // Logical extents include line spacing, not only painted pixels; ceil turns a width of 40.2
  // pixels into 41.
  return {static_cast<int>(std::ceil(static_cast<double>(logical.width) / PANGO_SCALE)),
          static_cast<int>(std::ceil(static_cast<double>(logical.height) / PANGO_SCALE))};
}

void TextPainter::DrawString(cairo_t* cr, const CString& text, const CRect& rc, const MFont& font, Color color,
                             const MStringFormat& format) {
  // A fully transparent colour would paint nothing, so it returns before any layout work.
  if (!cr || text.IsEmpty() || font.pixelSize < 1 || color.GetA() == 0) return;
  FontSystem& fonts = FontSystem::Instance();
  auto hold = fonts.Lock();
  if (!fonts.Context()) return;
  bool wrap = false;
  LayoutPtr layout(StringLayout(fonts.Context(), text, font, format, rc.Width(), &wrap));
  PangoRectangle logical;
  pango_layout_get_extents(layout.p, nullptr, &logical);
  double width = static_cast<double>(logical.width) / PANGO_SCALE;
  double height = static_cast<double>(logical.height) / PANGO_SCALE;

  // Unwrapped lines are aligned against the widest line by pango; the
  // block as a whole is then placed in the rectangle.
  double x = rc.left;
  if (!wrap) {
    if (format.align == 1) x += (rc.Width() - width) / 2;
    if (format.align == 2) x = rc.right - width;
    // Subtracting logical.x puts the block's left edge, not the layout origin, at x. Example: rc
    // from 10 to 110 and text 40 wide, centred, gives x = 10 + 30 = 40 before this shift.
    x -= static_cast<double>(logical.x) / PANGO_SCALE;
  }
  double y = rc.top;
  // lineAlign 4 centres vertically and 8 aligns to the bottom; other values keep the top. Text 14
  // high in a rect 30 high centres at top + 8.
  if (format.lineAlign == 4) y += (rc.Height() - height) / 2;
  if (format.lineAlign == 8) y = rc.bottom - height;

  // save/restore keeps the clip and source colour out of the caller's cairo state.
  cairo_save(cr);
  if (!(format.flags & StringFormatNoClip)) {
    // Negative sizes are clamped to 0, so an inverted rectangle clips everything away.
    cairo_rectangle(cr, rc.left, rc.top, std::max(rc.Width(), 0), std::max(rc.Height(), 0));
    cairo_clip(cr);
  }
  SetColor(cr, color);
  // pango_cairo_show_layout draws with the layout's top-left at the current point.
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout.p);
  cairo_restore(cr);
}

int TextPainter::DrawText(cairo_t* cr, CRect& rc, const CString& text, Color color, const MFont& font,
                          std::uint32_t format) {
  if (text.IsEmpty() || font.pixelSize < 1) return 0;
  bool calcOnly = format & DT_CALCRECT;
  // Only measuring may do without a cairo target; a draw request with a null cr returns 0.
  if (!cr && !calcOnly) return 0;

  // With DT_NOPREFIX the text is shown as given, '&' included, and nothing is underlined.
  Prefixed shown = (format & DT_NOPREFIX) ? Prefixed{std::u16string(text.View()), -1} : StripPrefixes(text.View());
  int underlineAt = -1;
  int underlineLength = 0;
  if (shown.underlined >= 0) {
    std::u16string_view view(shown.text);
    // Example: "Sä&ve" is shown as "Säve" with underlined = 2; the byte offset is 3 ("Sä") and the
    // length 1 ('v'), so bytes 3 to 4 are underlined.
    underlineAt = Utf8Length(view.substr(0, shown.underlined));
    underlineLength = Utf8Length(view.substr(shown.underlined, 1));
  }

  FontSystem& fonts = FontSystem::Instance();
  auto hold = fonts.Lock();
  if (!fonts.Context()) return 0;
  LayoutPtr layout(MakeLayout(fonts.Context(), CString(shown.text).ToUtf8(), font, underlineAt, underlineLength));

  bool singleLine = format & DT_SINGLELINE;
  // DT_SINGLELINE overrides DT_WORDBREAK.
  bool wordBreak = (format & DT_WORDBREAK) && !singleLine;
  bool ellipsis = format & DT_END_ELLIPSIS;
  // Wrapping and ellipsis apply only when the rectangle has a positive width to break against.
  bool sized = (wordBreak || ellipsis) && rc.Width() > 0;
  // DT_RIGHT wins over DT_CENTER.
  std::uint32_t align = (format & DT_RIGHT) ? 2 : (format & DT_CENTER) ? 1 : 0;
  // In single-paragraph mode, line breaks in the text show as glyphs on one line instead of
  // starting new lines.
  pango_layout_set_single_paragraph_mode(layout.p, singleLine);
  pango_layout_set_alignment(layout.p, AlignmentOf(align));
  if (sized) {
    pango_layout_set_width(layout.p, rc.Width() * PANGO_SCALE);
    pango_layout_set_wrap(layout.p, PANGO_WRAP_WORD);
  }
  if (ellipsis && sized) {
    pango_layout_set_ellipsize(layout.p, PANGO_ELLIPSIZE_END);
    // Wrapped text keeps the lines that fit and ends the last one with
    // the ellipsis; otherwise every line is cut on its own.
    pango_layout_set_height(layout.p, wordBreak ? std::max(rc.Height(), 1) * PANGO_SCALE : -1);
  }

  PangoRectangle ink;
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout.p, &ink, &logical);
  int width = logical.width;
  int height = logical.height;
  if (sized) {
    // The layout spans the rectangle; the text's own extent is its lines'.
    width = 0;
    PangoLayoutIter* lines = pango_layout_get_iter(layout.p);
    do {
      PangoRectangle line;
      pango_layout_iter_get_line_extents(lines, nullptr, &line);
      // PANGO_PIXELS_CEIL rounds each line's pango units up to whole pixels; the widest line gives
      // the text's width.
      width = std::max(width, PANGO_PIXELS_CEIL(line.width));
    } while (pango_layout_iter_next_line(lines));
    pango_layout_iter_free(lines);
  }

  int top = rc.top;
  // Vertical placement applies only to single-line text. Text 14 high in a rect 30 high with
  // DT_VCENTER gives top = rc.top + 8 and a result of 22.
  if (singleLine && (format & DT_VCENTER)) top = rc.top + (rc.Height() - height) / 2;
  if (singleLine && (format & DT_BOTTOM)) top = rc.bottom - height;
  int result = (singleLine && (format & (DT_VCENTER | DT_BOTTOM))) ? top - rc.top + height : height;

  if (calcOnly) {
    // Only right and bottom change, so the text's box stays anchored at the rectangle's top-left
    // corner.
    rc.right = rc.left + width;
    rc.bottom = rc.top + height;
    return result;
  }

  int left = rc.left;
  // A sized layout already aligns each line within the rectangle's width. Only unsized text is
  // placed by hand, with logical.x removed as in DrawString.
  if (!sized) {
    if (align == 1) left = rc.left + (rc.Width() - width) / 2;
    if (align == 2) left = rc.right - width;
    left -= logical.x;
  }
  cairo_save(cr);
  if (!(format & DT_NOCLIP)) {
    cairo_rectangle(cr, rc.left, rc.top, std::max(rc.Width(), 0), std::max(rc.Height(), 0));
    cairo_clip(cr);
  }
  SetColor(cr, color);
  cairo_move_to(cr, left, top);
  pango_cairo_show_layout(cr, layout.p);
  cairo_restore(cr);
  return result;
}

PangoLayout* TextPainter::NewLayout(PangoContext* context, const std::string& utf8, const MFont& font) {
  // The same layout the painting calls build, with no wrapping, alignment or mnemonic set.
  return MakeLayout(context, utf8, font);
}

CSize TextPainter::GetTextBounds(const MFont& font, const MStringFormat& format, const CString& text) {
  if (font.pixelSize < 1) return {};
  FontSystem& fonts = FontSystem::Instance();
  auto hold = fonts.Lock();
  if (!fonts.Context()) return {};
  LayoutPtr layout(MakeLayout(fonts.Context(), text.ToUtf8(), font));
  pango_layout_set_alignment(layout.p, AlignmentOf(format.align));
  PangoRectangle ink;
  pango_layout_get_extents(layout.p, &ink, nullptr);
  // Ink extents cover only painted pixels, so leading and trailing spaces add nothing; empty text
  // is forced to width 0.
  int width = text.IsEmpty() ? 0 : static_cast<int>(std::ceil(static_cast<double>(ink.width) / PANGO_SCALE));

  DescriptionPtr desc(Describe(font));
  // The height comes from the font's metrics, not from the layout, so it is the same for any text
  // in this font, empty text included.
  PangoFontMetrics* metrics = pango_context_get_metrics(fonts.Context(), desc.p, nullptr);
  int units = pango_font_metrics_get_height(metrics);
  // When the metrics give no positive height, ascent plus descent is used instead.
  if (units <= 0) units = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
  pango_font_metrics_unref(metrics);
  // The classic rounding: a fractional line height gains 4, a whole one 1.
  int whole = units / PANGO_SCALE;
  // Example: 15360 units (exactly 15 px) gives 16; 15500 units gives 15 + 4 = 19.
  int height = whole + (units % PANGO_SCALE != 0 ? 4 : 1);
  return {width, height};
}

}  // namespace Nuvex
