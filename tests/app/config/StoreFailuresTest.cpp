// Store writes that fail: each reports its failure value and leaves every
// table as it was. Failures are planted as triggers through a second
// connection, the way a full disk or a damaged file would refuse a statement.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/config/ConfigStore.h"
#include "app/config/SQLiteDB.h"
#include "tests/app/config/RawDb.h"
#include "tests/app/config/StoreOperations.h"

using TestSupport::Assignment;
using TestSupport::OpenDescriptorsOf;
using TestSupport::RawDb;
using TestSupport::StoreOperations;
using Zorvane::ConfigStore;
using Zorvane::ProfileRecord;
using Zorvane::SQLiteDB;

namespace {

// Every row of every table the store writes, ids included, so that any
// change (also an id taken and given back) shows.
std::string Snapshot(RawDb& raw) {
  // Tables are listed in a fixed order and rows in rowid order, so two snapshots of the same
  // contents give the same text. Reading sqlite_sequence shows an AUTOINCREMENT counter that moved
  // even if the rows it numbered are gone again.
  std::string text;
  for (const char* table : {"t_configdata", "t_profile_data", "t_text_data", "t_key_macro_data", "t_key_otherdata",
                            "t_macro_data", "t_macrorecord", "t_light_data", "sqlite_sequence"}) {
    text += std::string(table) + ":\n";
    for (const auto& row : raw.Query(std::string("SELECT * FROM ") + table + " ORDER BY rowid")) {
      for (const std::string& column : row) text += column + "|";
      text += "\n";
    }
  }
  return text;
}

// The default condition "1" fires the trigger for every row. A narrower one refuses only some
// writes: with "NEW.status = 1" an UPDATE setting status 0 still passes and only the one setting 1
// fails. The fixed name lets the loop below drop it with one statement.
std::string Refuse(const std::string& when, const std::string& table, const std::string& condition = "1") {
  return "CREATE TRIGGER refuse BEFORE " + when + " ON " + table + " WHEN " + condition +
         " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
}

}  // namespace

class StoreFailures : public StoreOperations {
 protected:
  // Every case starts from the same state: one saved key assignment and profile 3 active. That
  // gives a failed button write a row it could damage and a failed activation an active profile it
  // could clear.
  void SetUp() override {
    StoreOperations::SetUp();
    ASSERT_EQ(Load(), 1);
    ASSERT_GT(store.SaveKeyAssignment(Assignment(1, 2, 7)), 0);
    ASSERT_TRUE(store.SetActiveProfile(3));
  }
};

TEST_F(StoreFailures, AFailedWriteReportsItAndChangesNothing) {
  struct Case {
    const char* what;
    std::string trigger;  // empty: the write fails without help
    std::function<bool(ConfigStore&)> failsAsDocumented;
  };
  const Case cases[] = {
      {"key of a missing profile", "", [](ConfigStore& s) { return !s.SetConfigValue(99, u"dpi_index", u"3"); }},
      {"new key of a missing profile", "", [](ConfigStore& s) { return !s.SetConfigValue(99, u"brand_new", u"3"); }},
      {"key update refused", Refuse("UPDATE", "t_configdata"),
       [](ConfigStore& s) { return !s.SetConfigValue(1, u"dpi_index", u"3"); }},
      {"added key refused", Refuse("INSERT", "t_configdata"),
       [](ConfigStore& s) { return !s.SetConfigValue(1, u"brand_new", u"3"); }},
      {"activate a missing profile", "", [](ConfigStore& s) { return !s.SetActiveProfile(99); }},
      {"activation refused after the clear", Refuse("UPDATE", "t_profile_data", "NEW.status = 1"),
       [](ConfigStore& s) { return !s.SetActiveProfile(2); }},
      {"clear refused", Refuse("UPDATE", "t_profile_data", "NEW.status = 0"),
       [](ConfigStore& s) { return !s.SetActiveProfile(2); }},
      {"button removal refused", Refuse("DELETE", "t_key_macro_data"),
       [](ConfigStore& s) { return s.SaveKeyAssignment(Assignment(1, 2, 8)) == -1; }},
      {"button reset refused", Refuse("DELETE", "t_key_macro_data"),
       [](ConfigStore& s) { return s.SaveKeyAssignment(Assignment(1, 2, 0)) == -1; }},
      {"button insert refused", Refuse("INSERT", "t_key_macro_data"),
       [](ConfigStore& s) { return s.SaveKeyAssignment(Assignment(1, 2, 8)) == -1; }},
      {"profile row refused", Refuse("INSERT", "t_profile_data"),
       [](ConfigStore& s) { return s.CreateProfile(ProfileRecord{}) == 0; }},
      {"one default key refused", Refuse("INSERT", "t_configdata", "NEW.key = 'dpi_count'"),
       [](ConfigStore& s) { return s.CreateProfile(ProfileRecord{}) == 0; }},
  };
  RawDb raw(DbPath());
  // The cases share one store and one database in sequence. Each case drops its trigger before the
  // next one begins, so at most one trigger named refuse exists and the next CREATE TRIGGER never
  // clashes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.trigger.empty()) {
      ASSERT_EQ(raw.Exec(c.trigger), SQLITE_OK);
    }
    const std::string before = Snapshot(raw);
    EXPECT_TRUE(c.failsAsDocumented(store));
    EXPECT_EQ(Snapshot(raw), before);
    // Besides leaving the rows untouched, a failed write must not leave the store's connection
    // inside a transaction. Otherwise its later writes would stay uncommitted.
    EXPECT_TRUE(StoreHoldsNoTransaction());
    ASSERT_EQ(raw.Exec("DROP TRIGGER IF EXISTS refuse"), SQLITE_OK);
  }
  // After all three activation failures (missing profile, refused set, refused clear) the profile
  // chosen in SetUp is still the active one.
  EXPECT_EQ(store.GetActiveProfile(), 3);
}

TEST_F(StoreFailures, AnOpenThatCannotApplyItsKeyLeavesNothingOpen) {
  // The store is closed first so that the descriptor count below sees only what SQLiteDB's failed
  // Open left behind.
  ASSERT_TRUE(store.Close());
  SQLiteDB db;
  EXPECT_FALSE(db.Open(DbPath().c_str(), "secret", SQLiteDB::kOpenExisting));
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(OpenDescriptorsOf(DbPath()), 0);
  // A second Open on the same file succeeds, so the failed attempt left the file usable and the
  // object reusable.
  EXPECT_TRUE(db.Open(DbPath().c_str(), "", SQLiteDB::kOpenExisting));
  EXPECT_TRUE(db.IsOpen());
}
