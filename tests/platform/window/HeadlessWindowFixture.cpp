/*
 * Carries out the fixture's setup, its recording window procedure and its log queries. SetUp
 * starts a headless window system, registers the two classes "Plain" and "Double" with the static
 * Procedure, and points current_ at the running test. Every message that Procedure receives goes
 * into that test's log_. TearDown stops the system and then clears the pointer.
 */
#include "tests/platform/window/HeadlessWindowFixture.h"

#include <algorithm>

namespace PlatformTest {

using namespace Platform;

// The static procedure reaches the test only through this pointer, so only one fixture can be live
// at a time.
HeadlessWindowTest* HeadlessWindowTest::current_ = nullptr;

void HeadlessWindowTest::SetUp() {
  ASSERT_TRUE(WindowSystem::Start(DisplayKind::Headless));
  ws_ = WindowSystem::Current();
  display_ = ws_->Headless();
  ASSERT_NE(display_, nullptr);
  // This is set before any window exists, so Procedure never runs without a test to log into.
  current_ = this;
  ASSERT_TRUE(ws_->RegisterClass("Plain", 0, &Procedure));
  // CS_DBLCLKS lets windows of "Double" receive double-click messages; "Plain" windows only see
  // presses.
  ASSERT_TRUE(ws_->RegisterClass("Double", CS_DBLCLKS, &Procedure));
}

void HeadlessWindowTest::TearDown() {
  // The system is stopped before the pointer is cleared, so any message delivered during shutdown
  // still finds the log.
  WindowSystem::Stop();
  current_ = nullptr;
}

LRESULT HeadlessWindowTest::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HeadlessWindowTest* test = current_;
  Recorded recorded{hwnd, message, wParam, lParam};
  test->log_.push_back(recorded);
  LRESULT result = 0;
  // When answer_ returns true, its result is returned and the default procedure is skipped;
  // otherwise the default procedure's result is used.
  if (test->answer_ && test->answer_(recorded, &result)) return result;
  return WindowSystem::Current()->DefWindowProc(hwnd, message, wParam, lParam);
}

HWND HeadlessWindowTest::Create(int x, int y, int cx, int cy, UINT style, HWND parent, const char* className,
                                UINT exStyle) {
  return ws_->CreateWindowEx(exStyle, className, u"test", style, x, y, cx, cy, parent, nullptr);
}

void HeadlessWindowTest::Pump() {
  Message message;
  // Messages are removed as they are read. The loop ends when the queue is empty or on WM_QUIT,
  // which is left undispatched.
  while (ws_->PeekMessage(&message, true)) {
    if (message.message == WM_QUIT) break;
    ws_->TranslateMessage(&message);
    ws_->DispatchMessage(&message);
  }
}

std::vector<UINT> HeadlessWindowTest::Messages(HWND hwnd, const std::vector<UINT>& only) const {
  std::vector<UINT> messages;
  for (const Recorded& r : log_) {
    // A null hwnd matches every window, and an empty filter matches every message.
    if (hwnd && r.hwnd != hwnd) continue;
    if (!only.empty() && std::find(only.begin(), only.end(), r.message) == only.end()) continue;
    messages.push_back(r.message);
  }
  return messages;
}

std::vector<Recorded> HeadlessWindowTest::Find(UINT message) const {
  std::vector<Recorded> found;
  for (const Recorded& r : log_) {
    if (r.message == message) found.push_back(r);
  }
  return found;
}

}  // namespace PlatformTest
