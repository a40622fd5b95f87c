/*
 * Tests DeviceManager against FakeBackend, whose World holds fake HID devices by path under a
 * shared mutex. The fixture registers model 101 by cable and by dongle, and model 102 by cable.
 * Its helpers add, change and remove fake devices, and list every record whatever the current
 * type. The tests cover which collections enumeration opens, how a reply is told apart from other
 * input, which record gets reports, how held-back events and dongle link reports are handed over,
 * that look-ups run during a request, and that a failed HID start is tried again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "app/device/DeviceManager.h"
#include "tests/app/device/FakeHid.h"
#include "tests/support/WaitFor.h"

using namespace std::chrono_literals;
using TestSupport::AnsweringMouse;
using TestSupport::Collections;
using TestSupport::EventReport;
using TestSupport::FakeBackend;
using TestSupport::FakeDevice;
using TestSupport::FastTiming;
using TestSupport::LinkReport;
using TestSupport::StatusReply;
using Zorvane::DeviceManager;
using Zorvane::DeviceRecord;
using Zorvane::Report;

namespace {

// Every device this fixture registers uses this one vendor id, and the modes differ only by pid.
constexpr int kVid = 0x1209;

}  // namespace

class DeviceManagerFixture : public testing::Test {
 protected:
  std::shared_ptr<FakeBackend::World> world = std::make_shared<FakeBackend::World>();
  DeviceManager manager{std::make_unique<FakeBackend>(world), FastTiming()};

  void SetUp() override {
    manager.RegisterSupported({kVid, 1, 101, 0});  // model 101 by cable
    manager.RegisterSupported({kVid, 2, 101, 1});  // model 101 through its dongle
    // Model 102 has only a cable mode. It gives the sweep test a second sender type.
    manager.RegisterSupported({kVid, 3, 102, 0});
  }
  // With answers false the device has no answer function, so it opens but never replies.
  FakeDevice& Add(const std::string& path, int pid, bool answers = true) {
    std::lock_guard lock(world->mutex);
    FakeDevice& device = world->devices[path];
    device.collections = Collections(path, kVid, pid);
    if (answers) device.answer = AnsweringMouse;
    return device;
  }
  // Every device gone, after the manager let go of them.
  void Unplug() {
    // The manager closes its handles before the devices it holds are removed from the world.
    manager.CloseAll();
    std::lock_guard lock(world->mutex);
    world->devices.clear();
  }
  template <typename F>
  void WithDevice(const std::string& path, F change) {
    std::lock_guard lock(world->mutex);
    // at() throws for a path that was never added, so a mistyped path fails the test.
    FakeDevice& device = world->devices.at(path);
    change(device);
    device.Sync();
  }
  std::vector<DeviceRecord> All() {
    // Current type 0 makes GetDevices list every record. The caller's type is put back afterwards,
    // so reading the list does not change routing.
    int type = manager.GetCurrentType();
    manager.SetCurrentType(0);
    std::vector<DeviceRecord> records;
    manager.GetDevices(records);
    manager.SetCurrentType(type);
    return records;
  }
};

TEST_F(DeviceManagerFixture, EnumerationOpensOnlySupportedVendorCollections) {
  Add("wired", 1);
  Add("dongle", 2);
  {
    std::lock_guard lock(world->mutex);
    world->devices["keyboard"].collections = Collections("keyboard", 0x046D, 1);  // unrelated
    world->devices["sleepy"].collections = Collections("sleepy", kVid, 3);
    world->devices["sleepy"].openable = false;  // vanished between enumeration and open
  }
  manager.Reenumerate();
  auto records = All();
  // The keyboard has another vendor id and sleepy cannot be opened, so only the two supported,
  // openable devices remain.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].path, "dongle");  // enumeration order
  EXPECT_EQ(records[0].devType, 101);
  EXPECT_EQ(records[0].devMode, 1);
  EXPECT_EQ(records[1].devMode, 0);
  EXPECT_EQ(records[1].linkState, 1);
  EXPECT_EQ(records[1].batteryLevel, 80);
  EXPECT_EQ(records[1].releaseNumber, 0x0100);
  // An unsupported device is never sent a request.
  WithDevice("keyboard", [](FakeDevice& d) { EXPECT_TRUE(d.written.empty()); });
  WithDevice("wired", [](FakeDevice& d) { EXPECT_EQ(d.openHandles, 1); });

  // A re-enumeration closes what the last one opened.
  manager.Reenumerate();
  WithDevice("wired", [](FakeDevice& d) { EXPECT_EQ(d.openHandles, 1); });
}

TEST_F(DeviceManagerFixture, AMouseThatDoesNotAnswerHasNoDeviceType) {
  Add("dongle", 2).answer = [](const Report&) {
    Report offline = StatusReply();
    offline[9] = offline[10] = 0;  // a dongle answering for a mouse that is off
    return std::vector<Report>{offline};
  };
  // Model 102 by cable, with no answer function, so its status request gets no reply at all.
  Add("silent", 3, false);
  manager.Reenumerate();
  auto records = All();
  ASSERT_EQ(records.size(), 2u);
  for (const auto& r : records) {
    EXPECT_EQ(r.devType, 0) << r.path;
    EXPECT_EQ(r.linkState, 0) << r.path;
  }
  // The silent one was asked the full ten times.
  WithDevice("silent", [](FakeDevice& d) { EXPECT_EQ(d.written.size(), 10u); });
  manager.SetCurrentType(101);
  // No record of type 101 answered, so there is no mode to use and SendReport refuses.
  EXPECT_EQ(manager.GetCurrentDevMode(), -1);
  Report report{};
  EXPECT_FALSE(manager.SendReport(report, true));
}

TEST_F(DeviceManagerFixture, OnlyAWholeReportAnsweringTheRequestIsItsReply) {
  // Each of these carries a firmware version where a status reply has it,
  // so taking it for the reply would show the mouse connected and a
  // read-back would store the rest.
  struct Case {
    const char* what;
    int length;
    std::uint8_t id;
    std::uint8_t command;
  };
  const Case cases[] = {
      {"cut off", 40, 0x06, 0x05},
      {"another report id", Zorvane::kReportLength, 0x07, 0x05},
      {"a reply to another command", Zorvane::kReportLength, 0x06, 0x13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Unplug();
    FakeDevice& device = Add("wired", 1);
    // An input length of 40 cuts each report short of kReportLength, which is the first case.
    device.inputLength = c.length;
    device.answer = [c](const Report&) {
      Report wrong = StatusReply();
      wrong[0] = c.id;
      wrong[1] = c.command;
      return std::vector<Report>{wrong};
    };
    manager.Reenumerate();
    auto records = All();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].devType, 0);
    EXPECT_EQ(records[0].linkState, 0);
  }

  // A late reply to an earlier request waiting ahead of the answer is passed
  // over, and the answer is taken.
  Unplug();
  // A reply to command 0x13 arrives ahead of the real answer to the status request.
  Add("wired", 1).answer = [](const Report& request) {
    Report late = request;
    late[1] = 0x13;
    std::vector<Report> replies{late};
    for (const Report& answer : AnsweringMouse(request)) replies.push_back(answer);
    return replies;
  };
  manager.Reenumerate();
  manager.SetCurrentType(101);
  ASSERT_EQ(manager.GetCurrentDevMode(), 0);
  Report request{};
  request[0] = 0x06;
  request[1] = 0x05;
  ASSERT_TRUE(manager.SendReport(request, true));
  // The request is overwritten by the matching reply, so the command byte stays 0x05.
  EXPECT_EQ(request[1], 0x05);
  EXPECT_EQ(request[10], 0x10);  // the status reply's firmware version
}

TEST_F(DeviceManagerFixture, ReportsGoToTheCableFirstAndToADongleOnlyWhileLinked) {
  Add("dongle", 2);
  manager.Reenumerate();
  manager.SetCurrentType(101);
  EXPECT_EQ(manager.GetCurrentDevMode(), 1);
  // The dongle is the only record, so it is the active one, at index 0.
  EXPECT_EQ(manager.ActiveRecord(), 0);

  manager.SetLinkState(kVid, 2, 2);  // the dongle lost its mouse
  // Clearing the handle makes the manager choose a record again. A dongle marked with link 2 is no
  // longer chosen, so nothing is active.
  manager.ClearActiveHandle();
  EXPECT_EQ(manager.ActiveRecord(), -1);
  EXPECT_EQ(manager.GetCurrentDevMode(), -1);

  Add("wired", 1, false);  // a cable that does not even answer still wins
  manager.Reenumerate();
  manager.SetCurrentType(101);
  std::vector<DeviceRecord> records;
  ASSERT_TRUE(manager.GetDevices(records));
  int active = manager.ActiveRecord();
  ASSERT_GE(active, 0);
  EXPECT_EQ(All()[static_cast<std::size_t>(active)].path, "dongle");  // the cable has no type now
  // FindDevice takes a vid, a pid and a mode and gives a record index. The cable is enumerated
  // second, so it is index 1. Asking for pid 1 with mode 1 matches no record.
  EXPECT_EQ(manager.FindDevice(kVid, 1, 0), 1);
  EXPECT_EQ(manager.FindDevice(kVid, 1, 1), -1);
}

TEST_F(DeviceManagerFixture, SendReportRefusesWithoutADevice) {
  Report report{};
  report[0] = 0x06;
  EXPECT_FALSE(manager.SendReport(report, true));  // not opened
  manager.Reenumerate();
  manager.SetCurrentType(101);
  EXPECT_FALSE(manager.SendReport(report, true));  // opened, nothing there
  // A refused send leaves the caller's report unchanged.
  EXPECT_EQ(report[0], 0x06);
}

TEST_F(DeviceManagerFixture, RepliesAndRequestsComeBackAsDescribed) {
  Add("wired", 1);
  manager.Reenumerate();
  manager.SetCurrentType(101);
  Report request{};
  request[0] = 0x06;
  request[1] = 0x13;
  request[5] = 0x02;

  Report withReply = request;
  ASSERT_TRUE(manager.SendReport(withReply, true));
  // When a reply is wanted, the request buffer comes back holding the reply.
  EXPECT_EQ(withReply[2], 0xEE);  // the reply replaced the request

  Report withoutReply = request;
  ASSERT_TRUE(manager.SendReport(withoutReply, false));
  // Without waiting, the request comes back unchanged and the reply stays queued on the device.
  EXPECT_EQ(withoutReply, request);
  manager.PollReports(nullptr);  // the idle worker drops the reply nobody waited for

  WithDevice("wired", [](FakeDevice& d) { d.answer = nullptr; });  // stops answering
  Report unanswered = request;
  EXPECT_FALSE(manager.SendReport(unanswered, true));
  EXPECT_EQ(unanswered, request);

  // Writes to a device that has gone fail, so the send is refused.
  WithDevice("wired", [](FakeDevice& d) { d.gone = true; });  // pulled out
  EXPECT_FALSE(manager.SendReport(unanswered, true));
}

TEST_F(DeviceManagerFixture, EventsArrivingDuringAWaitAreKeptNotTakenForTheReply) {
  Add("dongle", 2);
  manager.Reenumerate();
  manager.SetCurrentType(101);
  WithDevice("dongle", [](FakeDevice& d) {
    d.answer = [](const Report& request) {
      Report reply = request;
      reply[2] = 0xEE;
      // An event and a lost-link report arrive before the reply. The manager has to hold them back
      // and still pick out the reply.
      return std::vector<Report>{EventReport(2, 3), LinkReport(false), reply};
    };
  });
  Report report{};
  report[0] = 0x06;
  report[1] = 0x13;
  ASSERT_TRUE(manager.SendReport(report, true));
  EXPECT_EQ(report[2], 0xEE);
  EXPECT_EQ(report[1], 0x13);

  std::vector<std::pair<Report, int>> seen;
  // Both held-back reports are handed over in arrival order with the sender's type. The link
  // report is also applied to the record.
  ASSERT_TRUE(manager.PollReports([&](const Report& r, int type) { seen.emplace_back(r, type); }));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].first, EventReport(2, 3));
  EXPECT_EQ(seen[0].second, 101);
  EXPECT_EQ(seen[1].first, LinkReport(false));
  EXPECT_EQ(All()[0].linkState, 2);  // the link report took effect
}

TEST_F(DeviceManagerFixture, EveryReportOfASweepIsHandedOverInRecordOrder) {
  Add("a-wired", 1);
  Add("b-other", 3);
  manager.Reenumerate();
  // Both devices put event reports, with 0xFA in byte 1, into their input queues before the same
  // sweep.
  WithDevice("a-wired", [](FakeDevice& d) { d.input.push_back(EventReport(3, 50, 1)); });
  WithDevice("b-other", [](FakeDevice& d) { d.input.push_back(EventReport(2, 1)); });
  std::vector<int> senders;
  ASSERT_TRUE(manager.PollReports([&](const Report& r, int type) {
    EXPECT_EQ(r[1], 0xFA);
    senders.push_back(type);
  }));
  // The reports are handed over in record order: the cable of model 101 first, then model 102.
  EXPECT_EQ(senders, (std::vector<int>{101, 102}));

  manager.CloseAll();
  EXPECT_FALSE(manager.PollReports(nullptr));  // not opened
}

TEST_F(DeviceManagerFixture, DongleLinkReportsMarkEveryRecordOfTheDongle) {
  Add("dongle", 2);
  manager.Reenumerate();
  manager.SetCurrentType(101);
  WithDevice("dongle", [](FakeDevice& d) { d.input.push_back(LinkReport(false)); });
  // A lost-link report sets the dongle record's link state to 2, and a linked report sets it back
  // to 1.
  manager.PollDongleLinks();
  EXPECT_EQ(All()[0].linkState, 2);
  WithDevice("dongle", [](FakeDevice& d) { d.input.push_back(LinkReport(true)); });
  manager.PollDongleLinks();
  EXPECT_EQ(All()[0].linkState, 1);
}

TEST_F(DeviceManagerFixture, LookUpsDoNotWaitForARunningRequest) {
  Add("wired", 1);
  manager.Reenumerate();
  manager.SetCurrentType(101);
  // A device slow to take the request: the write returns only when the test
  // lets it, and no reply follows.
  std::atomic<bool> inRequest{false}, release{false};
  WithDevice("wired", [&](FakeDevice& d) {
    d.answer = [&](const Report&) {
      inRequest = true;
      release.wait(false);
      return std::vector<Report>{};
    };
  });
  std::thread worker([&] {
    Report report{};
    manager.SendReport(report, true);  // then waits out its reads
  });
  // The look-up starts only once the request is inside the write, so it really runs while
  // SendReport is still in progress.
  const bool underWay = TestSupport::WaitFor([&] { return inRequest.load(); });
  auto lookUp = std::async(std::launch::async, [&] { return manager.FindDevice(kVid, 1, 0); });
  const bool answered = lookUp.wait_for(5s) == std::future_status::ready;  // while the request is held
  release = true;
  release.notify_all();
  worker.join();
  WithDevice("wired", [](FakeDevice& d) { d.answer = nullptr; });  // it refers to this test's locals
  ASSERT_TRUE(underWay);
  EXPECT_TRUE(answered);
  EXPECT_EQ(lookUp.get(), 0);
}

TEST(DeviceManagerBackend, AFailingHidSubsystemIsRetriedAtEveryEnumeration) {
  auto world = std::make_shared<FakeBackend::World>();
  // The backend fails to start, so the first enumeration gets no devices and GetDevices reports
  // false. After initOk is set, the next Reenumerate starts the backend again and finds the cable.
  world->initOk = false;
  world->devices["wired"].collections = Collections("wired", kVid, 1);
  world->devices["wired"].answer = AnsweringMouse;
  DeviceManager manager(std::make_unique<FakeBackend>(world), FastTiming());
  manager.RegisterSupported({kVid, 1, 101, 0});
  manager.Reenumerate();
  std::vector<DeviceRecord> records;
  EXPECT_FALSE(manager.GetDevices(records));
  world->initOk = true;
  manager.Reenumerate();
  EXPECT_TRUE(manager.GetDevices(records));
}
