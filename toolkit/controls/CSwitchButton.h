#pragma once

#include <memory>

#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MImage.h"

namespace Nuvex {

// An on/off switch: frame 0 normal, 1 hover (and pressed), 3 disabled of
// the on strip while checked, of the off strip otherwise, stretched over
// the switch. A release inside after a press flips the check and sends
// Click with the new check as lParam. A tab stop that ignores keys; the
// cursor is left alone.
class NUVEX_API CSwitchButton : public MControlFont {
 public:
  CSwitchButton(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled);
  ~CSwitchButton() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;
  int OnControlLButtonDown(UINT flags, CPoint pt) override;
  int OnControlLButtonUp(UINT flags, CPoint pt) override;
  void SetControlEnabled(int enabled) override;

  int GetCheck() const { return check_; }
  // Stores the check (any non-zero value is 1), also while disabled, and
  // repaints when it changed. The state becomes 0, or stays 3 while the
  // switch is disabled, so a disabled switch keeps looking disabled. Never
  // notifies. Returns the new check.
  int SetCheck(int check);
  // The two strips of the skin folder, each of `frames` frames, owned by
  // the switch; a strip that cannot be loaded draws nothing. Repaints. 1.
  int SetImage(const char16_t* onFile, const char16_t* offFile, int frames);
  using MControlFont::SetImage;
  int GetState() const { return state_; }

 private:
  struct Strip {
    std::unique_ptr<MImage> image;
    int frameWidth = 0;
    int frameHeight = 0;
  };
  static Strip LoadStrip(PaintManager* manager, const char16_t* file, int frames);
  void ShowState(int state);

  int state_ = 0;
  int check_ = 0;
  bool held_ = false;
  Strip on_;
  Strip off_;
};

}  // namespace Nuvex
