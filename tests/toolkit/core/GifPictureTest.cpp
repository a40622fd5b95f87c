// Animated GIF pictures: frames decoded with transparency and disposal, the
// tick rule, running only while shown, and mouse activation.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GifFixture.h"
#include "HeadlessDialog.h"
#include "PngFixture.h"
#include "tests/support/TempFolder.h"
#include "toolkit/core/CGifPicture.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/internal/SharedTimer.h"

namespace NuvexTest {
namespace {

using Nuvex::CGifPicture;
using Nuvex::CString;
using Nuvex::MDC;
using TestSupport::GifFrame;

// Each draw first fills the buffer with this colour, so reading it back means the picture covered
// nothing at that pixel, either because it is transparent there or because nothing was loaded.
constexpr std::uint32_t kBackground = 0xFF123456;

// Eight colours, one whole-canvas frame each.
const std::vector<std::uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                             0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x808080};

class GifPictureTest : public ::testing::Test {
 protected:
  // The path is returned even when writing failed, so a failed write also shows up later as a
  // picture that does not load.
  std::string Gif(const std::string& name, int width, int height, const std::vector<std::uint32_t>& palette,
                  const std::vector<GifFrame>& frames) {
    std::string path = folder / name;
    EXPECT_TRUE(TestSupport::WriteGif(path, width, height, palette, frames));
    return path;
  }
  std::string EightFrames() {
    std::vector<GifFrame> frames;
    // Frame i fills the whole 10 x 10 canvas with palette index i, with unspecified disposal, so
    // frame i shows kPalette[i] opaque.
    for (int i = 0; i < 8; ++i) frames.push_back(GifFrame{0, 0, 10, 10, i, 0});
    return Gif("eight.gif", 10, 10, kPalette, frames);
  }
  std::unique_ptr<CGifPicture> Picture(const std::string& path) {
    auto picture = std::make_unique<CGifPicture>(&parent, 1, CRect(0, 0, 20, 20), 1, 1);
    // The test expects 0 from SetImage for every file used here, including missing and unreadable
    // ones, so a failed load shows only through the frame count and the drawing.
    EXPECT_EQ(picture->SetImage(CString::FromUtf8(path).GetString(), 4), 0);
    return picture;
  }
  // The 10 x 10 GIFs are drawn over the whole 20 x 20 control, so the default probe at (10, 10)
  // lands in the middle of the image.
  static std::uint32_t Shown(CGifPicture& picture, int x = 10, int y = 10) {
    MDC dc(20, 20);
    dc.Fill(CRect(0, 0, 20, 20), kBackground);
    Nuvex::HDC hdc = &dc;
    picture.Draw(hdc, CRect(0, 0, 20, 20));
    return dc.PixelAt(x, y);
  }

  TestSupport::TempFolder folder;
  RecordingParent parent;
};

TEST_F(GifPictureTest, EveryFifthTickShowsTheNextFrameAndWraps) {
  auto picture = Picture(EightFrames());
  ASSERT_EQ(picture->GetGifFrameCount(), 8);
  EXPECT_EQ(picture->IsAnimate(), 1);
  EXPECT_EQ(Shown(*picture), 0xFFFF0000u);  // stretched over the whole control
  // A picture that has not been started ignores ticks and reports 0.
  EXPECT_EQ(picture->OnTimer(), 0);         // not running yet
  ASSERT_EQ(picture->SetRunState(1, 0), 1);
  for (int i = 0; i < 4; ++i) picture->OnTimer();
  EXPECT_EQ(picture->GetCurrentFrame(), 0);
  picture->OnTimer();
  EXPECT_EQ(picture->GetCurrentFrame(), 1);
  EXPECT_EQ(Shown(*picture), 0xFF00FF00u);
  // 5 + 35 = 40 ticks give 40 / 5 = 8 advances over 8 frames, which wraps back to frame 0.
  for (int i = 0; i < 35; ++i) picture->OnTimer();  // 40 ticks in all
  EXPECT_EQ(picture->GetCurrentFrame(), 0);

  // Frame index 8 is one past the last frame, so SetRunState refuses it and keeps both the frame
  // and the run state.
  EXPECT_EQ(picture->SetRunState(1, 8), 0);  // outside the picture: nothing changes
  EXPECT_EQ(picture->SetRunState(0, -1), 0);
  EXPECT_TRUE(picture->IsRunTimer());
  // Stopping with a valid index stops the timer and shows that frame; index 6 is 0xFFFFFF, read
  // back as opaque white.
  EXPECT_EQ(picture->SetRunState(0, 6), 1);
  EXPECT_FALSE(picture->IsRunTimer());
  EXPECT_EQ(Shown(*picture), 0xFFFFFFFFu);
}

TEST_F(GifPictureTest, AStillOrUnreadablePictureCannotRun) {
  struct Case {
    const char* what;
    std::string path;
    int frames;
  };
  std::string png = folder / "still.png";
  ASSERT_TRUE(TestSupport::WriteSolidPng(png, 10, 10, 0xFFFF0000));
  std::string cut = EightFrames();
  std::string data = TestSupport::ReadFile(cut);
  // Half of a valid eight-frame file gives a header without all its frame data.
  TestSupport::WriteFile(folder / "cut.gif", data.substr(0, data.size() / 2));
  const Case cases[] = {
      {"one frame", Gif("one.gif", 10, 10, kPalette, {GifFrame{0, 0, 10, 10, 2, 0}}), 1},
      {"missing", folder / "none.gif", 0},
      {"a PNG", png, 0},
      {"cut short", folder / "cut.gif", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto picture = Picture(c.path);
    EXPECT_EQ(picture->GetGifFrameCount(), c.frames);
    EXPECT_EQ(picture->IsAnimate(), 0);
    EXPECT_EQ(picture->SetRunState(1, 0), 0);
    EXPECT_FALSE(picture->IsRunTimer());
    // Only the one-frame GIF draws anything: palette index 2 is blue. Every other case leaves the
    // background.
    EXPECT_EQ(Shown(*picture), c.frames == 1 ? 0xFF0000FFu : kBackground);
  }
}

TEST_F(GifPictureTest, FramesKeepWhatEarlierFramesLeftUnlessDisposed) {
  // With 256 entries, index 255 is the transparent one, which the last frame uses to cover
  // nothing.
  std::vector<std::uint32_t> palette(256, 0);
  palette[0] = 0xFF0000;
  palette[1] = 0x00FF00;
  palette[2] = 0x0000FF;
  // A red canvas; a green left half that is then cleared; a blue top-right
  // corner drawn and restored; a frame of nothing but transparency.
  std::string path = Gif("disposal.gif", 20, 20, palette,
                         {GifFrame{0, 0, 20, 20, 0, 1}, GifFrame{0, 0, 10, 20, 1, 2}, GifFrame{10, 0, 10, 10, 2, 3},
                          GifFrame{0, 0, 20, 20, 255, 0}});
  auto picture = Picture(path);
  ASSERT_EQ(picture->GetGifFrameCount(), 4);
  struct Expect {
    int frame;
    std::uint32_t left, topRight, bottomRight;
  };
  // Frame 1's disposal 2 leaves its green half transparent rather than red when frame 2 is drawn.
  // Frame 2's disposal 3 brings the red top-right back for frame 3, and frame 3 adds nothing.
  const Expect expected[] = {
      {0, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000},
      {1, 0xFF00FF00, 0xFFFF0000, 0xFFFF0000},
      {2, kBackground, 0xFF0000FF, 0xFFFF0000},  // the green half was cleared to transparent
      {3, kBackground, 0xFFFF0000, 0xFFFF0000},  // the blue corner was restored
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.frame);
    // A stopped picture can be moved straight to any frame, and the earlier frames' disposals are
    // applied in order.
    ASSERT_EQ(picture->SetRunState(0, e.frame), 1);
    EXPECT_EQ(Shown(*picture, 5, 10), e.left);
    EXPECT_EQ(Shown(*picture, 15, 5), e.topRight);
    EXPECT_EQ(Shown(*picture, 15, 15), e.bottomRight);
  }
}

// The control is 20 x 20, so (5, 5) and (6, 6) lie inside it and (50, 50) lies outside. Leaving
// stops the timer and rewinds to frame 0, and a disabled picture ignores the mouse.
TEST_F(GifPictureTest, TheMouseStartsAndStopsAnActivatedPicture) {
  auto picture = Picture(EightFrames());
  picture->OnControlMouseMove(0, CPoint{5, 5});
  EXPECT_FALSE(picture->IsRunTimer());  // not activated yet
  picture->SetMouseMoveActive(true);
  picture->OnControlMouseMove(0, CPoint{5, 5});
  EXPECT_TRUE(picture->IsRunTimer());
  // Five ticks are one frame step, so frame 1 proves that the animation ran while the mouse stayed
  // inside.
  for (int i = 0; i < 5; ++i) picture->OnTimer();
  picture->OnControlMouseMove(0, CPoint{6, 6});  // still inside: keeps running
  EXPECT_EQ(picture->GetCurrentFrame(), 1);
  picture->OnControlMouseMove(0, CPoint{50, 50});
  EXPECT_FALSE(picture->IsRunTimer());
  EXPECT_EQ(picture->GetCurrentFrame(), 0);
  picture->SetEnabled(0);
  picture->OnControlMouseMove(0, CPoint{5, 5});
  EXPECT_FALSE(picture->IsRunTimer());
}

// On a window: the shared timer's ticks reach the picture only while shown.
class GifOnWindowTest : public HeadlessTest {};

TEST_F(GifOnWindowTest, FramesAdvanceOnlyWhileThePictureIsShown) {
  TestSupport::TempFolder folder;
  std::vector<GifFrame> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(GifFrame{0, 0, 10, 10, i, 0});
  std::string path = folder / "four.gif";
  ASSERT_TRUE(TestSupport::WriteGif(path, 10, 10, kPalette, frames));

  TestDialog dialog;
  ASSERT_NE(dialog.Open(), nullptr);
  auto* picture = new CGifPicture(&dialog, 30, CRect(1, 1, 101, 101), 1, 1);
  dialog.GetPaintManager().AddControl(picture);
  picture->SetImage(CString::FromUtf8(path).GetString(), 4);
  // The picture is registered with the dialog's timer, and its ticks then come from kTickMessage
  // sent to the dialog.
  picture->AddMTimer();
  ASSERT_EQ(picture->SetRunState(1, 0), 1);
  // A period no test waits for: the ticks below are sent by hand.
  ASSERT_NE(dialog.SetMTimer(600000), 0u);
  auto tick = [&](int n) {
    for (int i = 0; i < n; ++i) dialog.SendMessageW(Nuvex::SharedTimer::kTickMessage, 0, 0);
  };
  // Five ticks advance one frame. The ten ticks sent while hidden advance none, so the next five
  // reach frame 2, which is palette blue.
  tick(5);
  EXPECT_EQ(picture->GetCurrentFrame(), 1);
  picture->SetVisible(0);
  tick(10);
  EXPECT_EQ(picture->GetCurrentFrame(), 1);
  picture->SetVisible(1);
  tick(5);
  EXPECT_EQ(picture->GetCurrentFrame(), 2);
  Nuvex::Manager::PumpMessages();
  // (50, 50) lies inside the picture's rectangle (1, 1, 101, 101), so after painting the window
  // shows frame 2 there.
  EXPECT_EQ(display->PixelAt(dialog.GetSafeHwnd(), 50, 50), 0xFF0000FFu);
}

// The window's timer runs for a picture only while it is shown and
// animating: a still picture, a hidden or a deleted one costs nothing.
TEST_F(GifOnWindowTest, OnlyAShownRunningPictureKeepsTheWindowTimerRunning) {
  TestSupport::TempFolder folder;
  std::vector<GifFrame> frames;
  for (int i = 0; i < 4; ++i) frames.push_back(GifFrame{0, 0, 10, 10, i, 0});
  std::string animated = folder / "four.gif";
  ASSERT_TRUE(TestSupport::WriteGif(animated, 10, 10, kPalette, frames));
  std::string still = folder / "one.gif";
  ASSERT_TRUE(TestSupport::WriteGif(still, 10, 10, kPalette, {GifFrame{0, 0, 10, 10, 2, 0}}));

  TestDialog dialog;
  ASSERT_NE(dialog.Open(), nullptr);
  Nuvex::PaintManager& pm = dialog.GetPaintManager();
  ASSERT_NE(dialog.SetMTimer(600000), 0u);  // the window's period, as the program sets it
  auto* picture = new CGifPicture(&dialog, 30, CRect(1, 1, 101, 101), 1, 1);
  pm.AddControl(picture);
  picture->SetImage(CString::FromUtf8(animated).GetString(), 4);
  picture->AddMTimer();
  // The picture is loaded and registered but not yet running, so the window timer stays off.
  EXPECT_FALSE(pm.IsMTimerTicking());

  struct Step {
    const char* what;
    std::function<void()> change;
    bool ticking;
  };
  const Step steps[] = {
      {"runs", [&] { picture->SetRunState(1, 0); }, true},
      {"hidden", [&] { picture->SetVisible(0); }, false},
      {"shown", [&] { picture->SetVisible(1); }, true},
      {"stopped", [&] { picture->SetRunState(0, 0); }, false},
      {"runs again", [&] { picture->SetRunState(1, 2); }, true},
      {"a still picture", [&] { picture->SetImage(CString::FromUtf8(still).GetString(), 1); }, false},
      {"animated again",
       [&] {
         picture->SetImage(CString::FromUtf8(animated).GetString(), 4);
         picture->SetRunState(1, 0);
       },
       true},
      {"deleted", [&] { pm.RemoveControl(picture); }, false},
  };
  // The steps act on one picture in order, so each expected state depends on the steps before it.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(pm.IsMTimerTicking(), step.ticking);
  }
}

}  // namespace
}  // namespace NuvexTest
