#pragma once

#include <mutex>
#include <vector>

#include "toolkit/core/Forward.h"

namespace Platform {
class WindowSystem;
}

namespace Nuvex {

// Window timers on behalf of controls: one record per (window, control, key)
// holding a small platform timer id that is kept while the record lives, so
// a control can stop and restart a timer without the list growing. UI thread
// only; the lock guards the records for walks that call into controls.
class ControlTimers {
 public:
  // Ids the window uses for its own timers; never handed to a control, or
  // the window's work would swallow the control's ticks.
  static bool IsReservedId(UINT id) { return id == 66 || id == 88 || id == 99; }

  // 1 when a timer for the key was started or restarted; 0 when it already
  // runs, the window does not exist or the platform refuses.
  int Set(Platform::WindowSystem* ws, HWND hwnd, MControl* control, UINT key, UINT ms);
  // Stops the record's timer and keeps the record; 0 when there is none.
  int Kill(Platform::WindowSystem* ws, HWND hwnd, MControl* control, UINT key);
  // Stops and deletes every record of the control.
  void Kill(Platform::WindowSystem* ws, MControl* control);
  // Stops and deletes every record.
  void Clear(Platform::WindowSystem* ws);
  // Calls OnTimer of the control of every running record of `hwnd` with
  // `id`; returns whether there was one. A handler may change the records.
  bool Dispatch(HWND hwnd, UINT id);
  bool HasRunning(MControl* control) const;
  std::size_t Count() const;

 private:
  struct Record {
    HWND window;
    UINT key;
    UINT id;
    bool running;
    MControl* control;
  };

  // The next id after the counter that is neither reserved nor used by a
  // record of this window; false when none is free.
  bool NextId(HWND hwnd, UINT* id);

  mutable std::recursive_mutex lock_;
  std::vector<Record> records_;
  // Ids follow (counter + 1) mod 240 from 4096, so the first one is 17.
  UINT counter_ = 4096;
};

}  // namespace Nuvex
