#pragma once

#include "toolkit/core/CRect.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Forward.h"

namespace Nuvex {

class MGraphics;

// The message box a window can show over its controls, and the progress
// that drives it.
//
//   SetMessage   text, box, font height; progress value back to 0; the
//                window repaints. Empty text: no box.
//   SetProgress  only for a new target: text and target stored, the box is
//                the given one or the client area's bottom strip (bottom-60
//                to bottom-2). A step below 6 is taken at once (at 100 the
//                fade timer starts); a bigger one runs the progress timer.
//                A target below 5 stops the fade first.
//   timer 99     every 10 ms the value goes up by 2 until it reaches the
//                target (held there, never past it); at 100 the fade timer
//                starts.
//   timer 88     every 50 ms the fade counter (255 after each setter) drops
//                by 10; below 20 counter and value start over and the timer
//                stops.
//
// Each step repaints the box. UI thread only.
class PaintOverlay {
 public:
  static constexpr UINT kFadeTimer = 88;
  static constexpr UINT kProgressTimer = 99;
  static constexpr int kDefaultFontHeight = 16;

  explicit PaintOverlay(PaintManager& manager);

  void SetMessage(const CString& text, CRect rc, int fontHeight);
  void SetProgress(int percent, const CString& text, CRect rc);
  // Timers 88 and 99; false for any other id.
  bool OnTimer(UINT id);
  // The box, when there is text: fill 0xFF141414, a 2-pixel outline
  // 0xFF6D6D6D, the text white, centred both ways with word breaks, in the
  // toolkit's default font at the font height.
  void Draw(MGraphics& g, const CRect& clip) const;
  // Timers stopped, no box.
  void Reset();

  const CString& GetText() const { return text_; }
  CRect GetRect() const { return rect_; }
  int GetFontHeight() const { return fontHeight_; }
  int GetProgressValue() const { return value_; }
  int GetProgressTarget() const { return target_; }
  int GetFadeCounter() const { return fade_; }

 private:
  void StartTimer(UINT id, UINT ms);
  void StopTimer(UINT id);
  void Repaint(const CRect& rc);

  PaintManager& manager_;
  CString text_;
  CRect rect_;
  int fontHeight_ = kDefaultFontHeight;
  int value_ = 0;
  int target_ = 0;
  int fade_ = 255;
};

}  // namespace Nuvex
