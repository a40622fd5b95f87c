/*
 * Tests ProfileExchange, which exports one profile of a ConfigStore to an XML file and imports
 * such a file into a profile. The ProfileFiles fixture opens a store for a device model in a
 * temporary data folder with language id 1033 set and expects one loaded profile. The second
 * constructor argument decides whether lighting is exchanged: with false the Lightitems section is
 * skipped. The tests check the exact export bytes, the round trip, which file sections replace
 * stored data, that every imported number is taken only as canonical decimal text in its range,
 * and that unreadable or half-failed imports leave the profile as it was.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "app/config/ConfigStore.h"
#include "app/config/Language.h"
#include "app/config/ProfileExchange.h"
#include "platform/Paths.h"
#include "tests/support/TempFolder.h"

using Nuvex::CString;
using TestSupport::ReadFile;
using TestSupport::TempFolder;
using TestSupport::WriteFile;
using Zorvane::ConfigStore;
using Zorvane::KeyAssignment;
using Zorvane::LightModeRecord;
using Zorvane::ProfileExchange;

namespace {

// The result of GetConfigValue is not checked; the test compares only the text that comes back.
CString Value(ConfigStore& store, int profile, const char16_t* key) {
  CString value;
  store.GetConfigValue(profile, key, value);
  return value;
}

// macro_value3 is left at its default; the export layout shows it as 0.
KeyAssignment Key(int profile, int code, int type, int value, int value2, const char16_t* desc) {
  KeyAssignment key;
  key.profile = profile;
  key.key_code = code;
  key.macro_type = type;
  key.macro_value = value;
  key.macro_value2 = value2;
  key.macro_desc = desc;
  return key;
}

// Flattens the list in the order ListKeyAssignments gives it, one
// "code:type/value/value2/value3/desc " entry each with a trailing space. For example,
// "2:8/1/0/0/Off " means one key, and comparing these strings also checks the order.
std::string Keys(ConfigStore& store, int profile) {
  std::vector<KeyAssignment> keys;
  store.ListKeyAssignments(profile, keys);
  std::string text;
  for (const auto& k : keys)
    text += std::to_string(k.key_code) + ":" + std::to_string(k.macro_type) + "/" + std::to_string(k.macro_value) +
            "/" + std::to_string(k.macro_value2) + "/" + std::to_string(k.macro_value3) + "/" + k.macro_desc.ToUtf8() +
            " ";
  return text;
}

}  // namespace

class ProfileFiles : public testing::Test {
 protected:
  TempFolder data;
  // Declared after data, so the store is destroyed before the temporary folder it lives in is
  // removed.
  ConfigStore store;

  void SetUp() override {
    Zorvane::Language::SetLanguageId(1033);
    // The db folder must exist before OpenForDevice opens the store inside the data folder.
    ASSERT_TRUE(Platform::CreateFolderTree(data / "db"));
    ASSERT_TRUE(store.OpenForDevice(data.Path(), u"model"));
    ASSERT_EQ(store.LoadProfiles(nullptr), 1);
  }
  // Adds modes 0 to 2 with brightness 10 to 12 and config_func 77; the round-trip test relies on
  // 77 surviving an import that does not carry it.
  void AddLights(int profile) {
    for (int mode = 0; mode < 3; ++mode) {
      LightModeRecord light;
      light.profile = profile;
      light.name = u"mode";
      light.mode = mode;
      light.brightness = 10 + mode;
      light.config_func = 77;
      ASSERT_NE(store.AddLightMode(light), 0);
    }
  }
};

TEST_F(ProfileFiles, ExportLayoutIsExact) {
  ASSERT_NE(store.SaveKeyAssignment(Key(1, 3, 2, 4, 1, u"Ctrl + A & <b>")), 0);
  std::string path = data / "profile.xml";
  ASSERT_TRUE(ProfileExchange(store, false).ExportProfile(1, path));
  // Exact bytes, with CRLF line ends and &, < and > escaped in attributes. The DPI stages and
  // Mouse values are those a fresh profile holds, and e-sports_flag is the file's name for the
  // stored highspeed_mode.
  EXPECT_EQ(ReadFile(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<profile>\r\n"
            "<profileinfo name=\"Profile 1\">\r\n"
            "<keyitems>\r\n"
            "<item key_code=\"3\" macro_type=\"2\" macro_value=\"4\" macro_value2=\"1\" macro_value3=\"0\" "
            "macro_desc=\"Ctrl + A &amp; &lt;b&gt;\"/>\r\n"
            "</keyitems>\r\n"
            "<Mouse_DPI dpi_flag=\"5\" dpi_index=\"1\" dpi_count=\"7\">\r\n"
            "<DPI1 value=\"800\" color=\"255\"/>\r\n"
            "<DPI2 value=\"1200\" color=\"16776960\"/>\r\n"
            "<DPI3 value=\"1600\" color=\"65535\"/>\r\n"
            "<DPI4 value=\"2400\" color=\"13353215\"/>\r\n"
            "<DPI5 value=\"5000\" color=\"65280\"/>\r\n"
            "</Mouse_DPI>\r\n"
            "<Mouse>\r\n"
            "<button_respondtime value=\"1\"/>\r\n"
            "<report_rate value=\"2\"/>\r\n"
            "<sensor_flag value=\"53\"/>\r\n"
            "<liftoff_height value=\"1\"/>\r\n"
            "<scroll_flag value=\"1\"/>\r\n"
            "<e-sports_flag value=\"0\"/>\r\n"
            "<leftbtn_lock value=\"1\"/>\r\n"
            "</Mouse>\r\n"
            "</profileinfo>\r\n"
            "</profile>\r\n");
}

TEST_F(ProfileFiles, RoundTripRestoresEverySection) {
  AddLights(1);
  ASSERT_TRUE(store.SetActiveLightMode(1, 2));
  ASSERT_NE(store.SaveKeyAssignment(Key(1, 0, 2, 4, 1, u"Ctrl + A")), 0);
  ASSERT_NE(store.SaveKeyAssignment(Key(1, 5, 5, 3, 2, u"Macro")), 0);
  ASSERT_TRUE(store.SetConfigValue(1, u"dpi_group4_value", u"6400"));
  ASSERT_TRUE(store.SetConfigValue(1, u"highspeed_mode", u"1"));
  LightModeRecord light;
  ASSERT_TRUE(store.GetLightMode(1, 1, light));
  light.speed = 4;
  light.color_value = 0x123456;
  ASSERT_TRUE(store.UpdateLightMode(1, 1, light));
  std::string before = Keys(store, 1);
  std::string path = data / "profile.xml";
  // With true, Lightitems are written and read back, so the light speed and colour can be checked
  // after import.
  ProfileExchange exchange(store, true);
  ASSERT_TRUE(exchange.ExportProfile(1, path));

  // Everything changed in between comes back from the file.
  ASSERT_NE(store.SaveKeyAssignment(Key(1, 7, 1, 2, 0, u"Middle")), 0);
  ASSERT_TRUE(store.SetConfigValue(1, u"dpi_group4_value", u"800"));
  ASSERT_TRUE(store.SetConfigValue(1, u"highspeed_mode", u"0"));
  ASSERT_TRUE(store.SetActiveLightMode(1, 0));
  ASSERT_TRUE(store.RenameProfile(1, u"Mine"));

  ASSERT_TRUE(exchange.ImportProfile(1, path));
  EXPECT_EQ(Keys(store, 1), before);
  EXPECT_EQ(Value(store, 1, u"dpi_group4_value"), u"6400");
  EXPECT_EQ(Value(store, 1, u"highspeed_mode"), u"1");
  EXPECT_EQ(store.GetActiveLightMode(1), 2);
  ASSERT_TRUE(store.GetLightMode(1, 1, light));
  EXPECT_EQ(light.speed, 4);
  EXPECT_EQ(light.color_value, 0x123456);
  EXPECT_EQ(light.config_func, 77);  // not carried, kept
  CString name;
  store.GetProfileName(1, name);
  EXPECT_EQ(name, u"Mine");  // the profile keeps its own name
}

TEST_F(ProfileFiles, ExportTakesEverySectionFromTheExportedProfile) {
  // Profile 2 gets a dpi_count different from profile 1, so the exported text shows which profile
  // each section came from.
  ASSERT_TRUE(store.SetConfigValue(2, u"dpi_count", u"3"));
  ASSERT_TRUE(store.SetConfigValue(1, u"dpi_count", u"6"));
  ASSERT_NE(store.SaveKeyAssignment(Key(2, 1, 8, 1, 0, u"Off")), 0);
  std::string path = data / "p2.xml";
  ASSERT_TRUE(ProfileExchange(store, false).ExportProfile(2, path));
  std::string text = ReadFile(path);
  EXPECT_NE(text.find("name=\"Profile 2\""), std::string::npos);
  EXPECT_NE(text.find("dpi_count=\"3\""), std::string::npos);
  EXPECT_NE(text.find("macro_desc=\"Off\""), std::string::npos);
}

TEST_F(ProfileFiles, ButtonsAreReplacedOnlyWhenTheFileCarriesThem) {
  ASSERT_NE(store.SaveKeyAssignment(Key(1, 2, 8, 1, 0, u"Off")), 0);
  ProfileExchange exchange(store, false);
  std::string path = data / "in.xml";

  // This file has no keyitems, so the stored key stays, but the dpi_count it carries is taken.
  WriteFile(path, "<profile><profileinfo name=\"x\"><Mouse_DPI dpi_count=\"4\"/></profileinfo></profile>");
  ASSERT_TRUE(exchange.ImportProfile(1, path));
  EXPECT_EQ(Keys(store, 1), "2:8/1/0/0/Off ");
  EXPECT_EQ(Value(store, 1, u"dpi_count"), u"4");

  WriteFile(path, "<profile><profileinfo><keyitems/></profileinfo></profile>");
  ASSERT_TRUE(exchange.ImportProfile(1, path));
  EXPECT_EQ(Keys(store, 1), "");  // an empty section: every button back to its default

  // An all-zero item only removes; items are stored in file order.
  WriteFile(path,
            "<profile><profileinfo><keyitems>"
            "<item key_code=\"1\" macro_type=\"1\" macro_value=\"0\" macro_value2=\"0\"/>"
            "<item key_code=\"4\" macro_type=\"8\" macro_value=\"1\" macro_desc=\"D\"/>"
            "</keyitems></profileinfo></profile>");
  ASSERT_TRUE(exchange.ImportProfile(1, path));
  // The all-zero item for key 1 stores nothing, so only key 4 remains.
  EXPECT_EQ(Keys(store, 1), "4:8/1/0/0/D ");
}

// Each case stores a value, imports a file with only that attribute, and expects the stored value
// to remain unless the text is canonical and in range: dpi_count 1 to 7, dpi_index up to 6, and no
// leading blank.
TEST_F(ProfileFiles, ValuesTheProgramCouldNotHaveWrittenKeepTheStoredOnes) {
  struct Case {
    const char* attribute;  // in the file
    const char16_t* key;
    const char16_t* before;
    const char* written;
    const char16_t* after;
  } cases[] = {
      {"dpi_count", u"dpi_count", u"7", "3", u"3"},
      {"dpi_count", u"dpi_count", u"7", "0", u"7"},
      {"dpi_count", u"dpi_count", u"7", "8", u"7"},
      {"dpi_count", u"dpi_count", u"7", " 3", u"7"},
      {"dpi_index", u"dpi_index", u"1", "6", u"6"},
      {"dpi_index", u"dpi_index", u"1", "7", u"1"},  // beyond the 7 stages
      {"dpi_index", u"dpi_index", u"1", "-1", u"1"},
      {"dpi_flag", u"dpi_flag", u"5", "abc", u"5"},
  };
  ProfileExchange exchange(store, false);
  std::string path = data / "in.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=" + c.written);
    ASSERT_TRUE(store.SetConfigValue(1, c.key, c.before));
    WriteFile(path, std::string("<profile><profileinfo><Mouse_DPI ") + c.attribute + "=\"" + c.written +
                        "\"/></profileinfo></profile>");
    ASSERT_TRUE(exchange.ImportProfile(1, path));
    EXPECT_EQ(Value(store, 1, c.key), c.after);
  }

  // Each attribute is checked on its own. DPI1 value 0 is below 50 and DPI2 value 70000 is above
  // 24000, so the stored 800 and 1200 stay. DPI3 sits on both limits and is taken. DPI4 "1200x"
  // and colour 16777216 are refused, as are report_rate 9 and sensor_flag "x".
  WriteFile(path,
            "<profile><profileinfo><Mouse_DPI>"
            "<DPI1 value=\"0\" color=\"255\"/><DPI2 value=\"70000\" color=\"-1\"/>"
            "<DPI3 value=\"50\" color=\"16777215\"/><DPI4 value=\"1200x\" color=\"16777216\"/>"
            "</Mouse_DPI><Mouse><report_rate value=\"9\"/><sensor_flag value=\"x\"/></Mouse>"
            "</profileinfo></profile>");
  ASSERT_TRUE(store.SetConfigValue(1, u"report_rate", u"2"));
  ASSERT_TRUE(exchange.ImportProfile(1, path));
  EXPECT_EQ(Value(store, 1, u"dpi_group0_value"), u"800");
  EXPECT_EQ(Value(store, 1, u"dpi_group0_rgb"), u"255");
  EXPECT_EQ(Value(store, 1, u"dpi_group1_value"), u"1200");
  EXPECT_EQ(Value(store, 1, u"dpi_group1_rgb"), u"16776960");
  EXPECT_EQ(Value(store, 1, u"dpi_group2_value"), u"50");
  EXPECT_EQ(Value(store, 1, u"dpi_group2_rgb"), u"16777215");
  EXPECT_EQ(Value(store, 1, u"dpi_group3_value"), u"2400");
  EXPECT_EQ(Value(store, 1, u"dpi_group3_rgb"), u"13353215");
  EXPECT_EQ(Value(store, 1, u"report_rate"), u"2");
  EXPECT_EQ(Value(store, 1, u"sensor_flag"), u"53");
}

namespace {

// Texts around the ends of a range, each with whether an import takes it.
std::vector<std::pair<std::string, bool>> Candidates(int min, int max) {
  // Builds each text as a 64-bit value, so min - 1 and max + 1 cannot overflow int; only the exact
  // min and max texts are expected to be taken.
  auto text = [](long long value) { return std::to_string(value); };
  const std::string top = text(max);
  return {
      {text(min), true},  {text(max), true},   {text(min - 1LL), false}, {text(max + 1LL), false}, {" " + top, false},
      {top + " ", false}, {top + ".0", false}, {"+" + top, false},       {"0" + top, false},       {"0x" + top, false},
      {"-0", false},      {"", false},         {"99999999999", false},   {"4294967297", false},  // 2^32 + 1: wraps to 1
                                                                                                 // in 32 bits
  };
}

}  // namespace

TEST_F(ProfileFiles, EveryImportedValueIsTakenOnlyAsCanonicalTextInItsRange) {
  struct Key {
    const char16_t* key;
    int min, max;
    std::string (*file)(const std::string& value);
  };
  // Each entry names the stored key, its accepted range and the file snippet that carries it. DPI1
  // maps to dpi_group0 and DPI5 to dpi_group4.
  const Key keys[] = {
      {u"dpi_flag", 0, 255, [](const std::string& v) { return "<Mouse_DPI dpi_flag=\"" + v + "\"/>"; }},
      {u"dpi_count", 1, 7, [](const std::string& v) { return "<Mouse_DPI dpi_count=\"" + v + "\"/>"; }},
      {u"dpi_group0_value", 50, 24000,
       [](const std::string& v) { return "<Mouse_DPI><DPI1 value=\"" + v + "\"/></Mouse_DPI>"; }},
      {u"dpi_group4_rgb", 0, 0xFFFFFF,
       [](const std::string& v) { return "<Mouse_DPI><DPI5 color=\"" + v + "\"/></Mouse_DPI>"; }},
      {u"button_respondtime", 1, 50,
       [](const std::string& v) { return "<Mouse><button_respondtime value=\"" + v + "\"/></Mouse>"; }},
      {u"report_rate", 0, 3, [](const std::string& v) { return "<Mouse><report_rate value=\"" + v + "\"/></Mouse>"; }},
      {u"sensor_flag", 0, 255,
       [](const std::string& v) { return "<Mouse><sensor_flag value=\"" + v + "\"/></Mouse>"; }},
      {u"liftoff_height", 0, 1,
       [](const std::string& v) { return "<Mouse><liftoff_height value=\"" + v + "\"/></Mouse>"; }},
      {u"scroll_flag", 0, 1, [](const std::string& v) { return "<Mouse><scroll_flag value=\"" + v + "\"/></Mouse>"; }},
      {u"highspeed_mode", 0, 1,
       [](const std::string& v) { return "<Mouse><e-sports_flag value=\"" + v + "\"/></Mouse>"; }},
      {u"leftbtn_lock", 0, 1,
       [](const std::string& v) { return "<Mouse><leftbtn_lock value=\"" + v + "\"/></Mouse>"; }},
  };
  ProfileExchange exchange(store, false);
  std::string path = data / "in.xml";
  for (const Key& k : keys) {
    for (const auto& [text, taken] : Candidates(k.min, k.max)) {
      SCOPED_TRACE(CString(k.key).ToUtf8() + "=\"" + text + "\"");
      // "stored" is not a number, so any value the import writes shows up in the comparison.
      ASSERT_TRUE(store.SetConfigValue(1, k.key, u"stored"));
      WriteFile(path, "<profile><profileinfo>" + k.file(text) + "</profileinfo></profile>");
      ASSERT_TRUE(exchange.ImportProfile(1, path));
      EXPECT_EQ(Value(store, 1, k.key).ToUtf8(), taken ? text : "stored");
    }
  }
}

TEST_F(ProfileFiles, LightingLevelsAndColoursAreTakenOnlyInTheirRanges) {
  AddLights(1);
  struct Column {
    const char* attribute;
    // A member pointer lets one loop test brightness, speed and colour with the same candidate
    // texts.
    int LightModeRecord::*field;
    int max;
  };
  const Column columns[] = {
      {"brightness", &LightModeRecord::brightness, 255},
      {"speed", &LightModeRecord::speed, 255},
      {"color_value", &LightModeRecord::color_value, 0xFFFFFF},
  };
  ProfileExchange exchange(store, true);
  std::string path = data / "in.xml";
  for (const Column& c : columns) {
    for (const auto& [text, taken] : Candidates(0, c.max)) {
      SCOPED_TRACE(std::string(c.attribute) + "=\"" + text + "\"");
      LightModeRecord light;
      ASSERT_TRUE(store.GetLightMode(1, 1, light));
      // Mode 1 is reset to 77 before each import, so a refused text leaves 77. std::stoi runs only
      // on taken texts, which are plain min or max.
      light.*c.field = 77;
      ASSERT_TRUE(store.UpdateLightMode(1, 1, light));
      WriteFile(path, std::string("<profile><profileinfo><Lightitems><item light_mode=\"1\" ") + c.attribute + "=\"" +
                          text + "\"/></Lightitems></profileinfo></profile>");
      ASSERT_TRUE(exchange.ImportProfile(1, path));
      ASSERT_TRUE(store.GetLightMode(1, 1, light));
      EXPECT_EQ(light.*c.field, taken ? std::stoi(text) : 77);
    }
  }
}

TEST_F(ProfileFiles, LightingOnlyForModelsWithLightingAndOnlyForExistingModes) {
  AddLights(1);
  ASSERT_TRUE(store.SetActiveLightMode(1, 1));
  std::string path = data / "in.xml";
  WriteFile(path,
            "<profile><profileinfo><Lightitems lightmode=\"2\">"
            "<item light_mode=\"0\" brightness=\"99\"/><item light_mode=\"9\" brightness=\"98\"/>"
            "</Lightitems></profileinfo></profile>");

  // Built with false, the exchange skips the whole lighting section, so neither the active mode
  // nor brightness changes.
  ASSERT_TRUE(ProfileExchange(store, false).ImportProfile(1, path));
  EXPECT_EQ(store.GetActiveLightMode(1), 1);  // no lighting: the section is skipped

  ASSERT_TRUE(ProfileExchange(store, true).ImportProfile(1, path));
  EXPECT_EQ(store.GetActiveLightMode(1), 2);
  LightModeRecord light;
  ASSERT_TRUE(store.GetLightMode(1, 0, light));
  EXPECT_EQ(light.brightness, 99);
  // Item 0 updates the existing mode, and item 9 is ignored because no mode 9 exists.
  EXPECT_EQ(store.CountLightModes(1), 3);  // mode 9 was not made up

  // The active mode changes only to a mode the profile has, written as the
  // program writes it.
  for (const char* mode : {"9", "-1", "01", " 1", "+1", "1.0", "", "4294967297"}) {
    SCOPED_TRACE(mode);
    WriteFile(path,
              std::string("<profile><profileinfo><Lightitems lightmode=\"") + mode + "\"/></profileinfo></profile>");
    ASSERT_TRUE(ProfileExchange(store, true).ImportProfile(1, path));
    EXPECT_EQ(store.GetActiveLightMode(1), 2);
    EXPECT_EQ(store.CountLightModes(1), 3);
  }
  // Setting mode 0 active is checked through mode 0's status becoming 1.
  WriteFile(path, "<profile><profileinfo><Lightitems lightmode=\"0\"/></profileinfo></profile>");
  ASSERT_TRUE(ProfileExchange(store, true).ImportProfile(1, path));
  ASSERT_TRUE(store.GetLightMode(1, 0, light));
  EXPECT_EQ(light.status, 1);
}

TEST_F(ProfileFiles, UnreadableFilesChangeNothing) {
  ASSERT_NE(store.SaveKeyAssignment(Key(1, 2, 8, 1, 0, u"Off")), 0);
  ProfileExchange exchange(store, true);
  std::string path = data / "in.xml";
  EXPECT_FALSE(exchange.ImportProfile(1, data / "missing.xml"));
  // A missing file, an empty file, an unclosed root, the wrong root, two roots and undecodable
  // bytes each make ImportProfile return false.
  for (const char* content : {"", "<profile><keyitems/>", "<macro/>", "<profile/><profile/>", "\xff\xfe<\0p"}) {
    WriteFile(path, content);
    EXPECT_FALSE(exchange.ImportProfile(1, path)) << content;
  }
  // The key stored before all these failed imports is still the only one.
  EXPECT_EQ(Keys(store, 1), "2:8/1/0/0/Off ");
}

TEST_F(ProfileFiles, AFailureHalfWayLeavesTheProfileAsItWas) {
  ASSERT_NE(store.SaveKeyAssignment(Key(1, 2, 8, 1, 0, u"Off")), 0);
  // Make the last write of the import fail, after buttons and DPI are done.
  sqlite3* raw = nullptr;
  // Opens a second connection to the store's own database file to add a trigger. It is closed
  // before the import runs through the store.
  ASSERT_EQ(sqlite3_open(store.OpenPath().c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TRIGGER refuse BEFORE UPDATE ON t_configdata WHEN NEW.key = 'leftbtn_lock' "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);

  std::string path = data / "in.xml";
  WriteFile(path,
            "<profile><profileinfo><keyitems><item key_code=\"6\" macro_type=\"8\" macro_value=\"1\"/></keyitems>"
            "<Mouse_DPI dpi_count=\"2\"/><Mouse><leftbtn_lock value=\"0\"/></Mouse></profileinfo></profile>");
  // The key and DPI writes come before the refused leftbtn_lock update. The values below, the old
  // key, the fresh profile's dpi_count of 7 and leftbtn_lock 1, show those earlier writes were
  // undone together.
  EXPECT_FALSE(ProfileExchange(store, false).ImportProfile(1, path));
  EXPECT_EQ(Keys(store, 1), "2:8/1/0/0/Off ");
  EXPECT_EQ(Value(store, 1, u"dpi_count"), u"7");
  EXPECT_EQ(Value(store, 1, u"leftbtn_lock"), u"1");
  // The store goes on working after the undone import.
  EXPECT_TRUE(store.SetConfigValue(1, u"dpi_count", u"5"));
  EXPECT_EQ(Value(store, 1, u"dpi_count"), u"5");
}
