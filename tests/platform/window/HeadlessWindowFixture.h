#pragma once

// A headless window system per test, a window procedure that records every
// message, and helpers to pump the loop.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/window/HeadlessDisplay.h"
#include "platform/window/WindowSystem.h"

namespace PlatformTest {

struct Recorded {
  Platform::HWND hwnd;
  Platform::UINT message;
  Platform::WPARAM wParam;
  Platform::LPARAM lParam;
};

class HeadlessWindowTest : public ::testing::Test {
 protected:
  using HWND = Platform::HWND;
  using UINT = Platform::UINT;

  void SetUp() override;
  void TearDown() override;

  // A top-level window of class "Plain" (or `className`) at screen (x, y).
  HWND Create(int x, int y, int cx, int cy, Platform::UINT style = Platform::WS_POPUP | Platform::WS_VISIBLE,
              HWND parent = nullptr, const char* className = "Plain", Platform::UINT exStyle = 0);
  // Dispatches everything that is ready now (no clock jump).
  void Pump();
  // The recorded message numbers, in order, of `hwnd` (nullptr: all windows)
  // restricted to `only` when given.
  std::vector<UINT> Messages(HWND hwnd, const std::vector<UINT>& only = {}) const;
  // The recorded messages with this number.
  std::vector<Recorded> Find(UINT message) const;
  void ClearLog() { log_.clear(); }

  Platform::WindowSystem* ws_ = nullptr;
  Platform::HeadlessDisplay* display_ = nullptr;
  std::vector<Recorded> log_;
  // Answers a message before the default procedure; return true when handled.
  std::function<bool(const Recorded&, Platform::LRESULT*)> answer_;

 private:
  static Platform::LRESULT Procedure(HWND, UINT, Platform::WPARAM, Platform::LPARAM);
  static HeadlessWindowTest* current_;
};

}  // namespace PlatformTest
