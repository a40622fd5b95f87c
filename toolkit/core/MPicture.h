#pragma once

#include <memory>

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// Show modes of MPicture: how the first frame (or a chosen part) of the
// picture covers the control.
enum enumShowMode : int {
  ShowModeNatural = 0,   // own size, placed by the alignment
  ShowModeTile = 1,      // repeated from the top-left corner, cut at the edges
  ShowModeStretch = 2,   // stretched over the control
  ShowModeFrame = 3,     // nine-slice with one corner size
  ShowModeFrameMID = 4,  // nine-slice with four margins
  ShowModeCustom = 5,    // the custom source rectangle stretched
};

// A picture or background. Draws nothing without a picture, and nothing of
// its title. Mode 0 places the frame left (0), right (2) or centred (any
// other value), and top (0), bottom (8) or centred (any other value).
class NUVEX_API MPicture : public MControlFont {
 public:
  MPicture(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled);
  ~MPicture() override;

  void DrawControl(HDC& hdc, CRect clip) override;

  // Loads a file of the skin folder as this picture's own image (frames
  // below 1 count as 1), replacing the previous one, and repaints, also
  // when loading failed (then no picture is left). 1 when loaded.
  int SetImage(const char16_t* fileName, int frames) override;
  using MControlFont::SetImage;
  // 0 when the mode is already set (mode 3: with the same corner), else
  // stores it and the corner and repaints: 1.
  int SetShowMode(enumShowMode mode, int corner = 4);
  // Mode 4 with these margins; repaints. 1.
  int SetShowModeMID(int left, int top, int right, int bottom);
  // The part of the picture mode 5 shows; kept without a repaint.
  void SetCustomRect(CRect rc) { customRect_ = rc; }

  int GetShowMode() const { return mode_; }
  int GetCorner() const { return corner_; }
  CRect GetCustomRect() const { return customRect_; }

 private:
  void DrawFace(MGraphics& g, const CRect& face) const;
  void DrawTiles(MGraphics& g, const CRect& face) const;

  std::unique_ptr<MImage> owned_;
  int mode_ = ShowModeNatural;
  int corner_ = 4;
  int marginLeft_ = 0;
  int marginTop_ = 0;
  int marginRight_ = 0;
  int marginBottom_ = 0;
  CRect customRect_;
};

}  // namespace Nuvex
