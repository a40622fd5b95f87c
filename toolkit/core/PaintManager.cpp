// PaintManager: the top-level lists, focus, tooltips, timers and the window
// rules of a control tree's host. Input routing is WindowInput's.
#include "toolkit/core/PaintManager.h"

#include <algorithm>
#include <cstdlib>

#include "platform/window/WindowSystem.h"
#include "toolkit/core/ControlFactory.h"
#include "toolkit/core/MControl.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/MWindow.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/internal/ControlTimers.h"
#include "toolkit/core/internal/PlatformTypes.h"
#include "toolkit/core/internal/SharedTimer.h"

namespace Nuvex {

using namespace Platform;

namespace {
// Where the platform cannot tell the work area.
constexpr WinRect kFallbackWorkArea{0, 0, 1280, 720};

// Both words are sign-extended, so points left of or above the client area, which arrive while the
// mouse is captured, stay negative; a low word of 0xFFFF gives x = -1.
CPoint PointOf(LPARAM lParam) {
  return CPoint{SignedLowWord(static_cast<std::uintptr_t>(lParam)),
                SignedHighWord(static_cast<std::uintptr_t>(lParam))};
}
}  // namespace

PaintManager::PaintManager()
    : timers_(std::make_unique<ControlTimers>()), sharedTimer_(std::make_unique<SharedTimer>()) {}

PaintManager::~PaintManager() {
  DestroyData();
}

WindowSystem* PaintManager::System() const {
  return WindowSystem::Current();
}

void PaintManager::Init(HWND hwnd, MWindow* owner) {
  WindowSystem* ws = System();
  // For a null or dead handle, or no window system, the manager keeps its previous binding and
  // stays uninitialised.
  if (hwnd == nullptr || ws == nullptr || !ws->IsWindow(hwnd)) return;
  hwnd_.store(hwnd);
  owner_ = owner;
  // Toolkit windows accept no drops on Linux, so no drop target is
  // registered here.
  initialised_ = 1;
  painter_.Bind(hwnd);
  // Applied by the window's next move (dialogs are centred right after
  // they are made).
  ws->SetPresentScale(hwnd, Manager::GetPresentScale());
  // These defaults overwrite any SetScrollResID call made before Init.
  scrollResVertical_ = 102;
  scrollResHorizontal_ = 101;
  // Without the font file titles fall back to the default family; the
  // window still works, so the result is not needed here.
  fontRegistry_.AddTempFont(u"Open Sans Semibold", FontRegistry::kToolkitFontId);
}

// --- painting ------------------------------------------------------------------------

int PaintManager::LoadBKImage(const CString& fileName) {
  // A failed load stores null, so the old picture is dropped either way, and the result is read
  // back from the painter.
  painter_.SetBackImage(MRender::LoadImageFromFile(imageCache_.SkinPath(fileName)));
  return painter_.GetBackImage() != nullptr ? 1 : 0;
}

int PaintManager::LoadBKImage(UINT, const CString&) {
  painter_.SetBackImage(nullptr);
  return 0;
}

void PaintManager::SetBackMode(int mode, int param) {
  painter_.SetBackMode(mode, param);
}

void PaintManager::SetMessage(const CString& text, CRect rc, int fontHeight) {
  overlay_.SetMessage(text, rc, fontHeight);
}

void PaintManager::SetProgress(int percent, const CString& text, CRect rc) {
  overlay_.SetProgress(percent, text, rc);
}

// --- pictures and fonts -------------------------------------------------------------

ImgResInfo* PaintManager::AddImgResInfo(const CString& fileName, int frames) {
  return imageCache_.AddImgResInfo(fileName, frames);
}

ImgResInfo* PaintManager::AddImgResInfo(UINT id, const CString&, int frames, BOOL fromProgram) {
  // A program resource is never looked up, so fromProgram makes the result null without touching
  // the cache; the type string is ignored.
  if (fromProgram) return nullptr;
  return imageCache_.AddImgResInfo(id, frames);
}

void PaintManager::ClearImgResInfo() {
  imageCache_.ClearImgResInfo();
}

const MFontFamily* PaintManager::FindTempFont(const CString& name) {
  return fontRegistry_.FindTempFont(name);
}

const MFontFamily* PaintManager::AddTempFont(const CString& name, const CString& file) {
  return fontRegistry_.AddTempFont(name, file);
}

const MFontFamily* PaintManager::AddTempFont(const CString& name, UINT id) {
  return fontRegistry_.AddTempFont(name, id);
}

void PaintManager::ClearTempFont() {
  fontRegistry_.ClearTempFont();
}

CRect PaintManager::GetClientRect() const {
  WinRect rc;
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  // Any failure, such as no window system, no handle or a failed query, gives an empty rectangle
  // rather than a stale one.
  if (ws == nullptr || hwnd == nullptr || !ws->GetClientRect(hwnd, &rc)) return CRect();
  return ToCRect(rc);
}

CRect PaintManager::GetWindowRect() const {
  WinRect rc;
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr || !ws->GetWindowRect(hwnd, &rc)) return CRect();
  return ToCRect(rc);
}

void PaintManager::SetBackColor(COLORREF back, COLORREF border) {
  backColor_ = back;
  borderColor_ = border;
}

void PaintManager::SetWindowMaxSize(int cx, int cy) {
  maxSize_ = CPoint{cx, cy};
}

void PaintManager::SetWindowMixSize(int cx, int cy) {
  minSize_ = CPoint{cx, cy};
}

void PaintManager::SetScrollResID(UINT vertical, UINT horizontal) {
  scrollResVertical_ = vertical;
  scrollResHorizontal_ = horizontal;
}

// --- the tree -----------------------------------------------------------------------

MControl* PaintManager::CreateControl(int kind, MObject* parent, const char16_t* className, UINT id, CRect rc,
                                      const char16_t* title, BOOL visible, BOOL enabled) {
  // The factory kind is always Dialog; `kind` only picks the list, and any value other than 0 goes
  // to the controls.
  MControl* control =
      ControlFactory::Create(ControlFactory::Dialog, parent, className, id, rc, title, visible, enabled);
  if (control == nullptr) return nullptr;
  control->SetManager(this);
  (kind == 0 ? areas_ : controls_).Append(control);
  return control;
}

void PaintManager::AddControl(MControl* control) {
  if (control == nullptr) return;
  // A manager the control already has is kept, so a control shared with another host is appended
  // here but still reports to its own manager.
  if (control->GetManager() == nullptr) control->SetManager(this);
  controls_.Append(control);
}

void PaintManager::AddArea(MControl* area) {
  if (area == nullptr) return;
  if (area->GetManager() == nullptr) area->SetManager(this);
  areas_.Append(area);
}

MControl* PaintManager::GetControl(UINT id) {
  // Controls are searched before areas, so when an id occurs in both lists the control is
  // returned.
  if (MControl* found = controls_.FindById(id)) return found;
  return areas_.FindById(id);
}

int PaintManager::RemoveControl(MControl* control) {
  if (control == nullptr) return 0;
  // A control in neither list is neither deleted nor unfocused. Focus is cleared before the delete
  // so that SetControlFocus(0) runs on a live object.
  if (!controls_.Remove(control) && !areas_.Remove(control)) return 0;
  if (focus_ == control) {
    control->SetControlFocus(0);
    focus_ = nullptr;
  }
  delete control;  // its destructor drops every other reference
  return 1;
}

void PaintManager::ClearAreaControls() {
  for (MControl* area : areas_.TakeAll()) delete area;
}

void PaintManager::ClearControls() {
  for (MControl* control : controls_.TakeAll()) delete control;
}

void PaintManager::ClearAllControls() {
  // Areas go first, then controls, the same order DestroyData uses.
  ClearAreaControls();
  ClearControls();
}

// --- focus, tooltip -------------------------------------------------------------------

void PaintManager::SetFocusControl(MControl* control) {
  MControl* old = focus_;
  // focus_ is updated before the old control is told, so its handler already sees the new focus.
  // The watch tells whether that handler destroyed the manager; in that case the method returns
  // without touching any member.
  focus_ = control;
  ControlList::Watch alive = controls_.Watched();
  if (old != nullptr && old != control) old->SetControlFocus(0);
  if (alive.Gone()) return;
  // The old control's handler may have removed the new one.
  if (control != nullptr && focus_ == control) control->SetControlFocus(1);
}

MControl* PaintManager::NextFocusable(bool forward) {
  auto eligible = [](MControl* c) { return c->IsVisible() && c->IsEnabled() && c->IsTabStop(); };
  // The walk works on a copy so that focus handlers changing the list do not disturb it. With
  // controls A, B and C and focus on B, forward gives C if it is eligible. With focus on C,
  // nothing follows, so the wrap returns the first eligible control, A. Backward walks the
  // reversed copy.
  std::vector<MControl*> order = controls_.Copy();
  if (!forward) std::reverse(order.begin(), order.end());
  bool passed = false;
  for (MControl* c : order) {
    if (passed && eligible(c)) return c;
    if (c == focus_) passed = true;
  }
  // Wrap round only from a top-level focus or from none; a focus deeper in
  // the tree has no place in this order.
  if (!passed && focus_ != nullptr) return nullptr;
  // When the focus is the only eligible control, the wrap returns the focus itself, and
  // PreTranslateMessage then leaves the Tab key alone.
  for (MControl* c : order) {
    if (eligible(c)) return c;
  }
  return nullptr;
}

MControl* PaintManager::GetNextFocusableControl() {
  return NextFocusable(true);
}

MControl* PaintManager::GetPrevFocusableControl() {
  return NextFocusable(false);
}

void PaintManager::SetTooltip(const CString& text, CRect rc, MControl* owner) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr) return;
  // Both corners are converted from client to screen coordinates separately; the tooltip id
  // becomes 0 when there is no owner.
  WinPoint topLeft{rc.left, rc.top};
  WinPoint bottomRight{rc.right, rc.bottom};
  ws->ClientToScreen(hwnd, &topLeft);
  ws->ClientToScreen(hwnd, &bottomRight);
  ws->ShowTooltip(hwnd, text.View(), WinRect{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
  tooltipShown_ = true;
  tooltipOwner_ = owner;
  tooltipId_ = owner != nullptr ? owner->GetControlID() : 0;
}

void PaintManager::ClearTooltip() {
  WindowSystem* ws = System();
  // The tooltip is shared by the process: hide it only when this window
  // showed it.
  if (tooltipShown_ && ws != nullptr) ws->HideTooltip();
  // The bookkeeping is reset even when nothing was shown, so a later Clear never hides another
  // window's tooltip.
  tooltipShown_ = false;
  tooltipOwner_ = nullptr;
  tooltipId_ = 0;
}

void PaintManager::SetCursor(CursorShape cursor) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws != nullptr && hwnd != nullptr) ws->SetCursor(hwnd, cursor);
}

// --- window services ----------------------------------------------------------------------

void PaintManager::SetCapture() {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr) return;
  ws->SetCapture(hwnd);
  // The flag is set only when a window is bound; WM_CAPTURECHANGED clears it again.
  captured_ = 1;
}

void PaintManager::ReleaseCapture() {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  // Capture is released only when this window holds it, so a capture taken by another window is
  // left in place; the flag is reset in every case.
  if (ws != nullptr && hwnd != nullptr && ws->GetCapture() == hwnd) ws->ReleaseCapture();
  captured_ = 0;
}

LRESULT PaintManager::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr ? ws->SendMessage(hwnd, msg, wParam, lParam) : 0;
}

LRESULT PaintManager::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Routed through SendMessageW, so the window procedure has run by the time this returns, and the
  // result is its result.
  return SendMessageW(msg, wParam, lParam);
}

void PaintManager::Invalidate() {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws != nullptr && hwnd != nullptr) ws->InvalidateRect(hwnd, nullptr, false);
}

void PaintManager::InvalidateRect(CRect rc, BOOL erase) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr) return;
  // A layered window ignores rc and is invalidated whole.
  if (layered_.load()) {
    ws->InvalidateRect(hwnd, nullptr, erase != 0);
  } else {
    WinRect r = ToWinRect(rc);
    ws->InvalidateRect(hwnd, &r, erase != 0);
  }
}

LRESULT PaintManager::OnControlUpdate(CRect rc, BOOL erase, MControl* control) {
  // The control itself is marked for redraw only when erase is set; later siblings are marked in
  // every case.
  if (control != nullptr && erase) control->SetUpdate(0, backColor_);
  bool after = false;
  // `after` is not reset between the two lists, so an updated area also drags in every overlapping
  // control. The rectangle grows with each sibling it pulls in: rc (0,0)-(10,10) and a sibling at
  // (5,5)-(20,20) give (0,0)-(20,20), which then also catches a sibling at (15,15)-(30,30). With a
  // null control nothing is marked, and only rc is invalidated.
  for (const ControlList* list : {&areas_, &controls_}) {
    list->Walk([&](MControl* c) {
      if (c == control) {
        after = true;
      } else if (after && c->IsVisible() && c->GetRect().Intersects(rc)) {
        c->SetUpdate(0, backColor_);
        rc.UnionRect(rc, c->GetRect());
      }
      return false;
    });
  }
  InvalidateRect(rc, erase);
  return 0;
}

// --- timers ----------------------------------------------------------------------------------

int PaintManager::SetTimer(MControl* control, UINT key, UINT ms) {
  // The current handle is passed each time; while it is null the timers report 0, as the header
  // states.
  return timers_->Set(System(), hwnd_.load(), control, key, ms);
}

int PaintManager::KillTimer(MControl* control, UINT key) {
  return timers_->Kill(System(), hwnd_.load(), control, key);
}

void PaintManager::KillTimer(MControl* control) {
  timers_->Kill(System(), control);
}

void PaintManager::ClearTimers() {
  timers_->Clear(System());
}

UINT PaintManager::SetMTimer(UINT periodMs) {
  return sharedTimer_->Start(hwnd_.load(), periodMs);
}

void PaintManager::KillMTimer(UINT id) {
  sharedTimer_->Stop(id);
}

void PaintManager::KillMTimer() {
  sharedTimer_->StopAll();
}

int PaintManager::AddMTimer(MControl* control) {
  if (control == nullptr) return 0;
  sharedTimer_->Register(control);
  return 1;
}

int PaintManager::DeleteTimer(MControl* control) {
  return sharedTimer_->Unregister(control) ? 1 : 0;
}

void PaintManager::UpdateTickDemand() {
  sharedTimer_->UpdateDemand();
}

bool PaintManager::IsMTimerTicking() const {
  return sharedTimer_->IsTicking();
}

// --- lifetime -----------------------------------------------------------------------------------

void PaintManager::DestroyData() {
  // Also reached from WM_NCDESTROY before the destructor runs, so it may run twice; every step
  // leaves its part emptied or reset.
  painter_.Release();
  overlay_.Reset();
  ClearTooltip();
  sharedTimer_->StopAll();
  sharedTimer_->UnregisterAll();
  timers_->Clear(System());
  // Unbound before the controls go, so their destructors start nothing new
  // for the dying window.
  hwnd_.store(nullptr);
  initialised_ = 0;
  ClearAreaControls();
  ClearControls();
  // After the controls, which hold plain pointers into both.
  ClearImgResInfo();
  ClearTempFont();
  hot_ = nullptr;
  focus_ = nullptr;
  // Gesture and capture flags are dropped so that no half-finished press survives the window.
  tracking_ = pressed_ = doubleClick_ = rightPressed_ = captured_ = 0;
}

void PaintManager::ForgetControl(MControl* control) {
  // Each field that can point at the control is cleared, both timer kinds are released, and the
  // top-level lists are checked last.
  if (hot_ == control) hot_ = nullptr;
  if (focus_ == control) focus_ = nullptr;
  if (tooltipOwner_ == control) ClearTooltip();
  timers_->Kill(System(), control);
  DeleteTimer(control);
  // A top-level control deleted by someone else leaves its list too.
  if (!controls_.Remove(control)) areas_.Remove(control);
}

// --- messages -------------------------------------------------------------------------------------

UINT PaintManager::KeyModifier() {
  WindowSystem* ws = WindowSystem::Current();
  if (ws == nullptr) return 0;
  // The high bit of GetKeyState means the key is down. Alt takes precedence over Shift, and Ctrl
  // is ORed in. Shift with Ctrl gives 16 | 17 = 17, the same as Ctrl alone; Alt with Ctrl gives
  // 19.
  auto down = [ws](UINT key) { return (ws->GetKeyState(key) & 0x8000) != 0; };
  UINT modifier = down(VK_MENU) ? 18 : down(VK_SHIFT) ? 16 : 0;
  if (down(VK_CONTROL)) modifier |= 17;
  return modifier;
}

LRESULT PaintManager::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  bool taken = false;
  // Top-level controls see each message first; areas do not. The walk stops at the first control
  // that takes the message. A false result from Walk, or a taken message, ends handling without
  // touching the manager further.
  bool stillHere = controls_.Walk([&](MControl* c) {
    taken = c->OnWindowMessage(msg, wParam, lParam) != 0;
    return taken;
  });
  if (!stillHere || taken) return 0;
  switch (msg) {
    case WM_PAINT:
      painter_.Paint();
      return 1;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(reinterpret_cast<MinMaxInfo*>(lParam));
      return 1;
    case WM_NCACTIVATE:
      input_.OnNcActivate(static_cast<BOOL>(wParam));
      return 0;  // the default procedure lets the change happen
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Answered here, so the default procedure never turns Alt+F4 into a
      // close: a toolkit window closes only when its program says so.
      input_.OnKeyDown(static_cast<UINT>(wParam));
      return 1;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return 0;
    case WM_TIMER:
      // Timer ids are offered to the painter, then to the overlay; only ids neither of them claims
      // reach the control timers.
      if (painter_.OnTimer(static_cast<UINT>(wParam)) || overlay_.OnTimer(static_cast<UINT>(wParam))) return 0;
      timers_->Dispatch(hwnd_.load(), static_cast<UINT>(wParam));
      return 0;
    case WM_MOUSEMOVE:
      return input_.OnMouseMove(static_cast<UINT>(wParam), PointOf(lParam));
    case WM_MOUSELEAVE:
      return input_.OnMouseLeave();
    case WM_LBUTTONDOWN:
      return input_.OnButtonDown(static_cast<UINT>(wParam), PointOf(lParam), true);
    case WM_RBUTTONDOWN:
      return input_.OnButtonDown(static_cast<UINT>(wParam), PointOf(lParam), false);
    case WM_LBUTTONUP:
      return input_.OnButtonUp(static_cast<UINT>(wParam), PointOf(lParam), true);
    case WM_RBUTTONUP:
      return input_.OnButtonUp(static_cast<UINT>(wParam), PointOf(lParam), false);
    case WM_LBUTTONDBLCLK:
      return input_.OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
    case WM_MOUSEWHEEL:
      return input_.OnMouseWheel(wParam, lParam);
    case WM_CAPTURECHANGED:
      captured_ = 0;
      return 0;
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      // Native child windows report to their host; the message goes back to
      // the child, which handles its own text and colours.
      WindowSystem* ws = System();
      auto child = reinterpret_cast<HWND>(lParam);
      // Only native windows whose parent is this window get the message back; anything else gets 0
      // and goes to the default procedure.
      if (ws != nullptr && child != nullptr && ws->IsWindow(child) && ws->GetParent(child) == hwnd_.load()) {
        return ws->SendMessage(child, msg + 0x2000, wParam, lParam);
      }
      return 0;
    }
    case WM_NCDESTROY:
      // Returning 1 keeps the default procedure out, after everything of the window has been
      // released.
      DestroyData();
      return 1;
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SIZE:
    case WM_CHAR:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEHOVER:
      // Answered without work, so the default procedure never sees them.
      return 1;
    case SharedTimer::kTickMessage:
      sharedTimer_->RunTick();
      return 1;
    default:
      return 0;
  }
}

// Only limits above 0 are applied. maxSize and maxPosition always end up as the work area, so only
// the track sizes keep the SetWindowMaxSize limit. A work area of (0, 0)-(1600, 860) gives maxSize
// 1600 by 860 at (0, 0).
void PaintManager::OnGetMinMaxInfo(MinMaxInfo* info) {
  if (info == nullptr) return;
  if (minSize_.x > 0) info->minTrackSize.x = minSize_.x;
  if (minSize_.y > 0) info->minTrackSize.y = minSize_.y;
  if (maxSize_.x > 0) info->maxTrackSize.x = info->maxSize.x = maxSize_.x;
  if (maxSize_.y > 0) info->maxTrackSize.y = info->maxSize.y = maxSize_.y;
  // Maximised means the work area, so the panels stay visible.
  WinRect work;
  WindowSystem* ws = System();
  if (ws == nullptr || !ws->GetWorkArea(hwnd_.load(), &work)) work = kFallbackWorkArea;
  info->maxSize = WinPoint{work.right - work.left, work.bottom - work.top};
  info->maxPosition = WinPoint{work.left, work.top};
}

int PaintManager::PreTranslateMessage(MSG* msg) {
  // Only a Tab press is examined; every other message is left to normal dispatch.
  if (msg == nullptr || msg->message != WM_KEYDOWN || msg->wParam != VK_TAB) return 0;
  UINT modifier = KeyModifier();
  MControl* next = nullptr;
  // 0 moves forward and 16 (Shift alone) moves backward. Any other combination, including
  // Ctrl+Shift, which yields 17, leaves Tab to the window.
  if (modifier == 0) {
    next = GetNextFocusableControl();
  } else if (modifier == 16) {
    next = GetPrevFocusableControl();
  } else {
    return 0;
  }
  // When the focus would not change, including when both are null, the key is not consumed.
  if (next == focus_) return 0;
  SetFocusControl(next);
  return 1;
}

}  // namespace Nuvex
