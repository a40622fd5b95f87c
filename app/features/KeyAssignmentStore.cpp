/*
 * Static helpers that read and write a profile's key assignments through ConfigStore, forcing
 * layer 0 on every save and reducing the store's id to a plain inserted/removed/failed result.
 */
#include "app/features/KeyAssignmentStore.h"

namespace Zorvane {

std::optional<KeyAssignment> KeyAssignmentStore::LoadAssignment(ConfigStore& store, int profile, int keyCode) {
  KeyAssignment key;
  if (!store.GetKeyAssignment(profile, keyCode, key)) return std::nullopt;
  return key;
}

int KeyAssignmentStore::SaveAssignment(ConfigStore& store, const KeyAssignment& key) {
  KeyAssignment row = key;
  // The row is always saved on layer 0, whatever layer the caller's key carries.
  row.fn_layer = 0;
  int id = store.SaveKeyAssignment(row);
  if (id < 0) return -1;
  // A positive id means one row was inserted (1); an id of 0 means the save only removed the old
  // row (0).
  return id > 0 ? 1 : 0;
}

std::vector<KeyAssignment> KeyAssignmentStore::LoadAssignments(ConfigStore& store, int profile) {
  std::vector<KeyAssignment> keys;
  store.ListKeyAssignments(profile, keys);
  return keys;
}

int KeyAssignmentStore::AddOtherData(ConfigStore& store, const Nuvex::CString& desc, const Nuvex::CString& param,
                                     int type) {
  int id = 0;
  // Look-up and insert under one lock, so two threads cannot both insert.
  bool done = store.Atomically([&] {
    id = store.FindKeyOther(desc, param, type);
    if (id == 0) id = store.AddKeyOther(desc, param, type);
    return id > 0;
  });
  return done ? id : 0;
}

}  // namespace Zorvane
