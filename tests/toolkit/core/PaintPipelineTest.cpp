// The window paint: background, update area, layered windows, the overlay
// box and its progress, the paint throttle, through the pixels the headless
// display shows.

#include <gtest/gtest.h>

#include "platform/window/WindowSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/toolkit/core/HeadlessDialog.h"
#include "tests/toolkit/core/PngFixture.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/WindowPainter.h"

namespace {

using Nuvex::CRect;
using Nuvex::CString;
using Nuvex::Manager;
using Nuvex::MDC;
using Nuvex::PaintManager;
using NuvexTest::HeadlessTest;
using NuvexTest::TestDialog;

constexpr Nuvex::COLORREF kBack = 0x332211;
constexpr Nuvex::COLORREF kBorder = 0x0000FF;

// Counts its paints; can leave a pixel of alpha 0 with a colour, as
// classic text output does.
class CountingControl : public Nuvex::MControl {
 public:
  CountingControl(Nuvex::MObject* parent, CRect rc) : MControl(parent, 5, rc, 1, 1, 1) {}
  void DrawControl(Nuvex::HDC& hdc, CRect) override {
    ++draws;
    if (strayPixel) hdc->Fill(CRect(rect_.left, rect_.top, rect_.left + 1, rect_.top + 1), 0x00FF0000);
  }
  int draws = 0;
  bool strayPixel = false;
};

class PaintPipelineTest : public HeadlessTest {
 protected:
  Nuvex::HWND Open(CRect rc = CRect(100, 100, 400, 300), Nuvex::UINT exStyle = 0) {
    manager().SetBackColor(kBack, kBorder);
    hwnd = dialog.Create(nullptr, u"Test", Platform::WS_POPUP | Platform::WS_VISIBLE, exStyle, rc);
    return hwnd;
  }
  PaintManager& manager() { return dialog.GetPaintManager(); }
  // Past the throttle, so the paint asked for happens now.
  void Settle() {
    display->AdvanceClock(Nuvex::WindowPainter::kThrottleMs);
    Manager::PumpMessages();
  }
  void Repaint() {
    dialog.InvalidateRect(nullptr, 0);
    Settle();
  }
  std::uint32_t Shown(int x, int y) const { return display->PixelAt(hwnd, x, y); }
  CString Fixture(const std::string& name) const { return CString::FromUtf8(folder / name); }

  TestDialog dialog;
  Nuvex::HWND hwnd = nullptr;
  TestSupport::TempFolder folder;
};

TEST_F(PaintPipelineTest, BackgroundPictureModesAndTheColourFallback) {
  // 30 x 30: red 10 x 10 corners, green elsewhere.
  ASSERT_TRUE(TestSupport::WritePng(folder / "bkg.png", 30, 30, [](int x, int y) {
    bool cornerX = x < 10 || x >= 20, cornerY = y < 10 || y >= 20;
    return cornerX && cornerY ? 0xFFFF0000u : 0xFF00FF00u;
  }));
  ASSERT_NE(Open(), nullptr);
  constexpr std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00;

  ASSERT_EQ(manager().LoadBKImage(Fixture("bkg.png")), 1);
  Repaint();  // mode 0: once, at its own size, at the top-left
  EXPECT_EQ(Shown(5, 5), red);
  EXPECT_EQ(Shown(15, 5), green);
  EXPECT_EQ(Shown(25, 25), red);
  EXPECT_EQ(Shown(100, 100), 0u);  // nothing drawn there

  manager().SetBackMode(1, 10);
  Repaint();  // nine-slice over 300 x 200 with 10-pixel corners
  for (auto [x, y] : {std::pair{5, 5}, {294, 5}, {5, 194}, {294, 194}}) {
    EXPECT_EQ(Shown(x, y), red) << x << "," << y;
  }
  for (auto [x, y] : {std::pair{150, 5}, {5, 100}, {150, 100}, {289, 189}}) {
    EXPECT_EQ(Shown(x, y), green) << x << "," << y;
  }

  // A picture that cannot be read leaves the colours: border and back at
  // alpha 254.
  EXPECT_EQ(manager().LoadBKImage(Fixture("missing.png")), 0);
  Repaint();
  EXPECT_EQ(Shown(0, 0), MDC::FromColorRef(kBorder));
  EXPECT_EQ(Shown(299, 100), MDC::FromColorRef(kBorder));
  EXPECT_EQ(Shown(1, 1), MDC::FromColorRef(kBack));
  EXPECT_EQ(Shown(150, 100) >> 24, 254u);
}

TEST_F(PaintPipelineTest, OnlyTheUpdateAreaIsDrawnAndShown) {
  ASSERT_NE(Open(), nullptr);
  auto* control = new CountingControl(&dialog, CRect(200, 150, 250, 180));
  manager().AddControl(control);
  Repaint();
  const int before = control->draws;
  manager().SetBackColor(0x00FF00, kBorder);
  Platform::WinRect part{10, 10, 20, 20};
  Platform::WindowSystem::Current()->InvalidateRect(hwnd, &part, false);
  Settle();
  EXPECT_EQ(Shown(15, 15), MDC::FromColorRef(0x00FF00));
  EXPECT_EQ(Shown(50, 50), MDC::FromColorRef(kBack));  // kept from before
  EXPECT_EQ(control->draws, before);                   // outside the clip
}

TEST_F(PaintPipelineTest, LayeredWindowsKeepTransparencyAndMakeStrayColourOpaque) {
  ASSERT_TRUE(TestSupport::WriteSolidPng(folder / "corner.png", 10, 10, 0xFF0000FF));
  for (bool compositor : {true, false}) {
    SCOPED_TRACE(compositor ? "with compositor" : "opaque fallback");
    display->SetCompositor(compositor);
    TestDialog layered;
    layered.GetPaintManager().SetBackColor(kBack, kBorder);
    layered.GetPaintManager().SetLayeredWindow(1);
    Nuvex::HWND h = layered.Create(nullptr, u"Layered", Platform::WS_POPUP | Platform::WS_VISIBLE,
                                   Platform::WS_EX_LAYERED, CRect(0, 0, 200, 100));
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(layered.GetPaintManager().LoadBKImage(Fixture("corner.png")), 1);
    auto* control = new CountingControl(&layered, CRect(50, 50, 60, 60));
    control->strayPixel = true;
    layered.GetPaintManager().AddControl(control);
    layered.InvalidateRect(nullptr, 0);
    Settle();

    EXPECT_EQ(display->PixelAt(h, 5, 5), 0xFF0000FFu);
    EXPECT_EQ(display->PixelAt(h, 50, 50), 0xFFFF0000u);  // alpha 0 with a colour becomes opaque
    if (compositor) {
      EXPECT_EQ(display->PixelAt(h, 150, 80), 0u);  // untouched stays transparent
    } else {
      // No per-pixel alpha on screen: transparent parts show the back colour.
      EXPECT_EQ(display->PixelAt(h, 150, 80), 0xFF112233u);
    }
    EXPECT_NE(Platform::WindowSystem::Current()->GetExStyle(h) & Platform::WS_EX_LAYERED, 0u);
  }
}

TEST_F(PaintPipelineTest, TheOverlayBoxShowsItsTextAndGoesWithAnEmptyText) {
  ASSERT_NE(Open(), nullptr);
  manager().SetMessage(u"Saved", CRect(50, 50, 250, 150));
  Settle();
  EXPECT_EQ(Shown(60, 60), 0xFF141414u);   // the box
  EXPECT_EQ(Shown(50, 100), 0xFF6D6D6Du);  // its 2-pixel outline
  bool white = false;
  for (int y = 90; y < 110 && !white; ++y) {
    for (int x = 100; x < 200; ++x) white = white || Shown(x, y) == 0xFFFFFFFFu;
  }
  EXPECT_TRUE(white) << "the text, centred in the box";
  EXPECT_EQ(Shown(20, 20), MDC::FromColorRef(kBack));

  manager().SetMessage(u"", CRect(50, 50, 250, 150));
  Settle();
  EXPECT_EQ(Shown(60, 60), MDC::FromColorRef(kBack));
  EXPECT_EQ(Shown(50, 100), MDC::FromColorRef(kBack));
}

TEST_F(PaintPipelineTest, ProgressStepsToItsTargetThenFades) {
  ASSERT_NE(Open(), nullptr);
  const Nuvex::PaintOverlay& overlay = manager().GetOverlay();
  auto tick = [&](int ms) {
    for (int t = 0; t < ms; t += 10) {
      display->AdvanceClock(10);
      Manager::PumpMessages();
    }
  };

  manager().SetProgress(50, u"Loading", CRect());
  EXPECT_EQ(overlay.GetRect(), CRect(0, 140, 300, 198));  // the client area's bottom strip
  tick(100);
  EXPECT_EQ(overlay.GetProgressValue(), 20);
  tick(500);
  EXPECT_EQ(overlay.GetProgressValue(), 50);
  EXPECT_EQ(Shown(150, 170), 0xFF141414u);

  // A target the steps of 2 would pass is held, and the steps stop there.
  manager().SetProgress(57, u"Loading", CRect());
  tick(200);
  EXPECT_EQ(overlay.GetProgressValue(), 57);

  // A step below 6 is taken at once; at 100 the fade starts and, once run
  // down, puts the value back to 0.
  manager().SetProgress(100, u"Done", CRect());
  tick(300);
  EXPECT_EQ(overlay.GetProgressValue(), 100);
  tick(50 * 24);
  EXPECT_EQ(overlay.GetProgressValue(), 0);
  EXPECT_EQ(overlay.GetFadeCounter(), 255);

  manager().SetProgress(3, u"", CRect());  // within 6 of the value: taken at once
  EXPECT_EQ(overlay.GetProgressValue(), 3);
}

TEST_F(PaintPipelineTest, PaintsComeAtMost15MsApartWithoutWaiting) {
  ASSERT_NE(Open(), nullptr);
  auto* control = new CountingControl(&dialog, CRect(10, 10, 50, 50));
  manager().AddControl(control);
  Repaint();
  ASSERT_EQ(control->draws, 1);

  Settle();  // the throttle runs out with nothing pending
  dialog.InvalidateRect(nullptr, 0);
  Manager::PumpMessages();
  EXPECT_EQ(control->draws, 2);
  display->AdvanceClock(5);
  dialog.InvalidateRect(nullptr, 0);
  Manager::PumpMessages();
  EXPECT_EQ(control->draws, 2) << "5 ms after a paint: deferred";
  display->AdvanceClock(9);
  Manager::PumpMessages();
  EXPECT_EQ(control->draws, 2);
  display->AdvanceClock(1);
  Manager::PumpMessages();
  EXPECT_EQ(control->draws, 3) << "15 ms after the last paint";
  display->AdvanceClock(100);
  Manager::PumpMessages();
  EXPECT_EQ(control->draws, 3) << "nothing more was asked for";
}

TEST_F(PaintPipelineTest, EmptyAndMinimisedWindowsPaintNothing) {
  ASSERT_NE(Open(CRect(100, 100, 100, 100)), nullptr);
  auto* control = new CountingControl(&dialog, CRect(0, 0, 10, 10));
  manager().AddControl(control);
  Repaint();
  EXPECT_EQ(control->draws, 0);

  TestDialog other;
  ASSERT_NE(other.Open(), nullptr);
  auto* second = new CountingControl(&other, CRect(0, 0, 10, 10));
  other.GetPaintManager().AddControl(second);
  Settle();
  const int before = second->draws;
  other.ShowWindow(Platform::SW_MINIMIZE);
  other.InvalidateRect(nullptr, 0);
  Settle();
  EXPECT_EQ(second->draws, before);
}

TEST(PresentScale, WholeFactorsNearestToTheScreenResolution) {
  struct Case {
    int dpi;
    int scale;
  };
  for (Case c : {Case{0, 1}, Case{96, 1}, Case{120, 1}, Case{144, 1}, Case{168, 2}, Case{192, 2}, Case{288, 3}}) {
    EXPECT_EQ(Manager::PresentScaleFor(c.dpi), c.scale) << c.dpi;
  }
  EXPECT_TRUE(Manager::IsDpiAware());
  EXPECT_EQ(Manager::GetPresentScale(), 1);
}

}  // namespace
