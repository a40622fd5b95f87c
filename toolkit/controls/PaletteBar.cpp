/*
 * Implements the hue bar. position_ picks a hue along the usable width, MoveTo turns a new
 * position into the selected colour, and the input handlers feed MoveTo and send Click. The colour
 * can instead come from SetSelectColor, and colorFromHue_ records which source holds it, so that a
 * resize or an unmoved press knows whether to recompute it. Painting blits a strip of all hues,
 * cached per width, and then draws the thumb frame over it.
 */
#include "toolkit/controls/PaletteBar.h"

#include <algorithm>
#include <cmath>

#include "toolkit/controls/internal/ButtonStrip.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

namespace {
constexpr int kDisabledFrame = 3;
constexpr int kDragReach = 10;  // a press this far right of the position grabs the thumb
constexpr int kMaxSaturation = 200;

int Channel(double unit) {
  // Rounds to the nearest value and then clamps, so 0.5 becomes lround(127.5) = 128, and a sum
  // slightly outside 0..1 still lands in 0..255.
  return static_cast<int>(std::clamp(std::lround(unit * 255.0), 0L, 255L));
}

// COLORREF 0x00BBGGRR to opaque premultiplied ARGB.
std::uint32_t OpaquePixel(COLORREF color) {
  return 0xFF000000u | ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
}  // namespace

PaletteBar::PaletteBar(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled)
    : MControlFont(parent, id, rc, u"", visible, enabled, 1) {
  // The initial position 180 is held within a narrower bar. A bar 100 wide has a usable width of
  // 90, so the position becomes 90 and the hue 360, which is red.
  position_ = std::min(position_, GetUsableWidth());
  selectColor_ = PaletteHSLToRGB(kMaxSaturation);
}

PaletteBar::~PaletteBar() = default;

// --- colours ----------------------------------------------------------------------------------

COLORREF PaletteBar::HslToColorRef(double hue, double saturation, double lightness) {
  double h = std::isfinite(hue) ? std::fmod(hue, 360.0) : 0.0;
  if (h < 0) h += 360.0;
  double s = std::clamp(saturation, 0.0, 1.0);
  double l = std::clamp(lightness, 0.0, 1.0);
  // Worked example for hue 120, saturation 1 and lightness 0.5: chroma is 1, sector is 2, second
  // is 0, row {0, 1, 0} is chosen and m is 0. The result is 0xFF00FF00, green in the 0x00BBGGRR
  // layout.
  double chroma = (1.0 - std::fabs(2.0 * l - 1.0)) * s;
  double sector = h / 60.0;
  double second = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
  // Red, green and blue before the lightness, by the sixth of the circle.
  const double parts[6][3] = {{chroma, second, 0}, {second, chroma, 0}, {0, chroma, second},
                              {0, second, chroma}, {second, 0, chroma}, {chroma, 0, second}};
  const double* rgb = parts[std::clamp(static_cast<int>(sector), 0, 5)];
  double m = l - chroma / 2.0;
  return 0xFF000000u | (static_cast<COLORREF>(Channel(rgb[2] + m)) << 16) |
         (static_cast<COLORREF>(Channel(rgb[1] + m)) << 8) | static_cast<COLORREF>(Channel(rgb[0] + m));
}

double PaletteBar::HueOf(COLORREF color) {
  double r = (color & 0xFF) / 255.0;
  double g = ((color >> 8) & 0xFF) / 255.0;
  double b = ((color >> 16) & 0xFF) / 255.0;
  double high = std::max({r, g, b});
  double delta = high - std::min({r, g, b});
  if (delta <= 0) return 0;
  double hue = 0;
  if (high == r) {
    // fmod keeps the sign of a negative ratio. For magenta (r = b = 1, g = 0) this line gives -60,
    // which the final return turns into 300.
    hue = 60.0 * std::fmod((g - b) / delta, 6.0);
  } else if (high == g) {
    hue = 60.0 * ((b - r) / delta + 2.0);
  } else {
    hue = 60.0 * ((r - g) / delta + 4.0);
  }
  return hue < 0 ? hue + 360.0 : hue;
}

int PaletteBar::GetUsableWidth() const {
  return std::max(rect_.Width() - 2 * kMargin, 0);
}

double PaletteBar::HueAt(int position) const {
  int usable = GetUsableWidth();
  return usable < 1 ? 0.0 : position * 360.0 / usable;
}

COLORREF PaletteBar::PaletteHSLToRGB(int saturation) const {
  return HslToColorRef(HueAt(position_), std::clamp(saturation, 0, kMaxSaturation) / double(kMaxSaturation), 0.5);
}

void PaletteBar::SetSelectColor(COLORREF color) {
  selectColor_ = color;
  colorFromHue_ = false;
  int usable = GetUsableWidth();
  // With a usable width of 200, a colour of hue 90 gives lround(90 * 200 / 360) = 50, and a grey
  // goes to position 0.
  position_ = usable < 1 ? 0 : std::clamp(static_cast<int>(std::lround(HueOf(color) * usable / 360.0)), 0, usable);
  Repaint();
}

// --- position ---------------------------------------------------------------------------------

bool PaletteBar::MoveTo(int position) {
  position = std::clamp(position, 0, GetUsableWidth());
  bool moved = position != position_;
  position_ = position;
  // An unmoved position still replaces a colour stored by SetSelectColor with the hue at that
  // position. The return value says only whether the position moved, and the wheel handler uses it
  // to decide whether to send Click.
  if (moved || !colorFromHue_) {
    selectColor_ = PaletteHSLToRGB(kMaxSaturation);
    colorFromHue_ = true;
    Repaint();
  }
  return moved;
}

void PaletteBar::Repaint() {
  update_ = 0;
  RepaintIfVisible();
}

void PaletteBar::SetControlRect(CRect rc) {
  // The base stores the new rectangle first, so GetUsableWidth below already sees the new width.
  // Only a colour taken from the hue follows the clamped position; a stored colour is kept. Strip
  // rebuilds the cached strip on the next draw.
  MControlFont::SetControlRect(rc);
  position_ = std::min(position_, GetUsableWidth());
  if (colorFromHue_) selectColor_ = PaletteHSLToRGB(kMaxSaturation);
  update_ = 0;
}

void PaletteBar::SetControlVisible(int visible) {
  MControlFont::SetControlVisible(visible);
  // Clearing held_ makes a later release return without sending Click, so a press on a bar that
  // was then hidden or disabled never reports a choice.
  if (!visible) {
    held_ = false;
    dragging_ = 0;
  }
}

void PaletteBar::SetControlEnabled(int enabled) {
  MControlFont::SetControlEnabled(enabled);
  if (!enabled) {
    held_ = false;
    dragging_ = 0;
  }
  update_ = 0;
}

// --- input ------------------------------------------------------------------------------------

int PaletteBar::OnControlLButtonDown(UINT, CPoint pt) {
  if (!enabled_ || !rect_.PtInRect(pt)) return 0;
  int x = pt.x - rect_.left;
  held_ = true;
  // The thumb is centred on column kMargin + position in bar coordinates, so x in
  // position..position + 10 covers the thumb plus or minus 5. For example, with position 48, a
  // press at x from 48 to 58 starts a drag.
  dragging_ = x >= position_ && x <= position_ + kDragReach ? 1 : 0;
  // MoveTo clamps the value, so a press in either margin selects that end.
  MoveTo(x - kMargin);
  return 1;
}

int PaletteBar::OnControlMouseMove(UINT, CPoint pt) {
  // While dragging, the position follows the pointer even outside the bar, clamped to the ends.
  // Otherwise the bar claims the pointer only while it is over the bar.
  if (dragging_) {
    MoveTo(pt.x - rect_.left - kMargin);
    return 1;
  }
  return rect_.PtInRect(pt) ? 1 : 0;
}

int PaletteBar::OnControlLButtonUp(UINT, CPoint) {
  if (!held_) return 0;
  held_ = false;
  dragging_ = 0;
  // Also when the pointer left the bar: the position it shows was chosen.
  SendMessageW(Click, 0, 0);
  return 1;
}

int PaletteBar::OnControlScroll(int, UINT direction, CPoint) {
  if (!enabled_) return 0;
  int target = position_ + (direction == 1 ? -kWheelStep : kWheelStep);
  // A wheel step shows another colour: the program hears of it as of a click.
  if (MoveTo(target)) SendMessageW(Click, 0, 0);
  return 1;
}

// --- painting ---------------------------------------------------------------------------------

MDC* PaletteBar::Strip() {
  int usable = GetUsableWidth();
  if (usable < 1) return nullptr;
  // The cache is checked only against the width, because the height is always kStripHeight.
  if (strip_ && strip_->Width() == usable) return strip_.get();
  strip_ = std::make_unique<MDC>(usable, kStripHeight);
  for (int x = 0; x < usable; ++x) {
    strip_->Fill(CRect(x, 0, x + 1, kStripHeight), OpaquePixel(HslToColorRef(x * 360.0 / usable, 1.0, 0.5)));
  }
  return strip_.get();
}

void PaletteBar::DrawControl(HDC& hdc, CRect clip) {
  DrawCachedFace(hdc, clip, 1, 0, [this](MGraphics& g, const CRect& face, int) { DrawFace(g, face); });
}

void PaletteBar::DrawFace(MGraphics& g, const CRect& face) {
  MDC* strip = Strip();
  if (strip == nullptr) return;  // too narrow for a single column
  MDC& dc = g.GetDC();
  // The blit is cut to the face, and the source is offset by whatever was cut off at the left and
  // top of the target.
  const int stripTop = face.top + face.Height() / 2 - 2;
  CRect target(face.left + kMargin, stripTop, face.left + kMargin + strip->Width(), stripTop + kStripHeight);
  CRect shown;
  if (shown.IntersectRect(target, face)) {
    MRender::BitBlt(&dc, shown.left, shown.top, shown.Width(), shown.Height(), strip, shown.left - target.left,
                    shown.top - target.top);
  }
  CRect source;
  // The disabled frame is used only when the picture strip actually holds frame 3; otherwise frame
  // 0 is drawn while disabled as well.
  int frame = !enabled_ && ButtonStrip::FrameSource(image_, frameWidth_, frameHeight_, kDisabledFrame, source)
                  ? kDisabledFrame
                  : 0;
  CPoint at{face.left + kMargin + position_ - frameWidth_ / 2, face.top + (face.Height() - frameHeight_) / 2};
  ButtonStrip::DrawNatural(g, image_, frameWidth_, frameHeight_, frame, at);
}

}  // namespace Nuvex
