/*
 * Keeps the clipboard text in one process-wide Store whose mutex every call takes, so calls from
 * different threads run one at a time. The text is optional, so a cleared clipboard differs from
 * one holding an empty string.
 */
#include "toolkit/core/Clipboard.h"

#include <mutex>
#include <optional>

namespace Nuvex {
namespace {

struct Store {
  std::mutex lock;
  std::optional<CString> text;
  std::uint64_t served = 0;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

bool Clipboard::SetText(const CString& text) {
  Store& store = TheStore();
  std::lock_guard guard(store.lock);
  // A copy of its own: the caller's string is shared, not frozen.
  store.text = CString(text.View());
  return true;
}

bool Clipboard::SetUtf8Text(std::string_view utf8) {
  return SetText(CString::FromUtf8(utf8));
}

bool Clipboard::GetText(CString* text) {
  Store& store = TheStore();
  std::lock_guard guard(store.lock);
  if (!store.text) {
    if (text != nullptr) *text = CString();
    return false;
  }
  if (text != nullptr) *text = CString(store.text->View());
  // Counts only successful reads, including those with a null text; Clear leaves the count as it
  // is.
  ++store.served;
  return true;
}

void Clipboard::Clear() {
  Store& store = TheStore();
  std::lock_guard guard(store.lock);
  store.text.reset();
}

std::uint64_t Clipboard::PastesServed() {
  Store& store = TheStore();
  std::lock_guard guard(store.lock);
  return store.served;
}

}  // namespace Nuvex
