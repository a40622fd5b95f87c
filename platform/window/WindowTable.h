#pragma once

// The process's windows by handle, and the stacking order of the top-level
// ones. Handles come from a counter and are never reused while the process
// runs, so a handle kept after its window died is simply "not a window".
// Thread-safe: other threads ask IsWindow and look records up to post or
// invalidate; everything else is done by the UI thread.

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/window/WindowRecord.h"

namespace Platform {

class WindowTable {
 public:
  // Gives the record a new handle and enters it; top-level records are put
  // on top of the stacking order (below WS_EX_TOPMOST ones unless topmost).
  HWND Add(const std::shared_ptr<WindowRecord>& record);
  void Remove(HWND);
  std::shared_ptr<WindowRecord> Find(HWND) const;
  bool Contains(HWND) const;

  // Top-level windows, topmost first.
  std::vector<HWND> TopLevels() const;
  // Moves a top-level window to the top of its band (topmost or normal).
  void Raise(HWND);
  // Moves it directly below `above` (a top-level window).
  void PlaceBelow(HWND, HWND above);
  std::vector<HWND> All() const;

 private:
  void InsertOnTop(HWND, bool topmost);
  bool IsTopmostLocked(HWND) const;

  mutable std::mutex lock_;
  std::uintptr_t nextHandle_ = 0x10000;
  std::unordered_map<std::uintptr_t, std::shared_ptr<WindowRecord>> windows_;
  std::vector<HWND> stacking_;
};

}  // namespace Platform
