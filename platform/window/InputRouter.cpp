/*
 * Routes each raw input event to the window that should receive it and appends the resulting
 * message, if any, to the caller's queue. Mouse events first find the window under the pointer and
 * update pointer, leave and hover state through PointerAt. They then redirect to the capture
 * window and drop targets that take no input. Presses may activate the clicked top-level window
 * and ask the click tracker about double clicks. Keys go to the focus window, or else the active
 * window, and the last key-down is kept for TextOf. A caption drag started by BeginMove turns
 * moves into repositioning until the left button is released.
 */
#include "platform/window/InputRouter.h"

#include <cstdlib>

#include "platform/window/WindowCore.h"
#include "platform/window/WindowRecord.h"

namespace Platform {

namespace {

// Indexed by RawInput::button. Button returns early for values outside 0 to 2, so these arrays are
// only read in range.
constexpr UINT kButtonKeys[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
constexpr UINT kDownMessages[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kUpMessages[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
// The middle button has no double-click message here; its second press stays a press.
constexpr UINT kDoubleMessages[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDOWN};

}  // namespace

void InputRouter::Process(const RawInput& input, std::deque<Message>& out) {
  switch (input.kind) {
    case RawInput::Kind::Move:
      MouseMove(input, out);
      break;
    case RawInput::Kind::Button:
      Button(input, out);
      break;
    case RawInput::Kind::Wheel:
      Wheel(input, out);
      break;
    case RawInput::Kind::Key:
      Key(input, out);
      break;
  }
}

// Without hit testing, the supplied window is used only if it is still live.
HWND InputRouter::Under(const RawInput& input) const {
  if (input.hitTest) return core_.WindowFromPoint(input.screen);
  return core_.FindLive(input.under) ? input.under : nullptr;
}

// Capture wins even when the pointer is elsewhere. If the capture window refuses input, nothing is
// delivered; the window under the pointer is not tried instead.
HWND InputRouter::Target(HWND under) const {
  HWND capture = core_.GetCapture();
  HWND target = capture ? capture : under;
  return target && core_.AcceptsInput(target) ? target : nullptr;
}

WPARAM InputRouter::MouseKeys() const {
  WPARAM keys = 0;
  if (keys_.IsDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (keys_.IsDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (keys_.IsDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (keys_.IsDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (keys_.IsDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

// lParam holds client coordinates: pointer (150,120) with client origin (100,100) gives (50,20).
// They can be negative under capture. For a dead window, lParam is left unset.
Message InputRouter::MouseMessage(HWND hwnd, UINT message, WPARAM wParam, std::uint32_t time) const {
  Message m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.time = time;
  m.pt = pointer_;
  if (auto record = core_.FindLive(hwnd)) {
    WinPoint origin = core_.ClientOrigin(*record);
    m.lParam = MakeLParam(pointer_.x - origin.x, pointer_.y - origin.y);
  }
  return m;
}

// The pointer is now over `under`: ends hover and leave tracking of the
// window it left, restarts the hover wait when it moved far enough.
void InputRouter::PointerAt(HWND under, WinPoint screen, std::uint32_t time, std::deque<Message>& out) {
  pointer_ = screen;
  if (under != underPointer_) {
    HWND left = underPointer_;
    underPointer_ = under;
    // Hovering ends for a window the pointer has left.
    if (hoverWindow_ == left) hoverWindow_ = nullptr;
    // Both kinds of tracking are one-shot. The leaving window loses hover tracking, and it gets
    // WM_MOUSELEAVE only if it asked for it.
    if (auto record = core_.FindLive(left)) {
      record->trackHover = false;
      if (record->trackLeave) {
        record->trackLeave = false;
        out.push_back(MouseMessage(left, WM_MOUSELEAVE, 0, time));
        // WM_MOUSELEAVE carries no coordinates, so the client position filled in by MouseMessage
        // is cleared.
        out.back().lParam = 0;
      }
    }
  }
  // The hover wait restarts only when the pointer strays more than 4 px on either axis. From
  // anchor (10,10), a move to (13,14) keeps the timer, but (15,10) restarts it.
  if (hoverWindow_ &&
      (std::abs(screen.x - hoverAnchor_.x) > kHoverDistance || std::abs(screen.y - hoverAnchor_.y) > kHoverDistance)) {
    hoverAnchor_ = screen;
    hoverStart_ = time;
  }
}

void InputRouter::MouseMove(const RawInput& input, std::deque<Message>& out) {
  // During a drag, the window follows the pointer and no mouse message is produced. The drag is
  // abandoned, and the move handled normally, once the left button is up or the window is gone.
  if (moving_) {
    pointer_ = input.screen;
    if (!keys_.IsDown(VK_LBUTTON) || !core_.FindLive(moving_)) {
      moving_ = nullptr;
    } else {
      // New position = origin + (pointer - grab): origin (200,100), grab (250,110) and pointer
      // (260,130) give (210,120).
      core_.SetWindowPos(moving_, nullptr, moveOrigin_.x + input.screen.x - moveGrab_.x,
                         moveOrigin_.y + input.screen.y - moveGrab_.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return;
    }
  }
  HWND under = Under(input);
  PointerAt(under, input.screen, input.time, out);
  if (HWND target = Target(under)) out.push_back(MouseMessage(target, WM_MOUSEMOVE, MouseKeys(), input.time));
}

void InputRouter::Button(const RawInput& input, std::deque<Message>& out) {
  if (input.button < 0 || input.button > 2) return;
  // The button state is recorded before anything else, so MouseKeys in the message already
  // reflects this press or release.
  keys_.Set(kButtonKeys[input.button], input.down);
  if (moving_ && input.button == 0 && !input.down) {
    // The release that ends a caption drag belongs to the drag.
    moving_ = nullptr;
    pointer_ = input.screen;
    return;
  }
  HWND under = Under(input);
  PointerAt(under, input.screen, input.time, out);
  if (input.down) {
    // While something holds capture, a press activates nothing.
    if (!core_.GetCapture()) {
      HWND top = core_.TopLevelOf(under);
      if (!under) {
        core_.ActivateFromClick(nullptr);
      } else if (core_.AcceptsInput(under) && !(core_.GetExStyle(top) & WS_EX_NOACTIVATE)) {
        core_.ActivateFromClick(top);
      }
      if (under && !core_.FindLive(under)) under = nullptr;  // the activation destroyed it
    }
    HWND target = Target(under);
    if (!target) return;
    auto record = core_.FindLive(target);
    bool wantsDouble = record && (record->windowClass.style & CS_DBLCLKS) != 0;
    // The tracker is consulted on every press, with a flag saying whether the window's class asks
    // for double clicks.
    bool isDouble = clicks_.IsDoubleClick(target, input.button, input.screen, input.time, wantsDouble);
    UINT message = isDouble ? kDoubleMessages[input.button] : kDownMessages[input.button];
    out.push_back(MouseMessage(target, message, MouseKeys(), input.time));
  } else if (HWND target = Target(under)) {
    out.push_back(MouseMessage(target, kUpMessages[input.button], MouseKeys(), input.time));
  }
}

void InputRouter::Wheel(const RawInput& input, std::deque<Message>& out) {
  HWND under = Under(input);
  PointerAt(under, input.screen, input.time, out);
  HWND target = Target(under);
  if (!target) return;
  Message m =
      MouseMessage(target, WM_MOUSEWHEEL, MakeWParam(static_cast<int>(MouseKeys()), input.wheelDelta), input.time);
  // Wheel messages carry screen coordinates, so the client position set by MouseMessage is
  // overwritten.
  m.lParam = MakeLParam(input.screen.x, input.screen.y);
  out.push_back(m);
}

void InputRouter::Key(const RawInput& input, std::deque<Message>& out) {
  // Read before Set, so a second key-down without a key-up counts as an auto-repeat.
  bool wasDown = keys_.IsDown(input.virtualKey);
  // Alt's own press counts as held. The Alt release is still down in the state here, so it becomes
  // WM_SYSKEYUP.
  bool altHeld = keys_.IsDown(VK_MENU) || (input.virtualKey == VK_MENU && input.down);
  // The state is updated even when no window gets the key.
  keys_.Set(input.virtualKey, input.down);
  HWND target = core_.GetFocus();
  if (!target) target = core_.GetActiveWindow();
  if (!target || !core_.AcceptsInput(target)) return;

  LPARAM lParam = 1;  // repeat count
  if (input.extendedKey) lParam |= KF_EXTENDED_BIT;
  if (altHeld) lParam |= KF_ALTDOWN_BIT;
  // Set for repeats and for every release, since a released key was down before.
  if (wasDown || !input.down) lParam |= KF_REPEAT_BIT;
  if (!input.down) lParam |= KF_UP_BIT;
  Message m;
  m.hwnd = target;
  m.message = input.down ? (altHeld ? WM_SYSKEYDOWN : WM_KEYDOWN) : (altHeld ? WM_SYSKEYUP : WM_KEYUP);
  m.wParam = input.virtualKey;
  m.lParam = lParam;
  m.time = input.time;
  m.pt = pointer_;
  // Only key-downs are remembered, so TextOf yields text for them alone.
  if (input.down) {
    lastKey_ = m;
    lastKeyText_ = input.text;
  }
  out.push_back(m);
}

// Cancelling clears only the requested kinds of tracking. The hover window is dropped only once
// its hover tracking is off.
bool InputRouter::Track(HWND hwnd, UINT flags, UINT hoverMs, std::deque<Message>& out) {
  auto record = core_.FindLive(hwnd);
  if (!record) return false;
  if (flags & TME_CANCEL) {
    if (flags & TME_HOVER) record->trackHover = false;
    if (flags & TME_LEAVE) record->trackLeave = false;
    if (hoverWindow_ == hwnd && !record->trackHover) hoverWindow_ = nullptr;
    return true;
  }
  // A request for a window the pointer is not over gets WM_MOUSELEAVE at once and tracks nothing.
  if (underPointer_ != hwnd) {
    // Not over the window: the leave has already happened.
    if (flags & TME_LEAVE) {
      out.push_back(MouseMessage(hwnd, WM_MOUSELEAVE, 0, core_.Now()));
      out.back().lParam = 0;
    }
    return true;
  }
  if (flags & TME_LEAVE) record->trackLeave = true;
  if (flags & TME_HOVER) {
    record->trackHover = true;
    // HOVER_DEFAULT or 0 selects 400 ms.
    record->hoverMs = hoverMs == HOVER_DEFAULT || hoverMs == 0 ? kDefaultHoverMs : hoverMs;
    hoverWindow_ = hwnd;
    hoverAnchor_ = pointer_;
    hoverStart_ = core_.Now();
  }
  return true;
}

// The sum may wrap. TakeHover compares it with a signed difference, so start 100000 plus 400 is
// due from 100400 on.
std::optional<std::uint32_t> InputRouter::HoverDeadline() const {
  auto record = core_.FindLive(hoverWindow_);
  if (!record || !record->trackHover) return std::nullopt;
  return hoverStart_ + record->hoverMs;
}

bool InputRouter::TakeHover(std::uint32_t now, bool remove, Message* out) {
  auto deadline = HoverDeadline();
  // At now 100399 against a deadline of 100400, the difference is -1, so the hover is not yet due.
  if (!deadline || static_cast<std::int32_t>(now - *deadline) < 0) return false;
  HWND hwnd = hoverWindow_;
  *out = MouseMessage(hwnd, WM_MOUSEHOVER, MouseKeys(), now);
  // With remove false, the caller can look at the hover message without using it up. With remove
  // true, hover fires once until Track is called again.
  if (remove) {
    // The record is live here because HoverDeadline returned a deadline only for a live record.
    core_.FindLive(hwnd)->trackHover = false;
    hoverWindow_ = nullptr;
  }
  return true;
}

// Needs the left button down in the key state. Records the grab point and the window's current
// top-left, which MouseMove offsets by how far the pointer moves.
bool InputRouter::BeginMove(HWND topLevel, WinPoint screen) {
  auto record = core_.FindLive(topLevel);
  if (!record || !keys_.IsDown(VK_LBUTTON)) return false;
  moving_ = topLevel;
  moveGrab_ = screen;
  moveOrigin_ = {record->rect.left, record->rect.top};
  return true;
}

void InputRouter::MoveHandedOver() {
  moving_ = nullptr;
  // The release will not arrive here, so the button is marked up now to keep MouseKeys and later
  // drags correct.
  keys_.Set(VK_LBUTTON, false);
}

// Drops every reference to the window, so hover, leave and drag logic never act on a destroyed
// handle.
void InputRouter::Forget(HWND hwnd) {
  if (underPointer_ == hwnd) underPointer_ = nullptr;
  if (hoverWindow_ == hwnd) hoverWindow_ = nullptr;
  if (moving_ == hwnd) moving_ = nullptr;
}

// Matches on every field, including time, so only the exact last key-down message gets its text
// back.
std::u16string InputRouter::TextOf(const Message& m) const {
  if (m.hwnd != lastKey_.hwnd || m.message != lastKey_.message || m.wParam != lastKey_.wParam ||
      m.lParam != lastKey_.lParam || m.time != lastKey_.time)
    return {};
  return lastKeyText_;
}

}  // namespace Platform
