#include "toolkit/core/MControlFont.h"

#include "toolkit/core/Manager.h"

namespace Nuvex {

MControlFont::MControlFont(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled,
                           BOOL responds)
    : MControl(parent, id, rc, visible, enabled, responds),
      title_(title),
      fontName_(Manager::GetFontName()),
      fontSize_(Manager::GetFontWidth()) {}

void MControlFont::DrawControl(HDC&, CRect) {}

void MControlFont::RepaintIfVisible() {
  if (visible_) RequestRepaint(rect_, 1);
}

void MControlFont::SetTextFont(const CString& name) {
  fontName_ = name;
}

void MControlFont::SetTextColor(Color color) {
  textColor_ = color;
}

void MControlFont::SetControlTitle(const char16_t* title) {
  title_ = title;
}

CString MControlFont::GetControlTitle() {
  return title_;
}

void MControlFont::SetTitle(const char16_t* title) {
  SetControlTitle(title);
  RepaintIfVisible();
}

void MControlFont::SetAlignment(UINT horizontal) {
  if (alignment_ == horizontal) return;
  alignment_ = horizontal;
  RepaintIfVisible();
}

void MControlFont::SetVAlignment(UINT vertical) {
  if (vAlignment_ == vertical) return;
  vAlignment_ = vertical;
  RepaintIfVisible();
}

void MControlFont::SetAlignment(UINT horizontal, UINT vertical) {
  if (alignment_ == horizontal && vAlignment_ == vertical) return;
  alignment_ = horizontal;
  vAlignment_ = vertical;
  RepaintIfVisible();
}

void MControlFont::GetAlignment(UINT& horizontal, UINT& vertical) const {
  horizontal = alignment_;
  vertical = vAlignment_;
}

void MControlFont::SetFont(const CString& name, int size, int style) {
  fontName_ = name;
  fontSize_ = size;
  fontStyle_ = style;
}

void MControlFont::SetFontName(const CString& name) {
  fontName_ = name;
}

void MControlFont::SetFontWidth(int size) {
  fontSize_ = size;
}

}  // namespace Nuvex
