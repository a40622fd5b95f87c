/*
 * Shows a short white text in a borderless layered popup beside an anchor point, and hides it
 * again on a timer or when it loses the keyboard focus. CreateBubble makes the hidden window with
 * an empty message. SetAirBladderMsg stores the text, anchor, type and mode, then AutoFit measures
 * the text, moves the window through FitRect and has it painted. Paint draws the background image
 * and the text into an off-screen buffer and hands those pixels to the window system. Hide is
 * reached from the hide timer, and from WM_KILLFOCUS except in mode 5.
 */
#include "toolkit/core/MAirBladder.h"

#include <algorithm>

#include "platform/window/WindowSystem.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace Nuvex {

using namespace Platform;

namespace {
constexpr char16_t kClassName[] = u"MAirBladder";
constexpr char16_t kFontName[] = u"Open Sans Semibold";
// Popup, clip children and siblings; created hidden, so a message set
// before the first show never flashes up on its own.
constexpr UINT kBubbleStyle = 0x96000080 & ~WS_VISIBLE;
// A bubble never takes the activation from the window under the pointer;
// the X display picks a visual with alpha only for windows made layered.
constexpr UINT kBubbleExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_LAYERED;
// As for dialogs: no caption or frame, clip children and siblings.
constexpr UINT kStyleKeep = 0xFF3BFFFF;
constexpr UINT kStyleAdd = 0x06000008;
constexpr Color kTextColor{0xFFFFFFFF};
}  // namespace

MAirBladder::MAirBladder() {
  // Above everything without the window manager; being never active, it
  // leaves the pointer to other programs.
  SetWindowKind(WindowKind::Popup);
}
MAirBladder::~MAirBladder() = default;

const char16_t* MAirBladder::GetWindowClassName() {
  return kClassName;
}

HWND MAirBladder::CreateBubble(HWND owner) {
  // Every message field is reset first, so a bubble made again starts empty, with one line and no
  // anchor. The window gets an empty rectangle until the first message fits it.
  text_ = CString();
  anchor_ = CPoint{};
  type_ = mode_ = 0;
  lines_ = 1;
  return Create(owner, u"AirBladder Window", kBubbleStyle, kBubbleExStyle, CRect());
}

CRect MAirBladder::FitRect(CPoint a, int mode, int w, int h, int lines) {
  // T is the height of all lines. Example: mode 1, anchor (100, 200), text 60 wide, two lines of
  // 18 gives T = 36 and the rectangle (100, 200, 200, 256).
  int t = lines * h;
  switch (mode) {
    case AIRBLADDER_MODE_RIGHT:
      return CRect(a.x, a.y, a.x + w + 40, a.y + t + 20);
    case AIRBLADDER_MODE_LEFT:
      return CRect(a.x - w - 40, a.y - 27, a.x, a.y + t - 7);
    case AIRBLADDER_MODE_BELOW:
      return CRect(a.x - 25, a.y, a.x + w + 15, a.y + t + 30);
    case AIRBLADDER_MODE_ABOVE: {
      // Centred on the anchor across: with W = 60 and x = 100, left = 100 - 45 = 55 and right =
      // 145; the bubble's bottom is the anchor's y.
      int left = a.x - (w + 30) / 2;
      return CRect(left, a.y - t - 20, left + w + 30, a.y);
    }
    default:
      // Mode 5 and any unknown mode get an empty rectangle at the origin.
      return CRect();
  }
}

int MAirBladder::SetAirBladderMsg(const char16_t* text, CPoint anchor, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode) {
  if (text == nullptr) return 0;
  // An identical request returns before the timer is touched, so repeating the same message does
  // not restart its hide timer.
  if (text_ == text && anchor_ == anchor && type_ == type && mode_ == mode) return 1;
  // Reset before AutoFit measures with it, so the format widened for an earlier message never
  // affects the next measurement.
  format_ = MStringFormat{0, 0, StringFormatSingleLine};
  text_ = text;
  anchor_ = anchor;
  type_ = type;
  mode_ = mode;
  AutoFit();
  if (type != AIRBLADDER_TYPE_STAY) {
    SetTimer(kHideTimer, kHideMs);
  } else {
    // A lasting message must not be hidden by the timer of an earlier one.
    KillTimer(kHideTimer);
  }
  return 1;
}

MFont MAirBladder::TextFont() const {
  return MFont::FromFamily(family_, kFontSize, FontStyleRegular);
}

void MAirBladder::AutoFit() {
  // An empty text leaves the window's size and position as they were.
  if (text_.IsEmpty()) return;
  CSize size = MRender::GetTextBounds(TextFont(), format_, text_);
  lineHeight_ = size.cy;
  // One more than the number of line feeds: "a\nb" gives 2.
  lines_ = 1 + static_cast<int>(std::count(text_.View().begin(), text_.View().end(), u'\n'));
  // Only single-line text and mode 4 switch to the format {1, 4}. Multi-line text in other modes
  // keeps the {0, 0} that SetAirBladderMsg set.
  if (lines_ == 1 || mode_ == AIRBLADDER_MODE_ABOVE) format_ = MStringFormat{1, 4, StringFormatSingleLine};
  // The height is the measured single line times the line count; the width is the measured width
  // of the whole text.
  MoveWindow(FitRect(anchor_, mode_, size.cx, lineHeight_, lines_), 1);
  WindowSystem* ws = WindowSystem::Current();
  HWND hwnd = GetSafeHwnd();
  if (ws != nullptr && hwnd != nullptr) {
    // Invalidates the whole window and has the paint done now, not at a later idle moment.
    ws->InvalidateRect(hwnd, nullptr, false);
    ws->UpdateWindow(hwnd);
  }
}

void MAirBladder::Paint() {
  WindowSystem* ws = WindowSystem::Current();
  HWND hwnd = GetSafeHwnd();
  if (ws == nullptr || hwnd == nullptr) return;
  ws->BeginPaint(hwnd);
  CRect client;
  // BeginPaint is matched by EndPaint on this early exit too, when the client area is empty and
  // nothing is drawn.
  if (!GetClientRect(&client) || client.IsRectEmpty()) {
    ws->EndPaint(hwnd);
    return;
  }
  // The layered flag is set again before every paint, because the pixels presented below depend on
  // it.
  ModifyExStyle(0, WS_EX_LAYERED);
  const int w = client.Width();
  const int h = client.Height();
  MDC buffer(w, h);
  {
    MGraphics g(buffer);
    if (back_ != nullptr) {
      // The background is drawn as a nine-slice with 6-pixel corners over the client area, less
      // its last row and last column.
      MRender::DrawImageFrame(g, back_, CRect(0, 0, w - 1, h - 1), 0, 0, back_->GetWidth(), back_->GetHeight(),
                              kBackCorner);
    }
    if (!text_.IsEmpty()) {
      int textHeight = lines_ * lineHeight_;
      // Centres the text block vertically, moved down one pixel for each extra line. For h = 40
      // and one line of 18, top = 11 and the box runs from 11 to 31.
      int top = (h - textHeight) / 2 + lines_ - 1;
      CRect rc(kTextInset, top, w - kTextInset, top + textHeight + 2);
      MRender::DrawString(g, text_, rc, TextFont(), kTextColor, format_);
    }
  }
  // The window's rounded corners: a radius of 3 takes one pixel at each.
  for (CPoint corner : {CPoint{0, 0}, CPoint{w - 1, 0}, CPoint{0, h - 1}, CPoint{w - 1, h - 1}}) {
    buffer.Fill(CRect(corner.x, corner.y, corner.x + 1, corner.y + 1), 0);
  }
  PixelBlock block;
  block.data = buffer.Data();
  block.width = w;
  block.height = h;
  block.stride = buffer.Stride();
  ws->PresentPixels(hwnd, block, WinRect{0, 0, w, h});
  ws->EndPaint(hwnd);
}

void MAirBladder::Hide() {
  KillTimer(kHideTimer);
  ShowWindow(SW_HIDE);
}

LRESULT MAirBladder::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (msg) {
    case WM_CREATE: {
      WindowSystem* ws = WindowSystem::Current();
      if (ws != nullptr && hwnd != nullptr) {
        ws->SetStyle(hwnd, (ws->GetStyle(hwnd) & kStyleKeep) | kStyleAdd);
        ws->SetExStyle(hwnd, ws->GetExStyle(hwnd) | WS_EX_TOOLWINDOW);
      }
      // The font family is registered once, at creation; TextFont builds every measuring and
      // drawing font from it.
      family_ = fonts_.AddTempFont(kFontName, FontRegistry::kToolkitFontId);
      return 0;
    }
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Paint covers the whole client area, so the background erase is skipped.
      return 1;
    case WM_TIMER:
      if (wParam == kHideTimer) Hide();
      return 0;
    case WM_KILLFOCUS:
      if (mode_ != AIRBLADDER_MODE_KEEP) Hide();
      return 0;
    default:
      return DefaultProc(hwnd, msg, wParam, lParam);
  }
}

int MAirBladder::LoadInto(MImage*& slot, const CString& file) {
  ImgResInfo* info = images_.AddImgResInfo(file, 1);
  // The slot only points into images_, which keeps ownership. A failed load sets the slot to null
  // and drops the picture loaded before.
  slot = info != nullptr ? info->image : nullptr;
  return slot != nullptr ? 1 : 0;
}

int MAirBladder::LoadBKImage(const CString& file) {
  int loaded = LoadInto(back_, file);
  // Only the background is drawn, so only its load repaints the window.
  InvalidateRect(nullptr, 0);
  return loaded;
}

int MAirBladder::LoadArrowLImage(const CString& file) {
  return LoadInto(arrowLeft_, file);
}

int MAirBladder::LoadArrowRImage(const CString& file) {
  return LoadInto(arrowRight_, file);
}

int MAirBladder::LoadArrowTImage(const CString& file) {
  return LoadInto(arrowTop_, file);
}

}  // namespace Nuvex
