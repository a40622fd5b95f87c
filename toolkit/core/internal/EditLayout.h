#pragma once

// Internal to libNuvex: the text entry's pango layout. It shows the text
// (or one password character per grapheme), answers where an index lies
// and which index lies under a point, and draws the text with its
// selection. Coordinates are the layout's own (0, 0 at its top left).
// Every call takes the font system's lock.

#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

#include "toolkit/core/CRect.h"
#include "toolkit/core/Color.h"
#include "toolkit/core/MFont.h"
#include "toolkit/core/internal/TextBoundaries.h"

// Pango's own declaration, so that this header needs no pango include path.
typedef struct _PangoLayout PangoLayout;

namespace Nuvex {

class EditLayout {
 public:
  struct Settings {
    MFont font;
    bool multiLine = false;
    int wrapWidth = 0;  // multi-line: wrap here (and align within it)
    int align = 0;      // 0 left, 1 centre, 2 right (multi-line)
    char16_t passwordChar = 0;
    friend bool operator==(const Settings& a, const Settings& b) {
      return a.font.family == b.font.family && a.font.pixelSize == b.font.pixelSize && a.font.style == b.font.style &&
             a.multiLine == b.multiLine && a.wrapWidth == b.wrapWidth && a.align == b.align &&
             a.passwordChar == b.passwordChar;
    }
  };

  EditLayout() = default;
  ~EditLayout();
  EditLayout(const EditLayout&) = delete;
  EditLayout& operator=(const EditLayout&) = delete;

  // Lays out `text` afresh; `boundaries` (of the text) is needed only with a
  // password character.
  void Set(std::u16string_view text, const TextBoundaries* boundaries, const Settings& settings);
  const Settings& GetSettings() const { return settings_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int LineHeight() const { return lineHeight_; }
  // The caret at `index`: x, top and height.
  CRect CaretRect(std::size_t index) const;
  // The index under a point (nearest edge of the character there).
  std::size_t IndexAt(int x, int y) const;
  // The shown line holding `index`: [start, end) without its line break.
  void LineBounds(std::size_t index, std::size_t* start, std::size_t* end) const;
  // The index at x on the line above (direction -1) or below (+1); false
  // when there is no such line.
  bool IndexOnAdjacentLine(std::size_t index, int direction, int x, std::size_t* out) const;
  // Draws at (x, y); [selStart, selEnd) on `selBack` in `selText`.
  void Draw(cairo_t* cr, double x, double y, Color text, std::size_t selStart, std::size_t selEnd, Color selBack,
            Color selText) const;

 private:
  int ByteOf(std::size_t index) const;
  std::size_t IndexOfByte(int byte) const;
  void Release();

  PangoLayout* layout_ = nullptr;
  Settings settings_;
  std::vector<int> byteOf_;  // per UTF-16 index, the byte offset in the layout's text
  int width_ = 0;
  int height_ = 0;
  int lineHeight_ = 0;
};

}  // namespace Nuvex
