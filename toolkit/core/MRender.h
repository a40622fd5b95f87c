#pragma once

#include <memory>

#include "toolkit/core/CPoint.h"
#include "toolkit/core/CRect.h"
#include "toolkit/core/CSize.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Color.h"
#include "toolkit/core/Forward.h"
#include "toolkit/core/MFont.h"
#include "toolkit/core/MImage.h"
#include "toolkit/core/MStringFormat.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

class MGraphics;

// The toolkit's drawing operations; controls compose these and never call
// the drawing library themselves. Coordinates are buffer pixels.
//
// Two kinds of target: MGraphics (anti-aliased pictures, shapes and text,
// clipped by the session's clip) and a bare buffer (HDC: copies, fills,
// blends and classic text layout). Every operation draws nothing for empty
// rectangles, missing images, sizes below 1 and fully transparent colours.
// UI thread only, except the loaders and GetTextBounds, which any thread
// may call.
class NUVEX_API MRender {
 public:
  MRender() = delete;

  // A window-system colour as an ARGB drawing colour: alpha 254, which is
  // how the toolkit has always drawn them.
  static Color ArgbFromColorRef(COLORREF colorRef);

  // PNG pictures; null when the file is missing, empty, truncated or not a
  // PNG. Backslashes in the path are folder separators.
  static std::unique_ptr<MImage> LoadImageFromFile(const CString& path);
  // The same, scaled to width x height; a size of 0 (or less) keeps the
  // picture's own size along that axis.
  static std::unique_ptr<MImage> LoadImageFromFileEx(const CString& path, int width, int height);

  // The source rectangle (srcX, srcY, srcW, srcH) of the image scaled onto
  // dest.
  static void DrawImage(MGraphics& g, const MImage* image, const CRect& dest, int srcX, int srcY, int srcW, int srcH);
  // Nine-slice: the corner x corner squares of the source copied unscaled
  // to dest's corners, the edges stretched along dest's sides, the centre
  // over the rest. A dest smaller than two corners gets overlapping corners
  // and no centre.
  static void DrawImageFrame(MGraphics& g, const MImage* image, const CRect& dest, int srcX, int srcY, int srcW,
                             int srcH, int corner);
  // Nine-slice with separate margins.
  static void DrawImageFrameMID(MGraphics& g, const MImage* image, const CRect& dest, int srcX, int srcY, int srcW,
                                int srcH, int left, int top, int right, int bottom);

  // A rounded rectangle (corners of the given radius, at most half the
  // shorter side), filled and then outlined with a pen centred on its edge.
  static void DrawRoundRectange(MGraphics& g, int x, int y, int width, int height, int radius, Color pen,
                                float penWidth, Color fill);
  static void DrawRoundRectange(MGraphics& g, int x, int y, int width, int height, int radius, Color fill);

  // Text of a text control (MStringFormat: alignment codes and flags).
  // Disabled controls pass DisabledTextColor().
  static void DrawString(MGraphics& g, const CString& text, const CRect& rc, const MFont& font, Color color,
                         const MStringFormat& format);
  static constexpr Color DisabledTextColor() { return Color(0xFF808080); }
  // The size DrawString gives `text` in a rectangle `width` pixels wide
  // (wrapped there unless the format says not to), rounded up; (0, 0) for
  // empty text.
  static CSize MeasureString(const CString& text, int width, const MFont& font, const MStringFormat& format);

  // Classic DrawText layout with the flags of DrawTextFlags.h, drawn opaque
  // in `color` and clipped to rc unless DT_NOCLIP. With DT_CALCRECT nothing
  // is drawn (dc may then be null) and rc's right and bottom are set to the
  // text's extent. Returns the text's height (with DT_VCENTER or DT_BOTTOM
  // on a single line: from rc's top to the text's bottom); 0 for empty text.
  static int DrawTextW(HDC dc, CRect& rc, const CString& text, COLORREF color, const MFont& font, UINT format);

  // Width: the ink of the text on one line, rounded up. Height: the font's
  // line height truncated, plus 4 when it had a fraction, else plus 1.
  static CSize GetTextBounds(const MFont& font, const MStringFormat& format, const CString& text);

  // Opaque fill (alpha 255) of (x, y, cx, cy).
  static void FillSolidRect(HDC dc, int x, int y, int cx, int cy, COLORREF colorRef);
  // Plain copy of (srcX, srcY, cx, cy) of src to (x, y) of dest, cut to both
  // buffers; dest and src may be the same buffer.
  static void BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int srcX, int srcY);
  // Fill blended over the buffer (ARGB, not premultiplied).
  static void DrawColor(HDC dc, const CRect& rc, Color argb);
  // Two-colour gradient from `from` to `to`, top to bottom when vertical,
  // else left to right, blended with the colours' average alpha. `steps`
  // sizes the solid bands drawn should the smooth gradient be unavailable.
  static void DrawGradient(HDC dc, const CRect& rc, Color from, Color to, bool vertical, int steps);

  // src blended onto dest row by row (column by column for the horizontal
  // form) with an opacity going linearly from (100 - fromPct) % at the first
  // row to (100 - toPct) % at the last; percentages are held within 0..100.
  // srcRc is scaled onto destRc. Returns 1 when drawn, 0 for empty
  // rectangles or buffers.
  static int DrawVerticalTransition(HDC dest, HDC src, const CRect& destRc, const CRect& srcRc, int fromPct, int toPct);
  static int DrawHorizontalTransition(HDC dest, HDC src, const CRect& destRc, const CRect& srcRc, int fromPct,
                                      int toPct);
  // The per-row (per-column) opacity of a transition over `rows` rows:
  // row i of rows. 0 when rows < 1.
  static int TransitionAlpha(int fromPct, int toPct, int rows, int row);

  // Where a cx x cy box goes in rc: horizontally 0 left, 1 centred,
  // 2 right; vertically 0 top, 4 centred, 8 bottom.
  static CPoint GetOriginPoint(const CRect& rc, int cx, int cy, UINT hAlign, UINT vAlign);
};

}  // namespace Nuvex
