/*
 * Serves as both the test control surface and the display backend when there is no X server. Test
 * input calls pass the stored pointer position to the window core. Presented blocks are copied
 * into a per-window surface, which PixelAt and Pixels read back. Cursor shapes, tooltip state and
 * published names are kept in maps too, and DestroyNative drops a window's entries. Wait never
 * sleeps for a timeout: it adds the timeout to the virtual clock instead.
 */
#include "platform/window/HeadlessDisplayImpl.h"

#include <poll.h>

#include <algorithm>
#include <cstring>

#include "platform/window/InputRouter.h"
#include "platform/window/WindowCore.h"
#include "platform/window/WindowRecord.h"

namespace Platform {

// The stored pointer is also the position that later PressButton, ReleaseButton and Wheel calls
// report.
void HeadlessDisplayImpl::MoveMouse(int screenX, int screenY) {
  pointer_ = {screenX, screenY};
  core_.InputMouseMove(pointer_, nullptr, true);
}

void HeadlessDisplayImpl::PressButton(int button) {
  core_.InputButton(button, true, pointer_, nullptr, true);
}

void HeadlessDisplayImpl::ReleaseButton(int button) {
  core_.InputButton(button, false, pointer_, nullptr, true);
}

// Moving first makes the press and release land at the given point, not wherever the pointer was
// left.
void HeadlessDisplayImpl::Click(int screenX, int screenY, int button) {
  MoveMouse(screenX, screenY);
  PressButton(button);
  ReleaseButton(button);
}

void HeadlessDisplayImpl::Wheel(int delta) {
  core_.InputWheel(delta, pointer_, nullptr, true);
}

void HeadlessDisplayImpl::KeyDown(UINT virtualKey, std::u16string text) {
  core_.InputKey(virtualKey, true, std::move(text));
}

void HeadlessDisplayImpl::KeyUp(UINT virtualKey) {
  core_.InputKey(virtualKey, false, {});
}

void HeadlessDisplayImpl::CloseFromDesktop(HWND hwnd) {
  core_.DesktopClose(hwnd);
}

void HeadlessDisplayImpl::ActivateOtherApplication() {
  core_.DesktopActivated(nullptr);
}

// The tick count is unsigned and wraps modulo 2^32, which the wrap-safe comparisons elsewhere
// expect.
void HeadlessDisplayImpl::AdvanceClock(std::uint32_t ms) {
  clock_ += ms;
}

void HeadlessDisplayImpl::SetWorkArea(const WinRect& area) {
  workArea_ = area;
}

bool HeadlessDisplayImpl::WorkArea(WinRect* area) const {
  *area = workArea_;
  return true;
}

// A negative timeout blocks until the wake descriptor is readable and retries polls cut short by
// EINTR. Otherwise a zero-time poll checks for pending wake-ups first, so the clock only jumps
// when nothing else is waiting.
void HeadlessDisplayImpl::Wait(int wakeFd, int timeoutMs) {
  pollfd wake{wakeFd, POLLIN, 0};
  if (timeoutMs < 0) {
    // Nothing scheduled: only another thread can bring work.
    while (poll(&wake, 1, -1) < 0 && errno == EINTR) {
    }
    return;
  }
  if (poll(&wake, 1, 0) > 0) return;
  // Idle until the next deadline: jump there instead of sleeping.
  clock_ += static_cast<std::uint32_t>(timeoutMs);
}

// Only dest.left and dest.top are used. The block is clipped to the surface: a 10-wide block at
// left -5 skips its first five columns. The call always reports success.
bool HeadlessDisplayImpl::Present(WindowRecord& record, const PixelBlock& block, const WinRect& dest) {
  Surface& surface = surfaces_[record.handle];
  int width = record.Width();
  int height = record.Height();
  // A size change reallocates the surface and clears it to 0, so pixels presented at the old size
  // are lost.
  if (surface.width != width || surface.height != height) {
    surface.width = width;
    surface.height = height;
    surface.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  }
  for (int row = 0; row < block.height; ++row) {
    int y = dest.top + row;
    if (y < 0 || y >= height) continue;
    const auto* source =
        reinterpret_cast<const std::uint32_t*>(block.data + static_cast<std::size_t>(row) * block.stride);
    for (int column = 0; column < block.width; ++column) {
      int x = dest.left + column;
      if (x < 0 || x >= width) continue;
      surface.pixels[static_cast<std::size_t>(y) * width + x] = source[column];
    }
  }
  return true;
}

// Returns 0 for an unknown window or a point outside the surface.
std::uint32_t HeadlessDisplayImpl::PixelAt(HWND hwnd, int x, int y) const {
  auto it = surfaces_.find(hwnd);
  if (it == surfaces_.end() || x < 0 || y < 0 || x >= it->second.width || y >= it->second.height) return 0;
  return it->second.pixels[static_cast<std::size_t>(y) * it->second.width + x];
}

// The result is sized by the current client rectangle, not by the surface. After a resize with no
// new present, the newly exposed area reads 0.
std::vector<std::uint32_t> HeadlessDisplayImpl::Pixels(HWND hwnd, int* width, int* height) const {
  WinRect client;
  // An unknown window falls back to an empty rectangle.
  if (!core_.GetClientRect(hwnd, &client)) client = {};
  int w = client.right;
  int h = client.bottom;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, 0);
  auto it = surfaces_.find(hwnd);
  if (it != surfaces_.end()) {
    for (int y = 0; y < std::min(h, it->second.height); ++y) {
      for (int x = 0; x < std::min(w, it->second.width); ++x)
        pixels[static_cast<std::size_t>(y) * w + x] =
            it->second.pixels[static_cast<std::size_t>(y) * it->second.width + x];
    }
  }
  if (width) *width = w;
  if (height) *height = h;
  return pixels;
}

bool HeadlessDisplayImpl::IsMoving(HWND hwnd) const {
  return core_.Input().IsMoving(hwnd);
}

void HeadlessDisplayImpl::SetCursor(WindowRecord& record, CursorShape shape) {
  cursors_[record.handle] = shape;
}

// A window that never had a shape set reports the arrow.
int HeadlessDisplayImpl::CursorOf(HWND hwnd) const {
  auto it = cursors_.find(hwnd);
  return static_cast<int>(it == cursors_.end() ? CursorShape::Arrow : it->second);
}

// Only the text is recorded; the owner and anchor are ignored.
void HeadlessDisplayImpl::ShowTooltip(WindowRecord*, const std::u16string& text, const WinRect&) {
  tooltipShown_ = true;
  tooltipText_ = text;
}

// The text is kept after HideTooltip but is reported as empty while no tooltip is shown.
std::u16string HeadlessDisplayImpl::TooltipText() const {
  return tooltipShown_ ? tooltipText_ : std::u16string();
}

// Publishing a name again replaces the handle stored for it.
bool HeadlessDisplayImpl::PublishWindowName(WindowRecord& record, const char* name) {
  published_[name] = record.handle;
  return true;
}

// False for an unknown name; otherwise the result of bringing that window to the foreground.
bool HeadlessDisplayImpl::RaiseNamedWindow(const char* name) {
  auto it = published_.find(name);
  return it != published_.end() && core_.SetForegroundWindow(it->second);
}

void HeadlessDisplayImpl::DestroyNative(WindowRecord& record) {
  surfaces_.erase(record.handle);
  cursors_.erase(record.handle);
  // Every name pointing at the destroyed handle goes, so RaiseNamedWindow cannot reach a dead
  // window.
  std::erase_if(published_, [&](const auto& entry) { return entry.second == record.handle; });
}

}  // namespace Platform
