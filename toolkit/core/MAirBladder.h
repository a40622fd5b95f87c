#pragma once

#include "toolkit/core/CPoint.h"
#include "toolkit/core/CRect.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/FontRegistry.h"
#include "toolkit/core/ImageCache.h"
#include "toolkit/core/MFont.h"
#include "toolkit/core/MStringFormat.h"
#include "toolkit/core/MWindow.h"

namespace Nuvex {

// How long a bubble stays: type 4 until hidden, any other type 5 seconds.
// Help buttons, image buttons and tabs use type 5.
enum AIRBLADDER_TYPE : int {
  AIRBLADDER_TYPE_STAY = 4,
  AIRBLADDER_TYPE_HELP = 5,
};

// Where the bubble sits against its anchor point. Mode 5 has no place of its
// own; it only keeps the bubble shown when it loses the keyboard focus.
enum AIRBLADDER_MODE : int {
  AIRBLADDER_MODE_RIGHT = 1,
  AIRBLADDER_MODE_LEFT = 2,
  AIRBLADDER_MODE_BELOW = 3,
  AIRBLADDER_MODE_ABOVE = 4,
  AIRBLADDER_MODE_KEEP = 5,
};

// The bubble message: a borderless per-pixel-alpha window with a short white
// text on a nine-slice background, placed next to an anchor point. A host
// window makes one on first use and then only moves, shows and hides it
// (MHostWindow::SetAirBladderMsg, ShowAirBladder).
//
// Setting a message fits and paints the window but does not show it. Unless
// the type is 4 the bubble hides itself 5 seconds later (window timer 10);
// losing the keyboard focus hides it unless the mode is 5.
//
// Thread rule: UI thread only.
class NUVEX_API MAirBladder : public MWindow {
 public:
  static constexpr UINT kHideTimer = 10;
  static constexpr UINT kHideMs = 5000;
  static constexpr int kFontSize = 14;
  static constexpr int kBackCorner = 6;
  static constexpr int kTextInset = 8;

  MAirBladder();
  ~MAirBladder() override;

  const char16_t* GetWindowClassName() override;  // "MAirBladder"
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

  // The hidden, empty bubble window "AirBladder Window" owned by `owner`,
  // with no message yet. Null when it could not be made.
  HWND CreateBubble(HWND owner);

  // Stores the message and fits and paints the window; the same text,
  // anchor (screen coordinates), type and mode as now change nothing (not
  // moved, painted or timed again). 1; 0 for a null text.
  int SetAirBladderMsg(const char16_t* text, CPoint anchor, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode);

  // Pictures of the skin folder: the background (nine-slice, corner 6) and
  // the three arrows, which are kept but not drawn. 1 when loaded; a
  // failed load leaves none.
  int LoadBKImage(const CString& file);
  int LoadArrowLImage(const CString& file);
  int LoadArrowRImage(const CString& file);
  int LoadArrowTImage(const CString& file);

  // The window rectangle (screen coordinates) for a text of width `textWidth`
  // and `lines` lines of `lineHeight` at `anchor`:
  //
  //   mode  left                  top          right         bottom
  //   1     x                     y            x + W + 40    y + T + 20
  //   2     x - W - 40            y - 27       x             y + T - 7
  //   3     x - 25                y            x + W + 15    y + T + 30
  //   4     x - (W + 30) / 2      y - T - 20   left + W + 30 y
  //   else  empty at (0, 0)                         (T = lines x lineHeight)
  static CRect FitRect(CPoint anchor, int mode, int textWidth, int lineHeight, int lines);

  const CString& GetText() const { return text_; }
  CPoint GetAnchor() const { return anchor_; }
  int GetType() const { return type_; }
  int GetMode() const { return mode_; }
  int GetLineCount() const { return lines_; }
  const MStringFormat& GetStringFormat() const { return format_; }
  bool HasBackImage() const { return back_ != nullptr; }

 private:
  void AutoFit();
  void Paint();
  void Hide();
  MFont TextFont() const;
  int LoadInto(MImage*& slot, const CString& file);

  CString text_;
  CPoint anchor_;
  int type_ = 0;
  int mode_ = 0;
  int lines_ = 1;
  int lineHeight_ = 0;
  MStringFormat format_{0, 0, StringFormatSingleLine};
  FontRegistry fonts_;
  const MFontFamily* family_ = nullptr;
  ImageCache images_;
  // Owned by images_.
  MImage* back_ = nullptr;
  MImage* arrowLeft_ = nullptr;
  MImage* arrowRight_ = nullptr;
  MImage* arrowTop_ = nullptr;
};

}  // namespace Nuvex
