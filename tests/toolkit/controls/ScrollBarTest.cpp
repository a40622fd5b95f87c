// The skinned scroll bars: thumb geometry, drag and page jump with their
// notifications, degenerate sizes, and the bars of a panel scrolling its
// content in a window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "../core/ProbeControl.h"
#include "ButtonDialog.h"
#include "tests/support/TempFolder.h"
#include "tests/toolkit/core/PngFixture.h"
#include "toolkit/controls/CScrollHorizontal.h"
#include "toolkit/controls/CScrollVertical.h"
#include "toolkit/core/MPanel.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/MText.h"

namespace NuvexTest {
namespace {

using Nuvex::CScrollHorizontal;
using Nuvex::CScrollVertical;
using Nuvex::MScroll;
using Nuvex::PositionChanged;

// A block of one colour over its rectangle.
class Swatch : public MControl {
 public:
  Swatch(Nuvex::MObject* parent, CRect rc) : MControl(parent, 0, rc, 1, 1, 0) {}
  void DrawControl(Nuvex::HDC& hdc, CRect) override {
    Nuvex::MRender::FillSolidRect(hdc, rect_.left, rect_.top, rect_.Width(), rect_.Height(), 0x0000FF);
  }
};

struct Geometry {
  const char* name;
  int length;
  int range;
  int page;  // 0: automatic
  int position;
  bool active;
  int thumbStart;  // from the bar's start
  int thumbLength;
};

TEST(ScrollBar, ThumbFollowsLengthRangePageAndPosition) {
  const Geometry cases[] = {
      {"page ratio below the minimum takes 100", 300, 1000, 150, 0, true, 0, 100},
      {"a short bar takes its length less 50", 140, 1000, 150, 0, true, 0, 90},
      {"a large page keeps its ratio", 300, 1000, 500, 0, true, 0, 150},
      {"the end position puts the thumb at the end", 300, 1000, 150, 1000, true, 200, 100},
      {"half way", 300, 1000, 150, 500, true, 100, 100},
      {"automatic page is the bar's length", 300, 400, 0, 0, true, 0, 225},
      {"automatic page is a tenth of a long range", 100, 5000, 0, 0, true, 0, 50},
      {"page equal to the range is inactive", 300, 1000, 1000, 0, false, 0, 0},
      {"page above the range is inactive", 300, 1000, 2000, 0, false, 0, 0},
      {"zero range is inactive", 300, 0, 150, 0, false, 0, 0},
      {"negative range is inactive", 300, -5, 150, 0, false, 0, 0},
      {"a 40-pixel bar keeps a thumb inside it", 40, 1000, 10, 1000, true, 20, 20},
      {"a 50-pixel bar keeps a thumb inside it", 50, 1000, 10, 0, true, 0, 25},
      {"an empty bar is inactive", 0, 1000, 10, 0, false, 0, 0},
  };
  RecordingParent root;
  for (const Geometry& c : cases) {
    SCOPED_TRACE(c.name);
    CScrollVertical v(&root, 1, CRect(10, 20, 15, 20 + c.length), 1);
    v.SetScrollInfo(c.range, c.position, c.page, 0);
    EXPECT_EQ(v.IsActive() != 0, c.active);
    EXPECT_EQ(v.OnCheckMouseResponse(0, {12, 21}) != 0, c.active);
    if (c.active) {
      EXPECT_EQ(v.GetThumbRect(), CRect(10, 20 + c.thumbStart, 15, 20 + c.thumbStart + c.thumbLength));
    }

    CScrollHorizontal h(&root, 2, CRect(20, 10, 20 + c.length, 15), 1);
    h.SetScrollInfo(c.range, c.position, c.page, 0);
    EXPECT_EQ(h.IsActive() != 0, c.active);
    if (c.active) {
      EXPECT_EQ(h.GetThumbRect(), CRect(20 + c.thumbStart, 10, 20 + c.thumbStart + c.thumbLength, 15));
    }
  }
}

TEST(ScrollBar, PositionSettersClampAndOnlyTheRangeSetterResets) {
  RecordingParent root;
  CScrollVertical bar(&root, 1, CRect(0, 0, 5, 300), 1);
  bar.SetScrollInfo(1000, 2000, 150, 25);
  EXPECT_EQ(bar.GetScrollCurrentPos(), 1000);
  bar.SetScrollCurrentPos(-3);
  EXPECT_EQ(bar.GetScrollCurrentPos(), 0);

  EXPECT_EQ(bar.ScrollRow(3), 1);
  EXPECT_EQ(bar.GetScrollCurrentPos(), 75);
  EXPECT_EQ(bar.ScrollRow(-10), 1);
  EXPECT_EQ(bar.GetScrollCurrentPos(), 0);
  EXPECT_EQ(bar.ScrollRow(-1), 0);

  bar.SetScrollFinalPos();
  EXPECT_EQ(bar.GetScrollCurrentPos(), 1000);
  EXPECT_EQ(bar.GetThumbRect().bottom, 300);

  // A fixed page: a new range keeps the position, held in range.
  bar.SetScrollMaxRange(600);
  EXPECT_EQ(bar.GetScrollCurrentPos(), 600);

  // The automatic page: a new range starts over.
  CScrollVertical automatic(&root, 1, CRect(0, 0, 5, 300), 1);
  automatic.SetScrollInfo(1000, 400, 0, 0);
  automatic.SetScrollInfo(1200, automatic.GetScrollCurrentPos(), 0, 0);
  EXPECT_EQ(automatic.GetScrollCurrentPos(), 400);
  automatic.SetScrollMaxRange(1200);
  EXPECT_EQ(automatic.GetScrollCurrentPos(), 0);
}

TEST(ScrollBar, ThumbAndStepsOfDegenerateBarsStayFinite) {
  RecordingParent root;
  for (int length : {0, 1, 2, 49, 50, 51, 99}) {
    SCOPED_TRACE(length);
    CScrollVertical bar(&root, 1, CRect(0, 0, 5, length), 1);
    bar.SetScrollInfo(1000, 500, 1, 0);
    bar.MoveRange(1 << 30);
    bar.MoveRange(-(1 << 30));
    EXPECT_GE(bar.GetScrollCurrentPos(), 0);
    EXPECT_LE(bar.GetScrollCurrentPos(), 1000);
    const CRect thumb = bar.GetThumbRect();
    if (!thumb.IsRectEmpty()) {
      EXPECT_GE(thumb.top, 0);
      EXPECT_LE(thumb.bottom, length);
    }
  }
  root.events.clear();
  CScrollVertical zero(&root, 1, CRect(0, 0, 5, 300), 1);
  zero.SetScrollInfo(0, 10, 0, 0);
  EXPECT_EQ(zero.MoveRange(50), 0);
  EXPECT_EQ(zero.ScrollRow(5), 0);
  EXPECT_TRUE(root.events.empty());
}

// A bar alone in a window, at (100, 0) to (110, 200): range 1000, page 100,
// so the thumb is 100 pixels long.
class ScrollBarInput : public ButtonInputTest {
 protected:
  void SetUp() override {
    ButtonInputTest::SetUp();
    bar = dialog->Put(new CScrollVertical(dialog.get(), 1, CRect(100, 0, 110, 200), 1));
    bar->SetScrollInfo(1000, 0, 100, 0);
    dialog->notes.clear();
    dialog->wParams.clear();
  }
  CScrollVertical* bar = nullptr;
};

TEST_F(ScrollBarInput, ADragMovesByThePointerAndNotifiesEachStep) {
  ASSERT_EQ(bar->GetThumbRect(), CRect(100, 0, 110, 100));
  MoveTo({105, 50});
  PressLeft();
  MoveTo({105, 60});
  EXPECT_EQ(bar->GetScrollCurrentPos(), 100);
  MoveTo({105, 80});
  EXPECT_EQ(bar->GetScrollCurrentPos(), 300);
  EXPECT_EQ(bar->GetThumbRect(), CRect(100, 30, 110, 130));
  ReleaseLeft();
  EXPECT_THAT(dialog->notes, ElementsAre(Note{1, PositionChanged, 0}, Note{1, PositionChanged, 0}));
  EXPECT_THAT(dialog->wParams, ElementsAre(100u, 300u));
  EXPECT_FALSE(bar->IsChangeing());
}

TEST_F(ScrollBarInput, DragsPastTheEndsHoldTheThumbAndTheAnchor) {
  MoveTo({105, 50});
  PressLeft();
  MoveTo({105, 195});  // asks for 145, the track has 100
  EXPECT_EQ(bar->GetScrollCurrentPos(), 1000);
  EXPECT_EQ(bar->GetThumbRect(), CRect(100, 100, 110, 200));
  // Back up by 40: the pointer is still below where it took the thumb's end.
  MoveTo({105, 155});
  EXPECT_EQ(bar->GetScrollCurrentPos(), 1000);
  MoveTo({105, 140});
  EXPECT_EQ(bar->GetScrollCurrentPos(), 900);
  ReleaseLeft();
}

TEST_F(ScrollBarInput, APressOnTheTrackJumpsAPageTowardsThePointer) {
  ClickAt({105, 180});
  EXPECT_EQ(bar->GetThumbRect(), CRect(100, 20, 110, 120));
  EXPECT_EQ(bar->GetScrollCurrentPos(), 200);
  ClickAt({105, 5});
  EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
  EXPECT_THAT(dialog->notes, ElementsAre(Note{1, PositionChanged, 0}, Note{1, PositionChanged, 0}));
  EXPECT_THAT(dialog->wParams, ElementsAre(200u, 0u));
}

TEST_F(ScrollBarInput, AnInactiveBarIgnoresThePointer) {
  bar->SetScrollInfo(100, 0, 100, 0);
  ClickAt({105, 180});
  MoveTo({105, 50});
  PressLeft();
  MoveTo({105, 90});
  ReleaseLeft();
  EXPECT_EQ(bar->GetScrollCurrentPos(), 0);
  EXPECT_TRUE(dialog->notes.empty());
}

// Strips of three 5 x 20 frames: track red, hovered thumb green, thumb blue.
// Painted, the track and the thumb show their frames, and hovering the thumb
// turns it to the hovered frame.
TEST_F(ScrollBarInput, StripsAreTakenInThirdsAndPaintTrackAndThumb) {
  constexpr std::uint32_t kFrames[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
  TestSupport::TempFolder folder;
  const std::string strip = folder / "strip.png";
  ASSERT_TRUE(TestSupport::WritePng(strip, 15, 20, [&](int x, int) { return kFrames[x / 5]; }));
  EXPECT_NE(bar->GetImage(), nullptr);  // the window's own strip, resource 102
  EXPECT_EQ(bar->GetFrameWidth(), 5);

  // A frame count that is not three still cuts the strip in thirds.
  ASSERT_EQ(bar->SetImage(Nuvex::CString::FromUtf8(strip).GetString(), 7), 1);
  EXPECT_EQ(bar->GetFrameWidth(), 5);
  auto paint = [&] {
    Nuvex::MDC buffer(300, 200);
    Nuvex::HDC hdc = &buffer;
    bar->SetUpdate(0, 0);
    bar->Draw(hdc, CRect(0, 0, 300, 200));
    return buffer;
  };
  Nuvex::MDC plain = paint();
  EXPECT_EQ(plain.PixelAt(105, 50), kFrames[2]);   // thumb 0..100
  EXPECT_EQ(plain.PixelAt(105, 150), kFrames[0]);  // track
  EXPECT_EQ(plain.PixelAt(105, 198), kFrames[0]);  // the track's end cap

  MoveTo({105, 50});
  Nuvex::MDC hovered = paint();
  EXPECT_EQ(hovered.PixelAt(105, 50), kFrames[1]);

  bar->SetScrollInfo(100, 0, 100, 0);  // inactive: nothing drawn
  Nuvex::MDC none = paint();
  EXPECT_EQ(none.PixelAt(105, 50), 0u);
}

// A panel of 30-pixel text rows in a window: its bar scrolls the content.
class PanelScrolling : public ButtonInputTest {
 protected:
  static constexpr int kRows = 20;
  void SetUp() override {
    ButtonInputTest::SetUp();
    panel = dialog->Put(new Nuvex::MPanel(dialog.get(), 90, CRect(0, 0, 200, 150), 1));
    for (int i = 0; i < kRows; ++i) {
      panel->AddControl(new Nuvex::MText(panel, 200 + i, CRect(0, i * 30, 190, i * 30 + 30), u"row", 1));
    }
    probe = new ProbeControl(panel, "probe", 300, CRect(0, kRows * 30, 190, kRows * 30 + 30), &journal);
    panel->AddControl(probe);
    swatch = new Swatch(panel, CRect(0, kRows * 30 + 30, 190, kRows * 30 + 60));
    panel->AddControl(swatch);
    panel->SetRect(panel->GetRect());
    dialog->notes.clear();
  }
  CScrollVertical* Bar() const { return panel->GetScrollVertical(); }

  Journal journal;
  Nuvex::MPanel* panel = nullptr;
  ProbeControl* probe = nullptr;
  Swatch* swatch = nullptr;
};

TEST_F(PanelScrolling, DraggingTheBarScrollsTheContentUnderThePointer) {
  ASSERT_TRUE(Bar()->IsVisible());
  ASSERT_TRUE(Bar()->IsActive());
  EXPECT_EQ(Bar()->GetScrollMaxRange(), 660);
  const CRect thumb = Bar()->GetThumbRect();
  MoveTo({197, thumb.top + 5});
  PressLeft();
  MoveTo({197, 149});  // to the end
  ReleaseLeft();
  EXPECT_EQ(Bar()->GetScrollCurrentPos(), 660);
  EXPECT_EQ(panel->GetVerticalOffset(), 660 - 150);
  // The probe row, second to last, is shown just above the swatch at the
  // panel's bottom, where a click reaches it.
  ClickAt({50, 100});
  EXPECT_THAT(dialog->notes, ::testing::Contains(Note{300, Nuvex::Click, 0}));
}

TEST_F(PanelScrolling, ResizesAndNewContentKeepThePositionOnlyTheRangeSetterResets) {
  Bar()->SetScrollCurrentPos(300);
  panel->SetRect(CRect(0, 0, 200, 180));  // the window grew
  EXPECT_EQ(Bar()->GetScrollCurrentPos(), 300);
  panel->AddControl(new Nuvex::MText(panel, 400, CRect(0, 660, 190, 690), u"more", 1));
  panel->SetRect(panel->GetRect());
  EXPECT_EQ(Bar()->GetScrollMaxRange(), 690);
  EXPECT_EQ(Bar()->GetScrollCurrentPos(), 300);
  // Less content than the position: held at the new end.
  panel->AddControl(new Nuvex::MText(panel, 401, CRect(0, 0, 190, 250), u"last", 1));
  panel->SetRect(panel->GetRect());
  EXPECT_EQ(Bar()->GetScrollCurrentPos(), 250);
  Bar()->SetScrollMaxRange(250);
  EXPECT_EQ(Bar()->GetScrollCurrentPos(), 0);
}

TEST_F(PanelScrolling, ScrolledContentIsDrawnShiftedAndCutToThePanel) {
  constexpr std::uint32_t kBlack = 0xFF000000;
  constexpr std::uint32_t red = 0xFFFF0000;
  auto paint = [&] {
    Nuvex::MDC buffer(300, 200);
    buffer.Fill(CRect(0, 0, 300, 200), kBlack);
    Nuvex::HDC hdc = &buffer;
    panel->SetUpdate(0, 0);
    panel->Draw(hdc, CRect(0, 0, 300, 200));
    return buffer;
  };
  // Unscrolled, the swatch lies below the panel and is cut away.
  Nuvex::MDC top = paint();
  EXPECT_EQ(top.PixelAt(50, 170) | 0xFF000000, kBlack);

  Bar()->SetScrollFinalPos();  // offset 510: the swatch shows at 120..150
  Nuvex::MDC end = paint();
  EXPECT_EQ(end.PixelAt(50, 121) | 0xFF000000, red);
  EXPECT_EQ(end.PixelAt(50, 149) | 0xFF000000, red);
  EXPECT_NE(end.PixelAt(50, 119) | 0xFF000000, red);
  EXPECT_EQ(end.PixelAt(50, 170) | 0xFF000000, kBlack);
  EXPECT_EQ(end.PixelAt(250, 130) | 0xFF000000, kBlack);

  Bar()->SetScrollCurrentPos(634);  // offset 489: the swatch crosses the bottom at 141
  Nuvex::MDC across = paint();
  EXPECT_EQ(across.PixelAt(50, 145) | 0xFF000000, red);
  EXPECT_EQ(across.PixelAt(50, 155) | 0xFF000000, kBlack);
}

TEST(PanelDrawing, ContentCrossingTheUnscrolledPanelIsCut) {
  RecordingParent root;
  Nuvex::MPanel panel(&root, 5, CRect(0, 0, 200, 150), 1);
  panel.AddControl(new Swatch(&panel, CRect(0, 100, 190, 200)));
  panel.SetRect(panel.GetRect());
  Nuvex::MDC buffer(300, 250);
  Nuvex::HDC hdc = &buffer;
  panel.Draw(hdc, CRect(0, 0, 300, 250));
  EXPECT_EQ(buffer.PixelAt(50, 120), 0xFFFF0000u);
  EXPECT_EQ(buffer.PixelAt(50, 170), 0u);
}

}  // namespace
}  // namespace NuvexTest
