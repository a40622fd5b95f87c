#pragma once

namespace Platform {

// A level-triggered wake-up flag that poll() can wait on: readable from
// Signal() until Clear(). Any thread may signal or clear it.
class EventFd {
 public:
  EventFd();
  ~EventFd();
  EventFd(EventFd&& other) noexcept;
  EventFd& operator=(EventFd&& other) noexcept;
  EventFd(const EventFd&) = delete;
  EventFd& operator=(const EventFd&) = delete;

  // False when the system gave no descriptor (Fd() is -1 then, and nothing
  // can wait on it).
  bool Valid() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

  void Signal();
  void Clear();
  bool IsSignalled() const;

 private:
  int fd_ = -1;
};

}  // namespace Platform
