#pragma once

#include <string>

#include "toolkit/core/CString.h"

namespace Zorvane {

class ConfigStore;

// Profile files: a profile's button assignments, lighting modes (models with
// lighting), DPI stages 0 to 4 with the DPI selection keys, and seven
// performance keys, as XML.
class ProfileExchange {
 public:
  // `hasLighting`: the selected model has lighting, so its rows are carried.
  ProfileExchange(ConfigStore& store, bool hasLighting) : store_(store), hasLighting_(hasLighting) {}

  // Writes `profile` to `path` (every section from that profile, named with
  // its display name). False when the file could not be written.
  bool ExportProfile(int profile, const std::string& path);

  // Applies the file at `path` to `currentProfile` as one transaction: a file
  // that cannot be read changes nothing, and a write that fails half-way
  // undoes the whole import. Button assignments are replaced only when the
  // file has a button section. A value that reaches the mouse (DPI and
  // performance keys, lighting levels and colours, the active lighting mode)
  // is taken only when it is one the program could have written itself
  // (ConfigRanges, and a mode the profile has); otherwise the stored value
  // stays. Returns whether the profile was changed; the caller then has the
  // mouse written (the store knows nothing of the device).
  bool ImportProfile(int currentProfile, const std::string& path);

 private:
  ConfigStore& store_;
  bool hasLighting_;
};

}  // namespace Zorvane
