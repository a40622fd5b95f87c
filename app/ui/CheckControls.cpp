/*
 * Creates check boxes and radio buttons on either a host window or a panel. Each public overload
 * forwards to one template, which asks the parent to create the control by class name, casts it to
 * the wanted type and hangs the skin's strip picture on it. Radios also get their group name.
 */
#include "app/ui/CheckControls.h"

namespace Zorvane {

using Nuvex::CRect;
using Nuvex::CString;
using Nuvex::UINT;

namespace {

// Frames in each strip: the unchecked states take frames 0-3 and the checked states 4-7.
constexpr int kStripFrames = 8;

// Dialogs and panels make controls through the same call without sharing a
// base for it.
template <typename Control, typename Parent>
Control* Make(Parent& parent, const char16_t* className, const char16_t* strip, UINT id, CRect rc,
              const CString& title) {
  // Null both when the parent could not create the control and when it made a control of another
  // type.
  auto* control = dynamic_cast<Control*>(parent.CreateControl(className, id, rc, title.GetString(), 1, 1));
  // A skin without the strip leaves the title alone; nothing else depends
  // on the picture.
  if (control != nullptr) control->SetImage(strip, kStripFrames);
  return control;
}

template <typename Parent>
Nuvex::CRadioButton* MakeRadio(Parent& parent, UINT id, CRect rc, const CString& title, const CString& group) {
  auto* radio = Make<Nuvex::CRadioButton>(parent, u"CRadioButton", u"img_radio.png", id, rc, title);
  // A radio that could not be made is returned as null without a group.
  if (radio != nullptr) radio->SetGroupName(group.GetString());
  return radio;
}

}  // namespace

Nuvex::CCheckButton* CreateCheckBox(Nuvex::MHostWindow& parent, UINT id, CRect rc, const CString& title) {
  return Make<Nuvex::CCheckButton>(parent, u"CCheckButton", u"img_check.png", id, rc, title);
}

Nuvex::CCheckButton* CreateCheckBox(Nuvex::MPanel& parent, UINT id, CRect rc, const CString& title) {
  return Make<Nuvex::CCheckButton>(parent, u"CCheckButton", u"img_check.png", id, rc, title);
}

Nuvex::CRadioButton* CreateRadio(Nuvex::MHostWindow& parent, UINT id, CRect rc, const CString& title,
                                 const CString& group) {
  return MakeRadio(parent, id, rc, title, group);
}

Nuvex::CRadioButton* CreateRadio(Nuvex::MPanel& parent, UINT id, CRect rc, const CString& title, const CString& group) {
  return MakeRadio(parent, id, rc, title, group);
}

}  // namespace Zorvane
