#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "toolkit/core/Forward.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// A list of controls (a control's children or areas, a window's top-level
// controls, the controls registered for animation ticks): the one place
// that adds, removes, finds and walks them. The list does not own its
// entries; whoever removes one deletes it.
//
// Walk rule: the lock guards every read and change of the list, but is never
// held while a walk calls into a control. A handler may add or remove
// entries, or destroy the list's owner and the list with it; a lock held
// across that call would be freed under the walk. So a walk copies the
// entries under the lock, then visits the copy: entries removed meanwhile
// are skipped, entries added meanwhile wait for the next walk, and the walk
// ends as soon as the list itself is gone. This is enough because lists
// change only on the UI thread (other threads post to it).
class NUVEX_API ControlList {
 public:
  // Whether a list (and so its owner) still exists after a call that may
  // have destroyed it.
  class Watch {
   public:
    bool Gone() const { return token_.expired(); }

   private:
    friend class ControlList;
    explicit Watch(std::weak_ptr<const char> token) : token_(std::move(token)) {}
    std::weak_ptr<const char> token_;
  };

  // Handed to a walk's callback that takes two arguments.
  class Step {
   public:
    // The visited control is still in the list: its handler (or any other)
    // did not remove it. False once the list itself is gone.
    bool Held() const { return !watch_.Gone() && (list_.Unchanged(removals_) || list_.Contains(control_)); }

   private:
    friend class ControlList;
    Step(const ControlList& list, const Watch& watch, const MControl* control, std::uint64_t removals)
        : list_(list), watch_(watch), control_(control), removals_(removals) {}
    const ControlList& list_;
    const Watch& watch_;
    const MControl* control_;
    std::uint64_t removals_;
  };

  ControlList() = default;
  ~ControlList() = default;
  ControlList(const ControlList&) = delete;
  ControlList& operator=(const ControlList&) = delete;

  // Appends at the end (on top); nothing for null or an entry already held.
  void Append(MControl* control);
  // Takes `control` out of the list: true when it was held.
  bool Remove(const MControl* control);
  // Empties the list and returns what it held, in order.
  std::vector<MControl*> TakeAll();
  bool Contains(const MControl* control) const;
  std::size_t Size() const;
  bool Empty() const { return Size() == 0; }
  // A copy of the entries, in order.
  std::vector<MControl*> Copy() const;
  // UI thread only: the entries themselves, for reading.
  const std::vector<MControl*>& Items() const { return items_; }
  // Depth first: each entry, then the entries of its subtree; the first
  // control with `id`, null when none has it.
  MControl* FindById(UINT id) const;

  Watch Watched() const { return Watch(token_); }

  // Calls f for each entry in order, as described above, until f returns
  // true. f takes (MControl*) or (MControl*, const Step&). Returns false
  // when the list was destroyed during the walk: the caller must then
  // return without touching its owner.
  template <typename F>
  bool Walk(F&& f) const {
    return Visit(false, std::forward<F>(f));
  }
  // The same, from the last entry (topmost) to the first.
  template <typename F>
  bool WalkBackwards(F&& f) const {
    return Visit(true, std::forward<F>(f));
  }

 private:
  // Most lists are short: their copy stays on the stack.
  static constexpr std::size_t kInlineEntries = 16;

  bool Unchanged(std::uint64_t removals) const { return removals_.load(std::memory_order_relaxed) == removals; }

  template <typename F>
  bool Visit(bool backwards, F&& f) const;

  mutable std::mutex lock_;
  std::vector<MControl*> items_;
  mutable std::vector<MControl*> spare_;
  // Counts removals, so a walk knows cheaply that none of its entries went.
  std::atomic<std::uint64_t> removals_{0};
  // Expires with the list: how walks notice that a handler destroyed it.
  std::shared_ptr<const char> token_ = std::make_shared<const char>(0);
};

template <typename F>
bool ControlList::Visit(bool backwards, F&& f) const {
  std::array<MControl*, kInlineEntries> inlineCopy;
  std::vector<MControl*> heapCopy;
  MControl* const* entries = inlineCopy.data();
  std::size_t count = 0;
  std::uint64_t removals = 0;
  {
    std::lock_guard guard(lock_);
    count = items_.size();
    if (count == 0) return true;
    removals = removals_.load(std::memory_order_relaxed);
    if (count <= kInlineEntries) {
      std::copy(items_.begin(), items_.end(), inlineCopy.begin());
    } else {
      // The spare buffer of an earlier walk, unless an outer walk of this
      // list holds it: long lists are walked without allocating.
      heapCopy.swap(spare_);
      heapCopy.assign(items_.begin(), items_.end());
      entries = heapCopy.data();
    }
  }
  Watch watch = Watched();
  bool finished = true;
  for (std::size_t n = 0; n < count; ++n) {
    MControl* control = entries[backwards ? count - 1 - n : n];
    // Removed by an earlier step's handler: it may be deleted already.
    if (!Unchanged(removals) && !Contains(control)) continue;
    bool stop = false;
    if constexpr (std::is_invocable_v<F&, MControl*, const Step&>) {
      stop = f(control, Step(*this, watch, control, removals));
    } else {
      stop = f(control);
    }
    if (watch.Gone()) {
      finished = false;
      break;
    }
    if (stop) break;
  }
  if (finished && heapCopy.capacity() > 0) {
    std::lock_guard guard(lock_);
    if (spare_.capacity() < heapCopy.capacity()) spare_.swap(heapCopy);
  }
  return finished;
}

}  // namespace Nuvex
