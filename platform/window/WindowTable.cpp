/*
 * Keeps the process's window records keyed by handle, plus a stacking vector of top-level handles
 * with the topmost band first and index 0 on top. Every public method takes lock_. InsertOnTop and
 * IsTopmostLocked expect the lock to be held already, and they read exStyle through windows_, so a
 * window's band is always judged from its current record.
 */
#include "platform/window/WindowTable.h"

#include <algorithm>

namespace Platform {

namespace {
// The handle's pointer value serves as the hash key, so lookup never dereferences the handle.
std::uintptr_t Key(HWND hwnd) {
  return reinterpret_cast<std::uintptr_t>(hwnd);
}
}  // namespace

HWND WindowTable::Add(const std::shared_ptr<WindowRecord>& record) {
  std::lock_guard lock(lock_);
  // Steps of 16 keep handles looking like aligned pointers in debug output.
  HWND hwnd = reinterpret_cast<HWND>(nextHandle_);
  // The first handle is 0x10000, then 0x10010, 0x10020 and so on; none is handed out twice.
  nextHandle_ += 16;
  record->handle = hwnd;
  windows_[Key(hwnd)] = record;
  // Child records never enter stacking_, so Raise and PlaceBelow ignore them.
  if (!record->IsChild()) InsertOnTop(hwnd, (record->exStyle & WS_EX_TOPMOST) != 0);
  return hwnd;
}

void WindowTable::Remove(HWND hwnd) {
  std::lock_guard lock(lock_);
  // Removing an unknown handle changes nothing.
  windows_.erase(Key(hwnd));
  stacking_.erase(std::remove(stacking_.begin(), stacking_.end(), hwnd), stacking_.end());
}

std::shared_ptr<WindowRecord> WindowTable::Find(HWND hwnd) const {
  // A null handle returns before the lock is taken.
  if (!hwnd) return nullptr;
  std::lock_guard lock(lock_);
  auto it = windows_.find(Key(hwnd));
  return it == windows_.end() ? nullptr : it->second;
}

bool WindowTable::Contains(HWND hwnd) const {
  if (!hwnd) return false;
  std::lock_guard lock(lock_);
  auto it = windows_.find(Key(hwnd));
  // Unlike Find, a record that is still entered but flagged dead counts as absent here.
  return it != windows_.end() && !it->second->dead.load();
}

std::vector<HWND> WindowTable::TopLevels() const {
  std::lock_guard lock(lock_);
  // Returns a copy, so callers can walk the order without holding the lock.
  return stacking_;
}

void WindowTable::Raise(HWND hwnd) {
  std::lock_guard lock(lock_);
  auto it = std::find(stacking_.begin(), stacking_.end(), hwnd);
  if (it == stacking_.end()) return;
  // The band is read before erasing, because InsertOnTop needs it to place the window back.
  bool topmost = IsTopmostLocked(hwnd);
  stacking_.erase(it);
  InsertOnTop(hwnd, topmost);
}

void WindowTable::PlaceBelow(HWND hwnd, HWND above) {
  std::lock_guard lock(lock_);
  auto it = std::find(stacking_.begin(), stacking_.end(), hwnd);
  // An unknown hwnd, or placing a window below itself, changes nothing.
  if (it == stacking_.end() || hwnd == above) return;
  stacking_.erase(it);
  auto target = std::find(stacking_.begin(), stacking_.end(), above);
  // target + 1 is the slot just after `above`, which is just below it. If `above` is not
  // top-level, hwnd goes to the bottom. The topmost band is not checked here.
  stacking_.insert(target == stacking_.end() ? stacking_.end() : target + 1, hwnd);
}

std::vector<HWND> WindowTable::All() const {
  std::lock_guard lock(lock_);
  std::vector<HWND> all;
  all.reserve(windows_.size());
  for (const auto& [key, record] : windows_) all.push_back(record->handle);
  return all;
}

void WindowTable::InsertOnTop(HWND hwnd, bool topmost) {
  auto position = stacking_.begin();
  if (!topmost) {
    while (position != stacking_.end() && IsTopmostLocked(*position)) ++position;
  }
  stacking_.insert(position, hwnd);
}

bool WindowTable::IsTopmostLocked(HWND hwnd) const {
  auto it = windows_.find(Key(hwnd));
  // A handle with no record counts as not topmost.
  return it != windows_.end() && (it->second->exStyle & WS_EX_TOPMOST) != 0;
}

}  // namespace Platform
