#pragma once

#include "platform/UniqueFd.h"

namespace Platform {

// A level-triggered wake-up flag that poll() can wait on: readable from
// Signal() until Clear(). Any thread may signal or clear it.
class EventFd {
 public:
  EventFd();
  EventFd(EventFd&&) noexcept = default;
  EventFd& operator=(EventFd&&) noexcept = default;

  // False when the system gave no descriptor (Fd() is -1 then, and nothing
  // can wait on it).
  bool Valid() const { return fd_.Valid(); }
  int Fd() const { return fd_.Get(); }

  void Signal();
  void Clear();
  bool IsSignalled() const;

 private:
  UniqueFd fd_;
};

}  // namespace Platform
