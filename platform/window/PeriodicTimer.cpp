#include "platform/window/PeriodicTimer.h"

#include <time.h>

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

namespace Platform {

// The thread sleeps to absolute deadlines in slices of at most 10 ms, so a
// Stop never waits out a long period. Stop clears `running` and joins the
// thread, so it returns only once a tick in progress has finished. The flag
// is shared with the thread, which may outlive the timer object when the
// timer is destroyed from inside its own callback (the thread is detached).
struct PeriodicTimer::State {
  std::shared_ptr<std::atomic<bool>> running = std::make_shared<std::atomic<bool>>(false);
  std::thread thread;
  // Held by Start until `thread` is stored: the thread waits for it before
  // its first tick, so a callback that stops the timer sees `thread` set.
  std::mutex starting;
};

namespace {

// The flag of the timer whose callback runs on this thread, so Stop knows
// it is called from inside the callback.
thread_local const std::atomic<bool>* tTickingTimer = nullptr;

constexpr long kSliceNs = 10'000'000;

void AddNanoseconds(timespec& t, long long ns) {
  long long total = static_cast<long long>(t.tv_nsec) + ns;
  t.tv_sec += static_cast<time_t>(total / 1'000'000'000);
  t.tv_nsec = static_cast<long>(total % 1'000'000'000);
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

PeriodicTimer::PeriodicTimer() : state_(std::make_unique<State>()) {}

bool PeriodicTimer::Start(unsigned periodMs, std::function<void()> tick) {
  if (!tick || state_->running->load()) return false;
  if (state_->thread.joinable()) state_->thread.join();  // stopped from its own callback: ends after that tick
  long long periodNs = static_cast<long long>(periodMs < 1 ? 1 : periodMs) * 1'000'000;
  state_->running = std::make_shared<std::atomic<bool>>(true);
  std::lock_guard started(state_->starting);
  try {
    state_->thread =
        std::thread([running = state_->running, starting = &state_->starting, periodNs, tick = std::move(tick)] {
          { std::lock_guard waitForStart(*starting); }
          tTickingTimer = running.get();
          timespec deadline;
          clock_gettime(CLOCK_MONOTONIC, &deadline);
          AddNanoseconds(deadline, periodNs);
          while (running->load()) {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (Before(now, deadline)) {
              timespec wake = now;
              AddNanoseconds(wake, kSliceNs);
              if (Before(deadline, wake)) wake = deadline;
              clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);  // EINTR: the loop looks again
              continue;
            }
            tick();
            // The next deadline follows the previous one, so the period does not
            // drift; ticks missed while a tick ran late are skipped, not repeated.
            AddNanoseconds(deadline, periodNs);
            clock_gettime(CLOCK_MONOTONIC, &now);
            while (!Before(now, deadline)) AddNanoseconds(deadline, periodNs);
          }
        });
  } catch (const std::system_error&) {
    state_->running->store(false);
    return false;
  }
  return true;
}

PeriodicTimer::~PeriodicTimer() {
  Stop();
  // Destroyed from its own callback: the thread ends after this tick on its own.
  if (state_->thread.joinable()) state_->thread.detach();
}

void PeriodicTimer::Stop() {
  state_->running->store(false);
  if (!state_->thread.joinable()) return;
  // Inside the callback the flag ends the thread after this tick; joining
  // here would wait for ourselves. The next Start or Stop from outside joins.
  if (tTickingTimer == state_->running.get()) return;
  state_->thread.join();
}

bool PeriodicTimer::IsRunning() const {
  return state_->running->load();
}

}  // namespace Platform
