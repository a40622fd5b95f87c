#include "platform/window/WindowCore.h"

#include <algorithm>

#include "platform/window/InputRouter.h"
#include "platform/window/RectMath.h"

namespace Platform {

namespace {
constexpr int kMaxTrack = 32767;
}  // namespace

WindowCore::WindowCore()
    : pump_(*this),
      painting_(*this),
      input_(std::make_unique<InputRouter>(*this)),
      uiThread_(std::this_thread::get_id()) {}

WindowCore::~WindowCore() = default;

bool WindowCore::Attach(std::unique_ptr<DisplayBackend> display) {
  if (!pump_.Usable() || !display) return false;
  display_ = std::move(display);
  return true;
}

void WindowCore::DestroyAll() {
  // Top-level windows first (each takes its owned windows and children along).
  for (int round = 0; round < 2; ++round) {
    for (HWND hwnd : table_.TopLevels()) DestroyWindow(hwnd);
  }
  HideTooltip();
}

HeadlessDisplay* WindowCore::Headless() {
  return display_ ? display_->Headless() : nullptr;
}

bool WindowCore::IsUiThread() const {
  return std::this_thread::get_id() == uiThread_;
}

std::uint32_t WindowCore::Now() const {
  return display_->Now();
}

// --- classes and creation ---------------------------------------------

bool WindowCore::RegisterClass(const char* className, UINT classStyle, WindowProc proc) {
  if (!IsUiThread() || !className || !*className || !proc) return false;
  classes_.try_emplace(className, WindowClass{className, classStyle, proc});
  return true;
}

HWND WindowCore::CreateWindowEx(UINT exStyle, const char* className, std::u16string_view title, UINT style, int x,
                                int y, int cx, int cy, HWND parent, void* createParam) {
  if (!IsUiThread() || !className) return nullptr;
  auto windowClass = classes_.find(className);
  if (windowClass == classes_.end()) return nullptr;
  bool child = (style & WS_CHILD) != 0;
  if ((child && !FindLive(parent)) || (parent && !FindLive(parent))) return nullptr;

  auto record = std::make_shared<WindowRecord>();
  record->windowClass = windowClass->second;
  // Visibility and the minimised/maximised states come from ShowWindow below.
  record->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  record->exStyle = exStyle;
  record->title.assign(title);
  if (child) {
    record->parent = parent;
  } else if (parent) {
    record->owner = TopLevelOf(parent);
  }
  SetRect(*record, {x, y, x + std::max(cx, 0), y + std::max(cy, 0)});
  HWND hwnd = table_.Add(record);
  if (child) {
    auto parentRecord = FindLive(parent);
    parentRecord->children.insert(parentRecord->children.begin(), hwnd);
  }
  if (!display_->CreateNative(*record)) {
    Forget(record);
    return nullptr;
  }

  std::u16string titleCopy(title);
  CreateStruct create;
  create.createParams = createParam;
  create.parent = parent;
  create.cy = cy;
  create.cx = cx;
  create.y = y;
  create.x = x;
  create.style = style;
  create.name = titleCopy.c_str();
  create.className = className;
  create.exStyle = exStyle;

  QueryMinMax(hwnd);
  if (!record->dead && SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0) {
    // Only WM_NCDESTROY follows a refused WM_NCCREATE.
    if (!record->dead) {
      record->destroying = true;
      SendMessage(hwnd, WM_NCDESTROY, 0, 0);
      Forget(record);
    }
    return nullptr;
  }
  if (record->dead) return nullptr;
  WinRect client = record->rect;
  SendMessage(hwnd, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&client));
  if (record->dead) return nullptr;
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (record->dead) return nullptr;
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return record->dead ? nullptr : hwnd;
}

// --- destruction -------------------------------------------------------

bool WindowCore::DestroyWindow(HWND hwnd) {
  if (!IsUiThread()) return false;
  auto record = FindLive(hwnd);
  if (!record || record->destroying) return false;
  record->destroying = true;

  for (HWND other : table_.TopLevels()) {
    auto owned = FindLive(other);
    if (owned && owned->owner == hwnd) DestroyWindow(other);
  }
  if (record->IsVisibleFlag()) {
    record->style &= ~WS_VISIBLE;
    display_->ShowNative(*record, false, false);
  }
  if (capture_ && IsInside(capture_, hwnd)) ReleaseCapture();
  if (active_ == hwnd) ActivateAfterLoss(hwnd);
  if (focus_ && IsInside(focus_, hwnd)) focus_ = nullptr;  // no WM_KILLFOCUS to a dying window
  if (record->dead) return true;
  DestroyTree(record);
  return true;
}

// WM_DESTROY to the window, then its children's whole destruction, then
// WM_NCDESTROY as the window's last message.
void WindowCore::DestroyTree(const std::shared_ptr<WindowRecord>& record) {
  record->destroying = true;
  HWND hwnd = record->handle;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  std::vector<HWND> children = record->children;
  for (HWND childHandle : children) {
    if (auto childRecord = FindLive(childHandle)) DestroyTree(childRecord);
  }
  if (record->dead) return;
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  Forget(record);
}

// Removes every trace of the window; its handle is stale from now on.
void WindowCore::Forget(const std::shared_ptr<WindowRecord>& record) {
  if (record->dead.exchange(true)) return;
  HWND hwnd = record->handle;
  pump_.Forget(hwnd);
  input_->Forget(hwnd);
  if (capture_ == hwnd) capture_ = nullptr;
  if (focus_ == hwnd) focus_ = nullptr;
  if (active_ == hwnd) active_ = nullptr;
  if (auto parent = table_.Find(record->parent)) std::erase(parent->children, hwnd);
  display_->DestroyNative(*record);
  table_.Remove(hwnd);
}

bool WindowCore::IsWindow(HWND hwnd) const {
  return table_.Contains(hwnd);
}

std::shared_ptr<WindowRecord> WindowCore::FindLive(HWND hwnd) const {
  auto record = table_.Find(hwnd);
  return record && !record->dead ? record : nullptr;
}

LRESULT WindowCore::DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return 1;  // creation goes on
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_NCLBUTTONDOWN:
      if (static_cast<LRESULT>(wParam) == HTCAPTION) BeginMoveByPointer(TopLevelOf(hwnd), input_->Pointer());
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4) PostMessage(TopLevelOf(hwnd), WM_CLOSE, 0, 0);
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_NCACTIVATE:
      return 1;
    case WM_PAINT:
      BeginPaint(hwnd);
      EndPaint(hwnd);
      return 0;
    case WM_MOUSEWHEEL:
      // A child that does not scroll hands the wheel to its parent.
      if (auto record = FindLive(hwnd); record && record->parent)
        return SendMessage(record->parent, message, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}

// --- per-window data -----------------------------------------------------

void WindowCore::SetUserData(HWND hwnd, void* data) {
  if (auto record = FindLive(hwnd)) record->userData = data;
}

void* WindowCore::GetUserData(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record ? record->userData : nullptr;
}

bool WindowCore::SetProp(HWND hwnd, const char* name, void* value) {
  auto record = FindLive(hwnd);
  if (!record || !name) return false;
  record->props[name] = value;
  return true;
}

void* WindowCore::GetProp(HWND hwnd, const char* name) const {
  auto record = FindLive(hwnd);
  if (!record || !name) return nullptr;
  auto it = record->props.find(name);
  return it == record->props.end() ? nullptr : it->second;
}

void* WindowCore::RemoveProp(HWND hwnd, const char* name) {
  auto record = FindLive(hwnd);
  if (!record || !name) return nullptr;
  auto it = record->props.find(name);
  if (it == record->props.end()) return nullptr;
  void* value = it->second;
  record->props.erase(it);
  return value;
}

UINT WindowCore::GetStyle(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record ? record->style : 0;
}

UINT WindowCore::GetExStyle(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record ? record->exStyle : 0;
}

bool WindowCore::SetStyle(HWND hwnd, UINT style) {
  auto record = FindLive(hwnd);
  if (!record) return false;
  // Visibility and the show state change only through ShowWindow.
  constexpr UINT kKept = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE;
  record->style = (style & ~kKept) | (record->style & kKept);
  display_->StyleChanged(*record);
  return true;
}

bool WindowCore::SetExStyle(HWND hwnd, UINT exStyle) {
  auto record = FindLive(hwnd);
  if (!record) return false;
  bool topmostChanged = ((record->exStyle ^ exStyle) & WS_EX_TOPMOST) != 0;
  record->exStyle = exStyle;
  if (topmostChanged && !record->IsChild()) table_.Raise(hwnd);
  display_->StyleChanged(*record);
  return true;
}

bool WindowCore::SetWindowText(HWND hwnd, std::u16string_view text) {
  auto record = FindLive(hwnd);
  if (!record) return false;
  record->title.assign(text);
  display_->TitleChanged(*record);
  return true;
}

std::u16string WindowCore::GetWindowText(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record ? record->title : std::u16string();
}

HWND WindowCore::GetParent(HWND hwnd) const {
  auto record = FindLive(hwnd);
  if (!record) return nullptr;
  return record->parent ? record->parent : record->owner;
}

std::vector<HWND> WindowCore::TopLevelWindows() const {
  std::vector<HWND> windows = table_.TopLevels();
  std::erase_if(windows, [&](HWND hwnd) { return !FindLive(hwnd); });
  return windows;
}

HWND WindowCore::TopLevelOf(HWND hwnd) const {
  auto record = FindLive(hwnd);
  while (record && record->parent) {
    auto parent = FindLive(record->parent);
    if (!parent) break;
    record = parent;
  }
  return record ? record->handle : nullptr;
}

bool WindowCore::IsInside(HWND window, HWND ancestor) const {
  for (auto record = table_.Find(window); record; record = table_.Find(record->parent)) {
    if (record->handle == ancestor) return true;
  }
  return false;
}

// --- geometry and show states --------------------------------------------

void WindowCore::SetRect(WindowRecord& record, const WinRect& rect) {
  // Under the paint lock: InvalidateRect reads the size from other threads.
  std::lock_guard lock(record.paintLock);
  record.rect = rect;
  // Keeps a pending invalid area inside the new client area.
  record.invalid = IntersectRects(record.invalid, {0, 0, record.Width(), record.Height()});
}

MinMaxInfo WindowCore::QueryMinMax(HWND hwnd) {
  WinRect work;
  if (!display_->WorkArea(&work)) work = {0, 0, 1280, 720};
  MinMaxInfo info;
  info.maxSize = {work.right - work.left, work.bottom - work.top};
  info.maxPosition = {work.left, work.top};
  info.minTrackSize = {1, 1};
  info.maxTrackSize = {kMaxTrack, kMaxTrack};
  SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

WPARAM WindowCore::SizeKind(const WindowRecord& record) const {
  return record.minimized ? SIZE_MINIMIZED : record.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void WindowCore::SendSizeMove(const std::shared_ptr<WindowRecord>& record, bool size, bool move) {
  HWND hwnd = record->handle;
  if (size && !record->dead) {
    record->sizeMoveSent = true;
    LPARAM extent = record->minimized ? 0 : MakeLParam(record->Width(), record->Height());
    SendMessage(hwnd, WM_SIZE, SizeKind(*record), extent);
  }
  if (move && !record->dead) SendMessage(hwnd, WM_MOVE, 0, MakeLParam(record->rect.left, record->rect.top));
}

void WindowCore::ShowInternal(const std::shared_ptr<WindowRecord>& record, bool activate) {
  HWND hwnd = record->handle;
  if (!record->IsVisibleFlag()) {
    SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
    if (record->dead) return;
    record->style |= WS_VISIBLE;
    if (!record->IsChild()) table_.Raise(hwnd);
    display_->ShowNative(*record, true, activate);
    InvalidateRect(hwnd, nullptr, true);
    if (!record->sizeMoveSent) SendSizeMove(record, true, true);
  }
  if (activate && !record->dead && !record->IsChild() && !(record->exStyle & WS_EX_NOACTIVATE))
    Activate(hwnd, WA_ACTIVE);
}

void WindowCore::HideInternal(const std::shared_ptr<WindowRecord>& record) {
  HWND hwnd = record->handle;
  if (!record->IsVisibleFlag()) return;
  SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
  if (record->dead) return;
  record->style &= ~WS_VISIBLE;
  display_->ShowNative(*record, false, false);
  if (capture_ && IsInside(capture_, hwnd)) ReleaseCapture();
  if (active_ == hwnd) {
    ActivateAfterLoss(hwnd);
  } else if (focus_ && IsInside(focus_, hwnd)) {
    SetFocusInternal(active_);
  }
}

bool WindowCore::ShowWindow(HWND hwnd, int cmdShow) {
  if (!IsUiThread()) return false;
  auto record = FindLive(hwnd);
  if (!record) return false;
  bool wasVisible = record->IsVisibleFlag();
  switch (cmdShow) {
    case SW_HIDE:
      HideInternal(record);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      if (!record->minimized) {
        if (!record->maximized) record->restoreRect = record->rect;
        record->minimized = true;
        record->style |= WS_MINIMIZE;
        ShowInternal(record, false);
        if (record->dead) break;
        display_->MinimizeNative(*record, true);
        SendSizeMove(record, true, false);
        if (active_ == hwnd) ActivateAfterLoss(hwnd);
      }
      break;
    case SW_MAXIMIZE: {
      MinMaxInfo info = QueryMinMax(hwnd);
      if (record->dead) break;
      if (record->minimized) {
        record->minimized = false;
        record->style &= ~WS_MINIMIZE;
        display_->MinimizeNative(*record, false);
      } else if (!record->maximized) {
        record->restoreRect = record->rect;
      }
      record->maximized = true;
      record->style |= WS_MAXIMIZE;
      WinRect area{info.maxPosition.x, info.maxPosition.y, info.maxPosition.x + info.maxSize.x,
                   info.maxPosition.y + info.maxSize.y};
      SetRect(*record, area);
      display_->MaximizeNative(*record, true);
      ShowInternal(record, true);
      SendSizeMove(record, true, true);
      InvalidateRect(hwnd, nullptr, true);
      break;
    }
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE: {
      bool sized = false;
      if (record->minimized) {
        record->minimized = false;
        record->style &= ~WS_MINIMIZE;
        display_->MinimizeNative(*record, false);
        sized = true;
      } else if (record->maximized) {
        record->maximized = false;
        record->style &= ~WS_MAXIMIZE;
        SetRect(*record, record->restoreRect);
        display_->MaximizeNative(*record, false);
        sized = true;
      }
      ShowInternal(record, cmdShow != SW_SHOWNOACTIVATE);
      if (sized) {
        SendSizeMove(record, true, true);
        InvalidateRect(hwnd, nullptr, true);
      }
      break;
    }
    case SW_SHOWNA:
      ShowInternal(record, false);
      break;
    case SW_SHOW:
    default:
      ShowInternal(record, true);
      break;
  }
  return wasVisible;
}

bool WindowCore::IsWindowVisible(HWND hwnd) const {
  auto record = FindLive(hwnd);
  if (!record) return false;
  for (; record; record = FindLive(record->parent)) {
    if (!record->IsVisibleFlag()) return false;
  }
  return true;
}

bool WindowCore::IsIconic(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record && record->minimized;
}

bool WindowCore::IsZoomed(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record && record->maximized;
}

bool WindowCore::SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!IsUiThread()) return false;
  auto record = FindLive(hwnd);
  if (!record) return false;
  WindowPos pos{hwnd, insertAfter, x, y, cx, cy, flags};
  if (flags & SWP_NOMOVE) {
    pos.x = record->rect.left;
    pos.y = record->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = record->Width();
    pos.cy = record->Height();
  }
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (record->dead) return false;
  WinRect rect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
  bool moved = rect.left != record->rect.left || rect.top != record->rect.top;
  bool sized = rect.right - rect.left != record->Width() || rect.bottom - rect.top != record->Height();
  SetRect(*record, rect);
  if (!(pos.flags & SWP_NOZORDER) && !record->IsChild()) {
    if (pos.insertAfter == HWND_TOPMOST) record->exStyle |= WS_EX_TOPMOST;
    if (pos.insertAfter == HWND_NOTOPMOST) record->exStyle &= ~WS_EX_TOPMOST;
    if (pos.insertAfter == HWND_TOP || pos.insertAfter == HWND_TOPMOST || pos.insertAfter == HWND_NOTOPMOST) {
      table_.Raise(hwnd);
    } else {
      table_.PlaceBelow(hwnd, pos.insertAfter);
    }
    display_->RaiseNative(*record);
  }
  if (moved || sized) display_->MoveNative(*record);
  if (pos.flags & SWP_SHOWWINDOW) ShowInternal(record, !(pos.flags & SWP_NOACTIVATE));
  if (pos.flags & SWP_HIDEWINDOW) HideInternal(record);
  if (record->dead) return false;
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  SendSizeMove(record, sized, moved);
  if (sized) InvalidateRect(hwnd, nullptr, true);
  if (!(pos.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && !record->dead && !record->IsChild() &&
      record->IsVisibleFlag() && !(record->exStyle & WS_EX_NOACTIVATE))
    Activate(hwnd, WA_ACTIVE);
  return true;
}

bool WindowCore::MoveWindow(HWND hwnd, int x, int y, int cx, int cy, bool repaint) {
  if (!SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE)) return false;
  if (repaint) InvalidateRect(hwnd, nullptr, true);
  return true;
}

WinPoint WindowCore::ClientOrigin(const WindowRecord& record) const {
  WinPoint origin{record.rect.left, record.rect.top};
  if (record.parent) {
    if (auto parent = FindLive(record.parent)) {
      WinPoint parentOrigin = ClientOrigin(*parent);
      origin.x += parentOrigin.x;
      origin.y += parentOrigin.y;
    }
  }
  return origin;
}

bool WindowCore::GetWindowRect(HWND hwnd, WinRect* rect) const {
  auto record = FindLive(hwnd);
  if (!record || !rect) return false;
  WinPoint origin = ClientOrigin(*record);
  *rect = {origin.x, origin.y, origin.x + record->Width(), origin.y + record->Height()};
  return true;
}

bool WindowCore::GetClientRect(HWND hwnd, WinRect* rect) const {
  auto record = FindLive(hwnd);
  if (!record || !rect) return false;
  *rect = {0, 0, record->Width(), record->Height()};
  return true;
}

bool WindowCore::ClientToScreen(HWND hwnd, WinPoint* point) const {
  auto record = FindLive(hwnd);
  if (!record || !point) return false;
  WinPoint origin = ClientOrigin(*record);
  point->x += origin.x;
  point->y += origin.y;
  return true;
}

bool WindowCore::ScreenToClient(HWND hwnd, WinPoint* point) const {
  auto record = FindLive(hwnd);
  if (!record || !point) return false;
  WinPoint origin = ClientOrigin(*record);
  point->x -= origin.x;
  point->y -= origin.y;
  return true;
}

bool WindowCore::GetWorkArea(HWND, WinRect* rect) const {
  return rect && display_->WorkArea(rect);
}

int WindowCore::ScreenDpi() const {
  return display_->ScreenDpi();
}

void WindowCore::GetScreenSize(int* width, int* height) const {
  display_->ScreenSize(width, height);
}

bool WindowCore::HasCompositor() const {
  return display_->HasCompositor();
}

HWND WindowCore::WindowFromPoint(WinPoint screen) const {
  for (HWND top : table_.TopLevels()) {
    auto record = FindLive(top);
    if (!record || !record->IsVisibleFlag() || record->minimized) continue;
    if (!RectContains(record->rect, screen.x, screen.y)) continue;
    // Descend into the topmost visible, enabled child holding the point.
    for (bool descended = true; descended && record->IsEnabledFlag();) {
      descended = false;
      WinPoint origin = ClientOrigin(*record);
      for (HWND childHandle : record->children) {
        auto child = FindLive(childHandle);
        if (child && child->IsVisibleFlag() && child->IsEnabledFlag() &&
            RectContains(child->rect, screen.x - origin.x, screen.y - origin.y)) {
          record = child;
          descended = true;
          break;
        }
      }
    }
    return record->handle;
  }
  return nullptr;
}

// --- activation, focus, enabling, capture --------------------------------

bool WindowCore::AcceptsInput(HWND hwnd) const {
  auto record = FindLive(hwnd);
  if (!record) return false;
  for (; record; record = FindLive(record->parent)) {
    if (!record->IsEnabledFlag()) return false;
  }
  return true;
}

bool WindowCore::EnableWindow(HWND hwnd, bool enable) {
  auto record = FindLive(hwnd);
  if (!record || !IsUiThread()) return false;
  bool wasDisabled = !record->IsEnabledFlag();
  if (wasDisabled == !enable) return wasDisabled;
  if (enable) {
    record->style &= ~WS_DISABLED;
  } else {
    record->style |= WS_DISABLED;
    if (capture_ && IsInside(capture_, hwnd)) ReleaseCapture();
    if (focus_ && IsInside(focus_, hwnd) && focus_ != active_) SetFocusInternal(nullptr);
  }
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;  // classic result: whether it was disabled before
}

bool WindowCore::IsWindowEnabled(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record && record->IsEnabledFlag();
}

void WindowCore::Activate(HWND newActive, WPARAM how) {
  HWND old = active_;
  if (newActive == old) return;
  active_ = newActive;
  if (FindLive(old)) {
    SendMessage(old, WM_NCACTIVATE, 0, 0);
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(newActive));
  }
  if (active_ != newActive) return;  // a handler moved the activation on
  auto record = FindLive(newActive);
  if (record) {
    table_.Raise(newActive);
    // Owned windows stay above their owner.
    for (HWND other : table_.TopLevels()) {
      auto owned = FindLive(other);
      if (owned && owned->owner == newActive && owned->IsVisibleFlag()) table_.Raise(other);
    }
    SendMessage(newActive, WM_NCACTIVATE, 1, 0);
    SendMessage(newActive, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(old));
  }
  if (active_ != newActive) return;
  display_->ActivationChanged(FindLive(newActive).get());
  if (!newActive) {
    SetFocusInternal(nullptr);
  } else if (!focus_ || !IsInside(focus_, newActive)) {
    SetFocusInternal(newActive);
  }
}

// The active window is going away (hidden, minimised, destroyed): its owner
// takes the activation when it is shown and enabled, else nothing does.
void WindowCore::ActivateAfterLoss(HWND leaving) {
  auto record = FindLive(leaving);
  HWND owner = record ? record->owner : nullptr;
  auto ownerRecord = FindLive(owner);
  if (ownerRecord && ownerRecord->IsVisibleFlag() && !ownerRecord->minimized && !ownerRecord->destroying) {
    Activate(owner, WA_ACTIVE);
  } else {
    Activate(nullptr, WA_INACTIVE);
  }
}

HWND WindowCore::SetActiveWindow(HWND hwnd) {
  if (!IsUiThread()) return nullptr;
  HWND old = active_;
  HWND top = TopLevelOf(hwnd);
  if (hwnd && !top) return nullptr;
  Activate(top, WA_ACTIVE);
  return old;
}

HWND WindowCore::GetActiveWindow() const {
  return active_;
}

bool WindowCore::SetForegroundWindow(HWND hwnd) {
  auto record = FindLive(TopLevelOf(hwnd));
  if (!record || !IsUiThread()) return false;
  if (record->minimized) ShowWindow(record->handle, SW_RESTORE);
  if (!record->IsVisibleFlag()) ShowInternal(record, false);
  if (record->dead) return false;
  table_.Raise(record->handle);
  display_->RaiseNative(*record);
  Activate(record->handle, WA_ACTIVE);
  return true;
}

HWND WindowCore::SetFocusInternal(HWND hwnd) {
  HWND old = focus_;
  if (hwnd == old) return old;
  focus_ = hwnd;
  if (FindLive(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (focus_ == hwnd && FindLive(hwnd)) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND WindowCore::SetFocus(HWND hwnd) {
  if (!IsUiThread()) return nullptr;
  if (hwnd && !FindLive(hwnd)) return nullptr;
  HWND old = focus_;
  if (hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (active_ != top) Activate(top, WA_ACTIVE);
  }
  SetFocusInternal(hwnd);
  return old;
}

HWND WindowCore::GetFocus() const {
  return focus_;
}

HWND WindowCore::SetCapture(HWND hwnd) {
  if (!IsUiThread() || !FindLive(hwnd)) return nullptr;
  HWND old = capture_;
  if (old == hwnd) return old;
  capture_ = hwnd;
  display_->CaptureChanged(FindLive(hwnd).get());
  if (FindLive(old)) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

bool WindowCore::ReleaseCapture() {
  if (!IsUiThread()) return false;
  HWND old = capture_;
  if (!old) return true;
  capture_ = nullptr;
  display_->CaptureChanged(nullptr);
  if (FindLive(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return true;
}

HWND WindowCore::GetCapture() const {
  return capture_;
}

void WindowCore::SetCursor(HWND hwnd, CursorShape shape) {
  if (auto record = FindLive(hwnd)) display_->SetCursor(*record, shape);
}

bool WindowCore::TrackMouseEvent(HWND hwnd, UINT flags, UINT hoverMs) {
  return IsUiThread() && input_->Track(hwnd, flags, hoverMs, pump_.Ready());
}

std::int16_t WindowCore::GetKeyState(UINT virtualKey) const {
  return input_->Keys().Get(virtualKey);
}

void WindowCore::ActivateFromClick(HWND topLevel) {
  if (topLevel == active_) return;
  Activate(topLevel, topLevel ? WA_CLICKACTIVE : WA_INACTIVE);
}

void WindowCore::BeginMoveByPointer(HWND topLevel, WinPoint screen) {
  auto record = FindLive(topLevel);
  if (!record || record->maximized) return;
  if (display_->BeginSystemMove(*record, screen)) {
    input_->MoveHandedOver();
  } else {
    input_->BeginMove(topLevel, screen);
  }
}

// --- messages, timers and painting (MessagePump, PaintScheduler) ---------

bool WindowCore::PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !IsWindow(hwnd)) return false;
  pump_.Post(hwnd, message, wParam, lParam);
  return true;
}

void WindowCore::PostQuitMessage(int exitCode) {
  pump_.PostQuit(exitCode);
}

LRESULT WindowCore::SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsUiThread()) return 0;
  auto record = FindLive(hwnd);
  if (!record) return 0;
  return record->windowClass.proc(hwnd, message, wParam, lParam);
}

bool WindowCore::GetMessage(Message* out) {
  return IsUiThread() && out && pump_.Get(out);
}

bool WindowCore::PeekMessage(Message* out, bool remove) {
  return IsUiThread() && out && pump_.Peek(out, remove);
}

bool WindowCore::TranslateMessage(const Message* message) {
  if (!IsUiThread() || !message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return false;
  std::u16string text = input_->TextOf(*message);
  if (text.empty()) return false;
  pump_.QueueCharacters(*message, text);
  return true;
}

LRESULT WindowCore::DispatchMessage(const Message* message) {
  if (!message || !message->hwnd || !IsUiThread()) return 0;
  if (message->message == WM_PAINT) return painting_.Dispatch(message->hwnd);
  return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

UINT WindowCore::SetTimer(HWND hwnd, UINT id, UINT ms) {
  return IsUiThread() && FindLive(hwnd) ? pump_.SetTimer(hwnd, id, ms) : 0;
}

bool WindowCore::KillTimer(HWND hwnd, UINT id) {
  return IsUiThread() && pump_.KillTimer(hwnd, id);
}

bool WindowCore::InvalidateRect(HWND hwnd, const WinRect* rect, bool erase) {
  return painting_.Invalidate(hwnd, rect, erase);
}

bool WindowCore::ValidateRect(HWND hwnd, const WinRect* rect) {
  return painting_.Validate(hwnd, rect);
}

bool WindowCore::GetUpdateRect(HWND hwnd, WinRect* rect) const {
  return painting_.UpdateRect(hwnd, rect);
}

bool WindowCore::UpdateWindow(HWND hwnd) {
  return IsUiThread() && painting_.Update(hwnd);
}

PaintInfo WindowCore::BeginPaint(HWND hwnd) {
  return IsUiThread() ? painting_.Begin(hwnd) : PaintInfo{};
}

void WindowCore::EndPaint(HWND) {}

bool WindowCore::PresentPixels(HWND hwnd, const PixelBlock& block, const WinRect& dest) {
  auto record = FindLive(hwnd);
  if (!record || !IsUiThread() || !block.data || block.width <= 0 || block.height <= 0 ||
      block.stride < block.width * 4)
    return false;
  return display_->Present(*record, block, dest);
}

void WindowCore::SetPresentScale(HWND hwnd, int scale) {
  if (auto record = FindLive(hwnd)) record->presentScale = std::max(1, scale);
}

// --- desktop services ----------------------------------------------------

bool WindowCore::SetWindowIcon(HWND hwnd, const std::vector<IconImage>& images) {
  auto record = FindLive(hwnd);
  return record && IsUiThread() && display_->SetIcon(*record, images);
}

void WindowCore::ShowTooltip(HWND owner, std::u16string_view text, const WinRect& anchor) {
  if (!IsUiThread()) return;
  auto record = FindLive(owner);
  display_->ShowTooltip(record.get(), std::u16string(text), anchor);
}

void WindowCore::HideTooltip() {
  if (IsUiThread() && display_) display_->HideTooltip();
}

bool WindowCore::IsTooltipShown() const {
  return display_->IsTooltipShown();
}

bool WindowCore::PublishWindowName(HWND hwnd, const char* name) {
  auto record = FindLive(TopLevelOf(hwnd));
  return record && name && IsUiThread() && display_->PublishWindowName(*record, name);
}

bool WindowCore::RaiseNamedWindow(const char* name) {
  return name && IsUiThread() && display_->RaiseNamedWindow(name);
}

void WindowCore::SetDisplayLostHandler(std::function<void()> handler) {
  displayLost_ = handler;
  display_->SetDisplayLostHandler(std::move(handler));
}

// --- display input -------------------------------------------------------

void WindowCore::InputMouseMove(WinPoint screen, HWND under, bool hitTest) {
  RawInput input;
  input.kind = RawInput::Kind::Move;
  input.screen = screen;
  input.under = under;
  input.hitTest = hitTest;
  pump_.PushInput(input);
}

void WindowCore::InputButton(int button, bool down, WinPoint screen, HWND under, bool hitTest) {
  RawInput input;
  input.kind = RawInput::Kind::Button;
  input.button = button;
  input.down = down;
  input.screen = screen;
  input.under = under;
  input.hitTest = hitTest;
  pump_.PushInput(input);
}

void WindowCore::InputWheel(int delta, WinPoint screen, HWND under, bool hitTest) {
  RawInput input;
  input.kind = RawInput::Kind::Wheel;
  input.wheelDelta = delta;
  input.screen = screen;
  input.under = under;
  input.hitTest = hitTest;
  pump_.PushInput(input);
}

void WindowCore::InputKey(UINT virtualKey, bool down, std::u16string text, bool extended) {
  RawInput input;
  input.kind = RawInput::Kind::Key;
  input.virtualKey = virtualKey;
  input.down = down;
  input.text = std::move(text);
  input.extendedKey = extended;
  input.screen = input_->Pointer();
  pump_.PushInput(input);
}

void WindowCore::DesktopClose(HWND hwnd) {
  PostMessage(hwnd, WM_CLOSE, 0, 0);
}

void WindowCore::DesktopActivated(HWND hwnd) {
  Activate(hwnd ? TopLevelOf(hwnd) : nullptr, hwnd ? WA_ACTIVE : WA_INACTIVE);
}

void WindowCore::DesktopMoved(HWND hwnd, const WinRect& rect) {
  auto record = FindLive(hwnd);
  if (!record || record->IsChild() || SameRect(record->rect, rect)) return;
  bool moved = rect.left != record->rect.left || rect.top != record->rect.top;
  bool sized = rect.right - rect.left != record->Width() || rect.bottom - rect.top != record->Height();
  WindowPos pos{hwnd,
                nullptr,
                rect.left,
                rect.top,
                rect.right - rect.left,
                rect.bottom - rect.top,
                SWP_NOZORDER | SWP_NOACTIVATE};
  SetRect(*record, rect);
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  SendSizeMove(record, sized, moved);
  if (sized) InvalidateRect(hwnd, nullptr, true);
}

void WindowCore::DesktopMinimized(HWND hwnd, bool minimized) {
  auto record = FindLive(hwnd);
  if (!record || record->minimized == minimized) return;
  record->minimized = minimized;
  if (minimized) {
    record->style |= WS_MINIMIZE;
    if (active_ == hwnd) ActivateAfterLoss(hwnd);
  } else {
    record->style &= ~WS_MINIMIZE;
    InvalidateRect(hwnd, nullptr, true);
  }
  SendSizeMove(record, true, false);
}

void WindowCore::DesktopWindowLost(HWND hwnd) {
  auto record = FindLive(hwnd);
  if (!record) return;
  // Its X window took its children's along: nothing is left to destroy natively.
  std::vector<std::shared_ptr<WindowRecord>> pending{record};
  while (!pending.empty()) {
    auto lost = pending.back();
    pending.pop_back();
    lost->native = 0;
    for (HWND child : lost->children) {
      if (auto childRecord = FindLive(child)) pending.push_back(childRecord);
    }
  }
  DestroyWindow(hwnd);
}

void WindowCore::DisplayLost() {
  if (displayLost_) displayLost_();
}

}  // namespace Platform
