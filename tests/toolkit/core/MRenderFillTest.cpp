/*
 * Checks the MRender helpers by drawing into small MDC buffers and reading pixels back as
 * 0xAARRGGBB: colour conversion and fills, clipped and overlapping BitBlt copies, transparency
 * ramps across rows or columns, gradients, round rectangles, and box placement by alignment codes.
 * A new buffer reads 0 everywhere, so InkBox and InkAmount measure only what a call drew.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/toolkit/core/PixelProbe.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace {

using Nuvex::Color;
using Nuvex::CRect;
using Nuvex::MDC;
using Nuvex::MGraphics;
using Nuvex::MRender;
using TestSupport::AlphaOf;
using TestSupport::BlueOf;
using TestSupport::GreenOf;
using TestSupport::RedOf;

TEST(MRenderColours, AWindowColourIsDrawnWithAlpha254) {
  // 0x00BBGGRR: red 0x33, green 0x66, blue 0x99.
  Color argb = MRender::ArgbFromColorRef(0x996633);
  // A COLORREF is 0x00BBGGRR, so its bytes are reversed into 0xRRGGBB, and the alpha is 0xFE
  // rather than 0xFF.
  EXPECT_EQ(argb.GetValue(), 0xFE336699u);

  MDC dc(4, 4);
  MRender::DrawColor(&dc, CRect(0, 0, 4, 4), argb);
  std::uint32_t pixel = dc.PixelAt(1, 1);
  std::uint32_t expected = MDC::FromColorRef(0x996633);
  // The channels are compared within 1 of the plain conversion, since the pixel is stored with
  // alpha 254.
  EXPECT_EQ(AlphaOf(pixel), 254);
  EXPECT_NEAR(RedOf(pixel), RedOf(expected), 1);
  EXPECT_NEAR(GreenOf(pixel), GreenOf(expected), 1);
  EXPECT_NEAR(BlueOf(pixel), BlueOf(expected), 1);
}

TEST(MRenderColours, DrawColorBlendsAndSkipsTransparentColours) {
  MDC dc(4, 4);
  dc.Fill(CRect(0, 0, 4, 4), 0xFF000000);
  // A colour with alpha 0 leaves the buffer as it was. Half-transparent white over opaque black
  // gives about 128 red and stays opaque, and only the left two columns change.
  MRender::DrawColor(&dc, CRect(0, 0, 4, 4), Color(0x00FFFFFF));
  EXPECT_EQ(dc.PixelAt(0, 0), 0xFF000000u);
  MRender::DrawColor(&dc, CRect(0, 0, 2, 4), Color(0x80FFFFFF));
  EXPECT_EQ(AlphaOf(dc.PixelAt(0, 0)), 255);
  EXPECT_NEAR(RedOf(dc.PixelAt(0, 0)), 128, 1);
  EXPECT_EQ(dc.PixelAt(2, 0), 0xFF000000u);
}

TEST(MRenderColours, FillSolidRectIsOpaqueInTheColourRefsOrder) {
  MDC dc(10, 10);
  // The arguments are x, y, width and height, so (2, 3, 4, 5) covers (2, 3) to (6, 8). 0x0000FF is
  // red in COLORREF order.
  MRender::FillSolidRect(&dc, 2, 3, 4, 5, 0x0000FF);  // red
  EXPECT_EQ(dc.PixelAt(2, 3), 0xFFFF0000u);
  EXPECT_EQ(dc.PixelAt(5, 7), 0xFFFF0000u);
  EXPECT_EQ(TestSupport::InkBox(dc, 0), CRect(2, 3, 6, 8));
  // A width of 0 or a negative height draws nothing, so (0, 0) keeps the new buffer's 0.
  MRender::FillSolidRect(&dc, 0, 0, 0, 10, 0xFFFFFF);
  MRender::FillSolidRect(&dc, 0, 0, 10, -1, 0xFFFFFF);
  EXPECT_EQ(dc.PixelAt(0, 0), 0u);
}

TEST(MRenderCopies, BitBltCopiesOnlyWhatLiesInsideBothBuffers) {
  MDC src(8, 8);
  for (int y = 0; y < 8; ++y) {
    // Each source pixel carries x in its green byte and y in its blue byte, so a copied pixel
    // shows where it came from.
    for (int x = 0; x < 8; ++x) src.Fill(CRect(x, y, x + 1, y + 1), 0xFF000000u | (x << 8) | y);
  }
  MDC dest(6, 6);
  // Starts left of and above dest, and reaches past src's right edge.
  MRender::BitBlt(&dest, -2, -1, 12, 5, &src, 3, 1);
  EXPECT_EQ(dest.PixelAt(0, 0), 0xFF000000u | (5 << 8) | 2);
  EXPECT_EQ(dest.PixelAt(2, 3), 0xFF000000u | (7 << 8) | 5);
  EXPECT_EQ(TestSupport::InkBox(dest, 0), CRect(0, 0, 3, 4));
}

TEST(MRenderCopies, BitBltWithinOneBufferHandlesOverlap) {
  MDC dc(1, 6);
  for (int y = 0; y < 6; ++y) dc.Fill(CRect(0, y, 1, y + 1), 0xFF000000u | y);
  // Rows are moved as if through a copy, so the overlapping source rows are not overwritten before
  // they are read.
  MRender::BitBlt(&dc, 0, 1, 1, 4, &dc, 0, 0);  // rows 0..3 down by one
  for (int y = 1; y < 5; ++y) EXPECT_EQ(dc.PixelAt(0, y), 0xFF000000u | (y - 1)) << y;
  MRender::BitBlt(&dc, 0, 0, 1, 4, &dc, 0, 1);  // and back up
  for (int y = 0; y < 4; ++y) EXPECT_EQ(dc.PixelAt(0, y), 0xFF000000u | y) << y;
}

// Opaque white blended onto transparent black: each row's alpha is the
// transition's opacity for that row.
struct TransitionCase {
  int from, to, rows;
  std::vector<int> alphas;
};

TEST(MRenderTransitions, RowOpacityFollowsTheRampArithmetic) {
  // Percentages are transparency: e = 255 - from * 255 / 100, f = 255 - to * 255 / 100, and each
  // row steps (e - f) / rows from e. The last case is held to 0 and 100, giving e = 255, f = 0, a
  // step of 127 and alphas 255 and 128.
  const TransitionCase cases[] = {
      // e = 255, f = 0, step 255 / 10 = 25
      {0, 100, 10, {255, 230, 205, 180, 155, 130, 105, 80, 55, 30}},
      {100, 0, 10, {0, 25, 50, 75, 100, 125, 150, 175, 200, 225}},
      // the area default: 80 % transparent throughout
      {80, 80, 4, {51, 51, 51, 51}},
      {0, 0, 3, {255, 255, 255}},
      // e = 255 - 20 * 255 / 100 = 204, f = 40 * 255 / 100 = 102, step 34
      {20, 60, 3, {204, 170, 136}},
      // out of range percentages are held within 0..100
      {-50, 150, 2, {255, 128}},
  };
  for (const TransitionCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    MDC src(5, c.rows);
    src.Fill(CRect(0, 0, 5, c.rows), 0xFFFFFFFF);
    MDC vertical(5, c.rows);
    EXPECT_EQ(
        MRender::DrawVerticalTransition(&vertical, &src, CRect(0, 0, 5, c.rows), CRect(0, 0, 5, c.rows), c.from, c.to),
        1);
    // The same ramp is run across columns on a transposed buffer, and must give the same alphas as
    // the vertical run.
    MDC srcT(c.rows, 5);
    srcT.Fill(CRect(0, 0, c.rows, 5), 0xFFFFFFFF);
    MDC horizontal(c.rows, 5);
    MRender::DrawHorizontalTransition(&horizontal, &srcT, CRect(0, 0, c.rows, 5), CRect(0, 0, c.rows, 5), c.from, c.to);
    for (int i = 0; i < c.rows; ++i) {
      EXPECT_EQ(AlphaOf(vertical.PixelAt(3, i)), c.alphas[i]) << "row " << i;
      EXPECT_EQ(AlphaOf(horizontal.PixelAt(i, 3)), c.alphas[i]) << "column " << i;
    }
  }
}

TEST(MRenderTransitions, BlendsOverWhatIsThereAndRefusesEmptyRectangles) {
  MDC src(4, 4);
  src.Fill(CRect(0, 0, 4, 4), 0xFFFFFFFF);
  MDC dest(8, 8);
  dest.Fill(CRect(0, 0, 8, 8), 0xFF000000);
  // Placed at (4, 4); the rest of dest is left alone.
  ASSERT_EQ(MRender::DrawVerticalTransition(&dest, &src, CRect(4, 4, 8, 8), CRect(0, 0, 4, 4), 50, 50), 1);
  EXPECT_EQ(dest.PixelAt(3, 3), 0xFF000000u);
  EXPECT_EQ(AlphaOf(dest.PixelAt(5, 5)), 255);
  EXPECT_NEAR(RedOf(dest.PixelAt(5, 5)), 128, 1);

  // No rows or columns: nothing to divide the ramp by.
  EXPECT_EQ(MRender::DrawVerticalTransition(&dest, &src, CRect(0, 4, 4, 4), CRect(0, 0, 4, 4), 0, 100), 0);
  EXPECT_EQ(MRender::DrawHorizontalTransition(&dest, &src, CRect(4, 0, 4, 4), CRect(0, 0, 4, 4), 0, 100), 0);
  EXPECT_EQ(MRender::DrawVerticalTransition(&dest, &src, CRect(0, 0, 4, 4), CRect(), 0, 100), 0);
  MDC empty(0, 0);
  EXPECT_EQ(MRender::DrawVerticalTransition(&empty, &src, CRect(0, 0, 4, 4), CRect(0, 0, 4, 4), 0, 0), 0);
  EXPECT_EQ(MRender::TransitionAlpha(0, 100, 0, 0), 0);
}

TEST(MRenderGradients, RunsBetweenTheColoursAndBlendsWithTheAverageAlpha) {
  MDC dc(10, 101);
  // Red at the top runs to blue at the bottom, so row 50 of 101 holds about half of each.
  MRender::DrawGradient(&dc, CRect(0, 0, 10, 101), Color(0xFFFF0000), Color(0xFF0000FF), true, 256);
  EXPECT_GE(RedOf(dc.PixelAt(5, 0)), 250);
  EXPECT_GE(BlueOf(dc.PixelAt(5, 100)), 250);
  EXPECT_NEAR(RedOf(dc.PixelAt(5, 50)), 128, 4);
  EXPECT_NEAR(BlueOf(dc.PixelAt(5, 50)), 128, 4);
  EXPECT_EQ(AlphaOf(dc.PixelAt(5, 50)), 255);

  MDC across(101, 2);
  // The alphas 255 and 0 average to 127, applied to the whole area while only the colours ramp.
  MRender::DrawGradient(&across, CRect(0, 0, 101, 2), Color(0xFF000000), Color(0x00FFFFFF), false, 2);
  // Average alpha (255 + 0) / 2 = 127 over the whole, colours ramping left to right.
  EXPECT_EQ(AlphaOf(across.PixelAt(0, 0)), 127);
  EXPECT_EQ(AlphaOf(across.PixelAt(100, 1)), 127);
  EXPECT_LT(RedOf(across.PixelAt(0, 0)), 5);
  EXPECT_GT(RedOf(across.PixelAt(100, 0)), 120);

  MDC untouched(4, 4);
  // The alphas 0 and 1 average to 0 in integers, so nothing is drawn.
  MRender::DrawGradient(&untouched, CRect(0, 0, 4, 4), Color(0x00FF0000), Color(0x01FF0000), true, 8);
  EXPECT_EQ(TestSupport::InkAmount(untouched), 0);
}

TEST(MRenderShapes, RoundRectangleFillsInsideTheArcsAndOutlinesOnTheEdge) {
  MDC dc(60, 40);
  {
    MGraphics g(dc);
    // The arguments are x, y, width, height and radius, so the shape covers (10, 10) to (50, 30).
    MRender::DrawRoundRectange(g, 10, 10, 40, 20, 8, Color(0xFF00FF00));
  }
  EXPECT_EQ(dc.PixelAt(30, 20), 0xFF00FF00u);
  EXPECT_EQ(dc.PixelAt(10, 20), 0xFF00FF00u);  // the left edge between the arcs
  EXPECT_EQ(dc.PixelAt(10, 10), 0u);           // the corner lies outside the arc
  EXPECT_EQ(dc.PixelAt(49, 29), 0u);
  EXPECT_EQ(TestSupport::InkBox(dc, 0), CRect(10, 10, 50, 30));

  MDC outlined(60, 40);
  {
    MGraphics g(outlined);
    // The 2-pixel pen is centred on the edge, which widens the ink by one pixel on each side to
    // (9, 9, 51, 31).
    MRender::DrawRoundRectange(g, 10, 10, 40, 20, 8, Color(0xFFFF0000), 2.0f, Color(0xFF0000FF));
  }
  EXPECT_EQ(outlined.PixelAt(9, 20), 0xFFFF0000u);  // the pen straddles the edge
  EXPECT_EQ(outlined.PixelAt(10, 20), 0xFFFF0000u);
  EXPECT_EQ(outlined.PixelAt(30, 20), 0xFF0000FFu);
  EXPECT_EQ(TestSupport::InkBox(outlined, 0), CRect(9, 9, 51, 31));

  // A radius beyond half the height is held at half; sizes of 0 draw nothing.
  MDC capsule(60, 40);
  {
    MGraphics g(capsule);
    // A radius of 100 is held at 20 / 2 = 10, a capsule that still fills its centre. The width 0
    // and height -3 calls leave no ink.
    MRender::DrawRoundRectange(g, 10, 10, 40, 20, 100, Color(0xFF00FF00));
    MRender::DrawRoundRectange(g, 0, 0, 0, 20, 4, Color(0xFFFFFFFF));
    MRender::DrawRoundRectange(g, 0, 0, 20, -3, 4, Color(0xFFFFFFFF));
  }
  EXPECT_EQ(capsule.PixelAt(30, 20), 0xFF00FF00u);
  EXPECT_EQ(TestSupport::InkBox(capsule, 0), CRect(10, 10, 50, 30));
}

TEST(MRenderGeometry, OriginPointPlacesABoxByTheAlignmentCodes) {
  const CRect rc(10, 20, 110, 70);  // 100 x 50
  struct Case {
    unsigned h, v;
    int x, y;
  };
  // The horizontal codes 0, 1 and 2 and the vertical codes 0, 4 and 8 place a box at the start,
  // centre or end. For a 20 x 10 box the centre is x = 10 + (100 - 20) / 2 = 50 and y = 20 + (50 -
  // 10) / 2 = 40, and the end is x = 110 - 20 = 90 and y = 70 - 10 = 60.
  const Case cases[] = {{0, 0, 10, 20}, {1, 4, 50, 40}, {2, 8, 90, 60}, {1, 8, 50, 60}};
  for (const Case& c : cases) {
    Nuvex::CPoint p = MRender::GetOriginPoint(rc, 20, 10, c.h, c.v);
    EXPECT_EQ(p.x, c.x) << c.h << "/" << c.v;
    EXPECT_EQ(p.y, c.y) << c.h << "/" << c.v;
  }
}

}  // namespace
