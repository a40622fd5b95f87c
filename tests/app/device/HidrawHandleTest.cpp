/*
 * Tests HidrawHandle's filtered reads in two ways. A scripted reader is fed straight into
 * ReadFiltered to check which report comes back, how many reads it takes, and what an empty,
 * failing or flooded node gives. A socket pair stands in for the node to check Read, ReadTimeout
 * and Write end to end, including a wake by an interrupt descriptor and by loss of the peer.
 * Before the test acts, each waiting thread is first seen asleep in ppoll, so the wake-up itself
 * is what gets tested.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <future>
#include <thread>
#include <vector>

#include "app/device/HidReportDescriptor.h"
#include "app/device/HidVendorReports.h"
#include "app/device/HidrawHandle.h"
#include "platform/EventFd.h"
#include "platform/HidrawNode.h"
#include "tests/app/device/HidDescriptors.h"
#include "tests/support/ThreadProbe.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;
using HidDescriptors::Bytes;
using Zorvane::HidrawHandle;
using Zorvane::HidReportDescriptor;
using Zorvane::HidVendorReports;

namespace {

// The two kinds of report differ in their first byte, the report ID under the MouseAndVendor
// descriptor; only the vendor one is meant to get through the filter.
const Bytes kMouseReport = {1, 0x01, 0x05, 0x00, 0xFB, 0xFF, 0x00};
const Bytes kVendorReport = {6, 0x05, 0x01, 0x02};

// A function-local static, so the descriptor is parsed once on first use and then shared by every
// test and every SocketNode.
const HidVendorReports& MouseAndVendor() {
  static const HidVendorReports reports{HidReportDescriptor(HidDescriptors::MouseAndVendor())};
  return reports;
}

// A node whose reads come from a script: each entry is a report. Past the
// script nothing is queued (or the read fails). It counts the reads.
class ScriptedNode {
 public:
  // `failAtEnd` decides what a read past the script gives: -1 to act as a failing node, or 0 for
  // nothing queued.
  explicit ScriptedNode(std::deque<Bytes> script, bool failAtEnd = false)
      : script_(std::move(script)), failAtEnd_(failAtEnd) {}

  // The lambda captures `this`, so the node must outlive the reader. Each call takes one report,
  // cut to `length` if it is longer.
  HidrawHandle::RawRead Reader() {
    return [this](std::uint8_t* buffer, std::size_t length) {
      ++reads_;
      if (script_.empty()) return failAtEnd_ ? -1 : 0;
      Bytes report = script_.front();
      script_.pop_front();
      const std::size_t n = std::min(report.size(), length);
      std::copy_n(report.begin(), n, buffer);
      return static_cast<int>(n);
    };
  }
  // Counts every call, including calls past the end of the script, so a test can tell how far a
  // read went.
  int Reads() const { return reads_; }

 private:
  std::deque<Bytes> script_;
  bool failAtEnd_;
  int reads_ = 0;
};

struct Read {
  int result;
  Bytes report;
};

// ReadFiltered reads into the 256-byte scratch and copies the kept report into `out`. A negative
// result resizes `out` to 0, so a failed or empty read gives an empty report. A result of 4 keeps
// just the four vendor bytes.
Read ReadFrom(ScriptedNode& node) {
  std::array<std::uint8_t, 256> scratch{};
  Bytes out(64);
  const int result = HidrawHandle::ReadFiltered(MouseAndVendor(), node.Reader(), scratch, out);
  out.resize(std::max(result, 0));
  return {result, out};
}

// A handle on one end of a sequenced-packet socket pair, which keeps report
// boundaries as a hidraw node does; the test plays the device on the other.
struct SocketNode {
  // Stays -1 if socketpair fails. A test that closes the peer itself sets this back to -1, so the
  // destructor does not close it twice.
  int device = -1;
  std::unique_ptr<HidrawHandle> handle;

  SocketNode() {
    int ends[2];
    // Nonblocking, so a read with nothing queued returns at once instead of blocking. If this
    // fails, `handle` stays null, which is why each test asserts on it first.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) return;
    device = ends[1];
    handle = std::make_unique<HidrawHandle>(Platform::HidrawNode(ends[0]), MouseAndVendor());
  }
  ~SocketNode() {
    if (device >= 0) close(device);
  }
  void Send(const Bytes& report) const {
    // A failed ASSERT inside a helper returns only from Send, not from the test that calls it.
    ASSERT_EQ(write(device, report.data(), report.size()), ssize_t(report.size()));
  }
};

// Whether the reading thread `reader` (0 until it has said which it is)
// comes to sleep in its wait for the node.
bool AsleepInPoll(const std::atomic<pid_t>& reader) {
  // False if the thread is not seen in ppoll within WaitFor's limit; callers assert on this so
  // nothing is sent before the wait has begun.
  return TestSupport::WaitFor([&] { return TestSupport::SleepsIn(reader, SYS_ppoll); });
}

}  // namespace

TEST(HidrawHandle, MouseReportsAreSkippedUntilTheVendorReport) {
  ScriptedNode node({kMouseReport, kMouseReport, kVendorReport, kMouseReport});
  const Read read = ReadFrom(node);
  EXPECT_EQ(read.result, static_cast<int>(kVendorReport.size()));
  EXPECT_EQ(read.report, kVendorReport);
  // Three reads means two skipped mouse reports and then the vendor report; the read stops as soon
  // as it has a vendor report.
  EXPECT_EQ(node.Reads(), 3);  // the report behind it stays queued
}

TEST(HidrawHandle, OutcomesOfARead) {
  struct Case {
    const char* name;
    std::deque<Bytes> script;
    bool failAtEnd;
    int result;
  };
  // Skipped mouse reports give 0 just as an empty node does, and an error still gives -1 even
  // after reports were skipped.
  const Case cases[] = {
      {"nothing queued", {}, false, 0},
      {"only mouse reports", {kMouseReport, kMouseReport}, false, 0},
      {"error", {}, true, -1},
      {"error after mouse reports", {kMouseReport}, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedNode node(c.script, c.failAtEnd);
    EXPECT_EQ(ReadFrom(node).result, c.result);
  }
}

TEST(HidrawHandle, AFloodOfMouseReportsEndsTheReadAfterOneQueueful) {
  // Four queuefuls of mouse reports. The read gives up after exactly kQueuedReports of them, so a
  // stream of unwanted reports cannot keep one read going.
  std::deque<Bytes> flood(HidrawHandle::kQueuedReports * 4, kMouseReport);
  ScriptedNode flooded(flood);
  EXPECT_EQ(ReadFrom(flooded).result, 0);
  EXPECT_EQ(flooded.Reads(), HidrawHandle::kQueuedReports);
}

TEST(HidrawHandle, ReadsWritesAndWaitsOnTheNode) {
  SocketNode node;
  ASSERT_TRUE(node.handle);
  Bytes out(64);
  // With nothing queued, Read returns 0 at once instead of waiting.
  EXPECT_EQ(node.handle->Read(out.data(), out.size()), 0);  // nothing queued: no wait

  // A waiting read wakes for the vendor report and passes over the mouse's.
  std::atomic<pid_t> reader{0};
  // The thread publishes its id before it calls ReadTimeout, so AsleepInPoll knows which thread to
  // watch; the timeout is 5000 ms.
  auto waiting = std::async(std::launch::async, [&] {
    reader = TestSupport::ThisThreadId();
    return node.handle->ReadTimeout(out.data(), out.size(), 5000);
  });
  // If the reports were sent before the thread slept, the read would find them at once and the
  // wake-up would go untested.
  ASSERT_TRUE(AsleepInPoll(reader));
  node.Send(kMouseReport);
  node.Send(kVendorReport);
  // Two seconds bounds the wait, so a missed wake-up fails the test instead of running to the 5000
  // ms timeout.
  ASSERT_EQ(waiting.wait_for(2s), std::future_status::ready);
  ASSERT_EQ(waiting.get(), static_cast<int>(kVendorReport.size()));
  EXPECT_TRUE(std::equal(kVendorReport.begin(), kVendorReport.end(), out.begin()));

  const Bytes request = {6, 0x13, 0, 0, 0, 2};
  EXPECT_EQ(node.handle->Write(request.data(), request.size()), static_cast<int>(request.size()));
  Bytes sent(64);
  // Reading the peer end shows that Write passed the request on as one packet, with its bytes
  // unchanged.
  ASSERT_EQ(read(node.device, sent.data(), sent.size()), ssize_t(request.size()));
  sent.resize(request.size());
  EXPECT_EQ(sent, request);
}

TEST(HidrawHandle, AWaitEndsOnItsInterruptAndOnALostDevice) {
  SocketNode node;
  ASSERT_TRUE(node.handle);
  Platform::EventFd stop;
  Bytes out(64);
  std::atomic<pid_t> reader{0};
  auto interrupted = std::async(std::launch::async, [&] {
    reader = TestSupport::ThisThreadId();
    // A timeout of -1 leaves only the interrupt descriptor, or data, to end this wait.
    return node.handle->ReadTimeout(out.data(), out.size(), -1, stop.Fd());
  });
  ASSERT_TRUE(AsleepInPoll(reader));
  stop.Signal();
  ASSERT_EQ(interrupted.wait_for(2s), std::future_status::ready);
  // An interrupted wait gives 0, the same as nothing read, not an error.
  EXPECT_EQ(interrupted.get(), 0);

  // Reset, so AsleepInPoll waits for the new thread's id instead of finding the old one.
  reader = 0;
  auto lost = std::async(std::launch::async, [&] {
    reader = TestSupport::ThisThreadId();
    return node.handle->ReadTimeout(out.data(), out.size(), 5000);
  });
  ASSERT_TRUE(AsleepInPoll(reader));
  // Closing the device end while the read waits is how the test makes the device go missing.
  close(node.device);
  node.device = -1;
  ASSERT_EQ(lost.wait_for(2s), std::future_status::ready);
  EXPECT_EQ(lost.get(), -1);
  // Once the peer is gone, even a plain Read keeps giving -1.
  EXPECT_EQ(node.handle->Read(out.data(), out.size()), -1);  // and stays so
}
