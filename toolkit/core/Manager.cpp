/*
 * Keeps the toolkit's process-wide settings and window set in one lazily built Settings object,
 * and wraps the current Platform::WindowSystem for start-up, screen queries and message loops.
 * Every call that needs the window system first fetches WindowSystem::Current() and falls back (0,
 * 1, false or null) when none runs. MessageLoop and PumpMessages share PreTranslateMessage, so the
 * Alt+F4 filter applies to both loops. Only the window set is guarded by a mutex; the other values
 * are read and written without a lock.
 */
#include "toolkit/core/Manager.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/window/WindowSystem.h"
#include "toolkit/core/CPoint.h"

namespace Nuvex {
namespace {

// Function-local statics: initialised on first use, so a program that reads
// them from its own static initialisers still sees the defaults.
struct Settings {
  HINSTANCE instance = nullptr;
  CString fontName = u"Segoe UI";
  int fontWidth = 14;
  CString deviceName = u"Zorvane";
  Color selectColor{0xFF49FFE6};
  bool dpiAware = true;
  std::mutex windowsLock;
  // Raw pointers only: membership says a window has a handle, and the set never owns or deletes
  // them.
  std::set<MWindow*> windows;
};

Settings& Values() {
  static Settings settings;
  return settings;
}

}  // namespace

void Manager::SetInstance(HINSTANCE instance) {
  Values().instance = instance;
}
HINSTANCE Manager::GetInstance() {
  return Values().instance;
}

void Manager::SetFont(const CString& name, int size) {
  Values().fontName = name;
  Values().fontWidth = size;
}
void Manager::SetFontName(const CString& name) {
  Values().fontName = name;
}
CString Manager::GetFontName() {
  return Values().fontName;
}
int Manager::GetFontWidth() {
  return Values().fontWidth;
}

void Manager::SetDeviceName(const CString& name) {
  Values().deviceName = name;
}
CString Manager::GetDeviceName() {
  return Values().deviceName;
}

void Manager::SetDpiAware(bool aware) {
  Values().dpiAware = aware;
}
bool Manager::IsDpiAware() {
  return Values().dpiAware;
}
int Manager::PresentScaleFor(int dpi) {
  // Rounds dpi / 96 to the nearest whole factor, with halves going down: 144 gives 191 / 96 = 1,
  // 168 gives 215 / 96 = 2, and 192 gives 2.
  return dpi <= 96 ? 1 : std::max(1, (dpi + 47) / 96);
}
int Manager::GetPresentScale() {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  // An aware program, or one without a running window system, is never scaled.
  if (Values().dpiAware || ws == nullptr) return 1;
  return PresentScaleFor(ws->ScreenDpi());
}

bool Manager::GetScreenMetrics(int* width, int* height, int* dpi) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  // On any failure the three outputs are left untouched.
  if (ws == nullptr || width == nullptr || height == nullptr || dpi == nullptr) return false;
  ws->GetScreenSize(width, height);
  *dpi = ws->ScreenDpi();
  return true;
}

bool Manager::GetCursorPos(CPoint* point) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  Platform::WinPoint screen;
  // The window system's point is copied into a CPoint only on success, so a failed call leaves the
  // caller's point as it was.
  if (ws == nullptr || point == nullptr || !ws->GetCursorPos(&screen)) return false;
  *point = CPoint{screen.x, screen.y};
  return true;
}

CString Manager::GetTheme() {
  return u"theme1\\";
}

Color Manager::GetSelectColor() {
  return Values().selectColor;
}

void Manager::M_Trace(const char16_t*) {}

bool Manager::StartWindowSystem(bool headless) {
  return Platform::WindowSystem::Start(headless ? Platform::DisplayKind::Headless : Platform::DisplayKind::X11);
}

void Manager::StopWindowSystem() {
  // Calling this twice, or before any start, is harmless because Stop runs only while a window
  // system exists.
  if (Platform::WindowSystem::Current() != nullptr) Platform::WindowSystem::Stop();
}

Platform::HeadlessDisplay* Manager::GetHeadlessDisplay() {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  return ws != nullptr ? ws->Headless() : nullptr;
}

int Manager::MessageLoop() {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  if (ws == nullptr) return 0;
  Platform::Message msg;
  // GetMessage returns false on the quit message, so msg then holds the quit and its wParam is the
  // exit code.
  while (ws->GetMessage(&msg)) {
    // A consumed message skips both translation and dispatch.
    if (PreTranslateMessage(&msg) != 0) continue;
    ws->TranslateMessage(&msg);
    ws->DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

int Manager::PumpMessages() {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  if (ws == nullptr) return 0;
  int count = 0;
  Platform::Message msg;
  while (ws->PeekMessage(&msg, false)) {
    // The message is only peeked here, so a quit stays queued for MessageLoop or a modal loop to
    // end on.
    if (msg.message == Platform::WM_QUIT) break;  // left for the waiting loop
    ws->PeekMessage(&msg, true);
    // Counts every message removed, including ones PreTranslateMessage drops.
    ++count;
    if (PreTranslateMessage(&msg) != 0) continue;
    ws->TranslateMessage(&msg);
    ws->DispatchMessage(&msg);
  }
  return count;
}

void Manager::PostQuitMessage(int exitCode) {
  if (Platform::WindowSystem* ws = Platform::WindowSystem::Current()) ws->PostQuitMessage(exitCode);
}

int Manager::PreTranslateMessage(MSG*) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  if (ws == nullptr) return 0;
  // The high bit of the key state means the key is held down now.
  bool alt = (ws->GetKeyState(Platform::VK_MENU) & 0x8000) != 0;
  bool f4 = (ws->GetKeyState(Platform::VK_F4) & 0x8000) != 0;
  return alt && f4 ? 1 : 0;
}

void Manager::AddWnd(MWindow* window) {
  std::lock_guard guard(Values().windowsLock);
  Values().windows.insert(window);
}

void Manager::DeleteWnd(MWindow* window) {
  std::lock_guard guard(Values().windowsLock);
  Values().windows.erase(window);
}

bool Manager::HasWnd(MWindow* window) {
  std::lock_guard guard(Values().windowsLock);
  return Values().windows.count(window) != 0;
}

}  // namespace Nuvex
