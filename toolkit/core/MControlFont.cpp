/*
 * Draws a text title with a chosen font, colour and alignment, and holds an image strip cut into
 * frames. DrawControl paints through the cached face and calls DrawTitle, which builds the font,
 * colour and string format from the stored fields. The font and colour setters only clear update_,
 * so their change appears on the next paint. The title and alignment setters repaint at once when
 * the control is visible. Both SetImage overloads register the picture with the manager's image
 * cache and pass the result to TakeImage, which stores the image, the frame size and the frame
 * count.
 */
#include "toolkit/core/MControlFont.h"

#include <algorithm>

#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/PaintManager.h"

namespace Nuvex {

// The font name and size start from the toolkit-wide values that Manager returns, so each new
// control begins with the default font.
MControlFont::MControlFont(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled,
                           BOOL responds)
    : MControl(parent, id, rc, visible, enabled, responds),
      title_(title),
      fontName_(Manager::GetFontName()),
      fontSize_(Manager::GetFontWidth()) {}

void MControlFont::DrawControl(HDC& hdc, CRect clip) {
  // The title fills whatever face rectangle the cache hands in; the lambda ignores the int
  // argument.
  DrawCachedFace(hdc, clip, 1, 0, [this](MGraphics& g, const CRect& face, int) { DrawTitle(g, face); });
}

MFont MControlFont::GetTitleFont() const {
  // Without a manager, or for a name the registry lacks, family is null. FromFamily then leaves
  // the family name empty, which draws with the default family.
  const MFontFamily* family = manager_ != nullptr ? manager_->FindTempFont(fontName_) : nullptr;
  return MFont::FromFamily(family, fontSize_, fontStyle_);
}

MFont MControlFont::GetGDIFont() const {
  constexpr int kFaceNameMax = 31;  // the classic face name field holds 32 with its terminator
  // A 40-character name becomes its first 31 characters; a name of 31 characters or fewer is kept
  // whole.
  CString face = fontName_.GetLength() > kFaceNameMax ? fontName_.Left(kFaceNameMax) : fontName_;
  // The strikeout bit is masked off: style 9 (bold plus strikeout) becomes 1.
  return MFont{face, fontSize_, fontStyle_ & (FontStyleBold | FontStyleItalic | FontStyleUnderline)};
}

MStringFormat MControlFont::GetStringFormat() const {
  return MStringFormat{alignment_, vAlignment_, singleLine_ ? StringFormatSingleLine : StringFormatMultiLine};
}

Color MControlFont::GetTitleColor() const {
  return enabled_ ? textColor_ : MRender::DisabledTextColor();
}

void MControlFont::DrawTitle(MGraphics& g, const CRect& rc) const {
  // An empty title returns before any font lookup or string layout.
  if (title_.IsEmpty()) return;
  MRender::DrawString(g, title_, rc, GetTitleFont(), GetTitleColor(), GetStringFormat());
}

// With no manager it returns 0 and the current image stays. The empty name passed on keeps
// imageName_ unchanged.
int MControlFont::SetImage(UINT resourceId, const CString&, int frames) {
  if (manager_ == nullptr) return 0;
  // The toolkit's pictures are all PNG, so the type names nothing else.
  return TakeImage(manager_->AddImgResInfo(resourceId, u"PNG", frames, 0), CString(), frames);
}

int MControlFont::SetImage(const char16_t* fileName, int frames) {
  // A null file name returns 0 before a CString is built from it.
  if (manager_ == nullptr || fileName == nullptr) return 0;
  CString name(fileName);
  return TakeImage(manager_->AddImgResInfo(name, frames), name, frames);
}

int MControlFont::TakeImage(const ImgResInfo* info, const CString& name, int frames, bool repaint) {
  // A failed load changes nothing, so the previous image, frame size and count all remain.
  if (info == nullptr || info->image == nullptr) return 0;
  image_ = info->image;
  frameWidth_ = info->frameWidth;
  frameHeight_ = info->frameHeight;
  // A count of 0 or below becomes 1 (for example, -3 gives 1), so frames_ is never less than 1.
  frames_ = std::max(frames, 1);
  // Resource loads pass an empty name and keep the last file name.
  if (!name.IsEmpty()) imageName_ = name;
  update_ = 0;
  if (repaint) RepaintIfVisible();
  return 1;
}

void MControlFont::RepaintIfVisible() {
  if (visible_) RequestRepaint(rect_, 1);
}

void MControlFont::SetTextFont(const CString& name) {
  fontName_ = name;
  update_ = 0;
}

void MControlFont::SetTextColor(Color color) {
  textColor_ = color;
  update_ = 0;
}

void MControlFont::SetControlTitle(const char16_t* title) {
  // Stores only; SetTitle is the variant that also repaints.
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
  // Leaving early when nothing changed avoids a needless repaint.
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

// Like the other font setters, this waits for the next paint instead of requesting one.
void MControlFont::SetFont(const CString& name, int size, int style) {
  fontName_ = name;
  fontSize_ = size;
  fontStyle_ = style;
  update_ = 0;
}

void MControlFont::SetFontName(const CString& name) {
  fontName_ = name;
  update_ = 0;
}

void MControlFont::SetFontWidth(int size) {
  fontSize_ = size;
  update_ = 0;
}

}  // namespace Nuvex
