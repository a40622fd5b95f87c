#pragma once

#include <string>

#include "app/config/ConfigStore.h"

// A model file with its four profiles in a fresh folder under /tmp, removed
// afterwards, for benchmarks that need a real store.
class BenchStore {
 public:
  BenchStore();
  ~BenchStore();
  BenchStore(const BenchStore&) = delete;
  BenchStore& operator=(const BenchStore&) = delete;

  bool Ok() const { return ok_; }

  Zorvane::ConfigStore store;

 private:
  std::string folder_;
  bool ok_ = false;
};
