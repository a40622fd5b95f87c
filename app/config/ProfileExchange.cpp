/*
 * Writes one profile of the store to an XML file and applies such a file back to a profile. Export
 * walks the store in a fixed order: button rows, lighting rows when hasLighting_, the DPI keys
 * with five stages, then the performance table. It builds nested elements with AddElement,
 * EnterElement and LeaveElement. Import finds the same elements with FindElement and does every
 * store write inside store_.Atomically, whose result is the import's result. Both directions share
 * kPerformanceKeys, StageKey and DpiElement, so each element name stays paired with the same store
 * key.
 */
#include "app/config/ProfileExchange.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/config/ConfigRanges.h"
#include "app/config/ConfigStore.h"
#include "app/xml/XmlDocument.h"
#include "platform/Paths.h"
#include "toolkit/core/WideAtoi.h"

namespace Zorvane {

using Nuvex::CString;
using Nuvex::WideAtoi;

namespace {

// Set as the document's opening text before the root element is added. The CRLF puts the root on
// its own line.
constexpr char16_t kDeclaration[] = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
// Stages 0 to 4 are always carried whatever dpi_count holds, as elements DPI1 to DPI5 with keys
// dpi_group0_… to dpi_group4_….
constexpr int kStagesInFile = 5;
// The check on the lightmode attribute only asks for a non-negative int here. Whether the profile
// has that mode is decided by GetLightMode.
constexpr ConfigRanges::Range kAnyMode{0, 0x7FFFFFFF};

// The performance section: element name and the key it carries.
struct PerformanceKey {
  const char16_t* element;
  const char16_t* key;
};
// Export writes these in table order and import looks up each entry's element, so a row added here
// is carried in both directions.
constexpr PerformanceKey kPerformanceKeys[] = {
    {u"button_respondtime", u"button_respondtime"},
    {u"report_rate", u"report_rate"},
    {u"sensor_flag", u"sensor_flag"},
    {u"liftoff_height", u"liftoff_height"},
    {u"scroll_flag", u"scroll_flag"},
    {u"e-sports_flag", u"highspeed_mode"},  // the file's name differs from the key
    {u"leftbtn_lock", u"leftbtn_lock"},
};

CString Number(int value) {
  return CString().Format(u"%d", value);
}

// For example, stage 2 with "rgb" gives "dpi_group2_rgb".
CString StageKey(int stage, const char16_t* what) {
  return CString().Format(u"dpi_group%d_%s", stage, what);
}

// The file counts stages from 1: stage 0 becomes "DPI1".
CString DpiElement(int stage) {
  return CString().Format(u"DPI%d", stage + 1);
}

}  // namespace

bool ProfileExchange::ExportProfile(int profile, const std::string& path) {
  auto config = [&](const CString& key) {
    CString value;
    store_.GetConfigValue(profile, key, value);  // a key without a row is written empty
    return value;
  };
  CString name;
  // The result is not checked, so the name attribute gets whatever `name` holds afterwards. It
  // starts empty.
  store_.GetProfileName(profile, name);

  XmlDocument xml;
  xml.SetDocumentText(kDeclaration);  // a bare declaration is not a whole document; the root follows
  xml.AddElement(u"profile");
  xml.EnterElement();
  xml.AddElement(u"profileinfo");
  xml.SetAttribute(u"name", name);
  // All later sections are nested inside profileinfo, which is why the import enters profileinfo
  // before looking for them.
  xml.EnterElement();

  xml.AddElement(u"keyitems");
  xml.EnterElement();
  std::vector<KeyAssignment> keys;
  store_.ListKeyAssignments(profile, keys);
  // Only the layer-0 rows that ListKeyAssignments returns are written, and fn_layer, layout_value
  // and layout_desc are not written. On import those fields stay at KeyAssignment's defaults.
  for (const KeyAssignment& key : keys) {
    xml.AddElement(u"item");
    xml.SetAttribute(u"key_code", Number(key.key_code));
    xml.SetAttribute(u"macro_type", Number(key.macro_type));
    xml.SetAttribute(u"macro_value", Number(key.macro_value));
    xml.SetAttribute(u"macro_value2", Number(key.macro_value2));
    xml.SetAttribute(u"macro_value3", Number(key.macro_value3));
    xml.SetAttribute(u"macro_desc", key.macro_desc);
  }
  xml.LeaveElement();

  if (hasLighting_) {
    xml.AddElement(u"Lightitems");
    xml.SetAttribute(u"lightmode", Number(store_.GetActiveLightMode(profile)));
    xml.EnterElement();
    std::vector<LightModeRecord> lights;
    store_.ListLightModes(profile, lights);
    for (const LightModeRecord& light : lights) {
      xml.AddElement(u"item");
      xml.SetAttribute(u"light_mode", Number(light.mode));
      xml.SetAttribute(u"brightness", Number(light.brightness));
      xml.SetAttribute(u"speed", Number(light.speed));
      xml.SetAttribute(u"direction", Number(light.direction));
      xml.SetAttribute(u"colorful", Number(light.colorful));
      xml.SetAttribute(u"colorindex", Number(light.colorindex));
      xml.SetAttribute(u"color_value", Number(light.color_value));
    }
    xml.LeaveElement();
  }

  xml.AddElement(u"Mouse_DPI");
  // The three selection keys go on Mouse_DPI itself as attributes. The stages are its children.
  for (const char16_t* key : {u"dpi_flag", u"dpi_index", u"dpi_count"}) xml.SetAttribute(key, config(key));
  xml.EnterElement();
  for (int stage = 0; stage < kStagesInFile; ++stage) {
    xml.AddElement(DpiElement(stage));
    xml.SetAttribute(u"value", config(StageKey(stage, u"value")));
    xml.SetAttribute(u"color", config(StageKey(stage, u"rgb")));
  }
  xml.LeaveElement();

  xml.AddElement(u"Mouse");
  xml.EnterElement();
  // Each key is written under the file's element name. For example, highspeed_mode is written as
  // element e-sports_flag.
  for (const PerformanceKey& entry : kPerformanceKeys) {
    xml.AddElement(entry.element);
    xml.SetAttribute(u"value", config(entry.key));
  }
  // The result is SaveFile's alone; none of the store reads above are checked.
  return xml.SaveFile(path);
}

bool ProfileExchange::ImportProfile(int currentProfile, const std::string& path) {
  // A missing file returns false before anything is parsed or stored.
  if (!Platform::IsFile(path)) return false;
  XmlDocument xml;
  if (!xml.LoadFile(path) || !xml.FindElement(u"profile")) return false;
  xml.EnterElement();
  // Entering profileinfo makes the later lookups search its children, where the export puts them.
  // A file without profileinfo is searched at profile level.
  if (xml.FindElement(u"profileinfo")) xml.EnterElement();  // its name is not taken: the profile keeps its own

  // Each write's result is combined as "write && ok", so the write runs even after an earlier
  // failure, and one false makes the whole lambda false.
  bool applied = store_.Atomically([&] {
    bool ok = true;
    if (xml.FindElement(u"keyitems")) {
      // Only a file that carries buttons replaces them; an empty section
      // means every button back to its default.
      ok = store_.DeleteProfileKeys(currentProfile) && ok;
      xml.EnterElement();
      while (xml.FindElement(u"item")) {
        KeyAssignment key;
        key.profile = currentProfile;
        key.key_code = WideAtoi(xml.GetAttribute(u"key_code"));
        key.macro_type = WideAtoi(xml.GetAttribute(u"macro_type"));
        key.macro_value = WideAtoi(xml.GetAttribute(u"macro_value"));
        key.macro_value2 = WideAtoi(xml.GetAttribute(u"macro_value2"));
        key.macro_value3 = WideAtoi(xml.GetAttribute(u"macro_value3"));
        key.macro_desc = xml.GetAttribute(u"macro_desc");
        // SaveKeyAssignment returns 0 for an item whose first two macro values are zero, which
        // counts as success; only -1 fails.
        ok = store_.SaveKeyAssignment(key) >= 0 && ok;
      }
      xml.LeaveElement();
    }

    // Values that reach the mouse are taken only when the program itself
    // could have written them; anything else keeps the stored value.
    if (hasLighting_ && xml.FindElement(u"Lightitems")) {
      CString mode = xml.GetAttribute(u"lightmode");
      LightModeRecord active;
      // The active mode changes only when the text parses within range and the profile already has
      // that mode. The stored row's mode is what gets written.
      if (ConfigRanges::IsCanonical(mode, kAnyMode) && store_.GetLightMode(currentProfile, WideAtoi(mode), active))
        ok = store_.SetActiveLightMode(currentProfile, active.mode) && ok;
      xml.EnterElement();
      while (xml.FindElement(u"item")) {
        LightModeRecord light;
        // Items naming a mode the profile does not have are skipped, so an import never adds
        // lighting rows.
        if (!store_.GetLightMode(currentProfile, WideAtoi(xml.GetAttribute(u"light_mode")), light)) continue;
        auto take = [&](const char16_t* attribute, ConfigRanges::Range range, int& field) {
          CString value = xml.GetAttribute(attribute);
          // A value that fails the check leaves the field as it was read from the store.
          if (ConfigRanges::IsCanonical(value, range)) field = WideAtoi(value);
        };
        take(u"brightness", ConfigRanges::kLightLevel, light.brightness);
        take(u"speed", ConfigRanges::kLightLevel, light.speed);
        take(u"color_value", ConfigRanges::kColour, light.color_value);
        // These three are stored as WideAtoi parses them, with no range check.
        light.direction = WideAtoi(xml.GetAttribute(u"direction"));
        light.colorful = WideAtoi(xml.GetAttribute(u"colorful"));
        light.colorindex = WideAtoi(xml.GetAttribute(u"colorindex"));
        ok = store_.UpdateLightMode(currentProfile, light.mode, light) && ok;
      }
      xml.LeaveElement();
    }

    auto setChecked = [&](const CString& key, const CString& value, ConfigRanges::Range range) {
      if (ConfigRanges::IsCanonical(value, range)) ok = store_.SetConfigValue(currentProfile, key, value) && ok;
    };
    auto setKey = [&](const CString& key, const CString& value) {
      // A key with no range in ConfigRanges is never stored, whatever the file says.
      if (std::optional<ConfigRanges::Range> range = ConfigRanges::ForKey(key.View())) setChecked(key, value, *range);
    };
    if (xml.FindElement(u"Mouse_DPI")) {
      setKey(u"dpi_flag", xml.GetAttribute(u"dpi_flag"));
      // dpi_count is stored before it is read back below. So the index check uses the file's count
      // when that count passed, and the stored one otherwise.
      setKey(u"dpi_count", xml.GetAttribute(u"dpi_count"));
      CString count;
      store_.GetConfigValue(currentProfile, u"dpi_count", count);
      // A stored count the mouse would not take still allows no index past its last stage.
      int stages = std::min(WideAtoi(count), ConfigRanges::kDpiCount.max);
      setChecked(u"dpi_index", xml.GetAttribute(u"dpi_index"), {0, stages - 1});
      xml.EnterElement();
      for (int stage = 0; stage < kStagesInFile; ++stage) {
        // A missing stage element leaves that stage's stored value and colour unchanged.
        if (!xml.FindElement(DpiElement(stage))) continue;
        setKey(StageKey(stage, u"value"), xml.GetAttribute(u"value"));
        setKey(StageKey(stage, u"rgb"), xml.GetAttribute(u"color"));
      }
      xml.LeaveElement();
    }

    if (xml.FindElement(u"Mouse")) {
      xml.EnterElement();
      for (const PerformanceKey& entry : kPerformanceKeys) {
        // A performance element missing from the file leaves its key as stored.
        if (xml.FindElement(entry.element)) setKey(entry.key, xml.GetAttribute(u"value"));
      }
      xml.LeaveElement();
    }
    return ok;
  });
  return applied;
}

}  // namespace Zorvane
