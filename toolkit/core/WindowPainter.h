#pragma once

#include <memory>

#include "toolkit/core/CRect.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Forward.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MImage.h"

namespace Nuvex {

class PaintManager;

// The paint of one window (WM_PAINT) and what only the paint needs: the
// background picture and the window's paint buffer.
//
//   1. Minimised windows and empty update areas are not painted.
//   2. One client-size buffer, kept between paints; only the update area
//      is cleared, drawn and copied out.
//   3. Background: the picture (mode 0 at its own size at the top-left,
//      mode 1 as a nine-slice over the client area) or the border colour
//      with the back colour inside it, at alpha 254.
//   4. Areas, then controls, clipped to the update area (the whole client
//      area for a layered window).
//   5. Layered windows: pixels of alpha 0 that are not black become opaque
//      (classic text and copies leave alpha 0 behind).
//   6. The overlay message box.
//   7. Out: the update area; a layered window hands over the whole buffer,
//      with its alpha where the desktop composites, else laid on the back
//      colour so transparent parts do not show as black.
//
// At most one paint per 15 ms per window: a paint asked for sooner keeps
// its area and is done by the throttle timer, so the UI thread never
// sleeps for it.
//
// The text caret of the rich-text edit is left out: the program creates no
// such edit, so nothing here draws a caret.
//
// UI thread only.
class WindowPainter {
 public:
  // Window timer of the throttle; outside the ids control timers get.
  static constexpr UINT kThrottleTimer = 6554;
  static constexpr UINT kThrottleMs = 15;

  explicit WindowPainter(PaintManager& manager);
  WindowPainter(const WindowPainter&) = delete;
  WindowPainter& operator=(const WindowPainter&) = delete;

  // A new window: whether it was made with per-pixel alpha (created
  // layered) is decided by its creation and noted here.
  void Bind(HWND hwnd);
  void Paint();
  // The throttle timer's tick; false for any other id.
  bool OnTimer(UINT id);

  // Replaces the background; null removes it.
  void SetBackImage(std::unique_ptr<MImage> image) {
    backImage_ = std::move(image);
    backCache_.reset();
  }
  const MImage* GetBackImage() const { return backImage_.get(); }
  // 0 own size at the top-left, 1 nine-slice over the client area with
  // corner `param`; other modes draw like 0.
  void SetBackMode(int mode, int param);
  int GetBackMode() const { return backMode_; }
  int GetBackParam() const { return backParam_; }

  // The buffer and the drawing session of the paint in progress; null
  // outside a paint.
  MDC* GetPaintDC() const { return painting_ ? buffer_.get() : nullptr; }
  MGraphics* GetPaintGraphics() const { return painting_ ? graphics_.get() : nullptr; }

  // The background picture, then the buffer and the throttle.
  void ReleaseBackImage() {
    backImage_.reset();
    backCache_.reset();
  }
  void Release();

 private:
  MDC& BufferFor(int width, int height);
  void DrawBackground(MDC& dc, const CRect& client, const CRect& update);
  void DrawControls(HDC dc, const CRect& clip);
  void Present(HWND hwnd, MDC& dc, const CRect& client, const CRect& update, bool layered);
  static void FixAlpha(MDC& dc, const CRect& rc);

  PaintManager& manager_;
  std::unique_ptr<MImage> backImage_;
  // The picture drawn at the client size: stretching it is the dearest part
  // of a paint, and it changes only with the picture, mode or size.
  std::unique_ptr<MDC> backCache_;
  int backMode_ = 0;
  int backParam_ = 4;
  std::unique_ptr<MDC> buffer_;
  std::unique_ptr<MGraphics> graphics_;
  bool createdLayered_ = false;
  bool painting_ = false;
  bool cooling_ = false;  // a paint happened less than kThrottleMs ago
  CRect deferred_;        // asked for while cooling
};

}  // namespace Nuvex
