#pragma once

#include "toolkit/core/Color.h"
#include "toolkit/core/MControl.h"

namespace Nuvex {

// A control with a text: title, font name, size and style, colour and
// alignment. The text itself is drawn by the painter; this class keeps what
// the painter needs and asks for a repaint when any of it changes.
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

  // The face of a plain text control is its text, which the painter draws;
  // until then it draws nothing of its own.
  void DrawControl(HDC& hdc, CRect clip) override;

  virtual void SetTextFont(const CString& name);  // the font name only
  virtual void SetTextColor(Color color);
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
  // Single-line text is neither wrapped nor clipped at word boundaries.
  void SetSingleLine(BOOL single) { singleLine_ = single; }
  BOOL IsSingleLine() const { return singleLine_; }

 protected:
  void RepaintIfVisible();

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
  BOOL singleLine_ = 0;
};

}  // namespace Nuvex
