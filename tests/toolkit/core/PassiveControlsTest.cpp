// The passive controls drawn into a buffer: text, pictures in every show
// mode, translucent areas and colour fills, checked where their ink lies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PixelProbe.h"
#include "PngFixture.h"
#include "ProbeControl.h"
#include "tests/support/TempFolder.h"
#include "toolkit/core/CArea.h"
#include "toolkit/core/CGifPicture.h"
#include "toolkit/core/CRoundArea.h"
#include "toolkit/core/ControlFactory.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MPicture.h"
#include "toolkit/core/MText.h"
#include "toolkit/core/MenuItem.h"

namespace NuvexTest {
namespace {

using Nuvex::CArea;
using Nuvex::Color;
using Nuvex::CString;
using Nuvex::MDC;
using Nuvex::MPicture;
using Nuvex::MText;
using TestSupport::AlphaOf;
using TestSupport::BlueOf;
using TestSupport::GreenOf;
using TestSupport::RedOf;

// Opaque colours in the 0xAARRGGBB layout that RedOf and GreenOf read.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The control drawn once over an opaque background of the given colour.
MDC Render(MControl& control, int width, int height, std::uint32_t background = kBlack) {
  // Every call draws into a new buffer. An opaque background makes blended colours easy to
  // predict, while a background of 0 leaves only the control's own pixels with alpha, which is
  // what InkBox and StrongestPixel measure.
  MDC dc(width, height);
  dc.Fill(CRect(0, 0, width, height), background);
  Nuvex::HDC hdc = &dc;
  // The update rectangle passed to Draw is the whole buffer.
  control.Draw(hdc, CRect(0, 0, width, height));
  return dc;
}

std::uint32_t Rgb(const MDC& dc, int x, int y) {
  // Masking off the alpha byte lets the checks compare colour alone.
  return dc.PixelAt(x, y) & 0xFFFFFF;
}

TEST(PassiveFactory, EachNameMakesItsClass) {
  using Nuvex::ControlFactory;
  // Every control comes from the Dialog factory with a null parent and id 3; the temporary
  // unique_ptr deletes it at the end of the statement that made it.
  auto make = [](const char16_t* name) {
    return std::unique_ptr<MControl>(
        ControlFactory::Create(ControlFactory::Dialog, nullptr, name, 3, CRect(0, 0, 10, 10), u"T", 1, 1));
  };
  EXPECT_NE(dynamic_cast<MText*>(make(u"MText").get()), nullptr);
  EXPECT_NE(dynamic_cast<MPicture*>(make(u"MPicture").get()), nullptr);
  EXPECT_NE(dynamic_cast<CArea*>(make(u"CArea").get()), nullptr);
  EXPECT_NE(dynamic_cast<Nuvex::CRoundArea*>(make(u"CRoundArea").get()), nullptr);
  EXPECT_NE(dynamic_cast<Nuvex::CGifPicture*>(make(u"CGifPicture").get()), nullptr);
  // Kept in a variable because the title is read after the type check.
  auto item = make(u"MenuItem");
  ASSERT_NE(dynamic_cast<Nuvex::MenuItem*>(item.get()), nullptr);
  EXPECT_EQ(dynamic_cast<Nuvex::MenuItem*>(item.get())->GetTitle(), u"T");
}

// --- MText ----------------------------------------------------------------------

TEST(TextControl, WrapsOnlyWhenMultiLine) {
  RecordingParent parent;
  // At 70 pixels wide, six words cannot fit on one line.
  MText text(&parent, 1, CRect(0, 0, 70, 120), u"one two three four five six", 1);
  text.SetVAlignment(0);
  text.SetTextColor(Color(kWhite));
  // A background of 0 gives the text the only pixels with alpha.
  CRect single = TestSupport::InkBox(Render(text, 70, 120, 0));
  text.EnableMultiLine(1);
  EXPECT_TRUE(text.IsMultiLine());
  CRect wrapped = TestSupport::InkBox(Render(text, 70, 120, 0));
  ASSERT_FALSE(single.IsRectEmpty());
  // A single line is less than 20 pixels tall; once wrapped, the text spans more than twice that
  // height and still stays within the 70-pixel width.
  EXPECT_LT(single.Height(), 20);
  EXPECT_GT(wrapped.Height(), 2 * single.Height());
  EXPECT_LE(wrapped.right, 70);
}

TEST(TextControl, IsDisabledYetDrawnInItsOwnColour) {
  RecordingParent parent;
  MText text(&parent, 1, CRect(0, 0, 120, 30), u"Label", 1);
  // The text reports itself disabled even though its last constructor argument is 1, so the check
  // below is that its colour is kept anyway.
  EXPECT_FALSE(text.IsEnabled());
  text.SetTextColor(Color(0xFFFF0000));
  // The most opaque pixel lies inside a glyph, where the ink is least mixed with the transparent
  // background.
  std::uint32_t ink = TestSupport::StrongestPixel(Render(text, 120, 30, 0));
  EXPECT_GT(RedOf(ink), 0xC0);
  EXPECT_LT(GreenOf(ink), 0x40);  // not the grey of disabled text
}

// --- MPicture ---------------------------------------------------------------------

// A strip of two 30 x 30 frames: frame 0 in quarters (red, green / blue,
// yellow), frame 1 white, so drawing more than the first frame shows white.
class PictureTest : public ::testing::Test {
 protected:
  // The ASSERT stops the test if the strip PNG cannot be written.
  void SetUp() override {
    ASSERT_TRUE(TestSupport::WritePng(strip, 60, 30, [](int x, int y) -> std::uint32_t {
      if (x >= 30) return kWhite;
      if (y < 15) return x < 15 ? 0xFFFF0000 : 0xFF00FF00;
      return x < 15 ? 0xFF0000FF : 0xFFFFFF00;
    }));
  }
  std::unique_ptr<MPicture> Picture(CRect rc) {
    auto picture = std::make_unique<MPicture>(&parent, 1, rc, 1, 1);
    // A count of 2 splits the 60-pixel strip into two 30-pixel frames; SetImage returns 1 when the
    // picture loads.
    EXPECT_EQ(picture->SetImage(CString::FromUtf8(strip).GetString(), 2), 1);
    return picture;
  }

  TestSupport::TempFolder folder;
  std::string strip = folder / "strip.png";
  RecordingParent parent;
};

TEST_F(PictureTest, NaturalSizeIsPlacedByTheAlignment) {
  struct Case {
    UINT h, v;
    CPoint origin;
  };
  // Each case pairs h and v codes with where the top-left of the 30 x 30 frame should land in the
  // 100 x 60 control: 70 = 100 - 30 and 30 = 60 - 30 at the far edges, 35 = (100 - 30) / 2 and 15
  // = (60 - 30) / 2 when centred.
  const Case cases[] = {{0, 0, {0, 0}}, {2, 8, {70, 30}}, {1, 4, {35, 15}}, {5, 3, {35, 15}}, {0, 8, {0, 30}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alignment " << c.h << "/" << c.v);
    auto picture = Picture(CRect(0, 0, 100, 60));
    picture->SetAlignment(c.h, c.v);
    MDC dc = Render(*picture, 100, 60);
    EXPECT_EQ(Rgb(dc, c.origin.x + 2, c.origin.y + 2), 0xFF0000u);
    EXPECT_EQ(Rgb(dc, c.origin.x + 27, c.origin.y + 27), 0xFFFF00u);
    // A point 40 pixels further on, wrapped back into the buffer, lies outside the frame and must
    // still show the black background, so neither more of the strip nor frame 1's white was drawn.
    EXPECT_EQ(Rgb(dc, (c.origin.x + 40) % 100, (c.origin.y + 40) % 60), 0u);
  }
}

TEST_F(PictureTest, TilesAreCutAtTheRightAndBottom) {
  // Tiles start at x 0, 30 and 60 and at y 0 and 30, so the last column is 10 wide and the last
  // row 10 tall.
  auto picture = Picture(CRect(0, 0, 70, 40));
  picture->SetShowMode(Nuvex::ShowModeTile, 0);
  MDC dc = Render(*picture, 70, 40);
  for (int x : {0, 30, 60}) {
    EXPECT_EQ(Rgb(dc, x + 2, 2), 0xFF0000u) << x;
    EXPECT_EQ(Rgb(dc, x + 2, 32), 0xFF0000u) << x;
  }
  EXPECT_EQ(Rgb(dc, 27, 27), 0xFFFF00u);
  EXPECT_EQ(Rgb(dc, 69, 39), 0xFF0000u);  // the last tile is the frame's top-left 10 x 10
  // The point (57, 12) is (27, 12) within the tile that starts at x = 30, which falls in the green
  // quarter.
  EXPECT_EQ(Rgb(dc, 57, 12), 0x00FF00u);
}

TEST_F(PictureTest, StretchNineSliceAndCustomPartCoverTheControl) {
  auto picture = Picture(CRect(0, 0, 90, 60));
  // The 30 x 30 frame is stretched to 90 x 60, so each quarter covers 45 x 30 pixels.
  picture->SetShowMode(Nuvex::ShowModeStretch, 0);
  MDC stretched = Render(*picture, 90, 60);
  EXPECT_EQ(Rgb(stretched, 5, 5), 0xFF0000u);
  EXPECT_EQ(Rgb(stretched, 85, 5), 0x00FF00u);
  EXPECT_EQ(Rgb(stretched, 85, 55), 0xFFFF00u);

  picture->SetShowMode(Nuvex::ShowModeFrame, 6);
  // Each corner of the control shows the matching corner quarter of the frame.
  MDC frame = Render(*picture, 90, 60);
  EXPECT_EQ(Rgb(frame, 2, 2), 0xFF0000u);
  EXPECT_EQ(Rgb(frame, 87, 2), 0x00FF00u);
  EXPECT_EQ(Rgb(frame, 2, 57), 0x0000FFu);
  EXPECT_EQ(Rgb(frame, 87, 57), 0xFFFF00u);

  picture->SetShowModeMID(10, 5, 10, 5);
  // SetShowModeMID switches the mode by itself, with no call to SetShowMode.
  EXPECT_EQ(picture->GetShowMode(), Nuvex::ShowModeFrameMID);
  MDC mid = Render(*picture, 90, 60);
  EXPECT_EQ(Rgb(mid, 85, 2), 0x00FF00u);
  EXPECT_EQ(Rgb(mid, 5, 57), 0x0000FFu);

  picture->SetShowMode(Nuvex::ShowModeCustom, 0);
  // The custom rectangle is exactly the yellow quarter, and it is spread over the whole control,
  // so opposite corners are both yellow.
  picture->SetCustomRect(CRect(15, 15, 30, 30));
  MDC custom = Render(*picture, 90, 60);
  EXPECT_EQ(Rgb(custom, 1, 1), 0xFFFF00u);
  EXPECT_EQ(Rgb(custom, 88, 58), 0xFFFF00u);
}

TEST_F(PictureTest, ShowModeReportsWhetherItChanged) {
  auto picture = Picture(CRect(0, 0, 10, 10));
  // The return value is 1 when the mode or its second argument changed and 0 when both are the
  // same as before.
  EXPECT_EQ(picture->SetShowMode(Nuvex::ShowModeFrame, 6), 1);
  EXPECT_EQ(picture->SetShowMode(Nuvex::ShowModeFrame, 6), 0);
  EXPECT_EQ(picture->SetShowMode(Nuvex::ShowModeFrame, 8), 1);
  EXPECT_EQ(picture->SetShowMode(Nuvex::ShowModeStretch, 1), 1);
  EXPECT_EQ(picture->SetShowMode(Nuvex::ShowModeStretch, 2), 0);  // the corner matters for mode 3 only
}

TEST_F(PictureTest, AMissingFileLeavesOnlyWhatLiesBeneath) {
  auto picture = Picture(CRect(0, 0, 40, 40));
  picture->SetShowMode(Nuvex::ShowModeStretch, 0);
  parent.repaints.clear();
  // The failed load returns 0 but still asks for a repaint, and afterwards the picture draws
  // nothing over the background.
  EXPECT_EQ(picture->SetImage(u"/nonexistent/picture.png", 1), 0);
  EXPECT_FALSE(parent.repaints.empty());
  MDC dc = Render(*picture, 40, 40, 0xFF123456);
  EXPECT_EQ(dc.PixelAt(20, 20), 0xFF123456u);
  EXPECT_EQ(dc.PixelAt(0, 0), 0xFF123456u);
}

TEST_F(PictureTest, DegenerateStripsDrawNothing) {
  struct Case {
    int frames;
    CRect control;
  };
  // More frames than pixels: frames of no width. 0 frames count as one.
  const Case cases[] = {{61, CRect(0, 0, 40, 40)}, {0, CRect(0, 0, 40, 40)}, {1, CRect(0, 0, 0, 0)}};
  for (int mode = 0; mode <= 5; ++mode) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << c.frames << " frames");
      MPicture picture(&parent, 1, c.control, 1, 1);
      picture.SetImage(CString::FromUtf8(strip).GetString(), c.frames);
      picture.SetShowMode(static_cast<Nuvex::enumShowMode>(mode), 0);
      MDC dc = Render(picture, 40, 40, 0xFF123456);
      // Only 0 frames in a non-empty control draws something; custom mode, given no custom
      // rectangle here, draws nothing either.
      if (c.frames == 0 && !c.control.IsRectEmpty() && mode != Nuvex::ShowModeCustom) {
        // The point (10, 20) lies inside the 40 x 40 control.
        EXPECT_NE(dc.PixelAt(10, 20), 0xFF123456u);  // drawn as a single frame
      } else {
        EXPECT_EQ(dc.PixelAt(10, 20), 0xFF123456u);
      }
    }
  }
}

// --- areas ---------------------------------------------------------------------------

TEST(AreaControl, DefaultsToAUniformTranslucentWhite) {
  RecordingParent parent;
  CArea area(&parent, 1, CRect(0, 0, 40, 40), 1, 1);
  MDC dc = Render(area, 40, 40);
  // 20 % of white over black; every row alike.
  EXPECT_NEAR(RedOf(dc.PixelAt(20, 0)), 51, 3);
  EXPECT_EQ(dc.PixelAt(20, 0), dc.PixelAt(20, 39));
  // The result stays opaque because the background was opaque.
  EXPECT_EQ(AlphaOf(dc.PixelAt(20, 20)), 255);
}

TEST(AreaControl, TransparencyFadesAlongItsDirection) {
  RecordingParent parent;
  CArea area(&parent, 1, CRect(0, 0, 40, 40), 1, 1);
  // With these settings the white fades from almost opaque at the top to almost transparent at the
  // bottom, and each row stays uniform.
  area.SetTransparent(0, 100, 0xFFFFFF);
  MDC vertical = Render(area, 40, 40);
  EXPECT_GT(RedOf(vertical.PixelAt(20, 0)), 240);
  EXPECT_LT(RedOf(vertical.PixelAt(20, 39)), 30);
  EXPECT_EQ(vertical.PixelAt(0, 20), vertical.PixelAt(39, 20));
  // Direction 0 turns the same fade to run from left to right.
  area.SetDirection(0);
  MDC horizontal = Render(area, 40, 40);
  EXPECT_GT(RedOf(horizontal.PixelAt(0, 20)), 240);
  EXPECT_LT(RedOf(horizontal.PixelAt(39, 20)), 30);
}

TEST(AreaControl, NoTransparencyIsAnOpaqueFillOptionallyFramed) {
  RecordingParent parent;
  CArea area(&parent, 1, CRect(0, 0, 40, 40), 1, 1);
  area.SetTransparent(0, 0, 0x0000FF);  // red as 0x00BBGGRR
  // A white background would show through any translucency, so the pure red checked below proves
  // the fill is opaque.
  MDC fill = Render(area, 40, 40, kWhite);
  EXPECT_GE(AlphaOf(fill.PixelAt(20, 20)), 254);
  EXPECT_GE(RedOf(fill.PixelAt(20, 20)), 253);
  EXPECT_LE(GreenOf(fill.PixelAt(20, 20)), 2);
  EXPECT_EQ(fill.PixelAt(0, 0), fill.PixelAt(20, 20));

  // The frame is one pixel wide here: the edge pixels are green and the pixel just inside is still
  // the red fill.
  area.SetFrame(1, Color(0xFF00FF00));
  MDC framed = Render(area, 40, 40, kWhite);
  EXPECT_EQ(Rgb(framed, 0, 20), 0x00FF00u);
  EXPECT_EQ(Rgb(framed, 39, 39), 0x00FF00u);
  EXPECT_GE(RedOf(framed.PixelAt(1, 20)), 253);
  EXPECT_LE(GreenOf(framed.PixelAt(1, 20)), 2);
}

TEST(RoundAreaControl, FillsWithTheColoursOwnAlpha) {
  RecordingParent parent;
  Nuvex::CRoundArea area(&parent, 1, CRect(0, 0, 20, 20), 1, 1);
  MDC dc = Render(area, 20, 20, kWhite);
  // 0xC8 of 0x2B over white.
  EXPECT_NEAR(RedOf(dc.PixelAt(0, 0)), (0x2B * 200 + 255 * 55) / 255, 2);
  // Equal corner and centre-opposite pixels mean this 20 x 20 area draws with no rounding.
  EXPECT_EQ(dc.PixelAt(0, 0), dc.PixelAt(19, 19));  // square corners
  parent.repaints.clear();
  // Changing the colour asks the parent for a repaint, and the opaque blue then covers the white
  // background completely.
  area.SetColor(Color(0xFF0000FF));
  EXPECT_FALSE(parent.repaints.empty());
  EXPECT_EQ(Rgb(Render(area, 20, 20, kWhite), 10, 10), 0x0000FFu);
}

}  // namespace
}  // namespace NuvexTest
