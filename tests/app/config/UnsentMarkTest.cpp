/*
 * Tests the unsent mark, a small file kept next to a model database. Its path comes from a name
 * ending in _data.db. IsSet reads the file against a profile number, and Set and Clear write and
 * remove it. Each UnsentMark also remembers its own changes in memory, and that memory decides
 * while the folder cannot be written. ConfigStore takes the mark away when it creates a new
 * database, but keeps it when it reopens an existing one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "app/config/ConfigStore.h"
#include "app/config/UnsentMark.h"
#include "platform/AtomicFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

using namespace Zorvane;
using TestSupport::TempFolder;

namespace {

TEST(UnsentMark, TheFileBesideTheDatabaseDecides) {
  TempFolder folder;
  const std::string database = folder / "M101_data.db";
  const std::string mark = folder / "M101_unsent";
  // The mark takes the database name with _data.db replaced by _unsent. A name without that
  // ending, or an empty path, gives an empty string.
  EXPECT_EQ(UnsentMark::PathFor(database), mark);
  EXPECT_EQ(UnsentMark::PathFor(folder / "notes.txt"), "");
  EXPECT_EQ(UnsentMark::PathFor(""), "");

  struct Case {
    const char* name;
    const char* content;  // null: no file
    bool setForProfile3;
  };
  // With no file the mark is unset. With a file, only a plain number naming a different profile
  // reads as unset. Anything else counts as set for profile 3: empty content, text, extra numbers,
  // a sign, or trailing padding.
  const Case cases[] = {
      {"missing", nullptr, false},
      {"names the active profile", "3\n", true},
      {"names it without a line break", "3", true},
      {"names another profile", "2\n", false},
      {"empty", "", true},
      {"not a number", "three\n", true},
      {"a number and more", "3 4\n", true},
      {"negative", "-3\n", true},
      {"too long to be ours", "3\n                                                  ", true},
  };
  UnsentMark unsent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's file is removed so that it cannot decide this case. The error from
    // unlink is ignored when there is no file.
    unlink(mark.c_str());
    if (c.content != nullptr) {
      ASSERT_TRUE(Platform::WriteFileAtomically(mark, c.content));
    }
    EXPECT_EQ(unsent.IsSet(database, 3), c.setForProfile3);
  }

  unlink(mark.c_str());
  EXPECT_TRUE(unsent.Set(database, 4));
  EXPECT_TRUE(unsent.IsSet(database, 4));
  // A new instance has no memory of the Set call, so this result can only come from the file.
  EXPECT_TRUE(UnsentMark().IsSet(database, 4)) << "another run reads the same file";
  unsent.Clear(database);
  EXPECT_FALSE(unsent.IsSet(database, 4));
  unsent.Clear(database);  // nothing to remove
  EXPECT_FALSE(unsent.IsSet(database, 4));
}

TEST(UnsentMark, ADatabaseCreatedNewTakesAnyOldMarkAway) {
  TempFolder data;
  ASSERT_EQ(mkdir((data / "db").c_str(), 0755), 0);
  const std::string database = ConfigStore::DatabasePath(data.Path(), u"M101");
  UnsentMark unsent;
  // The mark is written before the database exists, so the following OpenForDevice creates the
  // file and has to remove the mark.
  ASSERT_TRUE(unsent.Set(database, 1));
  ConfigStore store;
  ASSERT_TRUE(store.OpenForDevice(data.Path(), u"M101"));
  EXPECT_FALSE(unsent.IsSet(database, 1));

  // An existing database keeps its mark.
  ASSERT_TRUE(unsent.Set(database, 1));
  // Closing and opening again reaches a database that already exists, which must not touch the
  // mark.
  store.Close();
  ASSERT_TRUE(store.OpenForDevice(data.Path(), u"M101"));
  EXPECT_TRUE(unsent.IsSet(database, 1));
}

TEST(UnsentMark, AFolderThatCannotBeWrittenKeepsTheMarkForThisRun) {
  // Without privileges, mode 0500 on the folder really stops writes. That makes both Clear and Set
  // fail to change the file.
  TestSupport::RunWithoutPrivileges([] {
    TempFolder folder;
    const std::string database = folder / "M101_data.db";
    ASSERT_TRUE(Platform::WriteFileAtomically(UnsentMark::PathFor(database), "1\n"));
    ASSERT_EQ(chmod(folder.Path().c_str(), 0500), 0);

    UnsentMark unsent;
    // The file stays, but this run knows the mark is gone.
    unsent.Clear(database);
    EXPECT_FALSE(unsent.IsSet(database, 1));
    // Nor can a new mark be written: it holds in memory.
    EXPECT_FALSE(unsent.Set(database, 2));
    // The in-memory profile 2 takes precedence over the 1 that is still in the file.
    EXPECT_TRUE(unsent.IsSet(database, 2));
    EXPECT_FALSE(unsent.IsSet(database, 1));
    // Write permission is restored so the temporary folder's contents can be removed afterwards.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0700), 0);
  });
}

}  // namespace
