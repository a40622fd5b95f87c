#pragma once

#include <memory>

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

class PushStates;

// What every push button shares: the state machine (frame 0 normal,
// 1 hover, 2 pressed, 3 disabled; a left press inside sends Press, the
// release inside after it Click), the title centred on one line, and the
// face of each state drawn once into the render cache. Keys are ignored.
// Subclasses draw the frames and choose whether the hand cursor shows while
// the pointer is over the button. The per-state title colours are kept here
// for the subclasses that publish them.
class NUVEX_API MPushButton : public MControlFont {
 public:
  ~MPushButton() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;
  void SetControlEnabled(int enabled) override;

  int GetState() const;

 protected:
  MPushButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled, bool handCursor);

  // The frame on show; the state unless a subclass shows its check.
  virtual int ShownFrame() const;
  // Draws face frame `frame` into `face` (one slice of the render cache).
  virtual void DrawFrame(MGraphics& g, const CRect& face, int frame) = 0;
  // A release inside after a press inside: Click. Subclasses change their
  // check first. Nothing of the button may be touched after the Click: its
  // handler may have removed it.
  virtual void OnReleaseClick();
  // After every change of the state through input or enabling.
  virtual void OnStateChanged(int before);
  // A repaint that only shows another slice of the cache.
  void ShowState() { UpdateControl(0, 0); }
  void SetState(int state);

  // Title colours normal, hover, pressed, disabled. Repaints.
  void SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled);
  // States outside 0..3 read the nearest end.
  Color GetStateTextColor(int state) const;
  // As SetTextButtonColor, without the repaint (for constructors).
  void StoreTextColors(Color normal, Color hover, Color pressed, Color disabled);

  std::unique_ptr<PushStates> states_;

 private:
  void SetCursorShape(bool hand);

  bool handCursor_;
  Color textColors_[4];
};

}  // namespace Nuvex
