// The per-control render cache and the text controls' faces, through the
// pixels the headless display shows.

#include <gtest/gtest.h>

#include <array>

#include "platform/window/WindowSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/toolkit/core/HeadlessDialog.h"
#include "tests/toolkit/core/PixelProbe.h"
#include "tests/toolkit/core/PngFixture.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"
#include "toolkit/core/WindowPainter.h"

namespace {

using Nuvex::CRect;
using Nuvex::CString;
using Nuvex::MControl;
using Nuvex::MControlFont;
using Nuvex::MDC;
using Nuvex::MGraphics;
using NuvexTest::HeadlessTest;
using NuvexTest::TestDialog;
using TestSupport::AlphaOf;

// Paints are at most one per 15 ms: move past that, then run the loop.
void Settle(Platform::HeadlessDisplay* display) {
  display->AdvanceClock(Nuvex::WindowPainter::kThrottleMs);
  Nuvex::Manager::PumpMessages();
}

constexpr std::array<Nuvex::COLORREF, 4> kStateColours = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};

// A four-state control that fills its left half with the colour of the
// state and leaves its right half to what lies beneath. It counts how often
// a state's face is drawn.
class StateProbe : public MControl {
 public:
  StateProbe(Nuvex::MObject* parent, CRect rc) : MControl(parent, 7, rc, 1, 1, 1) {}
  void DrawControl(Nuvex::HDC& hdc, CRect clip) override {
    DrawCachedFace(hdc, clip, 4, state, [this](MGraphics& g, const CRect& face, int i) {
      ++faceDraws;
      MDC& dc = g.GetDC();
      Nuvex::MRender::FillSolidRect(&dc, face.left, face.top, face.Width() / 2, face.Height(), kStateColours[i]);
    });
  }
  int state = 0;
  int faceDraws = 0;
};

std::uint32_t Opaque(Nuvex::COLORREF c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

class RenderCacheTest : public HeadlessTest {
 protected:
  void Open() {
    hwnd = dialog.Open();
    ASSERT_NE(hwnd, nullptr);
    probe = new StateProbe(&dialog, CRect(20, 20, 80, 50));
    dialog.GetPaintManager().AddControl(probe);
    Settle(display);
  }
  std::uint32_t Shown(int x, int y) { return display->PixelAt(hwnd, x, y); }

  TestDialog dialog;
  Nuvex::HWND hwnd = nullptr;
  StateProbe* probe = nullptr;
};

TEST_F(RenderCacheTest, AStateChangeIsOneCopyOfTheCachedSlice) {
  Open();
  EXPECT_EQ(probe->faceDraws, 4);  // every state once, side by side
  EXPECT_EQ(Shown(25, 30), Opaque(kStateColours[0]));
  // The right half shows what was painted beneath: the dialog's back colour.
  EXPECT_EQ(Shown(70, 30), MDC::FromColorRef(dialog.GetPaintManager().GetBackColor()));

  for (int state : {1, 2, 3, 0}) {
    probe->state = state;
    probe->UpdateControl(0, 0);  // no erase: the cache stays valid
    Settle(display);
    EXPECT_EQ(Shown(25, 30), Opaque(kStateColours[state])) << "state " << state;
  }
  EXPECT_EQ(probe->faceDraws, 4);

  // A change of content (erase) draws every state again.
  probe->UpdateControl(1, 0);
  Settle(display);
  EXPECT_EQ(probe->faceDraws, 8);
}

TEST_F(RenderCacheTest, ACacheBuiltUnderAPartialClipIsBuiltAgainByTheNextPaint) {
  Open();
  probe->SetUpdate(0, 0);
  Platform::WinRect part{20, 20, 40, 30};
  Platform::WindowSystem::Current()->InvalidateRect(hwnd, &part, false);
  Settle(display);
  EXPECT_EQ(probe->faceDraws, 8);
  // Beneath the rest of the control this paint had no pixels of its own.
  EXPECT_EQ(probe->GetUpdate(), 0);

  probe->UpdateControl(0, 0);
  Settle(display);
  EXPECT_EQ(probe->faceDraws, 12);
  EXPECT_EQ(probe->GetUpdate(), 1);
  EXPECT_EQ(Shown(70, 45), MDC::FromColorRef(dialog.GetPaintManager().GetBackColor()));
}

TEST_F(RenderCacheTest, AMovedOrResizedControlBuildsItsCacheAgain) {
  Open();
  probe->SetControlRect(CRect(100, 20, 160, 50));  // same size, no repaint request
  dialog.InvalidateRect(nullptr, 0);
  Settle(display);
  EXPECT_EQ(probe->faceDraws, 8);
  EXPECT_EQ(Shown(105, 30), Opaque(kStateColours[0]));

  probe->SetControlRect(CRect(100, 20, 200, 50));
  dialog.InvalidateRect(nullptr, 0);
  Settle(display);
  EXPECT_EQ(probe->faceDraws, 12);
  ASSERT_NE(probe->GetMemDC(), nullptr);
  EXPECT_EQ(probe->GetMemDC()->Width(), 4 * 100);
}

TEST_F(RenderCacheTest, CacheBuffersFollowTheRequestedSizes) {
  Open();
  Nuvex::HDC target = nullptr;
  MDC* cache = probe->UpdateMemDC(target, 30, 10);
  ASSERT_NE(cache, nullptr);
  cache->Fill(CRect(0, 0, 30, 10), 0xFF112233);
  // Same size: the same buffer with its pixels.
  EXPECT_EQ(probe->UpdateMemDC(target, 30, 10), cache);
  EXPECT_EQ(cache->PixelAt(5, 5), 0xFF112233u);
  EXPECT_EQ(probe->UpdateMemDC(target, 0, 10), nullptr);

  // The animation buffer is always made afresh.
  MDC* animation = probe->UpdateAnimateDC(target, 8, 8);
  ASSERT_NE(animation, nullptr);
  animation->Fill(CRect(0, 0, 8, 8), 0xFF000000);
  MDC* again = probe->UpdateAnimateDC(target, 8, 8);
  EXPECT_EQ(again->PixelAt(1, 1), 0u);
  EXPECT_EQ(probe->IsAnimating(), 1);
}

// --- text controls ------------------------------------------------------------------

class TextControlTest : public HeadlessTest {
 protected:
  MControlFont* AddText(const char16_t* title, CRect rc) {
    auto* text = new MControlFont(&dialog, 9, rc, title, 1, 1, 1);
    dialog.GetPaintManager().AddControl(text);
    return text;
  }
  Nuvex::MDC Shown(CRect rc) {
    Nuvex::MDC dc(rc.Width(), rc.Height());
    for (int y = 0; y < rc.Height(); ++y) {
      for (int x = 0; x < rc.Width(); ++x) {
        dc.Fill(CRect(x, y, x + 1, y + 1), display->PixelAt(hwnd, rc.left + x, rc.top + y));
      }
    }
    return dc;
  }

  TestDialog dialog;
  Nuvex::HWND hwnd = nullptr;
  TestSupport::TempFolder folder;
};

TEST_F(TextControlTest, TheTitleIsDrawnInTheTextColourAndGreyWhenDisabled) {
  dialog.GetPaintManager().SetBackColor(0x000000, 0x000000);
  hwnd = dialog.Open();
  ASSERT_NE(hwnd, nullptr);
  MControlFont* text = AddText(u"Hello", CRect(10, 10, 150, 40));
  text->SetAlignment(MControlFont::kAlignCenter);
  text->SetTextColor(Nuvex::Color(0xFFFF0000));
  Settle(display);

  CRect ink = TestSupport::InkBox(Shown(CRect(10, 10, 150, 40)), 0);
  // Ink measured against a black background: red channel only.
  std::uint32_t strongest = 0;
  Nuvex::MDC shown = Shown(CRect(10, 10, 150, 40));
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 140; ++x) strongest = std::max(strongest, (shown.PixelAt(x, y) >> 16) & 0xFF);
  }
  EXPECT_GT(strongest, 200u);
  EXPECT_FALSE(ink.IsRectEmpty());

  text->SetEnabled(0);
  Settle(display);
  shown = Shown(CRect(10, 10, 150, 40));
  bool grey = false;
  for (int y = 0; y < 30 && !grey; ++y) {
    for (int x = 0; x < 140; ++x) {
      std::uint32_t p = shown.PixelAt(x, y);
      int r = TestSupport::RedOf(p), g = TestSupport::GreenOf(p), b = TestSupport::BlueOf(p);
      if (r > 0x70 && r == g && g == b) grey = true;
      EXPECT_FALSE(r > 0x90) << "no red left at " << x << "," << y;
    }
  }
  EXPECT_TRUE(grey);
}

TEST_F(TextControlTest, FormatFollowsAlignmentAndLineMode) {
  hwnd = dialog.Open();
  MControlFont* text = AddText(u"", CRect(0, 0, 10, 10));
  struct Case {
    Nuvex::UINT h, v;
    Nuvex::BOOL single;
    std::uint32_t flags;
  };
  for (Case c : {Case{0, 0, 1, 0x1800}, Case{1, 4, 0, 0x4800}, Case{2, 8, 1, 0x1800}}) {
    text->SetAlignment(c.h, c.v);
    text->SetSingleLine(c.single);
    Nuvex::MStringFormat f = text->GetStringFormat();
    EXPECT_EQ(f.align, c.h);
    EXPECT_EQ(f.lineAlign, c.v);
    EXPECT_EQ(f.flags, c.flags);
  }
  text->SetFont(u"A font name well beyond thirty-one characters", 18, 1 | 8);
  Nuvex::MFont gdi = text->GetGDIFont();
  EXPECT_EQ(gdi.family.GetLength(), 31);
  EXPECT_EQ(gdi.pixelSize, 18);
  EXPECT_EQ(gdi.style, 1);  // strike-out has no place in the classic font
}

TEST_F(TextControlTest, SetImageTakesTheWindowsCachedStripAndKeepsItOnFailure) {
  hwnd = dialog.Open();
  std::string strip = folder / "strip.png";
  ASSERT_TRUE(TestSupport::WriteSolidPng(strip, 100, 20, 0xFF00FF00));
  MControlFont* text = AddText(u"", CRect(0, 0, 10, 10));
  CString path = CString::FromUtf8(strip);

  // The first request of the window decides the frame count.
  ASSERT_NE(dialog.GetPaintManager().AddImgResInfo(path, 4), nullptr);
  EXPECT_EQ(text->SetImage(path.GetString(), 3), 1);
  EXPECT_EQ(text->GetFrameWidth(), 25);
  EXPECT_EQ(text->GetFrameHeight(), 20);
  EXPECT_EQ(text->GetImageName(), path);
  Nuvex::MImage* image = text->GetImage();
  ASSERT_NE(image, nullptr);

  CString missing = CString::FromUtf8(folder / "missing.png");
  EXPECT_EQ(text->SetImage(missing.GetString(), 4), 0);
  EXPECT_EQ(text->GetImage(), image);
  EXPECT_EQ(text->GetImageName(), path);

  // Built-in pictures come from the toolkit, never from the program.
  EXPECT_EQ(text->SetImage(102, u"PNG", 3), 1);
  EXPECT_NE(text->GetImage(), image);
  EXPECT_EQ(dialog.GetPaintManager().AddImgResInfo(102, u"PNG", 3, 1), nullptr);

  MControlFont loose(nullptr, 1, CRect(0, 0, 5, 5), u"", 1, 1, 1);
  EXPECT_EQ(loose.SetImage(path.GetString(), 4), 0);
}

}  // namespace
