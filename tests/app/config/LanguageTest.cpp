/*
 * Tests how Language reads key=value texts from sectioned language files, through
 * ReadProfileString for any path and GetText for the language in force. The ProfileString fixture
 * writes one file into a fresh temporary folder and checks parsing, encoding detection, the length
 * cut, unreadable inputs, and that the file cache notices every change to a file's stamp. The
 * LanguageInForce fixture writes files into the program's own language folder under ids unique to
 * the process. It switches languages with SetLanguageId, and TearDown removes those files and
 * restores the earlier id. The last test has two threads read while a third replaces the file, and
 * checks that each reader sees one whole version.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/config/Language.h"
#include "app/config/LanguageFile.h"
#include "platform/Paths.h"
#include "tests/support/MalformedUtf8.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WaitFor.h"

using Nuvex::CString;
using TestSupport::TempFolder;
using TestSupport::WriteFile;
using Zorvane::Language;
using Zorvane::LanguageFile;

namespace {

// A time well in the past: a file with it is trusted from the cache, so a
// test that changes such a file shows that the change itself is noticed.
constexpr time_t kOldTime = 1600000000;

// Encodes each UTF-16 code unit low byte first, after the FF FE mark unless byteOrderMark is
// false; for example, u"A" with the mark gives the bytes FF FE 41 00.
std::string Utf16Le(std::u16string_view text, bool byteOrderMark = true) {
  std::string bytes = byteOrderMark ? "\xFF\xFE" : "";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Sets access and modification time to the same value, following symlinks. The ASSERT inside this
// void helper ends only the helper on failure, not the calling test.
void SetModified(const std::string& path, time_t seconds, long nanoseconds) {
  const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Keeps the nanoseconds as well, so a later SetModified can restore the exact stamp; if stat
// fails, the EXPECT records it and the zeroed time is returned.
timespec ModifiedOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_mtim;
}

// Results as UTF-8, so that failures print readably.
std::string Read(const std::string& path, std::u16string_view section, std::u16string_view key) {
  return Language::ReadProfileString(CString(section), CString(key), path).ToUtf8();
}

// GetText with only an id reads the LAN section of the language in force, as the tests below show
// by ignoring the same key under Tips.
std::string Text(int id) {
  return Language::GetText(id).ToUtf8();
}

}  // namespace

// --- reading one file -------------------------------------------------------

class ProfileString : public testing::Test {
 protected:
  // gtest builds a new fixture for every test, so each test gets its own empty folder and file
  // path.
  TempFolder temp;
  std::string path = temp / "1033.lan";

  // Every call rewrites the same path, often within one clock tick of the last, so the table tests
  // below also depend on change detection that later tests check directly.
  std::string ReadFrom(const std::string& content, std::u16string_view section, std::u16string_view key) {
    WriteFile(path, content);
    return Read(path, section, key);
  }
};

TEST_F(ProfileString, ReadsTheLinesTheClassicReaderReads) {
  struct Case {
    const char* name;
    std::string content;
    std::u16string_view section;
    std::u16string_view key;
    std::string expected;
  };
  // Shows that the first section and the first key win, a repeated header is not merged, blanks
  // and tabs are trimmed only at the ends, one matching pair of outer quotes is removed, and the
  // value stops at a NUL. The NUL case passes length 14 because building from a plain literal
  // would stop at the embedded NUL.
  const Case cases[] = {
      {"plain", "[LAN]\n17=Version\n", u"LAN", u"17", "Version"},
      {"blanks and tabs around everything", "  [ LAN ] \t\n \t17 \t=\t Version  \t\n", u"LAN", u"17", "Version"},
      {"blanks inside the value stay", "[LAN]\n1=a \t b\n", u"LAN", u"1", "a \t b"},
      {"section and key without regard to case", "[lan]\nAbC=x\n", u"LAN", u"aBc", "x"},
      {"case beyond ASCII", "[Язык]\nКлюч=v\n", u"ЯЗЫК", u"ключ", "v"},
      {"first of two keys", "[LAN]\n1=first\n1=second\n", u"LAN", u"1", "first"},
      {"first of two sections", "[LAN]\n1=first\n[Other]\n[lan]\n1=second\n", u"LAN", u"1", "first"},
      {"a repeated section is never read", "[LAN]\n1=first\n[lan]\n2=only here\n", u"LAN", u"2", ""},
      {"same key in another section", "[A]\n1=a\n[B]\n1=b\n", u"B", u"1", "b"},
      {"no section at all", "1=orphan\n", u"LAN", u"1", ""},
      {"lines before the first section", "1=orphan\n[LAN]\n2=x\n", u"LAN", u"1", ""},
      {"missing section", "[Other]\n1=x\n", u"LAN", u"1", ""},
      {"missing key", "[LAN]\n1=x\n", u"LAN", u"2", ""},
      {"junk lines are skipped", "[LAN]\njunk line\n\x01\x02\xFE\xFF garbage\n=no key\n\n[unclosed\n17=Version\n",
       u"LAN", u"17", "Version"},
      {"a junk line is no key", "[LAN]\njunk line\n", u"LAN", u"junk line", ""},
      {"text after the header", "[LAN] ; translated\n1=a\n", u"LAN", u"1", "a"},
      {"'=' inside the value", "[LAN]\n1=a=b\n", u"LAN", u"1", "a=b"},
      {"empty value", "[LAN]\n1=\n2=x\n", u"LAN", u"1", ""},
      {"double quotes", "[LAN]\n1=\"quoted\"\n", u"LAN", u"1", "quoted"},
      {"single quotes keep inner blanks", "[LAN]\n1= ' inner ' \n", u"LAN", u"1", " inner "},
      {"quotes that do not match", "[LAN]\n1=\"mixed'\n", u"LAN", u"1", "\"mixed'"},
      {"one quote alone", "[LAN]\n1=\"\n", u"LAN", u"1", "\""},
      {"empty quotes", "[LAN]\n1=\"\"\n", u"LAN", u"1", ""},
      {"quotes inside", "[LAN]\n1=say \"hi\" now\n", u"LAN", u"1", "say \"hi\" now"},
      {"CRLF", "[LAN]\r\n1=a\r\n2=b\r\n", u"LAN", u"1", "a"},
      {"CR alone", "[LAN]\r1=a\r2=b\r", u"LAN", u"2", "b"},
      {"mixed line ends", "[LAN]\r\n1=a\r2=b\n3=c", u"LAN", u"3", "c"},
      {"last line without an end", "[LAN]\n1=end", u"LAN", u"1", "end"},
      {"value ends at NUL", std::string("[LAN]\n1=ab\0cd\n", 14), u"LAN", u"1", "ab"},
      {"negative key", "[LAN]\n1=one\n-1=minus\n", u"LAN", u"-1", "minus"},
  };
  // EXPECT with the case name instead of ASSERT, so a failing case does not hide the ones after
  // it.
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFrom(c.content, c.section, c.key), c.expected) << c.name;
  }
}

TEST_F(ProfileString, DecodesUtf16WithItsMarkAndUtf8Otherwise) {
  struct Case {
    const char* name;
    std::string content;
    std::u16string_view key;
    std::string expected;
  };
  // Only a leading FF FE selects UTF-16LE; every other file is read as UTF-8 and a leading EF BB
  // BF is skipped. A single trailing byte is dropped, and unpaired surrogates and invalid UTF-8
  // each become U+FFFD.
  const Case cases[] = {
      {"UTF-16LE with CJK and CRLF", Utf16Le(u"[LAN]\r\n17=版本\r\n18=\U0001F600 ok\r\n"), u"17", "版本"},
      {"UTF-16LE beyond the BMP", Utf16Le(u"[LAN]\r\n17=版本\r\n18=\U0001F600 ok\r\n"), u"18", "\U0001F600 ok"},
      {"UTF-16LE odd trailing byte", Utf16Le(u"[LAN]\n1=end") + "\x41", u"1", "end"},
      {"UTF-16LE unpaired surrogates",
       Utf16Le(std::u16string(u"[LAN]\n1=a") + char16_t(0xD800) + u"b" + char16_t(0xDC00) + u"\n"), u"1",
       "a\uFFFDb\uFFFD"},
      {"UTF-16LE high surrogate at the end", Utf16Le(std::u16string(u"[LAN]\n1=a") + char16_t(0xD83D)), u"1",
       "a\uFFFD"},
      {"UTF-8 with its mark before the header", "\xEF\xBB\xBF[LAN]\n17=Version\n", u"17", "Version"},
      {"UTF-8 without a mark", "[LAN]\n17=设置\n", u"17", "设置"},
      {"invalid UTF-8",
       "[LAN]\n1=a\xFF"
       "b\xC3\n",
       u"1", "a\uFFFDb\uFFFD"},
      // Neither is what the program writes; read as UTF-8, nothing matches.
      {"UTF-16LE without a mark", Utf16Le(u"[LAN]\n1=x\n", false), u"1", ""},
      {"UTF-16BE", "\xFE\xFF" + Utf16Le(u"[LAN]\n1=x\n", false).substr(1), u"1", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadFrom(c.content, u"LAN", c.key), c.expected) << c.name;
  }
}

TEST_F(ProfileString, MalformedUtf8ReadsAsReplacements) {
  // The expected text comes from the shared table as a CString and is converted to UTF-8 the same
  // way as the result.
  for (const TestSupport::MalformedUtf8Case& c : TestSupport::MalformedUtf8Cases()) {
    EXPECT_EQ(ReadFrom("[LAN]\n1=" + c.bytes + "\n", u"LAN", u"1"), CString(c.expected).ToUtf8()) << c.name;
  }
}

// The cut keeps at most 259 UTF-16 units. If that would end on the first half of a pair, it keeps
// one unit fewer: 258 c's plus a face puts the pair at units 259 and 260, so 258 remain, while 257
// d's plus a face ends the pair at 259 and keeps it. Quotes are stripped before cutting, so 300
// quoted e's give 259 e's.
TEST_F(ProfileString, CutsLongValuesWithoutSplittingACharacter) {
  const std::u16string face = u"\U0001F600";  // two units
  struct Case {
    const char* name;
    std::u16string value;
    std::u16string expected;
  };
  const Case cases[] = {
      {"300 units", std::u16string(300, u'a'), std::u16string(259, u'a')},
      {"exactly 259", std::u16string(259, u'b'), std::u16string(259, u'b')},
      {"pair across the cut", std::u16string(258, u'c') + face + u"tail", std::u16string(258, u'c')},
      {"pair just inside", std::u16string(257, u'd') + face + u"tail", std::u16string(257, u'd') + face},
      {"quotes go before the cut", u"\"" + std::u16string(300, u'e') + u"\"", std::u16string(259, u'e')},
  };
  for (const Case& c : cases) {
    // Writes each case as UTF-8 and as marked UTF-16LE, so the limit counts UTF-16 units whatever
    // the encoding.
    for (bool utf16 : {false, true}) {
      const std::u16string file = u"[LAN]\n1=" + c.value + u"\n";
      WriteFile(path, utf16 ? Utf16Le(file) : CString(file).ToUtf8());
      // Compares as UTF-16 through View so unit counts are checked directly, not through a UTF-8
      // conversion.
      EXPECT_EQ(std::u16string(Language::ReadProfileString(u"LAN", u"1", path).View()), c.expected)
          << c.name << (utf16 ? " (UTF-16)" : " (UTF-8)");
    }
  }
}

TEST_F(ProfileString, WhatCannotBeReadIsEmpty) {
  EXPECT_EQ(Read(temp / "missing.lan", u"LAN", u"1"), "");
  EXPECT_EQ(Read(temp.Path(), u"LAN", u"1"), "");  // a folder
  EXPECT_EQ(Read("", u"LAN", u"1"), "");

  // The size limit, with the text at the start of the file.
  for (std::size_t size : {LanguageFile::kMaxFileSize, LanguageFile::kMaxFileSize + 1}) {
    WriteFile(path, "[LAN]\n1=x\n");
    // truncate pads with zero bytes up to the size, so the text stays first and only the size
    // decides: exactly kMaxFileSize reads "x", one byte more reads nothing.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
    EXPECT_EQ(Read(path, u"LAN", u"1"), size <= LanguageFile::kMaxFileSize ? "x" : "") << size;
  }

  // A privileged process could still open a mode-0 file, so the unreadable-file check runs inside
  // RunWithoutPrivileges.
  TestSupport::RunWithoutPrivileges([] {
    TempFolder own;
    const std::string locked = own / "locked.lan";
    WriteFile(locked, "[LAN]\n1=x\n");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(Read(locked, u"LAN", u"1"), "");
  });
}

// --- changes between calls --------------------------------------------------

TEST_F(ProfileString, EveryKindOfChangeShowsAtTheNextCall) {
  // Each case rewrites the file through a plain function pointer. "new" is as long as "old", so
  // only the named part of the stamp differs; "newer" is two bytes longer.
  struct Case {
    const char* name;
    void (*change)(const std::string& path);
    const char* expected;
  };
  // Each change leaves all but one part of the file's stamp as it was.
  const Case cases[] = {
      {"same size, later time",
       [](const std::string& p) {
         WriteFile(p, "[LAN]\n1=new\n");
         SetModified(p, kOldTime + 1, 0);
       },
       "new"},
      {"same size, time a nanosecond later",
       [](const std::string& p) {
         WriteFile(p, "[LAN]\n1=new\n");
         SetModified(p, kOldTime, 1);
       },
       "new"},
      {"other size, same time",
       [](const std::string& p) {
         WriteFile(p, "[LAN]\n1=newer\n");
         SetModified(p, kOldTime, 0);
       },
       "newer"},
      {"replaced by a file of the same size and time",
       [](const std::string& p) {
         const std::string other = p + ".new";
         WriteFile(other, "[LAN]\n1=new\n");
         SetModified(other, kOldTime, 0);
         ASSERT_EQ(std::rename(other.c_str(), p.c_str()), 0);
       },
       "new"},
  };
  // Each case resets the file to "old" with the old time and reads it once, so the cache holds it
  // before the change.
  for (const Case& c : cases) {
    WriteFile(path, "[LAN]\n1=old\n");
    SetModified(path, kOldTime, 0);
    ASSERT_EQ(Read(path, u"LAN", u"1"), "old") << c.name;
    c.change(path);
    EXPECT_EQ(Read(path, u"LAN", u"1"), c.expected) << c.name;
  }
}

TEST_F(ProfileString, AFileRewrittenWithinOneClockTickIsStillSeen) {
  // File times advance in ticks of several milliseconds: two quick writes of
  // the same size can leave size, inode and time all unchanged.
  WriteFile(path, "[LAN]\n1=old\n");
  // Restoring this exact time after a same-size rewrite leaves the stamp unchanged. Seeing "new"
  // therefore shows that a file with a recent time is not served from the cache.
  const timespec written = ModifiedOf(path);
  ASSERT_EQ(Read(path, u"LAN", u"1"), "old");
  WriteFile(path, "[LAN]\n1=new\n");
  SetModified(path, written.tv_sec, written.tv_nsec);
  EXPECT_EQ(Read(path, u"LAN", u"1"), "new");
}

TEST_F(ProfileString, ARemovedFileReadsAsEmptyAndACreatedOneAsItsText) {
  WriteFile(path, "[LAN]\n1=old\n");
  SetModified(path, kOldTime, 0);
  ASSERT_EQ(Read(path, u"LAN", u"1"), "old");
  // After unlink the read must give empty rather than the cached "old". The file recreated with
  // the same old time and size must then show its new text.
  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_EQ(Read(path, u"LAN", u"1"), "");
  WriteFile(path, "[LAN]\n1=back\n");
  SetModified(path, kOldTime, 0);
  EXPECT_EQ(Read(path, u"LAN", u"1"), "back");
}

TEST_F(ProfileString, MoreFilesThanTheCacheHoldsAllReadTheirOwnTexts) {
  std::vector<std::string> paths;
  // Three times as many files as the cache holds, all with the old time, so any of them could be
  // served from the cache.
  for (std::size_t i = 0; i < 3 * LanguageFile::kCachedFiles; ++i) {
    paths.push_back(temp / ("f" + std::to_string(i) + ".lan"));
    WriteFile(paths.back(), "[LAN]\n1=text " + std::to_string(i) + "\n");
    SetModified(paths.back(), kOldTime, 0);
  }
  // Reading every file in order three times pushes entries out and back in; each read must still
  // give that path's own text, never another file's.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      EXPECT_EQ(Read(paths[i], u"LAN", u"1"), "text " + std::to_string(i)) << "round " << round;
    }
  }
  // Edited after eviction and while cached.
  WriteFile(paths[0], "[LAN]\n1=edited\n");
  // These rewrites leave current times and new sizes, so both the file read earliest in the last
  // round and the file read last must show the edit.
  WriteFile(paths.back(), "[LAN]\n1=edited too\n");
  EXPECT_EQ(Read(paths[0], u"LAN", u"1"), "edited");
  EXPECT_EQ(Read(paths.back(), u"LAN", u"1"), "edited too");
}

// --- texts of the language in force -----------------------------------------

// Language files beside the test program, under ids no real language uses and
// unique to this process, since test processes may run side by side. The
// language folder itself stays: it is the program's own.
class LanguageInForce : public testing::Test {
 protected:
  // Creates the language folder if missing and records the id in force for TearDown.
  void SetUp() override {
    ASSERT_TRUE(Platform::CreateFolderTree(Platform::ProgramFolder() + "/language"));
    previousId_ = Language::GetLanguageId();
  }

  // Removes only the files this test wrote, then restores the id so later tests read the language
  // that was in force before.
  void TearDown() override {
    for (const std::string& path : written_) unlink(path.c_str());
    Language::SetLanguageId(previousId_);
  }

  // Gives each process four ids of its own for n from 0 to 3; for example, pid 250 with n = 1
  // gives 1000000 + 1000 + 1 = 1001001.
  static int UnusedId(int n) { return 1000000 + static_cast<int>(getpid()) * 4 + n; }

  // The path comes from LanguageFilePath, so the file lands where GetText looks; it is recorded
  // for removal in TearDown.
  std::string Write(int id, const std::string& content) {
    const std::string path = Language::LanguageFilePath(id);
    WriteFile(path, content);
    EXPECT_TRUE(Platform::IsFile(path)) << path;
    written_.push_back(path);
    return path;
  }

 private:
  int previousId_ = 0;
  std::vector<std::string> written_;
};

TEST_F(LanguageInForce, FilesAreNamedByTheDecimalIdInTheProgramFolder) {
  const std::string folder = Platform::ProgramFolder() + "/language/";
  EXPECT_EQ(Language::LanguageFilePath(1033), folder + "1033.lan");
  EXPECT_EQ(Language::LanguageFilePath(2052), folder + "2052.lan");
  // A negative id keeps its minus sign in the file name.
  EXPECT_EQ(Language::LanguageFilePath(-5), folder + "-5.lan");
  Language::SetLanguageId(2052);
  EXPECT_EQ(Language::GetLanguageId(), 2052);
}

TEST_F(LanguageInForce, EachLookupUsesTheLanguageInForceAtThatMoment) {
  const int english = UnusedId(0);
  const int chinese = UnusedId(1);
  Write(english, "[LAN]\r\n17=Version\r\n-1=minus\r\n[Tips]\r\n17=Shown at start\r\n");
  Write(chinese, Utf16Le(u"[LAN]\r\n17=版本\r\n"));

  Language::SetLanguageId(english);
  EXPECT_EQ(Text(17), "Version");
  // The section name matches without regard to case, so u"tips" finds [Tips], while Text(17) reads
  // the LAN value.
  EXPECT_EQ(Language::GetText(u"tips", 17).ToUtf8(), "Shown at start");
  EXPECT_EQ(Text(-1), "minus");  // the key keeps its sign
  EXPECT_EQ(Text(18), "");

  Language::SetLanguageId(chinese);
  EXPECT_EQ(Text(17), "版本");
  EXPECT_EQ(Text(-1), "");

  Language::SetLanguageId(english);
  EXPECT_EQ(Text(17), "Version");

  // An id with no file gives empty text, not the text of the previous language.
  Language::SetLanguageId(UnusedId(2));  // no file
  EXPECT_EQ(Text(17), "");
}

TEST_F(LanguageInForce, AnEditedFileShowsInTheNextText) {
  const int id = UnusedId(0);
  const std::string path = Write(id, "[LAN]\n17=Version\n");
  SetModified(path, kOldTime, 0);
  Language::SetLanguageId(id);
  ASSERT_EQ(Text(17), "Version");
  // The rewrite has a current time and a new size, so the next GetText must reread it although the
  // first version was cached.
  Write(id, "[LAN]\n17=Program version\n");
  EXPECT_EQ(Text(17), "Program version");
}

TEST_F(LanguageInForce, TwoThreadsReadWhileAThirdReplacesTheFile) {
  const int id = UnusedId(0);
  const std::string contents[] = {"[LAN]\n1=first text\n", "[LAN]\n1=second, longer text\n"};
  const std::string path = Write(id, contents[0]);
  Language::SetLanguageId(id);

  // Atomics because the readers and the writing thread share these counters and the stop flag
  // without a lock.
  std::atomic<bool> done{false};
  std::atomic<int> reads{0};
  std::atomic<int> wrong{0};
  auto reader = [&] {
    while (!done.load()) {
      const std::string text = Text(1);
      // Anything other than one of the two whole texts counts as wrong, including empty. Because
      // rename replaces the path in one step, the path always names a complete file.
      if (text != "first text" && text != "second, longer text") ++wrong;
      ++reads;
    }
  };
  std::thread first(reader);
  std::thread second(reader);
  // No ASSERT while the readers run: leaving early would not join them.
  EXPECT_TRUE(TestSupport::WaitFor([&] { return reads.load() > 0; }));
  // Replaced whole, the way an editor or an update saves: readers see the old
  // file or the new one, never a mix. Old times let the cache serve between
  // replacements; the last ones are recent, so the load path runs as well.
  for (int i = 0; i < 300; ++i) {
    const std::string next = path + ".next";
    // Alternates contents: i = 0 writes the second text and i = 299 writes contents[0], which is
    // why the final read below expects the first text.
    WriteFile(next, contents[(i + 1) % 2]);
    // The first 200 versions get distinct old times, kOldTime plus i, so each differs from the
    // cached stamp yet can be trusted from the cache.
    if (i < 200) SetModified(next, kOldTime + i, 0);
    // ADD_FAILURE and break instead of ASSERT, so the code still reaches done and the joins.
    if (std::rename(next.c_str(), path.c_str()) != 0) {
      ADD_FAILURE() << "rename failed";
      break;
    }
  }
  // The readers stop before joining, and the counters are read only after both joins.
  done = true;
  first.join();
  second.join();

  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(Text(1), "first text");  // 300 replacements end on the first
}
