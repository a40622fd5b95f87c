#include "app/device/DeviceNoticeRouter.h"

#include <algorithm>

namespace Zorvane {

int DeviceNoticeRouter::AddListener(PostFn post) {
  std::lock_guard lock(mutex_);
  int id = nextListener_++;
  auto listener = std::make_shared<Listener>();
  listener->id = id;
  listener->post = std::move(post);
  listeners_.push_back(std::move(listener));
  return id;
}

void DeviceNoticeRouter::RemoveListener(int id) {
  std::unique_lock lock(mutex_);
  auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l->id == id; });
  if (it == listeners_.end()) return;
  std::shared_ptr<Listener> listener = *it;
  listeners_.erase(it);
  listener->removed = true;
  // A listener removing itself from within its own call would wait for
  // itself forever; only the calls of other threads are waited for.
  const std::thread::id self = std::this_thread::get_id();
  callEnded_.wait(lock, [&] {
    return std::all_of(listener->inCall.begin(), listener->inCall.end(),
                       [self](std::thread::id caller) { return caller == self; });
  });
}

void DeviceNoticeRouter::Deliver(const DeviceNotice& notice) {
  std::vector<std::shared_ptr<Listener>> targets;
  std::intptr_t ticket = 0;
  {
    std::lock_guard lock(mutex_);
    ticket = nextTicket_++;
    kept_.push_back({ticket, notice});
    if (kept_.size() > kKeptNotices) kept_.pop_front();
    targets = listeners_;
  }
  const std::thread::id self = std::this_thread::get_id();
  for (const std::shared_ptr<Listener>& listener : targets) {
    {
      std::lock_guard lock(mutex_);
      if (listener->removed) continue;  // removed since the list was copied
      listener->inCall.push_back(self);
    }
    // Called outside the lock: a listener's post may take its own locks, or
    // remove listeners. A window that is gone just misses the notice, as it
    // would miss any message, so the result is not needed.
    listener->post(EventCode(notice), ticket);
    {
      std::lock_guard lock(mutex_);
      auto& callers = listener->inCall;
      callers.erase(std::find(callers.begin(), callers.end(), self));
    }
    callEnded_.notify_all();
  }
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
