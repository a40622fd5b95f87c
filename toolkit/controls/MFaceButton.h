#pragma once

#include <memory>

#include "toolkit/controls/MPushButton.h"
#include "toolkit/core/MImage.h"

namespace Nuvex {

// A push button with a skin face: its 4-frame face strip (SetImage), the
// nine-slice corner it is drawn with, an optional icon strip and the
// rectangle the title goes in. The hand cursor shows while the pointer is
// over it. Rectangles are relative to the button's top-left corner;
// whatever falls outside the button is cut off.
class NUVEX_API MFaceButton : public MPushButton {
 public:
  ~MFaceButton() override;

  // An icon strip of the skin folder with `frames` frames, owned by the
  // button. 1 when loaded; 0 leaves no icon.
  int SetIconImage(const char16_t* file, int frames);
  // The nine-slice corner of the face (default 8).
  void SetFrameSize(int corner);

  int GetFrameSize() const { return corner_; }
  CRect GetTextRect() const { return textRect_; }
  const MImage* GetIconImage() const { return icon_.get(); }
  int GetIconWidth() const { return iconWidth_; }
  int GetIconHeight() const { return iconHeight_; }

 protected:
  MFaceButton(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled);

  int corner_ = 8;
  // Empty: the whole button.
  CRect textRect_;
  std::unique_ptr<MImage> icon_;
  int iconFrames_ = 1;
  int iconWidth_ = 0;
  int iconHeight_ = 0;
};

}  // namespace Nuvex
