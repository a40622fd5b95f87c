/*
 * Ties a native window to an object and forwards its messages to the object. Create registers the
 * window class and creates the window with `this` as the creation parameter. The class is either a
 * plain one served by WindowProc, or one extending an existing class, served by ControlProc, with
 * the base procedure recorded. On WM_NCCREATE, BoundObject stores the handle and binds the object.
 * Dispatch then routes every message to OnWindowMessage until WM_NCDESTROY, where the object is
 * unbound before OnDestroyMessage runs. Most members only forward to the window system and return
 * 0, null or -1 when it or the handle is missing.
 */
#include "toolkit/core/MWindow.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/window/WindowSystem.h"
#include "toolkit/core/ImageCache.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/internal/IconReader.h"
#include "toolkit/core/internal/PlatformTypes.h"
#include "toolkit/core/internal/TextEntry.h"

namespace Nuvex {

using namespace Platform;

namespace {
// This is the class name used unless GetWindowClassName is overridden.
constexpr char16_t kClassName[] = u"MWindow";
// Redraw on horizontal and vertical size changes, double clicks.
constexpr UINT kClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
// This work area is used when the window system reports none for the window.
constexpr WinRect kFallbackWorkArea{0, 0, 1280, 720};

// The toolkit's kinds repeat the window layer's.
static_assert(static_cast<int>(WindowKind::Managed) == static_cast<int>(Platform::WindowKind::Managed));
static_assert(static_cast<int>(WindowKind::Popup) == static_cast<int>(Platform::WindowKind::Popup));
static_assert(static_cast<int>(WindowKind::FocusPopup) == static_cast<int>(Platform::WindowKind::FocusPopup));

// May be null, which is why most members check it before use.
WindowSystem* System() {
  return WindowSystem::Current();
}

// Where an extended class's window keeps its object.
constexpr char kControlProp[] = "Control";

// The base procedure of every extended class registered so far, by class
// name, for the messages that come before the object is bound or after it
// went. UI thread only.
std::map<std::string, LRESULT (*)(HWND, UINT, WPARAM, LPARAM)>& BaseProcedures() {
  static std::map<std::string, LRESULT (*)(HWND, UINT, WPARAM, LPARAM)> procedures;
  return procedures;
}
}  // namespace

MWindow::MWindow() = default;

// Only a live window is unbound and destroyed. A handle that was never created, or is already
// gone, leaves nothing to do.
MWindow::~MWindow() {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr || !ws->IsWindow(hwnd)) return;
  // Nothing may reach this object once it is gone; an extended class's
  // procedure still sees the window's last messages.
  Unbind(hwnd);
  // Because the object is unbound first, WM_NCDESTROY reaches DefWindowProc or the base procedure
  // rather than Dispatch, so OnDestroyMessage does not run from the destructor.
  ws->DestroyWindow(hwnd);
}

// Overriding GetSuperClassName to return a registered class name makes Create extend that class
// instead of registering a plain one.
const char16_t* MWindow::GetWindowClassName() {
  return kClassName;
}

const char16_t* MWindow::GetSuperClassName() {
  return nullptr;
}

int MWindow::ShowWindow(int nCmdShow) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->ShowWindow(hwnd, nCmdShow) ? 1 : 0;
}

// Overrides handle the messages they want and fall back to this for the rest.
LRESULT MWindow::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefaultProc(hwnd_.load(), msg, wParam, lParam);
}

// Used only by ShowModal: 0 lets the message be translated and dispatched, while nonzero consumes
// it.
int MWindow::PreTranslateMessage(MSG*) {
  return 0;
}

// Create calls this after every attempt, whether or not a window was made.
int MWindow::OnInitDialog() {
  return 1;
}

void MWindow::OnDestroyMessage(HWND) {}

// Prefers the base procedure of an extended class, else DefWindowProc. Returns 0 without a window
// system or handle.
LRESULT MWindow::DefaultProcOf(Procedure base, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (base != nullptr && hwnd != nullptr) return base(hwnd, msg, wParam, lParam);
  WindowSystem* ws = System();
  return ws != nullptr && hwnd != nullptr ? ws->DefWindowProc(hwnd, msg, wParam, lParam) : 0;
}

// For every message but WM_NCCREATE, reads the object back from the "Control" property (extended
// classes) or the user data (plain ones); this is null before binding and after Unbind. On
// WM_NCCREATE it takes the object Create passed as the creation parameter.
MWindow* MWindow::BoundObject(HWND hwnd, UINT msg, LPARAM lParam, bool extended) {
  WindowSystem* ws = System();
  if (msg != WM_NCCREATE) {
    return static_cast<MWindow*>(extended ? ws->GetProp(hwnd, kControlProp) : ws->GetUserData(hwnd));
  }
  auto* create = reinterpret_cast<CreateStruct*>(lParam);
  MWindow* self = create != nullptr ? static_cast<MWindow*>(create->createParams) : nullptr;
  if (self != nullptr) {
    // The handle is stored before CreateWindowEx returns, so handlers of the creation messages can
    // already use hwnd_.
    self->hwnd_.store(hwnd);
    if (extended) {
      ws->SetProp(hwnd, kControlProp, self);
    } else {
      ws->SetUserData(hwnd, self);
    }
    Manager::AddWnd(self);
  }
  return self;
}

LRESULT MWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MWindow* self = BoundObject(hwnd, msg, lParam, false);
  // Messages before WM_NCCREATE, and any after Unbind, get default handling.
  if (self == nullptr) return System()->DefWindowProc(hwnd, msg, wParam, lParam);
  return Dispatch(self, hwnd, msg, wParam, lParam);
}

LRESULT MWindow::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MWindow* self = BoundObject(hwnd, msg, lParam, true);
  if (self != nullptr) return Dispatch(self, hwnd, msg, wParam, lParam);
  // Before the object is bound and after it went, the base class still
  // handles the window (and frees what it keeps on WM_NCDESTROY).
  WindowSystem* ws = System();
  // The base procedure is found by the window's class name, as recorded by RegisterOwnClass.
  auto base = BaseProcedures().find(ws->GetClassName(hwnd));
  if (base != BaseProcedures().end()) return base->second(hwnd, msg, wParam, lParam);
  return ws->DefWindowProc(hwnd, msg, wParam, lParam);
}

// WM_NCDESTROY first gets default handling, so a base class frees its own data while the object is
// still bound. The object is then unbound, and OnDestroyMessage is the last step that touches
// self.
LRESULT MWindow::Dispatch(MWindow* self, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_NCDESTROY) return self->OnWindowMessage(msg, wParam, lParam);
  LRESULT result = self->DefaultProc(hwnd, msg, wParam, lParam);
  // Unbinding here means no later message can find the object through the handle.
  self->Unbind(hwnd);
  self->OnDestroyMessage(hwnd);
  return result;
}

// previous_ tells which binding RegisterOwnClass chose: a base procedure means the "Control"
// property, none means the user data. Clearing hwnd_ makes every later member see no window.
void MWindow::Unbind(HWND hwnd) {
  WindowSystem* ws = System();
  if (previous_ != nullptr) {
    ws->RemoveProp(hwnd, kControlProp);
  } else {
    ws->SetUserData(hwnd, nullptr);
  }
  hwnd_.store(nullptr);
  Manager::DeleteWnd(this);
}

// With no superclass, registers className with WindowProc. Otherwise it takes the base class's
// style and procedure and registers className with ControlProc. Returns false when the base is
// unknown, is itself an extended class, shares the name, or className names a different class.
// Repeating a registration that matches the recorded base is accepted.
bool MWindow::RegisterOwnClass(const std::string& className) {
  WindowSystem* ws = System();
  const char16_t* superName = GetSuperClassName();
  if (superName == nullptr) {
    previous_ = nullptr;
    return ws->RegisterClass(className.c_str(), kClassStyle, &WindowProc);
  }
  // Class names reach the window system as UTF-8.
  std::string base = CString(superName).ToUtf8();
  UINT style = 0;
  Procedure baseProc = nullptr;
  if (!ws->GetClassInfo(base.c_str(), &style, &baseProc)) {
    // The toolkit's own text entry is registered when first extended.
    if (base != TextEntry::kClassName || !TextEntry::RegisterClass()) return false;
    if (!ws->GetClassInfo(base.c_str(), &style, &baseProc)) return false;
  }
  // An extended class binds its object through the "Control" property, so
  // extending one again would bind two objects to the same place.
  if (baseProc == &ControlProc || base == className) return false;
  Procedure existing = nullptr;
  if (ws->GetClassInfo(className.c_str(), nullptr, &existing)) {
    auto known = BaseProcedures().find(className);
    // The name already names another class: this one cannot be made.
    if (existing != &ControlProc || known == BaseProcedures().end() || known->second != baseProc) return false;
  } else {
    if (!ws->RegisterClass(className.c_str(), style, &ControlProc)) return false;
    // The base procedure is recorded only after registration succeeds, so the map holds only
    // classes registered here with ControlProc.
    BaseProcedures()[className] = baseProc;
  }
  // This is stored per object, and Unbind reads it to pick the binding to remove.
  previous_ = baseProc;
  return true;
}

// An object that already has a live window gets its handle back, so repeated calls make one
// window. Otherwise it returns null when registration or creation fails.
HWND MWindow::Create(HWND parent, const char16_t* title, UINT style, UINT exStyle, CRect rc) {
  WindowSystem* ws = System();
  HWND existing = hwnd_.load();
  if (ws != nullptr && existing != nullptr && ws->IsWindow(existing)) return existing;
  parent_ = parent;
  HWND created = nullptr;
  std::string className = CString(GetWindowClassName()).ToUtf8();
  if (ws != nullptr && RegisterOwnClass(className)) {
    // Passing `this` as the creation parameter is what BoundObject reads back on WM_NCCREATE. The
    // static_asserts keep kind_'s values valid for the cast.
    created = ws->CreateWindowEx(exStyle, className.c_str(), title != nullptr ? title : u"", style, rc.left, rc.top,
                                 rc.Width(), rc.Height(), parent, this, static_cast<Platform::WindowKind>(kind_));
  }
  // Runs on failure too; overrides check that the window exists.
  OnInitDialog();
  return created;
}

UINT MWindow::GetStyle() const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr ? ws->GetStyle(hwnd) : 0;
}

UINT MWindow::GetExStyle() const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr ? ws->GetExStyle(hwnd) : 0;
}

// The new style is the old one minus `remove` plus `add`: for example, old 0x0F, remove 0x03, add
// 0x10 gives 0x1C. An unchanged style returns 0 and skips SetWindowPos. swpFlags are only added to
// a call that keeps size, position, Z order and activation.
int MWindow::ModifyStyle(UINT remove, UINT add, UINT swpFlags) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr || !ws->IsWindow(hwnd)) return 0;
  UINT old = ws->GetStyle(hwnd);
  UINT style = (old & ~remove) | add;
  if (style == old) return 0;
  ws->SetStyle(hwnd, style);
  if (swpFlags != 0) {
    ws->SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 1;
}

// This follows the same rules as ModifyStyle, applied to the extended style.
int MWindow::ModifyExStyle(UINT remove, UINT add, UINT swpFlags) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr || !ws->IsWindow(hwnd)) return 0;
  UINT old = ws->GetExStyle(hwnd);
  UINT style = (old & ~remove) | add;
  if (style == old) return 0;
  ws->SetExStyle(hwnd, style);
  if (swpFlags != 0) {
    ws->SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  return 1;
}

BOOL MWindow::GetClientRect(CRect* rc) const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  WinRect r;
  if (rc == nullptr || ws == nullptr || hwnd == nullptr || !ws->GetClientRect(hwnd, &r)) return 0;
  *rc = ToCRect(r);
  return 1;
}

BOOL MWindow::GetWindowRect(CRect* rc) const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  WinRect r;
  if (rc == nullptr || ws == nullptr || hwnd == nullptr || !ws->GetWindowRect(hwnd, &r)) return 0;
  *rc = ToCRect(r);
  return 1;
}

BOOL MWindow::ClientToScreen(CPoint* pt) const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (pt == nullptr || ws == nullptr || hwnd == nullptr) return 0;
  WinPoint p{pt->x, pt->y};
  if (!ws->ClientToScreen(hwnd, &p)) return 0;
  *pt = CPoint{p.x, p.y};
  return 1;
}

// Each corner is converted on its own; if either fails, rc is left untouched.
BOOL MWindow::ClientToScreen(CRect* rc) const {
  if (rc == nullptr) return 0;
  CPoint a{rc->left, rc->top};
  CPoint b{rc->right, rc->bottom};
  if (!ClientToScreen(&a) || !ClientToScreen(&b)) return 0;
  *rc = CRect(a.x, a.y, b.x, b.y);
  return 1;
}

BOOL MWindow::ScreenToClient(CPoint* pt) const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (pt == nullptr || ws == nullptr || hwnd == nullptr) return 0;
  WinPoint p{pt->x, pt->y};
  if (!ws->ScreenToClient(hwnd, &p)) return 0;
  *pt = CPoint{p.x, p.y};
  return 1;
}

BOOL MWindow::ScreenToClient(CRect* rc) const {
  if (rc == nullptr) return 0;
  CPoint a{rc->left, rc->top};
  CPoint b{rc->right, rc->bottom};
  if (!ScreenToClient(&a) || !ScreenToClient(&b)) return 0;
  *rc = CRect(a.x, a.y, b.x, b.y);
  return 1;
}

// A null text sets an empty title.
BOOL MWindow::SetWindowTextW(const char16_t* text) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->SetWindowText(hwnd, text != nullptr ? text : u"") ? 1 : 0;
}

CString MWindow::GetWindowTextW() const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr) return CString();
  return CString(ws->GetWindowText(hwnd));
}

// -1 means there is no live window, and 0 means an empty title. Otherwise the result is the size
// of what GetWindowText returns.
int MWindow::GetWindowTextLengthW() const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr || !ws->IsWindow(hwnd)) return -1;
  return static_cast<int>(ws->GetWindowText(hwnd).size());
}

BOOL MWindow::EnableWindow(BOOL enable) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->EnableWindow(hwnd, enable != 0) ? 1 : 0;
}

BOOL MWindow::IsWindowEnabled() const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->IsWindowEnabled(hwnd) ? 1 : 0;
}

BOOL MWindow::IsWindowVisible() const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->IsWindowVisible(hwnd) ? 1 : 0;
}

BOOL MWindow::IsIconic() const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->IsIconic(hwnd) ? 1 : 0;
}

BOOL MWindow::IsZoomed() const {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->IsZoomed(hwnd) ? 1 : 0;
}

BOOL MWindow::InvalidateRect(const CRect* rc, BOOL erase) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr) return 0;
  if (rc == nullptr) return ws->InvalidateRect(hwnd, nullptr, erase != 0) ? 1 : 0;
  WinRect r = ToWinRect(*rc);
  return ws->InvalidateRect(hwnd, &r, erase != 0) ? 1 : 0;
}

HWND MWindow::SetCapture() {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr ? ws->SetCapture(hwnd) : nullptr;
}

BOOL MWindow::ReleaseCapture() {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  // The window system's ReleaseCapture takes no handle, so this releases whatever capture is held;
  // the handle is only checked for presence.
  return ws != nullptr && hwnd != nullptr && ws->ReleaseCapture() ? 1 : 0;
}

HWND MWindow::SetFocus() {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr ? ws->SetFocus(hwnd) : nullptr;
}

UINT MWindow::SetTimer(UINT id, UINT ms) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr ? ws->SetTimer(hwnd, id, ms) : 0;
}

BOOL MWindow::KillTimer(UINT id) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->KillTimer(hwnd, id) ? 1 : 0;
}

BOOL MWindow::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->SetWindowPos(hwnd, insertAfter, x, y, cx, cy, flags) ? 1 : 0;
}

BOOL MWindow::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->MoveWindow(hwnd, x, y, cx, cy, repaint != 0) ? 1 : 0;
}

BOOL MWindow::MoveWindow(CRect rc, BOOL repaint) {
  return MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), repaint);
}

LRESULT MWindow::SendMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr ? ws->SendMessage(hwnd, msg, wParam, lParam) : 0;
}

BOOL MWindow::PostMessageW(UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->PostMessage(hwnd, msg, wParam, lParam) ? 1 : 0;
}

BOOL MWindow::DestroyWindow() {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  return ws != nullptr && hwnd != nullptr && ws->DestroyWindow(hwnd) ? 1 : 0;
}

// Shows the window, disables its parent as owner and pumps messages until the window is gone.
// Returns the wParam of the last WM_CLOSE for this window that came through the queue, 0 if none,
// or (UINT)-1 without a live window.
UINT MWindow::ShowModal(int nCmdShow) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr || !ws->IsWindow(hwnd)) return static_cast<UINT>(-1);
  HWND owner = ws->GetParent(hwnd);
  ws->ShowWindow(hwnd, nCmdShow);
  if (owner != nullptr) ws->EnableWindow(owner, false);
  UINT result = 0;
  bool quit = false;
  int quitCode = 0;
  // The object may be gone once its window is (a program may delete a
  // dialog in its own destruction handler): the loop asks the window, and
  // nothing after it touches the object.
  while (ws->IsWindow(hwnd)) {
    Message msg;
    // GetMessage failing means a quit message; its wParam is kept as the exit code.
    if (!ws->GetMessage(&msg)) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      break;
    }
    // A close the window itself refuses here (it consumes it) must leave
    // the owner disabled and the result unset.
    if (PreTranslateMessage(&msg) != 0) continue;
    if (msg.hwnd == hwnd && msg.message == WM_CLOSE) {
      // If the dispatched close leaves the window alive, the loop goes on and a later close
      // replaces this result.
      result = static_cast<UINT>(msg.wParam);
      // The owner must be usable again before this window goes, so the
      // activation lands on it.
      if (owner != nullptr) {
        ws->EnableWindow(owner, true);
        ws->SetFocus(owner);
      }
    }
    ws->TranslateMessage(&msg);
    ws->DispatchMessage(&msg);
  }
  // This also covers a window that went without a queued WM_CLOSE. The owner is checked because it
  // may be gone as well.
  if (owner != nullptr && ws->IsWindow(owner)) {
    ws->EnableWindow(owner, true);
    ws->SetFocus(owner);
  }
  // The quit is posted again so the outer message loop also ends.
  if (quit) ws->PostQuitMessage(quitCode);
  return result;
}

void MWindow::CenterWindow(MWindow* relativeTo) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr) return;
  CenterAround(relativeTo != nullptr ? relativeTo->GetSafeHwnd() : ws->GetParent(hwnd));
}

void MWindow::CenterOnScreen() {
  CenterAround(nullptr);
}

// A child window is centred in its parent's client area, which also bounds it. A top-level window
// is centred on `around` when that is visible and not minimised, else on the work area. Example: a
// 300x200 window with reference and bounds 0,0,1280,720 gets x = 640 - 150 = 490 and y = 360 - 100
// = 260.
void MWindow::CenterAround(HWND around) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  WinRect self;
  if (ws == nullptr || hwnd == nullptr || !ws->GetWindowRect(hwnd, &self)) return;
  int width = self.right - self.left;
  int height = self.bottom - self.top;
  WinRect bounds;
  WinRect reference;
  if ((ws->GetStyle(hwnd) & WS_CHILD) != 0) {
    HWND parent = ws->GetParent(hwnd);
    if (parent == nullptr || !ws->GetClientRect(parent, &bounds)) return;
    reference = bounds;
  } else {
    if (!ws->GetWorkArea(hwnd, &bounds)) bounds = kFallbackWorkArea;
    bool usable = around != nullptr && ws->IsWindow(around) && ws->IsWindowVisible(around) && !ws->IsIconic(around);
    if (!usable || !ws->GetWindowRect(around, &reference)) reference = bounds;
  }
  int x = (reference.left + reference.right) / 2 - width / 2;
  int y = (reference.top + reference.bottom) / 2 - height / 2;
  // The bottom-right limit is applied first and the top-left last, so a window larger than bounds
  // aligns to its left and top edges. For example, a reference spanning 1100..1500 gives x = 1150,
  // which is cut to 1280 - 300 = 980.
  x = std::max(std::min(x, bounds.right - width), bounds.left);
  y = std::max(std::min(y, bounds.bottom - height), bounds.top);
  ws->SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window is made foreground first, then restored if minimised or else just shown.
void MWindow::BringToTop() {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr || !ws->IsWindow(hwnd)) return;
  ws->SetForegroundWindow(hwnd);
  ws->ShowWindow(hwnd, ws->IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
}

// The file name is resolved through the skin path. Returns 0 when no icon images could be read
// from it.
BOOL MWindow::SetIcon(const char16_t* file) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr || file == nullptr || !ws->IsWindow(hwnd)) return 0;
  const ImageCache skin;
  std::vector<IconImage> images = IconReader::FromFile(skin.SkinPath(file).ToUtf8());
  if (images.empty()) return 0;
  return ws->SetWindowIcon(hwnd, images) ? 1 : 0;
}

BOOL MWindow::PublishName(const char16_t* name) {
  WindowSystem* ws = System();
  HWND hwnd = hwnd_.load();
  if (ws == nullptr || hwnd == nullptr || name == nullptr || !ws->IsWindow(hwnd)) return 0;
  return ws->PublishWindowName(hwnd, CString(name).ToUtf8().c_str()) ? 1 : 0;
}

// This needs no window of its own, only a window system and a name.
BOOL MWindow::RaiseWindowNamed(const char16_t* name) {
  WindowSystem* ws = System();
  if (ws == nullptr || name == nullptr) return 0;
  return ws->RaiseNamedWindow(CString(name).ToUtf8().c_str()) ? 1 : 0;
}

}  // namespace Nuvex
