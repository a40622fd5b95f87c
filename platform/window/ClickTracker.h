#pragma once

// Double-click detection: a press is a double click when the previous press
// was on the same window with the same button, at most 500 ms earlier and
// at most 4 px away in each direction, and the window's class asks for
// double clicks (CS_DBLCLKS). The press after a double click starts over.

#include <cstdint>
#include <optional>

#include "platform/window/WinTypes.h"

namespace Platform {

class ClickTracker {
 public:
  static constexpr std::uint32_t kIntervalMs = 500;
  static constexpr int kDistance = 4;

  bool IsDoubleClick(HWND, int button, WinPoint screen, std::uint32_t time, bool classWantsDoubleClicks);
  void Reset() { last_.reset(); }

 private:
  struct Press {
    HWND hwnd;
    int button;
    WinPoint screen;
    std::uint32_t time;
  };
  std::optional<Press> last_;
};

}  // namespace Platform
