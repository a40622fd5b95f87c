#pragma once

// The display side of the window system: what WindowCore asks of a real or
// headless display. The core keeps every window's state and decides every
// message; a display mirrors windows natively, shows pixels, reports input
// (through WindowCore's Input* functions) and waits for events. All calls
// come from the UI thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/WindowSystem.h"

namespace Platform {

struct WindowRecord;

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  virtual HeadlessDisplay* Headless() { return nullptr; }
  // Tick count of the display's clock (virtual for headless).
  virtual std::uint32_t Now() const = 0;

  // Native mirror of a window. CreateNative runs before the creation
  // messages; false fails the creation.
  virtual bool CreateNative(WindowRecord&) = 0;
  virtual void DestroyNative(WindowRecord&) = 0;
  // Visibility, position/size, style, title changed in the record.
  virtual void ShowNative(WindowRecord&, bool visible, bool activate) = 0;
  virtual void MoveNative(WindowRecord&) = 0;
  virtual void StyleChanged(WindowRecord&) = 0;
  virtual void TitleChanged(WindowRecord&) = 0;
  // Minimise (true) or leave the minimised state; maximised state changed.
  virtual void MinimizeNative(WindowRecord&, bool minimized) = 0;
  virtual void MaximizeNative(WindowRecord&, bool maximized) = 0;
  virtual void RaiseNative(WindowRecord&) = 0;
  // Our activation moved to this top-level window (nullptr: to none of ours).
  virtual void ActivationChanged(WindowRecord* active) = 0;
  // The capture window changed (nullptr: released).
  virtual void CaptureChanged(WindowRecord* capture) = 0;
  // The user started moving the window with the pointer. True when the
  // window manager took over the move; false lets the core follow the pointer.
  virtual bool BeginSystemMove(WindowRecord&, WinPoint screen) = 0;

  // The pointer in screen coordinates: the last one reported, refreshed
  // where the display may not have reported its moves.
  virtual WinPoint CursorPos() = 0;

  virtual bool Present(WindowRecord&, const PixelBlock&, const WinRect& dest) = 0;
  virtual void SetCursor(WindowRecord&, CursorShape) = 0;
  virtual bool SetIcon(WindowRecord&, const std::vector<IconImage>&) = 0;
  virtual void ShowTooltip(WindowRecord* owner, const std::u16string& text, const WinRect& anchor) = 0;
  virtual void HideTooltip() = 0;
  virtual bool IsTooltipShown() const = 0;
  virtual bool PublishWindowName(WindowRecord&, const char* name) = 0;
  virtual bool RaiseNamedWindow(const char* name) = 0;

  virtual bool WorkArea(WinRect*) const = 0;
  virtual int ScreenDpi() const = 0;
  // Size of the whole (primary) screen in pixels.
  virtual void ScreenSize(int* width, int* height) const = 0;
  virtual bool HasCompositor() const = 0;

  // Waits until the display has input, the queue's eventfd `wakeFd` is
  // readable or `timeoutMs` passed (-1: no limit), and reports what arrived.
  // The headless display does not wait for timers: it moves its clock.
  virtual void Wait(int wakeFd, int timeoutMs) = 0;
  // Reports input that is already there, without waiting.
  virtual void Poll() = 0;

  virtual void SetDisplayLostHandler(std::function<void()>) = 0;
};

}  // namespace Platform
