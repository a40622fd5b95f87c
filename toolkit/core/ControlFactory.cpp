/*
 * Creates controls by class name from the table kClasses, which records for each name whether
 * dialogs and panels may use it and how to build it. Create looks the name up with Find for the
 * chosen set, then calls the entry's constructor function, which adapts the common argument list
 * to the control's own constructor. Names listed without a constructor pass Accepts but make
 * Create return null. The control is returned as the pointer from new.
 */
#include "toolkit/core/ControlFactory.h"

#include <string_view>

#include "toolkit/controls/CCheckButton.h"
#include "toolkit/controls/CColorButton.h"
#include "toolkit/controls/CHelpButton.h"
#include "toolkit/controls/CIconButton.h"
#include "toolkit/controls/CImageButton.h"
#include "toolkit/controls/CRadioButton.h"
#include "toolkit/controls/CSwitchButton.h"
#include "toolkit/controls/CTabCtrl1.h"
#include "toolkit/controls/CTextButton.h"
#include "toolkit/controls/MButton.h"
#include "toolkit/controls/MButton2.h"
#include "toolkit/controls/MButton3.h"
#include "toolkit/controls/MSlider.h"
#include "toolkit/controls/MTabCtrl.h"
#include "toolkit/controls/MTabLayout.h"
#include "toolkit/controls/PaletteBar.h"
#include "toolkit/core/CArea.h"
#include "toolkit/core/CGifPicture.h"
#include "toolkit/core/CRoundArea.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MPicture.h"
#include "toolkit/core/MText.h"
#include "toolkit/core/MenuItem.h"

namespace Nuvex {
namespace {

using Constructor = MControl* (*)(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible,
                                  BOOL enabled);

// A single-line text that never takes input.
MControl* CreateText(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL) {
  // The enabled argument is dropped.
  return new MText(parent, id, rc, title, visible);
}

MControl* CreateMenuItem(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled) {
  return new MenuItem(parent, id, rc, title, visible, enabled);
}

// The buttons that show a title.
template <typename T>
MControl* CreateTitled(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL enabled) {
  return new T(parent, id, rc, title, visible, enabled);
}

// The passive controls, the colour swatch and the switch take no title.
template <typename T>
MControl* CreateUntitled(MObject* parent, UINT id, CRect rc, const char16_t*, BOOL visible, BOOL enabled) {
  // The title is dropped; the control is built from its position and state only.
  return new T(parent, id, rc, visible, enabled);
}

MControl* CreateDeviceState(MObject* parent, UINT id, CRect rc, const char16_t* title, BOOL visible, BOOL) {
  // The enabled argument is dropped here too, and the two trailing arguments are fixed.
  return new MControlFont(parent, id, rc, title, visible, 1, 1);
}

// A page takes no title; a disabled one disables its children.
MControl* CreateTabLayout(MObject* parent, UINT id, CRect rc, const char16_t*, BOOL visible, BOOL enabled) {
  auto* layout = new MTabLayout(parent, id, rc, visible);
  // MTabLayout's constructor takes no enabled flag, so a disabled page is switched off after it is
  // built.
  if (!enabled) layout->SetControlEnabled(0);
  return layout;
}

// One row of kClasses: the name callers pass, the two sets that accept it, and its constructor.
struct Entry {
  std::u16string_view name;
  bool inDialog;
  bool inPanel;
  Constructor construct;  // null: the class is not part of this build yet
};

// Find scans these rows in order and stops at the first matching name, so a later duplicate row
// would never be reached.
constexpr Entry kClasses[] = {
    // name               dialog  panel  constructor
    {u"CArea", true, true, &CreateUntitled<CArea>},
    {u"MText", true, true, &CreateText},
    {u"MPicture", true, true, &CreateUntitled<MPicture>},
    {u"CPhotoFrame", true, true, nullptr},
    {u"CSliderPicture", true, true, nullptr},
    {u"CGifPicture", true, true, &CreateUntitled<CGifPicture>},
    {u"MProgress", true, true, nullptr},
    {u"MSlider", true, true, &CreateTitled<MSlider>},
    {u"LightSlider", true, true, nullptr},
    {u"DPISlider", true, true, nullptr},
    {u"MLevelCtrl", true, true, nullptr},
    {u"MButton", true, true, &CreateTitled<MButton>},
    {u"CImageButton", true, true, &CreateTitled<CImageButton>},
    {u"CTextButton", true, true, &CreateTitled<CTextButton>},
    {u"CCheckButton", true, true, &CreateTitled<CCheckButton>},
    {u"CRadioButton", true, true, &CreateTitled<CRadioButton>},
    {u"CSelectButton", true, true, nullptr},
    {u"CColorButton", true, true, &CreateUntitled<CColorButton>},
    {u"MSpinButton", true, true, nullptr},
    {u"CSpinButton", true, true, nullptr},
    {u"CSwitchButton", true, true, &CreateUntitled<CSwitchButton>},
    {u"CIconButton", true, true, &CreateTitled<CIconButton>},
    {u"CTimerButton", true, true, nullptr},
    {u"CHelpButton", true, true, &CreateTitled<CHelpButton>},
    {u"MEdit", true, true, nullptr},
    {u"MRichEdit", true, true, nullptr},
    {u"MEditEx", true, true, nullptr},
    {u"MComboBox", true, true, nullptr},
    {u"MTabCtrl", true, true, &CreateUntitled<MTabCtrl>},
    {u"MTabLayout", true, true, &CreateTabLayout},
    {u"MListBox", true, true, nullptr},
    {u"DListBox", true, true, nullptr},
    {u"MPalette", true, true, nullptr},
    {u"CColorPalette", true, true, nullptr},
    {u"CColorSelect", true, true, nullptr},
    {u"CirclePalette", true, true, nullptr},
    {u"CComboBoxList", true, false, nullptr},
    {u"MenuItem", true, true, &CreateMenuItem},
    {u"TextCheckButton", true, false, nullptr},
    {u"CDeviceState", true, false, &CreateDeviceState},
    {u"BatteryCtrl", true, false, nullptr},
    {u"CDeviceList", true, true, nullptr},
    {u"CTabCtrl1", true, false, &CreateUntitled<CTabCtrl1>},
    {u"CRoundArea", true, true, &CreateUntitled<CRoundArea>},
    {u"UpgradeButton", false, true, nullptr},
    {u"DownloadButton", false, true, nullptr},
    {u"MacroList", false, true, nullptr},
    {u"CRecordList", false, true, nullptr},
    {u"DPIControl", false, true, nullptr},
    {u"LongPressButton", false, true, nullptr},
    {u"MouseKeyCtrl", false, true, nullptr},
    {u"MouseCtrl", false, true, nullptr},
    {u"ColorButtonEx", false, true, nullptr},
    {u"MComboBox2", false, true, nullptr},
    {u"MButton2", false, true, &CreateTitled<MButton2>},
    {u"MButton3", false, true, &CreateTitled<MButton3>},
    {u"PaletteBar", false, true, &CreateUntitled<PaletteBar>},
    {u"NumberEdit", false, true, nullptr},
    {u"NumberEdit2", false, true, nullptr},
    {u"ReporteCtrl", false, true, nullptr},
    {u"KeyFuncType", false, true, nullptr},
    {u"KeyFuncValue", false, true, nullptr},
};

const Entry* Find(ControlFactory::Set set, const char16_t* className) {
  // A null or empty name matches no row.
  if (className == nullptr || *className == 0) return nullptr;
  std::u16string_view name(className);
  for (const Entry& entry : kClasses) {
    // Names must match exactly, case included. A name found but not allowed in the set returns
    // null at once, and any set other than Dialog is checked against inPanel.
    if (entry.name == name) return (set == ControlFactory::Dialog ? entry.inDialog : entry.inPanel) ? &entry : nullptr;
  }
  return nullptr;
}

}  // namespace

MControl* ControlFactory::Create(Set set, MObject* parent, const char16_t* className, UINT id, CRect rc,
                                 const char16_t* title, BOOL visible, BOOL enabled) {
  const Entry* entry = Find(set, className);
  // Unknown names, names outside the set and rows without a constructor all give null.
  if (entry == nullptr || entry->construct == nullptr) return nullptr;
  // A null title becomes an empty string, so the constructor functions never receive null.
  return entry->construct(parent, id, rc, title != nullptr ? title : u"", visible, enabled);
}

bool ControlFactory::Accepts(Set set, const char16_t* className) {
  // True also for a name without a constructor, for which Create still returns null.
  return Find(set, className) != nullptr;
}

}  // namespace Nuvex
