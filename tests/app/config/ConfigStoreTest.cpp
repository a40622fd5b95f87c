/*
 * Tests ConfigStore's file and profile handling. A new database gets four profiles with forty
 * default configuration keys each. Also covered are resetting and restoring defaults, per-profile
 * config values, the single active-profile flag, language-dependent profile names, and switching,
 * closing and reopening the per-model database file. kDefaultKeys lists the expected rows in write
 * order, with the value a new profile gets and the value ResetConfig writes, and the tests compare
 * these against raw rows read through a separate RawDb connection. LanguageGuard restores the
 * process-wide language id.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/config/ConfigStore.h"
#include "app/config/Language.h"
#include "tests/app/config/RawDb.h"
#include "tests/app/config/StoreOperations.h"

using Nuvex::CString;
using TestSupport::Assignment;
using TestSupport::Event;
using TestSupport::EventValues;
using TestSupport::OpenDescriptorsOf;
using TestSupport::RawDb;
using TestSupport::Rows;
using TestSupport::StoreOperations;
using TestSupport::Utf8;
using TestSupport::Wide;
using Zorvane::ConfigStore;
using Zorvane::KeyAssignment;
using Zorvane::Language;
using Zorvane::LightModeRecord;
using Zorvane::MacroRecord;
using Zorvane::ProfileRecord;
using Zorvane::TextRecord;

namespace {

// One expected row of t_configdata.
struct DefaultKey {
  const char* key;
  const char* created;  // what a new profile gets
  const char* reset;    // what ResetConfig writes; null: not reset
};

// Every profile's configuration keys, in the order their rows are written.
constexpr DefaultKey kDefaultKeys[] = {
    {"version", "1.0.1", nullptr},
    {"lightmode", "3", "3"},
    {"sleep_light", "1", "1"},
    {"deep_sleep", "60", "60"},
    {"light_sleep", "60", "60"},
    {"move_wakeup", "0", "0"},
    {"move_closelight", "1", "1"},
    {"report_rate", "2", "2"},
    {"report_count", "7", "7"},
    {"report_flag", "15", "15"},
    {"button_respondtime", "1", "1"},
    {"sensor_flag", "53", "53"},
    {"liftoff_height", "1", "1"},
    {"scroll_flag", "1", "1"},
    {"e-sports_flag", "0", "0"},
    {"highspeed_mode", "0", "0"},
    {"leftbtn_lock", "1", "1"},
    {"dpi_flag", "5", "4"},
    {"dpi_index", "1", "1"},
    {"dpi_count", "7", "7"},
    {"dpi_group0_value", "800", "800"},
    {"dpi_group1_value", "1200", "1200"},
    {"dpi_group2_value", "1600", "1600"},
    {"dpi_group3_value", "2400", "3200"},
    {"dpi_group4_value", "5000", "5000"},
    {"dpi_group5_value", "12000", "12000"},
    {"dpi_group6_value", "24000", "24000"},
    {"dpi_group0_rgb", "255", "255"},
    {"dpi_group1_rgb", "16776960", "16776960"},
    {"dpi_group2_rgb", "65535", "65535"},
    {"dpi_group3_rgb", "13353215", "13353215"},
    {"dpi_group4_rgb", "65280", "65280"},
    {"dpi_group5_rgb", "16711935", "16711935"},
    {"dpi_group6_rgb", "16711680", "16711680"},
    {"notify_dpi", "1", "1"},
    {"notify_light", "1", "1"},
    {"notify_devsleep", "1", "1"},
    {"notify_reporterate", "1", "1"},
    {"notify_lowbattery", "1", "1"},
    {"notify_fardistance", "1", "1"},
};

// The language id is process-wide; tests that change it put it back.
class LanguageGuard {
 public:
  // Saves the language id in force at construction and restores it on destruction, so a
  // SetLanguageId call inside the test's scope ends with the test.
  LanguageGuard() : old_(Language::GetLanguageId()) {}
  ~LanguageGuard() { Language::SetLanguageId(old_); }

 private:
  int old_;
};

}  // namespace

// The fixture's store has already created the file at DbPath. LoadProfiles passes only the active
// profile's name to the callback and returns that profile's number.
TEST_F(StoreOperations, FirstStartCreatesFourProfilesWithTheFirstActive) {
  EXPECT_TRUE(std::filesystem::is_regular_file(DbPath()));
  EXPECT_EQ(store.OpenPath(), DbPath());
  EXPECT_TRUE(store.IsOpen());

  // The names are text 61 of the language and the number: " 1" without a
  // language file. English shows either form unchanged.
  LanguageGuard guard;
  Language::SetLanguageId(1033);
  const std::string word = Utf8(Language::GetText(61));
  std::vector<std::string> shown;
  EXPECT_EQ(store.LoadProfiles([&](const CString& name) { shown.push_back(Utf8(name)); }), 1);
  EXPECT_EQ(shown, std::vector<std::string>{word + " 1"});

  std::vector<ProfileRecord> profiles;
  ASSERT_EQ(store.ListProfiles(profiles), 4);
  ASSERT_EQ(profiles.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(profiles[i].profile, i + 1);
    EXPECT_EQ(Utf8(profiles[i].name), word + " " + std::to_string(i + 1));
    EXPECT_TRUE(profiles[i].app.IsEmpty());
    EXPECT_EQ(profiles[i].type, 0);
    EXPECT_EQ(profiles[i].status, i == 0 ? 1 : 0);
  }
  EXPECT_EQ(store.GetActiveProfile(), 1);

  RawDb raw(DbPath());
  // Forty rows per profile matches the forty entries of kDefaultKeys.
  Rows perProfile = {{"1", "40"}, {"2", "40"}, {"3", "40"}, {"4", "40"}};
  EXPECT_EQ(raw.Query("SELECT profile, COUNT(*) FROM t_configdata GROUP BY profile ORDER BY profile"), perProfile);

  // Loading again finds the profiles and adds nothing.
  EXPECT_EQ(Load(), 1);
  // Four profiles × 40 keys = 160 rows after the second Load, so nothing was duplicated.
  EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM t_profile_data"), "4");
  EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM t_configdata"), "160");
}

// LoadProfiles returns the active profile. When no row is active, it marks profile 1, or the first
// remaining profile (2 here) if profile 1 is gone.
TEST_F(StoreOperations, LoadProfilesShowsTheActiveProfileAndRepairsAFileWithoutOne) {
  ASSERT_EQ(Load(), 1);
  ASSERT_TRUE(store.RenameProfile(3, u"Work"));
  ASSERT_TRUE(store.SetActiveProfile(3));
  std::vector<std::string> shown;
  EXPECT_EQ(store.LoadProfiles([&](const CString& name) { shown.push_back(Utf8(name)); }), 3);
  EXPECT_EQ(shown, std::vector<std::string>{"Work"});

  RawDb raw(DbPath());
  ASSERT_EQ(raw.Exec("UPDATE t_profile_data SET status = 0"), SQLITE_OK);
  // This Load repairs a file whose statuses are all 0 by making profile 1 active again.
  EXPECT_EQ(Load(), 1);
  EXPECT_EQ(store.GetActiveProfile(), 1);

  // Without profile 1 the first remaining profile takes the flag.
  ASSERT_EQ(raw.Exec("DELETE FROM t_profile_data WHERE profile = 1"), SQLITE_OK);
  shown.clear();
  EXPECT_EQ(store.LoadProfiles([&](const CString& name) { shown.push_back(Utf8(name)); }), 2);
  EXPECT_EQ(raw.Query("SELECT profile FROM t_profile_data WHERE status = 1"), (Rows{{"2"}}));
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(StoreOperations, ANewProfileGetsTheFortyDefaultKeysInOrder) {
  int profile = NewProfile();
  ASSERT_GT(profile, 0);

  Rows expected;
  for (const auto& key : kDefaultKeys) expected.push_back({key.key, key.created});
  RawDb raw(DbPath());
  // ORDER BY config_id gives write order, which must equal the order of kDefaultKeys.
  EXPECT_EQ(raw.Query("SELECT key, value FROM t_configdata WHERE profile = " + std::to_string(profile) +
                      " ORDER BY config_id"),
            expected);

  for (const auto& key : kDefaultKeys) {
    CString value;
    EXPECT_TRUE(store.GetConfigValue(profile, Wide(key.key), value)) << key.key;
    EXPECT_EQ(Utf8(value), key.created) << key.key;
  }
}

TEST_F(StoreOperations, ResetWritesTheResetValuesButLeavesVersionAndOtherProfiles) {
  int profile = NewProfile();
  int other = NewProfile();
  ASSERT_GT(other, profile);
  // Every key is first set to -7 so the result shows which keys the reset rewrote.
  for (const auto& key : kDefaultKeys) ASSERT_TRUE(store.SetConfigValue(profile, Wide(key.key), u"-7")) << key.key;
  ASSERT_TRUE(store.SetConfigValue(other, u"dpi_flag", u"9"));

  store.ResetConfig(profile);

  Rows expected;
  // A key with a null reset entry, such as version, is expected to keep -7.
  for (const auto& key : kDefaultKeys) expected.push_back({key.key, key.reset ? key.reset : "-7"});
  RawDb raw(DbPath());
  EXPECT_EQ(raw.Query("SELECT key, value FROM t_configdata WHERE profile = " + std::to_string(profile) +
                      " ORDER BY config_id"),
            expected);
  CString value;
  ASSERT_TRUE(store.GetConfigValue(other, u"dpi_flag", value));
  EXPECT_EQ(Utf8(value), "9");

  // The two keys in which a reset and a new profile differ.
  int fresh = NewProfile();
  ASSERT_TRUE(store.GetConfigValue(fresh, u"dpi_flag", value));
  EXPECT_EQ(Utf8(value), "5");
  ASSERT_TRUE(store.GetConfigValue(fresh, u"dpi_group3_value", value));
  EXPECT_EQ(Utf8(value), "2400");
  store.ResetConfig(fresh);
  ASSERT_TRUE(store.GetConfigValue(fresh, u"dpi_flag", value));
  EXPECT_EQ(Utf8(value), "4");
  ASSERT_TRUE(store.GetConfigValue(fresh, u"dpi_group3_value", value));
  EXPECT_EQ(Utf8(value), "3200");
  ASSERT_TRUE(store.GetConfigValue(fresh, u"version", value));
  EXPECT_EQ(Utf8(value), "1.0.1");
}

// RestoreDefaults(1) deletes profile 1's buttons and writes its reset values. It leaves other
// profiles' buttons, light modes, macros with their events, texts and key-other rows.
TEST_F(StoreOperations, RestoreDefaultsClearsTheProfilesButtonsAndKeysOnly) {
  ASSERT_EQ(Load(), 1);
  ASSERT_GT(store.SaveKeyAssignment(Assignment(1, 0, 5)), 0);
  ASSERT_GT(store.SaveKeyAssignment(Assignment(1, 4, 6)), 0);
  ASSERT_GT(store.SaveKeyAssignment(Assignment(2, 0, 7)), 0);
  LightModeRecord light;
  light.profile = 1;
  light.mode = 2;
  ASSERT_GT(store.AddLightMode(light), 0);
  ASSERT_TRUE(store.SetActiveLightMode(1, 2));
  int macro = store.AddMacro(u"Macro");
  ASSERT_GT(macro, 0);
  ASSERT_TRUE(store.SaveMacroEvents({Event(macro, 1, 30), Event(macro, 2, 31)}));
  TextRecord text;
  text.name = u"Snippet";
  text.content = u"Hello";
  ASSERT_GT(store.AddText(text), 0);
  int other = store.AddKeyOther(u"Editor", u"/usr/bin/editor", 9);
  ASSERT_GT(other, 0);
  ASSERT_TRUE(store.SetConfigValue(1, u"dpi_flag", u"1"));
  ASSERT_TRUE(store.SetConfigValue(1, u"report_rate", u"5"));

  store.RestoreDefaults(1);

  std::vector<KeyAssignment> keys;
  EXPECT_EQ(store.ListKeyAssignments(1, keys), 0);
  EXPECT_EQ(store.ListKeyAssignments(2, keys), 1);
  CString value;
  ASSERT_TRUE(store.GetConfigValue(1, u"dpi_flag", value));
  // 4 and 2 are the reset values of dpi_flag and report_rate in kDefaultKeys.
  EXPECT_EQ(Utf8(value), "4");
  ASSERT_TRUE(store.GetConfigValue(1, u"report_rate", value));
  EXPECT_EQ(Utf8(value), "2");

  EXPECT_EQ(store.CountLightModes(1), 1);
  EXPECT_EQ(store.GetActiveLightMode(1), 2);
  std::vector<MacroRecord> macros;
  EXPECT_EQ(store.ListMacros(macros), 1);
  EXPECT_EQ(EventValues(store, macro), (std::vector<int>{30, 31}));
  std::vector<TextRecord> texts;
  EXPECT_EQ(store.ListTexts(texts), 1);
  CString desc, param;
  int type = 0;
  EXPECT_TRUE(store.GetKeyOther(other, desc, param, type));
  EXPECT_EQ(Utf8(param), "/usr/bin/editor");
}

// Values are stored per profile, so profile 3 still has its default 1. A missing key or profile
// returns false and clears the output.
TEST_F(StoreOperations, ConfigValuesArePerProfileAndAMissingKeyReadsEmpty) {
  ASSERT_EQ(Load(), 1);
  const std::string unicode = "配置 \xF0\x9F\x98\x80 Grüße";
  ASSERT_TRUE(store.SetConfigValue(1, u"dpi_index", Wide(unicode)));
  ASSERT_TRUE(store.SetConfigValue(2, u"dpi_index", u"3"));
  CString value;
  ASSERT_TRUE(store.GetConfigValue(1, u"dpi_index", value));
  EXPECT_EQ(Utf8(value), unicode);
  ASSERT_TRUE(store.GetConfigValue(2, u"dpi_index", value));
  EXPECT_EQ(Utf8(value), "3");
  ASSERT_TRUE(store.GetConfigValue(3, u"dpi_index", value));
  EXPECT_EQ(Utf8(value), "1");

  value = u"stale";
  EXPECT_FALSE(store.GetConfigValue(1, u"no_such_key", value));
  EXPECT_TRUE(value.IsEmpty());
  value = u"stale";
  EXPECT_FALSE(store.GetConfigValue(99, u"dpi_index", value));
  EXPECT_TRUE(value.IsEmpty());
}

// A file written before a key existed lacks its row; the value must not be
// lost, but nothing may be written for a profile that does not exist, and
// that write reports failure.
TEST_F(StoreOperations, SettingAKeyTheProfileLacksAddsItsRowOnlyForAnExistingProfile) {
  ASSERT_EQ(Load(), 1);
  RawDb raw(DbPath());
  // Removing one row reproduces such an older file.
  ASSERT_EQ(raw.Exec("DELETE FROM t_configdata WHERE profile = 2 AND key = 'notify_fardistance'"), SQLITE_OK);
  CString value;
  EXPECT_FALSE(store.GetConfigValue(2, u"notify_fardistance", value));

  // Setting the missing key adds its row, and a second set updates that row, leaving one row and
  // 40 in total for profile 2.
  EXPECT_TRUE(store.SetConfigValue(2, u"notify_fardistance", u"0"));
  ASSERT_TRUE(store.GetConfigValue(2, u"notify_fardistance", value));
  EXPECT_EQ(Utf8(value), "0");
  EXPECT_TRUE(store.SetConfigValue(2, u"notify_fardistance", u"1"));
  EXPECT_EQ(raw.Query("SELECT value FROM t_configdata WHERE profile = 2 AND key = 'notify_fardistance'"),
            (Rows{{"1"}}));
  EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM t_configdata WHERE profile = 2"), "40");

  // Even a key outside kDefaultKeys gets a row for an existing profile.
  EXPECT_TRUE(store.SetConfigValue(1, u"brand_new", u"x"));
  EXPECT_EQ(raw.Query("SELECT profile, key, value FROM t_configdata WHERE key = 'brand_new'"),
            (Rows{{"1", "brand_new", "x"}}));

  // Profile 99 does not exist, so both updating a known key and adding a new one fail and write
  // nothing.
  EXPECT_FALSE(store.SetConfigValue(99, u"dpi_index", u"3"));
  EXPECT_FALSE(store.SetConfigValue(99, u"brand_new", u"y"));
  EXPECT_EQ(raw.Scalar("SELECT COUNT(*) FROM t_configdata WHERE profile = 99"), "0");
  EXPECT_FALSE(store.GetConfigValue(99, u"dpi_index", value));
}

TEST_F(StoreOperations, SwitchingProfilesLeavesExactlyOneActive) {
  ASSERT_EQ(Load(), 1);
  RawDb raw(DbPath());
  // SetActiveProfile must clear status on every other row, even when all profiles are marked
  // active.
  ASSERT_EQ(raw.Exec("UPDATE t_profile_data SET status = 1"), SQLITE_OK);  // a damaged file

  const std::string active = "SELECT profile FROM t_profile_data WHERE status = 1";
  EXPECT_TRUE(store.SetActiveProfile(3));
  EXPECT_EQ(raw.Query(active), (Rows{{"3"}}));
  EXPECT_EQ(store.GetActiveProfile(), 3);
  EXPECT_TRUE(store.SetActiveProfile(4));
  EXPECT_EQ(raw.Query(active), (Rows{{"4"}}));

  // A new profile never arrives active, whatever its record says.
  ProfileRecord record;
  record.name = u"New";
  record.status = 1;
  record.type = 5;
  // The new profile takes the next number, 5, and its status and type are written as 0, whatever
  // the record holds.
  int created = store.CreateProfile(record);
  ASSERT_EQ(created, 5);
  EXPECT_EQ(raw.Query(active), (Rows{{"4"}}));
  EXPECT_EQ(raw.Query("SELECT name, status, type FROM t_profile_data WHERE profile = 5"), (Rows{{"New", "0", "0"}}));
}

// Names are translated only when read. Under 1033, profile 2 reads as "Profile  2" in every
// reader; under 2052 the stored text comes back, and the raw row keeps what was written.
TEST_F(StoreOperations, ProfileNamesAreShownInTheLanguageInForce) {
  LanguageGuard guard;
  ASSERT_EQ(Load(), 1);
  ASSERT_TRUE(store.RenameProfile(2, Wide("配置 2")));
  ASSERT_TRUE(store.SetActiveProfile(2));

  Language::SetLanguageId(1033);
  CString name;
  ASSERT_TRUE(store.GetProfileName(2, name));
  EXPECT_EQ(Utf8(name), "Profile  2");
  std::vector<ProfileRecord> list;
  ASSERT_EQ(store.ListProfiles(list), 4);
  EXPECT_EQ(Utf8(list[1].name), "Profile  2");
  std::vector<std::string> shown;
  EXPECT_EQ(store.LoadProfiles([&](const CString& text) { shown.push_back(Utf8(text)); }), 2);
  EXPECT_EQ(shown, std::vector<std::string>{"Profile  2"});

  Language::SetLanguageId(2052);
  ASSERT_TRUE(store.GetProfileName(2, name));
  EXPECT_EQ(Utf8(name), "配置 2");

  RawDb raw(DbPath());
  EXPECT_EQ(raw.Scalar("SELECT name FROM t_profile_data WHERE profile = 2"), "配置 2");  // stored as written

  name = u"stale";
  // An unknown profile fails and clears the output.
  EXPECT_FALSE(store.GetProfileName(99, name));
  EXPECT_TRUE(name.IsEmpty());
}

// OpenForDevice opens db/<model>_data.db under the given folder and first closes the previous
// file, as the descriptor counts show.
TEST_F(StoreOperations, SwitchingToAnotherModelClosesTheFirstFile) {
  ASSERT_EQ(Load(), 1);
  ASSERT_TRUE(store.SetConfigValue(1, u"dpi_index", u"4"));
  EXPECT_GT(OpenDescriptorsOf(DbPath()), 0);

  const std::string otherPath = temp / "db/M200_data.db";
  ASSERT_TRUE(store.OpenForDevice(temp.Path(), u"M200"));
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.OpenPath(), otherPath);
  EXPECT_EQ(OpenDescriptorsOf(DbPath()), 0);
  EXPECT_GT(OpenDescriptorsOf(otherPath), 0);

  CString value;
  EXPECT_FALSE(store.GetConfigValue(1, u"dpi_index", value));  // the new file has no profiles yet
  ASSERT_EQ(Load(), 1);
  ASSERT_TRUE(store.GetConfigValue(1, u"dpi_index", value));
  EXPECT_EQ(Utf8(value), "1");

  // Reopening M100 returns to the first file with its earlier value 4.
  ASSERT_TRUE(store.OpenForDevice(temp.Path(), u"M100"));
  EXPECT_EQ(OpenDescriptorsOf(otherPath), 0);
  ASSERT_TRUE(store.GetConfigValue(1, u"dpi_index", value));
  EXPECT_EQ(Utf8(value), "4");
}

// Opening the same model again keeps a single descriptor, so the file is not opened twice.
TEST_F(StoreOperations, OpeningTheOpenFileAgainSucceeds) {
  ASSERT_EQ(Load(), 1);
  EXPECT_TRUE(store.OpenForDevice(temp.Path(), u"M100"));
  EXPECT_TRUE(store.OpenForDevice(temp.Path(), u"M100"));
  EXPECT_TRUE(store.IsOpen());
  EXPECT_EQ(store.OpenPath(), DbPath());
  EXPECT_EQ(OpenDescriptorsOf(DbPath()), 1);
  EXPECT_TRUE(store.SetConfigValue(1, u"dpi_index", u"2"));
  CString value;
  ASSERT_TRUE(store.GetConfigValue(1, u"dpi_index", value));
  EXPECT_EQ(Utf8(value), "2");
}

// A folder that does not exist makes the open fail without creating it. The old file is closed
// anyway, so reads fail until an open succeeds.
TEST_F(StoreOperations, AFailedSwitchLeavesNoFileOpen) {
  ASSERT_EQ(Load(), 1);
  EXPECT_FALSE(store.OpenForDevice(temp / "absent", u"M200"));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(OpenDescriptorsOf(DbPath()), 0);
  CString value;
  EXPECT_FALSE(store.GetConfigValue(1, u"dpi_index", value));
  EXPECT_FALSE(std::filesystem::exists(temp / "absent"));

  ASSERT_TRUE(store.OpenForDevice(temp.Path(), u"M100"));
  EXPECT_TRUE(store.GetConfigValue(1, u"dpi_index", value));
}

// Close releases the descriptor, and a second Close with nothing open still returns true.
TEST_F(StoreOperations, CloseReleasesTheFile) {
  ASSERT_EQ(Load(), 1);
  EXPECT_TRUE(store.Close());
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(OpenDescriptorsOf(DbPath()), 0);
  CString value;
  EXPECT_FALSE(store.GetConfigValue(1, u"dpi_index", value));
  EXPECT_TRUE(store.Close());  // nothing open
  ASSERT_TRUE(store.OpenForDevice(temp.Path(), u"M100"));
  EXPECT_TRUE(store.GetConfigValue(1, u"dpi_index", value));
}

// A model name containing ../ is refused, and as with any failed open the earlier file is closed.
TEST_F(StoreOperations, AModelNameLeadingOutOfTheFolderIsRefusedAndLeavesNoFileOpen) {
  ASSERT_EQ(Load(), 1);
  EXPECT_FALSE(store.OpenForDevice(temp.Path(), u"../M100"));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(OpenDescriptorsOf(DbPath()), 0);
  CString value;
  EXPECT_FALSE(store.GetConfigValue(1, u"dpi_index", value));
}

TEST_F(StoreOperations, TextsHoldingU0000ReadBackWhole) {
  ASSERT_EQ(Load(), 1);
  // The explicit length 3 keeps the embedded U+0000, and all three code units read back, so the
  // store does not stop at the NUL.
  CString withNul(u"a\0b", 3);
  ASSERT_TRUE(store.SetConfigValue(1, u"version", withNul));
  CString value;
  ASSERT_TRUE(store.GetConfigValue(1, u"version", value));
  EXPECT_EQ(value.GetLength(), 3);
  EXPECT_EQ(value, withNul);
}
