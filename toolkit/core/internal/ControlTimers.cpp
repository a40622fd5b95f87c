/*
 * Keeps one record per window, control and key, each owning a platform timer id; starts and stops
 * the platform timers through the window system; and routes each tick back to the control whose
 * record matches the window and id. Set reuses a stopped record's id or takes a fresh one from
 * NextId. Kill by key stops the timer but keeps the record, while Kill by control and Clear erase
 * records. Every member takes the recursive lock, so a control's OnTimer may call back into Set or
 * Kill during Dispatch.
 */
#include "toolkit/core/internal/ControlTimers.h"

#include <algorithm>

#include "platform/window/WindowSystem.h"
#include "toolkit/core/MControl.h"

namespace Nuvex {

bool ControlTimers::NextId(HWND hwnd, UINT* id) {
  // At most 240 tries, one full turn of the counter, so the search ends even when every id of the
  // window is taken or reserved.
  for (int tries = 0; tries < 240; ++tries) {
    counter_ = (counter_ + 1) % 240;
    // After a wrap an id may still belong to a record (running or stopped):
    // sharing it would tick both controls at one period.
    bool taken = std::any_of(records_.begin(), records_.end(),
                             [&](const Record& r) { return r.window == hwnd && r.id == counter_; });
    if (!taken && !IsReservedId(counter_)) {
      *id = counter_;
      return true;
    }
  }
  return false;
}

int ControlTimers::Set(Platform::WindowSystem* ws, HWND hwnd, MControl* control, UINT key, UINT ms) {
  if (ws == nullptr || hwnd == nullptr || control == nullptr || !ws->IsWindow(hwnd)) return 0;
  std::lock_guard guard(lock_);
  for (Record& r : records_) {
    if (r.window == hwnd && r.control == control && r.key == key) {
      // A running record is left as it is, so a second Set does not change the period of a running
      // timer.
      if (r.running) return 0;
      // When the platform refuses, the record stays stopped and keeps its id for a later try.
      if (ws->SetTimer(hwnd, r.id, ms) == 0) return 0;
      r.running = true;
      return 1;
    }
  }
  UINT id = 0;
  // A refused SetTimer adds no record, so the id is free again for the next call.
  if (!NextId(hwnd, &id) || ws->SetTimer(hwnd, id, ms) == 0) return 0;
  records_.push_back({hwnd, key, id, true, control});
  return 1;
}

int ControlTimers::Kill(Platform::WindowSystem* ws, HWND hwnd, MControl* control, UINT key) {
  std::lock_guard guard(lock_);
  for (Record& r : records_) {
    if (r.window == hwnd && r.control == control && r.key == key) {
      // A destroyed window's timers end with it, so only the flag is cleared.
      if (r.running && ws != nullptr && ws->IsWindow(r.window)) ws->KillTimer(r.window, r.id);
      r.running = false;
      return 1;
    }
  }
  return 0;
}

void ControlTimers::Kill(Platform::WindowSystem* ws, MControl* control) {
  std::lock_guard guard(lock_);
  std::erase_if(records_, [&](const Record& r) {
    if (r.control != control) return false;
    if (r.running && ws != nullptr && ws->IsWindow(r.window)) ws->KillTimer(r.window, r.id);
    return true;
  });
}

void ControlTimers::Clear(Platform::WindowSystem* ws) {
  std::lock_guard guard(lock_);
  for (const Record& r : records_) {
    if (r.running && ws != nullptr && ws->IsWindow(r.window)) ws->KillTimer(r.window, r.id);
  }
  records_.clear();
}

bool ControlTimers::Dispatch(HWND hwnd, UINT id) {
  std::lock_guard guard(lock_);
  bool any = false;
  // By index and re-checked: a control's tick may stop timers or remove
  // controls, which changes the records.
  for (std::size_t i = 0; i < records_.size(); ++i) {
    // The record is copied, so the call works from its values even if the handler moves or erases
    // records.
    Record r = records_[i];
    if (r.window != hwnd || r.id != id || !r.running) continue;
    any = true;
    r.control->OnTimer();
  }
  return any;
}

bool ControlTimers::HasRunning(MControl* control) const {
  std::lock_guard guard(lock_);
  return std::any_of(records_.begin(), records_.end(),
                     [&](const Record& r) { return r.control == control && r.running; });
}

std::size_t ControlTimers::Count() const {
  std::lock_guard guard(lock_);
  return records_.size();
}

}  // namespace Nuvex
