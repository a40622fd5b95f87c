/*
 * Coalesces periodic ticks: each started PeriodicTimer's callback posts kTickMessage only while
 * the shared pending_ flag is clear, and TakeTick on the UI thread clears it. Several timers
 * therefore still yield one queued message. timers_ is guarded by lock_; Stop and StopAll take
 * timers out under the lock and stop them after releasing it.
 */
#include "toolkit/core/SharedTimer.h"

#include <vector>

#include "platform/window/WindowSystem.h"

namespace Nuvex {
namespace {
// Ids are shared by every SharedTimer and start at 1, so 0 stays the failure value.
std::atomic<UINT> nextId{1};
}  // namespace

SharedTimer::~SharedTimer() {
  StopAll();
}

UINT SharedTimer::Start(HWND hwnd, UINT periodMs) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  if (ws == nullptr || hwnd == nullptr || !ws->IsWindow(hwnd)) return 0;
  auto timer = std::make_unique<Platform::PeriodicTimer>();
  // A period of 0 becomes 1 ms.
  bool started = timer->Start(periodMs == 0 ? 1 : periodMs, [this, ws, hwnd] {
    if (pending_.exchange(true)) return;
    // A window already gone takes no message; let a later tick try again
    // rather than leaving the flag set for ever.
    if (!ws->PostMessage(hwnd, kTickMessage, 0, 0)) pending_.store(false);
  });
  if (!started) return 0;
  UINT id = nextId.fetch_add(1);
  std::lock_guard guard(lock_);
  timers_[id] = std::move(timer);
  return id;
}

void SharedTimer::Stop(UINT id) {
  std::unique_ptr<Platform::PeriodicTimer> timer;
  {
    std::lock_guard guard(lock_);
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    timer = std::move(it->second);
    timers_.erase(it);
  }
  timer->Stop();  // waits for a running tick
}

void SharedTimer::StopAll() {
  std::map<UINT, std::unique_ptr<Platform::PeriodicTimer>> timers;
  {
    std::lock_guard guard(lock_);
    timers.swap(timers_);
  }
  for (auto& [id, timer] : timers) timer->Stop();
}

bool SharedTimer::IsRunning() const {
  std::lock_guard guard(lock_);
  return !timers_.empty();
}

bool SharedTimer::TakeTick() {
  // Cleared before the check, so a tick posted after this call can queue the next message.
  pending_.store(false);
  return IsRunning();
}

}  // namespace Nuvex
