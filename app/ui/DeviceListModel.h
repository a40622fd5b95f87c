#pragma once

#include <vector>

#include "toolkit/core/CString.h"

namespace Zorvane {

// The device list's items and its selection: one item per model of the
// catalogue, with how that model is connected now. The list control draws
// it, and the device work asks it which model is chosen, so the rules for
// choosing live here rather than in the control.
class DeviceListModel {
 public:
  struct Item {
    Nuvex::CString name;
    int key = 0;  // the model's device type
    Nuvex::CString picturePath;
    int mode = 0;   // 0 cable, 1 dongle
    int state = 0;  // 0 not connected, 1 connected, 2 the dongle's mouse out of reach
    int level = 100;
    int charging = 0;
    int version = 0;
  };

  // Appends a model, not connected, and gives its index.
  int AddDevice(const Nuvex::CString& name, int key, const Nuvex::CString& picturePath);
  void ClearList();

  // On the first item of the model. A cable's connection is not replaced by
  // the dongle's, whatever order the interfaces are reported in.
  void SetDeviceState(int key, int mode, int state);
  void SetAllDeviceState(int state);
  void SetDeviceBattery(int key, int charging, int level);
  void SetDeviceVersion(int key, int version);
  int GetDeviceState(int key) const;
  int GetOnlineDevCount() const;

  // Selects the first connected item of the model, else the first connected
  // item, else nothing.
  void SetSelectDevice(int key);
  // The selected item's model; with nothing selected the first item becomes
  // the selected one. 0 for an empty list.
  int GetSelectDevice();
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  int GetSelectItem() const { return selected_; }

  const std::vector<Item>& Items() const { return items_; }

 private:
  int IndexOf(int key) const;  // -1 when no item has the model
  Item* Find(int key);

  std::vector<Item> items_;
  int selected_ = 0;
};

}  // namespace Zorvane
