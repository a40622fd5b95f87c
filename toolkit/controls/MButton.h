#pragma once

#include "toolkit/controls/MFaceButton.h"

namespace Nuvex {

// A push button: frame 0 normal, 1 hover, 2 pressed, 3 disabled of a
// 4-frame face strip (SetImage) drawn as a nine-slice, with the title
// centred on one line over it. A left press inside sends Press, the
// release inside after it Click; the hand cursor shows while the pointer
// is over the button. Keys are ignored. Of an icon (SetIconImage) only the
// first frame is drawn, and only by the subclasses that show one.
class NUVEX_API MButton : public MFaceButton {
 public:
  MButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);
  ~MButton() override;

  // Where the title goes; an empty rectangle means the whole button.
  void SetTextRect(CRect rc);

 protected:
  void DrawFrame(MGraphics& g, const CRect& face, int frame) override;
  virtual Color FrameTextColor(int frame) const;
  virtual int FaceCorner() const { return corner_; }
};

}  // namespace Nuvex
