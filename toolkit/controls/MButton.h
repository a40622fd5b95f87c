#pragma once

#include <memory>

#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MImage.h"

namespace Nuvex {

class PushStates;

// A push button: frame 0 normal, 1 hover, 2 pressed, 3 disabled of a
// 4-frame face strip (SetImage) drawn as a nine-slice, with the title
// centred on one line over it. A left press inside sends Press, the
// release inside after it Click; the hand cursor shows while the pointer
// is over the button. Keys are ignored.
//
// Text rectangles and icon placement are relative to the button's top-left
// corner; whatever falls outside the button is cut off.
class NUVEX_API MButton : public MControlFont {
 public:
  MButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);
  ~MButton() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;
  void SetControlEnabled(int enabled) override;

  // An icon picture of the skin folder, owned by the button; its first of
  // `frames` frames is what is drawn. 1 when loaded; 0 leaves no icon.
  int SetIconImage(const char16_t* file, int frames);
  // The nine-slice corner of the face (default 8).
  void SetFrameSize(int corner);
  // Where the title goes; an empty rectangle means the whole button.
  void SetTextRect(CRect rc);

  int GetState() const;
  int GetFrameSize() const { return corner_; }
  CRect GetTextRect() const { return textRect_; }
  const MImage* GetIconImage() const { return icon_.get(); }
  int GetIconWidth() const { return iconWidth_; }
  int GetIconHeight() const { return iconHeight_; }

 protected:
  // The frame on show; the state unless a subclass shows its check.
  virtual int ShownFrame() const;
  // Draws face frame `frame` into `face` (one slice of the render cache).
  virtual void DrawFrame(MGraphics& g, const CRect& face, int frame);
  virtual Color FrameTextColor(int frame) const;
  virtual int FaceCorner() const { return corner_; }
  // A release inside after a press inside: Click. Subclasses change their
  // check first. Nothing of the button may be touched after the Click: its
  // handler may have removed it.
  virtual void OnReleaseClick();
  // After every change of the state through input or enabling.
  virtual void OnStateChanged(int before);
  // A repaint that only shows another slice of the cache.
  void ShowState() { UpdateControl(0, 0); }
  void SetState(int state);

  std::unique_ptr<PushStates> states_;
  int corner_ = 8;
  CRect textRect_;
  std::unique_ptr<MImage> icon_;
  int iconWidth_ = 0;
  int iconHeight_ = 0;

 private:
  void SetCursorShape(bool hand);
};

}  // namespace Nuvex
