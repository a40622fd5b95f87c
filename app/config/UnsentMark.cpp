/*
 * Keeps a per-model "unsent" mark as a small file beside the model's database, holding a profile
 * id and a line break. Set writes the file atomically, Clear unlinks it, and IsSet reads it. When
 * a write or an unlink fails, held_ keeps the wanted state under the database path. That entry
 * decides IsSet until a later Set or Clear on that file succeeds. mutex_ serialises the map
 * together with the file work.
 */
#include "app/config/UnsentMark.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/AtomicFile.h"

namespace Zorvane {
namespace {

constexpr std::string_view kDatabaseEnd = "_data.db";
constexpr std::string_view kMarkEnd = "_unsent";
// A profile id and a line break; anything longer is not ours.
constexpr std::size_t kMaxMarkBytes = 32;

enum class FileState { Missing, Names, Broken };

// Only a failed access with ENOENT is Missing. Any other access error falls through to the read.
// Broken covers an unreadable or oversized file, an empty one, trailing text, and a zero or
// negative id.
FileState ReadMark(const std::string& path, int* profile) {
  if (access(path.c_str(), F_OK) != 0 && errno == ENOENT) return FileState::Missing;
  std::string content;
  if (!Platform::ReadWholeFile(path, content, kMaxMarkBytes)) return FileState::Broken;
  while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.pop_back();
  const char* end = content.data() + content.size();
  auto [rest, error] = std::from_chars(content.data(), end, *profile);
  if (content.empty() || error != std::errc() || rest != end || *profile <= 0) return FileState::Broken;
  return FileState::Names;
}

}  // namespace

// For example, "/cfg/K1_data.db" gives "/cfg/K1_unsent". A path that does not end in "_data.db",
// or is only that suffix, gives an empty string.
std::string UnsentMark::PathFor(const std::string& databasePath) {
  if (databasePath.size() <= kDatabaseEnd.size() ||
      databasePath.compare(databasePath.size() - kDatabaseEnd.size(), kDatabaseEnd.size(), kDatabaseEnd) != 0)
    return {};
  return databasePath.substr(0, databasePath.size() - kDatabaseEnd.size()) + std::string(kMarkEnd);
}

bool UnsentMark::Set(const std::string& databasePath, int profile) {
  std::string path = PathFor(databasePath);
  if (path.empty()) return false;
  std::lock_guard lock(mutex_);
  if (Platform::WriteFileAtomically(path, std::to_string(profile) + "\n")) {
    held_.erase(databasePath);
    return true;
  }
  // The mark is kept in memory for this run, so IsSet still reports it for `profile`.
  held_[databasePath] = Held{true, profile};
  return false;
}

void UnsentMark::Clear(const std::string& databasePath) {
  std::string path = PathFor(databasePath);
  if (path.empty()) return;
  std::lock_guard lock(mutex_);
  // A file that is already gone counts as cleared.
  if (unlink(path.c_str()) == 0 || errno == ENOENT) {
    held_.erase(databasePath);
  } else {
    // A file we cannot remove would mark the model again at every start of
    // this run; the truth is kept here instead.
    held_[databasePath] = Held{false, 0};
  }
}

bool UnsentMark::IsSet(const std::string& databasePath, int activeProfile) const {
  std::string path = PathFor(databasePath);
  if (path.empty()) return false;
  std::lock_guard lock(mutex_);
  if (auto held = held_.find(databasePath); held != held_.end())
    return held->second.set && held->second.profile == activeProfile;
  int profile = 0;
  switch (ReadMark(path, &profile)) {
    case FileState::Missing:
      return false;
    case FileState::Names:
      return profile == activeProfile;
    case FileState::Broken:
      return true;
  }
  // Not reached after the switch above. It keeps the function's result defined as a mark.
  return true;
}

void UnsentMark::RemoveFile(const std::string& databasePath) {
  std::string path = PathFor(databasePath);
  if (!path.empty()) unlink(path.c_str());  // nothing there is the usual case
}

}  // namespace Zorvane
