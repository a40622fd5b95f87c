// Button faces drawn into a buffer: the frame of each state, text colours
// and offsets, the colour swatch's frames, the switch strips, and bad strips
// and sizes that must draw nothing outside the button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../core/PixelProbe.h"
#include "../core/PngFixture.h"
#include "ButtonKinds.h"
#include "tests/support/TempFolder.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/PaintManager.h"

namespace NuvexTest {
namespace {

using Nuvex::CString;
using Nuvex::MDC;
using TestSupport::BlueOf;
using TestSupport::GreenOf;
using TestSupport::RedOf;

// Rgb masks off the top byte, so colour checks compare red, green and blue only and ignore alpha.
constexpr std::uint32_t kBackground = 0xFF000000;
// One colour per frame of the test strips (straight ARGB).
constexpr std::uint32_t kFrameColors[8] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808000,
                                           0xFF00FFFF, 0xFFFF00FF, 0xFF804000, 0xFF004080};

std::uint32_t Rgb(const MDC& dc, int x, int y) {
  return dc.PixelAt(x, y) & 0xFFFFFF;
}
std::uint32_t Rgb(std::uint32_t argb) {
  return argb & 0xFFFFFF;
}

// Controls get a manager without a window: the image cache and nothing to
// paint to, so the tests draw them into their own buffers.
class ButtonFaceTest : public ::testing::Test {
 protected:
  // strip4 is 4 frames of 20 by 20 (an 80 by 20 image), and strip8 is 8 frames of 12 by 12 (96 by
  // 12). Every test depends on both files existing.
  void SetUp() override {
    ASSERT_TRUE(WriteStrip(strip4, 4, 20, 20));
    ASSERT_TRUE(WriteStrip(strip8, 8, 12, 12));
  }
  void TearDown() override { controls.clear(); }

  static bool WriteStrip(const std::string& path, int frames, int w, int h) {
    // Column x belongs to frame x / w. With w 20, x 45 is frame 2 and is filled with
    // kFrameColors[2], blue.
    return TestSupport::WritePng(path, frames * w, h, [w](int x, int) { return kFrameColors[(x / w) % 8]; });
  }
  template <typename T>
  T* Own(T* control) {
    // The fixture owns the control and gives it the windowless manager before any image is set,
    // since images load through that manager's cache.
    controls.emplace_back(control);
    control->SetManager(&manager);
    return control;
  }
  // The control drawn once over an opaque background (or a transparent one,
  // for measuring ink), in a buffer 40 pixels larger on every side.
  static MDC Render(MControl& c, std::uint32_t background = kBackground) {
    CRect rc = c.GetRect();
    // Drawing starts at the buffer's origin. For kRect (40, 40, 140, 80) the buffer is 180 by 120,
    // leaving 40 pixels around the button.
    MDC dc(rc.right + 40, rc.bottom + 40);
    dc.Fill(CRect(0, 0, dc.Width(), dc.Height()), background);
    Nuvex::HDC hdc = &dc;
    c.SetUpdate(0, 0);
    // The clip is the whole buffer, not the button, so any ink a control puts outside its
    // rectangle stays visible to the checks.
    c.Draw(hdc, CRect(0, 0, dc.Width(), dc.Height()));
    return dc;
  }
  const char16_t* Name(const std::string& path) {
    // The control is handed a bare pointer, so the converted path is kept in names for the life of
    // the fixture.
    names.push_back(CString::FromUtf8(path));
    return names.back().GetString();
  }

  TestSupport::TempFolder folder;
  // folder is declared first, so it is built before these paths are made from it.
  std::string strip4 = folder / "strip4.png";
  std::string strip8 = folder / "strip8.png";
  RecordingParent parent;
  Nuvex::PaintManager manager;
  std::vector<std::unique_ptr<MControl>> controls;
  std::vector<CString> names;
};

const CRect kRect(40, 40, 140, 80);
// This is the centre of kRect: ((40 + 140) / 2, (40 + 80) / 2) = (90, 60).
constexpr CPoint kCentre{90, 60};

TEST_F(ButtonFaceTest, EachPushButtonShowsTheFrameOfItsStateOrItsCheck) {
  struct Case {
    const char* name;
    MakeButton make;
    std::function<void(MControl*)> act;
    int frame;
  };
  auto hover = [](MControl* c) { c->OnMouseMove(0, kCentre); };
  auto press = [](MControl* c) { c->OnLButtonDown(0, kCentre); };
  auto disable = [](MControl* c) { c->SetEnabled(0); };
  auto click = [](MControl* c) {
    c->OnLButtonDown(0, kCentre);
    c->OnLButtonUp(0, kCentre);
  };
  auto clickDisable = [click](MControl* c) {
    click(c);
    c->SetEnabled(0);
  };
  // Frames are 0 normal, 1 hover, 2 pressed and 3 disabled. A plain MButton goes back to hover
  // after a click because the pointer is still over it. A checked MButton2 keeps frame 2 even when
  // disabled, and a second click unchecks an MButton3 back to hover.
  const Case cases[] = {
      {"MButton", Titled<Nuvex::MButton>(u""), [](MControl*) {}, 0},
      {"MButton hover", Titled<Nuvex::MButton>(u""), hover, 1},
      {"MButton pressed", Titled<Nuvex::MButton>(u""), press, 2},
      {"MButton disabled", Titled<Nuvex::MButton>(u""), disable, 3},
      {"MButton clicked", Titled<Nuvex::MButton>(u""), click, 1},
      {"MButton2 checked", Titled<Nuvex::MButton2>(u""), click, 2},
      {"MButton2 checked, disabled", Titled<Nuvex::MButton2>(u""), clickDisable, 2},
      {"MButton3 checked", Titled<Nuvex::MButton3>(u""), click, 2},
      {"MButton3 clicked twice", Titled<Nuvex::MButton3>(u""),
       [click](MControl* c) {
         click(c);
         click(c);
       },
       1},
      // A corner larger than the frame must not reach into the next frame.
      {"MButton hover, corner over half", Titled<Nuvex::MButton>(u""),
       [hover](MControl* c) {
         dynamic_cast<Nuvex::MButton*>(c)->SetFrameSize(100);
         hover(c);
       },
       1},
      {"CIconButton pressed", Titled<Nuvex::CIconButton>(u""), press, 2},
      {"CIconButton disabled", Titled<Nuvex::CIconButton>(u""), disable, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetImage is reached through MControlFont, and it returns 1 when the strip loads.
    auto* b = dynamic_cast<Nuvex::MControlFont*>(Own(c.make(&parent, 1, kRect)));
    ASSERT_EQ(b->SetImage(Name(strip4), 4), 1);
    c.act(b);
    MDC dc = Render(*b);
    EXPECT_EQ(Rgb(dc, kCentre.x, kCentre.y), Rgb(kFrameColors[c.frame]));
    EXPECT_EQ(Rgb(dc, kRect.left, kRect.top), Rgb(kFrameColors[c.frame])) << "the nine-slice covers the corners";
    EXPECT_EQ(Rgb(dc, kRect.left + 25, kRect.top + 5), Rgb(kFrameColors[c.frame]));
    EXPECT_EQ(Rgb(dc, kRect.right - 1, kRect.bottom - 1), Rgb(kFrameColors[c.frame]));
  }
}

TEST_F(ButtonFaceTest, AnImageButtonShowsItsFrameAtItsOwnSizeAndTheIconAboveTheCentre) {
  auto* b = Own(new Nuvex::CImageButton(&parent, 1, kRect, u"ignored", 1, 1));
  ASSERT_EQ(b->SetImage(Name(strip4), 4), 1);
  std::string icon = folder / "icon.png";
  ASSERT_TRUE(TestSupport::WriteSolidPng(icon, 10, 10, 0xFFFFFFFF));
  ASSERT_EQ(b->SetIconImage(Name(icon), 1), 1);
  b->OnMouseMove(0, kCentre);
  MDC dc = Render(*b);
  // (59, 59) lies inside the unscaled 20 by 20 hover frame drawn at the button's corner.
  EXPECT_EQ(Rgb(dc, kRect.left + 19, kRect.top + 19), Rgb(kFrameColors[1]));
  EXPECT_EQ(Rgb(dc, kRect.left + 20, kRect.top + 25), 0u) << "not stretched";
  // Icon at x = 40 + (100 - 10) / 2 + 2 = 87, y = 40 + (40 - 10) / 2 - 4 = 51.
  EXPECT_EQ(TestSupport::InkBox(Render(*b, 0), CRect(60, 41, 140, 80), 250), CRect(87, 51, 97, 61));
}

TEST_F(ButtonFaceTest, TextColoursFollowTheFrameForEachClass) {
  struct Case {
    const char* name;
    MakeButton make;
    std::function<void(MControl*)> act;
    std::uint32_t rgb;
  };
  auto disable = [](MControl* c) { c->SetEnabled(0); };
  auto check = [](MControl* c) { dynamic_cast<Nuvex::CCheckButton*>(c)->SetCheck(1); };
  auto press = [](MControl* c) { c->OnLButtonDown(0, kCentre); };
  // CTextButton keeps its colour when disabled, and a disabled CIconButton uses its own dark grey
  // rather than the 0x808080 of the others.
  const Case cases[] = {
      {"MButton", Titled<Nuvex::MButton>(u"HHH"), [](MControl*) {}, 0xFFFFFF},
      {"MButton disabled", Titled<Nuvex::MButton>(u"HHH"), disable, 0x808080},
      {"MButton3 pressed", Titled<Nuvex::MButton3>(u"HHH"), press, 0x050505},
      {"CTextButton hover", Titled<Nuvex::CTextButton>(u"HHH"), [](MControl* c) { c->OnMouseMove(0, kCentre); },
       0x49FFE6},
      {"CTextButton disabled", Titled<Nuvex::CTextButton>(u"HHH"), disable, 0x49FFE6},
      {"CIconButton disabled", Titled<Nuvex::CIconButton>(u"HHH"), disable, 0x323232},
      {"CCheckButton disabled", Titled<Nuvex::CCheckButton>(u"HHH"), disable, 0x808080},
      {"CCheckButton checked", Titled<Nuvex::CCheckButton>(u"HHH"), check, 0x49FFE6},
      {"CRadioButton checked, disabled", Titled<Nuvex::CRadioButton>(u"HHH"),
       [check, disable](MControl* c) {
         check(c);
         disable(c);
       },
       0x808080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MControl* b = Own(c.make(&parent, 1, kRect));
    c.act(b);
    // On a transparent background only the title's ink is drawn, and the channel checks allow 8
    // either way for smoothed edges.
    std::uint32_t ink = TestSupport::StrongestPixel(Render(*b, 0));
    EXPECT_NEAR(RedOf(ink), static_cast<int>((c.rgb >> 16) & 0xFF), 8);
    EXPECT_NEAR(GreenOf(ink), static_cast<int>((c.rgb >> 8) & 0xFF), 8);
    EXPECT_NEAR(BlueOf(ink), static_cast<int>(c.rgb & 0xFF), 8);
  }
}

TEST_F(ButtonFaceTest, PressedTextMovesOnePixelRightAndDown) {
  auto* b = Own(new Nuvex::MButton(&parent, 1, kRect, u"Press", 1, 1));
  CRect normal = TestSupport::InkBox(Render(*b, 0));
  b->OnLButtonDown(0, kCentre);
  CRect pressed = TestSupport::InkBox(Render(*b, 0));
  ASSERT_FALSE(normal.IsRectEmpty());
  // The plain button's box is shifted here, so the icon button's comparison below is against the
  // pressed position.
  normal.OffsetRect(1, 1);
  EXPECT_EQ(pressed, normal);

  // The icon button's text is always moved, so pressing does not move it.
  auto* icon = Own(new Nuvex::CIconButton(&parent, 2, kRect, u"Press", 1, 1));
  CRect iconNormal = TestSupport::InkBox(Render(*icon, 0));
  icon->OnLButtonDown(0, kCentre);
  EXPECT_EQ(TestSupport::InkBox(Render(*icon, 0)), iconNormal);
  EXPECT_EQ(iconNormal, normal) << "moved against the plain button";
}

TEST_F(ButtonFaceTest, AnUntitledIconButtonDrawsNeitherIconNorText) {
  std::string iconStrip = folder / "icons.png";
  ASSERT_TRUE(TestSupport::WriteSolidPng(iconStrip, 16, 16, 0xFFFFFFFF));
  auto* b = Own(new Nuvex::CIconButton(&parent, 1, kRect, u"", 1, 1));
  ASSERT_EQ(b->SetIconImage(Name(iconStrip), 1), 1);
  // The second rectangle's x 6 to 22 places the 16-pixel icon at 46 to 62 in the buffer.
  b->SetTextRect(CRect(30, 0, 100, 40), CRect(6, 0, 22, 40));
  // An icon is loaded, yet with an empty title the face has no ink at all.
  EXPECT_EQ(TestSupport::InkAmount(Render(*b, 0)), 0);
  b->SetTitle(u"Profile");
  MDC titled = Render(*b, 0);
  // The icon at x = 40 + 6, vertically centred: (40 - 16) / 2 = 12.
  EXPECT_EQ(TestSupport::InkBox(titled, CRect(40, 40, 65, 80), 250), CRect(46, 52, 62, 68));
  EXPECT_FALSE(TestSupport::InkBox(titled, CRect(70, 40, 140, 80)).IsRectEmpty());
}

TEST_F(ButtonFaceTest, ACheckBoxShowsItsBoxFrameAtTheLeftAndTheTitleBesideIt) {
  auto* box = Own(new Nuvex::CCheckButton(&parent, 1, kRect, u"Check", 1, 1));
  ASSERT_EQ(box->SetImage(Name(strip8), 8), 1);
  EXPECT_TRUE(parent.repaints.empty()) << "the strip is set without a repaint";
  box->SetCheck(1);
  box->OnMouseMove(0, kCentre);
  MDC dc = Render(*box);
  // 12 x 12 box at the left edge, vertically centred: y 54..66.
  EXPECT_EQ(Rgb(dc, kRect.left + 5, 60), Rgb(kFrameColors[5]));
  // y 52 is above the 54 to 66 box, so only the black background shows there.
  EXPECT_EQ(Rgb(dc, kRect.left + 5, 52), 0u);
  CRect text = TestSupport::InkBox(Render(*box, 0), CRect(kRect.left + 12, kRect.top, kRect.right, kRect.bottom));
  ASSERT_FALSE(text.IsRectEmpty());
  // The title starts 8 to 10 pixels after the 12-pixel box.
  EXPECT_GE(text.left, kRect.left + 12 + 8);
  EXPECT_LE(text.left, kRect.left + 12 + 10);
  // Without a strip, the face is the title alone.
  auto* bare = Own(new Nuvex::CCheckButton(&parent, 2, kRect, u"Check", 1, 1));
  MDC plain = Render(*bare, 0);
  EXPECT_LE(TestSupport::InkBox(plain).left, kRect.left + 10);
}

TEST_F(ButtonFaceTest, ASwatchIsItsColourWithAnInsetFrameWhenItShowsOne) {
  struct Case {
    const char* name;
    bool checked;
    bool enabled;
    std::uint32_t frameRgb;  // of pixels 1 and 2 in from the edge; 0: no frame
  };
  // The edge pixel and the pixel 3 in always show the swatch colour; only pixels 1 and 2 in carry
  // the frame. When checked and disabled, the checked white wins over the disabled grey.
  const Case cases[] = {
      {"unchecked", false, true, 0},
      {"checked", true, true, 0xFFFFFF},
      {"disabled", false, false, 0x808080},
      {"checked, disabled", true, false, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = Own(new Nuvex::CColorButton(&parent, 1, kRect, 1, 1));
    s->SetColor(0xFF0000FF);  // the top byte is ignored: pure red
    EXPECT_EQ(s->GetColor(), 0x0000FFu);
    if (c.checked) s->SetCheck(1);
    s->SetEnabled(c.enabled ? 1 : 0);
    MDC dc = Render(*s);
    EXPECT_EQ(Rgb(dc, kRect.left, kRect.top), 0xFE0000u);
    EXPECT_EQ(Rgb(dc, kCentre.x, kCentre.y), 0xFE0000u);
    EXPECT_EQ(Rgb(dc, kRect.left + 3, kRect.top + 3), 0xFE0000u);
    // A frameRgb of 0 means these pixels must show the swatch colour itself.
    std::uint32_t frame = c.frameRgb != 0 ? c.frameRgb : 0xFE0000u;
    EXPECT_EQ(Rgb(dc, kRect.left + 1, kCentre.y), frame);
    EXPECT_EQ(Rgb(dc, kCentre.x, kRect.bottom - 3), frame);
    EXPECT_EQ(Rgb(dc, kRect.right - 2, kRect.bottom - 2), frame);
  }
}

TEST_F(ButtonFaceTest, ASwitchShowsTheStripOfItsPosition) {
  std::string on = folder / "on.png";
  std::string off = folder / "off.png";
  ASSERT_TRUE(WriteStrip(on, 4, 20, 10));
  // The off strip's frames take colours 4 to 7, and the on strip's take 0 to 3. Off and normal is
  // colour 4, off and hovered is 5, and on and disabled is 3.
  ASSERT_TRUE(TestSupport::WritePng(off, 80, 10, [](int x, int) { return kFrameColors[4 + x / 20]; }));
  auto* sw = Own(new Nuvex::CSwitchButton(&parent, 1, kRect, 1, 1));
  EXPECT_EQ(sw->SetImage(Name(on), Name(off), 4), 1);
  EXPECT_EQ(Rgb(Render(*sw), kCentre.x, kCentre.y), Rgb(kFrameColors[4]));
  sw->OnMouseMove(0, kCentre);
  EXPECT_EQ(Rgb(Render(*sw), kCentre.x, kCentre.y), Rgb(kFrameColors[5]));
  sw->SetEnabled(0);
  sw->SetCheck(1);
  EXPECT_EQ(Rgb(Render(*sw), kCentre.x, kCentre.y), Rgb(kFrameColors[3])) << "on, and still disabled";
}

// Strips and sizes a skin or a caller can get wrong: nothing may be drawn
// outside the button, and nothing may crash or divide by zero.
TEST_F(ButtonFaceTest, BadStripsAndSizesDrawNothingOutsideTheButton) {
  std::string narrow = folder / "narrow.png";
  ASSERT_TRUE(TestSupport::WriteSolidPng(narrow, 3, 20, 0xFFFFFFFF));
  // The 2000 'W' characters are widened one by one into the UTF-16 title.
  std::string title2000(2000, 'W');
  std::u16string longTitle(title2000.begin(), title2000.end());
  struct Case {
    const char* name;
    MakeButton make;
    CRect rc;
    std::function<void(Nuvex::MControlFont*)> setup;
  };
  // Each call returns a setup that loads file with the given frame count. It captures this so the
  // path can go through Name.
  auto strip = [this](const std::string& file, int frames) {
    return [this, file, frames](Nuvex::MControlFont* c) { c->SetImage(Name(file), frames); };
  };
  // These cases cover a zero frame count, a 3-pixel strip split into 4 or 8 frames, a 4-frame
  // strip on a check box, a file that does not exist, corners larger than the face or below zero,
  // buttons smaller than two corners or empty, text and icon rectangles beyond the button,
  // overlong titles, and controls with no picture.
  const Case cases[] = {
      {"0 frames", Titled<Nuvex::MButton>(), kRect, strip(strip4, 0)},
      {"narrower than its frames", Titled<Nuvex::MButton>(), kRect, strip(narrow, 4)},
      {"4 frames on a check box", Titled<Nuvex::CCheckButton>(), kRect, strip(strip4, 4)},
      {"check box, narrow strip", Titled<Nuvex::CCheckButton>(), kRect, strip(narrow, 8)},
      {"missing strip", Titled<Nuvex::MButton>(), kRect, strip(folder / "none.png", 4)},
      {"corner over half", Titled<Nuvex::MButton>(), kRect,
       [&](Nuvex::MControlFont* c) {
         c->SetImage(Name(strip4), 4);
         dynamic_cast<Nuvex::MButton*>(c)->SetFrameSize(100);
       }},
      {"negative corner", Titled<Nuvex::CIconButton>(), kRect,
       [&](Nuvex::MControlFont* c) {
         c->SetImage(Name(strip4), 4);
         dynamic_cast<Nuvex::CIconButton*>(c)->SetFrameSize(-5);
       }},
      {"face under two corners", Titled<Nuvex::MButton2>(), CRect(40, 40, 46, 45), strip(strip4, 4)},
      {"empty button", Titled<Nuvex::MButton>(), CRect(40, 40, 40, 40), strip(strip4, 4)},
      {"text rectangle outside", Titled<Nuvex::MButton>(u"Outside"), kRect,
       [](Nuvex::MControlFont* c) { dynamic_cast<Nuvex::MButton*>(c)->SetTextRect(CRect(-300, -50, 400, 90)); }},
      {"icon rectangle outside", Titled<Nuvex::CIconButton>(u"Outside"), kRect,
       [&](Nuvex::MControlFont* c) {
         auto* b = dynamic_cast<Nuvex::CIconButton*>(c);
         b->SetIconImage(Name(strip8), 0);
         b->SetTextRect(CRect(-300, -50, 400, 90), CRect(-30, 0, 500, 40));
       }},
      {"2000-character title", Titled<Nuvex::CTextButton>(longTitle.c_str()), kRect, [](Nuvex::MControlFont*) {}},
      {"2000-character check box", Titled<Nuvex::CRadioButton>(longTitle.c_str()), kRect,
       [](Nuvex::MControlFont* c) { c->SetAlignment(2); }},
      {"switch without strips", Untitled<Nuvex::CSwitchButton>(), kRect,
       [](Nuvex::MControlFont* c) { dynamic_cast<Nuvex::CSwitchButton*>(c)->SetImage(u"", nullptr, 0); }},
      {"help without a picture", Titled<Nuvex::CHelpButton>(), kRect, [](Nuvex::MControlFont*) {}},
      {"image button, narrow icon strip", Titled<Nuvex::CImageButton>(), kRect,
       [&](Nuvex::MControlFont* c) { dynamic_cast<Nuvex::CImageButton*>(c)->SetIconImage(Name(narrow), 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = dynamic_cast<Nuvex::MControlFont*>(Own(c.make(&parent, 1, c.rc)));
    c.setup(b);
    // The states build on each other: 0 is as made, 1 is hovered, and 2 is hovered and then
    // disabled.
    for (int state = 0; state < 3; ++state) {
      if (state == 1) b->OnMouseMove(0, kCentre);
      if (state == 2) b->SetEnabled(0);
      MDC dc = Render(*b, 0);
      CRect ink = TestSupport::InkBox(dc, 0);
      if (!ink.IsRectEmpty()) {
        CRect inside;
        // The ink lies wholly inside the button exactly when its intersection with the button
        // equals the ink box. No ink at all, as for the empty button, passes.
        inside.IntersectRect(ink, c.rc);
        EXPECT_EQ(inside, ink) << "state " << state;
      }
    }
  }
}

}  // namespace
}  // namespace NuvexTest
