// Buttons that show the window's bubble: image buttons with a bubble mode
// and help marks, and what happens to a bubble whose button goes.
#include <gtest/gtest.h>

#include "ButtonDialog.h"
#include "ButtonKinds.h"
#include "toolkit/core/MAirBladder.h"

namespace NuvexTest {
namespace {

using Nuvex::AIRBLADDER_MODE_LEFT;
using Nuvex::AIRBLADDER_MODE_RIGHT;

// The button's rectangle runs from x 40 to 80 and y 30 to 50 in client coordinates, so kInside
// (60, 40) is its centre.
const CRect kRect(40, 30, 80, 50);
constexpr CPoint kInside{60, 40};

class ButtonBubble : public ButtonInputTest {
 protected:
  // A dialog with no bubble yet counts as not shown, so tests can ask before any bubble has been
  // made.
  bool Shown() const {
    Nuvex::MAirBladder* bubble = dialog->GetAirBladder();
    return bubble != nullptr && bubble->IsWindowVisible();
  }
};

TEST_F(ButtonBubble, AnImageButtonShowsItsTitleBesideItWhileHovered) {
  struct Case {
    Nuvex::AIRBLADDER_MODE mode;
    const char16_t* title;
    bool shows;
    CPoint anchor;  // client coordinates
  };
  // Right mode anchors at the button's right edge (x 80), left mode at its left edge (x 40), both
  // at the middle height 40. Mode 0, below mode and an empty title show nothing.
  const Case cases[] = {
      {AIRBLADDER_MODE_RIGHT, u"Close", true, {80, 40}},
      {AIRBLADDER_MODE_LEFT, u"Close", true, {40, 40}},
      {static_cast<Nuvex::AIRBLADDER_MODE>(0), u"Close", false, {}},
      {Nuvex::AIRBLADDER_MODE_BELOW, u"Close", false, {}},
      {AIRBLADDER_MODE_RIGHT, u"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    // Every case reuses id 7 and the same rectangle; the button is removed at the end of the loop,
    // so each case starts with only its own button.
    auto* b = dialog->Put(new Nuvex::CImageButton(dialog.get(), 7, kRect, c.title, 1, 1));
    b->SetAlrBladderMode(c.mode);
    MoveTo(kInside);
    EXPECT_EQ(Shown(), c.shows);
    if (c.shows) {
      Nuvex::MAirBladder* bubble = dialog->GetAirBladder();
      EXPECT_EQ(bubble->GetText(), c.title);
      // The anchor is held in screen coordinates, so the expected client point goes through Screen
      // first.
      EXPECT_EQ(bubble->GetAnchor(), dialog->Screen(c.anchor));
      EXPECT_EQ(bubble->GetType(), Nuvex::AIRBLADDER_TYPE_HELP);
      EXPECT_EQ(bubble->GetMode(), c.mode);
    }
    MoveTo(kOutside);
    EXPECT_FALSE(Shown());
    dialog->GetPaintManager().RemoveControl(b);
  }
}

TEST_F(ButtonBubble, AHelpMarkOwnsTheBubbleItShows) {
  auto* help = dialog->Put(new Nuvex::CHelpButton(dialog.get(), 9, kRect, u"Help text", 1, 1));
  MoveTo(kInside);
  ASSERT_TRUE(Shown());
  // The help mark anchors 20 pixels right of its left edge on its top edge: client (60, 30).
  EXPECT_EQ(dialog->GetAirBladder()->GetAnchor(), dialog->Screen({kRect.left + 20, kRect.top}));
  EXPECT_EQ(dialog->GetAirBladderOwner(), 9u);
  MoveTo(kOutside);
  EXPECT_FALSE(Shown());

  // Another control's bubble is not the help mark's to hide.
  MoveTo(kInside);
  dialog->SetAirBladderMsg(u"Other", CPoint{10, 10}, Nuvex::AIRBLADDER_TYPE_STAY, AIRBLADDER_MODE_RIGHT);
  // This bubble is shown with 44 as its second argument rather than the help mark's id 9, and
  // leaving the help mark then leaves it up.
  dialog->ShowAirBladder(1, 44);
  MoveTo(kOutside);
  EXPECT_TRUE(Shown());

  // Presses do nothing and nothing is sent.
  dialog->ShowAirBladder(0, 44);
  ClickAt(kInside);
  EXPECT_TRUE(dialog->notes.empty());
  (void)help;
}

TEST_F(ButtonBubble, AButtonRemovedWhileItsBubbleShowsTakesTheBubbleWithIt) {
  struct Case {
    const char* name;
    // make builds a new control on each call, so each case and the final close get a button of
    // their own.
    std::function<MControl*()> make;
  };
  const Case cases[] = {
      {"help mark", [&] { return new Nuvex::CHelpButton(dialog.get(), 9, kRect, u"Help", 1, 1); }},
      {"image button",
       [&] {
         auto* b = new Nuvex::CImageButton(dialog.get(), 9, kRect, u"Tip", 1, 1);
         b->SetAlrBladderMode(AIRBLADDER_MODE_RIGHT);
         return b;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MControl* b = dialog->Put(c.make());
    MoveTo(kInside);
    ASSERT_TRUE(Shown());
    // Removal alone must hide the bubble. Moving out and back in afterwards must not bring it back
    // for the removed button.
    dialog->GetPaintManager().RemoveControl(b);
    EXPECT_FALSE(Shown());
    MoveTo(kOutside);
    MoveTo(kInside);
    EXPECT_FALSE(Shown());
  }
  // A button still showing its bubble when the window closes.
  MControl* last = dialog->Put(cases[0].make());
  MoveTo(kInside);
  ASSERT_TRUE(Shown());
  (void)last;
  // The bubble is still up when the window goes. Pumping runs the resulting messages, and the test
  // passes if that completes.
  dialog->DestroyWindow();
  Nuvex::Manager::PumpMessages();
}

}  // namespace
}  // namespace NuvexTest
