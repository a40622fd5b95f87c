// The hue bar on the headless display: hues and the colour conversion,
// press, drag and wheel with their notifications, the silent colour setter,
// degenerate widths, the strip and thumb drawn into a buffer, and both
// controls made by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../core/PngFixture.h"
#include "ButtonDialog.h"
#include "tests/support/TempFolder.h"
#include "toolkit/controls/MSlider.h"
#include "toolkit/controls/PaletteBar.h"
#include "toolkit/core/ControlFactory.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/PaintManager.h"

namespace NuvexTest {
namespace {

using Nuvex::COLORREF;
using Nuvex::CString;
using Nuvex::PaletteBar;

constexpr UINT kId = 197;
// 220 wide: positions 0..210, the strip from x 25 to 234.
const CRect kRect(20, 100, 240, 130);
// The vertical middle of kRect: (100 + 130) / 2 = 115, so every press and wheel lands on the
// strip's rows.
constexpr int kMiddleY = 115;

// COLORREF with the top byte PaletteHSLToRGB sets.
constexpr COLORREF kRed = 0xFF0000FF;
constexpr COLORREF kGreen = 0xFF00FF00;
constexpr COLORREF kCyan = 0xFFFFFF00;
constexpr COLORREF kBlue = 0xFFFF0000;
// The colour that saturation 0 gives at any hue, as the saturation test checks at positions 0 and
// 105.
constexpr COLORREF kGrey = 0xFF808080;

// Turns a bar position into a client x. The strip starts 5 pixels inside kRect, which is what
// kMargin adds, so position 70 lands at x 20 + 5 + 70 = 95.
CPoint AtPosition(int position) {
  return {kRect.left + PaletteBar::kMargin + position, kMiddleY};
}

// Four 10 x 10 frames: white, green, blue, grey.
bool WriteThumb(const std::string& path) {
  const std::uint32_t colors[] = {0xFFFFFFFF, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
  // The lambda ignores y, and x / 10 picks the frame: columns 0..9 are white and 30..39 grey. The
  // draw test reads frame 0 when the bar is enabled and frame 3 when it is disabled.
  return TestSupport::WritePng(path, 40, 10, [&](int x, int) { return colors[x / 10]; });
}

class PaletteBarTest : public ButtonInputTest {
 protected:
  void SetUp() override {
    ButtonInputTest::SetUp();
    // Every fixture test starts with a bar at kRect inside the dialog. The degenerate-width test
    // replaces it after Reopen.
    bar = Make(kRect);
  }
  PaletteBar* Make(CRect rc) { return dialog->Put(new PaletteBar(dialog.get(), kId, rc, 1, 1)); }
  // The whole dialog painted, past the paint throttle.
  void PaintAll() {
    // A null rectangle invalidates the whole dialog. The clock is advanced after that, so the
    // pending paint is already due when the pump runs.
    dialog->InvalidateRect(nullptr, 1);
    display->AdvanceClock(100);
    Nuvex::Manager::PumpMessages();
  }
  void Wheel(int notches) {
    // Scales by WHEEL_DELTA so that one call turns whole notches. A negative count turns towards
    // the user and moves the bar left.
    display->Wheel(notches * Platform::WHEEL_DELTA);
    Nuvex::Manager::PumpMessages();
  }

  PaletteBar* bar = nullptr;
};

TEST_F(PaletteBarTest, APressSelectsTheHueOfItsColumnAndBothEndsAreRed) {
  struct Case {
    const char* what;
    int x;  // client x of the press
    int position;
    COLORREF color;
  };
  // A position p of 210 gives hue p * 360 / 210 degrees: 70 gives 120 (green), 105 gives 180
  // (cyan), 140 gives 240 (blue) and 210 gives 360, which is red again. Presses in the margins
  // clamp to 0 and 210.
  const Case cases[] = {
      {"left edge", kRect.left, 0, kRed},
      {"first column", AtPosition(0).x, 0, kRed},
      {"a third", AtPosition(70).x, 70, kGreen},
      {"half", AtPosition(105).x, 105, kCyan},
      {"two thirds", AtPosition(140).x, 140, kBlue},
      {"right edge", kRect.right - 1, 210, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClickAt({c.x, kMiddleY});
    EXPECT_EQ(bar->GetPosition(), c.position);
    EXPECT_EQ(bar->GetSelectColor(), c.color);
    // Saturation 200 is full saturation, so the selected colour always equals the hue of the
    // position.
    EXPECT_EQ(bar->PaletteHSLToRGB(200), c.color);
  }
  // Each press, the clamped edge presses included, gives exactly one Click.
  EXPECT_EQ(Codes(), std::vector<UINT>(std::size(cases), Click));
}

TEST_F(PaletteBarTest, SaturationIsHeldWithin0To200AndZeroGivesGrey) {
  ClickAt(AtPosition(0));
  struct Case {
    int saturation;
    COLORREF color;
  };
  // -20 clamps to 0 and gives grey, and 5000 clamps to 200 and gives red.
  const Case cases[] = {
      {0, kGrey},   {-20, kGrey},      {200, kRed},
      {5000, kRed}, {100, 0xFF4040BF},  // half: red 0.75, the others 0.25, to the nearest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saturation);
    EXPECT_EQ(bar->PaletteHSLToRGB(c.saturation), c.color);
  }
  ClickAt(AtPosition(105));
  EXPECT_EQ(bar->PaletteHSLToRGB(0), kGrey);
}

TEST_F(PaletteBarTest, AWheelNotchMovesTwoPixelsAndClicksOnlyWhenItMoved) {
  ClickAt(AtPosition(0));
  // Clearing the notes here counts only the wheel's notifications.
  dialog->notes.clear();
  Wheel(-1);  // towards the user: to the left, already at the end
  EXPECT_EQ(bar->GetPosition(), 0);
  EXPECT_TRUE(Codes().empty());
  Wheel(1);
  EXPECT_EQ(bar->GetPosition(), 2);
  EXPECT_EQ(bar->GetSelectColor(), bar->PaletteHSLToRGB(200));
  // Position 2 is hue 2 * 360 / 210, about 3.4 degrees, so the colour is no longer pure red.
  EXPECT_NE(bar->GetSelectColor(), kRed);
  Wheel(2);
  EXPECT_EQ(bar->GetPosition(), 6);
  Wheel(-1);
  EXPECT_EQ(bar->GetPosition(), 4);
  // Three calls moved the bar and four Clicks came, so the two-notch turn notifies once per notch.
  EXPECT_THAT(Codes(), ElementsAre(Click, Click, Click, Click));
}

TEST_F(PaletteBarTest, APressOnTheThumbDragsAndAnyOtherOnlyJumps) {
  ASSERT_EQ(bar->GetPosition(), PaletteBar::kInitialPosition);
  MoveTo({kRect.left + 185, kMiddleY});  // within 10 pixels right of 180
  PressLeft();
  EXPECT_TRUE(bar->IsDragging());
  EXPECT_EQ(bar->GetPosition(), 180);
  MoveTo(AtPosition(35));
  EXPECT_EQ(bar->GetPosition(), 35);
  // x 22 lies in the left margin, and the drag clamps it to position 0.
  MoveTo({kRect.left + 2, kMiddleY});
  EXPECT_EQ(bar->GetPosition(), 0);
  ReleaseLeft();
  EXPECT_FALSE(bar->IsDragging());

  MoveTo(AtPosition(150));  // far from the thumb
  PressLeft();
  EXPECT_FALSE(bar->IsDragging());
  EXPECT_EQ(bar->GetPosition(), 150);
  MoveTo(AtPosition(60));
  // Without a drag, moving the pointer after a jump leaves the position where the jump put it.
  EXPECT_EQ(bar->GetPosition(), 150);
  ReleaseLeft();
  // The drag from 180 down to 0 gives one Click, not one for each move. The jump gives the other.
  EXPECT_THAT(Codes(), ElementsAre(Click, Click));
}

TEST_F(PaletteBarTest, SetSelectColorKeepsTheColourAndMovesSilentlyToTheNearestHue) {
  struct Case {
    COLORREF color;
    int position;
    COLORREF hue;  // of the position, full saturation
  };
  const Case cases[] = {
      {0x000000FF, 0, kRed},        {0x00FF0000, 140, kBlue},
      {0x0000FF00, 70, kGreen},     {0x00808080, 0, kRed},  // a grey has hue 0
      {0x00FFFF00, 105, kCyan},                             // blue and green: 180 degrees
      {0x000080FF, 18, 0xFF0083FF},  // orange: just over 30 degrees, 17.6 columns, to the nearest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.color);
    bar->SetSelectColor(c.color);
    EXPECT_EQ(bar->GetSelectColor(), c.color);
    EXPECT_EQ(bar->GetPosition(), c.position);
    // The top byte is masked off because the conversion sets it, while the stored colour keeps
    // whatever the caller passed.
    EXPECT_EQ(bar->PaletteHSLToRGB(200) & 0xFFFFFF, c.hue & 0xFFFFFF) << "hue at the position";
  }
  // Painting and a resize keep the stored colour.
  bar->SetRect(CRect(20, 100, 120, 130));
  PaintAll();
  EXPECT_EQ(bar->GetSelectColor(), 0x000080FFu);
  // At 100 pixels wide the bar has 90 usable columns, so the position must stay within them.
  EXPECT_LE(bar->GetPosition(), 90);
  // Neither SetSelectColor, nor the resize, nor the paint sends a notification.
  EXPECT_TRUE(dialog->notes.empty());
}

TEST_F(PaletteBarTest, BarsTenPixelsWideOrLessSelectRedAndTakeInputWithoutDividingByZero) {
  for (int width : {0, 1, 10}) {
    SCOPED_TRACE(width);
    Reopen();
    bar = Make(CRect(20, 100, 20 + width, 130));
    // The usable width is the width less the two 5-pixel margins, floored at 0. Widths 0, 1 and 10
    // all give 0.
    EXPECT_EQ(bar->GetUsableWidth(), 0);
    EXPECT_EQ(bar->GetPosition(), 0);
    EXPECT_EQ(bar->PaletteHSLToRGB(200), kRed);
    bar->SetSelectColor(0x00FF0000);
    EXPECT_EQ(bar->GetPosition(), 0);
    ClickAt({20, kMiddleY});
    Wheel(1);
    EXPECT_EQ(bar->GetPosition(), 0);
    // The paint must also get through these widths without faulting.
    PaintAll();
  }
  Reopen();
  bar = Make(CRect(20, 100, 31, 130));  // one column
  // An 11-pixel rect leaves 11 - 10 = 1 column.
  EXPECT_EQ(bar->GetUsableWidth(), 1);
  ClickAt({30, kMiddleY});
  // x 30 is the last pixel of the rect, which clamps to the full usable width of 1. That gives 1 *
  // 360 / 1 = 360 degrees, which is red.
  EXPECT_EQ(bar->GetPosition(), 1);
  EXPECT_EQ(bar->PaletteHSLToRGB(200), kRed);  // 360 degrees
}

TEST(PaletteBarFace, TheStripShowsEveryHueAndTheThumbSitsOnThePositionsColumn) {
  TestSupport::TempFolder folder;
  ASSERT_TRUE(WriteThumb(folder / "thumb.png"));
  Nuvex::PaintManager manager;
  // Built with no parent. The manager is set so that SetImage can load the thumb, and SetImage
  // returns 1 on success.
  PaletteBar bar(nullptr, kId, kRect, 1, 1);
  bar.SetManager(&manager);
  ASSERT_EQ(bar.SetImage(CString::FromUtf8(folder / "thumb.png").GetString(), 4), 1);
  bar.SetSelectColor(0x00FFFF00);  // position 105
  auto draw = [&bar] {
    auto dc = std::make_unique<Nuvex::MDC>(300, 200);
    // The black fill makes unpainted pixels read 0 once the top byte is masked.
    dc->Fill(CRect(0, 0, 300, 200), 0xFF000000);
    Nuvex::HDC hdc = dc.get();
    bar.SetUpdate(0, 0);
    bar.Draw(hdc, CRect(0, 0, 300, 200));
    return dc;
  };
  auto rgb = [](const Nuvex::MDC& dc, int x, int y) { return dc.PixelAt(x, y) & 0xFFFFFF; };
  // 100 + 30 / 2 - 2 = 113. The strip covers rows 113 to 115, since row 116 (stripTop + 3) reads
  // black.
  const int stripTop = kRect.top + kRect.Height() / 2 - 2;
  auto dc = draw();
  EXPECT_EQ(rgb(*dc, kRect.left + 5, stripTop), 0xFF0000u);           // hue 0
  EXPECT_EQ(rgb(*dc, kRect.left + 5 + 70, stripTop + 2), 0x00FF00u);  // hue 120
  EXPECT_EQ(rgb(*dc, kRect.left + 5 + 140, stripTop), 0x0000FFu);     // hue 240
  // Column 209 is hue 209 * 360 / 210, about 358.3 degrees, so a little blue remains.
  EXPECT_EQ(rgb(*dc, kRect.left + 5 + 209, stripTop), 0xFF0007u);     // the last column, just short of 360
  // x 24 is still in the left margin.
  EXPECT_EQ(rgb(*dc, kRect.left + 4, stripTop), 0u);
  EXPECT_EQ(rgb(*dc, kRect.left + 5, stripTop + 3), 0u);
  // The 10-pixel thumb is centred on column 105 and vertically in the bar.
  EXPECT_EQ(rgb(*dc, kRect.left + 5 + 105, kRect.top + 11), 0xFFFFFFu);
  // The 10-pixel thumb centred on column 105 spans columns 100 to 109. Centred in the 30-pixel
  // bar, it spans rows 110 to 119.
  EXPECT_EQ(rgb(*dc, kRect.left + 5 + 100, kRect.top + 10), 0xFFFFFFu);
  // The strip beside it: column 99.
  COLORREF beside = PaletteBar::HslToColorRef(99 * 360.0 / 210, 1.0, 0.5);
  // HslToColorRef keeps red in the low byte, while PixelAt keeps it in the high byte. The bytes
  // are swapped to compare.
  EXPECT_EQ(rgb(*dc, kRect.left + 5 + 99, kRect.top + 15),
            ((beside & 0xFF) << 16) | (beside & 0xFF00) | ((beside >> 16) & 0xFF));

  bar.SetEnabled(0);
  dc = draw();
  EXPECT_EQ(rgb(*dc, kRect.left + 5 + 105, kRect.top + 11), 0x808080u);  // frame 3
}

TEST(SliderFactory, BothControlsAreMadeByNameInTheirSets) {
  using Nuvex::ControlFactory;
  std::unique_ptr<MControl> slider(
      ControlFactory::Create(ControlFactory::Dialog, nullptr, u"MSlider", 4, kRect, u"Speed", 1, 0));
  ASSERT_NE(dynamic_cast<Nuvex::MSlider*>(slider.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Nuvex::MSlider*>(slider.get())->GetTitle(), u"Speed");
  EXPECT_FALSE(slider->IsEnabled());
  std::unique_ptr<MControl> bar(
      ControlFactory::Create(ControlFactory::Panel, nullptr, u"PaletteBar", 5, kRect, u"", 0, 1));
  ASSERT_NE(dynamic_cast<PaletteBar*>(bar.get()), nullptr);
  EXPECT_FALSE(bar->IsVisible());
  // PaletteBar is only in the Panel set, so the Dialog set returns null.
  EXPECT_EQ(ControlFactory::Create(ControlFactory::Dialog, nullptr, u"PaletteBar", 5, kRect, u"", 1, 1), nullptr);
}

}  // namespace
}  // namespace NuvexTest
