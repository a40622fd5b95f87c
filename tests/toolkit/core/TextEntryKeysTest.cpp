// The text entry driven by keys: caret steps, selection, deleting, undo,
// and what typing and pasting may put in (limit, digits, line breaks,
// control characters, broken text).

#include "EntryFixture.h"

namespace NuvexTest {
namespace {

using Nuvex::EN_CHANGE;
using Nuvex::EN_MAXTEXT;
using Nuvex::ES_MULTILINE;
using Nuvex::ES_NUMBER;
using Nuvex::ES_READONLY;
using namespace Platform;

using TextEntryKeysTest = EntryTest;

// One key event for Press: the key code, the modifier value and, for typed input only, the text
// that goes with it.
struct Step {
  UINT key;
  UINT mods = 0;
  std::u16string text;
};
Step K(UINT key) {
  return {key, 0, {}};
}
// Shift passes 1 and Ctrl (below) passes 2; CtrlShift passes 3, the two together.
Step Shift(UINT key) {
  return {key, 1, {}};
}
Step Ctrl(UINT key) {
  return {key, 2, {}};
}
Step CtrlShift(UINT key) {
  return {key, 3, {}};
}
// Typed text always travels with this one fixed key code; Press gets the characters from the text
// field, not from the key.
Step T(std::u16string text) {
  return {0xE7, 0, std::move(text)};
}

// One scripted run: the entry is opened with style and start, the steps are pressed in order, and
// the resulting text and selection must match.
struct KeyCase {
  const char* name;
  UINT style;
  std::u16string start;
  std::vector<Step> steps;
  std::u16string text;
  UINT selStart;  // the caret when it equals selEnd
  UINT selEnd;
};

// U+1F600 as a surrogate pair, and e with a combining acute accent.
const std::u16string kPair = u"\U0001F600";

// Positions count UTF-16 units. In "a pair typed as two characters is joined" the pair takes units
// 0 and 1, so after "x" the caret is at 3. In "enter breaks a multi-line text" the CR LF takes two
// units, so after "c" the caret is at 5.
TEST_F(TextEntryKeysTest, KeySequencesGiveTextCaretAndSelection) {
  const KeyCase cases[] = {
      {"typing goes in at the caret", 0, u"", {T(u"abc"), K(VK_LEFT), T(u"x")}, u"abxc", 3, 3},
      {"arrows move one character", 0, u"abc", {K(VK_END), K(VK_LEFT), K(VK_LEFT), K(VK_RIGHT)}, u"abc", 2, 2},
      {"shift extends the selection", 0, u"abc", {K(VK_END), Shift(VK_LEFT), Shift(VK_LEFT)}, u"abc", 1, 3},
      {"left ends a selection at its start",
       0,
       u"abcd",
       {K(VK_END), Shift(VK_LEFT), Shift(VK_LEFT), K(VK_LEFT)},
       u"abcd",
       2,
       2},
      {"right ends a selection at its end", 0, u"abcd", {Shift(VK_RIGHT), Shift(VK_RIGHT), K(VK_RIGHT)}, u"abcd", 2, 2},
      {"home and end", 0, u"abc", {K(VK_END), K(VK_HOME), Shift(VK_END)}, u"abc", 0, 3},
      {"ctrl+right goes to the next word",
       0,
       u"one two three",
       {Ctrl(VK_RIGHT), Ctrl(VK_RIGHT)},
       u"one two three",
       8,
       8},
      {"ctrl+left goes to the word's start", 0, u"one two three", {K(VK_END), Ctrl(VK_LEFT)}, u"one two three", 8, 8},
      {"ctrl+shift selects by words", 0, u"one two", {CtrlShift(VK_RIGHT)}, u"one two", 0, 4},
      {"backspace", 0, u"abc", {K(VK_END), K(VK_BACK)}, u"ab", 2, 2},
      {"delete", 0, u"abc", {K(VK_DELETE)}, u"bc", 0, 0},
      {"backspace at the start does nothing", 0, u"abc", {K(VK_BACK)}, u"abc", 0, 0},
      {"backspace removes the selection",
       0,
       u"abcd",
       {K(VK_END), Shift(VK_LEFT), Shift(VK_LEFT), K(VK_BACK)},
       u"ab",
       2,
       2},
      {"ctrl+a then typing replaces everything", 0, u"abcd", {Ctrl('A'), T(u"x")}, u"x", 1, 1},
      {"a surrogate pair is one step",
       0,
       u"a" + kPair + u"b",
       {K(VK_END), K(VK_LEFT), K(VK_LEFT)},
       u"a" + kPair + u"b",
       1,
       1},
      {"backspace removes a whole pair", 0, u"a" + kPair + u"b", {K(VK_END), K(VK_LEFT), K(VK_BACK)}, u"ab", 1, 1},
      {"a pair typed as two characters is joined", 0, u"", {T(kPair), T(u"x")}, kPair + u"x", 3, 3},
      {"a base with its combining mark is one step", 0, u"e\u0301x", {K(VK_RIGHT)}, u"e\u0301x", 2, 2},
      {"delete removes the mark with its base", 0, u"e\u0301x", {K(VK_DELETE)}, u"x", 0, 0},
      {"ctrl+z undoes the typing run", 0, u"", {T(u"ab"), T(u"c"), Ctrl('Z')}, u"", 0, 0},
      {"ctrl+z twice redoes", 0, u"", {T(u"ab"), T(u"c"), Ctrl('Z'), Ctrl('Z')}, u"abc", 3, 3},
      {"ctrl+z undoes one step only", 0, u"", {T(u"ab"), K(VK_LEFT), T(u"x"), Ctrl('Z')}, u"ab", 1, 1},
      {"enter and esc do nothing on one line", 0, u"ab", {K(VK_END), K(VK_RETURN), K(VK_ESCAPE)}, u"ab", 2, 2},
      {"enter breaks a multi-line text", ES_MULTILINE, u"ab", {K(VK_END), K(VK_RETURN), T(u"c")}, u"ab\r\nc", 5, 5},
      {"a line break is one step", ES_MULTILINE, u"ab\r\nc", {Ctrl(VK_END), K(VK_LEFT), K(VK_LEFT)}, u"ab\r\nc", 2, 2},
      {"up and down keep the column", ES_MULTILINE, u"ab\r\ncd", {Ctrl(VK_END), K(VK_UP)}, u"ab\r\ncd", 2, 2},
      {"down from the first line", ES_MULTILINE, u"ab\r\ncd", {K(VK_RIGHT), K(VK_DOWN)}, u"ab\r\ncd", 5, 5},
      {"end goes to the line's end", ES_MULTILINE, u"ab\r\ncd", {K(VK_END)}, u"ab\r\ncd", 2, 2},
      {"home goes to the line's start", ES_MULTILINE, u"ab\r\ncd", {Ctrl(VK_END), K(VK_HOME)}, u"ab\r\ncd", 4, 4},
      {"ctrl+home goes to the text's start",
       ES_MULTILINE,
       u"ab\r\ncd",
       {Ctrl(VK_END), Ctrl(VK_HOME)},
       u"ab\r\ncd",
       0,
       0},
      {"read-only refuses every change",
       ES_READONLY,
       u"ab",
       {K(VK_END), T(u"c"), K(VK_BACK), K(VK_RETURN)},
       u"ab",
       2,
       2},
      {"digits only refuses other characters", ES_NUMBER, u"", {T(u"1"), T(u"a"), T(u"2"), T(u"-")}, u"12", 2, 2},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case opens a fresh entry, so no text, selection or undo history carries over from the
    // previous case; a failed open stops the whole test.
    ASSERT_NE(Open(c.style, c.start.c_str()), nullptr);
    for (const Step& s : c.steps) Press(s.key, s.mods, s.text);
    EXPECT_EQ(Text(), c.text);
    // The selection is compared as an ordered pair, start first. "shift extends the selection"
    // goes from the caret at 3 back two steps and expects (1, 3), not (3, 1).
    EXPECT_EQ(Sel(), std::make_pair(c.selStart, c.selEnd));
  }
}

// Copy, cut and paste, each by both of its keys.
TEST_F(TextEntryKeysTest, ClipboardKeysCopyCutAndPaste) {
  // Both cases run the same copy, cut and paste script; only the keys differ.
  struct Case {
    const char* name;
    Step copy;
    Step cut;
    Step paste;
  };
  const Case cases[] = {
      {"ctrl letters", Ctrl('C'), Ctrl('X'), Ctrl('V')},
      {"insert and delete", Ctrl(VK_INSERT), Shift(VK_DELETE), Shift(VK_INSERT)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Open(0, u"hello world"), nullptr);
    Press(VK_END);
    // Five Shift+Left from the end of "hello world" select units 6 to 11, which is "world".
    for (int i = 0; i < 5; ++i) Press(VK_LEFT, kShift);
    Press(c.copy.key, c.copy.mods);
    Nuvex::CString held;
    ASSERT_TRUE(Nuvex::Clipboard::GetText(&held));
    EXPECT_EQ(held, u"world");
    Press(VK_HOME);
    // Shift+Right from Home selects "h"; cutting it leaves "ello world" and puts "h" on the
    // clipboard, replacing "world", which the paste then appends at the end.
    Press(VK_RIGHT, kShift);
    Press(c.cut.key, c.cut.mods);
    EXPECT_EQ(Text(), u"ello world");
    Press(VK_END);
    Press(c.paste.key, c.paste.mods);
    EXPECT_EQ(Text(), u"ello worldh");
  }
}

TEST_F(TextEntryKeysTest, APasswordEntryNeverCopiesOrCuts) {
  ASSERT_NE(Open(Nuvex::ES_PASSWORD, u"secret"), nullptr);
  Nuvex::Clipboard::SetText(u"before");
  // Each copy or cut key gets its own select-all first; afterwards neither the clipboard's
  // "before" nor the text may have changed.
  for (Step s : {Ctrl('C'), Ctrl(VK_INSERT), Ctrl('X'), Shift(VK_DELETE)}) {
    Press('A', kCtrl);
    Press(s.key, s.mods);
  }
  Nuvex::CString held;
  ASSERT_TRUE(Nuvex::Clipboard::GetText(&held));
  EXPECT_EQ(held, u"before");
  EXPECT_EQ(Text(), u"secret");
  // Pasting into one is fine.
  Press('V', kCtrl);
  // The last Ctrl+A in the loop still selects everything, so the paste replaces the whole of
  // "secret".
  EXPECT_EQ(Text(), u"before");
}

// What a paste puts in: cleaned, then cut at the limit.
TEST_F(TextEntryKeysTest, PastedTextIsCleanedAndLimited) {
  struct Case {
    const char* name;
    UINT style;
    UINT limit;  // 0: the default
    std::u16string start;
    std::u16string pasted;
    std::u16string text;
    bool cut;
  };
  // The length 6 is passed because the constructor that takes only the pointer would stop at the
  // embedded NUL. The literal is split after \x01 so that "c" is not read as another hex digit of
  // that escape.
  const std::u16string withNul(
      u"a\0b\x01"
      u"c\x7F",
      6);
  const Case cases[] = {
      {"a single line keeps what comes before a line break", 0, 0, u"", u"one\r\ntwo", u"one", false},
      {"a lone line feed cuts too", 0, 0, u"", u"one\ntwo", u"one", false},
      {"NUL and control characters are dropped", 0, 0, u"", withNul, u"abc", false},
      {"multi-line turns every line break into CR LF", ES_MULTILINE, 0, u"", u"a\nb\rc\r\nd", u"a\r\nb\r\nc\r\nd",
       false},
      {"multi-line keeps tabs", ES_MULTILINE, 0, u"", u"a\tb", u"a\tb", false},
      {"digits only takes digits", ES_NUMBER, 0, u"", u"123", u"123", false},
      {"digits only refuses the whole paste", ES_NUMBER, 0, u"7", u"12a", u"7", false},
      {"the limit cuts a paste", 0, 5, u"", u"abcdefg", u"abcde", true},
      {"the limit never splits a pair", 0, 2, u"", u"a" + kPair, u"a", true},
      {"a full entry takes nothing", 0, 3, u"abc", u"d", u"abc", true},
      {"a half pair in the paste is dropped", 0, 0, u"",
       u"a\xD83D"
       u"b",
       u"ab", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Open(c.style, c.start.c_str()), nullptr);
    // A limit of 0 in a case sends nothing, so the entry keeps its default limit.
    if (c.limit != 0) Send(Nuvex::EM_SETLIMITTEXT, c.limit);
    // Moving to the end makes the paste go after the start text instead of replacing it.
    Press(VK_END);
    Nuvex::Clipboard::SetText(Nuvex::CString(std::u16string_view(c.pasted)));
    Press('V', kCtrl);
    EXPECT_EQ(Text(), c.text);
    // EN_MAXTEXT is expected exactly once for a paste the limit cut, including the one that adds
    // nothing. Under "the limit never splits a pair", "a" plus the pair is 3 units against a limit
    // of 2, and the pair would need units 1 and 2, so only "a" goes in.
    EXPECT_EQ(entry->Count(EN_MAXTEXT), c.cut ? 1 : 0);
  }
}

TEST_F(TextEntryKeysTest, TypingStopsAtTheLimitWhichASelectionMakesRoomUnder) {
  ASSERT_NE(Open(), nullptr);
  Send(Nuvex::EM_SETLIMITTEXT, 3);
  // The fourth character exceeds the limit of 3: "d" is refused and EN_MAXTEXT is raised once.
  Type(u"abcd");
  EXPECT_EQ(Text(), u"abc");
  EXPECT_EQ(entry->Count(EN_MAXTEXT), 1);
  Press(VK_LEFT, kShift);
  // Shift+Left selects "c", so "x" replaces it and the length stays at 3; "y" would make 4 and is
  // refused.
  Type(u"xy");
  EXPECT_EQ(Text(), u"abx");
}

TEST_F(TextEntryKeysTest, TextTheProgramSetsIsNeverCutByTheLimit) {
  ASSERT_NE(Open(), nullptr);
  Send(Nuvex::EM_SETLIMITTEXT, 3);
  ASSERT_TRUE(entry->SetWindowTextW(u"a\r\nlonger text"));
  EXPECT_EQ(Text(), u"a\r\nlonger text");
  // 14 is 1 for "a", 2 for CR LF and 11 for "longer text".
  EXPECT_EQ(entry->GetWindowTextLengthW(), 14);
  // The user still cannot add to it, but may shorten it.
  Press(VK_END);
  Type(u"x");
  // The typed "x" is refused because 14 units already exceed the limit of 3; the backspace then
  // removes the final "t".
  Press(VK_BACK);
  EXPECT_EQ(Text(), u"a\r\nlonger tex");
}

TEST_F(TextEntryKeysTest, BadInputSurvives) {
  ASSERT_NE(Open(), nullptr);
  // A whole mebibyte, with NULs and line breaks inside: cut at the
  // default limit, then taken whole once the limit is lifted.
  std::u16string big(1 << 20, u'x');
  // A NUL every 4096 units gives 256 NULs, the last at 1044480.
  for (std::size_t i = 0; i < big.size(); i += 4096) big[i] = u'\0';
  big[(1 << 20) - 10] = u'\n';
  Nuvex::Clipboard::SetText(Nuvex::CString(std::u16string_view(big)));
  Press('V', kCtrl);
  // The first paste is cut at 32767 units and raises EN_MAXTEXT.
  EXPECT_EQ(Text().size(), 32767u);  // the limit an entry starts with
  EXPECT_EQ(entry->Count(EN_MAXTEXT), 1);
  Press('A', kCtrl);
  Send(Nuvex::EM_SETLIMITTEXT, 0);
  Press('V', kCtrl);
  // The line feed at 1048566 ends what a single line keeps, and all 256 NULs lie before it and are
  // dropped: 1048566 - 256 = 1048310.
  std::size_t kept = (1 << 20) - 10 - ((1 << 20) / 4096);
  EXPECT_EQ(Text().size(), kept);
  EXPECT_EQ(Text().find(u'\0'), std::u16string::npos);

  // Malformed UTF-8 from another program reads as U+FFFD.
  Press('A', kCtrl);
  // 0xFF is never a valid UTF-8 byte, and E2 82 is a three-byte sequence missing its last byte;
  // each becomes one U+FFFD. The literal is split so that "b" is not taken into the \xFF escape.
  Nuvex::Clipboard::SetUtf8Text(
      "a\xFF"
      "b\xE2\x82");
  Press('V', kCtrl);
  EXPECT_EQ(Text(), u"a\uFFFDb\uFFFD");
}

TEST_F(TextEntryKeysTest, EveryChangeNotifiesOnceAndNothingElseDoes) {
  ASSERT_NE(Open(), nullptr);
  // Clearing first keeps the notifications from opening out of the counts.
  entry->codes.clear();
  Type(u"a");
  Type(u"b");
  Press(VK_BACK);
  // Two typed characters and one backspace are three changes, each with one EN_UPDATE and one
  // EN_CHANGE.
  EXPECT_EQ(entry->Count(EN_CHANGE), 3);
  EXPECT_EQ(entry->Count(Nuvex::EN_UPDATE), 3);
  entry->codes.clear();
  // Moves, refused input, a delete at the end and an empty clipboard
  // change nothing.
  Press(VK_LEFT);
  Press(VK_HOME);
  Press(VK_BACK);
  Press('V', kCtrl);
  Send(Nuvex::EM_SETREADONLY, 1);
  Type(u"z");
  EXPECT_EQ(entry->Count(EN_CHANGE), 0);
  // The program's text: once when it differs, not at all when it does not.
  entry->SetWindowTextW(u"new");
  entry->SetWindowTextW(u"new");
  EXPECT_EQ(entry->Count(EN_CHANGE), 1);
  // Of everything since the clear, only the first SetWindowTextW left codes, and in this order:
  // EN_UPDATE, then EN_CHANGE.
  EXPECT_EQ(entry->codes, (std::vector<UINT>{Nuvex::EN_UPDATE, EN_CHANGE}));
}

}  // namespace
}  // namespace NuvexTest
