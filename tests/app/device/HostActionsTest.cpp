// The PC-side button actions: what runs for a reported type and low byte.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "app/config/ConfigStore.h"
#include "app/device/HostActions.h"
#include "app/device/TextTyperSink.h"
#include "app/features/FunctionType.h"
#include "app/features/KeyAssignmentStore.h"
#include "platform/Paths.h"
#include "tests/app/device/RecordingTextSink.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"

using namespace Zorvane;
using Nuvex::CString;
using TestSupport::ReadFile;
using TestSupport::RecordingTextSink;
using TestSupport::ScopedEnv;
using TestSupport::TempFolder;
using TestSupport::WaitFor;
using TestSupport::WriteFile;

// Each test gets empty temporary folders, a store opened for device "a" in the data folder, and
// HostActions wired to a recording sink, so typed text can be checked without a display.
class HostActionsTest : public testing::Test {
 protected:
  TempFolder data, bin;
  ConfigStore store;
  RecordingTextSink text;
  HostActions actions{store, text};

  void SetUp() override {
    // The db folder is created before the store is opened in the data folder.
    ASSERT_TRUE(Platform::CreateFolderTree(data / "db"));
    ASSERT_TRUE(store.OpenForDevice(data.Path(), u"a"));
    store.LoadProfiles(nullptr);
  }
  // Saves one assignment for a button in a profile; SaveAssignment must report 1.
  void Assign(int keyCode, int type, int value, int profile = 1) {
    KeyAssignment key;
    key.profile = profile;
    key.key_code = keyCode;
    key.macro_type = type;
    key.macro_value = value;
    ASSERT_EQ(KeyAssignmentStore::SaveAssignment(store, key), 1);
  }
  int AddText(const char16_t* content) {
    TextRecord record;
    record.name = u"snippet";
    record.content = content;
    return store.AddText(record);
  }
  // An executable script in `bin` that writes "ran:" and its first argument
  // to `out`.
  std::string Script(const std::string& name, const std::string& out) {
    std::string path = bin / name;
    WriteFile(path, "#!/bin/sh\nprintf 'ran:%s' \"$1\" > '" + out + "'\n");
    // Mode 0700 makes the /bin/sh script executable by the test's user.
    chmod(path.c_str(), 0700);
    return path;
  }
};

TEST_F(HostActionsTest, ASnippetButtonTypesTheSnippetOfItsProfile) {
  int id = AddText(u"Grüße, world");
  Assign(4, kFuncText, id);
  // Only the low byte of the row id is passed, as a device event carries it (`id & 0xFF`).
  EXPECT_TRUE(actions.RunHostAction(1, kFuncText, id & 0xFF));
  EXPECT_EQ(text.Typed(), std::vector<std::string>{"Grüße, world"});

  // Not assigned in profile 2, and not a snippet button under another type.
  EXPECT_FALSE(actions.RunHostAction(2, kFuncText, id & 0xFF));
  // The same low byte under the address type finds no assignment, so nothing more is typed.
  EXPECT_FALSE(actions.RunHostAction(1, kFuncUrl, id & 0xFF));
  EXPECT_EQ(text.Typed().size(), 1u);
}

TEST_F(HostActionsTest, AnEmptySnippetIsTypedButAMissingOneIsNot) {
  int empty = AddText(u"");
  Assign(4, kFuncText, empty);
  // An empty snippet still counts as typed and gives true; a value with no stored snippet gives
  // false.
  EXPECT_TRUE(actions.RunHostAction(1, kFuncText, empty));
  Assign(5, kFuncText, 77);  // no such snippet
  EXPECT_FALSE(actions.RunHostAction(1, kFuncText, 77));
  EXPECT_EQ(text.Typed(), std::vector<std::string>{""});
}

// 261 & 0xFF is 5, so the byte 5 matches two assigned rows. The action refuses to choose between
// them: it returns false and types nothing.
TEST_F(HostActionsTest, TwoRowsSharingALowByteDoNothing) {
  // Rows 5 and 261 both travel as 5.
  for (int i = 1; i <= 261; ++i) AddText(u"x");
  Assign(4, kFuncText, 5);
  Assign(5, kFuncText, 261);
  EXPECT_FALSE(actions.RunHostAction(1, kFuncText, 5));
  EXPECT_TRUE(text.Typed().empty());
}

TEST_F(HostActionsTest, AProgramButtonStartsTheStoredProgram) {
  std::string out = bin / "ran";
  std::string program = Script("tool", out);
  int row = KeyAssignmentStore::AddOtherData(store, u"tool", CString::FromUtf8(program), kFuncProgram);
  ASSERT_GT(row, 0);
  Assign(6, kFuncProgram, row);
  EXPECT_TRUE(actions.RunHostAction(1, kFuncProgram, row & 0xFF));
  // The program runs outside the test, so the output file is polled. "ran:" with nothing after it
  // shows the program was started with no argument.
  EXPECT_TRUE(WaitFor([&] { return ReadFile(out) == "ran:"; }));

  // A row without a path starts nothing.
  int empty = KeyAssignmentStore::AddOtherData(store, u"nothing", u"", kFuncProgram);
  Assign(7, kFuncProgram, empty);
  // A row with an empty path gives false.
  EXPECT_FALSE(actions.RunHostAction(1, kFuncProgram, empty & 0xFF));
}

TEST_F(HostActionsTest, AnAddressButtonOpensTheAddressWithTheDesktopOpener) {
  std::string out = bin / "opened";
  Script("xdg-open", out);
  // PATH points only at `bin`, so the "xdg-open" that gets run is the recording script.
  ScopedEnv path("PATH", bin.Path().c_str());
  int row = KeyAssignmentStore::AddOtherData(store, u"example.com", u"", kFuncUrl);
  Assign(6, kFuncUrl, row);
  EXPECT_TRUE(actions.RunHostAction(1, kFuncUrl, row & 0xFF));
  EXPECT_TRUE(WaitFor([&] { return ReadFile(out) == "ran:https://www.example.com"; }));

  // Other schemes are never opened.
  int file = KeyAssignmentStore::AddOtherData(store, u"file:///etc/passwd", u"", kFuncUrl);
  Assign(7, kFuncUrl, file);
  // A file: address is refused and returns false.
  EXPECT_FALSE(actions.RunHostAction(1, kFuncUrl, file & 0xFF));
}

TEST_F(HostActionsTest, WithoutADisplayTypingFailsQuietly) {
  // With DISPLAY unset the real TextTyperSink cannot type, and RunHostAction reports false without
  // failing the test in any other way.
  ScopedEnv display("DISPLAY", nullptr);
  TextTyperSink typer;
  HostActions real(store, typer);
  int id = AddText(u"hello");
  Assign(4, kFuncText, id);
  EXPECT_FALSE(real.RunHostAction(1, kFuncText, id));
}
