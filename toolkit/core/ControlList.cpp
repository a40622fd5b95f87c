/*
 * Implements the list's locked operations: each one takes lock_ for its whole body, and only
 * Remove and TakeAll advance removals_, the counter a walk compares to skip its per-entry Contains
 * check when nothing has left the list.
 */
#include "toolkit/core/ControlList.h"

#include "toolkit/core/MControl.h"

namespace Nuvex {

void ControlList::Append(MControl* control) {
  if (control == nullptr) return;
  std::lock_guard guard(lock_);
  // The search keeps entries unique, so the single erase in Remove takes a control out completely.
  if (std::find(items_.begin(), items_.end(), control) == items_.end()) items_.push_back(control);
}

bool ControlList::Remove(const MControl* control) {
  std::lock_guard guard(lock_);
  auto it = std::find(items_.begin(), items_.end(), control);
  if (it == items_.end()) return false;
  items_.erase(it);
  removals_.fetch_add(1, std::memory_order_relaxed);
  return true;
}

std::vector<MControl*> ControlList::TakeAll() {
  std::vector<MControl*> taken;
  std::lock_guard guard(lock_);
  taken.swap(items_);
  // Taking an empty list removes nothing, so running walks keep their cheap unchanged check.
  if (!taken.empty()) removals_.fetch_add(1, std::memory_order_relaxed);
  return taken;
}

bool ControlList::Contains(const MControl* control) const {
  std::lock_guard guard(lock_);
  return std::find(items_.begin(), items_.end(), control) != items_.end();
}

std::size_t ControlList::Size() const {
  std::lock_guard guard(lock_);
  return items_.size();
}

std::vector<MControl*> ControlList::Copy() const {
  std::lock_guard guard(lock_);
  return items_;
}

MControl* ControlList::FindById(UINT id) const {
  // A search calls no handler, so it may hold the lock; each subtree has
  // locks of its own.
  std::lock_guard guard(lock_);
  for (MControl* control : items_) {
    if (control->GetControlID() == id) return control;
    // GetControl searches the child's own subtree before the next sibling is tried, which gives
    // the depth-first order.
    if (MControl* inner = control->GetControl(id)) return inner;
  }
  return nullptr;
}

}  // namespace Nuvex
