// The work of the task codes, the read-back and the event handling against a
// scripted device: which reports go out, in which order, what reaches the
// store and what the window is told.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "app/config/Language.h"
#include "app/device/DeviceUiHost.h"
#include "app/device/MacroImage.h"
#include "app/device/TaskCode.h"
#include "app/features/FunctionType.h"
#include "app/features/KeyAssignmentStore.h"
#include "tests/app/device/DeviceTaskRig.h"
#include "tests/app/device/FakeHid.h"
#include "tests/support/WaitFor.h"

using namespace Zorvane;
using Nuvex::CString;
using TestSupport::AnsweringMouse;
using TestSupport::Collections;
using TestSupport::DeviceTaskRig;
using TestSupport::EventReport;
using TestSupport::FakeBackend;
using TestSupport::WaitFor;

namespace {

// A request as the tests compare it: command, and the parameter for 0x13 or
// the selector for 0x0F.
struct Sent {
  // The report's command byte, r[1].
  int command;
  // r[5] for commands 0x13 and 0x0F, otherwise 0.
  int detail;
  friend bool operator==(const Sent&, const Sent&) = default;
};

// Prints both fields in hex, so gtest failures show commands as 0x13 rather than 19.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
  return out << "{0x" << std::hex << sent.command << ", 0x" << sent.detail << std::dec << "}";
}

// A status reply whose stages 0 and 1 carry v = 15 and v = 0, DPI stage 3,
// firmware 2.1.3, battery 64 and charging.
Report RichStatus(bool online = true, int mode = 0) {
  // Value-initialised, so every byte not set below is 0. The firmware version reads as byte 10's
  // high and low nibble, then byte 9: 0x21 and 3 give 2.1.3.
  Report reply{};
  reply[0] = 0x06;
  reply[1] = 0x05;
  reply[9] = 3;
  reply[10] = 0x21;
  reply[11] = static_cast<std::uint8_t>(mode);
  reply[12] = online ? 1 : 0;
  reply[13] = 64;
  reply[14] = 1;
  reply[17] = 3;
  reply[18] = 15;  // stage 0: (15 + 1) x 50 = 800
  reply[20] = 0;   // stage 1: 50
  reply[22] = 0x1F;
  reply[30] = 4;  // report rate
  reply[41] = 1;  // move wake-up
  return reply;
}

}  // namespace

class Tasks : public testing::Test {
 protected:
  // Declared before rig so it exists when the backend is built. The test keeps its own reference
  // to script devices and read written reports after the backend has moved into the rig.
  std::shared_ptr<FakeBackend::World> world = std::make_shared<FakeBackend::World>();
  DeviceTaskRig rig{std::make_unique<FakeBackend>(world)};

  // Plugs a device that answers with `answer` and shows the connection.
  void Plug(const std::string& path, int pid,
            std::function<std::vector<Report>(const Report&)> answer = AnsweringMouse) {
    {
      // Entries are keyed by path. Plugging an existing path again replaces its collections and
      // its answer.
      std::lock_guard lock(world->mutex);
      world->devices[path].collections = Collections(path, 0x1209, pid);
      world->devices[path].answer = std::move(answer);
    }
  }
  // Updates the device state, then clears the written reports and the host calls so a test sees
  // only what its own step produces.
  void Connect() {
    rig.connection.SetDeviceState();
    ClearWritten();
    rig.host.Clear();
  }
  void ClearWritten() {
    std::lock_guard lock(world->mutex);
    for (auto& [path, device] : world->devices) device.written.clear();
  }
  // Returns a copy taken under the lock, because the worker may write concurrently. An unknown
  // path creates an empty entry.
  std::vector<Report> Written(const std::string& path = "wired") {
    std::lock_guard lock(world->mutex);
    return world->devices[path].written;
  }
  std::vector<Sent> Requests(const std::string& path = "wired") {
    std::vector<Sent> sent;
    // For example, a report with r[1] = 0x13 and r[5] = 0x02 becomes {0x13, 0x02}.
    for (const Report& r : Written(path)) sent.push_back({r[1], r[1] == 0x13 || r[1] == 0x0F ? r[5] : 0});
    return sent;
  }
};

TEST_F(Tasks, WriteAllSendsEverySettingAndTheKeyTableOfTheProfileItStartedWith) {
  rig.SetConfig(u"report_rate", "1", 1);
  rig.SetConfig(u"report_rate", "3", 2);
  rig.SetConfig(u"move_wakeup", "0", 1);
  rig.SetConfig(u"move_wakeup", "1", 2);
  rig.context.SetCurrentProfile(1);
  // The user switches to profile 2 while the first report is on its way.
  Plug("wired", 1, [this](const Report& request) {
    // The profile switches to 2 on the first parameter report, so any later read of the current
    // profile would see 2.
    if (request[1] == 0x13) rig.context.SetCurrentProfile(2);
    return AnsweringMouse(request);
  });
  Connect();

  rig.worker.Queue(kWriteAll);
  rig.RunQueued();

  // Nine parameter reports (0x13) in this order, then one key table report (0x12).
  std::vector<Sent> expected = {{0x13, 0x01}, {0x13, 0x02}, {0x13, 0x07}, {0x13, 0x0A}, {0x13, 0x05},
                                {0x13, 0x06}, {0x13, 0x08}, {0x13, 0x0B}, {0x13, 0x0C}, {0x12, 0}};
  EXPECT_EQ(Requests(), expected);
  std::vector<Report> written = Written();
  ASSERT_EQ(written.size(), expected.size());
  // written[1] is the report-rate report, and byte 6 is 1 from profile 1, not 3 from profile 2.
  // This shows the profile was read once, when WriteAll started.
  EXPECT_EQ(written[1][6], 1);  // report rate of profile 1
  EXPECT_EQ(written[8][6], 0);  // move wake-up of profile 1
  unsigned pages =
      DeviceUiHost::kKeyPage | DeviceUiHost::kDpiPage | DeviceUiHost::kPerformancePage | DeviceUiHost::kLightingPage;
  // The whole write ends in a single refresh of the key, DPI, performance and lighting pages.
  EXPECT_EQ(rig.host.Calls(), std::vector<std::string>{"RefreshPages " + std::to_string(pages)});
}

TEST_F(Tasks, EachSettingCodeSendsItsParameterWithTheValueStoredWhenItRuns) {
  Plug("wired", 1);
  Connect();
  // Each task code with the parameter it must send. Requests compares in queue order.
  const std::pair<int, int> codes[] = {
      {kWriteDpi, 0x01},       {kWriteReportRate, 0x02}, {kWriteSensor, 0x07},    {kWriteButtonResponse, 0x0A},
      {kWriteScroll, 0x05},    {kWriteLiftOff, 0x06},    {kWriteHighSpeed, 0x08}, {kWriteSleep, 0x0B},
      {kWriteMoveWakeup, 0x0C}};
  std::vector<Sent> expected;
  for (auto [code, parameter] : codes) {
    rig.worker.Queue(code);
    expected.push_back({0x13, parameter});
  }
  rig.RunQueued();
  EXPECT_EQ(Requests(), expected);

  // Two quick changes: both reports carry the value stored last.
  ClearWritten();
  // Queued tasks only run in RunQueued, after both SetConfig calls, so both reports read the
  // stored "3". The value is taken when the task runs, not when it is queued.
  rig.worker.Queue(kWriteReportRate);
  rig.SetConfig(u"report_rate", "1");
  rig.worker.Queue(kWriteReportRate);
  rig.SetConfig(u"report_rate", "3");
  rig.RunQueued();
  std::vector<Report> written = Written();
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0][6], 3);
  EXPECT_EQ(written[1][6], 3);
}

TEST_F(Tasks, MacroUploadIsFollowedByTheKeyTableBuiltAgainstTheSameImage) {
  Plug("wired", 1);
  Connect();
  auto addMacro = [&](const char16_t* name) {
    int id = rig.store.AddMacro(name);
    MacroEventRecord event;
    event.macro_id = id;
    event.type = 2;
    event.value = 65;
    event.delay_time = 30;
    rig.store.AddMacroEvent(event);
    return id;
  };
  int first = addMacro(u"first");
  int second = addMacro(u"second");
  KeyAssignment key;
  key.profile = 1;
  key.key_code = 3;
  key.macro_type = kFuncMacro;
  key.macro_value = second;
  key.macro_value2 = 1;
  ASSERT_EQ(KeyAssignmentStore::SaveAssignment(rig.store, key), 1);

  auto keySlot3 = [&] {
    std::vector<Report> written = Written();
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written.back()[1], 0x12);
    // Bytes 17 and 18 of the last key table report hold key slot 3's code.
    return std::vector<int>{written.back()[17], written.back()[18]};
  };
  // The image is built from the same store before the upload runs. The upload must send exactly
  // these pieces in order, followed by one key table report.
  std::vector<Report> pieces = MacroImage::FromStore(rig.store).Pieces();
  rig.worker.Queue(kWriteMacros);
  rig.RunQueued();
  std::vector<Report> written = Written();
  ASSERT_EQ(written.size(), pieces.size() + 1);
  EXPECT_TRUE(std::equal(pieces.begin(), pieces.end(), written.begin()));
  // 0x60 with position 1: key 3 points at the second macro in the image.
  EXPECT_EQ(keySlot3(), (std::vector<int>{0x60, 1}));  // the second macro of the image

  // Deleting the first macro moves the second to position 0; the upload
  // alone brings the button along.
  ASSERT_TRUE(rig.store.DeleteMacro(first));
  ClearWritten();
  rig.worker.Queue(kWriteMacros);
  rig.RunQueued();
  EXPECT_EQ(keySlot3(), (std::vector<int>{0x60, 0}));
}

TEST_F(Tasks, ReadBackStoresTheMouseStateAndShowsVersionsAndBattery) {
  rig.SetConfig(u"dpi_index", "1");
  // Status queries get the rich reply. A 0x07 request is echoed with dongle version bytes, and
  // every other request is echoed unchanged.
  Plug("wired", 1, [](const Report& request) -> std::vector<Report> {
    if (request[1] == 0x05) return {RichStatus()};
    Report echo = request;
    if (request[1] == 0x07) {  // a dongle version, 1.2.5
      echo[5] = 1;
      echo[9] = 5;
      echo[10] = 0x12;
    }
    return {echo};
  });
  Connect();

  EXPECT_TRUE(rig.tasks.ReadBack().GetMouseData(1));

  EXPECT_EQ(rig.Config(u"dpi_group0_value"), "800");
  EXPECT_EQ(rig.Config(u"dpi_group1_value"), "50");
  EXPECT_EQ(rig.Config(u"report_rate"), "4");
  EXPECT_EQ(rig.Config(u"move_wakeup"), "1");
  EXPECT_EQ(rig.Config(u"dpi_index"), "1");  // the stage index is the mouse's business
  EXPECT_EQ(rig.context.Status().dpiStageIndex, 3);
  EXPECT_EQ(rig.context.MouseFwVersion().ToUtf8(), "2.1.3");
  EXPECT_EQ(rig.context.DongleFwVersion().ToUtf8(), "1.2.5");
  // The dongle line is set twice: first without a version, then with ": 1.2.5" appended.
  std::string mouseLine = Language::GetText(551).ToUtf8() + ": 2.1.3";
  std::string dongleLine = Language::GetText(552).ToUtf8();
  std::vector<std::string> expected = {"SetDeviceBattery 101 1 64", "ShowBattery 64 1",
                                       "SetMouseVersionLine " + mouseLine, "SetDongleVersionLine " + dongleLine,
                                       "SetDongleVersionLine " + dongleLine + ": 1.2.5"};
  EXPECT_EQ(rig.host.Calls(), expected);
  // The read-back order: status, dongle version, then 0x10 and 0x11.
  EXPECT_EQ(Requests(), (std::vector<Sent>{{0x05, 0}, {0x07, 0}, {0x10, 0}, {0x11, 0}}));
  // A successful read-back leaves exactly one macro upload queued.
  EXPECT_EQ(rig.worker.Tasks().Snapshot(), std::vector<int>{kWriteMacros});
}

TEST_F(Tasks, ReadBackWithoutAnAnswerShowsTheMouseUnreachableAndKeepsTheStore) {
  struct Case {
    const char* name;
    Report reply;
    int statusQueries;
    std::string deviceState;  // the device list entry shown
  };
  Report versionless = RichStatus();
  // Zeroes both version bytes, so the reply carries no firmware version.
  versionless[9] = versionless[10] = 0;
  const Case cases[] = {
      // Five tries, then the mode kept from the last read-back (0 at first).
      {"no firmware version", versionless, 5, "SetDeviceState 101 0 2"},
      // A dongle that answers without its mouse: its own mode byte.
      {"mouse offline", RichStatus(false, 1), 1, "SetDeviceState 101 1 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Plug("wired", 1, AnsweringMouse);
    Connect();
    {
      std::lock_guard lock(world->mutex);
      // Replaced after Connect, so the connection is made with the normal answers and only the
      // read-back sees the scripted reply.
      world->devices["wired"].answer = [reply = c.reply](const Report&) { return std::vector<Report>{reply}; };
    }
    rig.SetConfig(u"dpi_group0_value", "1200");

    EXPECT_FALSE(rig.tasks.ReadBack().GetMouseData(1));
    EXPECT_EQ(rig.Config(u"dpi_group0_value"), "1200");
    EXPECT_FALSE(rig.connection.IsMouseOnline());
    // Exactly statusQueries status requests go out, and nothing else is sent.
    EXPECT_EQ(Requests(), std::vector<Sent>(static_cast<std::size_t>(c.statusQueries), Sent{0x05, 0}));
    std::vector<std::string> expected = {"SetStatusText " + Language::GetText(50).ToUtf8(), "ShowNoDeviceLook",
                                         c.deviceState, "EndMacroRecording", "ClosePopups"};
    EXPECT_EQ(rig.host.Calls(), expected);
    EXPECT_TRUE(rig.worker.Tasks().Empty());  // no macro upload
  }
}

TEST_F(Tasks, AHalfVersionIsAskedForAgainButAcceptedInTheEnd) {
  // Build 0 with a major and minor version: the mouse answered, but not
  // completely, so the read-back asks all five times and then takes it.
  Report half = RichStatus();
  half[9] = 0;
  Plug("wired", 1, [half](const Report& request) -> std::vector<Report> {
    if (request[1] == 0x05) return {half};
    return AnsweringMouse(request);
  });
  Connect();
  ClearWritten();
  EXPECT_TRUE(rig.tasks.ReadBack().GetMouseData(1));
  std::vector<Sent> requests = Requests();
  // All five status tries happen, because build 0 counts as incomplete.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), Sent{0x05, 0}), 5);
  // The last half answer is kept: 0x21 with build 0 gives 2.1.0.
  EXPECT_EQ(rig.context.MouseFwVersion().ToUtf8(), "2.1.0");
  EXPECT_EQ(rig.Config(u"dpi_group0_value"), "800");
}

TEST_F(Tasks, EventsActOnlyOnWhatTheyChange) {
  Plug("wired", 1);
  Connect();
  rig.SetConfig(u"dpi_index", "1");
  rig.SetConfig(u"dpi_group2_value", "1600");
  Report notAnEvent = EventReport(2, 2);
  // Changing the command byte to 0x13 makes the report no longer an event, so it must change
  // nothing.
  notAnEvent[1] = 0x13;
  struct Case {
    const char* name;
    Report report;
    int devType;
    std::vector<std::string> calls;
    std::string dpiIndex;
  };
  const Case cases[] = {
      {"DPI stage already shown", EventReport(2, 1), 101, {}, "1"},
      {"DPI stage of 1600 DPI", EventReport(2, 2), 101, {"ShowDpiStage 2 32"}, "2"},
      {"DPI stage of another model", EventReport(2, 2), 102, {}, "1"},
      {"battery without a level", EventReport(3, 0, 1), 101, {"SetDeviceBattery 101 0 70"}, "1"},
      {"battery", EventReport(3, 55, 1), 101, {"ShowBattery 55 1", "SetDeviceBattery 101 1 55"}, "1"},
      {"battery of another model", EventReport(3, 40, 1), 102, {"SetDeviceBattery 102 0 70"}, "1"},
      {"button of another model", EventReport(0x50, kFuncText, 1), 102, {}, "1"},
      {"not an event", notAnEvent, 101, {}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rig.SetConfig(u"dpi_index", "1");
    // Each case starts from the same status, with stage 1 stored, the mouse online and an empty
    // call log, so cases cannot leak into each other.
    rig.context.SetStatus({0, 70, 0, 1, 0});
    rig.connection.SetMouseOnline(true);
    rig.host.Clear();
    rig.tasks.Events().HandleReport(c.report, c.devType, 1);
    EXPECT_EQ(rig.host.Calls(), c.calls);
    EXPECT_EQ(rig.Config(u"dpi_index"), c.dpiIndex);
  }
  // No case types text or writes a report to the device.
  EXPECT_TRUE(rig.text.Typed().empty());
  EXPECT_TRUE(Written().empty());
}

TEST_F(Tasks, EveryEventOfOneSweepIsHandled) {
  Plug("wired", 1);
  Plug("dongle", 2);
  Connect();
  {
    std::lock_guard lock(world->mutex);
    // Each device holds one pending battery event before the sweep.
    world->devices["wired"].Send(EventReport(3, 50, 0));
    world->devices["dongle"].Send(EventReport(3, 60, 0));
  }
  // A single sweep must handle the events of both devices.
  rig.tasks.Events().HandleDeviceEvent();
  EXPECT_TRUE(rig.host.Saw("ShowBattery 50 0"));
  EXPECT_TRUE(rig.host.Saw("ShowBattery 60 0"));
}

TEST_F(Tasks, ABatteryEventFromAMouseThoughtOfflineBringsItBack) {
  Plug("wired", 1);
  Connect();
  rig.connection.SetMouseOnline(false);
  {
    std::lock_guard lock(world->mutex);
    world->devices["wired"].Send(EventReport(3, 50, 0));
  }
  rig.tasks.Events().HandleDeviceEvent();
  EXPECT_TRUE(rig.connection.IsMouseOnline());
  EXPECT_TRUE(rig.host.Saw("RefreshPages " + std::to_string(DeviceUiHost::kAllPages)));
  std::vector<std::string> calls = rig.host.Calls();
  // The battery is shown just before the final call.
  EXPECT_EQ(calls[calls.size() - 2], "ShowBattery 50 0");
}

TEST_F(Tasks, PageResetReloadsLightingOrResetsTheDpiSettings) {
  Plug("wired", 1);
  Connect();
  // With flags 4 the reset only refreshes page 16 and writes nothing. With flags 2 it sends one
  // 0x0F request with selector 0x08.
  rig.context.SetPageFlags(4);
  rig.worker.Queue(kPageReset);
  rig.RunQueued();
  EXPECT_TRUE(Written().empty());
  EXPECT_EQ(rig.host.Calls(), std::vector<std::string>{"RefreshPages 16"});

  rig.context.SetPageFlags(2);
  rig.worker.Queue(kPageReset);
  rig.RunQueued();
  EXPECT_EQ(Requests(), (std::vector<Sent>{{0x0F, 0x08}}));
}

TEST_F(Tasks, FactoryResetDisablesTheWindowUntilTheEndEvenWhenTheMouseStaysSilent) {
  for (bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "silent" : "answering");
    Plug("wired", 1);
    Connect();
    if (silent) {
      std::lock_guard lock(world->mutex);
      // With no answer function the device stays silent. The next iteration's Plug restores
      // AnsweringMouse.
      world->devices["wired"].answer = nullptr;
    }
    rig.worker.Queue(kFactoryReset);
    rig.worker.RunPass();
    std::vector<std::string> calls = rig.host.Calls();
    ASSERT_GE(calls.size(), 3u);
    // The window is disabled first. Wait dialog 23 is closed second to last, and the window is
    // re-enabled last, in both cases.
    EXPECT_EQ(calls.front(), "EnableMainWindow 0");
    EXPECT_EQ(calls[calls.size() - 2], "CloseWaitDialog 23");
    EXPECT_EQ(calls.back(), "EnableMainWindow 1");
    EXPECT_TRUE(rig.host.Saw("RefreshPages " + std::to_string(DeviceUiHost::kAllPages)));
    // The reset starts with selector 0xFF.
    EXPECT_EQ(Requests().front(), (Sent{0x0F, 0xFF}));
    rig.RunQueued();  // the macro upload a read-back queues
  }
}

TEST_F(Tasks, TheInitialReadBackRunsOnceAndAnArrivalReadsBackTwice) {
  rig.worker.Queue(kInitialReadBack);
  rig.RunQueued();
  EXPECT_FALSE(rig.context.ReadBackDone());  // no device: nothing

  Plug("wired", 1);
  rig.worker.Queue(kDeviceArrived);
  rig.worker.RunPass();
  EXPECT_TRUE(rig.context.ReadBackDone());
  std::vector<Sent> requests = Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), Sent{0x05, 0}), 1 + 2);  // enumeration, then R twice
  EXPECT_EQ(rig.host.Count("RefreshPages " + std::to_string(DeviceUiHost::kAllPages)), 2);

  // After both uploads are drained, a second initial read-back sees ReadBackDone and writes
  // nothing.
  rig.RunQueued();  // the macro uploads both read-backs queued
  ClearWritten();
  rig.worker.Queue(kInitialReadBack);
  rig.RunQueued();
  EXPECT_TRUE(Written().empty());
}

TEST_F(Tasks, AModelSwitchAlwaysClosesTheWaitDialogWithItsOwnCode) {
  rig.worker.Queue(kModelSwitched);
  rig.RunQueued();
  EXPECT_EQ(rig.host.Calls(), std::vector<std::string>{"CloseWaitDialog 4"});
}

// The arrival wait is 600000 ms. JoinThread returning means the stop ended that wait, and the task
// did not go on to re-enumerate afterwards.
TEST(TaskWaits, AStopEndsATaskInsteadOfFinishingItsWait) {
  auto world = std::make_shared<FakeBackend::World>();
  DeviceTaskRig::Options options;
  options.timing.arrivalSettleMs = 600'000;
  DeviceTaskRig rig(std::make_unique<FakeBackend>(world), options);
  rig.worker.Queue(kDeviceArrived);
  ASSERT_TRUE(rig.worker.Start());
  ASSERT_TRUE(WaitFor([&] { return rig.worker.Tasks().Empty(); }));
  rig.worker.JoinThread();
  EXPECT_FALSE(rig.host.Saw("SetAllDeviceState 0"));  // no re-enumeration after the cut wait
}

TEST(TaskAfterProfileImport, LargeModelsTakeNoWholeProfileWrite) {
  // Models 101 and 200 take a whole write after an import, while 201 takes only kLightingImported.
  EXPECT_EQ(Zorvane::TaskAfterProfileImport(101), Zorvane::kWriteAll);
  EXPECT_EQ(Zorvane::TaskAfterProfileImport(200), Zorvane::kWriteAll);
  EXPECT_EQ(Zorvane::TaskAfterProfileImport(201), Zorvane::kLightingImported);
}
