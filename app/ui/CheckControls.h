#pragma once

#include "toolkit/controls/CCheckButton.h"
#include "toolkit/controls/CRadioButton.h"
#include "toolkit/core/CRect.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/MHostWindow.h"
#include "toolkit/core/MPanel.h"

namespace Zorvane {

// Every check box and radio of the program is made here, so they all wear
// the skin's 8-frame strips ("img_check.png", "img_radio.png": box states
// unchecked 0-3, checked 4-7). Without the strip the control shows its
// title alone. Null when the parent cannot make the control.
Nuvex::CCheckButton* CreateCheckBox(Nuvex::MHostWindow& parent, Nuvex::UINT id, Nuvex::CRect rc,
                                    const Nuvex::CString& title);
Nuvex::CCheckButton* CreateCheckBox(Nuvex::MPanel& parent, Nuvex::UINT id, Nuvex::CRect rc,
                                    const Nuvex::CString& title);
// A radio of `group`: checking it unchecks the radios of the same group
// among its siblings.
Nuvex::CRadioButton* CreateRadio(Nuvex::MHostWindow& parent, Nuvex::UINT id, Nuvex::CRect rc,
                                 const Nuvex::CString& title, const Nuvex::CString& group);
Nuvex::CRadioButton* CreateRadio(Nuvex::MPanel& parent, Nuvex::UINT id, Nuvex::CRect rc, const Nuvex::CString& title,
                                 const Nuvex::CString& group);

}  // namespace Zorvane
