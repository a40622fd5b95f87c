/*
 * Shared helpers and a fixture for config-store tests. The free functions convert between UTF-8
 * and CString, build KeyAssignment and MacroEventRecord values with fixed filler fields, read back
 * a macro's event values, hold a trigger that blocks one value, and count this process's
 * descriptors on a path. StoreOperations makes a db folder inside its own temporary folder and
 * opens the store for model M100, so each test starts from a newly created database at DbPath.
 * StoreHoldsNoTransaction opens a second raw connection to the same file to find out whether the
 * store's connection still holds a write transaction.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/config/ConfigStore.h"
#include "tests/app/config/RawDb.h"
#include "tests/support/TempFolder.h"

namespace TestSupport {

using Nuvex::CString;
using Zorvane::ConfigStore;
using Zorvane::KeyAssignment;
using Zorvane::MacroEventRecord;
using Zorvane::ProfileRecord;

inline CString Wide(const std::string& utf8) {
  return CString::FromUtf8(utf8);
}
inline std::string Utf8(const CString& text) {
  return text.ToUtf8();
}

// Only the four arguments vary. layout_value follows the key code, so keyCode 5 gives 0x15, and
// records for different keys also differ in their layout value.
inline KeyAssignment Assignment(int profile, int keyCode, int macroValue, int macroValue2 = 0) {
  KeyAssignment record;
  record.profile = profile;
  record.key_code = keyCode;
  record.layout_value = 0x10 + keyCode;
  record.layout_desc = u"Layout";
  record.macro_type = 3;
  record.macro_value = macroValue;
  record.macro_value2 = macroValue2;
  record.macro_value3 = 6;
  record.macro_desc = u"Label";
  return record;
}

// delay_time grows with the index, so recordIndex 3 gets a delay of 30. Each of these events can
// then be told apart by its value and its delay.
inline MacroEventRecord Event(int macroId, int recordIndex, int value) {
  MacroEventRecord record;
  record.macro_id = macroId;
  record.type = 1;
  record.record_index = recordIndex;
  record.value = value;
  record.delay_time = 10 * recordIndex;
  record.desc = u"event";
  return record;
}

// The values keep the order ListMacroEvents returns. A macro without events gives an empty vector.
inline std::vector<int> EventValues(ConfigStore& store, int macroId) {
  std::vector<MacroEventRecord> events;
  store.ListMacroEvents(macroId, events);
  std::vector<int> values;
  for (const auto& event : events) values.push_back(event.value);
  return values;
}

// Once run on the database, this trigger makes any insert into t_macrorecord with value 666 abort.
// A write can then be made to fail partway through a list of events.
inline constexpr const char* kRefuse666 =
    "CREATE TRIGGER refuse_666 BEFORE INSERT ON t_macrorecord WHEN NEW.value = 666 "
    "BEGIN SELECT RAISE(ABORT, 'refused'); END;";

// How many descriptors of this process refer to `path`.
inline int OpenDescriptorsOf(const std::string& path) {
  std::error_code error;
  std::filesystem::path target = std::filesystem::canonical(path, error);
  // A path that cannot be resolved, for example a file that does not exist, counts as held by no
  // descriptor.
  if (error) return 0;
  int count = 0;
  // If /proc/self/fd cannot be read, the error code is set and the loop does not run, so the count
  // is 0. A link that cannot be read gives an empty path, which never equals the target.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(entry.path(), ignored) == target) ++count;
  }
  return count;
}

// An open store on a new model file in a folder of its own.
class StoreOperations : public testing::Test {
 protected:
  void SetUp() override {
    // OpenForDevice is given the parent folder while the database goes under db/, so that folder
    // has to exist first. A failed ASSERT here stops the test before its body runs.
    ASSERT_EQ(mkdir((temp / "db").c_str(), 0700), 0);
    ASSERT_TRUE(store.OpenForDevice(temp.Path(), u"M100"));
  }

  std::string DbPath() const { return temp / "db/M100_data.db"; }
  int Load() {
    // The callback ignores every profile name, so only the int that LoadProfiles returns is used.
    return store.LoadProfiles([](const CString&) {});
  }
  int NewProfile(const char16_t* name = u"P") {
    ProfileRecord record;
    record.name = name;
    return store.CreateProfile(record);
  }
  // A write transaction of another connection gets through only when the
  // store holds none open.
  bool StoreHoldsNoTransaction() {
    RawDb raw(DbPath());
    // BEGIN IMMEDIATE takes the write lock at once, so it fails while the store holds a write
    // transaction. The COMMIT releases the lock again so the store is not blocked afterwards.
    if (raw.Exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    return raw.Exec("COMMIT") == SQLITE_OK;
  }

  TempFolder temp;
  ConfigStore store;
};

}  // namespace TestSupport
