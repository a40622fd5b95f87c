#pragma once

#include "toolkit/core/Color.h"
#include "toolkit/core/ImgResInfo.h"
#include "toolkit/core/MControl.h"
#include "toolkit/core/MFont.h"
#include "toolkit/core/MStringFormat.h"

namespace Nuvex {

// A control with a text and a picture strip: title, font name, size and
// style, colour and alignment, and an image of the window's image cache cut
// into frames. Setters that change what is shown ask for a repaint with
// erase (the render cache is drawn again); font and colour setters only
// invalidate the cache, so the next paint of the control picks them up.
class NUVEX_API MControlFont : public MControl {
 public:
  // Font style bits.
  static constexpr int kBold = 1;
  static constexpr int kItalic = 2;
  static constexpr int kUnderline = 4;
  // Horizontal alignment: 0 left, 1 centre, 2 right; vertical: 0 top,
  // 4 centre, 8 bottom.
  static constexpr UINT kAlignLeft = 0;
  static constexpr UINT kAlignCenter = 1;
  static constexpr UINT kAlignRight = 2;
  static constexpr UINT kVAlignTop = 0;
  static constexpr UINT kVAlignCenter = 4;
  static constexpr UINT kVAlignBottom = 8;

  MControlFont(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled, BOOL responds);

  // The face of a plain text control: its title in its rectangle, through
  // the render cache.
  void DrawControl(HDC& hdc, CRect clip) override;

  virtual void SetTextFont(const CString& name);  // the font name only
  virtual void SetTextColor(Color color);
  // The strip from the window's image cache: a picture of the toolkit
  // (resource 101, 102; `type` is "PNG") or a file of the skin folder.
  // Stores image, frame size and `frames` and repaints when visible: 1.
  // Without a manager or a picture: 0, and the previous image stays.
  virtual int SetImage(UINT resourceId, const CString& type, int frames);
  virtual int SetImage(const char16_t* fileName, int frames);
  virtual void SetControlTitle(const char16_t* title);
  virtual CString GetControlTitle();

  // Stores the title and repaints when visible.
  void SetTitle(const char16_t* title);
  CString GetTitle() { return GetControlTitle(); }
  // Each does nothing when the value is unchanged, else stores it and
  // repaints when visible.
  void SetAlignment(UINT horizontal);
  void SetVAlignment(UINT vertical);
  void SetAlignment(UINT horizontal, UINT vertical);
  void GetAlignment(UINT& horizontal, UINT& vertical) const;
  UINT GetAlignment() const { return alignment_; }
  void SetFont(const CString& name, int size, int style);
  void SetFontName(const CString& name);
  void SetFontWidth(int size);
  void SetTextRenderingHint(int hint) { renderingHint_ = hint; }

  const CString& GetFontName() const { return fontName_; }
  int GetFontWidth() const { return fontSize_; }
  int GetFontStyle() const { return fontStyle_; }
  Color GetTextColor() const { return textColor_; }
  UINT GetVAlignment() const { return vAlignment_; }
  int GetTextRenderingHint() const { return renderingHint_; }
  const CString& GetImageName() const { return imageName_; }
  int GetFrameCount() const { return frames_; }
  // The cached picture (owned by the window's cache), null when none.
  MImage* GetImage() const { return image_; }
  int GetFrameWidth() const { return frameWidth_; }
  int GetFrameHeight() const { return frameHeight_; }
  // Single-line text is neither wrapped nor clipped at word boundaries.
  void SetSingleLine(BOOL single) { singleLine_ = single; }
  BOOL IsSingleLine() const { return singleLine_; }

  // --- drawing the title ------------------------------------------------------
  // The font of the title: the family the window's font registry has for
  // the font name (none without a manager or for an unknown name, which
  // draws with the default family), the size in pixels and the style bits.
  MFont GetTitleFont() const;
  // The font for classic text layout (MRender::DrawTextW): the font name
  // cut to 31 characters, the size and the bold, italic and underline bits.
  MFont GetGDIFont() const;
  // Alignment codes, and flags 0x1800 for a single line or 0x4800 for
  // wrapped lines.
  MStringFormat GetStringFormat() const;
  // The text colour, or 0xFF808080 while disabled.
  Color GetTitleColor() const;
  // The title in rc with the above; nothing for an empty title.
  void DrawTitle(MGraphics& g, const CRect& rc) const;

 protected:
  void RepaintIfVisible();
  // Takes a loaded strip as the face; `repaint` shows it at once.
  int TakeImage(const ImgResInfo* info, const CString& name, int frames, bool repaint = true);

  CString title_;
  CString fontName_;
  CString imageName_;
  int fontSize_;
  Color textColor_{0xFFFFFFFF};
  int fontStyle_ = 0;
  UINT alignment_ = kAlignLeft;
  UINT vAlignment_ = kVAlignCenter;
  int renderingHint_ = 5;  // clear-type, grid-fitted
  int frames_ = 4;
  MImage* image_ = nullptr;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  BOOL singleLine_ = 0;
};

}  // namespace Nuvex
