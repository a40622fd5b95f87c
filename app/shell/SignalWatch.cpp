/*
 * Takes SIGINT, SIGTERM and SIGHUP through a signalfd on a thread of its own. The constructor
 * blocks the three signals. Start opens the signalfd and a stop eventfd, then launches Watch,
 * which polls both and calls the handler once per signal read. Stop writes the eventfd, joins the
 * thread and closes both descriptors.
 */
#include "app/shell/SignalWatch.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace Zorvane {

SignalWatch::SignalWatch() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  sigaddset(&signals_, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

SignalWatch::~SignalWatch() {
  Stop();
}

bool SignalWatch::Start(Handler handler) {
  if (thread_.joinable()) return false;
  handler_ = std::move(handler);
  // SFD_NONBLOCK lets Watch drain every pending signal with read until it comes up short, without
  // ever blocking on an empty queue.
  signalFd_ = signalfd(-1, &signals_, SFD_CLOEXEC | SFD_NONBLOCK);
  stopFd_ = eventfd(0, EFD_CLOEXEC);
  if (signalFd_ >= 0 && stopFd_ >= 0) {
    try {
      thread_ = std::thread([this] { Watch(); });
      return true;
    } catch (const std::system_error&) {
      // falls through to the default handling below
    }
  }
  // On any failure the descriptors that did open are closed and the signals unblocked, so they are
  // not left pending forever.
  if (signalFd_ >= 0) close(signalFd_);
  if (stopFd_ >= 0) close(stopFd_);
  signalFd_ = stopFd_ = -1;
  Unblock();
  return false;
}

void SignalWatch::Stop() {
  if (!thread_.joinable()) return;
  std::uint64_t one = 1;
  if (write(stopFd_, &one, sizeof one) < 0) {
    // an eventfd write only fails on overflow, which one stop cannot reach
  }
  thread_.join();
  close(signalFd_);
  close(stopFd_);
  signalFd_ = stopFd_ = -1;
}

void SignalWatch::Watch() {
  for (;;) {
    pollfd watched[2] = {{signalFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents != 0) return;
    signalfd_siginfo info{};
    while (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
      taken_.store(true);
      if (handler_) handler_(static_cast<int>(info.ssi_signo));
    }
  }
}

void SignalWatch::Unblock() {
  pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
}

}  // namespace Zorvane
