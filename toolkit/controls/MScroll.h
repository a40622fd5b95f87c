#pragma once

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// A skinned scroll bar: a position in 0..range shown as a thumb on a track.
// The page (what one screen of content is worth) follows the bar's length
// unless set; the bar shows and takes input only while the page is smaller
// than the range. Dragging the thumb or pressing the track moves the
// position and sends PositionChanged(position) to the parent. Its strip
// has three frames: track, hovered thumb, thumb.
class NUVEX_API MScroll : public MControlFont {
 public:
  static constexpr int kMinThumb = 100;
  static constexpr int kCap = 6;  // the unstretched ends of track and thumb

  // range, position, page and step; page and step only when not 0 (a page
  // given here stops the automatic page). The position is clamped into
  // 0..range, so a relayout passes (range, position, 0, 0) to keep it.
  void SetScrollInfo(int range, int position, int page, int step);
  // A new extent: with the automatic page the position starts over at 0.
  void SetScrollMaxRange(int range);
  void SetScrollSize(int page, int step);
  void SetScrollCurrentPos(int position);
  // The thumb to the end.
  void SetScrollFinalPos();
  // position +/- rows x step, clamped; 1 when the position changed.
  int ScrollRow(int rows);
  int GetScrollMaxRange() const { return range_; }
  int GetScrollCurrentPos() const { return position_; }
  int GetScrollPage() const { return page_; }
  int GetScrollStep() const { return step_; }
  // Set while a drag or page jump moves the position (during PositionChanged).
  BOOL IsChangeing() const { return changing_; }
  BOOL IsActive() const { return active_; }
  CRect GetThumbRect() const { return thumb_; }
  bool IsVertical() const { return vertical_; }

  // Moves the thumb by up to `pixels` along the bar (held on the track),
  // takes the position from it and notifies; returns the distance moved.
  virtual int MoveRange(int pixels);

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rc) override;
  int OnCheckMouseResponse(UINT flags, CPoint pt) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;

 protected:
  MScroll(MObject* parent, UINT id, CRect rc, BOOL visible, bool vertical);

 private:
  enum DragState { kNone = 0, kHover = 1, kDragging = 2 };

  // Page, active flag and thumb from range, position and the bar's length.
  void Layout();
  int Length() const;
  int Start() const;
  int Along(CPoint pt) const { return vertical_ ? pt.y : pt.x; }
  int ThumbStart() const { return vertical_ ? thumb_.top : thumb_.left; }
  void PlaceThumb(int start, int length);
  void DrawStrip(MGraphics& g, const CRect& dest, int frame) const;

  bool vertical_;
  int range_ = 1000;
  int position_ = 0;
  int page_ = 0;
  bool autoPage_ = true;
  int step_ = 10;
  BOOL active_ = 0;
  int dragState_ = kNone;
  CRect thumb_;
  int thumbLength_ = 0;
  int anchor_ = -1;
  BOOL changing_ = 0;
};

}  // namespace Nuvex
