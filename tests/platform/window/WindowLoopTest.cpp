/*
 * Exercises the headless message loop: posts from other threads, where quit falls in the queue,
 * timers on the display's clock, how invalidations merge and where paint ranks, peeking, pixel
 * presentation, and starting and stopping the global window system. Tests either drive the loop
 * themselves with GetMessage and DispatchMessage or drain it with the fixture's Pump. Messages
 * reach the window procedure only through dispatch, and that is where the fixture logs them and
 * where answer_ runs. display_ supplies the clock, read with Now and moved with AdvanceClock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/platform/window/HeadlessWindowFixture.h"

namespace {

using namespace Platform;
using PlatformTest::HeadlessWindowTest;
using PlatformTest::Recorded;

using WindowLoopTest = HeadlessWindowTest;

// Four threads each post 2000 messages. The message id WM_USER + t names the thread, and wParam
// counts within it. Only the order within each thread is checked, because the threads interleave
// freely.
TEST_F(WindowLoopTest, PostsFromOtherThreadsArriveCompleteAndInOrderPerThread) {
  HWND hwnd = Create(0, 0, 10, 10);
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) ASSERT_TRUE(ws_->PostMessage(hwnd, WM_USER + t, i, 0));
    });
  }
  std::vector<int> next(kThreads, 0);
  int received = 0;
  Message message;
  // GetMessage blocks on the eventfd until the posts arrive.
  while (received < kThreads * kPerThread && ws_->GetMessage(&message)) {
    // Other messages, such as the creation paint, are skipped and not counted.
    if (message.message < WM_USER || message.message >= WM_USER + kThreads) continue;
    int thread = static_cast<int>(message.message - WM_USER);
    EXPECT_EQ(static_cast<int>(message.wParam), next[thread]);
    next[thread] = static_cast<int>(message.wParam) + 1;
    ++received;
  }
  // The threads are joined only after every post has been received, so they have finished by then.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(received, kThreads * kPerThread);
}

// Two posts go first and the quit is posted from another thread after them. GetMessage returns the
// two posts in order, then returns false with WM_QUIT carrying the exit code 7.
TEST_F(WindowLoopTest, QuitComesAfterTheMessagesPostedBeforeIt) {
  HWND hwnd = Create(0, 0, 10, 10);
  Pump();
  ws_->PostMessage(hwnd, WM_USER, 1, 0);
  ws_->PostMessage(nullptr, WM_USER, 2, 0);  // to the loop itself
  std::thread([&] { ws_->PostQuitMessage(7); }).join();
  Message message;
  ASSERT_TRUE(ws_->GetMessage(&message));
  EXPECT_EQ(message.wParam, 1u);
  ASSERT_TRUE(ws_->GetMessage(&message));
  EXPECT_EQ(message.hwnd, nullptr);
  // A message posted with no window has no procedure to dispatch to, and dispatching it yields 0.
  EXPECT_EQ(ws_->DispatchMessage(&message), 0);
  EXPECT_FALSE(ws_->GetMessage(&message));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 7u);
}

// doomed is destroyed while its post is still queued. Pumping then delivers only the post to
// other.
TEST_F(WindowLoopTest, PostsToAWindowThatDiesMeanwhileAreDropped) {
  HWND doomed = Create(0, 0, 10, 10);
  HWND other = Create(0, 0, 10, 10);
  ws_->PostMessage(doomed, WM_USER, 0, 0);
  ws_->PostMessage(other, WM_USER + 1, 0, 0);
  ws_->DestroyWindow(doomed);
  ClearLog();
  Pump();
  EXPECT_EQ(Messages(nullptr, {WM_USER, WM_USER + 1}), std::vector<UINT>{WM_USER + 1});
}

TEST_F(WindowLoopTest, TimersTickWithTheirIdsRestartAndStop) {
  HWND hwnd = Create(0, 0, 10, 10);
  Pump();
  EXPECT_EQ(ws_->SetTimer(hwnd, 17, 100), 17u);
  // The tick of this timer carries wParam 0, as the expected list shows, even though SetTimer
  // returned 1.
  EXPECT_EQ(ws_->SetTimer(hwnd, 0, 250), 1u);  // id 0 works, and the result is not 0
  std::uint32_t start = display_->Now();
  std::vector<std::pair<WPARAM, std::uint32_t>> ticks;
  Message message;
  while (ticks.size() < 4 && ws_->GetMessage(&message)) {
    if (message.message == WM_TIMER) ticks.emplace_back(message.wParam, display_->Now() - start);
    ws_->DispatchMessage(&message);
  }
  // With nothing else to do the loop jumped the clock from deadline to deadline.
  std::vector<std::pair<WPARAM, std::uint32_t>> expected{{17, 100}, {17, 200}, {0, 250}, {17, 300}};
  EXPECT_EQ(ticks, expected);

  // Setting an existing id restarts its period.
  display_->AdvanceClock(50);
  ws_->SetTimer(hwnd, 17, 100);
  EXPECT_TRUE(ws_->KillTimer(hwnd, 0));
  EXPECT_FALSE(ws_->KillTimer(hwnd, 0));
  std::uint32_t restarted = display_->Now();
  ASSERT_TRUE(ws_->GetMessage(&message));
  EXPECT_EQ(message.message, WM_TIMER);
  EXPECT_EQ(display_->Now() - restarted, 100u);

  // After the kill, advancing 1000 ms produces no WM_TIMER.
  EXPECT_TRUE(ws_->KillTimer(hwnd, 17));
  display_->AdvanceClock(1000);
  ClearLog();
  Pump();
  EXPECT_TRUE(Find(WM_TIMER).empty());
}

// hwnd's 10 ms timer would fire first. After hwnd is destroyed, the first WM_TIMER is other's id
// 6.
TEST_F(WindowLoopTest, TimersOfADestroyedWindowStop) {
  HWND hwnd = Create(0, 0, 10, 10);
  HWND other = Create(0, 0, 10, 10);
  ws_->SetTimer(hwnd, 5, 10);
  ws_->SetTimer(other, 6, 50);
  ws_->DestroyWindow(hwnd);
  Message message;
  do {
    ASSERT_TRUE(ws_->GetMessage(&message));
    ws_->DispatchMessage(&message);
  } while (message.message != WM_TIMER);
  EXPECT_EQ(message.hwnd, other);
  EXPECT_EQ(message.wParam, 6u);
}

// Three regions invalidated from another thread merge into one WM_PAINT. The union of a and b is
// 10,5 to 60,20. outside is clipped to the 200 by 200 client area and stretches the union to
// 200,200. After BeginPaint and EndPaint no update region is left.
TEST_F(WindowLoopTest, InvalidationFromAnotherThreadGivesOnePaintWithTheUnion) {
  HWND hwnd = Create(0, 0, 200, 200);
  // Draining the creation paint first means paints counts only the paint caused here.
  Pump();  // the first paint
  WinRect seen{};
  int paints = 0;
  answer_ = [&](const Recorded& r, LRESULT* result) {
    if (r.message != WM_PAINT) return false;
    ++paints;
    seen = WindowSystem::Current()->BeginPaint(r.hwnd).rcPaint;
    WindowSystem::Current()->EndPaint(r.hwnd);
    *result = 0;
    return true;
  };
  std::thread([&] {
    WinRect a{10, 10, 20, 20};
    WinRect b{50, 5, 60, 15};
    WinRect outside{190, 190, 400, 400};
    ws_->InvalidateRect(hwnd, &a, false);
    ws_->InvalidateRect(hwnd, &b, false);
    ws_->InvalidateRect(hwnd, &outside, false);
  }).join();
  Message message;
  ASSERT_TRUE(ws_->GetMessage(&message));
  EXPECT_EQ(message.message, WM_PAINT);
  ws_->DispatchMessage(&message);
  Pump();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(seen.left, 10);
  EXPECT_EQ(seen.top, 5);
  EXPECT_EQ(seen.right, 200);
  EXPECT_EQ(seen.bottom, 200);
  EXPECT_FALSE(ws_->GetUpdateRect(hwnd, nullptr));
}

// The timer has been due since 10 ms, with the clock at 20 ms. The posted message still comes
// before the paint, and the paint comes before the timer.
TEST_F(WindowLoopTest, PaintComesAfterPostedMessagesAndBeforeTimers) {
  HWND hwnd = Create(0, 0, 50, 50);
  Pump();
  ws_->SetTimer(hwnd, 1, 10);
  display_->AdvanceClock(20);
  ws_->InvalidateRect(hwnd, nullptr, false);
  ws_->PostMessage(hwnd, WM_USER, 0, 0);
  std::vector<UINT> order;
  Message message;
  for (int i = 0; i < 3 && ws_->GetMessage(&message); ++i) {
    order.push_back(message.message);
    ws_->DispatchMessage(&message);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

// A handler that returns without BeginPaint is still called only once for the creation paint. A
// new invalid part brings one more call, made synchronously by UpdateWindow, and the Pump
// afterwards adds none.
TEST_F(WindowLoopTest, APaintHandlerThatDoesNotBeginPaintIsNotCalledAgain) {
  HWND hwnd = Create(0, 0, 50, 50);
  int paints = 0;
  answer_ = [&](const Recorded& r, LRESULT* result) {
    if (r.message != WM_PAINT) return false;
    ++paints;
    *result = 0;
    return true;
  };
  Pump();
  Pump();
  EXPECT_EQ(paints, 1);
  WinRect part{0, 0, 5, 5};
  ws_->InvalidateRect(hwnd, &part, false);
  EXPECT_TRUE(ws_->UpdateWindow(hwnd));
  EXPECT_EQ(paints, 2);
  Pump();
  EXPECT_EQ(paints, 2);
}

// PeekMessage with false leaves the message queued for GetMessage. After that the queue is empty,
// so a removing peek finds nothing.
TEST_F(WindowLoopTest, PeekWithoutRemovingLeavesTheMessageForGetMessage) {
  HWND hwnd = Create(0, 0, 10, 10);
  Pump();
  ws_->PostMessage(hwnd, WM_USER, 3, 0);
  Message peeked, taken;
  ASSERT_TRUE(ws_->PeekMessage(&peeked, false));
  ASSERT_TRUE(ws_->GetMessage(&taken));
  EXPECT_EQ(peeked.message, WM_USER);
  EXPECT_EQ(taken.message, WM_USER);
  EXPECT_EQ(taken.wParam, 3u);
  EXPECT_FALSE(ws_->PeekMessage(&peeked, true));
}

// The 4 by 3 window gets a 2 by 2 block with a stride of 8 bytes (2 pixels of 4 bytes each) at 3,2
// to 5,4. Only pixel 3,2 lies inside the window, so exactly one pixel changes and its neighbour
// stays 0.
TEST_F(WindowLoopTest, PresentedPixelsAreWhatTheWindowShows) {
  HWND hwnd = Create(0, 0, 4, 3);
  std::vector<std::uint32_t> block(2 * 2, 0xFF112233u);
  PixelBlock pixels{reinterpret_cast<const std::uint8_t*>(block.data()), 2, 2, 8};
  ASSERT_TRUE(ws_->PresentPixels(hwnd, pixels, {3, 2, 5, 4}));  // partly outside
  EXPECT_EQ(display_->PixelAt(hwnd, 3, 2), 0xFF112233u);
  EXPECT_EQ(display_->PixelAt(hwnd, 2, 2), 0u);
  int width = 0, height = 0;
  auto all = display_->Pixels(hwnd, &width, &height);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 3);
  EXPECT_EQ(std::count(all.begin(), all.end(), 0xFF112233u), 1);
}

// A second Start fails while a window system is running. Stop clears Current and destroys the
// remaining windows, each with WM_DESTROY followed by WM_NCDESTROY.
TEST_F(WindowLoopTest, StartTwiceFailsAndStopDestroysTheWindows) {
  HWND hwnd = Create(0, 0, 10, 10);
  EXPECT_FALSE(WindowSystem::Start(DisplayKind::Headless));
  ClearLog();
  WindowSystem::Stop();
  EXPECT_EQ(WindowSystem::Current(), nullptr);
  EXPECT_EQ(Messages(hwnd, {WM_DESTROY, WM_NCDESTROY}), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

}  // namespace
