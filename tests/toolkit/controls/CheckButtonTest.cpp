// Checkable buttons: SetCheck per class, the group rule, clicks and Space on
// check boxes and radios, and the switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ButtonDialog.h"
#include "ButtonKinds.h"
#include "platform/window/WinTypes.h"
#include "toolkit/core/MPanel.h"

namespace NuvexTest {
namespace {

constexpr UINT kId = 31;
const CRect kRect(20, 20, 140, 50);
// This point lies inside kRect (20 to 140 by 20 to 50), left of its centre.
constexpr CPoint kInside{60, 35};

// SetCheck as a program calls it: never a notification, disabled check
// boxes and radios refuse, any non-zero value is 1.
TEST(ButtonSetCheck, EachClassStoresOrRefusesAsItsRulesSay) {
  struct Case {
    const char* name;
    MakeButton make;
    bool enabled;
    int value;
    int returned;
    int state;  // afterwards
  };
  // A disabled button refuses with 0, except the switch, which stores 1 yet keeps disabled state
  // 3. Values 7 and -1 are stored as 1. Checked boxes and radios show state 4, and a checked
  // swatch shows 2.
  const Case cases[] = {
      {"check box", Titled<Nuvex::CCheckButton>(), true, 1, 1, 4},
      {"check box, other non-zero", Titled<Nuvex::CCheckButton>(), true, 7, 1, 4},
      {"check box, disabled", Titled<Nuvex::CCheckButton>(), false, 1, 0, 3},
      {"radio", Titled<Nuvex::CRadioButton>(), true, 1, 1, 4},
      {"radio, disabled", Titled<Nuvex::CRadioButton>(), false, 1, 0, 3},
      {"swatch", Untitled<Nuvex::CColorButton>(), true, 1, 1, 2},
      {"swatch, disabled", Untitled<Nuvex::CColorButton>(), false, 1, 0, 3},
      {"group button", Titled<Nuvex::MButton2>(), true, -1, 1, 0},
      {"group button, disabled", Titled<Nuvex::MButton2>(), false, 1, 0, 3},
      {"toggle button", Titled<Nuvex::MButton3>(), true, 1, 1, 0},
      {"toggle button, disabled", Titled<Nuvex::MButton3>(), false, 1, 0, 3},
      {"switch", Untitled<Nuvex::CSwitchButton>(), true, 1, 1, 0},
      // A disabled switch loaded with a value keeps its disabled look.
      {"switch, disabled", Untitled<Nuvex::CSwitchButton>(), false, 1, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingParent parent;
    // The button has no dialog, only a recording parent, so an empty event list shows that
    // SetCheck sent nothing.
    std::unique_ptr<MControl> b(c.make(&parent, kId, kRect));
    b->SetEnabled(c.enabled ? 1 : 0);
    int returned = -1;
    // returned stays -1 when no cast matches, which fails the expectation.
    if (auto* x = dynamic_cast<Nuvex::CCheckButton*>(b.get())) returned = x->SetCheck(c.value);
    if (auto* x = dynamic_cast<Nuvex::CColorButton*>(b.get())) returned = x->SetCheck(c.value);
    if (auto* x = dynamic_cast<Nuvex::MButton2*>(b.get())) returned = x->SetCheck(c.value);
    if (auto* x = dynamic_cast<Nuvex::MButton3*>(b.get())) returned = x->SetCheck(c.value);
    if (auto* x = dynamic_cast<Nuvex::CSwitchButton*>(b.get())) returned = x->SetCheck(c.value);
    EXPECT_EQ(returned, c.returned);
    EXPECT_EQ(CheckOf(b.get()), c.returned);
    EXPECT_EQ(StateOf(b.get()), c.state);
    EXPECT_TRUE(parent.events.empty());
  }
}

TEST(ButtonSetCheck, ControlCheckIgnoresTheEnabledFlag) {
  RecordingParent parent;
  Nuvex::CRadioButton radio(&parent, 1, kRect, u"R", 1, 0);
  radio.SetControlCheck(1);
  EXPECT_EQ(radio.GetCheck(), 1);
  // State 7 is the checked frame 4 plus the disabled offset 3. Enabling the radio at the next step
  // brings it to plain checked, 4.
  EXPECT_EQ(radio.GetState(), 7);
  radio.SetEnabled(1);
  EXPECT_EQ(radio.GetState(), 4);
  Nuvex::CColorButton swatch(&parent, 2, kRect, 1, 0);
  swatch.SetControlCheck(1);
  EXPECT_EQ(swatch.GetCheck(), 1);
  Nuvex::MButton2 group(&parent, 3, kRect, u"G", 1, 0);
  group.SetControlCheck(1);
  EXPECT_EQ(group.GetCheck(), 1);
  EXPECT_TRUE(parent.events.empty());
}

// --- the group rule ------------------------------------------------------------------

class ButtonGroups : public ButtonInputTest {
 protected:
  void SetUp() override {
    ButtonInputTest::SetUp();
    controls.clear();
    int slot = 0;
    auto next = [&slot]() {
      // Slots run six per row, each 44 by 16 with a 48-pixel step across and 20 down from (5, 5).
      // Slot 7 is at (53, 25, 97, 41).
      CRect rc(5 + (slot % 6) * 48, 5 + (slot / 6) * 20, 5 + (slot % 6) * 48 + 44, 5 + (slot / 6) * 20 + 16);
      ++slot;
      return rc;
    };
    auto id = [&slot]() { return static_cast<UINT>(100 + slot); };
    auto radio = [&](const std::string& name, const char16_t* group, Nuvex::MObject* parent) {
      auto* r = new Nuvex::CRadioButton(parent, id(), next(), u"r", 1, 1);
      r->SetGroupName(group);
      controls[name] = r;
      return r;
    };
    // Top-level controls go to the dialog's paint manager. pg1 and pg2 go into the panel, so their
    // parent differs from that of g1 and g2 even though the group name matches.
    auto top = [&](MControl* c) { dialog->Put(c); };
    top(radio("g1", u"g", dialog.get()));
    top(radio("g2", u"g", dialog.get()));
    top(radio("G", u"G", dialog.get()));
    top(radio("h", u"h", dialog.get()));
    top(radio("e1", u"", dialog.get()));
    top(radio("e2", u"", dialog.get()));
    panel = dialog->Put(new Nuvex::MPanel(dialog.get(), 90, CRect(0, 100, 300, 200), 1));
    panel->AddControl(radio("pg1", u"g", panel));
    panel->AddControl(radio("pg2", u"g", panel));
    auto swatch = [&](const std::string& name, const char16_t* group) {
      auto* s = new Nuvex::CColorButton(dialog.get(), id(), next(), 1, 1);
      s->SetGroupName(group);
      controls[name] = s;
      top(s);
      return s;
    };
    swatch("x1", u"x");
    swatch("x2", u"x");
    // xh is hidden and xd disabled; both must keep their check when x1 is clicked.
    swatch("xh", u"x")->SetVisible(0);
    swatch("xd", u"x")->SetEnabled(0);
    swatch("y", u"y");
    auto group = [&](const std::string& name, const char16_t* groupName) {
      auto* m = new Nuvex::MButton2(dialog.get(), id(), next(), u"m", 1, 1);
      if (groupName != nullptr) m->SetGroupName(groupName);
      controls[name] = m;
      top(m);
    };
    group("m1", nullptr);  // the default group
    group("m2", nullptr);
    group("mo", u"other");
    // Another class under a radio group's name is no member of it.
    swatch("xg", u"g");
    group("mg", u"g");
    // SetControlCheck sends no notification. Every listed member starts checked, so anything
    // unchecked afterwards shows the group rule.
    for (auto& [name, c] : controls) {
      if (auto* r = dynamic_cast<Nuvex::CRadioButton*>(c)) r->SetControlCheck(1);
      if (auto* s = dynamic_cast<Nuvex::CColorButton*>(c)) s->SetControlCheck(1);
      if (auto* m = dynamic_cast<Nuvex::MButton2*>(c)) m->SetControlCheck(1);
    }
    Nuvex::Manager::PumpMessages();
  }
  std::string Unchecked() {
    std::string out;
    for (auto& [name, c] : controls) {
      // The map orders names alphabetically, so the result is deterministic: "g2", for example, or
      // "" when nothing is unchecked.
      if (CheckOf(c) == 0) out += (out.empty() ? "" : " ") + name;
    }
    return out;
  }
  CPoint CentreOf(const std::string& name) {
    CRect rc = controls[name]->GetRect();
    // The centre uses integer halves. Slot 0, (5, 5, 49, 21), gives (27, 13).
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  }

  std::map<std::string, MControl*> controls;
  Nuvex::MPanel* panel = nullptr;
};

TEST_F(ButtonGroups, CheckingOneUnchecksOnlyItsGroupAmongItsSiblingsSilently) {
  struct Case {
    std::string actor;
    bool byClick;
    std::string unchecked;  // afterwards, besides none
  };
  const Case cases[] = {
      {"g1", false, "g2"},  // same parent, same name; not "G", "h", the panel's "g" or another class's "g"
      {"pg1", false, "pg2"}, {"e1", false, "e2"},  // the empty name is a group too
      {"g2", true, "g1"},    {"x1", true, "x2"},   // hidden and disabled swatches keep theirs
      {"m1", true, "m2"},    {"mo", true, ""},    {"xg", true, ""}, {"mg", true, ""},  // alone in their class's "g"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.actor);
    // A fresh dialog with every member checked.
    TearDown();
    SetUp();
    MControl* actor = controls[c.actor];
    // A radio actor is unchecked first so that its check is a real change. Swatch and group actors
    // stay checked, and clicking them must still uncheck their partners.
    if (auto* r = dynamic_cast<Nuvex::CRadioButton*>(actor)) r->SetControlCheck(0);
    if (c.byClick) {
      ClickAt(CentreOf(c.actor));
    } else {
      ASSERT_EQ(dynamic_cast<Nuvex::CRadioButton*>(actor)->SetCheck(1), 1);
    }
    EXPECT_EQ(CheckOf(actor), 1);
    EXPECT_EQ(Unchecked(), c.unchecked);
    // Only the actor itself may have spoken.
    for (const Note& n : dialog->notes) EXPECT_EQ(n.id, actor->GetControlID());
  }
}

TEST_F(ButtonGroups, UncheckingOneLeavesTheOthersAlone) {
  // SetCheck(0) clears only g1 and checks nothing else in its group.
  dynamic_cast<Nuvex::CRadioButton*>(controls["g1"])->SetCheck(0);
  EXPECT_EQ(Unchecked(), "g1");
}

TEST_F(ButtonGroups, ADisabledRadioUncheckedByItsGroupKeepsItsDisabledLook) {
  auto* g2 = dynamic_cast<Nuvex::CRadioButton*>(controls["g2"]);
  g2->SetEnabled(0);
  // Before the group acts, g2 shows 7, checked and disabled. Once unchecked by g1 it must drop to
  // 3, unchecked and disabled, not to an enabled look.
  EXPECT_EQ(g2->GetState(), 7);
  dynamic_cast<Nuvex::CRadioButton*>(controls["g1"])->SetControlCheck(0);
  dynamic_cast<Nuvex::CRadioButton*>(controls["g1"])->SetCheck(1);
  EXPECT_EQ(g2->GetCheck(), 0);
  EXPECT_EQ(g2->GetState(), 3);
}

// --- check boxes and radios by pointer and key -------------------------------------

class CheckInput : public ButtonInputTest {};

TEST_F(CheckInput, AClickFlipsACheckBoxAndOnlyChecksARadio) {
  auto* box = dialog->Put(new Nuvex::CCheckButton(dialog.get(), kId, kRect, u"Box", 1, 1));
  std::vector<int> seen;
  // The check is recorded when each notification arrives, so seen proves the new value is already
  // in place by then.
  dialog->onEvent = [&](UINT, UINT) { seen.push_back(box->GetCheck()); };
  ClickAt(kInside);
  // State 5 is checked with the pointer over the box, and 1 is unchecked and over. A press shows
  // 2, and releasing outside gives 0 with no change and no Click.
  EXPECT_EQ(box->GetState(), 5);
  ClickAt(kInside);
  EXPECT_EQ(box->GetState(), 1);
  MoveTo(kInside);
  PressLeft();
  EXPECT_EQ(box->GetState(), 2);
  MoveTo(kOutside);
  ReleaseLeft();
  EXPECT_EQ(box->GetState(), 0);
  EXPECT_THAT(seen, ElementsAre(1, 0));
  EXPECT_THAT(Codes(), ElementsAre(Click, Click));
  dialog->onEvent = nullptr;
  // The box is removed so the radio can take the same id and rectangle.
  dialog->GetPaintManager().RemoveControl(box);

  dialog->notes.clear();
  auto* radio = dialog->Put(new Nuvex::CRadioButton(dialog.get(), kId, kRect, u"Radio", 1, 1));
  ClickAt(kInside);
  ClickAt(kInside);
  // A second click leaves the radio checked yet still sends Click.
  EXPECT_EQ(radio->GetCheck(), 1);
  EXPECT_THAT(Codes(), ElementsAre(Click, Click));
}

TEST_F(CheckInput, SpaceOnTheFocusedButtonReportsTheNewCheck) {
  auto* box = dialog->Put(new Nuvex::CCheckButton(dialog.get(), kId, kRect, u"Box", 1, 1));
  auto* radio = dialog->Put(new Nuvex::CRadioButton(dialog.get(), kId + 1, CRect(20, 60, 140, 90), u"R", 1, 1));
  // Nothing has focus yet, so Space must go nowhere.
  Key(Platform::VK_SPACE);
  EXPECT_TRUE(dialog->notes.empty()) << "no focus, no key";

  ClickAt(kInside);  // focuses and checks the box
  dialog->notes.clear();
  Key(Platform::VK_SPACE);
  Key(Platform::VK_SPACE);
  // The lParam carries the new check. The click left the box checked, so Space reports 0 and then
  // 1.
  EXPECT_THAT(dialog->notes, ElementsAre(Note{kId, CheckByKey, 0}, Note{kId, CheckByKey, 1}));
  display->KeyDown(Platform::VK_SHIFT);
  Key(Platform::VK_SPACE);
  display->KeyUp(Platform::VK_SHIFT);
  Nuvex::Manager::PumpMessages();
  EXPECT_EQ(dialog->notes.size(), 2u) << "Space with a modifier is not the toggle";

  dialog->GetPaintManager().SetFocusControl(radio);
  dialog->notes.clear();
  Key(Platform::VK_SPACE);
  Key(Platform::VK_SPACE);
  EXPECT_EQ(radio->GetCheck(), 1);
  EXPECT_EQ(radio->GetState(), 4);
  // Space on the radio only checks it, so both notes report 1. The box is no radio and keeps its
  // own check.
  EXPECT_THAT(dialog->notes, ElementsAre(Note{kId + 1, CheckByKey, 1}, Note{kId + 1, CheckByKey, 1}));
  EXPECT_EQ(box->GetCheck(), 1);

  radio->SetEnabled(0);
  dialog->notes.clear();
  Key(Platform::VK_SPACE);
  EXPECT_TRUE(dialog->notes.empty()) << "a disabled button takes no key";
}

// --- the switch ---------------------------------------------------------------------

TEST_F(CheckInput, ASwitchReportsItsNewPositionWithTheClick) {
  auto* sw = dialog->Put(new Nuvex::CSwitchButton(dialog.get(), kId, kRect, 1, 1));
  ClickAt(kInside);
  ClickAt(kInside);
  MoveTo(kInside);
  PressLeft();
  // Pressing shows state 1, and releasing outside gives 0 and sends nothing.
  EXPECT_EQ(sw->GetState(), 1);
  MoveTo(kOutside);
  ReleaseLeft();
  EXPECT_EQ(sw->GetState(), 0);
  // Each click reports the switch's new position in lParam: on, then off.
  EXPECT_THAT(dialog->notes, ElementsAre(Note{kId, Click, 1}, Note{kId, Click, 0}));
  EXPECT_EQ(sw->GetCheck(), 0);
}

TEST_F(CheckInput, ADisabledSwitchLoadedWithAValueStaysDisabled) {
  auto* sw = dialog->Put(new Nuvex::CSwitchButton(dialog.get(), kId, kRect, 1, 1));
  sw->SetEnabled(0);
  EXPECT_EQ(sw->SetCheck(1), 1);
  // The switch is on but shows the disabled state 3. The click is ignored, and only enabling it
  // brings back state 0.
  EXPECT_EQ(sw->GetState(), 3);
  ClickAt(kInside);
  EXPECT_EQ(sw->GetCheck(), 1);
  EXPECT_TRUE(dialog->notes.empty());
  sw->SetEnabled(1);
  EXPECT_EQ(sw->GetState(), 0);
  EXPECT_EQ(sw->SetCheck(0), 0);
  EXPECT_EQ(sw->GetState(), 0);
}

}  // namespace
}  // namespace NuvexTest
