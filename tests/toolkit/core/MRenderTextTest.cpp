/*
 * Checks text drawing and measuring in MRender against real pixels. Each test draws into an
 * off-screen MDC, either through the DrawString helper (MStringFormat) or through
 * MRender::DrawTextW (DT_ flags). It then reads the ink's bounding box or ink amount back with the
 * PixelProbe helpers. It compares that against the target rectangle, the sizes MeasureString or
 * GetTextBounds report, or a second drawing that differs in one setting. Tolerances of a few
 * pixels absorb glyph metrics. The FontRegistry tests cover lookup, repeat lookups and loading
 * temporary fonts by id or by file.
 */
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"
#include "tests/toolkit/core/PixelProbe.h"
#include "toolkit/core/DrawTextFlags.h"
#include "toolkit/core/FontRegistry.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

namespace {

using Nuvex::Color;
using Nuvex::CRect;
using Nuvex::CString;
using Nuvex::MDC;
using Nuvex::MFont;
using Nuvex::MGraphics;
using Nuvex::MRender;
using Nuvex::MStringFormat;
using TestSupport::AlphaOf;
using TestSupport::InkBox;

// Shared 14-pixel regular font, used wherever size and style do not matter. The GetTextBounds test
// derives its expected line height from this 14.
const MFont kFont{u"Segoe UI", 14, 0};

// Draws through a fresh MGraphics around the MDC, then returns the ink box of the whole MDC, not
// just of rc, so text that escapes the rectangle shows up. Ink left by earlier draws on the same
// MDC is counted too, which is why most tests use a new MDC for each drawing.
CRect DrawString(MDC& dc, const CString& text, const CRect& rc, const MFont& font, const MStringFormat& format,
                 Color color = Color(0xFFFFFFFF)) {
  MGraphics g(dc);
  MRender::DrawString(g, text, rc, font, color, format);
  return InkBox(dc);
}

// The ink of a short word sits where the alignment codes put it. Boxes, not
// glyph pixels: a few pixels of slack cover side bearings, ascent and
// descent.
TEST(MRenderText, StringAlignmentCodesPlaceTheInk) {
  // The rectangle is inset inside the 240 x 80 MDC, so ink placed against any of its edges still
  // lands on the surface and can be measured.
  const CRect rc(20, 10, 220, 70);  // 200 x 60
  struct Case {
    unsigned h, v;
  };
  // Nine combinations: horizontal codes 0, 1 and 2 are checked as left, centre and right; vertical
  // codes 0, 4 and 8 as top, middle and bottom.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 0}, {0, 4}, {1, 4}, {2, 4}, {0, 8}, {1, 8}, {2, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "align " << c.h << " line " << c.v);
    MDC dc(240, 80);
    CRect ink = DrawString(dc, u"Hamburg", rc, kFont, MStringFormat{c.h, c.v, Nuvex::StringFormatSingleLine});
    ASSERT_FALSE(ink.IsRectEmpty());
    // These size limits catch a string that was stretched or wrapped to the rectangle instead of
    // laid out at its natural size.
    EXPECT_LT(ink.Width(), 100);
    EXPECT_LT(ink.Height(), 20);
    switch (c.h) {
      case 0:
        EXPECT_NEAR(ink.left, rc.left, 3);
        break;
      case 1:
        // Midpoints are compared: rc spans 20..220, so the ink's midpoint must lie within 3 of
        // 120.
        EXPECT_NEAR((ink.left + ink.right) / 2, (rc.left + rc.right) / 2, 3);
        break;
      case 2:
        EXPECT_NEAR(ink.right, rc.right, 3);
        break;
    }
    switch (c.v) {
      case 0:
        EXPECT_GE(ink.top, rc.top);
        // Up to 8 pixels may separate rc.top from the first ink: the room a line leaves above
        // capitals.
        EXPECT_LE(ink.top, rc.top + 8);
        break;
      case 4:
        // rc spans 10..70, giving a midpoint of 40. The slack is 4 because ascent and descent are
        // unequal.
        EXPECT_NEAR((ink.top + ink.bottom) / 2, (rc.top + rc.bottom) / 2, 4);
        break;
      case 8:
        // Bottom alignment keeps the ink inside rc but no more than 8 pixels above its bottom
        // edge.
        EXPECT_LE(ink.bottom, rc.bottom);
        EXPECT_GE(ink.bottom, rc.bottom - 8);
        break;
    }
  }
}

TEST(MRenderText, SingleLineNeverWrapsAndIsClippedMultiLineWrapsUnclipped) {
  const CString text = u"several words that cannot fit on one short line";
  // 80 x 20 is far narrower than the sentence but one line tall, so wrapping versus clipping shows
  // in the ink box.
  const CRect rc(10, 10, 90, 30);  // 80 x 20

  MDC single(200, 120);
  CRect ink = DrawString(single, text, rc, kFont, MStringFormat{0, 0, Nuvex::StringFormatSingleLine});
  EXPECT_LT(ink.Height(), 20);
  // Equality, not a bound: the sentence runs far past x = 90, so a clipped draw leaves ink right
  // up to the rectangle's edge.
  EXPECT_EQ(ink.right, rc.right);  // cut by the rectangle
  EXPECT_GE(ink.top, rc.top);

  MDC multi(200, 120);
  // Same text and rectangle with only the format changed, on a new MDC so the single-line ink
  // cannot widen this box.
  ink = DrawString(multi, text, rc, kFont, MStringFormat{0, 0, Nuvex::StringFormatMultiLine});
  EXPECT_LE(ink.right, rc.right);         // wrapped at the width
  EXPECT_GT(ink.bottom, rc.bottom + 20);  // several lines, running below the rectangle
}

// The measure is the block DrawString lays out: the wrapped text's ink fits
// in it, and a single-line format never grows taller for a narrow width.
TEST(MRenderText, MeasureStringGivesTheSizeDrawStringUses) {
  const CString text = u"several words that cannot fit on one short line";
  const MStringFormat multi{0, 0, Nuvex::StringFormatMultiLine};
  Nuvex::CSize narrow = MRender::MeasureString(text, 80, kFont, multi);
  // 1000 pixels fits the whole sentence on one line, so wide.cy serves as the one-line height in
  // the comparisons below.
  Nuvex::CSize wide = MRender::MeasureString(text, 1000, kFont, multi);
  EXPECT_LE(narrow.cx, 80);
  // More than three one-line heights tall: at 80 pixels the sentence needs at least four lines.
  EXPECT_GT(narrow.cy, 3 * wide.cy);

  MDC dc(200, 400);
  // Drawn into a 400-pixel-tall rectangle so nothing is cut. The last line's ink must end inside
  // the measured height, yet within one line of its bottom.
  CRect ink = DrawString(dc, text, CRect(0, 0, 80, 400), kFont, multi);
  EXPECT_LE(ink.bottom, narrow.cy);
  EXPECT_GT(ink.bottom, narrow.cy - wide.cy);

  // A word longer than the width still wraps, between its characters.
  EXPECT_GT(MRender::MeasureString(CString(std::u16string(200, u'x').c_str()), 80, kFont, multi).cy, 3 * wide.cy);
  const MStringFormat single{0, 0, Nuvex::StringFormatSingleLine};
  // The single-line format ignores the 80-pixel width; its height equals the one-line height from
  // the wide measure.
  EXPECT_EQ(MRender::MeasureString(text, 80, kFont, single).cy, wide.cy);
  // Empty text measures zero in both directions, not as one empty line.
  EXPECT_EQ(MRender::MeasureString(u"", 80, kFont, multi), (Nuvex::CSize{0, 0}));
}

TEST(MRenderText, ColoursAndThePixelSize) {
  MDC dc(200, 100);
  // A large bold "Mw" has solid stroke pixels, so the strongest pixel is full coverage and equals
  // the colour itself rather than an antialiased blend.
  DrawString(dc, u"Mw", CRect(0, 0, 200, 100), MFont{u"Segoe UI", 40, Nuvex::FontStyleBold},
             MStringFormat{0, 0, Nuvex::StringFormatSingleLine}, MRender::DisabledTextColor());
  std::uint32_t strongest = TestSupport::StrongestPixel(dc);
  EXPECT_EQ(AlphaOf(strongest), 255);
  EXPECT_EQ(strongest, 0xFF808080u);

  // A font of N pixels is N pixels, whatever the screen: capitals of a
  // 40-pixel font are about 0.7 x 40 high (not 4/3 of that, as points would be).
  MDC big(200, 100);
  CRect ink = DrawString(big, u"H", CRect(0, 0, 200, 100), MFont{u"Segoe UI", 40, 0},
                         MStringFormat{0, 0, Nuvex::StringFormatSingleLine});
  // Worked bound: 0.7 x 40 = 28, allowed 26..32. Point sizing would give about 4/3 x 28 = 37 and
  // fail.
  EXPECT_GE(ink.Height(), 26);
  EXPECT_LE(ink.Height(), 32);
}

TEST(MRenderText, StyleBitsChangeTheInk) {
  // Each style draws into its own MDC, returned by value, so the four drawings can be compared
  // afterwards.
  auto ink = [](int style) {
    MDC dc(200, 60);
    DrawString(dc, u"Shell", CRect(10, 10, 190, 50), MFont{u"Segoe UI", 20, style},
               MStringFormat{0, 0, Nuvex::StringFormatSingleLine});
    return dc;
  };
  MDC regular = ink(0);
  MDC bold = ink(Nuvex::FontStyleBold);
  MDC underlined = ink(Nuvex::FontStyleUnderline);
  MDC italic = ink(Nuvex::FontStyleItalic);
  // Bold must add more than 10% ink. Example: if regular is 1000, bold must exceed 1000 * 11 / 10
  // = 1100 (integer arithmetic).
  EXPECT_GT(TestSupport::InkAmount(bold), TestSupport::InkAmount(regular) * 11 / 10);
  // The underline runs below the letters' baseline, under the whole word.
  EXPECT_GT(InkBox(underlined).bottom, InkBox(regular).bottom);
  // The underlined ink box may be at most 2 pixels narrower than the regular one, slack for the
  // letters' side bearings.
  EXPECT_GE(InkBox(underlined).Width(), InkBox(regular).Width() - 2);
  // Italic is only required to differ in ink amount, since slanting can add or remove coverage.
  EXPECT_NE(TestSupport::InkAmount(italic), TestSupport::InkAmount(regular));
}

TEST(MRenderText, ChineseTextRendersWithFullWidthGlyphs) {
  MDC dc(200, 60);
  CRect ink = DrawString(dc, u"\u4E2D\u6587\u8BBE\u7F6E", CRect(0, 0, 200, 60), MFont{u"Segoe UI", 20, 0},
                         MStringFormat{0, 0, Nuvex::StringFormatSingleLine});
  // Four ideographs, each close to one em wide and high (missing-glyph
  // boxes would be narrow hexadecimal codes).
  EXPECT_GE(ink.Width(), 70);
  // At 20 pixels, four glyphs of about one em each give roughly 80; the range 70..84 allows for
  // spacing and bearings.
  EXPECT_LE(ink.Width(), 84);
  EXPECT_GE(ink.Height(), 15);
  EXPECT_NE(Nuvex::FontRegistry().FindTempFont(u"\u9ED1\u4F53"), nullptr);  // 黑体, an alias
}

TEST(MRenderText, AMissingFontDrawsWithTheDefaultFamily) {
  Nuvex::FontRegistry registry;
  EXPECT_EQ(registry.FindTempFont(u"No Such Font Family"), nullptr);
  // The lookup's nullptr is passed straight to FromFamily, building the font whose drawing is
  // checked.
  const MFont missing = MFont::FromFamily(registry.FindTempFont(u"No Such Font Family"), 16, 0);
  const MStringFormat format{0, 0, Nuvex::StringFormatSingleLine};

  MDC fallback(200, 40);
  MDC named(200, 40);
  MDC unknown(200, 40);
  DrawString(fallback, u"Fallback text", CRect(0, 0, 200, 40), missing, format);
  DrawString(named, u"Fallback text", CRect(0, 0, 200, 40), MFont{u"Segoe UI", 16, 0}, format);
  DrawString(unknown, u"Fallback text", CRect(0, 0, 200, 40), MFont{u"No Such Font Family", 16, 0}, format);
  ASSERT_GT(TestSupport::InkAmount(fallback), 0);
  // Equal ink amounts, not merely non-zero ones: a null family and an unknown name must each draw
  // exactly as much ink as the named Segoe UI font.
  EXPECT_EQ(TestSupport::InkAmount(fallback), TestSupport::InkAmount(named));
  EXPECT_EQ(TestSupport::InkAmount(unknown), TestSupport::InkAmount(named));
}

TEST(MRenderText, NothingForEmptyTextOrSizesBelowOne) {
  MDC dc(100, 40);
  // All three draws share one MDC, so the single zero check below covers all of them: empty text,
  // a size of 0, and a colour that is the only change from a normal draw.
  DrawString(dc, CString(), CRect(0, 0, 100, 40), kFont, MStringFormat{});
  DrawString(dc, u"text", CRect(0, 0, 100, 40), MFont{u"Segoe UI", 0, 0}, MStringFormat{});
  DrawString(dc, u"text", CRect(0, 0, 100, 40), kFont, MStringFormat{}, Color(0x00FFFFFF));
  EXPECT_EQ(TestSupport::InkAmount(dc), 0);
  CRect rc(0, 0, 100, 40);
  // Empty text makes DrawTextW return a height of 0, not one line's height.
  EXPECT_EQ(MRender::DrawTextW(&dc, rc, CString(), 0xFFFFFF, kFont, Nuvex::DT_SINGLELINE), 0);
  // A negative size, like 0, is below one and measures as an empty size even for non-empty text.
  EXPECT_EQ(MRender::GetTextBounds(MFont{u"Segoe UI", -3, 0}, MStringFormat{}, u"x"), (Nuvex::CSize{0, 0}));
}

TEST(MRenderDrawText, CalcRectMeasuresWithoutDrawing) {
  MDC dc(300, 200);
  CRect rc(10, 20, 300, 200);
  int height =
      MRender::DrawTextW(&dc, rc, u"Measured text", 0xFFFFFF, kFont, Nuvex::DT_SINGLELINE | Nuvex::DT_CALCRECT);
  EXPECT_EQ(TestSupport::InkAmount(dc), 0);
  // The calculation keeps the top-left corner and resizes rc around the text, so its height
  // matches the returned value.
  EXPECT_EQ(rc.left, 10);
  EXPECT_EQ(rc.top, 20);
  EXPECT_EQ(rc.Height(), height);
  EXPECT_GE(height, 14);
  EXPECT_LE(height, 24);
  // A 13-character string at 14 pixels is expected to measure between 60 and 120 pixels wide.
  EXPECT_GT(rc.Width(), 60);
  EXPECT_LT(rc.Width(), 120);

  // No target is needed to measure; word breaks stack lines within the width.
  CRect narrow(0, 0, 60, 0);
  int wrapped = MRender::DrawTextW(nullptr, narrow, u"one two three four five six", 0, kFont,
                                   Nuvex::DT_WORDBREAK | Nuvex::DT_CALCRECT);
  // Six short words at 60 pixels must stack into at least three lines of the single-line height
  // measured above.
  EXPECT_GE(wrapped, 3 * height);
  EXPECT_LE(narrow.right, 60);
  EXPECT_EQ(narrow.Height(), wrapped);

  // The end ellipsis shortens what does not fit.
  CRect cut(0, 0, 60, 20);
  // Same text and width with and without DT_END_ELLIPSIS. With it, the calculated right edge stays
  // within 60; without it, rc grows to the full text width, past 150.
  MRender::DrawTextW(nullptr, cut, u"a text much wider than sixty pixels", 0, kFont,
                     Nuvex::DT_SINGLELINE | Nuvex::DT_END_ELLIPSIS | Nuvex::DT_CALCRECT);
  EXPECT_LE(cut.right, 60);
  CRect uncut(0, 0, 60, 20);
  MRender::DrawTextW(nullptr, uncut, u"a text much wider than sixty pixels", 0, kFont,
                     Nuvex::DT_SINGLELINE | Nuvex::DT_CALCRECT);
  EXPECT_GT(uncut.right, 150);
}

TEST(MRenderDrawText, PlacementFlagsAndTheReturnedHeight) {
  const CRect box(10, 10, 210, 70);
  const unsigned single = Nuvex::DT_SINGLELINE;
  CRect measured = box;
  // One line's height, measured once; the expected return values below are derived from it.
  int lineHeight = MRender::DrawTextW(nullptr, measured, u"Placed", 0, kFont, single | Nuvex::DT_CALCRECT);

  // Three placements: the default top-left, centred both ways, and right-bottom.
  for (unsigned format :
       {single, single | Nuvex::DT_CENTER | Nuvex::DT_VCENTER, single | Nuvex::DT_RIGHT | Nuvex::DT_BOTTOM}) {
    SCOPED_TRACE(format);
    MDC dc(220, 80);
    CRect rc = box;
    int result = MRender::DrawTextW(&dc, rc, u"Placed", 0x00FFFF, kFont, format);  // yellow
    // Drawing without DT_CALCRECT leaves the caller's rectangle unchanged.
    EXPECT_EQ(rc, box);
    CRect ink = InkBox(dc);
    ASSERT_FALSE(ink.IsRectEmpty());
    // For centred text with, say, a line height of 19, the expected result is (60 - 19) / 2 + 19 =
    // 20 + 19 = 39 (integer division).
    if (format & Nuvex::DT_CENTER) {
      EXPECT_NEAR((ink.left + ink.right) / 2, 110, 3);
      EXPECT_NEAR((ink.top + ink.bottom) / 2, 40, 4);
      // From the rectangle's top to the bottom of the text.
      EXPECT_EQ(result, (box.Height() - lineHeight) / 2 + lineHeight);
    } else if (format & Nuvex::DT_RIGHT) {
      EXPECT_NEAR(ink.right, 210, 3);
      EXPECT_LE(ink.bottom, 70);
      EXPECT_GE(ink.bottom, 62);
      // Text ending at the box's bottom makes the result the box's full height, 60.
      EXPECT_EQ(result, box.Height());
    } else {
      EXPECT_NEAR(ink.left, 10, 3);
      EXPECT_LE(ink.top, 18);
      // The default placement returns just the line height, counted from the rectangle's top.
      EXPECT_EQ(result, lineHeight);
    }
    // Classic text is opaque, in the colour reference's order.
    EXPECT_EQ(TestSupport::StrongestPixel(dc), 0xFFFFFF00u);
  }
}

TEST(MRenderDrawText, ClippedToTheRectangleUnlessAskedNot) {
  const CString text = u"a text much wider than forty pixels";
  MDC clipped(300, 40);
  CRect rc(10, 10, 50, 30);
  // Two MDCs, same rectangle and text; only DT_NOCLIP differs, so the ink's right edge shows
  // whether drawing was cut at x = 50.
  MRender::DrawTextW(&clipped, rc, text, 0xFFFFFF, kFont, Nuvex::DT_SINGLELINE);
  EXPECT_LE(InkBox(clipped).right, 50);
  MDC free(300, 40);
  MRender::DrawTextW(&free, rc, text, 0xFFFFFF, kFont, Nuvex::DT_SINGLELINE | Nuvex::DT_NOCLIP);
  EXPECT_GT(InkBox(free).right, 150);
}

TEST(MRenderDrawText, PrefixCharactersAreMnemonicsUnlessSwitchedOff) {
  // Measures with DT_CALCRECT in a 400-wide rectangle, wide enough that no test string is cut,
  // plus any extra flag.
  auto width = [](const CString& text, unsigned extra) {
    CRect rc(0, 0, 400, 40);
    MRender::DrawTextW(nullptr, rc, text, 0, kFont, Nuvex::DT_SINGLELINE | Nuvex::DT_CALCRECT | extra);
    return rc.Width();
  };
  // "&&" draws a single "&", so it must measure exactly like a literal "&" with prefixes switched
  // off.
  EXPECT_EQ(width(u"Save && Exit", 0), width(u"Save & Exit", Nuvex::DT_NOPREFIX));
  // A lone "&" only marks a mnemonic and takes no width.
  EXPECT_EQ(width(u"&Open", 0), width(u"Open", Nuvex::DT_NOPREFIX));
  // With DT_NOPREFIX the "&" is drawn as a character, so the width grows.
  EXPECT_GT(width(u"&Open", Nuvex::DT_NOPREFIX), width(u"Open", Nuvex::DT_NOPREFIX));
}

TEST(MRenderTextBounds, WidthIsTheInkAndHeightTheRoundedLineHeight) {
  const MStringFormat format{0, 0, Nuvex::StringFormatSingleLine};
  Nuvex::CSize bounds = MRender::GetTextBounds(kFont, format, u"Bounds");
  MDC dc(200, 40);
  CRect ink = DrawString(dc, u"Bounds", CRect(0, 0, 200, 40), kFont, format);
  // The bounds width is checked against the ink of the same text, font and format, within 2
  // pixels.
  EXPECT_NEAR(bounds.cx, ink.Width(), 2);
  // Open Sans: line height 1.36 em, 19.07 pixels at 14 -> 19 + 4.
  EXPECT_EQ(bounds.cy, 23);
  EXPECT_EQ(MRender::GetTextBounds(kFont, format, CString()).cx, 0);
  // Width depends on the characters, not their count: three W's are wider than three i's.
  EXPECT_GT(MRender::GetTextBounds(kFont, format, u"WWW").cx, MRender::GetTextBounds(kFont, format, u"iii").cx);
}

TEST(FontRegistryTest, FindsInstalledAndAliasedFamiliesOnce) {
  Nuvex::FontRegistry registry;
  const Nuvex::MFontFamily* segoe = registry.FindTempFont(u"Segoe UI");
  ASSERT_NE(segoe, nullptr);
  // A repeated lookup returns the same family pointer, so each family is held once rather than
  // made anew per call.
  EXPECT_EQ(registry.FindTempFont(u"Segoe UI"), segoe);
  const Nuvex::MFontFamily* semibold = registry.FindTempFont(u"Open Sans Semibold");
  ASSERT_NE(semibold, nullptr);
  EXPECT_EQ(semibold->GetFamilyName(), u"Open Sans Semibold");
  registry.ClearTempFont();
  // Segoe UI is still found after ClearTempFont.
  EXPECT_NE(registry.FindTempFont(u"Segoe UI"), nullptr);
}

TEST(FontRegistryTest, AddsTheToolkitFontAndRefusesFilesThatAreNoFont) {
  Nuvex::FontRegistry registry;
  const Nuvex::MFontFamily* shipped = registry.AddTempFont(u"Open Sans Semibold", Nuvex::FontRegistry::kToolkitFontId);
  // On failure the message prints the toolkit font file's path.
  ASSERT_NE(shipped, nullptr) << Nuvex::FontRegistry::ToolkitFontFile().ToUtf8();
  EXPECT_EQ(shipped->GetFamilyName(), u"Open Sans Semibold");
  EXPECT_EQ(registry.FindTempFont(u"Open Sans Semibold"), shipped);
  // A different id, here 107, yields nullptr.
  EXPECT_EQ(registry.AddTempFont(u"Other", 107u), nullptr);

  // The same file can be registered under a second name, and that name is then found.
  const Nuvex::MFontFamily* byFile = registry.AddTempFont(u"Bubble", Nuvex::FontRegistry::ToolkitFontFile());
  ASSERT_NE(byFile, nullptr);
  EXPECT_EQ(registry.FindTempFont(u"Bubble"), byFile);

  TestSupport::TempFolder folder;
  TestSupport::WriteFile(folder / "fake.ttf", "not a font at all");
  // A file holding plain text fails, as does a path that does not exist. Neither leaves a "Fake"
  // entry behind.
  EXPECT_EQ(registry.AddTempFont(u"Fake", CString::FromUtf8(folder / "fake.ttf")), nullptr);
  EXPECT_EQ(registry.AddTempFont(u"Fake", CString::FromUtf8(folder / "missing.ttf")), nullptr);
  EXPECT_EQ(registry.FindTempFont(u"Fake"), nullptr);

  // The semibold face is heavier than the regular one it is named after.
  MDC regular(200, 40);
  MDC heavier(200, 40);
  const MStringFormat format{0, 0, Nuvex::StringFormatSingleLine};
  DrawString(regular, u"Semibold", CRect(0, 0, 200, 40), MFont{u"Open Sans", 18, 0}, format);
  DrawString(heavier, u"Semibold", CRect(0, 0, 200, 40), MFont::FromFamily(shipped, 18, 0), format);
  // Regular Open Sans by name is compared with the loaded semibold family through FromFamily, at
  // the same size and text. The heavier face must leave more ink.
  EXPECT_GT(TestSupport::InkAmount(heavier), TestSupport::InkAmount(regular));
}

}  // namespace
