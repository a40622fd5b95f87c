/*
 * Checks the router that passes device arrival and removal notices to registered listeners. Each
 * Deliver calls every listener's post function with an event constant as wParam and a ticket as
 * lParam, and a listener turns the ticket back into the notice through Find. FakeWindow records
 * what was posted, or refuses posts once closed. The tests cover fan-out and order, tickets that
 * resolve to nothing, deliveries from another thread while listeners come and go, and listener
 * removal during a call, from another thread or from the listener itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "app/device/DeviceNoticeRouter.h"
#include "tests/support/ThreadProbe.h"
#include "tests/support/WaitFor.h"

using namespace Zorvane;
using namespace std::chrono_literals;

namespace {

// One recorded post: the wParam and lParam exactly as the router passed them.
struct Posted {
  std::uintptr_t wParam;
  std::intptr_t lParam;
};

// A window's queue as the router sees it.
struct FakeWindow {
  // Guards queue and alive, because posts can arrive on a delivering thread while the test reads
  // them.
  std::mutex mutex;
  std::vector<Posted> queue;
  // Once false, posts are refused and nothing is queued, as for a window that has closed.
  bool alive = true;

  // The returned function captures this, so the FakeWindow must outlive every Deliver that can
  // reach it. It returns false for a closed window and true once the message is queued.
  DeviceNoticeRouter::PostFn Post() {
    return [this](std::uintptr_t w, std::intptr_t l) {
      std::lock_guard lock(mutex);
      if (!alive) return false;
      queue.push_back({w, l});
      return true;
    };
  }
};

// openPath is "/dev/" plus the text after the last '#'. For example "HID#...#hidraw3" gives
// "/dev/hidraw3". A path without '#' gives npos + 1 == 0, so the whole path is kept.
DeviceNotice Notice(DeviceNotice::Kind kind, const std::string& path) {
  return DeviceNotice{kind, path, "/dev/" + path.substr(path.rfind('#') + 1)};
}

}  // namespace

// Both windows receive both messages in delivery order. Each lParam must resolve through the same
// router's Find to the full notice, including the derived openPath.
TEST(DeviceNoticeRouter, EveryListenerReadsTheSameNoticeFromItsMessage) {
  DeviceNoticeRouter router;
  FakeWindow main, pairing;
  router.AddListener(main.Post());
  router.AddListener(pairing.Post());

  router.Deliver(Notice(DeviceNotice::Kind::Arrival, "HID#VID_1209&PID_0001&MI_01#hidraw3"));
  router.Deliver(Notice(DeviceNotice::Kind::Removal, "HID#VID_1209&PID_0001&MI_01#hidraw3"));

  for (FakeWindow* w : {&main, &pairing}) {
    ASSERT_EQ(w->queue.size(), 2u);
    EXPECT_EQ(w->queue[0].wParam, kDbtDeviceArrival);
    EXPECT_EQ(w->queue[1].wParam, kDbtDeviceRemoveComplete);
    auto arrival = router.Find(w->queue[0].lParam);
    ASSERT_TRUE(arrival.has_value());
    EXPECT_EQ(arrival->kind, DeviceNotice::Kind::Arrival);
    EXPECT_EQ(arrival->interfacePath, "HID#VID_1209&PID_0001&MI_01#hidraw3");
    EXPECT_EQ(arrival->openPath, "/dev/hidraw3");
    EXPECT_EQ(router.Find(w->queue[1].lParam)->kind, DeviceNotice::Kind::Removal);
  }
}

// A listener removed before delivery gets nothing. A closed window's post fails, so its queue
// stays empty while the kept window still gets its one message.
TEST(DeviceNoticeRouter, ForeignTicketsRemovedListenersAndOldNoticesFindNothing) {
  DeviceNoticeRouter router;
  FakeWindow kept, removed, closed;
  router.AddListener(kept.Post());
  int removedId = router.AddListener(removed.Post());
  router.AddListener(closed.Post());
  router.RemoveListener(removedId);
  closed.alive = false;  // a window that closed with the listener still registered

  router.Deliver(Notice(DeviceNotice::Kind::Arrival, "HID#VID_1209&PID_0002&MI_01#hidraw1"));
  EXPECT_TRUE(removed.queue.empty());
  EXPECT_TRUE(closed.queue.empty());
  ASSERT_EQ(kept.queue.size(), 1u);
  std::intptr_t first = kept.queue[0].lParam;

  // lParam values a system or another sender could put in the message.
  EXPECT_FALSE(router.Find(0).has_value());
  // first + 1 has not been issued yet, since only one notice has been delivered.
  EXPECT_FALSE(router.Find(-1).has_value());
  EXPECT_FALSE(router.Find(first + 1).has_value());

  // After kKeptNotices newer deliveries the first ticket no longer resolves, while the newest one
  // still does, so Find only reaches a bounded window of recent notices.
  for (std::size_t i = 0; i < DeviceNoticeRouter::kKeptNotices; ++i)
    router.Deliver(Notice(DeviceNotice::Kind::Removal, "HID#VID_1209&PID_0002&MI_01#hidraw1"));
  EXPECT_FALSE(router.Find(first).has_value());
  EXPECT_TRUE(router.Find(kept.queue.back().lParam).has_value());
}

// 500 deliveries run on another thread while this thread adds and removes 200 extra listeners. The
// window must still get every notice, with lParam strictly increasing from one delivery to the
// next.
TEST(DeviceNoticeRouter, DeliveriesFromOtherThreadsWhileListenersChange) {
  DeviceNoticeRouter router;
  FakeWindow window;
  router.AddListener(window.Post());
  std::thread notifier([&] {
    for (int i = 0; i < 500; ++i) router.Deliver(Notice(DeviceNotice::Kind::Arrival, "HID#VID_1209&PID_0001&MI_01#h"));
  });
  for (int i = 0; i < 200; ++i)
    router.RemoveListener(router.AddListener([](std::uintptr_t, std::intptr_t) { return true; }));
  notifier.join();

  std::lock_guard lock(window.mutex);
  ASSERT_EQ(window.queue.size(), 500u);
  for (std::size_t i = 1; i < window.queue.size(); ++i) EXPECT_GT(window.queue[i].lParam, window.queue[i - 1].lParam);
}

// RemoveListener called from another thread must block until the listener's running call returns.
// Once it has returned, the listener is never called again.
TEST(DeviceNoticeRouter, RemovalWaitsForADeliveryInProgressAndEndsTheListener) {
  DeviceNoticeRouter router;
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> calls{0};
  std::atomic<bool> returned{false};
  int id = router.AddListener([&](std::uintptr_t, std::intptr_t) {
    // Only the first call blocks, so any later call would show up in the final count.
    if (calls++ == 0) {
      entered.set_value();
      released.wait();  // the window's post is slow, or blocked on its own lock
    }
    return true;
  });
  std::thread notifier([&] { router.Deliver(Notice(DeviceNotice::Kind::Arrival, "HID#VID_1209&PID_0001&MI_01#h")); });
  entered.get_future().wait();

  std::atomic<pid_t> removing{0};
  std::thread remover([&] {
    removing = TestSupport::ThisThreadId();
    router.RemoveListener(id);
    returned = true;
  });
  // The remover is seen asleep on a futex, that is blocked inside RemoveListener, before the test
  // checks that it has not returned.
  EXPECT_TRUE(TestSupport::WaitFor([&] { return TestSupport::SleepsIn(removing, SYS_futex); }));
  EXPECT_FALSE(returned.load());  // the listener is still being called
  release.set_value();
  remover.join();
  notifier.join();
  EXPECT_TRUE(returned.load());

  // A delivery after removal leaves calls at 1.
  router.Deliver(Notice(DeviceNotice::Kind::Removal, "HID#VID_1209&PID_0001&MI_01#h"));
  EXPECT_EQ(calls.load(), 1);
}

// A listener removes itself from inside its own call. This must neither deadlock nor stop the
// other listener from being called.
TEST(DeviceNoticeRouter, AListenerMayRemoveItselfWhileBeingCalled) {
  DeviceNoticeRouter router;
  int calls = 0;
  int id = 0;
  FakeWindow other;
  id = router.AddListener([&](std::uintptr_t, std::intptr_t) {
    ++calls;
    router.RemoveListener(id);  // on the delivering thread: must not wait for itself
    return true;
  });
  router.AddListener(other.Post());
  // The deliveries run on a separate thread. Being ready within 5 s shows that the self-removal
  // did not wait on its own call.
  auto delivered = std::async(std::launch::async, [&] {
    router.Deliver(Notice(DeviceNotice::Kind::Arrival, "HID#VID_1209&PID_0001&MI_01#h"));
    router.Deliver(Notice(DeviceNotice::Kind::Arrival, "HID#VID_1209&PID_0001&MI_01#h"));
  });
  ASSERT_EQ(delivered.wait_for(5s), std::future_status::ready);
  // Only the first delivery reached the self-removing listener.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other.queue.size(), 2u);  // the others still get every notice
}
