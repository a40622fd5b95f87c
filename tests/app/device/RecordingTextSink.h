/*
 * A TextSink for tests that keeps every UTF-8 string passed to Type. A mutex guards it, so typing
 * threads and test reads may overlap, and Type always reports success.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "app/device/TextSink.h"

namespace TestSupport {

// Keeps the snippets it is asked to type.
class RecordingTextSink : public Zorvane::TextSink {
 public:
  bool Type(const std::string& utf8) override {
    std::lock_guard lock(mutex_);
    typed_.push_back(utf8);
    return true;
  }
  // Returns a copy taken under the lock, so callers never see the list change while they use it.
  std::vector<std::string> Typed() const {
    std::lock_guard lock(mutex_);
    return typed_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> typed_;
};

}  // namespace TestSupport
