/*
 * Checks the two name sets of ControlFactory and what Create builds from them. Accepts is checked
 * against a table of expected answers per set, including near misses that differ by case or by a
 * trailing space. The two Create tests use their results to pin the type and state of the
 * controls. The last test covers three cases where Create returns nullptr: a name that is accepted
 * but not built, an unknown name, and a null name.
 */
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/core/ControlFactory.h"
#include "toolkit/core/MControlFont.h"

namespace {

using Nuvex::ControlFactory;
using Nuvex::CRect;

// The expected result of Accepts for the name, for the Dialog set and for the Panel set.
struct Membership {
  const char16_t* name;
  bool dialog;
  bool panel;
};

// The names that differ between the sets, two shared ones, and near misses.
const Membership kCases[] = {
    {u"MText", true, true},          {u"MButton", true, true},
    {u"CComboBoxList", true, false}, {u"TextCheckButton", true, false},
    {u"CDeviceState", true, false},  {u"BatteryCtrl", true, false},
    {u"CTabCtrl1", true, false},     {u"MacroList", false, true},
    {u"DPIControl", false, true},    {u"KeyFuncValue", false, true},
    {u"MButton3", false, true},      {u"mtext", false, false},
    {u"MText ", false, false},       {u"", false, false},
    {u"MWindow", false, false},
};

TEST(ControlFactory, EachSetAcceptsExactlyItsNames) {
  for (const auto& c : kCases) {
    // Narrows each char16_t unit to a char for the trace label. That is enough for the ASCII names
    // in the table.
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    EXPECT_EQ(ControlFactory::Accepts(ControlFactory::Dialog, c.name), c.dialog);
    EXPECT_EQ(ControlFactory::Accepts(ControlFactory::Panel, c.name), c.panel);
  }
  // A null name is rejected rather than matched.
  EXPECT_FALSE(ControlFactory::Accepts(ControlFactory::Dialog, nullptr));
}

TEST(ControlFactory, TextIsASingleLineTextControlThatIgnoresTheEnabledFlag) {
  std::unique_ptr<Nuvex::MControl> control(
      ControlFactory::Create(ControlFactory::Dialog, nullptr, u"MText", 7, CRect(1, 2, 3, 4), u"Hi", 1, 1));
  auto* text = dynamic_cast<Nuvex::MControlFont*>(control.get());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetTitle(), u"Hi");
  EXPECT_EQ(text->GetControlID(), 7u);
  EXPECT_EQ(text->GetRect(), CRect(1, 2, 3, 4));
  EXPECT_TRUE(text->IsVisible());
  EXPECT_FALSE(text->IsEnabled());
  EXPECT_TRUE(text->GetRresponse());
  EXPECT_TRUE(text->IsSingleLine());
}

TEST(ControlFactory, DeviceStateIsAnEnabledTextControl) {
  std::unique_ptr<Nuvex::MControl> control(
      ControlFactory::Create(ControlFactory::Dialog, nullptr, u"CDeviceState", 8, CRect(), u"Wired", 0, 0));
  auto* state = dynamic_cast<Nuvex::MControlFont*>(control.get());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->GetTitle(), u"Wired");
  EXPECT_FALSE(state->IsVisible());
  EXPECT_TRUE(state->IsEnabled());
}

TEST(ControlFactory, KnownNamesWithoutAClassInThisBuildCreateNothing) {
  EXPECT_TRUE(ControlFactory::Accepts(ControlFactory::Dialog, u"MComboBox"));
  // MComboBox is accepted by the Dialog set but still yields nullptr.
  EXPECT_EQ(ControlFactory::Create(ControlFactory::Dialog, nullptr, u"MComboBox", 1, CRect(), u"", 1, 1), nullptr);
  EXPECT_EQ(ControlFactory::Create(ControlFactory::Dialog, nullptr, u"Nope", 1, CRect(), u"", 1, 1), nullptr);
  EXPECT_EQ(ControlFactory::Create(ControlFactory::Dialog, nullptr, nullptr, 1, CRect(), u"", 1, 1), nullptr);
}

}  // namespace
