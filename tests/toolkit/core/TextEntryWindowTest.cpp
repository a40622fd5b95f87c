// The text entry as a window: extending its class, the window text, the
// mouse, focus and the caret's timer, and the colours its host gives it.

#include "EntryFixture.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/core/TextContrast.h"

namespace NuvexTest {
namespace {

using Nuvex::COLORREF;
using Nuvex::EN_CHANGE;
using namespace Platform;

using TextEntryWindowTest = EntryTest;

TEST_F(TextEntryWindowTest, AnExtendingWindowSeesEveryMessageAndFallsThroughToTheEntry) {
  ASSERT_NE(Open(0, u"start"), nullptr);
  // The object is bound from the first message on and sees what it passes on.
  EXPECT_GE(entry->Seen(WM_NCCREATE), 1);
  EXPECT_GE(entry->Seen(WM_SETFOCUS), 1);
  EXPECT_EQ(Text(), u"start");
  Type(u"!");
  EXPECT_GE(entry->Seen(WM_CHAR), 1);
  EXPECT_EQ(Text(), u"!start");
  // A message the window keeps never reaches the entry.
  entry->swallow = [](UINT msg, WPARAM wParam) { return msg == WM_CHAR && wParam == u'x'; };
  Type(u"xy");
  EXPECT_EQ(Text(), u"!ystart");
  // Notifications of the entry come back to it through its host.
  EXPECT_GE(entry->Count(EN_CHANGE), 2);
}

TEST_F(TextEntryWindowTest, OnlyExistingClassesCanBeExtended) {
  struct Case {
    const char16_t* super;
    bool created;
  };
  const Case cases[] = {{u"Edit", true}, {u"NoSuchClass", false}, {u"TestEntryWindow", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Nuvex::CString(c.super).ToUtf8());
    EntryWindow window;
    window.superClass = c.super;
    Nuvex::HWND hwnd = window.Create(dialog->GetSafeHwnd(), u"", WS_CHILD, 0, kEntryRect);
    EXPECT_EQ(hwnd != nullptr, c.created);
  }
}

TEST_F(TextEntryWindowTest, TheEntryGoesWithItsWindowWhicheverEndsFirst) {
  ASSERT_NE(Open(0, u"x"), nullptr);
  Nuvex::HWND hwnd = entry->GetSafeHwnd();
  // The object goes first: the window still ends through the entry's own
  // procedure, which frees what it kept (the leak checker watches).
  entry.reset();
  EXPECT_FALSE(WindowSystem::Current()->IsWindow(hwnd));
  // The window goes first: the object lives on without it, and a host's
  // repaint no longer reaches it.
  ASSERT_NE(Open(0, u"y"), nullptr);
  hwnd = entry->GetSafeHwnd();
  entry->DestroyWindow();
  EXPECT_EQ(entry->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(WindowSystem::Current()->IsWindow(hwnd));
  dialog->InvalidateRect(nullptr, 0);
  Nuvex::Manager::PumpMessages();
}

TEST_F(TextEntryWindowTest, TheWindowTextIsTheEntrysText) {
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(entry->SetWindowTextW(u"from the program"));
  EXPECT_EQ(Text(), u"from the program");
  Press(VK_END);
  Type(u"!");
  EXPECT_EQ(entry->GetWindowTextW(), u"from the program!");
  EXPECT_EQ(entry->GetWindowTextLengthW(), 17);
  // Windows of other classes keep their title as before.
  ASSERT_TRUE(dialog->SetWindowTextW(u"Title"));
  EXPECT_EQ(dialog->GetWindowTextW(), u"Title");
}

TEST_F(TextEntryWindowTest, SelectionAndSettingsThroughMessages) {
  ASSERT_NE(Open(0, u"abcdef"), nullptr);
  Send(Nuvex::EM_SETSEL, 4, 1);
  UINT start = 0;
  UINT end = 0;
  LRESULT packed = Send(Nuvex::EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 4u);
  EXPECT_EQ(packed, (1 | (4 << 16)));
  Send(Nuvex::EM_SETSEL, 0, static_cast<LPARAM>(-1));
  EXPECT_EQ(Sel(), std::make_pair(0u, 6u));
  Send(Nuvex::EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Sel().first, Sel().second);
  Send(Nuvex::EM_SETMARGINS, Nuvex::EC_LEFTMARGIN | Nuvex::EC_RIGHTMARGIN, Platform::MakeLParam(3, 7));
  EXPECT_EQ(Send(Nuvex::EM_GETMARGINS), Platform::MakeLParam(3, 7));
  Send(Nuvex::EM_SETPASSWORDCHAR, u'#');
  EXPECT_EQ(Send(Nuvex::EM_GETPASSWORDCHAR), u'#');
  Send(Nuvex::EM_SETLIMITTEXT, 9);
  EXPECT_EQ(Send(Nuvex::EM_GETLIMITTEXT), 9);
  // A selection end inside a surrogate pair moves off it.
  entry->SetWindowTextW(u"a\U0001F600");
  Send(Nuvex::EM_SETSEL, 0, 2);
  EXPECT_EQ(Sel(), std::make_pair(0u, 1u));
}

TEST_F(TextEntryWindowTest, MousePlacesTheCaretDragsSelectAndDoubleClicksTakeAWord) {
  ASSERT_NE(Open(0, u"alpha beta"), nullptr);
  ClickAt(InEntry(195));  // beyond the text: its end
  EXPECT_EQ(Sel(), std::make_pair(10u, 10u));
  ClickAt(InEntry(0));
  EXPECT_EQ(Sel(), std::make_pair(0u, 0u));
  display->AdvanceClock(1000);  // no double click
  MoveTo(InEntry(1));
  PressLeft();
  MoveTo(InEntry(195));
  ReleaseLeft();
  EXPECT_EQ(Sel(), std::make_pair(0u, 10u));
  // A double click on "beta".
  ClickAt(InEntry(55));
  ClickAt(InEntry(55));
  EXPECT_EQ(Sel(), std::make_pair(6u, 10u));
  EXPECT_EQ(display->CursorOf(entry->GetSafeHwnd()), static_cast<int>(CursorShape::IBeam));
}

TEST_F(TextEntryWindowTest, AClickFocusesTheEntry) {
  ASSERT_NE(Open(0, u"abc"), nullptr);
  dialog->SetFocus();
  Nuvex::Manager::PumpMessages();
  EXPECT_EQ(entry->codes.back(), Nuvex::EN_KILLFOCUS);
  ClickAt(InEntry(2));
  EXPECT_EQ(WindowSystem::Current()->GetFocus(), entry->GetSafeHwnd());
  EXPECT_EQ(entry->codes.back(), Nuvex::EN_SETFOCUS);
}

TEST_F(TextEntryWindowTest, TheCaretBlinksOnlyWhileFocused) {
  ASSERT_NE(Open(0, u"abc"), nullptr);
  constexpr UINT kBlinkMs = 530;
  std::vector<std::uint32_t> shown = Pixels();
  display->AdvanceClock(kBlinkMs);
  Nuvex::Manager::PumpMessages();
  EXPECT_NE(Pixels(), shown);  // the caret went
  // A key shows it again at once.
  Press(VK_END);
  Press(VK_HOME);
  EXPECT_EQ(Pixels(), shown);
  EXPECT_GE(entry->Seen(WM_TIMER), 1);
  dialog->SetFocus();
  Nuvex::Manager::PumpMessages();
  entry->seen.clear();
  std::vector<std::uint32_t> unfocused = Pixels();
  for (int i = 0; i < 10; ++i) {
    display->AdvanceClock(kBlinkMs);
    Nuvex::Manager::PumpMessages();
  }
  EXPECT_EQ(entry->Seen(WM_TIMER), 0);
  EXPECT_EQ(Pixels(), unfocused);
}

TEST_F(TextEntryWindowTest, TheCaretStaysInViewOnALongLine) {
  ASSERT_NE(Open(), nullptr);
  Type(std::u16string(120, u'w'));
  CPoint end = CaretAt(120);
  EXPECT_GT(end.x, 0);
  EXPECT_LT(end.x, kEntryRect.Width());
  EXPECT_LT(CaretAt(0).x, 0);  // the start scrolled out
  Press(VK_HOME);
  EXPECT_EQ(CaretAt(0).x, 1);  // the left margin
}

TEST_F(TextEntryWindowTest, TextTooFaintForItsBackgroundIsDrawnReadable) {
  struct Case {
    COLORREF text;
    COLORREF background;
    COLORREF drawn;
  };
  const Case cases[] = {
      {0x050505, 0x222527, 0xFFFFFF},  // the edit box's defaults, 1.3:1
      {0x050505, 0x535837, 0xFFFFFF},  // the number box's, 2.6:1
      {0x0000FF, 0x201010, 0x0000FF},  // red on dark reads (over 3:1)
      {0x000000, 0xFFFFFF, 0x000000}, {0xDDDDDD, 0xFFFFFF, 0x050505},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Nuvex::TextContrast::Readable(c.text, c.background), c.drawn)
        << std::hex << c.text << " on " << c.background;
  }
  // And painted so: the host's dark text on dark ground shows bright.
  ASSERT_NE(Open(0, u"MMMMMMMM"), nullptr);
  entry->colors = Nuvex::EditColors{0x050505, 0x222527};
  entry->InvalidateRect(nullptr, 0);
  Nuvex::Manager::PumpMessages();
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels = display->Pixels(entry->GetSafeHwnd(), &width, &height);
  ASSERT_EQ(width, kEntryRect.Width());
  std::uint32_t brightest = 0;
  for (std::uint32_t p : pixels) brightest = std::max(brightest, (p >> 8) & 0xFF);
  EXPECT_GT(brightest, 0xE0u);
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0x272522u);  // the ground as asked (pixels are 0xRRGGBB)
}

}  // namespace
}  // namespace NuvexTest
