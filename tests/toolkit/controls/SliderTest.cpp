// The slider on the headless display: silent setters and the range, press,
// jump, drag and release with their notifications, following the pointer
// outside the window on ticks of the virtual clock, when ticks are asked
// for, and the face drawn into a buffer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../core/PngFixture.h"
#include "ButtonDialog.h"
#include "tests/support/TempFolder.h"
#include "toolkit/controls/CScrollHorizontal.h"
#include "toolkit/controls/MSlider.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MPanel.h"
#include "toolkit/core/PaintManager.h"
#include "toolkit/core/internal/SharedTimer.h"

namespace NuvexTest {
namespace {

using Nuvex::CString;
using Nuvex::MSlider;
using Nuvex::PositionChanged;

constexpr UINT kId = 31;
// 220 wide; with the 20-pixel thumb frames below the track starts at x 30
// and spans 200 pixels, so each step of 0..10 is 20 pixels.
const CRect kRect(20, 80, 240, 110);
constexpr int kTrackLeft = 30;
constexpr int kStep = 20;
constexpr int kMiddleY = 95;

CPoint AtOffset(int offset) {
  return {kTrackLeft + offset * kStep, kMiddleY};
}

// Four 20 x 20 frames: red, green, blue, grey.
bool WriteThumb(const std::string& path) {
  const std::uint32_t colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
  return TestSupport::WritePng(path, 80, 20, [&](int x, int) { return colors[x / 20]; });
}

class SliderTest : public ButtonInputTest {
 protected:
  void SetUp() override {
    ButtonInputTest::SetUp();
    ASSERT_TRUE(WriteThumb(thumbPath));
    slider = Make();
  }

  MSlider* Make(CRect rc = kRect) {
    auto* s = dialog->Put(new MSlider(dialog.get(), kId, rc, u"", 1, 1));
    EXPECT_EQ(s->SetThumbImage(CString::FromUtf8(thumbPath).GetString()), 1);
    return s;
  }
  void Forget() {
    dialog->notes.clear();
    dialog->wParams.clear();
  }
  // The whole dialog painted, past the paint throttle.
  void PaintAll() {
    dialog->InvalidateRect(nullptr, 1);
    display->AdvanceClock(100);
    Nuvex::Manager::PumpMessages();
  }
  void Tick() { dialog->SendMessageW(Nuvex::SharedTimer::kTickMessage, 0, 0); }
  bool Ticking() { return dialog->GetPaintManager().IsMTimerTicking(); }
  // The pointer at a screen point off the dialog (which spans 100..400).
  void PointerAt(int screenX, int screenY) {
    display->MoveMouse(screenX, screenY);
    Nuvex::Manager::PumpMessages();
  }
  int ThumbCentre() const { return (slider->GetThumbRect().left + slider->GetThumbRect().right) / 2; }

  TestSupport::TempFolder folder;
  std::string thumbPath = folder / "thumb.png";
  MSlider* slider = nullptr;
};

TEST_F(SliderTest, SetProgressIsSilentAndKeepsTheThumbOnTheTrack) {
  struct Case {
    const char* what;
    int minimum, maximum;
    int first;  // set before the value under test
    int value;
    int progress;
  };
  const Case cases[] = {
      {"inside", 0, 10, 2, 7, 7},
      {"above the maximum", 0, 10, 2, 15, 10},
      {"below the minimum changes nothing", 0, 10, 4, -3, 4},
      {"minimum above 0", 100, 110, 102, 105, 105},
      {"above the maximum, minimum above 0", 100, 110, 102, 200, 110},
      {"below a minimum above 0", 100, 110, 103, 50, 103},
      {"a byte's range", 0, 255, 0, 200, 200},
      {"an empty range", 5, 5, 5, 9, 5},
      {"a reversed range stays at the minimum", 8, 3, 8, 9, 8},
      {"negative values", -100, -50, -80, -10, -50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    slider->SetRange(c.minimum, c.maximum);
    slider->SetProgress(c.first);
    slider->SetProgress(c.value);
    EXPECT_EQ(slider->GetProgress(), c.progress);
    EXPECT_GE(ThumbCentre(), slider->GetTrackLeft());
    EXPECT_LE(ThumbCentre(), slider->GetTrackLeft() + slider->GetTrackSpan());
  }
  EXPECT_TRUE(dialog->notes.empty());
}

TEST_F(SliderTest, TheRangeKeepsTheValueWhereItStillFits) {
  slider->SetProgress(6);
  slider->SetRange(0, 255);
  EXPECT_EQ(slider->GetProgress(), 6);
  slider->SetRange(10, 20);
  EXPECT_EQ(slider->GetProgress(), 10);
  slider->SetProgress(18);
  slider->SetRange(0, 12);
  EXPECT_EQ(slider->GetProgress(), 12);
  EXPECT_TRUE(dialog->notes.empty());
}

TEST_F(SliderTest, AReleaseAlwaysClicksAndEveryMoveOfTheThumbReportsTheValue) {
  slider->SetRange(100, 110);
  ClickAt(AtOffset(0));  // on the thumb, where it already is
  EXPECT_THAT(Codes(), ElementsAre(Click));
  Forget();

  MoveTo(AtOffset(4));  // a jump: the thumb lands under the pointer and drags
  PressLeft();
  EXPECT_EQ(slider->GetState(), 2);
  MoveTo({AtOffset(6).x + 3, kMiddleY});  // nearest step
  MoveTo(AtOffset(6));                    // no change: nothing sent
  ReleaseLeft();
  EXPECT_THAT(Codes(), ElementsAre(PositionChanged, PositionChanged, Click));
  EXPECT_THAT(dialog->wParams, ElementsAre(104, 106, 0));
  EXPECT_EQ(slider->GetProgress(), 106);
  EXPECT_EQ(slider->GetState(), 1);  // released over the thumb
}

TEST_F(SliderTest, ADragFollowsThePointerOutsideTheWindowOnTicksAtMostEvery60Ms) {
  // A period no test waits for: the ticks are sent by hand.
  ASSERT_NE(dialog->SetMTimer(600000), 0u);
  EXPECT_EQ(slider->SetImage(u"no-track.png", 4), 0);  // registered for ticks all the same
  MoveTo(AtOffset(0));
  EXPECT_FALSE(Ticking());  // registered and hovered, but idle

  PressLeft();
  EXPECT_TRUE(Ticking());
  PointerAt(700, 195);  // right of the window: no move reaches the slider
  EXPECT_EQ(slider->GetOffset(), 0);
  Tick();  // too soon after the press
  EXPECT_EQ(slider->GetOffset(), 0);
  display->AdvanceClock(MSlider::kDragTickMs);
  Tick();
  EXPECT_EQ(slider->GetOffset(), 10);

  PointerAt(40, 195);  // left of the window
  display->AdvanceClock(MSlider::kDragTickMs - 1);
  Tick();
  EXPECT_EQ(slider->GetOffset(), 10);
  display->AdvanceClock(1);
  Tick();
  EXPECT_EQ(slider->GetOffset(), 0);

  ReleaseLeft();
  EXPECT_FALSE(Ticking());
  PointerAt(700, 195);
  display->AdvanceClock(1000);
  Tick();
  EXPECT_EQ(slider->GetOffset(), 0);
  EXPECT_THAT(Codes(), ElementsAre(PositionChanged, PositionChanged, Click));
  EXPECT_THAT(dialog->wParams, ElementsAre(10, 0, 0));
}

TEST_F(SliderTest, TicksReadThePointerWhereAScrolledPanelShowsTheSlider) {
  ASSERT_NE(dialog->SetMTimer(600000), 0u);
  dialog->GetPaintManager().RemoveControl(slider);
  // The panel shows 280 of 420 pixels; scrolled fully right, content x
  // 220 (the track's start) is shown at client x 80.
  auto* panel = dialog->Put(new Nuvex::MPanel(dialog.get(), 60, CRect(10, 20, 290, 190), 1));
  slider = new MSlider(panel, kId, CRect(210, 60, 430, 90), u"", 1, 1);
  slider->SetManager(&dialog->GetPaintManager());
  panel->AddControl(slider);
  ASSERT_EQ(slider->SetThumbImage(CString::FromUtf8(thumbPath).GetString()), 1);
  panel->SetRect(panel->GetRect());
  auto* bar = panel->GetScrollHorizontal();
  bar->SetScrollCurrentPos(bar->GetScrollMaxRange());
  ASSERT_EQ(panel->GetHorizontalOffset(), 140);

  MoveTo({80, 75});
  PressLeft();
  ASSERT_EQ(slider->GetState(), 2);
  CPoint fifth = dialog->Screen({80 + 5 * kStep, 75});
  PointerAt(fifth.x, 400);  // straight below the window
  display->AdvanceClock(MSlider::kDragTickMs);
  Tick();
  EXPECT_EQ(slider->GetOffset(), 5);
  ReleaseLeft();
}

TEST_F(SliderTest, DisablingOrHidingEndsADragSilentlyAndADisabledSliderIgnoresThePointer) {
  ASSERT_NE(dialog->SetMTimer(600000), 0u);
  struct Case {
    const char* what;
    std::function<void(MSlider*)> stop;
  };
  const Case cases[] = {
      {"disabled", [](MSlider* s) { s->SetEnabled(0); }},
      {"hidden", [](MSlider* s) { s->SetVisible(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reopen();
    ASSERT_NE(dialog->SetMTimer(600000), 0u);
    slider = Make();
    MoveTo(AtOffset(0));
    PressLeft();
    ASSERT_TRUE(Ticking());
    c.stop(slider);
    EXPECT_FALSE(Ticking());
    EXPECT_EQ(slider->GetState(), 0);
    ReleaseLeft();
    EXPECT_THAT(Codes(), ::testing::IsEmpty());
  }
  slider->SetVisible(1);
  slider->SetEnabled(0);
  ClickAt(AtOffset(3));
  EXPECT_THAT(Codes(), ::testing::IsEmpty());
  EXPECT_EQ(slider->GetOffset(), 0);
}

TEST_F(SliderTest, DegenerateRangesAndWidthsTakeInputWithoutMovingOrDividingByZero) {
  struct Case {
    const char* what;
    CRect rc;
    int minimum, maximum;
  };
  const Case cases[] = {
      {"empty range", kRect, 4, 4},
      {"reversed range", kRect, 9, 1},
      {"narrower than the thumb", CRect(20, 80, 35, 110), 0, 10},
      {"no width", CRect(20, 80, 20, 110), 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reopen();
    slider = Make(c.rc);
    slider->SetRange(c.minimum, c.maximum);
    MoveTo({c.rc.left + 1, kMiddleY});
    PressLeft();
    MoveTo({c.rc.right - 1, kMiddleY});
    ReleaseLeft();
    EXPECT_EQ(slider->MoveThumbPos({c.rc.right + 50, kMiddleY}), 0);
    EXPECT_EQ(slider->GetOffset(), 0);
    PaintAll();
    // A press that lands on the control still ends in a Click.
    if (c.rc.Width() > 0) {
      EXPECT_THAT(Codes(), ElementsAre(Click));
    }
  }
}

// The face drawn into a buffer of its own, with a manager that only lends
// its image cache.
class SliderFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteThumb(thumbPath));
    slider.SetManager(&manager);
  }
  std::uint32_t PixelAfterDraw(int x, int y) {
    Nuvex::MDC dc(300, 150);
    dc.Fill(CRect(0, 0, 300, 150), 0xFF000000);
    Nuvex::HDC hdc = &dc;
    slider.SetUpdate(0, 0);
    slider.Draw(hdc, CRect(0, 0, 300, 150));
    return dc.PixelAt(x, y) & 0xFFFFFF;
  }

  TestSupport::TempFolder folder;
  std::string thumbPath = folder / "thumb.png";
  Nuvex::PaintManager manager;
  MSlider slider{nullptr, kId, kRect, u"", 1, 1};
};

TEST_F(SliderFaceTest, TheLineFillsUpToTheThumbWhichShowsItsFrame) {
  const int line = kRect.top + (kRect.Height() - 2) / 2;
  // Without a thumb picture: only the line, 15 pixels in from each end.
  EXPECT_EQ(PixelAfterDraw(kRect.left + 20, line), 0x394451u);
  EXPECT_EQ(PixelAfterDraw(kRect.left + 14, line), 0u);
  EXPECT_EQ(PixelAfterDraw(kRect.left + 20, line - 1), 0u);

  ASSERT_EQ(slider.SetThumbImage(CString::FromUtf8(thumbPath).GetString()), 1);
  slider.SetProgress(5);  // centre at 30 + 100
  EXPECT_EQ(PixelAfterDraw(60, line + 1), 0x49FFE6u);
  EXPECT_EQ(PixelAfterDraw(200, line), 0x394451u);
  EXPECT_EQ(PixelAfterDraw(130, kMiddleY), 0xFF0000u);       // frame 0
  EXPECT_EQ(PixelAfterDraw(130, kRect.top + 1), 0xFF0000u);  // stretched to 30 x 30

  slider.SetEnabled(0);
  EXPECT_EQ(PixelAfterDraw(130, kMiddleY), 0x808080u);  // frame 3
  EXPECT_EQ(PixelAfterDraw(60, line), 0x808080u);

  slider.SetEnabled(1);
  slider.SetRange(3, 3);  // nothing to choose: no thumb, no fill
  EXPECT_EQ(PixelAfterDraw(60, line), 0x394451u);
  EXPECT_EQ(PixelAfterDraw(kTrackLeft, kMiddleY - 8), 0u);
}

}  // namespace
}  // namespace NuvexTest
