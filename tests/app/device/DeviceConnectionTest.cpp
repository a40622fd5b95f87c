/*
 * Tests DeviceConnection, which reads the DeviceManager's records, reports them to a
 * DeviceStateHost, and queues tasks on a DeviceWorker when it gets arrival and removal notices.
 * RecordingStateHost writes each host call down as a line of text, so the tests compare exact call
 * sequences. The fixture loads a catalogue with one mouse of type 101 through a RegisteringHost on
 * the manager. That mouse has mode 0 at pid 1 with interface MI_01, and mode 1 at pid 2 with no
 * interface text. Plug puts an answering fake device into the shared FakeBackend world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/config/Catalogue.h"
#include "app/config/ConfigStore.h"
#include "app/config/Language.h"
#include "app/config/RegistrySettings.h"
#include "app/device/DeviceConnection.h"
#include "app/device/DeviceStateHost.h"
#include "app/device/DeviceWorker.h"
#include "app/device/TaskCode.h"
#include "platform/Paths.h"
#include "tests/app/device/FakeHid.h"
#include "tests/app/device/RegisteringHost.h"
#include "tests/support/TempFolder.h"

using Nuvex::CString;
using TestSupport::AnsweringMouse;
using TestSupport::Collections;
using TestSupport::FakeBackend;
using TestSupport::FastTiming;
using TestSupport::RegisteringHost;
using TestSupport::ScopedEnv;
using TestSupport::TempFolder;
using TestSupport::WriteFile;
using Zorvane::DeviceNotice;
using namespace Zorvane;

namespace {

// Each override appends its name and arguments, so expectations can list the calls in order.
// SetSelectDevice changes selected only while listHasType is true, which lets a test make
// GetSelectDevice miss the type it asked for.
class RecordingStateHost : public DeviceStateHost {
 public:
  std::vector<std::string> calls;
  int selected = 0;
  bool listHasType = true;  // whether SetSelectDevice finds the type in the list

  void SetAllDeviceState(int state) override { calls.push_back("SetAllDeviceState " + std::to_string(state)); }
  void SetDeviceState(int type, int mode, int link) override {
    calls.push_back("SetDeviceState " + std::to_string(type) + " " + std::to_string(mode) + " " + std::to_string(link));
  }
  void SetDeviceVersion(int type, int release) override {
    calls.push_back("SetDeviceVersion " + std::to_string(type) + " " + std::to_string(release));
  }
  void SetDeviceBattery(int type, int charging, int level) override {
    calls.push_back("SetDeviceBattery " + std::to_string(type) + " " + std::to_string(charging) + " " +
                    std::to_string(level));
  }
  void SetSelectDevice(int type) override {
    calls.push_back("SetSelectDevice " + std::to_string(type));
    if (listHasType) selected = type;
  }
  int GetSelectDevice() override { return selected; }
  void SetStatusText(const CString& text) override { calls.push_back("SetStatusText " + text.ToUtf8()); }
  void ShowNoDeviceLook() override { calls.push_back("ShowNoDeviceLook"); }
  void ShowDeviceListLook() override { calls.push_back("ShowDeviceListLook"); }
  void ClosePopups() override { calls.push_back("ClosePopups"); }
};

// Mode 1 has an empty hid_interface on purpose. The removal test depends on that mode never
// matching a notice's interface text.
constexpr char kCatalogue[] = R"xml(<config><device>
<mouse name="A" device_type="101" device_attr="a">
<mode value="0" vid="1209" pid="1" hid_interface="MI_01"/>
<mode value="1" vid="1209" pid="2" hid_interface=""/>
</mouse></device></config>)xml";

}  // namespace

class Connection : public testing::Test {
 protected:
  // Members are built in declaration order, and each one here comes after every object it is
  // given. configHome needs config, manager needs world, catalogue needs store, and connection
  // needs all four, so moving any of them up would hand over an object that is not yet built.
  TempFolder program, data, config;
  ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().c_str()};
  std::shared_ptr<FakeBackend::World> world = std::make_shared<FakeBackend::World>();
  DeviceManager manager{std::make_unique<FakeBackend>(world), FastTiming()};
  ConfigStore store;
  Catalogue catalogue{program.Path(), data.Path(), store};
  DeviceWorker worker;
  RecordingStateHost host;
  DeviceConnection connection{manager, worker, catalogue, host};

  void SetUp() override {
    // The language and the saved device type are fixed so that the status texts and
    // SetSelectDevice 101 in the expectations stay the same in every run.
    Language::SetLanguageId(1033);
    RegistrySettings::ReadSettingInt("exit_mode");
    RegistrySettings::WriteDeviceType(101);
    WriteFile(program / "config.xml", kCatalogue);
    // The db folder has to exist before the catalogue is loaded with the store.
    ASSERT_TRUE(Platform::CreateFolderTree(data / "db"));
    RegisteringHost registering(manager);
    catalogue.LoadCatalogue(registering);
  }
  void Plug(const std::string& path, int pid) {
    std::lock_guard lock(world->mutex);
    // Setting gone to false lets a path be plugged in again after a test has marked it removed.
    world->devices[path].collections = Collections(path, 0x1209, pid);
    world->devices[path].answer = AnsweringMouse;
    world->devices[path].gone = false;
  }
  DeviceNotice Notice(DeviceNotice::Kind kind, const std::string& path, int pid) {
    char text[64];
    // The pid is written as four upper-case hex digits, so pid 1 gives
    // "HID#VID_1209&PID_0001&MI_01#HIDRAW7". That is the interface text of mode 0 in the
    // catalogue.
    std::snprintf(text, sizeof text, "HID#VID_1209&PID_%04X&MI_01#HIDRAW7", pid);
    return {kind, text, path};
  }
};

TEST_F(Connection, NothingConnectedShowsTheNoDeviceLook) {
  connection.SetDeviceState();
  EXPECT_FALSE(worker.IsDevicePresent());
  EXPECT_FALSE(connection.IsMouseOnline());
  // With no records, every state is reset and the saved type 101 stays selected. The status reads
  // Not connected, and the no-device look is shown before the popups close.
  std::vector<std::string> expected = {"SetAllDeviceState 0", "SetSelectDevice 101", "SetStatusText Not connected",
                                       "ShowNoDeviceLook", "ClosePopups"};
  EXPECT_EQ(host.calls, expected);
}

TEST_F(Connection, AnAnsweringCableShowsTheDeviceList) {
  Plug("wired", 1);
  connection.SetDeviceState();
  EXPECT_TRUE(worker.IsDevicePresent());
  EXPECT_TRUE(connection.IsMouseOnline());
  EXPECT_EQ(connection.CurDeviceType(), 101);
  // SetDeviceState carries the type, mode 0 and link 1. The version 256 and the battery (not
  // charging, level 80) come from AnsweringMouse's status reply.
  std::vector<std::string> expected = {
      "SetAllDeviceState 0", "SetDeviceState 101 0 1", "SetDeviceVersion 101 256", "SetDeviceBattery 101 0 80",
      "SetSelectDevice 101", "SetStatusText Wired",    "ShowDeviceListLook",       "ClosePopups"};
  EXPECT_EQ(host.calls, expected);
}

TEST_F(Connection, ADongleWithoutItsMouseIsPresentButNotConnected) {
  Plug("dongle", 2);
  {
    std::lock_guard lock(world->mutex);
    // The dongle still opens, but its status request gets no reply, so its record has no type.
    world->devices["dongle"].answer = nullptr;  // the mouse behind it is off
  }
  connection.SetDeviceState();
  EXPECT_TRUE(worker.IsDevicePresent());
  EXPECT_FALSE(connection.IsMouseOnline());
  EXPECT_EQ(host.calls.back(), "ShowNoDeviceLook");  // and no popups closed
  // The dongle's record is reported with type 0, mode 1 and link 0.
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "SetDeviceState 0 1 0"), host.calls.end());

  host.calls.clear();
  // In the same state, refreshing for an event leaves the popups open as well.
  connection.SetDeviceStateForEvent();
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ClosePopups"), 0);
}

TEST_F(Connection, ArrivalQueuesOneReEnumerationWhileAModeIsNotOpen) {
  Plug("wired", 1);
  connection.UpdateUSBDevice(Notice(DeviceNotice::Kind::Arrival, "wired", 1));
  // The arrival of a mode that is not open queues exactly one re-enumeration task.
  EXPECT_EQ(worker.Tasks().Snapshot(), std::vector<int>{kDeviceArrived});

  // Both modes open: another arrival changes nothing.
  Plug("dongle", 2);
  // SetDeviceState opens both the wired and the dongle records. The repeated arrival below
  // therefore neither queues nor calls the host.
  connection.SetDeviceState();
  host.calls.clear();
  connection.UpdateUSBDevice(Notice(DeviceNotice::Kind::Arrival, "wired", 1));
  EXPECT_EQ(worker.Tasks().Snapshot(), std::vector<int>{kDeviceArrived});
  EXPECT_TRUE(host.calls.empty());

  // An interface without the vendor collection is not looked at further.
  {
    std::lock_guard lock(world->mutex);
    // Only the first collection is kept, so this keyboard interface lacks the vendor collection.
    world->devices["keyboard"].collections = {Collections("keyboard", 0x1209, 1)[0]};
  }
  // A new worker keeps the queue empty, and CloseAll leaves no mode open. Without the filter, the
  // arrival would therefore queue as it did at the start of the test.
  DeviceWorker fresh;
  DeviceConnection other(manager, fresh, catalogue, host);
  manager.CloseAll();
  other.UpdateUSBDevice(Notice(DeviceNotice::Kind::Arrival, "keyboard", 1));
  EXPECT_TRUE(fresh.Tasks().Empty());
}

TEST_F(Connection, RemovalQueuesOnlyForAnOpenInterfaceWithItsText) {
  Plug("wired", 1);
  Plug("dongle", 2);
  connection.UpdateUSBDevice(Notice(DeviceNotice::Kind::Removal, "wired", 1));
  EXPECT_TRUE(worker.Tasks().Empty());  // no device present yet

  connection.SetDeviceState();
  // The dongle's mode has no interface text: its removal never queues.
  connection.UpdateUSBDevice({DeviceNotice::Kind::Removal, "HID#VID_1209&PID_0002&MI_00#HIDRAW8", "dongle"});
  EXPECT_TRUE(worker.Tasks().Empty());
  // The text is lower case and still matches the open wired interface, so the match ignores case.
  // It queues one removal task and closes the popups.
  connection.UpdateUSBDevice({DeviceNotice::Kind::Removal, "hid#vid_1209&pid_0001&mi_01#hidraw7", "wired"});
  EXPECT_EQ(worker.Tasks().Snapshot(), std::vector<int>{kDeviceRemoved});
  EXPECT_EQ(host.calls.back(), "ClosePopups");
}
