/*
 * Implements the top-level window that hosts toolkit controls. It routes window messages to
 * virtual handlers and hands control updates, message filtering and control creation to the
 * manager_ member. It also owns a bubble window that is created on first use. OnWindowMessage
 * calls the handler for each known message, then passes every message that did not return early to
 * the manager, and falls back to the default procedure when the manager returns 0. OnInitDialog
 * has to succeed on a live window before InitUI builds the controls; OnSize later calls UISize
 * with each usable client rectangle.
 */
#include "toolkit/core/MHostWindow.h"

#include "platform/window/WindowSystem.h"

namespace Nuvex {

using namespace Platform;

namespace {
// lParam holds x in its low 16 bits and y in its high 16 bits. Both are read as signed, so points
// left of or above the window come out negative.
CPoint PointOf(LPARAM lParam) {
  auto v = static_cast<std::uintptr_t>(lParam);
  return CPoint{SignedLowWord(v), SignedHighWord(v)};
}
// Caption and sizing frame off, clipping of children and siblings on: the
// toolkit draws the whole window itself.
constexpr UINT kStyleKeep = 0xFF3BFFFF;
constexpr UINT kStyleAdd = 0x06000008;
}  // namespace

MHostWindow::MHostWindow() = default;

MHostWindow::~MHostWindow() {
  // Destroyed here rather than in ~MWindow, while the manager still exists
  // to clean up after the window.
  DestroyWindow();
}

// Control events go to OnMessage, which derived dialogs override; the base version returns 0.
LRESULT MHostWindow::OnBaseMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) {
  return OnMessage(id, code, wParam, lParam);
}

LRESULT MHostWindow::OnControlUpdate(CRect rc, BOOL erase, MControl* control) {
  return manager_.OnControlUpdate(rc, erase, control);
}

LRESULT MHostWindow::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Kept: a hook may destroy the window (and delete this object), and the
  // default procedure still needs the handle and procedure it was called for.
  HWND hwnd = GetSafeHwnd();
  const Procedure base = BaseProcedure();
  switch (msg) {
    case WM_CREATE:
      OnCreate(reinterpret_cast<CreateStruct*>(lParam));
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_SIZE:
      OnSize(static_cast<UINT>(wParam), LowWord(static_cast<std::uintptr_t>(lParam)),
             HighWord(static_cast<std::uintptr_t>(lParam)));
      break;
    case WM_PAINT:
      OnPaint();
      break;
    case WM_CLOSE:
      OnClose();
      break;
    case WM_ERASEBKGND:
      // Reporting the background as erased stops the default procedure from erasing what the
      // toolkit paints.
      return 1;
    case WM_WINDOWPOSCHANGING:
      OnWindowPosChanging(reinterpret_cast<WindowPos*>(lParam));
      break;
    case WM_WINDOWPOSCHANGED:
      OnWindowPosChanged(reinterpret_cast<WindowPos*>(lParam));
      break;
    case WM_NCACTIVATE:
      OnNcActivate(static_cast<BOOL>(wParam));
      break;
    case WM_TIMER:
      // The paint throttle's timer is the painter's own business.
      if (static_cast<UINT>(wParam) != WindowPainter::kThrottleTimer) OnTimer(static_cast<UINT>(wParam));
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_MOUSELEAVE:
      OnMouseLeave();
      break;
    case WM_MOUSEHOVER:
      OnMouseHover(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_MOUSEWHEEL:
      OnMouseWheel(static_cast<UINT>(LowWord(wParam)), SignedHighWord(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONDBLCLK:
      OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONDOWN:
      OnRButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONUP:
      OnRButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONDBLCLK:
      OnRButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<UINT>(wParam), 1, 0);
      break;
    case WM_USER_CLOSE_WINDOW:
      // The close request returns here, so neither the manager nor the default procedure sees it.
      return OnUserCloseWindow(wParam, lParam);
    default:
      break;
  }
  // The handlers' return values are discarded. The manager still sees each message handled above,
  // and a nonzero result from it ends processing.
  LRESULT result = manager_.OnWindowMessage(msg, wParam, lParam);
  if (result != 0) return result;
  // Uses the handle and procedure saved on entry, because a hook may have destroyed this object.
  return DefaultProcOf(base, hwnd, msg, wParam, lParam);
}

int MHostWindow::PreTranslateMessage(MSG* msg) {
  return manager_.PreTranslateMessage(msg);
}

int MHostWindow::OnInitDialog() {
  WindowSystem* ws = WindowSystem::Current();
  HWND hwnd = GetSafeHwnd();
  // Returns 0 before the manager is set up, so InitUI never runs without a valid window.
  if (ws == nullptr || hwnd == nullptr || !ws->IsWindow(hwnd)) return 0;
  manager_.Init(hwnd, this);
  GetClientRect(&client_);
  InitUI(client_);
  return 1;
}

void MHostWindow::OnDestroyMessage(HWND hwnd) {
  // Only the destruction of the paint window releases the manager's data.
  if (hwnd == manager_.GetPaintWnd()) manager_.DestroyData();
  // The bubble window went with its owner; a new window makes a new one.
  bubbleOwner_ = 0;
  PostNcDestroy();
}

void MHostWindow::InitUI(CRect) {}
void MHostWindow::UISize(CRect) {}
LRESULT MHostWindow::OnMessage(UINT, UINT, WPARAM, LPARAM) {
  return 0;
}

LRESULT MHostWindow::OnUserCloseWindow(WPARAM wParam, LPARAM lParam) {
  // The result code travels on as the WM_CLOSE wParam, which ShowModal returns.
  PostMessageW(WM_CLOSE, wParam, lParam);
  return 1;
}

int MHostWindow::OnCreate(CreateStruct*) {
  WindowSystem* ws = WindowSystem::Current();
  HWND hwnd = GetSafeHwnd();
  // Bits outside kStyleKeep are cleared and kStyleAdd is set, so the resulting style does not
  // depend on the style the window was created with.
  if (ws != nullptr && hwnd != nullptr) ws->SetStyle(hwnd, (ws->GetStyle(hwnd) & kStyleKeep) | kStyleAdd);
  return 1;
}

int MHostWindow::OnSize(UINT, int, int) {
  GetClientRect(&client_);
  // Layout is skipped while the client area is 1 pixel or smaller, but the invalidation below
  // still runs.
  if (client_.Width() > 1 && client_.Height() > 1) {
    UISize(client_);
    // A press on any empty spot drags the window.
    manager_.SetCaptionRect(client_);
  }
  InvalidateRect(&client_, 0);
  return 0;
}

int MHostWindow::OnMouseMove(UINT, CPoint) {
  return 0;
}
int MHostWindow::OnMouseLeave() {
  return 0;
}
int MHostWindow::OnMouseHover(UINT, CPoint) {
  return 0;
}
int MHostWindow::OnMouseWheel(UINT, int, CPoint) {
  return 0;
}
int MHostWindow::OnLButtonDown(UINT, CPoint) {
  return 0;
}
int MHostWindow::OnLButtonUp(UINT, CPoint) {
  return 0;
}
int MHostWindow::OnLButtonDblClk(UINT, CPoint) {
  return 0;
}
int MHostWindow::OnRButtonDown(UINT, CPoint) {
  return 0;
}
int MHostWindow::OnRButtonUp(UINT, CPoint) {
  return 0;
}
int MHostWindow::OnRButtonDblClk(UINT, CPoint) {
  return 0;
}
int MHostWindow::OnKeyDown(UINT, UINT, UINT) {
  return 0;
}
int MHostWindow::OnNcActivate(BOOL) {
  return 0;
}
int MHostWindow::OnWindowPosChanging(WindowPos*) {
  return 1;
}
int MHostWindow::OnWindowPosChanged(WindowPos*) {
  return 1;
}
int MHostWindow::OnPaint() {
  return 0;
}
void MHostWindow::OnTimer(UINT) {}
int MHostWindow::OnClose() {
  return 1;
}
int MHostWindow::OnDestroy() {
  return 0;
}
int MHostWindow::PostNcDestroy() {
  return 0;
}

MControl* MHostWindow::CreateControl(const char16_t* className, UINT id, CRect rc, const char16_t* title, BOOL visible,
                                     BOOL enabled) {
  // CreateArea makes the same call with 0 as the first argument instead of 1.
  return manager_.CreateControl(1, this, className, id, rc, title, visible, enabled);
}

MControl* MHostWindow::CreateArea(const char16_t* className, UINT id, CRect rc, const char16_t* title, BOOL visible,
                                  BOOL enabled) {
  return manager_.CreateControl(0, this, className, id, rc, title, visible, enabled);
}

// --- bubble message -------------------------------------------------------------------

int MHostWindow::SetAirBladderMsg(const char16_t* text, CPoint anchor, AIRBLADDER_TYPE type, AIRBLADDER_MODE mode) {
  WindowSystem* ws = WindowSystem::Current();
  HWND hwnd = GetSafeHwnd();
  if (ws == nullptr || hwnd == nullptr || text == nullptr) return 0;
  // The bubble object is created on the first request and kept afterwards.
  if (!bubble_) bubble_ = std::make_unique<MAirBladder>();
  HWND bubble = bubble_->GetSafeHwnd();
  // The window is made again once its handle is gone, for example after OnDestroyMessage. Images
  // load only when the window is new.
  if (bubble == nullptr || !ws->IsWindow(bubble)) {
    if (bubble_->CreateBubble(hwnd) == nullptr) return 0;
    // A missing picture leaves the bare text, which is still readable.
    bubble_->LoadBKImage(u"img_tip_bk.png");
    bubble_->LoadArrowLImage(u"img_tip_arrow_left.png");
    bubble_->LoadArrowRImage(u"img_tip_arrow_right.png");
    bubble_->LoadArrowTImage(u"img_tip_arrow_top.png");
  }
  return bubble_->SetAirBladderMsg(text, anchor, type, mode);
}

int MHostWindow::ShowAirBladder(int show, UINT ownerId) {
  if (!bubble_ || bubble_->GetSafeHwnd() == nullptr) return 0;
  // Owner 0 skips ownership. A show records its owner, and a hide by any other owner fails: if
  // owner 5 showed the bubble, a hide by owner 7 returns 0.
  if (ownerId != 0) {
    if (show) {
      bubbleOwner_ = ownerId;
    } else if (ownerId != bubbleOwner_) {
      return 0;
    }
  }
  bubble_->ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
  return 1;
}

MHostWindow* MHostWindow::HostOf(PaintManager* manager) {
  // Gives null when the manager is null or its dialog is not an MHostWindow.
  return manager != nullptr ? dynamic_cast<MHostWindow*>(manager->GetMDialog()) : nullptr;
}

}  // namespace Nuvex
