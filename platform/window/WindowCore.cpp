/*
 * Implements the core window system: a table of window records, registered classes, creation and
 * destruction, per-window data, and the routing of input and desktop events. The message queue,
 * timers and painting are handed to pump_ and painting_. Native mirroring is handed to display_.
 * Creation and destruction send Win32-style messages in a fixed order. Because a window procedure
 * may destroy its own window during any message, the code checks record->dead after each send. A
 * window is alive from table_.Add until Forget marks it dead and removes it from the table.
 */
#include "platform/window/WindowCore.h"

#include <algorithm>

#include "platform/window/InputRouter.h"
#include "platform/window/RectMath.h"

namespace Platform {

// pump_, painting_ and input_ keep a reference back to this object. The thread that constructs the
// core becomes the UI thread, and every IsUiThread check compares against it.
WindowCore::WindowCore()
    : pump_(*this),
      painting_(*this),
      input_(std::make_unique<InputRouter>(*this)),
      uiThread_(std::this_thread::get_id()) {}

WindowCore::~WindowCore() = default;

// Fails, keeping no display, when the pump is not usable or no display is given. Now() and most
// calls that reach display_ assume a display is attached.
bool WindowCore::Attach(std::unique_ptr<DisplayBackend> display) {
  if (!pump_.Usable() || !display) return false;
  display_ = std::move(display);
  return true;
}

void WindowCore::DestroyAll() {
  // Top-level windows first (each takes its owned windows and children along).
  for (int round = 0; round < 2; ++round) {
    // TopLevels() is taken once per round. A top-level window that appears while the first round's
    // destruction messages run is reached only by the second round.
    for (HWND hwnd : table_.TopLevels()) DestroyWindow(hwnd);
  }
  HideTooltip();
}

HeadlessDisplay* WindowCore::Headless() {
  // Null when no display is attached, or when the display is not the headless one.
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
  // Registering a name that already exists keeps the first registration, because try_emplace does
  // not overwrite, yet the call still returns true.
  if (!IsUiThread() || !className || !*className || !proc) return false;
  classes_.try_emplace(className, WindowClass{className, classStyle, proc});
  return true;
}

bool WindowCore::GetClassInfo(const char* className, UINT* classStyle, WindowProc* proc) const {
  if (!className) return false;
  auto found = classes_.find(className);
  if (found == classes_.end()) return false;
  if (classStyle) *classStyle = found->second.style;
  if (proc) *proc = found->second.proc;
  return true;
}

std::string WindowCore::GetClassName(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record ? record->windowClass.name : std::string();
}

HWND WindowCore::CreateWindowEx(UINT exStyle, const char* className, std::u16string_view title, UINT style, int x,
                                int y, int cx, int cy, HWND parent, void* createParam, WindowKind kind) {
  // Only the UI thread may create windows, and the class must already be registered.
  if (!IsUiThread() || !className) return nullptr;
  auto windowClass = classes_.find(className);
  if (windowClass == classes_.end()) return nullptr;
  bool child = (style & WS_CHILD) != 0;
  // A WS_CHILD window needs a live parent, and any parent given to a non-child window must also be
  // live.
  if ((child && !FindLive(parent)) || (parent && !FindLive(parent))) return nullptr;

  auto record = std::make_shared<WindowRecord>();
  record->windowClass = windowClass->second;
  // Visibility and the minimised/maximised states come from ShowWindow below.
  record->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  record->exStyle = exStyle;
  // Children are always Managed, and the kind argument applies only to top-level windows.
  record->kind = child ? WindowKind::Managed : kind;
  record->title.assign(title);
  if (child) {
    record->parent = parent;
  } else if (parent) {
    // A top-level window with a parent is owned by that parent's top-level window, not by the
    // parent itself.
    record->owner = TopLevelOf(parent);
  }
  // Negative sizes collapse to zero. For example, x = 10 and cx = -5 gives left = right = 10.
  SetRect(*record, {x, y, x + std::max(cx, 0), y + std::max(cy, 0)});
  HWND hwnd = table_.Add(record);
  if (child) {
    auto parentRecord = FindLive(parent);
    // The new child is put at the front of the parent's children list.
    parentRecord->children.insert(parentRecord->children.begin(), hwnd);
  }
  if (!display_->CreateNative(*record)) {
    // Forget removes the handle from the table and from the parent's children, so a failed native
    // creation leaves no trace.
    Forget(record);
    return nullptr;
  }

  // title is a string_view and may lack a terminating NUL. The copy gives create.name a terminated
  // string that lives until WM_CREATE returns.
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
  // Each message below may run code that destroys the window, so record->dead is checked before
  // and after every send.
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
  // Refusal from WM_CREATE (-1) goes through the full DestroyWindow path, so the window gets
  // WM_DESTROY and WM_NCDESTROY, unlike a refused WM_NCCREATE.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (record->dead) return nullptr;
  // WS_VISIBLE was masked out of record->style above, so visibility is applied only here, after
  // WM_CREATE.
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return record->dead ? nullptr : hwnd;
}

// --- destruction -------------------------------------------------------

bool WindowCore::DestroyWindow(HWND hwnd) {
  if (!IsUiThread()) return false;
  auto record = FindLive(hwnd);
  // The destroying flag makes nested or repeated calls for the same window return false instead of
  // recursing.
  if (!record || record->destroying) return false;
  record->destroying = true;

  // Windows this one owns are destroyed before it. Owned windows are top-level, so only the
  // top-level list is scanned.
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
  // The focus may sit in a descendant, so IsInside rather than equality decides whether it is
  // cleared.
  if (focus_ && IsInside(focus_, hwnd)) focus_ = nullptr;  // no WM_KILLFOCUS to a dying window
  // If the record was already forgotten during the steps above, DestroyTree is skipped, so no
  // message goes to a dead window.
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
  // The children are copied because each child's Forget erases that child from record->children
  // during this loop.
  std::vector<HWND> children = record->children;
  for (HWND childHandle : children) {
    if (auto childRecord = FindLive(childHandle)) DestroyTree(childRecord);
  }
  // A handler may have forgotten this record while its children were destroyed. Then WM_NCDESTROY
  // is not sent a second time.
  if (record->dead) return;
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  Forget(record);
}

// Removes every trace of the window; its handle is stale from now on.
void WindowCore::Forget(const std::shared_ptr<WindowRecord>& record) {
  // dead is exchanged atomically, so only the first call for a record does the teardown and later
  // calls return at once.
  if (record->dead.exchange(true)) return;
  HWND hwnd = record->handle;
  pump_.Forget(hwnd);
  input_->Forget(hwnd);
  if (capture_ == hwnd) capture_ = nullptr;
  if (focus_ == hwnd) focus_ = nullptr;
  if (active_ == hwnd) active_ = nullptr;
  // table_.Find rather than FindLive, so the handle is erased from a parent's list even when that
  // parent is already marked dead.
  if (auto parent = table_.Find(record->parent)) std::erase(parent->children, hwnd);
  display_->DestroyNative(*record);
  table_.Remove(hwnd);
}

bool WindowCore::IsWindow(HWND hwnd) const {
  // Counts every record still in the table, including a window that is being destroyed and has not
  // yet reached Forget.
  return table_.Contains(hwnd);
}

std::shared_ptr<WindowRecord> WindowCore::FindLive(HWND hwnd) const {
  auto record = table_.Find(hwnd);
  // A record that is marked dead but not yet removed from the table is treated as absent.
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
      // Dragging by the caption moves the top-level window, starting from the router's current
      // pointer position.
      if (static_cast<LRESULT>(wParam) == HTCAPTION) BeginMoveByPointer(TopLevelOf(hwnd), input_->Pointer());
      return 0;
    case WM_SYSKEYDOWN:
      // The close is posted rather than sent, so WM_CLOSE reaches the top-level window later from
      // the queue.
      if (wParam == VK_F4) PostMessage(TopLevelOf(hwnd), WM_CLOSE, 0, 0);
      return 0;
    case WM_SETTEXT:
      if (auto record = FindLive(hwnd)) {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        // A null lParam clears the title rather than failing.
        record->title = text ? std::u16string(text) : std::u16string();
        display_->TitleChanged(*record);
        return 1;
      }
      return 0;
    case WM_GETTEXTLENGTH:
      if (auto record = FindLive(hwnd)) return static_cast<LRESULT>(record->title.size());
      return 0;
    case WM_GETTEXT:
      if (auto record = FindLive(hwnd)) return CopyText(record->title, wParam, lParam);
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_NCACTIVATE:
      return 1;
    case WM_PAINT:
      // Begin and End with nothing drawn, so the default handling still goes through the painting
      // path.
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
  // Setting an existing name overwrites its value.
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
  // Bits in kKept come from the old style. For example, if the window is visible and style lacks
  // WS_VISIBLE, the window stays visible.
  record->style = (style & ~kKept) | (record->style & kKept);
  display_->StyleChanged(*record);
  return true;
}

bool WindowCore::SetExStyle(HWND hwnd, UINT exStyle) {
  auto record = FindLive(hwnd);
  if (!record) return false;
  // Only a flip of WS_EX_TOPMOST, in either direction, makes the table re-place a top-level window
  // through Raise.
  bool topmostChanged = ((record->exStyle ^ exStyle) & WS_EX_TOPMOST) != 0;
  record->exStyle = exStyle;
  if (topmostChanged && !record->IsChild()) table_.Raise(hwnd);
  display_->StyleChanged(*record);
  return true;
}

bool WindowCore::SetWindowText(HWND hwnd, std::u16string_view text) {
  if (!IsUiThread() || !FindLive(hwnd)) return false;
  // The text ends at its first NUL. For example, u"ab\0c" is set as u"ab". The terminated copy
  // lives until the send returns.
  std::u16string terminated(text.substr(0, text.find(u'\0')));
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str())) != 0;
}

std::u16string WindowCore::GetWindowText(HWND hwnd) {
  auto record = FindLive(hwnd);
  if (!record) return std::u16string();
  // Off the UI thread no message can be sent, so the stored title is returned directly and a
  // custom WM_GETTEXT handler is bypassed.
  if (!IsUiThread()) return record->title;
  LRESULT length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return std::u16string();
  // One extra unit is reserved for the NUL that CopyText writes.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  LRESULT copied = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  // The clamp keeps a procedure's return value inside the buffer. For example, with length 5 a
  // return of 9 keeps 5 units and a return of -1 keeps 0.
  text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, length)));
  return text;
}

LRESULT WindowCore::CopyText(std::u16string_view text, WPARAM room, LPARAM buffer) {
  auto* out = reinterpret_cast<char16_t*>(buffer);
  if (!out || room == 0) return 0;
  // room includes the NUL. For example, with room 4 and text "hello", 3 units "hel" are copied, a
  // NUL follows, and 3 is returned.
  std::size_t count = std::min<std::size_t>(text.size(), room - 1);
  text.copy(out, count);
  out[count] = u'\0';
  return static_cast<LRESULT>(count);
}

HWND WindowCore::GetParent(HWND hwnd) const {
  auto record = FindLive(hwnd);
  if (!record) return nullptr;
  // A child reports its parent, and a top-level window reports its owner, or null when it has
  // none.
  return record->parent ? record->parent : record->owner;
}

WindowKind WindowCore::GetWindowKind(HWND hwnd) const {
  auto record = FindLive(hwnd);
  return record ? record->kind : WindowKind::Managed;
}

std::vector<HWND> WindowCore::TopLevelWindows() const {
  std::vector<HWND> windows = table_.TopLevels();
  std::erase_if(windows, [&](HWND hwnd) { return !FindLive(hwnd); });
  return windows;
}

HWND WindowCore::TopLevelOf(HWND hwnd) const {
  auto record = FindLive(hwnd);
  // Only parent links are followed, never owner links. The walk stops below a dead parent and
  // returns the highest live window reached.
  while (record && record->parent) {
    auto parent = FindLive(record->parent);
    if (!parent) break;
    record = parent;
  }
  return record ? record->handle : nullptr;
}

bool WindowCore::IsInside(HWND window, HWND ancestor) const {
  // Dead records still in the table count. A window is also inside itself.
  for (auto record = table_.Find(window); record; record = table_.Find(record->parent)) {
    if (record->handle == ancestor) return true;
  }
  return false;
}

// --- messages, timers and painting (MessagePump, PaintScheduler) ---------

bool WindowCore::PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null hwnd is allowed and queued without a target. Any other handle must still be in the
  // table.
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
  // The class procedure is called synchronously on the calling thread.
  return record->windowClass.proc(hwnd, message, wParam, lParam);
}

bool WindowCore::GetMessage(Message* out) {
  return IsUiThread() && out && pump_.Get(out);
}

bool WindowCore::PeekMessage(Message* out, bool remove) {
  return IsUiThread() && out && pump_.Peek(out, remove);
}

bool WindowCore::TranslateMessage(const Message* message) {
  // Only key-down messages can produce characters, and the input router supplies their text.
  if (!IsUiThread() || !message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return false;
  std::u16string text = input_->TextOf(*message);
  if (text.empty()) return false;
  pump_.QueueCharacters(*message, text);
  return true;
}

LRESULT WindowCore::DispatchMessage(const Message* message) {
  // Messages without a target window are not dispatched.
  if (!message || !message->hwnd || !IsUiThread()) return 0;
  // WM_PAINT goes to the painting scheduler instead of straight to the window procedure.
  if (message->message == WM_PAINT) return painting_.Dispatch(message->hwnd);
  return SendMessage(message->hwnd, message->message, message->wParam, message->lParam);
}

UINT WindowCore::SetTimer(HWND hwnd, UINT id, UINT ms) {
  // 0 means failure: wrong thread or dead window.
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

// Painting state is handled in BeginPaint, so EndPaint has no work.
void WindowCore::EndPaint(HWND) {}

bool WindowCore::PresentPixels(HWND hwnd, const PixelBlock& block, const WinRect& dest) {
  auto record = FindLive(hwnd);
  // Four bytes per pixel are required. For example, width 100 needs a stride of at least 400.
  if (!record || !IsUiThread() || !block.data || block.width <= 0 || block.height <= 0 ||
      block.stride < block.width * 4)
    return false;
  return display_->Present(*record, block, dest);
}

void WindowCore::SetPresentScale(HWND hwnd, int scale) {
  // Scales below 1, including 0 and negative values, become 1.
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
  // A dead or null owner is passed to the display as nullptr rather than rejected.
  display_->ShowTooltip(record.get(), std::u16string(text), anchor);
}

void WindowCore::HideTooltip() {
  // Checks display_ because DestroyAll calls this on its way out.
  if (IsUiThread() && display_) display_->HideTooltip();
}

bool WindowCore::IsTooltipShown() const {
  return display_->IsTooltipShown();
}

bool WindowCore::PublishWindowName(HWND hwnd, const char* name) {
  // The name is published on the window's top-level window, not on a child.
  auto record = FindLive(TopLevelOf(hwnd));
  return record && name && IsUiThread() && display_->PublishWindowName(*record, name);
}

bool WindowCore::RaiseNamedWindow(const char* name) {
  return name && IsUiThread() && display_->RaiseNamedWindow(name);
}

void WindowCore::SetDisplayLostHandler(std::function<void()> handler) {
  // The core keeps its own copy, which DisplayLost invokes, and the display gets the handler as
  // well.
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
  // Input is only queued here. It becomes messages when the loop takes it from the pump.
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
  // Key events carry the router's current pointer position as their screen point.
  input.screen = input_->Pointer();
  pump_.PushInput(input);
}

void WindowCore::DesktopClose(HWND hwnd) {
  PostMessage(hwnd, WM_CLOSE, 0, 0);
}

void WindowCore::DesktopActivated(HWND hwnd) {
  // A child handle activates its top-level window. nullptr deactivates with WA_INACTIVE.
  Activate(hwnd ? TopLevelOf(hwnd) : nullptr, hwnd ? WA_ACTIVE : WA_INACTIVE);
}

void WindowCore::DesktopMoved(HWND hwnd, const WinRect& rect) {
  auto record = FindLive(hwnd);
  // Children and unchanged rects are ignored.
  if (!record || record->IsChild() || SameRect(record->rect, rect)) return;
  bool moved = rect.left != record->rect.left || rect.top != record->rect.top;
  // For example, moving from {0,0,100,50} to {10,0,110,50} sets moved but not sized, so nothing is
  // invalidated.
  bool sized = rect.right - rect.left != record->Width() || rect.bottom - rect.top != record->Height();
  WindowPos pos{hwnd,
                nullptr,
                rect.left,
                rect.top,
                rect.right - rect.left,
                rect.bottom - rect.top,
                SWP_NOZORDER | SWP_NOACTIVATE};
  // The record is updated before WM_WINDOWPOSCHANGED, so handlers already read the new geometry.
  SetRect(*record, rect);
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  SendSizeMove(record, sized, moved);
  if (sized) InvalidateRect(hwnd, nullptr, true);
}

void WindowCore::DesktopMinimized(HWND hwnd, bool minimized) {
  auto record = FindLive(hwnd);
  // A repeated report of the same state is ignored.
  if (!record || record->minimized == minimized) return;
  record->minimized = minimized;
  if (minimized) {
    record->style |= WS_MINIMIZE;
    // A minimised window gives up activation to another window.
    if (active_ == hwnd) ActivateAfterLoss(hwnd);
  } else {
    record->style &= ~WS_MINIMIZE;
    // On restore, the whole window is invalidated for repainting.
    InvalidateRect(hwnd, nullptr, true);
  }
  SendSizeMove(record, true, false);
}

void WindowCore::DesktopWindowLost(HWND hwnd) {
  auto record = FindLive(hwnd);
  if (!record) return;
  // Its X window took its children's along: nothing is left to destroy natively.
  std::vector<std::shared_ptr<WindowRecord>> pending{record};
  // An explicit stack walks the whole subtree without recursion.
  while (!pending.empty()) {
    auto lost = pending.back();
    pending.pop_back();
    lost->native = 0;
    for (HWND child : lost->children) {
      if (auto childRecord = FindLive(child)) pending.push_back(childRecord);
    }
  }
  // DestroyWindow then sends the usual message sequence, and Forget's DestroyNative finds each
  // native value zeroed.
  DestroyWindow(hwnd);
}

void WindowCore::DisplayLost() {
  if (displayLost_) displayLost_();
}

}  // namespace Platform
