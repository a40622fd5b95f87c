/*
 * Decides whether a press pairs with the previous press into a double click, keeping only that one
 * previous press.
 */
#include "platform/window/ClickTracker.h"

#include <cstdlib>

namespace Platform {

bool ClickTracker::IsDoubleClick(HWND hwnd, int button, WinPoint screen, std::uint32_t time,
                                 bool classWantsDoubleClicks) {
  // Unsigned subtraction keeps the interval right across a tick-counter wraparound.
  bool pairs = last_ && last_->hwnd == hwnd && last_->button == button && time - last_->time <= kIntervalMs &&
               std::abs(screen.x - last_->screen.x) <= kDistance && std::abs(screen.y - last_->screen.y) <= kDistance;
  if (pairs && classWantsDoubleClicks) {
    last_.reset();
    return true;
  }
  last_ = Press{hwnd, button, screen, time};
  return false;
}

}  // namespace Platform
