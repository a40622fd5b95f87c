/*
 * Exercises ConfigStore's record tables through the StoreOperations fixture, which provides a
 * store on a temporary database file. The tables covered are key assignments, key-other
 * parameters, text snippets, light modes, macros and their events. Each test writes through the
 * store and reads back both through the store and through a separate RawDb connection on the same
 * file, so the stored rows are checked and not only the store's view. Several tests make event
 * inserts fail to show that batch writes store nothing. Atomically groups calls into one unit that
 * commits only when its callback returns true.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "app/config/ConfigStore.h"
#include "tests/app/config/RawDb.h"
#include "tests/app/config/StoreOperations.h"

using Nuvex::CString;
using TestSupport::Assignment;
using TestSupport::Event;
using TestSupport::EventValues;
using TestSupport::kRefuse666;
using TestSupport::RawDb;
using TestSupport::Rows;
using TestSupport::StoreOperations;
using TestSupport::Utf8;
using TestSupport::Wide;
using Zorvane::ConfigStore;
using Zorvane::KeyAssignment;
using Zorvane::LightModeRecord;
using Zorvane::MacroEventRecord;
using Zorvane::MacroRecord;
using Zorvane::ProfileRecord;
using Zorvane::TextRecord;

// A button is identified by profile, Fn layer and key code. Saving again for the same triple
// replaces its row, while a different layer, button or profile gets a row of its own.
TEST_F(StoreOperations, SavingAnAssignmentReplacesTheButtonsRow) {
  KeyAssignment first = Assignment(1, 2, 7);
  int firstId = store.SaveKeyAssignment(first);
  ASSERT_GT(firstId, 0);
  KeyAssignment read;
  ASSERT_TRUE(store.GetKeyAssignment(1, 2, read));
  EXPECT_EQ(read.key_id, firstId);
  EXPECT_EQ(read.profile, 1);
  EXPECT_EQ(read.fn_layer, 0);
  EXPECT_EQ(read.key_code, 2);
  // The fields not passed to Assignment come back with the helper's fixed values, which shows that
  // every column round-trips.
  EXPECT_EQ(read.layout_value, 0x12);
  EXPECT_EQ(Utf8(read.layout_desc), "Layout");
  EXPECT_EQ(read.macro_type, 3);
  EXPECT_EQ(read.macro_value, 7);
  EXPECT_EQ(read.macro_value2, 0);
  EXPECT_EQ(read.macro_value3, 6);
  EXPECT_EQ(Utf8(read.macro_desc), "Label");

  // The fourth argument sets macro_value2. The non-ASCII label checks that text is stored as UTF-8
  // and read back intact.
  KeyAssignment second = Assignment(1, 2, 8, 4);
  second.macro_desc = Wide("Einfügen");
  int secondId = store.SaveKeyAssignment(second);
  // Replacing creates a new row rather than updating the old one, so the id grows.
  EXPECT_GT(secondId, firstId);
  std::vector<KeyAssignment> list;
  ASSERT_EQ(store.ListKeyAssignments(1, list), 1);
  EXPECT_EQ(list[0].key_id, secondId);
  EXPECT_EQ(list[0].macro_value, 8);
  EXPECT_EQ(list[0].macro_value2, 4);
  EXPECT_EQ(Utf8(list[0].macro_desc), "Einfügen");

  // Other buttons, other profiles and other layers have rows of their own.
  ASSERT_GT(store.SaveKeyAssignment(Assignment(1, 3, 9)), 0);
  ASSERT_GT(store.SaveKeyAssignment(Assignment(2, 2, 10)), 0);
  KeyAssignment layer1 = Assignment(1, 2, 11);
  layer1.fn_layer = 1;
  ASSERT_GT(store.SaveKeyAssignment(layer1), 0);
  // Profile 1 now has three rows, yet the list holds two: the layer-1 row of button 2 is not among
  // those listed. GetKeyAssignment still returns the layer-0 value 8.
  EXPECT_EQ(store.ListKeyAssignments(1, list), 2);
  EXPECT_EQ(store.ListKeyAssignments(2, list), 1);
  ASSERT_TRUE(store.GetKeyAssignment(1, 2, read));
  EXPECT_EQ(read.macro_value, 8);
  // The raw rows show that both layers of button 2 exist separately: layer 0 holds 8 and layer 1
  // holds 11.
  RawDb raw(DbPath());
  EXPECT_EQ(raw.Query("SELECT fn_layer, macro_value FROM t_key_macro_data WHERE profile = 1 AND key_code = 2 "
                      "ORDER BY fn_layer"),
            (Rows{{"0", "8"}, {"1", "11"}}));
}

// Each case first stores 42/42 so there is a row to remove. A save with both macro values zero
// deletes the row and returns 0. Any nonzero value, including -1, is stored.
TEST_F(StoreOperations, AnAssignmentWithoutMacroValuesOnlyRemovesTheRow) {
  struct Case {
    int macroValue, macroValue2;
    bool stored;
  };
  const Case cases[] = {{0, 0, false}, {5, 0, true}, {0, 5, true}, {-1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.macroValue << "/" << c.macroValue2);
    ASSERT_GT(store.SaveKeyAssignment(Assignment(1, 4, 42, 42)), 0);
    int id = store.SaveKeyAssignment(Assignment(1, 4, c.macroValue, c.macroValue2));
    KeyAssignment read;
    std::vector<KeyAssignment> list;
    if (c.stored) {
      EXPECT_GT(id, 0);
      ASSERT_TRUE(store.GetKeyAssignment(1, 4, read));
      EXPECT_EQ(read.macro_value, c.macroValue);
      EXPECT_EQ(read.macro_value2, c.macroValue2);
      EXPECT_EQ(store.ListKeyAssignments(1, list), 1);
    } else {
      EXPECT_EQ(id, 0);
      EXPECT_FALSE(store.GetKeyAssignment(1, 4, read));
      EXPECT_EQ(store.ListKeyAssignments(1, list), 0);
    }
  }
}

// SetKeyLabel changes only macro_desc of one button. DeleteProfileKeys removes only the given
// profile's buttons.
TEST_F(StoreOperations, LabelsListsAndDeletingAProfilesButtons) {
  for (int code : {5, 1, 3}) ASSERT_GT(store.SaveKeyAssignment(Assignment(1, code, code + 100)), 0);
  ASSERT_GT(store.SaveKeyAssignment(Assignment(2, 1, 200)), 0);

  EXPECT_TRUE(store.SetKeyLabel(1, 3, Wide("Копировать")));
  KeyAssignment read;
  ASSERT_TRUE(store.GetKeyAssignment(1, 3, read));
  EXPECT_EQ(Utf8(read.macro_desc), "Копировать");
  EXPECT_EQ(read.macro_value, 103);
  ASSERT_TRUE(store.GetKeyAssignment(1, 5, read));
  EXPECT_EQ(Utf8(read.macro_desc), "Label");

  // The list replaces what the vector held and comes in insertion order.
  std::vector<KeyAssignment> list(3);
  ASSERT_EQ(store.ListKeyAssignments(1, list), 3);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].key_code, 5);
  EXPECT_EQ(list[1].key_code, 1);
  EXPECT_EQ(list[2].key_code, 3);
  // Ids rise with each insert, so the list follows the save order 5, 1, 3 rather than the key
  // codes.
  EXPECT_LT(list[0].key_id, list[1].key_id);
  EXPECT_LT(list[1].key_id, list[2].key_id);

  EXPECT_TRUE(store.DeleteProfileKeys(1));
  EXPECT_EQ(store.ListKeyAssignments(1, list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(store.ListKeyAssignments(2, list), 1);
}

// An id with no row still returns true and leaves desc, param and type untouched. A miss therefore
// cannot be told from the return value alone.
TEST_F(StoreOperations, KeyOtherParametersAndAMissingIdLeavesTheOutputs) {
  int program = store.AddKeyOther(u"Editor", Wide("/opt/редактор"), 9);
  int address = store.AddKeyOther(u"Site", u"https://example.org", 10);
  ASSERT_GT(program, 0);
  ASSERT_GT(address, program);

  CString desc, param;
  int type = 0;
  EXPECT_TRUE(store.GetKeyOther(program, desc, param, type));
  EXPECT_EQ(Utf8(desc), "Editor");
  EXPECT_EQ(Utf8(param), "/opt/редактор");
  EXPECT_EQ(type, 9);

  desc = u"keep";
  param = u"keep too";
  type = 77;
  EXPECT_TRUE(store.GetKeyOther(address + 100, desc, param, type));
  EXPECT_EQ(Utf8(desc), "keep");
  EXPECT_EQ(Utf8(param), "keep too");
  EXPECT_EQ(type, 77);
}

TEST_F(StoreOperations, TextSnippetsRoundTrip) {
  TextRecord record;
  record.name = u"Greeting";
  // The content mixes non-ASCII letters, CJK text, a four-byte UTF-8 character and a newline.
  record.content = Wide("Grüße 配置 \xF0\x9F\x98\x80\nzweite Zeile");
  // These type and status values are not kept: the list below reads both back as 0.
  record.type = 3;
  record.status = 4;
  int first = store.AddText(record);
  ASSERT_GT(first, 0);
  record.name = u"Second";
  int second = store.AddText(record);
  ASSERT_GT(second, first);

  CString text;
  ASSERT_TRUE(store.GetTextName(first, text));
  EXPECT_EQ(Utf8(text), "Greeting");
  ASSERT_TRUE(store.GetTextContent(first, text));
  EXPECT_EQ(Utf8(text), "Grüße 配置 \xF0\x9F\x98\x80\nzweite Zeile");

  EXPECT_TRUE(store.RenameText(first, u"Hello"));
  // Empty content is accepted and reads back empty.
  EXPECT_TRUE(store.SetTextContent(first, u""));
  std::vector<TextRecord> list;
  ASSERT_EQ(store.ListTexts(list), 2);
  EXPECT_EQ(list[0].text_id, first);
  EXPECT_EQ(Utf8(list[0].name), "Hello");
  EXPECT_TRUE(list[0].content.IsEmpty());
  EXPECT_EQ(list[0].type, 0);  // always written 0
  EXPECT_EQ(list[0].status, 0);
  EXPECT_EQ(list[1].text_id, second);

  // After the delete, GetTextName fails and clears its output. GetKeyOther, by contrast, leaves
  // its outputs alone on a miss.
  EXPECT_TRUE(store.DeleteText(first));
  text = u"stale";
  EXPECT_FALSE(store.GetTextName(first, text));
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(store.ListTexts(list), 1);
}

// The rows are written directly with invalid UTF-8 bytes or NULL columns. Every reader turns bad
// bytes into U+FFFD and NULL into empty text instead of failing.
TEST_F(StoreOperations, MalformedUtf8ReadsWithReplacementCharactersAndNullReadsEmpty) {
  ASSERT_EQ(Load(), 1);
  {
    RawDb raw(DbPath());
    // The literal is split so that \xFF ends before B; as one literal, the hex escape would
    // swallow the B.
    raw.Query("INSERT INTO t_text_data(name, status, content, type) VALUES (?, 0, NULL, 0)", {"A\xFF"
                                                                                              "B"});
    // This literal is split for the same reason: 7 is a hex digit and would join the \xFE escape.
    raw.Query("UPDATE t_configdata SET value = ? WHERE profile = 1 AND key = 'dpi_index'", {"\xFE"
                                                                                            "7"});
    raw.Query("UPDATE t_profile_data SET name = ? WHERE profile = 2", {"P\xFF"});
    // The reads below expect each of these directly inserted rows at id 1.
    ASSERT_EQ(raw.Exec("INSERT INTO t_key_otherdata(macro_desc, param, type) VALUES (NULL, NULL, 9)"), SQLITE_OK);
    ASSERT_EQ(raw.Exec("INSERT INTO t_macro_data(name, play_type, play_times, delay_type, delay_time) "
                       "VALUES (NULL, 0, 1, 1, 0)"),
              SQLITE_OK);
  }

  CString text;
  ASSERT_TRUE(store.GetTextName(1, text));
  EXPECT_EQ(Utf8(text), "A\uFFFDB");
  text = u"stale";
  // NULL content counts as success with empty text, and it clears the stale value.
  EXPECT_TRUE(store.GetTextContent(1, text));
  EXPECT_TRUE(text.IsEmpty());
  std::vector<TextRecord> texts;
  ASSERT_EQ(store.ListTexts(texts), 1);
  EXPECT_EQ(Utf8(texts[0].name), "A\uFFFDB");
  EXPECT_TRUE(texts[0].content.IsEmpty());

  ASSERT_TRUE(store.GetConfigValue(1, u"dpi_index", text));
  EXPECT_EQ(Utf8(text), "\uFFFD7");
  ASSERT_TRUE(store.GetProfileName(2, text));
  EXPECT_EQ(Utf8(text), "P\uFFFD");

  CString desc = u"x", param = u"y";
  int type = 0;
  // The NULL columns come back empty while the non-NULL type is still delivered.
  EXPECT_TRUE(store.GetKeyOther(1, desc, param, type));
  EXPECT_TRUE(desc.IsEmpty());
  EXPECT_TRUE(param.IsEmpty());
  EXPECT_EQ(type, 9);

  MacroRecord macro;
  macro.name = u"stale";
  ASSERT_TRUE(store.GetMacro(1, macro));
  EXPECT_TRUE(macro.name.IsEmpty());
  EXPECT_EQ(macro.play_times, 1);
}

// Each profile has at most one status-1 light mode. GetActiveLightMode returns that mode, or 0
// when none is active, so an active mode 0 can only be told from none through the raw rows.
TEST_F(StoreOperations, OneActiveLightModePerProfileAndModeZeroReadsAsNone) {
  for (int mode : {0, 1, 2}) {
    LightModeRecord record;
    record.profile = 1;
    record.name = u"Mode";
    record.mode = mode;
    ASSERT_GT(store.AddLightMode(record), 0);
  }
  LightModeRecord otherProfile;
  otherProfile.profile = 2;
  otherProfile.mode = 1;
  otherProfile.status = 1;
  // Profile 2's active mode must stay 1 while profile 1 switches.
  ASSERT_GT(store.AddLightMode(otherProfile), 0);

  EXPECT_EQ(store.CountLightModes(1), 3);
  EXPECT_EQ(store.CountLightModes(3), 0);
  EXPECT_EQ(store.GetActiveLightMode(1), 0);  // none active
  EXPECT_EQ(store.GetActiveLightMode(2), 1);

  RawDb raw(DbPath());
  const std::string activeRows = "SELECT mode FROM t_light_data WHERE profile = 1 AND status = 1";
  // Making mode 2 active leaves it the only status-1 row of profile 1.
  EXPECT_TRUE(store.SetActiveLightMode(1, 2));
  EXPECT_EQ(store.GetActiveLightMode(1), 2);
  EXPECT_EQ(raw.Query(activeRows), (Rows{{"2"}}));

  EXPECT_TRUE(store.SetActiveLightMode(1, 0));
  EXPECT_EQ(store.GetActiveLightMode(1), 0);  // mode 0 active reads like none
  EXPECT_EQ(raw.Query(activeRows), (Rows{{"0"}}));
  EXPECT_EQ(store.GetActiveLightMode(2), 1);
}

// UpdateLightMode finds the row by profile and mode and overwrites only the display settings. The
// light_id, profile, name, mode and status still read from the stored row.
TEST_F(StoreOperations, UpdatingALightModeKeepsItsNameAndStatus) {
  LightModeRecord record;
  record.profile = 1;
  record.name = u"Wave";
  record.mode = 3;
  record.brightness = 1;
  record.status = 1;
  int id = store.AddLightMode(record);
  ASSERT_GT(id, 0);

  LightModeRecord change;
  // These fields differ from the stored row to show that the update ignores them.
  change.light_id = id + 50;
  change.profile = 7;
  change.name = u"Other";
  change.mode = 9;
  change.brightness = 9;
  change.speed = 8;
  change.direction = 7;
  change.colorful = 6;
  change.colorindex = 5;
  change.color_value = 0xABCDEF;
  change.config_func = 4;
  change.reserved = 2;
  change.status = 0;
  EXPECT_TRUE(store.UpdateLightMode(1, 3, change));

  LightModeRecord read;
  ASSERT_TRUE(store.GetLightMode(1, 3, read));
  EXPECT_EQ(read.light_id, id);
  EXPECT_EQ(read.profile, 1);
  EXPECT_EQ(Utf8(read.name), "Wave");
  EXPECT_EQ(read.mode, 3);
  EXPECT_EQ(read.brightness, 9);
  EXPECT_EQ(read.speed, 8);
  EXPECT_EQ(read.direction, 7);
  EXPECT_EQ(read.colorful, 6);
  EXPECT_EQ(read.colorindex, 5);
  EXPECT_EQ(read.color_value, 0xABCDEF);
  EXPECT_EQ(read.config_func, 4);
  EXPECT_EQ(read.reserved, 2);
  EXPECT_EQ(read.status, 1);

  std::vector<LightModeRecord> list;
  ASSERT_EQ(store.ListLightModes(1, list), 1);
  EXPECT_EQ(list[0].color_value, 0xABCDEF);
  EXPECT_EQ(Utf8(list[0].name), "Wave");
  // No row has mode 4, and profile 2 has no modes at all.
  EXPECT_FALSE(store.GetLightMode(1, 4, read));
  EXPECT_EQ(store.ListLightModes(2, list), 0);
}

// AddMacro applies default play settings, while AddMacroWithValues and UpdateMacro take all of
// them from the record.
TEST_F(StoreOperations, MacrosStoreTheirPlaySettings) {
  int plain = store.AddMacro(u"Plain");
  ASSERT_GT(plain, 0);
  MacroRecord read;
  ASSERT_TRUE(store.GetMacro(plain, read));
  EXPECT_EQ(read.macro_id, plain);
  EXPECT_EQ(Utf8(read.name), "Plain");
  EXPECT_EQ(read.play_type, 0);
  EXPECT_EQ(read.play_times, 1);
  EXPECT_EQ(read.delay_type, 1);
  EXPECT_EQ(read.delay_time, 0);

  MacroRecord values;
  values.name = u"Burst";
  values.play_type = 2;
  values.play_times = 5;
  values.delay_type = 0;
  values.delay_time = 30;
  int burst = store.AddMacroWithValues(values);
  ASSERT_GT(burst, plain);

  // Renaming keeps the play settings: list[0].play_times still reads 1 below.
  EXPECT_TRUE(store.RenameMacro(plain, Wide("Übung")));
  values.name = u"Burst 2";
  values.play_times = 9;
  EXPECT_TRUE(store.UpdateMacro(burst, values));

  std::vector<MacroRecord> list;
  ASSERT_EQ(store.ListMacros(list), 2);
  EXPECT_EQ(list[0].macro_id, plain);
  EXPECT_EQ(Utf8(list[0].name), "Übung");
  EXPECT_EQ(list[0].play_times, 1);
  EXPECT_EQ(list[1].macro_id, burst);
  EXPECT_EQ(Utf8(list[1].name), "Burst 2");
  EXPECT_EQ(list[1].play_type, 2);
  EXPECT_EQ(list[1].play_times, 9);
  EXPECT_EQ(list[1].delay_type, 0);
  EXPECT_EQ(list[1].delay_time, 30);

  // An id with no macro returns false.
  EXPECT_FALSE(store.GetMacro(burst + 10, read));
}

// Events are saved out of order and mixed across macros. Each macro's list comes back sorted by
// record_index, and deleting a macro also removes its events.
TEST_F(StoreOperations, EventsComeInRecordIndexOrderAndGoWithTheirMacro) {
  int first = store.AddMacro(u"First");
  int second = store.AddMacro(u"Second");
  ASSERT_TRUE(
      store.SaveMacroEvents({Event(first, 3, 13), Event(first, 1, 11), Event(second, 1, 21), Event(first, 2, 12)}));

  std::vector<MacroEventRecord> events;
  ASSERT_EQ(store.ListMacroEvents(first, events), 3);
  // Traced from these checks, Event(macro, index, value) yields delay 10 × index, type 1 and desc
  // "event". For example, index 2 gives value 12 and delay 20.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].macro_id, first);
    EXPECT_EQ(events[i].record_index, i + 1);
    EXPECT_EQ(events[i].value, 11 + i);
    EXPECT_EQ(events[i].delay_time, 10 * (i + 1));
    EXPECT_EQ(events[i].type, 1);
    EXPECT_EQ(Utf8(events[i].desc), "event");
    EXPECT_GT(events[i].record_id, 0);
  }
  // Index 0 sorts before the saved 1 to 3, so the values read 10, 11, 12, 13.
  EXPECT_GT(store.AddMacroEvent(Event(first, 0, 10)), 0);
  EXPECT_EQ(EventValues(store, first), (std::vector<int>{10, 11, 12, 13}));
  EXPECT_EQ(EventValues(store, second), (std::vector<int>{21}));

  EXPECT_TRUE(store.DeleteMacro(first));
  MacroRecord macro;
  EXPECT_FALSE(store.GetMacro(first, macro));
  EXPECT_EQ(store.ListMacroEvents(first, events), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(EventValues(store, second), (std::vector<int>{21}));
  // Deleting a macro that does not exist still reports success.
  EXPECT_TRUE(store.DeleteMacro(first));  // no such macro any more
  EXPECT_TRUE(store.DeleteMacro(9999));

  // DeleteMacroEvents clears only the events; the macro row stays.
  EXPECT_TRUE(store.DeleteMacroEvents(second));
  EXPECT_EQ(store.ListMacroEvents(second, events), 0);
  EXPECT_TRUE(store.GetMacro(second, macro));
}

// Once kRefuse666 has run on a second connection, any event with value 666 fails to insert. The
// whole batch is undone, other macros' events stay, and no transaction is left open, so the next
// save works.
TEST_F(StoreOperations, AFailingEventInsertStoresNoneOfTheBatch) {
  int macro = store.AddMacro(u"Macro");
  int other = store.AddMacro(u"Other");
  ASSERT_TRUE(store.SaveMacroEvents({Event(other, 1, 1), Event(other, 2, 2)}));
  {
    RawDb raw(DbPath());
    ASSERT_EQ(raw.Exec(kRefuse666), SQLITE_OK);
  }

  EXPECT_FALSE(store.SaveMacroEvents({Event(macro, 1, 1), Event(macro, 2, 666), Event(macro, 3, 3)}));
  EXPECT_TRUE(EventValues(store, macro).empty());
  EXPECT_EQ(EventValues(store, other), (std::vector<int>{1, 2}));
  EXPECT_TRUE(StoreHoldsNoTransaction());

  EXPECT_TRUE(store.SaveMacroEvents({Event(macro, 1, 1), Event(macro, 2, 2)}));
  EXPECT_EQ(EventValues(store, macro), (std::vector<int>{1, 2}));
  EXPECT_TRUE(StoreHoldsNoTransaction());
}

// ReplaceMacroEvents removes a macro's events and inserts the new ones as one unit. On failure the
// old rows survive with their original record_ids, so they were never deleted and reinserted.
TEST_F(StoreOperations, ReplacingEventsIsAllOrNothing) {
  int macro = store.AddMacro(u"Macro");
  int other = store.AddMacro(u"Other");
  ASSERT_TRUE(store.SaveMacroEvents({Event(macro, 1, 1), Event(macro, 2, 2), Event(macro, 3, 3), Event(other, 1, 9)}));

  EXPECT_TRUE(store.ReplaceMacroEvents(macro, {Event(macro, 1, 10), Event(macro, 2, 20)}));
  EXPECT_EQ(EventValues(store, macro), (std::vector<int>{10, 20}));
  EXPECT_EQ(EventValues(store, other), (std::vector<int>{9}));
  std::vector<MacroEventRecord> before;
  ASSERT_EQ(store.ListMacroEvents(macro, before), 2);

  {
    RawDb raw(DbPath());
    ASSERT_EQ(raw.Exec(kRefuse666), SQLITE_OK);
  }
  EXPECT_FALSE(store.ReplaceMacroEvents(macro, {Event(macro, 1, 30), Event(macro, 2, 666)}));
  std::vector<MacroEventRecord> after;
  ASSERT_EQ(store.ListMacroEvents(macro, after), 2);
  EXPECT_EQ(after[0].record_id, before[0].record_id);
  EXPECT_EQ(after[0].value, 10);
  EXPECT_EQ(after[1].record_id, before[1].record_id);
  EXPECT_EQ(after[1].value, 20);
  EXPECT_EQ(EventValues(store, other), (std::vector<int>{9}));
  EXPECT_TRUE(StoreHoldsNoTransaction());

  // An empty replacement succeeds and just clears the events.
  EXPECT_TRUE(store.ReplaceMacroEvents(macro, {}));
  EXPECT_TRUE(EventValues(store, macro).empty());
}

// Atomically runs the callback in one transaction. It rolls back every write when the callback
// returns false, including added config rows, a new profile, a key row, events and a macro
// deletion. It commits all of them when the callback returns true.
TEST_F(StoreOperations, AtomicallyUndoesEveryWriteOfFailedWork) {
  ASSERT_EQ(Load(), 1);
  int macro = store.AddMacro(u"Macro");
  auto work = [&] {
    store.SetConfigValue(1, u"dpi_index", u"5");
    store.SetConfigValue(1, u"added_key", u"x");  // a row the profile lacked
    // ProfileRecord{} adds a fifth profile to the four that Load created.
    store.CreateProfile(ProfileRecord{});
    store.SaveKeyAssignment(Assignment(1, 2, 7));
    store.SaveMacroEvents({Event(macro, 1, 1)});
    store.DeleteMacro(macro);
  };

  EXPECT_FALSE(store.Atomically([&] {
    work();
    return false;
  }));
  CString value;
  ASSERT_TRUE(store.GetConfigValue(1, u"dpi_index", value));
  // Load gave dpi_index its default 1, and the rollback restores it.
  EXPECT_EQ(Utf8(value), "1");
  EXPECT_FALSE(store.GetConfigValue(1, u"added_key", value));
  std::vector<ProfileRecord> profiles;
  EXPECT_EQ(store.ListProfiles(profiles), 4);
  std::vector<KeyAssignment> keys;
  EXPECT_EQ(store.ListKeyAssignments(1, keys), 0);
  MacroRecord record;
  EXPECT_TRUE(store.GetMacro(macro, record));
  EXPECT_TRUE(EventValues(store, macro).empty());
  EXPECT_TRUE(StoreHoldsNoTransaction());

  EXPECT_TRUE(store.Atomically([&] {
    work();
    return true;
  }));
  ASSERT_TRUE(store.GetConfigValue(1, u"dpi_index", value));
  EXPECT_EQ(Utf8(value), "5");
  EXPECT_TRUE(store.GetConfigValue(1, u"added_key", value));
  EXPECT_EQ(store.ListProfiles(profiles), 5);
  EXPECT_EQ(store.ListKeyAssignments(1, keys), 1);
  EXPECT_FALSE(store.GetMacro(macro, record));
  EXPECT_TRUE(StoreHoldsNoTransaction());
}

// An operation that undoes its own writes inside larger work undoes only
// those: the rest of the work is kept when the work succeeds.
TEST_F(StoreOperations, AFailedOperationInsideAtomicWorkUndoesOnlyItself) {
  ASSERT_EQ(Load(), 1);
  int macro = store.AddMacro(u"Macro");
  ASSERT_TRUE(store.SaveMacroEvents({Event(macro, 1, 1)}));
  {
    RawDb raw(DbPath());
    ASSERT_EQ(raw.Exec(kRefuse666), SQLITE_OK);
  }
  bool saved = true, replaced = true;
  EXPECT_TRUE(store.Atomically([&] {
    store.SetConfigValue(1, u"dpi_index", u"6");
    // The valid event 2 is undone together with the failing event 3, and the replace keeps event
    // 1, so only value 1 remains below.
    saved = store.SaveMacroEvents({Event(macro, 2, 2), Event(macro, 3, 666)});
    replaced = store.ReplaceMacroEvents(macro, {Event(macro, 1, 666)});
    store.RenameMacro(macro, u"Renamed");
    return true;
  }));
  EXPECT_FALSE(saved);
  EXPECT_FALSE(replaced);
  CString value;
  ASSERT_TRUE(store.GetConfigValue(1, u"dpi_index", value));
  EXPECT_EQ(Utf8(value), "6");
  EXPECT_EQ(EventValues(store, macro), (std::vector<int>{1}));
  MacroRecord record;
  ASSERT_TRUE(store.GetMacro(macro, record));
  EXPECT_EQ(Utf8(record.name), "Renamed");
  EXPECT_TRUE(StoreHoldsNoTransaction());

  // A default-constructed store has no file open, and Atomically then returns false.
  ConfigStore closed;
  EXPECT_FALSE(closed.Atomically([] { return true; }));
}
