#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/CStringPrinter.h"
#include "toolkit/core/CString.h"

namespace Nuvex {
namespace {

// ---------------------------------------------------------------------------
// Copy-on-write

TEST(CStringShare, CopiesShareUntilChanged) {
  const CString original(u"shared text");
  CString copy = original;
  EXPECT_EQ(copy.GetString(), original.GetString());
  copy.SetAt(0, u'S');
  EXPECT_NE(copy.GetString(), original.GetString());
  EXPECT_EQ(original, u"shared text");
  EXPECT_EQ(copy, u"Shared text");
}

TEST(CStringShare, EveryChangeLeavesTheOriginal) {
  const struct {
    const char* name;
    std::function<void(CString&)> change;
  } changes[] = {
      {"SetAt", [](CString& s) { s.SetAt(1, u'#'); }},
      {"MakeUpper", [](CString& s) { s.MakeUpper(); }},
      {"MakeLower", [](CString& s) { s.MakeLower(); }},
      {"Trim", [](CString& s) { s.Trim(); }},
      {"TrimLeft", [](CString& s) { s.TrimLeft(); }},
      {"TrimRight", [](CString& s) { s.TrimRight(); }},
      {"Replace text", [](CString& s) { s.Replace(u"Text", u"Words"); }},
      {"Replace char", [](CString& s) { s.Replace(u'e', u'3'); }},
      {"append", [](CString& s) { s += u"more"; }},
      {"append char", [](CString& s) { s += u'!'; }},
      {"append itself", [](CString& s) { s += s; }},
      {"Format", [](CString& s) { s.Format(u"%d", 1); }},
      {"Empty", [](CString& s) { s.Empty(); }},
      {"assign", [](CString& s) { s = u"other"; }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    const CString original(u" Some Text ");
    const char16_t* buffer = original.GetString();
    CString copy = original;
    c.change(copy);
    EXPECT_NE(copy, original);
    EXPECT_EQ(original, u" Some Text ");
    EXPECT_EQ(original.GetString(), buffer);
  }
}

TEST(CStringShare, TextIsChangedInPlaceOnceItsOtherOwnersAreGone) {
  // Each way of ending a copy must give its share back: afterwards the
  // remaining owner changes the text in its own buffer instead of copying.
  const struct {
    const char* name;
    std::function<void(CString&)> endCopies;
  } cases[] = {
      {"copy destroyed", [](CString& s) { CString copy = s; }},
      {"copy assigned another text",
       [](CString& s) {
         CString copy = s;
         copy = CString(u"other");
       }},
      {"copy moved and destroyed",
       [](CString& s) {
         CString copy = s;
         CString moved = std::move(copy);
       }},
      {"copy emptied",
       [](CString& s) {
         CString copy = s;
         copy.Empty();
       }},
      {"assigned to itself",
       [](CString& s) {
         CString& same = s;
         s = same;
       }},
      {"moved to itself",
       [](CString& s) {
         CString& same = s;
         s = std::move(same);
       }},
      {"copy assigned over a copy",
       [](CString& s) {
         CString a = s;
         CString b = s;
         a = b;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CString text(u"abcd");
    const char16_t* buffer = text.GetString();
    c.endCopies(text);
    ASSERT_EQ(text, u"abcd");
    text.SetAt(0, u'z');
    EXPECT_EQ(text.GetString(), buffer);
    EXPECT_EQ(text, u"zbcd");
  }
}

TEST(CStringShare, CopiesCrossThreadsAndTheLastOwnerFrees) {
  // Each text is shared by three threads: the maker drops its copy right
  // after handing the others theirs, and the two takers change and destroy
  // their copies in whatever order the scheduler gives. Whoever is last
  // frees the text; AddressSanitizer and ThreadSanitizer check the rest.
  struct Channel {
    std::mutex lock;
    std::vector<CString> items;
    bool closed = false;
    void Put(CString s) {
      std::lock_guard guard(lock);
      items.push_back(std::move(s));
    }
    void Close() {
      std::lock_guard guard(lock);
      closed = true;
    }
    // False once closed and drained.
    bool Take(CString& out) {
      for (;;) {
        {
          std::lock_guard guard(lock);
          if (!items.empty()) {
            out = std::move(items.back());
            items.pop_back();
            return true;
          }
          if (closed) return false;
        }
        std::this_thread::yield();
      }
    }
  };
  Channel toUpper, toAppend;
  std::atomic<int> failures{0};
  std::thread upper([&] {
    CString s;
    while (toUpper.Take(s)) {
      const std::u16string before(s.View());
      s.MakeUpper();
      s.SetAt(0, u'#');
      if (s.GetLength() != static_cast<int>(before.size()) || s[0] != u'#') ++failures;
      s.Empty();
    }
  });
  std::thread append([&] {
    CString s;
    while (toAppend.Take(s)) {
      CString longer = s + u"!";
      s += u'?';
      if (s.Right(1) != u"?" || longer.Right(1) != u"!" || s.Left(4) != u"text") ++failures;
    }
  });
  for (int i = 0; i < 3000; ++i) {
    CString made;
    made.Format(u"text %d", i);
    toUpper.Put(made);
    toAppend.Put(made);
    if (i % 2) made.SetAt(0, u'T');  // sometimes a change while the others hold copies
  }
  toUpper.Close();
  toAppend.Close();
  upper.join();
  append.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST(CStringShare, CopiesChangedOnOtherThreads) {
  // Every thread changes its own copies of one shared text while the main
  // thread changes its own; no change may show in another copy.
  CString shared(u"base");
  std::vector<std::thread> threads;
  std::vector<int> failures(5, 0);  // the last one is the main thread's
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([shared, t, &failures] {
      for (int i = 0; i < 2000; ++i) {
        CString mine = shared;
        mine += static_cast<char16_t>(u'0' + t);
        mine.MakeUpper();
        if (mine.View() != std::u16string(u"BASE") + static_cast<char16_t>(u'0' + t)) ++failures[t];
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    CString mine = shared;
    mine.SetAt(0, u'c');
    if (mine != u"case") ++failures[4];
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(shared, u"base");
  for (int f : failures) EXPECT_EQ(f, 0);
}

TEST(CStringShare, ChangeInPlaceAfterAnotherThreadDroppedItsCopy) {
  // The other thread reads its copy and drops it; this thread then owns the
  // text alone and changes it in place. The flag is relaxed on purpose: the
  // only ordering between the read and the write is the shared count, which
  // is what a thread sanitizer run checks here.
  CString text(u"abcd");
  std::atomic<bool> dropped{false};
  int sum = 0;
  std::thread reader([copy = text, &dropped, &sum]() mutable {
    for (char16_t c : copy.View()) sum += c;
    copy.Empty();
    dropped.store(true, std::memory_order_relaxed);
  });
  while (!dropped.load(std::memory_order_relaxed)) std::this_thread::yield();
  text.SetAt(0, u'z');
  text.MakeUpper();
  reader.join();
  EXPECT_EQ(sum, u'a' + u'b' + u'c' + u'd');
  EXPECT_EQ(text, u"ZBCD");
}

}  // namespace
}  // namespace Nuvex
