#pragma once

#include <map>
#include <mutex>
#include <string>

namespace Zorvane {

// The mark "the mouse may not hold the active profile", one per model: a
// change was stored while the mouse did not answer, so the next time it
// answers the store is written to the mouse instead of read from it. Kept
// beside the model's database ("<key>_data.db" -> "<key>_unsent"), holding
// the id of the profile that was active when it was set, so it survives a
// restart. Each call names the model by its database path.
//
// Reading: no file, or a file naming another profile, is no mark; a file
// that cannot be read or makes no sense is a mark (writing the profile once
// more costs no more than a profile switch). A file that cannot be written
// or removed leaves the mark's state in memory for the rest of the run.
//
// Any thread.
class UnsentMark {
 public:
  // The mark file of the database at `databasePath`; empty when the path
  // does not name a model database.
  static std::string PathFor(const std::string& databasePath);

  // Sets the mark for `profile`. False when the file could not be written:
  // the mark then holds in memory only.
  bool Set(const std::string& databasePath, int profile);
  void Clear(const std::string& databasePath);
  bool IsSet(const std::string& databasePath, int activeProfile) const;
  // A database created new holds defaults the mouse must not take: any mark
  // of it goes. Called by the store.
  static void RemoveFile(const std::string& databasePath);

 private:
  struct Held {
    bool set = false;
    int profile = 0;
  };

  mutable std::mutex mutex_;
  // Models whose file could not be changed: their state for this run.
  std::map<std::string, Held> held_;
};

}  // namespace Zorvane
