#pragma once

#include <memory>

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// The hue bar: a strip of every hue at full saturation and lightness 0.5,
// and a thumb marking the chosen one. The position runs over 0..W - 10
// (W the bar's width) and selects the hue position * 360 / (W - 10), so
// both ends are red. The strip is 3 pixels high at y = height / 2 - 2, one
// column per pixel from x = 5 to x = W - 6 (column x has the hue of
// position x - 5), drawn once per width; the thumb (frame 0 of the
// control's picture, natural size, vertically centred) is centred on the
// column of the position, and shows frame 3, when the strip has it, while
// disabled. A bar 10 pixels wide or less draws nothing and selects red.
//
//   input                  what happens
//   ---------------------  -----------------------------------------------------
//   press on the bar       position = x - left - 5, held within the range; a
//                          press within 10 pixels right of the old position
//                          starts a drag
//   move while dragging    the position follows the pointer
//   release after a press  the drag ends; Click (0)
//   wheel, one notch       2 pixels (direction 1 to the left); when the
//                          position moved, Click (0)
//
// A position changed by the pointer or the wheel makes the selected colour
// the hue at the position (alpha 255). Setters never notify.
class NUVEX_API PaletteBar : public MControlFont {
 public:
  static constexpr int kInitialPosition = 180;
  static constexpr int kMargin = 5;
  static constexpr int kWheelStep = 2;
  static constexpr int kStripHeight = 3;

  PaletteBar(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled);
  ~PaletteBar() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rc) override;
  void SetControlVisible(int visible) override;
  void SetControlEnabled(int enabled) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;
  int OnControlScroll(int bar, UINT direction, CPoint pt) override;

  // The selected colour as COLORREF (0x00BBGGRR): the hue at the position
  // with 0xFF in the top byte, or exactly what SetSelectColor stored.
  COLORREF GetSelectColor() const { return selectColor_; }
  // Stores the colour as given and moves the position, silently, to the
  // column nearest its hue (a grey has hue 0). Repaints.
  void SetSelectColor(COLORREF color);
  // The colour of the position's hue at saturation s / 200 (s held within
  // 0..200) and lightness 0.5, as COLORREF with 0xFF in the top byte.
  COLORREF PaletteHSLToRGB(int saturation) const;

  // Pixels from the usable start, 0..GetUsableWidth().
  int GetPosition() const { return position_; }
  // W - 10, 0 for a bar of 10 pixels or less.
  int GetUsableWidth() const;
  BOOL IsDragging() const { return dragging_; }

  // The hue bar's colour conversion: hue in degrees (any value; taken modulo
  // 360), saturation and lightness in 0..1, to COLORREF with 0xFF in the top
  // byte. Channels are rounded to the nearest value; saturation 0 gives the
  // grey lightness * 255.
  static COLORREF HslToColorRef(double hue, double saturation, double lightness);
  // The hue of a COLORREF in degrees, 0..360 (0 for greys).
  static double HueOf(COLORREF color);

 private:
  double HueAt(int position) const;
  // Sets the position (held within the range); true when it changed. The
  // selected colour becomes the hue there.
  bool MoveTo(int position);
  void Repaint();
  void DrawFace(MGraphics& g, const CRect& face);
  // The strip for the current width, made again when the width changed.
  MDC* Strip();

  int position_ = kInitialPosition;
  BOOL dragging_ = 0;
  bool held_ = false;  // a press of ours waits for its release
  COLORREF selectColor_ = 0;
  bool colorFromHue_ = true;  // false while the colour SetSelectColor stored holds
  std::unique_ptr<MDC> strip_;
};

}  // namespace Nuvex
