#pragma once

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// A horizontal slider over minimum..maximum (0..10 until SetRange). Its
// value is minimum + offset, the offset running over 0..maximum - minimum.
// The track runs across the slider, inset by half a thumb-picture frame at
// each end (15 pixels without a thumb picture); the thumb, 30 pixels wide
// and as high as the slider, is centred on the track at the offset's share
// of it. A range that is empty or reversed (minimum >= maximum) keeps the
// offset at 0.
//
//   input                  what happens
//   ---------------------  -----------------------------------------------------
//   press on the thumb     drag starts (state 2); the thumb moves to the pointer
//   press elsewhere        the thumb jumps to the pointer; a drag starts when
//                          the thumb is then under it
//   move while dragging    the thumb follows the pointer
//   tick while dragging    at most one every 60 ms: the pointer position is read
//                          and followed, so the thumb keeps up with a pointer
//                          outside the slider or the window
//   release after a press  drag ends; state 1 over the thumb, else 0; Click (0),
//                          whether or not the value changed
//
// Every move of the thumb by the pointer sends PositionChanged with the new
// value as wParam. Setters never notify. The slider asks for ticks of the
// window's shared timer only between press and release, so an idle slider
// costs nothing. Disabling or hiding it ends a drag without a notification.
//
// Painting: a 2-pixel line in 0xFF394451 across the vertical centre, 15
// pixels in from each end; with a thumb picture and a non-empty range, the
// line up to the thumb centre in the selection colour and frame 0 of the
// picture stretched to a 30 x 30 square on the thumb (frame 3, when the
// strip has it, while disabled; the filled part is then grey).
class NUVEX_API MSlider : public MControlFont {
 public:
  static constexpr int kThumbSize = 30;
  static constexpr UINT kDragTickMs = 60;
  static constexpr Color kLineColor{0xFF394451};

  MSlider(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);
  ~MSlider() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  void SetControlRect(CRect rc) override;
  void SetControlVisible(int visible) override;
  void SetControlEnabled(int enabled) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;
  int OnControlTimer() override;

  // The track picture (kept, not drawn) and, as with every slider given a
  // picture, the registration for the window's shared timer. 1 when the
  // picture was taken, 0 without a manager or picture (the old one stays).
  int SetImage(const char16_t* fileName, int frames) override;
  using MControlFont::SetImage;
  // The thumb picture: a 4-frame strip of the skin folder. Its frame width
  // sets the track's insets. 1, or 0 without a manager or picture (the old
  // one stays). Repaints.
  int SetThumbImage(const char16_t* fileName);

  // Silent. A value below the minimum changes nothing; above the maximum it
  // puts the thumb at the end (offset maximum - minimum).
  void SetProgress(int value);
  // minimum + offset.
  int GetProgress() const;
  // Silent. Keeps the value where it lies inside the new range, else moves
  // it to the nearer end.
  void SetRange(int minimum, int maximum);
  int GetMinimum() const { return minimum_; }
  int GetMaximum() const { return maximum_; }
  int GetOffset() const { return offset_; }

  // The offset for the pointer at pt.x (nearest step, held within the
  // range). When it differs: the thumb moves, the slider repaints and
  // PositionChanged(minimum + offset) is sent. Returns the offset; the
  // slider may be gone once it returns when the notification's handler
  // removed it.
  int MoveThumbPos(CPoint pt);

  // The value drawn in the thumb: title, value / scale, and "%" when the
  // maximum is 100. Off until shown; a scale below 1 counts as 1.
  void SetShowValue(BOOL show, int scale = 1);

  // 0 normal, 1 pointer over the thumb, 2 dragging.
  int GetState() const { return state_; }
  CRect GetThumbRect() const { return thumbRect_; }
  // Where the track starts (client x) and its length in pixels (0 or more).
  int GetTrackLeft() const;
  int GetTrackSpan() const;

 private:
  // maximum - minimum, 0 for an empty or reversed range.
  int Range() const;
  int ThumbCentre() const;
  void PlaceThumb();
  void Repaint();
  void BeginDrag();
  // Stops the ticks; the state follows the pointer at pt.
  void EndDrag(CPoint pt);
  // The pointer's screen position as a point of this slider's coordinates
  // (the host window's client area, translated by scrolled containers).
  bool PointerInSlider(CPoint* pt) const;
  void DrawFace(MGraphics& g, const CRect& face);

  int minimum_ = 0;
  int maximum_ = 10;
  int offset_ = 0;
  int scale_ = 1;
  BOOL showValue_ = 0;
  int state_ = 0;
  bool held_ = false;  // a press of ours waits for its release
  UINT lastTick_ = 0;
  MImage* thumbImage_ = nullptr;
  int thumbFrameWidth_ = 0;
  int thumbFrameHeight_ = 0;
  CRect thumbRect_;
};

}  // namespace Nuvex
