#pragma once

// The display without an X server: windows exist only in the core, input is
// injected by tests, presented pixels are kept per window, and time is a
// virtual clock that moves when a test advances it or when the loop would
// otherwise wait for a timer.

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "platform/window/DisplayBackend.h"
#include "platform/window/HeadlessDisplay.h"

namespace Platform {

class WindowCore;

class HeadlessDisplayImpl final : public DisplayBackend, public HeadlessDisplay {
 public:
  explicit HeadlessDisplayImpl(WindowCore& core) : core_(core) {}

  // HeadlessDisplay
  void MoveMouse(int screenX, int screenY) override;
  void PressButton(int button) override;
  void ReleaseButton(int button) override;
  void Click(int screenX, int screenY, int button = 0) override;
  void Wheel(int delta) override;
  void KeyDown(UINT virtualKey, std::u16string text = {}) override;
  void KeyUp(UINT virtualKey) override;
  void CloseFromDesktop(HWND) override;
  void ActivateOtherApplication() override;
  void AdvanceClock(std::uint32_t ms) override;
  std::uint32_t Now() const override { return clock_.load(); }
  void SetWorkArea(const WinRect&) override;
  void SetCompositor(bool present) override { compositor_ = present; }
  std::uint32_t PixelAt(HWND, int x, int y) const override;
  std::vector<std::uint32_t> Pixels(HWND, int* width, int* height) const override;
  bool IsMoving(HWND) const override;
  int CursorOf(HWND) const override;
  std::u16string TooltipText() const override;

  // DisplayBackend
  HeadlessDisplay* Headless() override { return this; }
  bool CreateNative(WindowRecord&) override { return true; }
  void DestroyNative(WindowRecord&) override;
  void ShowNative(WindowRecord&, bool, bool) override {}
  void MoveNative(WindowRecord&) override {}
  void StyleChanged(WindowRecord&) override {}
  void TitleChanged(WindowRecord&) override {}
  void MinimizeNative(WindowRecord&, bool) override {}
  void MaximizeNative(WindowRecord&, bool) override {}
  void RaiseNative(WindowRecord&) override {}
  void ActivationChanged(WindowRecord*) override {}
  void CaptureChanged(WindowRecord*) override {}
  bool BeginSystemMove(WindowRecord&, WinPoint) override { return false; }
  WinPoint CursorPos() override { return pointer_; }
  bool Present(WindowRecord&, const PixelBlock&, const WinRect& dest) override;
  void SetCursor(WindowRecord&, CursorShape) override;
  bool SetIcon(WindowRecord&, const std::vector<IconImage>& images) override { return !images.empty(); }
  void ShowTooltip(WindowRecord* owner, const std::u16string& text, const WinRect& anchor) override;
  void HideTooltip() override { tooltipShown_ = false; }
  bool IsTooltipShown() const override { return tooltipShown_; }
  bool PublishWindowName(WindowRecord&, const char* name) override;
  bool RaiseNamedWindow(const char* name) override;
  bool WorkArea(WinRect*) const override;
  int ScreenDpi() const override { return 96; }
  void ScreenSize(int* width, int* height) const override {
    *width = 1920;
    *height = 1080;
  }
  bool HasCompositor() const override { return compositor_; }
  void Wait(int wakeFd, int timeoutMs) override;
  void Poll() override {}
  void SetDisplayLostHandler(std::function<void()>) override {}  // a headless display is never lost

 private:
  struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
  };

  WindowCore& core_;
  // Starts away from 0 so that "no earlier press" never looks like time 0.
  std::atomic<std::uint32_t> clock_{100000};
  WinPoint pointer_;
  WinRect workArea_{0, 0, 1920, 1040};  // a 1920 x 1080 screen with a 40 px panel
  bool compositor_ = false;
  std::map<HWND, Surface> surfaces_;
  std::map<HWND, CursorShape> cursors_;
  std::map<std::string, HWND> published_;
  bool tooltipShown_ = false;
  std::u16string tooltipText_;
};

}  // namespace Platform
