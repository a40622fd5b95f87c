#include "app/device/DeviceNoticeRouter.h"

#include <algorithm>

namespace Zorvane {

int DeviceNoticeRouter::AddListener(PostFn post) {
  std::lock_guard lock(mutex_);
  int id = nextListener_++;
  listeners_.push_back({id, std::move(post)});
  return id;
}

void DeviceNoticeRouter::RemoveListener(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void DeviceNoticeRouter::Deliver(const DeviceNotice& notice) {
  std::vector<PostFn> targets;
  std::intptr_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
    kept_.push_back({ticket, notice});
    if (kept_.size() > kKeptNotices) kept_.pop_front();
    for (const Listener& l : listeners_) targets.push_back(l.post);
  }
  // Posted outside the lock: a listener's post may take its own locks.
  // A window that is gone just misses the notice, as it would miss any
  // message, so the result is not needed.
  for (const PostFn& post : targets) post(EventCode(notice), ticket);
}

std::optional<DeviceNotice> DeviceNoticeRouter::Find(std::intptr_t ticket) const {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(kept_.begin(), kept_.end(), [ticket](const Kept& k) { return k.ticket == ticket; });
  if (it == kept_.end()) return std::nullopt;
  return it->notice;
}

std::uintptr_t DeviceNoticeRouter::EventCode(const DeviceNotice& notice) {
  return notice.kind == DeviceNotice::Kind::Arrival ? kDbtDeviceArrival : kDbtDeviceRemoveComplete;
}

}  // namespace Zorvane
