/*
 * Creates a private folder under /tmp with a "db" subfolder and opens a "Bench" store there. Ok()
 * is true only if every step succeeds and LoadProfiles returns 1.
 */
#include "BenchStore.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

BenchStore::BenchStore() {
  char pattern[] = "/tmp/zorvane-bench-XXXXXX";
  if (mkdtemp(pattern)) folder_ = pattern;
  // The && chain stops at the first failing step, so no later step runs against a missing folder.
  ok_ = !folder_.empty() && mkdir((folder_ + "/db").c_str(), 0700) == 0 && store.OpenForDevice(folder_, u"Bench") &&
        store.LoadProfiles([](const Nuvex::CString&) {}) == 1;
}

BenchStore::~BenchStore() {
  // Closes the store before deleting the folder it lives in.
  store.Close();
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}
