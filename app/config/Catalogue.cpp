/*
 * Loads the catalogue of supported mice from "config.xml" and the selected model's device file,
 * and feeds what it reads to a CatalogueHost (device list, button labels, USB identities) and to
 * the ConfigStore (which database is open). LoadCatalogue reads the model and mode lists,
 * publishes them, then calls LoadModel. LoadModel picks the model by stored device type, opens its
 * database and reads its picture, lighting flag and default buttons. Each list and value is
 * published under mutex_, and the accessors hand out copies, so other threads see either the old
 * set or the new one.
 */
#include "app/config/Catalogue.h"

#include <climits>
#include <cstdio>

#include "app/config/ConfigStore.h"
#include "app/config/Language.h"
#include "app/config/RegistrySettings.h"
#include "app/xml/XmlDocument.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/WideAtoi.h"

namespace Zorvane {

using Nuvex::CString;
using Nuvex::WideAtoi;

namespace {

// Used by LoadModel when the stored device type is below 1.
constexpr int kDefaultDeviceType = 101;
// Language text id of the prefix in the "%s: v%s" version label.
constexpr int kVersionLabelText = 17;

// The whole text up to `separator` (removed from `rest`), or 0 and the rest
// left whole when there is none.
int TakeNumber(CString& rest, char16_t separator) {
  int at = rest.Find(separator);
  if (at < 0) return 0;
  int value = WideAtoi(rest.Left(at));
  rest = rest.Mid(at + 1);
  return value;
}

}  // namespace

// store_ is a reference, so the ConfigStore must outlive the catalogue.
Catalogue::Catalogue(std::string programFolder, std::string dataFolder, ConfigStore& store)
    : programFolder_(std::move(programFolder)), dataFolder_(std::move(dataFolder)), store_(store) {}

// Callers use the three numbers as two points sharing the y value c. For example, "10#40#25" gives
// a=10, b=40, c=25, and "5" gives a=0, b=0, c=5.
void Catalogue::ParseRect(const CString& text, int& a, int& b, int& c) {
  CString rest = text;
  a = TakeNumber(rest, u'#');
  b = TakeNumber(rest, u'#');
  c = WideAtoi(rest);
}

// Leading spaces and tabs are skipped, and reading stops at the first non-hex character. For
// example, "0x1A2b" reads 4096+2560+32+11 = 6699, and "12zz" reads 0x12 = 18.
int Catalogue::ParseHex(const CString& text) {
  std::u16string_view digits = text.View();
  while (!digits.empty() && (digits.front() == u' ' || digits.front() == u'\t')) digits.remove_prefix(1);
  if (digits.size() >= 2 && digits[0] == u'0' && (digits[1] == u'x' || digits[1] == u'X')) digits.remove_prefix(2);
  long long value = 0;
  for (char16_t ch : digits) {
    int digit;
    if (ch >= u'0' && ch <= u'9') {
      digit = ch - u'0';
    } else if (ch >= u'a' && ch <= u'f') {
      digit = ch - u'a' + 10;
    } else if (ch >= u'A' && ch <= u'F') {
      digit = ch - u'A' + 10;
    } else {
      break;
    }
    value = value * 16 + digit;
    // Checked after each digit, so the long long never grows past one more hex digit beyond
    // INT_MAX.
    if (value > INT_MAX) return INT_MAX;  // saturate like every other number the program reads
  }
  return static_cast<int>(value);
}

void Catalogue::LoadCatalogue(CatalogueHost& host) {
  std::vector<CatalogueEntry> models, modes;
  SoftwareInfo software;
  host.ClearDeviceList();
  host.ClearSupportedDevices();

  XmlDocument xml;
  // If loading or entering the file fails, everything is skipped. The empty lists are still
  // published below, and LoadModel then finds no model.
  if (xml.LoadFile(programFolder_ + "/config.xml") && xml.FindElement(u"config") && xml.EnterElement()) {
    if (xml.FindElement(u"device") && xml.EnterElement()) {
      // Each mouse is added to models before its modes are read, so its own entry carries no mode
      // fields.
      while (xml.FindElement(u"mouse")) {
        CatalogueEntry entry;
        entry.name = xml.GetAttribute(u"name");
        entry.deviceType = WideAtoi(xml.GetAttribute(u"device_type"));
        entry.modelKey = xml.GetAttribute(u"device_attr");
        // Kept with the skin's backslashes; the image loader turns them into '/'.
        entry.imagePath = CString::FromUtf8(programFolder_) + u"/skins/" + Nuvex::Manager::GetTheme() + u"device\\" +
                          xml.GetAttribute(u"image");
        models.push_back(entry);
        host.AddDeviceToList(entry.name, entry.deviceType, entry.imagePath);
        // A mouse with no child elements stays listed but registers no USB identity; continue is
        // used because nothing was entered that needs leaving.
        if (!xml.EnterElement()) continue;
        while (xml.FindElement(u"mode")) {
          // entry is reused across the modes of one mouse: the model fields stay, and every mode
          // field is overwritten, so one mode's values never leak into the next.
          entry.modeValue = WideAtoi(xml.GetAttribute(u"value"));
          entry.description = xml.GetAttribute(u"desc");
          entry.vendorId = ParseHex(xml.GetAttribute(u"vid"));
          entry.productId = ParseHex(xml.GetAttribute(u"pid"));
          entry.hidInterface = xml.GetAttribute(u"hid_interface");
          modes.push_back(entry);
          host.RegisterSupported({entry.vendorId, entry.productId, entry.deviceType, entry.modeValue});
        }
        xml.LeaveElement();
      }
      xml.LeaveElement();
    }
    if (xml.FindElement(u"software")) {
      software.caption = xml.GetAttribute(u"caption");
      software.version = xml.GetAttribute(u"version");
      host.SetVersionLabel(CString().Format(u"%s: v%s", Language::GetText(kVersionLabelText), software.version));
      if (xml.EnterElement()) {
        if (xml.FindElement(u"website")) software.website = xml.GetAttribute(u"url");
        if (xml.FindElement(u"store")) software.store = xml.GetAttribute(u"url");
        if (xml.FindElement(u"upgrade")) software.upgrade = xml.GetAttribute(u"url");
        if (xml.FindElement(u"copyright")) software.copyright = xml.GetAttribute(u"info");
      }
    }
  }
  {
    // Everything is swapped in under one lock, so readers never see new models with old modes. The
    // default keys are cleared because they belong to the previous model until LoadModel reads new
    // ones.
    std::lock_guard lock(mutex_);
    models_ = std::move(models);
    modes_ = std::move(modes);
    defaultKeys_.clear();
    software_ = std::move(software);
  }
  host.DisableInputMethod();
  // The model's database is opened before device notifications start.
  LoadModel(host);
  host.RegisterDeviceNotifications();
  host.UpdateConnectionState();
}

void Catalogue::LoadModel(CatalogueHost& host) {
  int deviceType = RegistrySettings::ReadDeviceType();
  if (deviceType < 1) deviceType = kDefaultDeviceType;
  CString name, key;
  {
    std::lock_guard lock(mutex_);
    // The first model with a matching type wins; later duplicates of that type are never selected.
    for (const CatalogueEntry& model : models_) {
      if (model.deviceType == deviceType) {
        name = model.name;
        key = model.modelKey;
        break;
      }
    }
    modelName_ = name;
    modelKey_ = key;
    deviceType_ = deviceType;
  }

  // Closing first means a model without a key leaves no earlier model's database open.
  if (store_.IsOpen()) store_.Close();
  if (key.IsEmpty()) {
    // No model: its database would have no name, so there is none. The
    // store stays closed (every page shows defaults) and no device of the
    // catalogue can be recognised either.
    if (!noModelReported_)
      std::fprintf(stderr,
                   "zorvane: the catalogue '%s/config.xml' names no model of device type %d; no settings are kept\n",
                   programFolder_.c_str(), deviceType);
    // This flag makes the message print only once per stretch of failed lookups; it is cleared
    // when a model is found.
    noModelReported_ = true;
    return;
  }
  noModelReported_ = false;
  // The result is ignored; a closed store fails every later operation on its own.
  store_.OpenForDevice(dataFolder_, key);  // a failure leaves the store closed; every page then shows defaults
  store_.SetDeviceType(deviceType);

  XmlDocument xml;
  if (!xml.LoadFile(programFolder_ + "/device/" + key.ToUtf8() + ".xml") || !xml.FindElement(u"mouse") ||
      !xml.EnterElement())
    return;
  if (xml.FindElement(u"image_file")) host.ShowMousePicture(CString(u"device\\") + xml.GetAttribute(u"mouse_img"));
  if (xml.FindElement(u"menu")) {
    // Any value other than exactly 1 hides the lighting tab.
    bool light = WideAtoi(xml.GetAttribute(u"light")) == 1;
    {
      std::lock_guard lock(mutex_);
      hasLighting_ = light;
    }
    host.ShowLightingTab(light);
  }
  // Without a mouse_key element, the labels and default keys from before stay as they were.
  if (!xml.FindElement(u"mouse_key")) return;
  host.ClearButtonLabels();
  std::vector<KeyAssignment> keys;
  // If this fails, the empty key list still replaces defaultKeys_ below.
  if (xml.EnterElement()) {
    while (xml.FindElement(u"key")) {
      CString labelId = xml.GetAttribute(u"name");
      int keyValue = WideAtoi(xml.GetAttribute(u"key_value"));
      int a, b, c;
      ParseRect(xml.GetAttribute(u"rect"), a, b, c);
      // The name attribute is both a numeric text id for the label and, kept as text, the layout
      // description. The points are {a,c} and {b,c} from the rect.
      host.AddButtonLabel(Language::GetText(WideAtoi(labelId)), keyValue, WideAtoi(xml.GetAttribute(u"direction")),
                          {a, c}, {b, c});
      KeyAssignment& key = keys.emplace_back();
      // The button's own key value is its default layout value.
      key.key_code = keyValue;
      key.layout_value = keyValue;
      key.layout_desc = labelId;
      key.macro_type = WideAtoi(xml.GetAttribute(u"func_type"));
      key.macro_value = WideAtoi(xml.GetAttribute(u"func_value"));
      key.macro_desc = xml.GetAttribute(u"func_desc");
    }
    xml.LeaveElement();
  }
  {
    std::lock_guard lock(mutex_);
    defaultKeys_ = std::move(keys);
  }
  // Runs only after labels were cleared and refilled, so the first label belongs to this model.
  host.SelectFirstButtonLabel();
}

std::vector<CatalogueEntry> Catalogue::Models() const {
  std::lock_guard lock(mutex_);
  return models_;
}

std::vector<CatalogueEntry> Catalogue::Modes() const {
  std::lock_guard lock(mutex_);
  return modes_;
}

std::vector<KeyAssignment> Catalogue::DefaultKeys() const {
  std::lock_guard lock(mutex_);
  return defaultKeys_;
}

SoftwareInfo Catalogue::Software() const {
  std::lock_guard lock(mutex_);
  return software_;
}

CString Catalogue::ModelName() const {
  std::lock_guard lock(mutex_);
  return modelName_;
}

CString Catalogue::ModelKey() const {
  std::lock_guard lock(mutex_);
  return modelKey_;
}

int Catalogue::DeviceType() const {
  std::lock_guard lock(mutex_);
  return deviceType_;
}

bool Catalogue::HasLighting() const {
  std::lock_guard lock(mutex_);
  return hasLighting_;
}

}  // namespace Zorvane
