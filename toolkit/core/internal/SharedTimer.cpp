#include "toolkit/core/internal/SharedTimer.h"

#include <vector>

#include "platform/window/WindowSystem.h"
#include "toolkit/core/MControl.h"

namespace Nuvex {
namespace {
std::atomic<UINT> nextId{1};

bool AsksForTicks(MControl* control) {
  return control->IsRunTimer() && control->IsVisible() && control->IsParentVisible();
}
}  // namespace

SharedTimer::~SharedTimer() {
  StopAll();
}

UINT SharedTimer::Start(HWND hwnd, UINT periodMs) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  if (ws == nullptr || hwnd == nullptr || !ws->IsWindow(hwnd)) return 0;
  UINT id = nextId.fetch_add(1);
  {
    std::lock_guard guard(lock_);
    Period& period = periods_[id];
    period.hwnd = hwnd;
    period.ms = periodMs == 0 ? 1 : periodMs;
  }
  UpdateDemand();
  return id;
}

void SharedTimer::Stop(UINT id) {
  std::unique_ptr<Platform::PeriodicTimer> timer;
  {
    std::lock_guard guard(lock_);
    auto it = periods_.find(id);
    if (it == periods_.end()) return;
    timer = std::move(it->second.timer);
    periods_.erase(it);
  }
  if (timer) timer->Stop();  // waits for a running tick
}

void SharedTimer::StopAll() {
  std::map<UINT, Period> periods;
  {
    std::lock_guard guard(lock_);
    periods.swap(periods_);
  }
  for (auto& [id, period] : periods) {
    if (period.timer) period.timer->Stop();
  }
}

void SharedTimer::Register(MControl* control) {
  controls_.Append(control);
  UpdateDemand();
}

bool SharedTimer::Unregister(MControl* control) {
  if (!controls_.Remove(control)) return false;
  UpdateDemand();
  return true;
}

void SharedTimer::UnregisterAll() {
  // The registry does not own its controls.
  controls_.TakeAll();
  UpdateDemand();
}

bool SharedTimer::Wanted() const {
  bool wanted = false;
  // Only flags are read: nothing here can change the registry.
  controls_.Walk([&](MControl* control) {
    wanted = AsksForTicks(control);
    return wanted;
  });
  return wanted;
}

void SharedTimer::Run(Period& period) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  if (ws == nullptr) return;
  auto timer = std::make_unique<Platform::PeriodicTimer>();
  HWND hwnd = period.hwnd;
  bool started = timer->Start(period.ms, [this, ws, hwnd] {
    if (pending_.exchange(true)) return;
    // A window already gone takes no message; let a later tick try again
    // rather than leaving the flag set for ever.
    if (!ws->PostMessage(hwnd, kTickMessage, 0, 0)) pending_.store(false);
  });
  // A thread that cannot start leaves the period idle; the next change of
  // demand tries again.
  if (started) period.timer = std::move(timer);
}

void SharedTimer::UpdateDemand() {
  bool wanted = Wanted();
  std::vector<std::unique_ptr<Platform::PeriodicTimer>> stopping;
  {
    std::lock_guard guard(lock_);
    for (auto& [id, period] : periods_) {
      if (wanted && !period.timer) Run(period);
      if (!wanted && period.timer) stopping.push_back(std::move(period.timer));
    }
  }
  for (auto& timer : stopping) timer->Stop();  // waits for a running tick
}

bool SharedTimer::IsTicking() const {
  std::lock_guard guard(lock_);
  for (const auto& [id, period] : periods_) {
    if (period.timer) return true;
  }
  return false;
}

void SharedTimer::RunTick() {
  pending_.store(false);
  if (!IsTicking()) return;  // stopped since the tick was posted
  bool stillHere = controls_.Walk([](MControl* control) {
    if (AsksForTicks(control)) control->OnTimer();
    return false;
  });
  if (!stillHere) return;  // a tick destroyed the window
  UpdateDemand();
}

}  // namespace Nuvex
