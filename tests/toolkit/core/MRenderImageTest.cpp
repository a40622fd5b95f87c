#include <gtest/gtest.h>

#include <memory>

#include "tests/support/TempFolder.h"
#include "tests/toolkit/core/PixelProbe.h"
#include "tests/toolkit/core/PngFixture.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MImage.h"
#include "toolkit/core/MRender.h"

namespace {

using Nuvex::CRect;
using Nuvex::MDC;
using Nuvex::MGraphics;
using Nuvex::MImage;
using Nuvex::MRender;

// Nine opaque colours, one per cell of a 3 x 3 grid, in reading order.
constexpr std::uint32_t kCell[9] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF,
                                    0xFFFF00FF, 0xFF800000, 0xFF008000, 0xFF000080};
constexpr std::uint32_t kOtherFrame = 0xFFFFFFFF;

// A strip of two 30 x 30 frames: frame 0 white, frame 1 nine 10 x 10 cells.
// A nine-slice of frame 1 with corner 10 has one colour per piece, so any
// stretching filter gives exact colours, and white shows a bleed from the
// neighbouring frame.
class NineSliceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string path = folder_ / "strip.png";
    ASSERT_TRUE(TestSupport::WritePng(path, 60, 30, [](int x, int y) {
      if (x < 30) return kOtherFrame;
      return kCell[(y / 10) * 3 + (x - 30) / 10];
    }));
    image_ = MRender::LoadImageFromFile(Nuvex::CString::FromUtf8(path));
    ASSERT_NE(image_, nullptr);
  }

  void Frame(MDC& dc, const CRect& dest, int corner) {
    MGraphics g(dc);
    MRender::DrawImageFrame(g, image_.get(), dest, 30, 0, 30, 30, corner);
  }

  TestSupport::TempFolder folder_;
  std::unique_ptr<MImage> image_;
};

TEST_F(NineSliceTest, CornersStayUnscaledEdgesStretchAlongTheirSideCentreBothWays) {
  MDC dc(120, 80);
  const CRect dest(5, 5, 105, 65);  // 100 x 60
  Frame(dc, dest, 10);

  struct Probe {
    int x, y;
    int cell;
  };
  const Probe probes[] = {
      {5, 5, 0},   {14, 14, 0}, {15, 5, 1},  {94, 14, 1}, {95, 5, 2},   {104, 14, 2}, {5, 15, 3},
      {14, 54, 3}, {15, 15, 4}, {55, 35, 4}, {94, 54, 4}, {95, 15, 5},  {104, 54, 5}, {5, 55, 6},
      {14, 64, 6}, {15, 55, 7}, {94, 64, 7}, {95, 55, 8}, {104, 64, 8},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << "pixel " << p.x << "," << p.y);
    EXPECT_EQ(dc.PixelAt(p.x, p.y), kCell[p.cell]);
  }
  // Nothing outside the destination, and no white from the other frame.
  EXPECT_EQ(TestSupport::InkBox(dc, 0), dest);
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 120; ++x) ASSERT_NE(dc.PixelAt(x, y), kOtherFrame) << x << "," << y;
  }
}

TEST_F(NineSliceTest, SeparateMarginsCutTheSourceAndDestinationAlike) {
  MDC dc(50, 50);
  MGraphics g(dc);
  // The source is the top-left 20 x 20 of frame 1 (cells 0, 1, 3, 4). Left
  // margin 10 and bottom margin 10 stay unscaled; top and right margins are
  // 0, so the middle column is cell 1 (and 4) and the middle row cell 0 (and 1).
  MRender::DrawImageFrameMID(g, image_.get(), CRect(0, 0, 50, 50), 30, 0, 20, 20, 10, 0, 0, 10);
  struct Probe {
    int x, y;
    int cell;
  };
  const Probe probes[] = {{0, 0, 0},  {9, 39, 0}, {10, 0, 1},  {49, 39, 1},
                          {0, 40, 3}, {9, 49, 3}, {10, 40, 4}, {49, 49, 4}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << "pixel " << p.x << "," << p.y);
    EXPECT_EQ(dc.PixelAt(p.x, p.y), kCell[p.cell]);
  }
}

TEST_F(NineSliceTest, ADestinationSmallerThanTwoCornersGetsOverlappingCornersAndNoCentre) {
  MDC dc(12, 12);
  Frame(dc, CRect(0, 0, 12, 12), 10);
  EXPECT_EQ(dc.PixelAt(0, 0), kCell[0]);
  EXPECT_EQ(dc.PixelAt(11, 0), kCell[2]);
  EXPECT_EQ(dc.PixelAt(0, 11), kCell[6]);
  EXPECT_EQ(dc.PixelAt(11, 11), kCell[8]);
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      std::uint32_t p = dc.PixelAt(x, y);
      ASSERT_TRUE(p == kCell[0] || p == kCell[2] || p == kCell[6] || p == kCell[8]) << x << "," << y;
    }
  }
}

TEST_F(NineSliceTest, DegenerateSizesDrawNothing) {
  struct Case {
    const char* what;
    CRect dest;
    int srcW, srcH, corner;
  };
  const Case cases[] = {
      {"empty destination", CRect(10, 10, 10, 40), 30, 30, 10},
      {"inverted destination", CRect(20, 20, 10, 10), 30, 30, 10},
      {"source width 0", CRect(0, 0, 40, 40), 0, 30, 10},
      {"source height 0", CRect(0, 0, 40, 40), 30, 0, 10},
      {"negative corner", CRect(0, 0, 40, 40), 30, 30, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MDC dc(50, 50);
    MGraphics g(dc);
    MRender::DrawImageFrame(g, image_.get(), c.dest, 30, 0, c.srcW, c.srcH, c.corner);
    EXPECT_EQ(TestSupport::InkAmount(dc), 0);
  }
  MDC dc(50, 50);
  MGraphics g(dc);
  MRender::DrawImageFrame(g, nullptr, CRect(0, 0, 40, 40), 0, 0, 30, 30, 10);
  EXPECT_EQ(TestSupport::InkAmount(dc), 0);
  // Corner 0 is a plain stretch of the whole source.
  MRender::DrawImageFrame(g, image_.get(), CRect(0, 0, 30, 30), 30, 0, 30, 30, 0);
  EXPECT_EQ(dc.PixelAt(0, 0), kCell[0]);
  EXPECT_EQ(dc.PixelAt(29, 29), kCell[8]);
}

TEST_F(NineSliceTest, DrawingRespectsTheSessionClip) {
  MDC dc(120, 80);
  MGraphics g(dc);
  g.SetClip(CRect(0, 0, 50, 80));
  MRender::DrawImageFrame(g, image_.get(), CRect(5, 5, 105, 65), 30, 0, 30, 30, 10);
  EXPECT_EQ(TestSupport::InkBox(dc, 0), CRect(5, 5, 50, 65));
  g.ResetClip();
  MRender::DrawImageFrame(g, image_.get(), CRect(5, 5, 105, 65), 30, 0, 30, 30, 10);
  EXPECT_EQ(TestSupport::InkBox(dc, 0), CRect(5, 5, 105, 65));
}

TEST_F(NineSliceTest, DrawImageScalesOneSourceRectangle) {
  MDC dc(40, 40);
  MGraphics g(dc);
  // The 10 x 10 centre cell of frame 1 over 40 x 20.
  MRender::DrawImage(g, image_.get(), CRect(0, 10, 40, 30), 40, 10, 10, 10);
  EXPECT_EQ(TestSupport::InkBox(dc, 0), CRect(0, 10, 40, 30));
  EXPECT_EQ(dc.PixelAt(0, 10), kCell[4]);
  EXPECT_EQ(dc.PixelAt(39, 29), kCell[4]);
}

TEST_F(NineSliceTest, ThumbnailsTakeTheAskedSizeOrTheImagesOwn) {
  std::string path = folder_ / "strip.png";
  struct Case {
    int w, h, expectW, expectH;
  };
  const Case cases[] = {{0, 0, 60, 30}, {120, 15, 120, 15}, {30, 0, 30, 30}, {-5, 10, 60, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
    auto thumb = MRender::LoadImageFromFileEx(Nuvex::CString::FromUtf8(path), c.w, c.h);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->GetWidth(), c.expectW);
    EXPECT_EQ(thumb->GetHeight(), c.expectH);
  }
  EXPECT_EQ(MRender::LoadImageFromFileEx(Nuvex::CString::FromUtf8(folder_ / "none.png"), 10, 10), nullptr);

  // A halved strip still shows its frames where they were.
  auto half = MRender::LoadImageFromFileEx(Nuvex::CString::FromUtf8(path), 30, 15);
  MDC dc(30, 15);
  MGraphics g(dc);
  MRender::DrawImage(g, half.get(), CRect(0, 0, 30, 15), 0, 0, 30, 15);
  EXPECT_EQ(dc.PixelAt(2, 2), kOtherFrame);
  EXPECT_EQ(dc.PixelAt(17, 2), kCell[0]);
}

}  // namespace
