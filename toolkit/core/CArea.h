#pragma once

#include "toolkit/core/Color.h"
#include "toolkit/core/MControl.h"

namespace Nuvex {

// A translucent panel or a frame. The fill colour is drawn with alpha 254.
//
//   transparency (start, end)  drawing
//   -------------------------  ---------------------------------------------
//   either not 0               the fill faded over what lies beneath, from
//                              (100 - start) % opacity at the top (left) to
//                              (100 - end) % at the bottom (right)
//   both 0, frame on           the frame colour, then the fill inset by 1
//   both 0, frame off          the fill over the whole area
//
// The defaults (white, 80, 80) give a uniform translucent white.
class NUVEX_API CArea : public MControl {
 public:
  static constexpr COLORREF kDefaultColor = 0xFFFFFF;
  static constexpr Color kDefaultFrameColor{0xFE050505};

  CArea(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled);

  void DrawControl(HDC& hdc, CRect clip) override;
  // Each stores and repaints.
  void SetTransparent(int start, int end, COLORREF color);
  void SetFrame(BOOL on, Color color, int = 0);
  // 1 fades top to bottom, 0 left to right.
  void SetDirection(int vertical);

  COLORREF GetColor() const { return color_; }
  int GetStartTransparency() const { return start_; }
  int GetEndTransparency() const { return end_; }
  BOOL HasFrame() const { return frame_; }

 private:
  void Changed();
  void DrawFace(MDC& dc, const CRect& face) const;

  COLORREF color_ = kDefaultColor;
  int vertical_ = 1;
  int start_ = 80;
  int end_ = 80;
  BOOL frame_ = 0;
  Color frameColor_ = kDefaultFrameColor;
};

}  // namespace Nuvex
