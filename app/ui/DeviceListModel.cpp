/*
 * Keeps the device list's items in catalogue order and the index of the selected one. Lookups by
 * model key go through IndexOf, which finds the first item with that key, so every setter changes
 * only that item.
 */
#include "app/ui/DeviceListModel.h"

#include <algorithm>

namespace Zorvane {

int DeviceListModel::AddDevice(const Nuvex::CString& name, int key, const Nuvex::CString& picturePath) {
  Item item;
  item.name = name;
  item.key = key;
  item.picturePath = picturePath;
  items_.push_back(item);
  // The new item's index is the size after appending minus one, so the first device gets 0.
  return static_cast<int>(items_.size()) - 1;
}

void DeviceListModel::ClearList() {
  items_.clear();
  selected_ = 0;
}

int DeviceListModel::IndexOf(int key) const {
  auto it = std::find_if(items_.begin(), items_.end(), [key](const Item& item) { return item.key == key; });
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

DeviceListModel::Item* DeviceListModel::Find(int key) {
  int index = IndexOf(key);
  // The pointer stays valid only until the vector is appended to or cleared.
  return index < 0 ? nullptr : &items_[index];
}

void DeviceListModel::SetDeviceState(int key, int mode, int state) {
  Item* item = Find(key);
  // While an item is connected (state 1), only mode-0 reports change it: cable (0, 1) then dongle
  // (1, 2) keeps the cable's connection.
  if (item == nullptr || (item->state == 1 && mode != 0)) return;
  item->mode = mode;
  item->state = state;
}

void DeviceListModel::SetAllDeviceState(int state) {
  for (Item& item : items_) item.state = state;
}

void DeviceListModel::SetDeviceBattery(int key, int charging, int level) {
  if (Item* item = Find(key)) {
    item->charging = charging;
    item->level = level;
  }
}

void DeviceListModel::SetDeviceVersion(int key, int version) {
  if (Item* item = Find(key)) item->version = version;
}

int DeviceListModel::GetDeviceState(int key) const {
  int index = IndexOf(key);
  return index < 0 ? 0 : items_[index].state;
}

int DeviceListModel::GetOnlineDevCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& item) { return item.state > 0; }));
}

void DeviceListModel::SetSelectDevice(int key) {
  int firstConnected = -1;
  for (int i = 0; i < GetItemCount(); ++i) {
    if (items_[i].state <= 0) continue;
    if (items_[i].key == key) {
      selected_ = i;
      return;
    }
    // Example: with states 0, 1, 1 for keys 5, 7, 9, key 9 selects index 2, key 5 falls back to 1,
    // and with none connected the selection is -1.
    if (firstConnected < 0) firstConnected = i;
  }
  selected_ = firstConnected;
}

int DeviceListModel::GetSelectDevice() {
  if (items_.empty()) return 0;
  // A -1 left by SetSelectDevice becomes 0 here, which selects the first item even when it is not
  // connected.
  if (selected_ < 0 || selected_ >= GetItemCount()) selected_ = 0;
  return items_[selected_].key;
}

}  // namespace Zorvane
