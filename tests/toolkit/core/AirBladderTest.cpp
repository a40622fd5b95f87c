// Bubble messages on the headless display: placement, the 5-second hide,
// ownership of show and hide, painting, and a bubble whose dialog goes.
#include <gtest/gtest.h>

#include <memory>

#include "HeadlessDialog.h"
#include "PixelProbe.h"
#include "PngFixture.h"
#include "platform/window/WindowSystem.h"
#include "tests/support/TempFolder.h"
#include "toolkit/core/FontRegistry.h"
#include "toolkit/core/MAirBladder.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/MShadow.h"

namespace NuvexTest {
namespace {

using Nuvex::AIRBLADDER_MODE_ABOVE;
using Nuvex::AIRBLADDER_MODE_BELOW;
using Nuvex::AIRBLADDER_MODE_LEFT;
using Nuvex::AIRBLADDER_MODE_RIGHT;
using Nuvex::AIRBLADDER_TYPE_HELP;
using Nuvex::AIRBLADDER_TYPE_STAY;
using Nuvex::CSize;
using Nuvex::MAirBladder;
using Nuvex::Manager;

// FitRect places the bubble window around the anchor from the text size and line count alone,
// without a window or font.
TEST(AirBladderFit, TheWindowSitsByModeAroundTheAnchor) {
  struct Case {
    int mode;
    int lines;
    // The window FitRect must return; an empty rectangle for modes outside 1 to 4.
    CRect expected;
  };
  // Text 100 wide, lines 19 high, anchor (500, 300).
  const Case cases[] = {
      {1, 1, CRect(500, 300, 640, 339)},
      {2, 1, CRect(360, 273, 500, 312)},
      {3, 1, CRect(475, 300, 615, 349)},
      {4, 1, CRect(435, 261, 565, 300)},
      {1, 2, CRect(500, 300, 640, 358)},
      {4, 3, CRect(435, 223, 565, 300)},
      {0, 1, CRect()},
      {5, 1, CRect()},
  };
  // Worked numbers: with 100 by 19 text, modes 1, 2 and 4 add 20 to the height per bubble and
  // modes 1 to 3 make it 140 wide, so two lines in mode 1 give 2 * 19 + 20 = 58. Mode 4 is centred
  // on the anchor's x and ends at its y: 500 - 65 = 435.
  for (const Case& c : cases) {
    EXPECT_EQ(MAirBladder::FitRect(CPoint{500, 300}, c.mode, 100, 19, c.lines), c.expected)
        << "mode " << c.mode << ", " << c.lines << " lines";
  }
}

// Out-of-range values are refused with 0 and leave the earlier value in place; the limits are 255
// for darkness and 35 in either direction for sharpness, size and position.
TEST(Shadow, SettersRefuseValuesOutOfRange) {
  Nuvex::MShadow shadow;
  EXPECT_EQ(shadow.GetDarkness(), 150u);
  EXPECT_EQ(shadow.GetSharpness(), 5u);
  EXPECT_EQ(shadow.GetPosition(), (CPoint{5, 5}));
  EXPECT_EQ(shadow.SetDarkness(256), 0);
  EXPECT_EQ(shadow.SetSharpness(36), 0);
  EXPECT_EQ(shadow.SetSize(-36), 0);
  EXPECT_EQ(shadow.SetPosition(0, 36), 0);
  EXPECT_EQ(shadow.SetImage(static_cast<const char16_t*>(nullptr)), 0);
  EXPECT_EQ(shadow.CopyShadow(nullptr), 0);
  EXPECT_EQ(shadow.GetDarkness(), 150u);
  EXPECT_EQ(shadow.GetSize(), 0);
  EXPECT_EQ(shadow.GetPosition(), (CPoint{5, 5}));

  // The boundary values themselves are accepted.
  EXPECT_EQ(shadow.SetDarkness(255), 1);
  EXPECT_EQ(shadow.SetSharpness(35), 1);
  EXPECT_EQ(shadow.SetSize(-35), 1);
  EXPECT_EQ(shadow.SetPosition(-35, 35), 1);
  Nuvex::MShadow copy;
  // The copy takes the values from the source, and after copying it still reports no shadow shown.
  EXPECT_EQ(copy.CopyShadow(&shadow), 1);
  EXPECT_EQ(copy.GetDarkness(), 255u);
  EXPECT_EQ(copy.GetSize(), -35);
  EXPECT_EQ(copy.GetPosition(), (CPoint{-35, 35}));
  EXPECT_FALSE(copy.IsShowShadow());
}

// A dialog opened on the headless display for every test; time moves only through Wait.
class AirBladderTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dialog = std::make_unique<TestDialog>();
    ASSERT_NE(dialog->Open(), nullptr);
    // Lets the messages from opening run before a test starts.
    Manager::PumpMessages();
  }
  void TearDown() override {
    // The dialog and its windows go before the base fixture tears down.
    dialog.reset();
    HeadlessTest::TearDown();
  }

  // What the bubble measures: its embedded font at 14 pixels.
  static CSize Measure(const char16_t* text) {
    // A fresh registry holding the embedded font, so the size matches what the bubble measures
    // itself.
    Nuvex::FontRegistry fonts;
    const Nuvex::MFontFamily* family = fonts.AddTempFont(u"Open Sans Semibold", Nuvex::FontRegistry::kToolkitFontId);
    return Nuvex::MRender::GetTextBounds(Nuvex::MFont::FromFamily(family, 14, 0), Nuvex::MStringFormat{}, text);
  }
  // False both when no bubble was ever made and when it is hidden.
  bool Shown() const {
    MAirBladder* bubble = dialog->GetAirBladder();
    return bubble != nullptr && bubble->IsWindowVisible();
  }
  // Moves the headless clock forward, then pumps so that timers due by then fire.
  void Wait(unsigned ms) {
    display->AdvanceClock(ms);
    Manager::PumpMessages();
  }

  std::unique_ptr<TestDialog> dialog;
};

// 4990 ms keeps the bubble and 10 ms more reaches the 5000 ms hide.
TEST_F(AirBladderTest, TheDialogsBubbleSitsBelowItsAnchorAndHidesAfterFiveSeconds) {
  EXPECT_EQ(dialog->SetAirBladderMsg(u"Hello bubble", CPoint{300, 250}, AIRBLADDER_TYPE_HELP), 1);
  ASSERT_TRUE(Shown());
  MAirBladder* bubble = dialog->GetAirBladder();
  CSize text = Measure(u"Hello bubble");
  CRect window;
  bubble->GetWindowRect(&window);
  EXPECT_EQ(window, MAirBladder::FitRect(CPoint{300, 250}, AIRBLADDER_MODE_BELOW, text.cx, text.cy, 1));
  EXPECT_EQ(bubble->GetStringFormat().align, 1u);  // one line: centred
  // The dialog keeps the activation.
  EXPECT_EQ(Platform::WindowSystem::Current()->GetActiveWindow(), dialog->GetSafeHwnd());

  Wait(4990);
  EXPECT_TRUE(Shown());
  Wait(10);
  EXPECT_FALSE(Shown());
}

// Resending the same text does not restart the timer, so "One" hides 5000 ms after it first came.
// "Three" after 3000 ms restarts it: 3000 ms later it is still shown, 2000 ms after that it is
// gone. The staying type then outlives the hide still pending from "Four".
TEST_F(AirBladderTest, OnlyANewMessageRestartsTheTimeAndType4Stays) {
  ASSERT_EQ(dialog->SetAirBladderMsg(u"One", CPoint{300, 250}, AIRBLADDER_TYPE_HELP), 1);
  Wait(3000);
  dialog->SetAirBladderMsg(u"One", CPoint{300, 250}, AIRBLADDER_TYPE_HELP);  // the same: not timed again
  Wait(2000);
  EXPECT_FALSE(Shown());

  dialog->SetAirBladderMsg(u"Two", CPoint{300, 250}, AIRBLADDER_TYPE_HELP);
  Wait(3000);
  dialog->SetAirBladderMsg(u"Three", CPoint{300, 250}, AIRBLADDER_TYPE_HELP);  // new: five seconds again
  Wait(3000);
  EXPECT_TRUE(Shown());
  Wait(2000);
  EXPECT_FALSE(Shown());

  dialog->SetAirBladderMsg(u"Four", CPoint{300, 250}, AIRBLADDER_TYPE_HELP);
  Wait(1000);
  dialog->SetAirBladderMsg(u"Stays", CPoint{300, 250}, AIRBLADDER_TYPE_STAY);
  Wait(60000);
  EXPECT_TRUE(Shown());
}

// With two lines the text sits at the top left; switching to the above mode centres it again.
TEST_F(AirBladderTest, SeveralLinesKeepTheTextAtTheTopLeft) {
  ASSERT_EQ(
      dialog->SetAirBladderMsg(u"First line\nSecond", CPoint{300, 250}, AIRBLADDER_TYPE_HELP, AIRBLADDER_MODE_RIGHT),
      1);
  MAirBladder* bubble = dialog->GetAirBladder();
  EXPECT_EQ(bubble->GetLineCount(), 2);
  EXPECT_EQ(bubble->GetStringFormat().align, 0u);
  CSize text = Measure(u"First line\nSecond");
  CRect window;
  bubble->GetWindowRect(&window);
  // Two lines of text plus 20 for the window's padding.
  EXPECT_EQ(window.Height(), 2 * text.cy + 20);
  // Centred again above the anchor, whatever the line count.
  dialog->SetAirBladderMsg(u"First line\nSecond", CPoint{300, 250}, AIRBLADDER_TYPE_HELP, AIRBLADDER_MODE_ABOVE);
  EXPECT_EQ(bubble->GetStringFormat().align, 1u);
  bubble->GetWindowRect(&window);
  // In the above mode the window ends at the anchor's y.
  EXPECT_EQ(window.bottom, 250);
}

// A message alone shows nothing, and a hide request carries the owner's id: another id is refused
// with 0, while id 0 is always obeyed.
TEST_F(AirBladderTest, OnlyItsOwnerHidesTheBubble) {
  EXPECT_EQ(dialog->ShowAirBladder(1, 7), 0);  // no bubble yet
  ASSERT_EQ(dialog->SetAirBladderMsg(u"Help", CPoint{120, 120}, AIRBLADDER_TYPE_HELP, AIRBLADDER_MODE_RIGHT), 1);
  EXPECT_FALSE(Shown());  // a message alone shows nothing
  EXPECT_EQ(dialog->ShowAirBladder(1, 7), 1);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(dialog->GetAirBladderOwner(), 7u);
  EXPECT_EQ(dialog->ShowAirBladder(0, 8), 0);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(dialog->ShowAirBladder(0, 7), 1);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(dialog->ShowAirBladder(1, 0), 1);  // no owner named: always obeyed
  EXPECT_EQ(dialog->ShowAirBladder(0, 0), 1);
  EXPECT_FALSE(Shown());
}

// A zero x or zero y counts as no anchor; such a refusal creates no bubble at all.
TEST_F(AirBladderTest, AnAnchorOnAnAxisOrANullTextMakesNoBubble) {
  EXPECT_EQ(dialog->SetAirBladderMsg(u"x", CPoint{0, 250}, AIRBLADDER_TYPE_HELP), 0);
  EXPECT_EQ(dialog->SetAirBladderMsg(u"x", CPoint{250, 0}, AIRBLADDER_TYPE_HELP), 0);
  EXPECT_EQ(dialog->GetAirBladder(), nullptr);
  EXPECT_EQ(dialog->SetAirBladderMsg(nullptr, CPoint{250, 250}, AIRBLADDER_TYPE_HELP), 0);
  EXPECT_FALSE(Shown());
}

// Worked numbers: the control spans x 10 to 50 and ends at y 40, so with the dialog at (100, 100)
// the anchor y is 140, and x is 110, 130 or 150 for the left, centre or right choice. A null
// control gives (0, 0), which SetAirBladderMsg refuses.
TEST_F(AirBladderTest, AnchorsUnderAControlAreInScreenCoordinates) {
  ProbeControl* c = dialog->Add("c", 5, CRect(10, 20, 50, 40));  // dialog at screen (100, 100)
  EXPECT_EQ(dialog->GetAirBladderPoint(c, 0), (CPoint{110, 140}));
  EXPECT_EQ(dialog->GetAirBladderPoint(c, 1), (CPoint{130, 140}));
  EXPECT_EQ(dialog->GetAirBladderPoint(c, 2), (CPoint{150, 140}));
  EXPECT_EQ(dialog->GetAirBladderPoint(nullptr, 1), (CPoint{0, 0}));
}

// Paints from a solid 20 by 20 background stretched over the window: the inside takes its colour,
// the corner and the last column and row stay empty, and some pixel of the text is bright in
// green.
TEST_F(AirBladderTest, PaintsItsBackgroundLessTheLastRowAndColumnAndWhiteText) {
  TestSupport::TempFolder folder;
  std::string back = folder / "tip.png";
  ASSERT_TRUE(TestSupport::WriteSolidPng(back, 20, 20, 0xFF203040));
  ASSERT_EQ(dialog->SetAirBladderMsg(u"Hello", CPoint{300, 250}, AIRBLADDER_TYPE_STAY), 1);
  MAirBladder* bubble = dialog->GetAirBladder();
  ASSERT_EQ(bubble->LoadBKImage(Nuvex::CString::FromUtf8(back)), 1);
  Manager::PumpMessages();
  Nuvex::HWND hwnd = bubble->GetSafeHwnd();
  CRect client;
  bubble->GetClientRect(&client);
  const int w = client.Width();
  const int h = client.Height();
  EXPECT_EQ(display->PixelAt(hwnd, 3, 3), 0xFF203040u);
  EXPECT_EQ(display->PixelAt(hwnd, 0, 0), 0u);          // rounded corner
  EXPECT_EQ(display->PixelAt(hwnd, w - 1, h / 2), 0u);  // the nine-slice stops one short
  EXPECT_EQ(display->PixelAt(hwnd, w / 2, h - 1), 0u);
  int brightest = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) brightest = std::max(brightest, TestSupport::GreenOf(display->PixelAt(hwnd, x, y)));
  }
  EXPECT_GT(brightest, 0xE0);  // white ink

  // Without a background only the text is drawn.
  EXPECT_EQ(bubble->LoadBKImage(u"/nonexistent/tip.png"), 0);
  Manager::PumpMessages();
  // A failed load leaves no background, so the pixel that was filled is empty again.
  EXPECT_EQ(display->PixelAt(hwnd, 3, 3), 0u);
}

// The owner control goes first, then the dialog; after 6000 ms, past the pending hide, the bubble
// window no longer exists and the owner is back to 0. Reopening makes a new bubble that times out
// on its own again.
TEST_F(AirBladderTest, ABubbleGoesWithItsDialogAndANewWindowMakesANewOne) {
  ProbeControl* help = dialog->Add("help", 9, CRect(10, 10, 30, 30));
  ASSERT_EQ(dialog->SetAirBladderMsg(u"Help", CPoint{120, 120}, AIRBLADDER_TYPE_HELP, AIRBLADDER_MODE_RIGHT), 1);
  dialog->ShowAirBladder(1, help->GetControlID());
  Nuvex::HWND first = dialog->GetAirBladder()->GetSafeHwnd();
  // The owner control goes first, then the window with its pending timer.
  dialog->GetPaintManager().RemoveControl(help);
  dialog->DestroyWindow();
  Wait(6000);
  EXPECT_FALSE(Platform::WindowSystem::Current()->IsWindow(first));
  EXPECT_EQ(dialog->GetAirBladderOwner(), 0u);

  ASSERT_NE(dialog->Open(), nullptr);
  ASSERT_EQ(dialog->SetAirBladderMsg(u"Help", CPoint{120, 120}, AIRBLADDER_TYPE_HELP, AIRBLADDER_MODE_RIGHT), 1);
  EXPECT_EQ(dialog->ShowAirBladder(1, 9), 1);
  EXPECT_TRUE(Shown());
  Wait(5000);
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace NuvexTest
