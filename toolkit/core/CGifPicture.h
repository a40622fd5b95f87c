#pragma once

#include <memory>
#include <vector>

#include "toolkit/core/MControlFont.h"

namespace Nuvex {

// An animated GIF picture, the current frame stretched over the control.
//
// It animates on the window's shared timer: the window registers it
// (AddMTimer) and SetRunState starts it. Ticks reach it only while it runs
// and is shown; every fifth tick shows the next frame, wrapping to the first
// after the last. The file's own frame delays are not used.
//
// With mouse activation on and the control enabled, the pointer entering an
// animated picture starts it from the first frame and leaving stops it back
// at the first frame.
class NUVEX_API CGifPicture : public MControlFont {
 public:
  static constexpr int kTicksPerFrame = 5;

  CGifPicture(MObject* parent, UINT id, CRect rc, BOOL visible, BOOL enabled);
  ~CGifPicture() override;

  void DrawControl(HDC& hdc, CRect clip) override;
  int OnControlTimer() override;
  int OnControlMouseMove(UINT flags, CPoint pt) override;

  // Loads the frames of a GIF of the skin folder (replacing the previous
  // ones, none when it cannot be read), shows the first and repaints. The
  // second argument is not used. Returns 0 in every case: IsAnimate and
  // GetGifFrameCount tell what was loaded.
  int SetImage(const char16_t* fileName, int frames) override;
  using MControlFont::SetImage;
  // Starts (run 1) or stops (0) the animation at `frame`, and repaints: 1.
  // 0, and nothing changes, for a picture of fewer than 2 frames or a frame
  // outside the picture.
  int SetRunState(BOOL run, int frame);
  void SetMouseMoveActive(bool active) { mouseActive_ = active; }
  int IsAnimate() const { return GetGifFrameCount() > 1 ? 1 : 0; }

  int GetGifFrameCount() const { return static_cast<int>(frameImages_.size()); }
  int GetCurrentFrame() const { return current_; }

 private:
  void ShowFrame(int frame, BOOL run);

  std::vector<std::unique_ptr<MImage>> frameImages_;
  int current_ = 0;
  int ticks_ = 0;
  bool mouseActive_ = false;
};

}  // namespace Nuvex
