/*
 * Read narrows the node's mixed report stream to the vendor collection's input reports. The loop
 * sits in the static ReadFiltered, so it can run over any raw reader and scratch buffer.
 */
#include "app/device/HidrawHandle.h"

#include <algorithm>
#include <utility>

namespace Zorvane {

HidrawHandle::HidrawHandle(Platform::HidrawNode node, const HidVendorReports& reports)
    : node_(std::move(node)), reports_(reports) {}

int HidrawHandle::Write(const std::uint8_t* data, std::size_t length) {
  return node_.Write(data, length);
}

int HidrawHandle::Read(std::uint8_t* data, std::size_t length) {
  if (data == nullptr || length == 0) return -1;
  return ReadFiltered(
      reports_, [this](std::uint8_t* buffer, std::size_t size) { return node_.Read(buffer, size); }, scratch_,
      std::span(data, length));
}

int HidrawHandle::ReadFiltered(const HidVendorReports& reports, const RawRead& read, std::span<std::uint8_t> scratch,
                               std::span<std::uint8_t> out) {
  for (int looked = 0; looked < kQueuedReports; ++looked) {
    const int got = read(scratch.data(), scratch.size());
    // An error from the node becomes -1 and an empty queue 0, as HidHandle::Read promises; neither
    // is retried.
    if (got <= 0) return got < 0 ? -1 : 0;
    const std::size_t delivered =
        reports.Deliver(scratch.first(std::min(static_cast<std::size_t>(got), scratch.size())), out);
    if (delivered > 0) return static_cast<int>(delivered);
  }
  // Every report looked at belonged to another collection, so this returns 0 as if nothing were
  // waiting, and the caller polls again.
  return 0;
}

}  // namespace Zorvane
