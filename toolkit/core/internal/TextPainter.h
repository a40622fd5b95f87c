#pragma once

// Internal to libNuvex: text layout and drawing with pango.

#include <cairo.h>
#include <pango/pango.h>

#include <string>

#include "toolkit/core/CRect.h"
#include "toolkit/core/CSize.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Color.h"
#include "toolkit/core/MFont.h"
#include "toolkit/core/MStringFormat.h"

namespace Nuvex {

// The text operations behind MRender. Every call takes the font system's
// lock for its pango work, so any thread may measure; drawing targets
// belong to the thread that paints them.
class TextPainter {
 public:
  // Text in a rectangle with a control's alignment codes and format flags
  // (MStringFormat). Nothing for empty text or a size below 1.
  static void DrawString(cairo_t* cr, const CString& text, const CRect& rc, const MFont& font, Color color,
                         const MStringFormat& format);
  // The size DrawString gives the text in a rectangle `width` wide, rounded
  // up; (0, 0) for empty text.
  static CSize MeasureString(const CString& text, int width, const MFont& font, const MStringFormat& format);

  // Classic DrawText layout (DrawTextFlags.h): draws unless DT_CALCRECT, in
  // which case rc's right and bottom are set to the text's extent instead.
  // Returns the text's height, or with DT_VCENTER/DT_BOTTOM on a single line
  // the distance from rc's top to the text's bottom; 0 for empty text.
  // `cr` may be null with DT_CALCRECT.
  static int DrawText(cairo_t* cr, CRect& rc, const CString& text, Color color, const MFont& font,
                      std::uint32_t format);

  // Width: the ink of the text on one line, rounded up. Height: the font's
  // line height truncated, plus 4 when it had a fraction, else plus 1.
  static CSize GetTextBounds(const MFont& font, const MStringFormat& format, const CString& text);

  // A layout of UTF-8 text in `font` (family fallback, size, style bits),
  // for code that keeps and measures its own layout (the text entry). The
  // caller holds FontSystem's lock and unrefs the layout under it.
  static PangoLayout* NewLayout(PangoContext* context, const std::string& utf8, const MFont& font);
};

}  // namespace Nuvex
