// Push buttons driven through a headless dialog: the press/release/click
// rules, double clicks, activation loss, cursors, the checking push buttons
// and the colour swatch, and buttons removed by their own handlers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ButtonDialog.h"
#include "ButtonKinds.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/core/ControlFactory.h"

namespace NuvexTest {
namespace {

constexpr UINT kId = 21;
const CRect kRect(20, 20, 120, 60);
// Any point inside kRect, which spans x 20 to 120 and y 20 to 60.
constexpr CPoint kInside{60, 40};

TEST(ButtonFactory, EachNameMakesItsButtonWithTitleAndFlags) {
  using Nuvex::ControlFactory;
  struct Case {
    const char16_t* name;
    bool inDialog;
    const char16_t* title;  // what the button keeps of "T"
    const char16_t* className;
    std::function<bool(MControl*)> isClass;
  };
  // The typed null pointer only carries its type into decltype. The returned predicate accepts
  // that class or any subclass of it.
  auto is = [](auto* typed) { return [](MControl* c) { return dynamic_cast<decltype(typed)>(c) != nullptr; }; };
  const Case cases[] = {
      {u"MButton", true, u"T", u"MControl", is(static_cast<Nuvex::MButton*>(nullptr))},
      {u"CImageButton", true, u"T", u"MControl", is(static_cast<Nuvex::CImageButton*>(nullptr))},
      {u"CTextButton", true, u"T", u"MControl", is(static_cast<Nuvex::CTextButton*>(nullptr))},
      {u"CIconButton", true, u"T", u"MControl", is(static_cast<Nuvex::CIconButton*>(nullptr))},
      {u"CCheckButton", true, u"T", u"MControl", is(static_cast<Nuvex::CCheckButton*>(nullptr))},
      {u"CRadioButton", true, u"T", u"RadioButton", is(static_cast<Nuvex::CRadioButton*>(nullptr))},
      {u"CColorButton", true, u"", u"ColorButton", is(static_cast<Nuvex::CColorButton*>(nullptr))},
      {u"CSwitchButton", true, u"", u"MControl", is(static_cast<Nuvex::CSwitchButton*>(nullptr))},
      {u"CHelpButton", true, u"T", u"MControl", is(static_cast<Nuvex::CHelpButton*>(nullptr))},
      {u"MButton2", false, u"T", u"MButton2", is(static_cast<Nuvex::MButton2*>(nullptr))},
      {u"MButton3", false, u"T", u"MControl", is(static_cast<Nuvex::MButton3*>(nullptr))},
  };
  for (const Case& c : cases) {
    // Copies each char16_t unit into a char, which reads correctly for these ASCII names.
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    std::unique_ptr<MControl> dialogMade(
        ControlFactory::Create(ControlFactory::Dialog, nullptr, c.name, 4, kRect, u"T", 1, 0));
    // Only MButton2 and MButton3 are missing from the Dialog set.
    EXPECT_EQ(dialogMade != nullptr, c.inDialog);
    std::unique_ptr<MControl> made(
        ControlFactory::Create(ControlFactory::Panel, nullptr, c.name, 4, kRect, u"T", 0, 0));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(c.isClass(made.get()));
    // CColorButton and CSwitchButton keep no title, so their expected title is empty.
    EXPECT_EQ(dynamic_cast<Nuvex::MControlFont*>(made.get())->GetTitle(), c.title);
    EXPECT_TRUE(made->IsClass(c.className));
    EXPECT_FALSE(made->IsVisible());
    EXPECT_FALSE(made->IsEnabled());
    // State 3 is the disabled look, while CHelpButton reports -1.
    EXPECT_EQ(StateOf(made.get()), c.name == std::u16string_view(u"CHelpButton") ? -1 : 3);
  }
}

// Pairs a name for SCOPED_TRACE with the factory for one button class.
struct PushKind {
  const char* name;
  MakeButton make;
};

// The classes that follow the push-button machine.
const PushKind kPushKinds[] = {
    {"MButton", Titled<Nuvex::MButton>()},         {"CImageButton", Titled<Nuvex::CImageButton>()},
    {"MButton2", Titled<Nuvex::MButton2>()},       {"MButton3", Titled<Nuvex::MButton3>()},
    {"CTextButton", Titled<Nuvex::CTextButton>()}, {"CIconButton", Titled<Nuvex::CIconButton>()},
};

class PushButtons : public ButtonInputTest {
 protected:
  MControl* Make(const PushKind& kind) {
    // Clears the notes so that Codes() sees only this button's events.
    dialog->notes.clear();
    return dialog->Put(kind.make(dialog.get(), kId, kRect));
  }
  void Drop(MControl* c) {
    // Moves the pointer off first so that the button leaves its hover state before removal. The
    // next button, made on the same rect, then starts at state 0.
    MoveTo(kOutside);
    dialog->GetPaintManager().RemoveControl(c);
  }
};

TEST_F(PushButtons, StatesFollowHoverPressAndRelease) {
  for (const PushKind& kind : kPushKinds) {
    SCOPED_TRACE(kind.name);
    MControl* b = Make(kind);
    // States: 0 plain, 1 hovered, 2 pressed, 3 disabled.
    EXPECT_EQ(StateOf(b), 0);
    MoveTo(kInside);
    EXPECT_EQ(StateOf(b), 1);
    PressLeft();
    EXPECT_EQ(StateOf(b), 2);
    MoveTo(kOutside);
    EXPECT_EQ(StateOf(b), 2) << "a held button keeps its pressed look";
    MoveTo(kInside);
    ReleaseLeft();
    EXPECT_EQ(StateOf(b), 1);
    MoveTo(kOutside);
    EXPECT_EQ(StateOf(b), 0);
    b->SetEnabled(0);
    EXPECT_EQ(StateOf(b), 3);
    MoveTo(kInside);
    ClickAt(kInside);
    EXPECT_EQ(StateOf(b), 3) << "a disabled button ignores the pointer";
    b->SetEnabled(1);
    EXPECT_EQ(StateOf(b), 0);
    // Only the first gesture notifies, and the click while disabled adds nothing.
    EXPECT_THAT(Codes(), ElementsAre(Press, Click));
    Drop(b);
  }
}

TEST_F(PushButtons, OnlyAReleaseInsideAfterAPressInsideClicks) {
  for (const PushKind& kind : kPushKinds) {
    SCOPED_TRACE(kind.name);
    MControl* b = Make(kind);
    // Released outside: pressed, no click.
    MoveTo(kInside);
    PressLeft();
    MoveTo(kOutside);
    ReleaseLeft();
    EXPECT_THAT(Codes(), ElementsAre(Press));
    EXPECT_EQ(StateOf(b), 0);
    // Back inside before the release: the click comes.
    dialog->notes.clear();
    MoveTo(kInside);
    PressLeft();
    MoveTo(kOutside);
    MoveTo(kInside);
    ReleaseLeft();
    EXPECT_THAT(Codes(), ElementsAre(Press, Click));
    // No note carries an lParam.
    for (const Note& n : dialog->notes) EXPECT_EQ(n.lParam, 0);
    // Pressed elsewhere and released over the button: nothing.
    dialog->notes.clear();
    MoveTo(kOutside);
    PressLeft();
    MoveTo(kInside);
    ReleaseLeft();
    // A press that started elsewhere gives not even a Press.
    EXPECT_TRUE(dialog->notes.empty());
    Drop(b);
  }
}

TEST_F(PushButtons, AFastDoubleClickGivesTwoClicks) {
  for (const PushKind& kind : kPushKinds) {
    SCOPED_TRACE(kind.name);
    MControl* b = Make(kind);
    ClickAt(kInside);
    ClickAt(kInside);
    // Each click of a fast pair still gives its own Press and Click, with no separate double-click
    // code.
    EXPECT_THAT(Codes(), ElementsAre(Press, Click, Press, Click));
    Drop(b);
  }
}

TEST_F(PushButtons, LosingTheActivationDuringAPressGivesNoClick) {
  for (const PushKind& kind : kPushKinds) {
    SCOPED_TRACE(kind.name);
    // Each kind gets a fresh dialog, since the previous pass left another application active.
    Reopen();
    MControl* b = Make(kind);
    MoveTo(kInside);
    PressLeft();
    display->ActivateOtherApplication();
    Nuvex::Manager::PumpMessages();
    // Losing the activation drops the held button back to state 0. The later release then gives no
    // Click.
    EXPECT_EQ(StateOf(b), 0);
    ReleaseLeft();
    EXPECT_THAT(Codes(), ElementsAre(Press));
  }
}

TEST_F(PushButtons, TheHandShowsOverButtonsThatSetTheCursor) {
  using Platform::CursorShape;
  struct Case {
    const char* name;
    MakeButton make;
    bool hand;
  };
  const Case cases[] = {
      {"MButton", Titled<Nuvex::MButton>(), true},
      {"CImageButton", Titled<Nuvex::CImageButton>(), true},
      {"MButton2", Titled<Nuvex::MButton2>(), true},
      {"CIconButton", Titled<Nuvex::CIconButton>(), true},
      {"CTextButton", Titled<Nuvex::CTextButton>(), false},
      {"CColorButton", Untitled<Nuvex::CColorButton>(), false},
      {"CCheckButton", Titled<Nuvex::CCheckButton>(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MControl* b = dialog->Put(c.make(dialog.get(), kId, kRect));
    MoveTo(kInside);
    // Cursor() returns an int, so the shape is cast for the comparison.
    EXPECT_EQ(Cursor(), static_cast<int>(c.hand ? CursorShape::Hand : CursorShape::Arrow));
    MoveTo(kOutside);
    EXPECT_EQ(Cursor(), static_cast<int>(CursorShape::Arrow));
    dialog->GetPaintManager().RemoveControl(b);
  }
}

TEST_F(PushButtons, TheHandStaysWhenThePointerCrossesIntoANeighbourEarlierInTheList) {
  // The neighbour on the right comes first in the list, so it hears of the
  // move before the one being left puts the arrow back.
  dialog->Put(new Nuvex::MButton(dialog.get(), 2, CRect(120, 20, 220, 60), u"B", 1, 1));
  dialog->Put(new Nuvex::MButton(dialog.get(), 1, kRect, u"A", 1, 1));
  MoveTo(kInside);
  MoveTo({150, 40});
  // The first move crosses into B and the second stays inside it. The hand must survive both.
  MoveTo({151, 40});
  EXPECT_EQ(Cursor(), static_cast<int>(Platform::CursorShape::Hand));
}

TEST_F(PushButtons, ARepeatedClickOnACheckedGroupButtonClicksAgainAndStaysChecked) {
  auto* b = dialog->Put(new Nuvex::MButton2(dialog.get(), kId, kRect, u"M", 1, 1));
  ClickAt(kInside);
  EXPECT_EQ(b->GetCheck(), 1);
  ClickAt(kInside);
  // A second click on the checked button does not uncheck it, but it still notifies.
  EXPECT_EQ(b->GetCheck(), 1);
  EXPECT_THAT(Codes(), ElementsAre(Press, Click, Press, Click));
}

TEST_F(PushButtons, AToggleButtonFlipsOnEachClickBeforeItsClick) {
  auto* b = dialog->Put(new Nuvex::MButton3(dialog.get(), kId, kRect, u"T", 1, 1));
  std::vector<int> seen;
  dialog->onEvent = [&](UINT, UINT code) {
    // The check is read at the moment of the Click, so 1, 0, 1 shows that the flip happens before
    // the notification.
    if (code == Click) seen.push_back(b->GetCheck());
  };
  ClickAt(kInside);
  ClickAt(kInside);
  ClickAt(kInside);
  EXPECT_THAT(seen, ElementsAre(1, 0, 1));
  // Released outside: no flip.
  MoveTo(kInside);
  PressLeft();
  MoveTo(kOutside);
  ReleaseLeft();
  EXPECT_EQ(b->GetCheck(), 1);
}

TEST_F(PushButtons, AColourSwatchIgnoresHoverAndIsCheckedAtThePress) {
  auto* swatch = dialog->Put(new Nuvex::CColorButton(dialog.get(), kId, kRect, 1, 1));
  MoveTo(kInside);
  // Hovering leaves the swatch at state 0, unlike the push buttons.
  EXPECT_EQ(swatch->GetState(), 0);
  EXPECT_EQ(swatch->GetCheck(), 0);
  int checkAtPress = -1;
  dialog->onEvent = [&](UINT, UINT code) {
    if (code == Press) checkAtPress = swatch->GetCheck();
  };
  PressLeft();
  // The check is already set when the Press notification runs.
  EXPECT_EQ(checkAtPress, 1);
  EXPECT_EQ(swatch->GetState(), 2);
  ReleaseLeft();
  EXPECT_THAT(Codes(), ElementsAre(Press, Click));
  EXPECT_EQ(swatch->GetCheck(), 1);
}

TEST_F(PushButtons, AButtonRemovedByItsOwnHandlerLeavesNothingBehind) {
  struct Case {
    const char* name;
    MakeButton make;
    UINT code;
  };
  const Case cases[] = {
      {"MButton on Press", Titled<Nuvex::MButton>(), Press},
      {"MButton", Titled<Nuvex::MButton>(), Click},
      {"CImageButton", Titled<Nuvex::CImageButton>(), Click},
      {"MButton2", Titled<Nuvex::MButton2>(), Click},
      {"MButton3", Titled<Nuvex::MButton3>(), Click},
      {"CTextButton", Titled<Nuvex::CTextButton>(), Click},
      {"CIconButton", Titled<Nuvex::CIconButton>(), Click},
      {"CColorButton", Untitled<Nuvex::CColorButton>(), Click},
      {"CCheckButton", Titled<Nuvex::CCheckButton>(), Click},
      {"CRadioButton", Titled<Nuvex::CRadioButton>(), Click},
      {"CSwitchButton", Untitled<Nuvex::CSwitchButton>(), Click},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MControl* b = dialog->Put(c.make(dialog.get(), kId, kRect));
    dialog->notes.clear();
    // Captures b by reference so that the test sees it nulled. The null check stops a second
    // removal.
    dialog->onEvent = [&](UINT, UINT code) {
      if (code == c.code && b != nullptr) {
        dialog->GetPaintManager().RemoveControl(b);
        b = nullptr;
      }
    };
    ClickAt(kInside);
    EXPECT_EQ(b, nullptr);
    // The removal leaves the dialog with no controls.
    EXPECT_TRUE(dialog->GetControls().empty());
    // This click lands on an empty spot and must not reach the removed button.
    ClickAt(kInside);  // nothing left to hear it
    Nuvex::Manager::PumpMessages();
    // Reset before c goes out of scope, because the handler captures the loop variable by
    // reference.
    dialog->onEvent = nullptr;
  }
}

}  // namespace
}  // namespace NuvexTest
