/*
 * Checks the device list model. The tests cover which item is selected from the connected models
 * and a remembered one, how cable and dongle reports for one model combine, and that battery and
 * version reports reach only the model with their key. Each test builds its own list, mostly the
 * two-model one from TwoModels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/ui/DeviceListModel.h"

using Zorvane::DeviceListModel;

namespace {

// Two models: 101 and 102, as the catalogue lists them.
DeviceListModel TwoModels() {
  DeviceListModel list;
  list.AddDevice(u"Aero", 101, u"/p/a.png");
  list.AddDevice(u"Strix", 102, u"/p/b.png");
  return list;
}

}  // namespace

TEST(DeviceListModel, TheSelectionFollowsWhatIsConnected) {
  struct Case {
    const char* what;
    std::vector<int> connected;  // models with state 1
    int remembered;
    int selectedItem;  // after SetSelectDevice
    int selectedDevice;
  };
  // The remembered model wins if it is connected; otherwise the first connected model is chosen.
  // With none connected nothing is selected (-1) until GetSelectDevice picks the first item, 101.
  const Case cases[] = {
      {"the remembered model is connected", {101, 102}, 102, 1, 102},
      {"the remembered model is not, another is", {102}, 101, 1, 102},
      {"nothing remembered (first start), one connected", {101}, 0, 0, 101},
      {"nothing connected: no selection, then the first item", {}, 102, -1, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceListModel list = TwoModels();
    for (int key : c.connected) list.SetDeviceState(key, 0, 1);
    list.SetSelectDevice(c.remembered);
    EXPECT_EQ(list.GetSelectItem(), c.selectedItem);
    EXPECT_EQ(list.GetSelectDevice(), c.selectedDevice);
    // This holds in every case because GetSelectDevice, called just above, chose an item when none
    // was selected.
    EXPECT_GE(list.GetSelectItem(), 0);  // asking selected something
  }
}

// On an empty list GetSelectDevice answers 0. After ClearList the list reports item 0, not -1, and
// device 0.
TEST(DeviceListModel, AnEmptyListSelectsNothingAndAnswersZero) {
  DeviceListModel list;
  list.SetSelectDevice(101);
  EXPECT_EQ(list.GetSelectDevice(), 0);
  list = TwoModels();
  list.ClearList();
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetSelectItem(), 0);
  EXPECT_EQ(list.GetSelectDevice(), 0);
}

// Once the cable state (mode 0) is set, a later dongle report (mode 1) does not replace it, while
// a cable report does replace a dongle one. Key 999 is not in the list, so its state reads 0.
TEST(DeviceListModel, ACableIsNotReplacedByItsDongleInEitherOrder) {
  DeviceListModel list = TwoModels();
  list.SetDeviceState(101, 0, 1);  // cable
  list.SetDeviceState(101, 1, 1);  // dongle: ignored
  EXPECT_EQ(list.Items()[0].mode, 0);
  list.SetAllDeviceState(0);
  list.SetDeviceState(101, 1, 1);
  list.SetDeviceState(101, 0, 1);
  EXPECT_EQ(list.Items()[0].mode, 0);
  EXPECT_EQ(list.GetDeviceState(101), 1);
  // A dongle without its mouse does not mark the model connected.
  list.SetDeviceState(102, 1, 0);
  EXPECT_EQ(list.GetDeviceState(102), 0);
  EXPECT_EQ(list.GetOnlineDevCount(), 1);
  EXPECT_EQ(list.GetDeviceState(999), 0);
}

// New items start at level 100. SetDeviceBattery(key, charging, level) and SetDeviceVersion change
// only the item with that key, and a key not in the list changes nothing.
TEST(DeviceListModel, BatteryAndVersionGoToTheirModelOnly) {
  DeviceListModel list = TwoModels();
  EXPECT_EQ(list.Items()[1].level, 100);
  list.SetDeviceBattery(102, 1, 40);
  list.SetDeviceVersion(102, 0x0110);
  list.SetDeviceBattery(999, 1, 5);  // no such model: nothing
  EXPECT_EQ(list.Items()[0].level, 100);
  EXPECT_EQ(list.Items()[1].level, 40);
  EXPECT_EQ(list.Items()[1].charging, 1);
  EXPECT_EQ(list.Items()[1].version, 0x0110);
}
