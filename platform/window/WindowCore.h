#pragma once

// The window system shared by both displays: the window table, classes,
// creation and destruction, styles, geometry, show states, activation,
// focus and capture. The loop, the queue and timers are MessagePump's,
// invalidation and WM_PAINT PaintScheduler's. The display (X11 or headless)
// mirrors windows natively and feeds input in through the Input* and
// Desktop* functions; InputRouter turns that input into mouse and key
// messages when the loop takes it.
//
// Index of WindowCore.cpp: classes and creation; destruction; per-window
// data; forwards to the pump and the painting; desktop services; display
// input. WindowCoreGeometry.cpp: geometry and show states.
// WindowCoreFocus.cpp: activation, focus, enabling, capture.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "platform/window/DisplayBackend.h"
#include "platform/window/MessagePump.h"
#include "platform/window/PaintScheduler.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/WindowTable.h"

namespace Platform {

class InputRouter;

class WindowCore final : public WindowSystem {
 public:
  WindowCore();
  ~WindowCore() override;

  // Takes the display. False when the queue's eventfd could not be made.
  bool Attach(std::unique_ptr<DisplayBackend>);
  // Destroys every window (owned before owners), for Stop().
  void DestroyAll();

  HeadlessDisplay* Headless() override;
  bool IsUiThread() const override;

  bool RegisterClass(const char* className, UINT classStyle, WindowProc proc) override;
  bool GetClassInfo(const char* className, UINT* classStyle, WindowProc* proc) const override;
  std::string GetClassName(HWND) const override;
  HWND CreateWindowEx(UINT exStyle, const char* className, std::u16string_view title, UINT style, int x, int y, int cx,
                      int cy, HWND parent, void* createParam, WindowKind kind = WindowKind::Managed) override;
  bool DestroyWindow(HWND) override;
  bool IsWindow(HWND) const override;
  LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) override;

  void SetUserData(HWND, void*) override;
  void* GetUserData(HWND) const override;
  bool SetProp(HWND, const char* name, void* value) override;
  void* GetProp(HWND, const char* name) const override;
  void* RemoveProp(HWND, const char* name) override;
  UINT GetStyle(HWND) const override;
  UINT GetExStyle(HWND) const override;
  bool SetStyle(HWND, UINT style) override;
  bool SetExStyle(HWND, UINT exStyle) override;
  bool SetWindowText(HWND, std::u16string_view) override;
  std::u16string GetWindowText(HWND) override;
  HWND GetParent(HWND) const override;
  WindowKind GetWindowKind(HWND) const override;
  std::vector<HWND> TopLevelWindows() const override;

  bool ShowWindow(HWND, int cmdShow) override;
  bool IsWindowVisible(HWND) const override;
  bool IsIconic(HWND) const override;
  bool IsZoomed(HWND) const override;
  bool SetWindowPos(HWND, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) override;
  bool MoveWindow(HWND, int x, int y, int cx, int cy, bool repaint) override;
  bool GetWindowRect(HWND, WinRect*) const override;
  bool GetClientRect(HWND, WinRect*) const override;
  bool ClientToScreen(HWND, WinPoint*) const override;
  bool ScreenToClient(HWND, WinPoint*) const override;
  bool GetWorkArea(HWND, WinRect*) const override;
  int ScreenDpi() const override;
  void GetScreenSize(int* width, int* height) const override;
  bool HasCompositor() const override;

  bool EnableWindow(HWND, bool enable) override;
  bool IsWindowEnabled(HWND) const override;
  HWND SetActiveWindow(HWND) override;
  HWND GetActiveWindow() const override;
  bool SetForegroundWindow(HWND) override;
  HWND SetFocus(HWND) override;
  HWND GetFocus() const override;

  HWND SetCapture(HWND) override;
  bool ReleaseCapture() override;
  HWND GetCapture() const override;
  void SetCursor(HWND, CursorShape) override;
  bool TrackMouseEvent(HWND, UINT flags, UINT hoverMs) override;
  std::int16_t GetKeyState(UINT virtualKey) const override;
  bool GetCursorPos(WinPoint*) override;

  bool PostMessage(HWND, UINT, WPARAM, LPARAM) override;
  void PostQuitMessage(int exitCode) override;
  LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM) override;
  bool GetMessage(Message*) override;
  bool PeekMessage(Message*, bool remove) override;
  bool TranslateMessage(const Message*) override;
  LRESULT DispatchMessage(const Message*) override;

  UINT SetTimer(HWND, UINT id, UINT ms) override;
  bool KillTimer(HWND, UINT id) override;
  std::uint32_t GetTickCount() const override { return Now(); }

  bool InvalidateRect(HWND, const WinRect* rect, bool erase) override;
  bool ValidateRect(HWND, const WinRect* rect) override;
  bool GetUpdateRect(HWND, WinRect*) const override;
  bool UpdateWindow(HWND) override;
  PaintInfo BeginPaint(HWND) override;
  void EndPaint(HWND) override;
  bool PresentPixels(HWND, const PixelBlock&, const WinRect& dest) override;
  void SetPresentScale(HWND, int scale) override;

  bool SetWindowIcon(HWND, const std::vector<IconImage>&) override;
  void ShowTooltip(HWND owner, std::u16string_view text, const WinRect& anchor) override;
  void HideTooltip() override;
  bool IsTooltipShown() const override;
  bool PublishWindowName(HWND, const char* name) override;
  bool RaiseNamedWindow(const char* name) override;
  void SetDisplayLostHandler(std::function<void()>) override;

  // Answers WM_GETTEXT: at most room - 1 units of `text` and a NUL into
  // `buffer`; the units copied.
  static LRESULT CopyText(std::u16string_view text, WPARAM room, LPARAM buffer);

  // --- for the display and the input router (UI thread) -----------------
  std::uint32_t Now() const;
  // The record of a window that is alive (not yet past WM_NCDESTROY), else nullptr.
  std::shared_ptr<WindowRecord> FindLive(HWND) const;
  // The deepest visible window at a screen point; children that are
  // disabled are passed over (their parent gets the input).
  HWND WindowFromPoint(WinPoint screen) const;
  HWND TopLevelOf(HWND) const;
  // The window and its parents are enabled.
  bool AcceptsInput(HWND) const;
  WinPoint ClientOrigin(const WindowRecord&) const;
  // Activation by a click (nullptr: the click went to the desktop).
  void ActivateFromClick(HWND topLevel);
  void BeginMoveByPointer(HWND, WinPoint screen);
  InputRouter& Input() { return *input_; }
  const InputRouter& Input() const { return *input_; }
  DisplayBackend& Display() { return *display_; }
  MessagePump& Pump() { return pump_; }
  PaintScheduler& Painting() { return painting_; }

  // Display input: queued and turned into messages when the loop takes it.
  void InputMouseMove(WinPoint screen, HWND under, bool hitTest);
  void InputButton(int button, bool down, WinPoint screen, HWND under, bool hitTest);
  void InputWheel(int delta, WinPoint screen, HWND under, bool hitTest);
  void InputKey(UINT virtualKey, bool down, std::u16string text, bool extended = false);
  // Desktop events, handled at once.
  void DesktopClose(HWND);
  void DesktopActivated(HWND);  // nullptr: another application is active
  // The window manager moved or resized a top-level window (screen rect).
  void DesktopMoved(HWND, const WinRect& rect);
  void DesktopMinimized(HWND, bool minimized);
  // The native window went away behind our back.
  void DesktopWindowLost(HWND);
  void DisplayLost();

 private:
  void Activate(HWND newActive, WPARAM how);
  void ActivateAfterLoss(HWND leaving);
  HWND SetFocusInternal(HWND);
  bool IsInside(HWND window, HWND ancestor) const;
  void DestroyTree(const std::shared_ptr<WindowRecord>&);
  void Forget(const std::shared_ptr<WindowRecord>&);
  void ShowInternal(const std::shared_ptr<WindowRecord>&, bool activate);
  void HideInternal(const std::shared_ptr<WindowRecord>&);
  void SendSizeMove(const std::shared_ptr<WindowRecord>&, bool size, bool move);
  void SetRect(WindowRecord&, const WinRect&);
  MinMaxInfo QueryMinMax(HWND);
  WPARAM SizeKind(const WindowRecord&) const;

  WindowTable table_;
  MessagePump pump_;
  PaintScheduler painting_;
  std::unique_ptr<DisplayBackend> display_;
  std::unique_ptr<InputRouter> input_;
  std::map<std::string, WindowClass> classes_;
  std::thread::id uiThread_;
  HWND active_ = nullptr;
  HWND focus_ = nullptr;
  HWND capture_ = nullptr;
  std::function<void()> displayLost_;
};

}  // namespace Platform
