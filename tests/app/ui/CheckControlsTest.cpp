/*
 * Checks the helpers that make check boxes and radio buttons, both directly in a dialog and in a
 * panel on it. The tests cover the skin strip each control gets, where it is registered by id, and
 * how clicks change check state within and across radio groups.
 */
#include <gtest/gtest.h>

#include "app/ui/CheckControls.h"
#include "tests/app/ui/DialogSteps.h"

using namespace Zorvane;
using Nuvex::CRect;

namespace {

class CheckControls : public TestSupport::DialogSteps {
 protected:
  // The panel has id 90 and sits below the area where the tests place controls. It is added to the
  // dialog's paint manager so that controls made in it are found through panel->GetControl.
  void SetUp() override {
    DialogSteps::SetUp();
    panel = new Nuvex::MPanel(&owner, 90, CRect(0, 300, 400, 500), 1);
    owner.GetPaintManager().AddControl(panel);
  }
  // Clicks through the owner by control id, then pumps messages so that anything the click posted
  // is handled before the check state is read.
  void Click(Nuvex::CCheckButton* control) {
    ClickControl(owner, control->GetControlID());
    Nuvex::Manager::PumpMessages();
  }

  Nuvex::MPanel* panel = nullptr;
};

// Both helpers give an 8-frame strip of 16-pixel frames, whatever container holds the control:
// img_check.png for a check box, img_radio.png for a radio. The radio keeps its group name.
TEST_F(CheckControls, DialogsAndPanelsGetTheSkinsEightFrameStrips) {
  struct Made {
    const char* name;
    Nuvex::CCheckButton* control;
    const char16_t* strip;
  };
  const Made made[] = {
      {"check box in a dialog", CreateCheckBox(owner, 10, CRect(10, 10, 200, 30), u"Sound"), u"img_check.png"},
      {"check box in a panel", CreateCheckBox(*panel, 11, CRect(10, 10, 200, 30), u"Sound"), u"img_check.png"},
      {"radio in a dialog", CreateRadio(owner, 12, CRect(10, 40, 200, 60), u"Sound", u"g"), u"img_radio.png"},
      {"radio in a panel", CreateRadio(*panel, 13, CRect(10, 40, 200, 60), u"Sound", u"g"), u"img_radio.png"},
  };
  for (const Made& m : made) {
    SCOPED_TRACE(m.name);
    ASSERT_NE(m.control, nullptr);
    EXPECT_EQ(m.control->GetImageName(), m.strip);
    EXPECT_EQ(m.control->GetFrameCount(), 8);
    EXPECT_EQ(m.control->GetFrameHeight(), 16);
    EXPECT_EQ(m.control->GetTitle(), u"Sound");
  }
  EXPECT_EQ(owner.GetControl(10), made[0].control);
  EXPECT_EQ(panel->GetControl(11), made[1].control);
  EXPECT_EQ(dynamic_cast<Nuvex::CRadioButton*>(made[2].control)->GetGroupName(), u"g");
}

// Each click flips the box. Clicking b clears a, the other radio in group speed, but leaves other
// checked, since other belongs to group light.
TEST_F(CheckControls, AClickTogglesABoxAndKeepsOneRadioOfAGroup) {
  auto* box = CreateCheckBox(owner, 10, CRect(10, 10, 200, 30), u"Box");
  auto* a = CreateRadio(owner, 11, CRect(10, 40, 200, 60), u"A", u"speed");
  auto* b = CreateRadio(owner, 12, CRect(10, 70, 200, 90), u"B", u"speed");
  auto* other = CreateRadio(owner, 13, CRect(10, 100, 200, 120), u"Other", u"light");
  a->SetCheck(1);
  other->SetCheck(1);

  Click(box);
  EXPECT_EQ(box->GetCheck(), 1);
  Click(box);
  EXPECT_EQ(box->GetCheck(), 0);

  Click(b);
  EXPECT_EQ(a->GetCheck(), 0);
  EXPECT_EQ(b->GetCheck(), 1);
  EXPECT_EQ(other->GetCheck(), 1);
}

}  // namespace
