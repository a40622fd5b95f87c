/*
 * Drives the modal message box through its own dialog loop. Each test queues steps with Then that
 * act on the open box, by clicking controls, pressing keys or posting closes, and then calls Run,
 * which returns once the box ends. The checks cover the result of each way of ending it, the
 * buttons each style gets, the window's place and flags, a language change, nesting, a quit and a
 * call from another thread.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>

#include "app/config/Language.h"
#include "app/ui/CUIMessageBox.h"
#include "tests/app/ui/DialogSteps.h"
#include "toolkit/core/MControlFont.h"

using namespace Zorvane;
using Nuvex::CRect;
using Nuvex::CString;

namespace {

class MessageBoxTest : public TestSupport::DialogSteps {
 protected:
  // Every test begins and ends with language id 1033, so the change made in the language test
  // cannot carry into the next test.
  void SetUp() override {
    DialogSteps::SetUp();
    Language::SetLanguageId(1033);
  }
  void TearDown() override {
    Language::SetLanguageId(1033);
    DialogSteps::TearDown();
  }

  static CString TitleOf(CUIMessageBox& box, Nuvex::UINT id) {
    auto* control = dynamic_cast<Nuvex::MControlFont*>(box.GetControl(id));
    return control != nullptr ? control->GetControlTitle() : CString(u"<none>");
  }
};

// Only a real click on control 33 yields 1. Esc, the desktop's close and any WM_CLOSE yield 2,
// even a WM_CLOSE whose wParam is 1. Styles 7 and -1, which show no buttons, also yield 2.
TEST_F(MessageBoxTest, OnlyTheFirstButtonGivesOneEveryOtherEndGivesTwo) {
  using End = std::function<void(CUIMessageBox&)>;
  struct Case {
    const char* name;
    int style;
    End end;
    int result;
  };
  auto click = [this](Nuvex::UINT id) { return End([this, id](CUIMessageBox& box) { ClickControl(box, id); }); };
  auto post = [](Nuvex::WPARAM wParam) {
    return End([wParam](CUIMessageBox& box) { box.PostMessageW(Platform::WM_CLOSE, wParam, 0); });
  };
  End escape = [this](CUIMessageBox&) { display->KeyDown(Platform::VK_ESCAPE); };
  End desktop = [this](CUIMessageBox& box) { display->CloseFromDesktop(box.GetSafeHwnd()); };
  const Case cases[] = {
      {"notice, OK", CUIMessageBox::kNotice, click(33), 1},
      {"question, first", CUIMessageBox::kQuestion, click(33), 1},
      {"question, second", CUIMessageBox::kQuestion, click(34), 2},
      {"question, Esc", CUIMessageBox::kQuestion, escape, 2},
      {"question, device change", CUIMessageBox::kQuestion, post(2), 2},
      {"question, forged first-button close", CUIMessageBox::kQuestion, post(1), 2},
      {"question, desktop close", CUIMessageBox::kQuestion, desktop, 2},
      {"no buttons, device change", 7, post(2), 2},
      {"no buttons, desktop close", -1, desktop, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CUIMessageBox box(u"Restore every default?", u"Question", c.style);
    // This is read inside the queued step, while Run is still looping, to show that the owner is
    // disabled while the box is up. After Run, the owner must be enabled again, the box's handle
    // gone, and no window titled MessageBox left.
    bool ownerEnabled = true;
    Then([&] {
      ownerEnabled = owner.IsWindowEnabled();
      c.end(box);
    });
    EXPECT_EQ(box.Run(owner.GetSafeHwnd()), c.result);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(box.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(WindowsTitled(u"MessageBox").empty());
  }
}

// Style 0 gives one button, 33 "OK"; style 4 gives 33 "Yes" and 34 "No"; styles 1 and 99 give
// none. In each case Enter leaves the box open, which a second step checks after the key; a
// WM_CLOSE then ends it with 2.
TEST_F(MessageBoxTest, EachStyleHasItsButtonsAndEnterConfirmsNothing) {
  struct Case {
    int style;
    const char16_t* first;
    const char16_t* second;
  };
  const Case cases[] = {
      {0, u"OK", u"<none>"}, {4, u"Yes", u"No"}, {1, u"<none>", u"<none>"}, {99, u"<none>", u"<none>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    CUIMessageBox box(u"Message", u"Caption", c.style);
    CString first, second, caption, message;
    bool openAfterEnter = false;
    Then([&] {
      first = TitleOf(box, 33);
      second = TitleOf(box, 34);
      caption = TitleOf(box, 31);
      message = TitleOf(box, 32);
      display->KeyDown(Platform::VK_RETURN);
    });
    Then([&] {
      openAfterEnter = box.GetSafeHwnd() != nullptr;
      box.PostMessageW(Platform::WM_CLOSE, 2, 0);
    });
    EXPECT_EQ(box.Run(owner.GetSafeHwnd()), 2);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    EXPECT_EQ(caption, u"Caption");
    EXPECT_EQ(message, u"Message");
    EXPECT_TRUE(openAfterEnter);
  }
}

// No button is clicked here: DoCancel ends the box once its rectangle, parent, topmost flag and
// title have been read.
TEST_F(MessageBoxTest, TheWindowIsAnOwnedToolWindowCentredOnTheScreenAboveEverything) {
  CUIMessageBox box(u"Message", u"Caption", 0);
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  CRect window, client;
  Nuvex::HWND parent = nullptr;
  bool topmost = false;
  CString title;
  Then([&] {
    box.GetWindowRect(&window);
    box.GetClientRect(&client);
    parent = ws->GetParent(box.GetSafeHwnd());
    topmost = (box.GetExStyle() & Platform::WS_EX_TOPMOST) != 0;
    title = box.GetWindowTextW();
    box.DoCancel();
  });
  box.Run(owner.GetSafeHwnd());
  EXPECT_EQ(title, u"MessageBox");
  EXPECT_EQ(parent, owner.GetSafeHwnd());
  EXPECT_TRUE(topmost);
  // The client area of 430 by 230 and the outer rectangle from (745, 405) to (1175, 635) have the
  // same size, so the box has no frame, and its centre sits at (960, 520).
  EXPECT_EQ(client, CRect(0, 0, 430, 230));
  // The owner sits at the top left; the box is in the middle of the work
  // area all the same.
  EXPECT_EQ(window, CRect(745, 405, 1175, 635));
}

// A null owner and a handle whose window was destroyed both give the same centred rectangle as a
// live owner, and clicking 33 still gives 1.
TEST_F(MessageBoxTest, AnOwnerThatIsGoneOrNoneStillGivesACentredBox) {
  NuvexTest::TestDialog gone;
  Nuvex::HWND goneHandle = gone.Open();
  gone.DestroyWindow();
  for (Nuvex::HWND ownerHandle : {static_cast<Nuvex::HWND>(nullptr), goneHandle}) {
    CUIMessageBox box(u"", u"", 0);
    CRect window;
    Then([&] {
      box.GetWindowRect(&window);
      ClickControl(box, 33);
    });
    EXPECT_EQ(box.Run(ownerHandle), 1);
    EXPECT_EQ(window, CRect(745, 405, 1175, 635));
  }
}

// A 60-line text and one of 10 000 characters overflow the message area and expect alignment 0.
// Text that fits, empty text included, expects 4. The message control is multi-line in every case.
TEST_F(MessageBoxTest, AMessageTallerThanItsAreaStartsAtTheTop) {
  std::u16string manyLines;
  for (int i = 0; i < 60; ++i) manyLines += u"line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\n";
  const struct {
    const char* name;
    CString text;
    Nuvex::UINT vertical;
  } cases[] = {
      {"short", u"One short line.", 4},
      {"two lines", u"First line\nSecond line", 4},
      {"many lines", CString(manyLines.c_str()), 0},
      {"10 000 characters", CString(std::u16string(10000, u'x').c_str()), 0},
      {"empty", u"", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CUIMessageBox box(c.text, u"Caption", 4);
    // Neither case expects 99, so a step that never ran fails the check.
    Nuvex::UINT vertical = 99;
    bool multiLine = false;
    Then([&] {
      auto* message = dynamic_cast<Nuvex::MControlFont*>(box.GetControl(32));
      ASSERT_NE(message, nullptr);
      vertical = message->GetVAlignment();
      multiLine = message->IsSingleLine() == 0;
      box.DoCancel();
    });
    box.Run(owner.GetSafeHwnd());
    EXPECT_EQ(vertical, c.vertical);
    EXPECT_TRUE(multiLine);
  }
}

// Button texts are taken when a box is made, so a language change between two boxes shows only in
// the second: Yes/No first, then 是/否 under id 2052.
TEST_F(MessageBoxTest, ButtonTextsFollowALanguageChangeBetweenTwoBoxes) {
  CString before, after;
  {
    CUIMessageBox box(u"m", u"c", 4);
    Then([&] {
      before = TitleOf(box, 33) + u"/" + TitleOf(box, 34);
      box.DoCancel();
    });
    box.Run(owner.GetSafeHwnd());
  }
  Language::SetLanguageId(2052);
  {
    CUIMessageBox box(u"m", u"c", 4);
    Then([&] {
      after = TitleOf(box, 33) + u"/" + TitleOf(box, 34);
      box.DoCancel();
    });
    box.Run(owner.GetSafeHwnd());
  }
  EXPECT_EQ(before, u"Yes/No");
  EXPECT_EQ(after, u"是/否");
}

// The inner box runs inside the outer box's step and is owned by the outer window. It returns 1
// from its own click before the step that clicks 34 on the outer box is queued, so the outer box
// then ends with 2.
TEST_F(MessageBoxTest, NestedBoxesEndInnermostFirstEachWithItsOwnResult) {
  CUIMessageBox outer(u"outer", u"", 4);
  int inner = 0;
  Then([&] {
    CUIMessageBox box(u"inner", u"", 0);
    Then([&] { ClickControl(box, 33); });
    inner = box.Run(outer.GetSafeHwnd());
    Then([&] { ClickControl(outer, 34); });
  });
  EXPECT_EQ(outer.Run(owner.GetSafeHwnd()), 2);
  EXPECT_EQ(inner, 1);
}

// A quit posted while the box runs ends the box with 2 and destroys it. The quit code 5 still
// reaches the next MessageLoop, so the box does not swallow the quit.
TEST_F(MessageBoxTest, AQuitDuringTheBoxEndsItWithTwoAndStillEndsTheProgram) {
  CUIMessageBox box(u"m", u"c", 4);
  Then([] { Nuvex::Manager::PostQuitMessage(5); });
  EXPECT_EQ(box.Run(owner.GetSafeHwnd()), 2);
  EXPECT_EQ(box.GetSafeHwnd(), nullptr);
  EXPECT_EQ(Nuvex::Manager::MessageLoop(), 5);
}

// ShowMessage called on a worker thread through std::async returns 2 without creating any window
// titled MessageBox.
TEST_F(MessageBoxTest, ACallOffTheUiThreadShowsNothingAndDeclines) {
  int result = std::async(std::launch::async, [this] { return ShowMessage(u"m", owner.GetSafeHwnd(), u"c", 4); }).get();
  EXPECT_EQ(result, 2);
  EXPECT_TRUE(WindowsTitled(u"MessageBox").empty());
}

// ShowMessage makes its own box, so the step finds that box by its title and clicks the screen
// point of button 33 rather than using a handle.
TEST_F(MessageBoxTest, ShowMessageRunsTheBoxFoundByItsTitle) {
  int result = 0;
  Then([&] {
    std::vector<Nuvex::HWND> boxes = WindowsTitled(u"MessageBox");
    ASSERT_EQ(boxes.size(), 1u);
    // The first button of a question: its middle, in the box's client area.
    Platform::WinPoint pt{430 / 2 - 70, 230 - 32};
    // For style 4 the point is (430 / 2 - 70, 230 - 32) = (145, 198) in client coordinates,
    // converted here to screen coordinates for the display's click.
    Platform::WindowSystem::Current()->ClientToScreen(boxes[0], &pt);
    display->Click(pt.x, pt.y);
  });
  result = ShowMessage(u"Reset?", owner.GetSafeHwnd(), u"Question", 4);
  EXPECT_EQ(result, 1);
}

}  // namespace
