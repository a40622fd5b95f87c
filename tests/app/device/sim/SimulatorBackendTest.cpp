// The simulator as a HID backend: enumeration, hot-plug notices, handles and
// their queues, the answer modes, and use from several threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "app/device/sim/SimulatorBackend.h"
#include "tests/app/device/sim/SimulatorTestSupport.h"
#include "tests/support/ThreadProbe.h"
#include "tests/support/WaitFor.h"

using namespace Zorvane;
using namespace std::chrono_literals;
using SimTest::Exchange;
using SimTest::Frame;
using SimTest::Read;
using SimTest::Request;

namespace {

// A full 64-byte request frame, as the 65-byte copy below shows; the reply it draws carries 0x05
// in byte 1, which the tests use to tell a reply from an event.
const Frame kStatusQuery = Request({0x06, 0x05});

// The four enumeration fields compared per collection; the defaulted equality lets a whole vector
// be checked in one EXPECT_EQ, so order counts as well as content.
struct Entry {
  std::uint16_t productId;
  int interfaceNumber;
  std::uint16_t usagePage;
  std::uint16_t usage;
  bool operator==(const Entry&) const = default;
};

// Gathers notices from the simulator's sink under a mutex, so the sink and Take may run on
// different threads.
class NoticeLog {
 public:
  // The sink captures this, so the log must outlive the simulator's use of it; the test below
  // declares the log before the simulator for that reason.
  DeviceNoticeSink Sink() {
    return [this](const DeviceNotice& notice) {
      std::lock_guard lock(mutex_);
      notices_.push_back(notice);
    };
  }
  // Hands back everything gathered and leaves an empty vector, so each check sees only the notices
  // raised since the previous Take.
  std::vector<DeviceNotice> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(notices_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<DeviceNotice> notices_;
};

// Ten collections in all: four each for the cable and the dongle, two for the unrelated keyboard,
// listed device by device in the order shown.
TEST(SimulatorBackend, EnumeratesEveryCollectionOnePathPerInterface) {
  SimulatorBackend simulator;
  EXPECT_TRUE(simulator.Init());
  // Before anything is plugged, Init succeeds and the list is empty.
  EXPECT_TRUE(simulator.Enumerate().empty());
  simulator.PlugDefaultSetup();
  // Other adds the unrelated keyboard, the last two entries.
  simulator.Plug(SimulatedPort::Other);

  std::vector<HidDeviceInfo> list = simulator.Enumerate();
  std::vector<Entry> entries;
  for (const HidDeviceInfo& info : list) {
    EXPECT_EQ(info.vendorId, 0x1209);
    entries.push_back({info.productId, info.interfaceNumber, info.usagePage, info.usage});
  }
  EXPECT_EQ(entries, (std::vector<Entry>{
                         {0x0001, 0, 0x0001, 0x0002},  // cable: the mouse collection
                         {0x0001, 1, 0x0001, 0x0006},  // keyboard,
                         {0x0001, 1, 0x000C, 0x0001},  // consumer control
                         {0x0001, 1, 0xFFB2, 0x0001},  // and vendor collection on interface 1
                         {0x0002, 0, 0x0001, 0x0002},  // the dongle alike
                         {0x0002, 1, 0x0001, 0x0006},
                         {0x0002, 1, 0x000C, 0x0001},
                         {0x0002, 1, 0xFFB2, 0x0001},
                         {0x000A, 0, 0x0001, 0x0006},  // an unrelated keyboard
                         {0x000A, 0, 0x000C, 0x0001},
                     }));
  // Collections of one interface share its path; interfaces have their own.
  EXPECT_EQ(list[1].path, list[3].path);
  // Entries 0 and 1 are the cable's two interfaces, so their paths differ.
  EXPECT_NE(list[0].path, list[1].path);
  // Entry 3 is the cable's vendor collection and entry 7 the dongle's, so the same interface
  // number on two devices still gives two paths.
  EXPECT_NE(list[3].path, list[7].path);
  std::set<std::string> paths;
  for (const HidDeviceInfo& info : list) paths.insert(info.path);
  // Two interfaces for the cable, two for the dongle and one for the keyboard make 5 distinct
  // paths.
  EXPECT_EQ(paths.size(), 5u);
  EXPECT_NE(list[0].releaseNumber, 0);

  // The test is by path: the interface-1 path holding the 0xFFB2 collection counts, the mouse
  // interface and the keyboard do not.
  EXPECT_TRUE(simulator.IsVendorInterface(list[3].path));
  EXPECT_TRUE(simulator.IsVendorInterface(list[7].path));
  EXPECT_FALSE(simulator.IsVendorInterface(list[0].path));
  EXPECT_FALSE(simulator.IsVendorInterface(list[8].path));
  // A path the simulator never listed is neither a vendor interface nor openable.
  EXPECT_FALSE(simulator.IsVendorInterface("/dev/hidraw0"));
  EXPECT_EQ(simulator.Open("/dev/hidraw0"), nullptr);
}

// The mouse interface opens, but with zero report lengths; writes fail and a DPI press queues
// nothing on it.
TEST(SimulatorBackend, AnInterfaceWithoutTheVendorCollectionCarriesNoReports) {
  SimulatorBackend simulator;
  simulator.Plug(SimulatedPort::Wired);
  auto mouseInterface = simulator.Open(simulator.Enumerate()[0].path);
  ASSERT_TRUE(mouseInterface);
  EXPECT_EQ(mouseInterface->OutputReportLength(), 0);
  EXPECT_EQ(mouseInterface->InputReportLength(), 0);
  EXPECT_EQ(mouseInterface->Write(kStatusQuery.data(), 64), -1);
  simulator.PressDpiButton();
  EXPECT_TRUE(Read(*mouseInterface).empty());

  // The vendor interface of the same device takes and gives 64-byte reports.
  auto vendor = SimTest::OpenVendor(simulator, SimulatedPort::Wired);
  EXPECT_EQ(vendor->OutputReportLength(), 64);
  EXPECT_EQ(vendor->InputReportLength(), 64);
}

// Three refused writes: 65 bytes, a first byte other than 0x06, and zero bytes; none draws a
// reply.
TEST(SimulatorBackend, RefusesWritesTheDeviceCannotTake) {
  SimulatorBackend simulator;
  simulator.Plug(SimulatedPort::Wired);
  auto wired = SimTest::OpenVendor(simulator, SimulatedPort::Wired);
  Frame tooLong = kStatusQuery;
  tooLong.push_back(0);
  Frame otherId = kStatusQuery;
  otherId[0] = 0x05;
  EXPECT_EQ(wired->Write(tooLong.data(), tooLong.size()), -1);
  EXPECT_EQ(wired->Write(otherId.data(), otherId.size()), -1);
  EXPECT_EQ(wired->Write(kStatusQuery.data(), 0), -1);
  EXPECT_TRUE(Read(*wired).empty());
  // A short write is padded with zeros, as the report's length fixes it.
  EXPECT_EQ(wired->Write(kStatusQuery.data(), 2), 2);
  // The two-byte write still draws a full 64-byte reply.
  EXPECT_EQ(Read(*wired, 100).size(), 64u);
}

TEST(SimulatorBackend, RaisesANoticePerInterfaceOnPlugAndUnplug) {
  NoticeLog log;
  SimulatorBackend simulator(SimulatorModel{0x1209, 0x0003, 0x0004});  // model 102
  simulator.SetNoticeSink(log.Sink());

  EXPECT_TRUE(simulator.Plug(SimulatedPort::Wired));
  std::vector<DeviceNotice> arrived = log.Take();
  // One notice per interface, interface 0 first.
  ASSERT_EQ(arrived.size(), 2u);
  EXPECT_EQ(arrived[0].kind, DeviceNotice::Kind::Arrival);
  // The cable takes nodes 0 and 1; the dongle, plugged next, takes 2 and 3.
  EXPECT_EQ(arrived[0].interfacePath, "HID#VID_1209&PID_0003&MI_00#SIM-HIDRAW0");
  EXPECT_EQ(arrived[1].interfacePath, "HID#VID_1209&PID_0003&MI_01#SIM-HIDRAW1");
  // The open path is what the enumeration lists and the arrival test opens.
  EXPECT_EQ(arrived[1].openPath, simulator.Enumerate().back().path);
  EXPECT_TRUE(simulator.IsVendorInterface(arrived[1].openPath));

  // Plugging a port that is already in returns false and raises nothing.
  EXPECT_FALSE(simulator.Plug(SimulatedPort::Wired));  // already in
  EXPECT_TRUE(log.Take().empty());

  EXPECT_TRUE(simulator.Plug(SimulatedPort::Dongle));
  EXPECT_EQ(log.Take()[1].interfacePath, "HID#VID_1209&PID_0004&MI_01#SIM-HIDRAW3");

  // Unplugging gives two removals carrying the same interface paths the arrivals had; a second
  // unplug returns false and stays quiet.
  EXPECT_TRUE(simulator.Unplug(SimulatedPort::Wired));
  std::vector<DeviceNotice> removed = log.Take();
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0].kind, DeviceNotice::Kind::Removal);
  EXPECT_EQ(removed[1].kind, DeviceNotice::Kind::Removal);
  EXPECT_EQ(removed[1].interfacePath, arrived[1].interfacePath);
  EXPECT_FALSE(simulator.Unplug(SimulatedPort::Wired));
  EXPECT_TRUE(log.Take().empty());

  // Freed nodes are taken again, lowest first, as the kernel does.
  simulator.Plug(SimulatedPort::Wired);
  // With nodes 0 and 1 freed and 2 and 3 still the dongle's, the cable gets 0 and 1 back, so its
  // interface 1 is HIDRAW1 again.
  EXPECT_EQ(log.Take()[1].interfacePath, "HID#VID_1209&PID_0003&MI_01#SIM-HIDRAW1");
}

// The sink calls back into the simulator while Plug is raising the notice; Plug would hang if that
// call were refused. The result false, true follows interface 0, then interface 1.
TEST(SimulatorBackend, ASinkMayLookAtTheInterfaceItIsToldAbout) {
  SimulatorBackend simulator;
  std::vector<bool> vendor;
  simulator.SetNoticeSink(
      [&](const DeviceNotice& notice) { vendor.push_back(simulator.IsVendorInterface(notice.openPath)); });
  simulator.Plug(SimulatedPort::Dongle);
  EXPECT_EQ(vendor, (std::vector<bool>{false, true}));
}

TEST(SimulatorBackend, AHandleFailsForGoodOnceItsDeviceIsUnplugged) {
  SimulatorBackend simulator;
  simulator.PlugDefaultSetup();
  auto wired = SimTest::OpenVendor(simulator, SimulatedPort::Wired);
  auto dongle = SimTest::OpenVendor(simulator, SimulatedPort::Dongle);
  simulator.PressDpiButton();  // queued, then lost with the device

  // A read waiting on another thread is woken by the unplug.
  std::atomic<pid_t> reader{0};
  auto waiting = std::async(std::launch::async, [&] {
    reader = TestSupport::ThisThreadId();
    Frame buffer(64);
    return dongle->ReadTimeout(buffer.data(), 64, 10000);
  });
  ASSERT_TRUE(TestSupport::WaitFor([&] { return TestSupport::SleepsIn(reader, SYS_ppoll); }));
  simulator.Unplug(SimulatedPort::Wired);
  simulator.Unplug(SimulatedPort::Dongle);
  // The read's own timeout is 10000; being ready within 5 seconds shows the unplug ended it, and
  // it ends with -1, not as a timeout.
  ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(waiting.get(), -1);

  Frame buffer(64);
  // After the unplug the old handle fails both ways, and the queued DPI press is not delivered.
  EXPECT_EQ(wired->ReadTimeout(buffer.data(), 64, 0), -1);
  EXPECT_EQ(wired->Write(kStatusQuery.data(), 64), -1);

  // The same node comes back, but the old handle belongs to the old device.
  simulator.Plug(SimulatedPort::Wired);
  // The replugged cable reuses the node, yet the old handle stays dead while a freshly opened one
  // gets a full reply.
  EXPECT_EQ(wired->Write(kStatusQuery.data(), 64), -1);
  auto fresh = SimTest::OpenVendor(simulator, SimulatedPort::Wired);
  EXPECT_EQ(Exchange(*fresh, kStatusQuery).size(), 64u);
  EXPECT_EQ(wired->ReadTimeout(buffer.data(), 64, 0), -1);
}

TEST(SimulatorBackend, ReportsGoToEveryHandleOfTheirInterfaceOnly) {
  SimulatorBackend simulator;
  simulator.PlugDefaultSetup();
  auto first = SimTest::OpenVendor(simulator, SimulatedPort::Wired);
  auto second = SimTest::OpenVendor(simulator, SimulatedPort::Wired);
  auto dongle = SimTest::OpenVendor(simulator, SimulatedPort::Dongle);
  // Three handles open here; the late one makes four, and releasing it at the end brings the count
  // back to 3.
  EXPECT_EQ(simulator.Snapshot().openHandles, 3);

  ASSERT_EQ(first->Write(kStatusQuery.data(), 64), 64);
  // Opened after the write but before the reads, this handle gets no copy of the reply.
  auto late = SimTest::OpenVendor(simulator, SimulatedPort::Wired);
  EXPECT_EQ(Read(*first)[1], 0x05);
  EXPECT_EQ(Read(*second)[1], 0x05);  // hidraw hands input reports to every reader
  EXPECT_TRUE(Read(*late).empty());   // but not to one that opened afterwards
  // A write on the cable's interface reaches no handle of the dongle.
  EXPECT_TRUE(Read(*dongle).empty());

  // A short buffer gets the start of the report.
  simulator.PressDpiButton();
  std::uint8_t head[8] = {};
  // An 8-byte buffer gets 8 bytes, the start of the DPI event whose byte 1 is 0xFA.
  EXPECT_EQ(first->ReadTimeout(head, sizeof head, 0), 8);
  EXPECT_EQ(head[1], 0xFA);

  late.reset();
  EXPECT_EQ(simulator.Snapshot().openHandles, 3);
}

TEST(SimulatorBackend, SlowRepliesComeLateButInOrder) {
  SimulatorBackend simulator;
  simulator.Plug(SimulatedPort::Wired);
  auto wired = SimTest::OpenVendor(simulator, SimulatedPort::Wired);
  // With a 1000 ms delay, a 50 ms read finds nothing, a 5000 ms read gets the reply, and the event
  // queued behind it is then ready at once.
  simulator.SetResponseMode(ResponseMode::Slow, 1000ms);
  ASSERT_EQ(wired->Write(kStatusQuery.data(), 64), 64);
  simulator.PressDpiButton();  // an event behind the pending reply waits for it
  EXPECT_TRUE(Read(*wired, 50).empty());
  Frame reply = Read(*wired, 5000);
  ASSERT_EQ(reply.size(), 64u);
  EXPECT_EQ(reply[1], 0x05);
  EXPECT_EQ(Read(*wired, 0)[1], 0xFA);
  EXPECT_EQ(simulator.Snapshot().responseMode, ResponseMode::Slow);
}

// In silent mode the request is still carried out, since the report rate becomes 4, but no answer
// is queued.
TEST(SimulatorBackend, SilentDevicesTakeRequestsWithoutAnswering) {
  SimulatorBackend simulator;
  simulator.Plug(SimulatedPort::Wired);
  auto wired = SimTest::OpenVendor(simulator, SimulatedPort::Wired);
  simulator.SetResponseMode(ResponseMode::Silent);
  EXPECT_TRUE(Exchange(*wired, kStatusQuery).empty());
  EXPECT_TRUE(Exchange(*wired, Request({0x06, 0x13, 0x02, 0x00, 0x00, 0x02, 0x04})).empty());
  EXPECT_EQ(simulator.Snapshot().mouse.reportRate, 4);
  simulator.PressDpiButton();  // events still come
  EXPECT_EQ(Read(*wired)[1], 0xFA);
  // Back in normal mode the same query is answered again.
  simulator.SetResponseMode(ResponseMode::Normal);
  EXPECT_EQ(Exchange(*wired, kStatusQuery).size(), 64u);
}

// Over 30 exchanges, junk must show all three shapes: a wrong first byte, a short report, and a
// full 64-byte report with the right first byte.
TEST(SimulatorBackend, JunkNeverPassesForAReplyAnEventOrALinkReport) {
  SimulatorBackend simulator;
  simulator.Plug(SimulatedPort::Wired);
  auto wired = SimTest::OpenVendor(simulator, SimulatedPort::Wired);
  simulator.SetResponseMode(ResponseMode::Junk);
  bool wrongId = false, shortReport = false, otherCommand = false;
  for (int i = 0; i < 30; ++i) {
    Frame junk = Exchange(*wired, kStatusQuery);
    ASSERT_FALSE(junk.empty());
    if (junk[0] != 0x06) wrongId = true;
    if (junk.size() < 64) shortReport = true;
    if (junk[0] == 0x06 && junk.size() == 64) otherCommand = true;
    // Yet none may read as the status reply, nor carry 0xFA in byte 1 as the DPI event does.
    EXPECT_TRUE(junk[0] != 0x06 || junk.size() < 64 || junk[1] != 0x05) << "looks like a status reply";
    EXPECT_NE(junk[0], 0xC0);
    if (junk.size() > 1) {
      EXPECT_NE(junk[1], 0xFA);
    }
  }
  EXPECT_TRUE(wrongId && shortReport && otherCommand);
}

// The reader sleeps in ppoll on the dongle while the main thread reads and changes the world.
TEST(SimulatorBackend, AWaitingReadLetsOtherThreadsDriveTheWorld) {
  SimulatorBackend simulator;
  simulator.Plug(SimulatedPort::Dongle);
  auto dongle = SimTest::OpenVendor(simulator, SimulatedPort::Dongle);
  std::atomic<pid_t> reader{0};
  auto waiting = std::async(std::launch::async, [&] {
    reader = TestSupport::ThisThreadId();
    return Read(*dongle, 10000);
  });
  ASSERT_TRUE(TestSupport::WaitFor([&] { return TestSupport::SleepsIn(reader, SYS_ppoll); }));
  // Would hang here if the reader held the world's lock while it waits.
  EXPECT_TRUE(simulator.Snapshot().donglePlugged);
  EXPECT_TRUE(simulator.SetBattery(15, false));
  ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
  // The read ends with the report raised by the battery change; the test checks its byte 5.
  EXPECT_EQ(waiting.get()[5], 0x03);
}

TEST(SimulatorBackend, WorkerAndDriverTogether) {
  // The device worker's pattern (request, reply, poll) against a driver that
  // keeps changing the world; run under ThreadSanitizer.
  SimulatorBackend simulator;
  simulator.PlugDefaultSetup();
  // Set only after the reader's last round, to end the driver's loop.
  std::atomic<bool> stop{false};
  // One change of the world per step of the reader, made while the reader
  // goes on: every step meets a world that changed under it, and the
  // driver never runs away with the world's lock.
  std::atomic<int> steps{0};
  // Each pass makes one round of changes, then waits until the reader has taken a step past the
  // count seen at the start of the pass.
  std::thread driver([&] {
    for (int i = 0; !stop; ++i) {
      const int seen = steps.load();
      simulator.PressDpiButton();
      simulator.SetBattery(i % 100, i % 2 == 0);
      simulator.SwitchMouse(i % 3 != 0);
      simulator.SetResponseMode(i % 5 == 0 ? ResponseMode::Junk : ResponseMode::Normal);
      // The dongle is unplugged when i % 7 is 0 and plugged again when it is 3, so reader handles
      // meet devices that vanish and return.
      if (i % 7 == 0) simulator.Unplug(SimulatedPort::Dongle);
      if (i % 7 == 3) simulator.Plug(SimulatedPort::Dongle);
      // Returns at once if the reader already stepped during the pass, so the driver never waits
      // on a step already taken.
      steps.wait(seen);
    }
  });
  for (int round = 0; round < 100; ++round) {
    for (SimulatedPort port : {SimulatedPort::Wired, SimulatedPort::Dongle}) {
      auto handle = SimTest::OpenVendor(simulator, port);
      // A port that cannot be opened, such as the unplugged dongle, is skipped without a step.
      if (!handle) continue;
      handle->Write(kStatusQuery.data(), 64);
      Frame buffer(64);
      // At most five reads, each with a timeout of 1, ending at the first that returns nothing.
      for (int read = 0; read < 5 && handle->ReadTimeout(buffer.data(), 64, 1) > 0; ++read) {
      }
      ++steps;
      steps.notify_one();
    }
  }
  // stop is set before the last step, so the driver, woken from wait, sees it and leaves; without
  // the final increment it could wait forever.
  stop = true;
  ++steps;
  steps.notify_one();
  driver.join();
  // Every handle went out of scope at the end of its iteration, so none stays open.
  EXPECT_EQ(simulator.Snapshot().openHandles, 0);
}

}  // namespace
