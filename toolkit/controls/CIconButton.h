#pragma once

#include <memory>

#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MImage.h"

namespace Nuvex {

class PushStates;

// A push button with an icon and a title: its 4-frame face strip as a
// nine-slice, and, only when the title is not empty, the icon (its frame
// of the state when the icon strip has several, else its only one) at the
// icon rectangle's left, vertically centred, and the title centred in the
// text rectangle moved 1 pixel right and down, in the colour of the state.
// Press and Click as a push button, with the hand cursor. Rectangles are
// relative to the button's top-left corner.
class NUVEX_API CIconButton : public MControlFont {
 public:
  CIconButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);
  ~CIconButton() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;
  void SetControlEnabled(int enabled) override;

  // An icon strip of the skin folder with `frames` frames, owned by the
  // button. 1 when loaded; 0 leaves no icon.
  int SetIconImage(const char16_t* file, int frames);
  // Text rectangle (empty: the whole button) and icon rectangle.
  void SetTextRect(CRect text, CRect icon);
  void SetFrameSize(int corner);
  // Defaults: white, white, white and 0xFF323232. Repaints.
  void SetTextButtonColor(Color normal, Color hover, Color pressed, Color disabled);

  int GetState() const;
  Color GetStateTextColor(int state) const;
  CRect GetTextRect() const { return textRect_; }
  CRect GetIconRect() const { return iconRect_; }
  int GetFrameSize() const { return corner_; }

 private:
  void DrawFrame(MGraphics& g, const CRect& face, int frame) const;
  void SetCursorShape(bool hand);

  std::unique_ptr<PushStates> states_;
  int corner_ = 8;
  CRect textRect_;
  CRect iconRect_;
  std::unique_ptr<MImage> icon_;
  int iconFrames_ = 1;
  int iconWidth_ = 0;
  int iconHeight_ = 0;
  Color colors_[4];
};

}  // namespace Nuvex
