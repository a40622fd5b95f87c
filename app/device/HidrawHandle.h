#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "app/device/HidBackend.h"
#include "app/device/HidVendorReports.h"
#include "platform/HidrawNode.h"

namespace Zorvane {

// An interface opened on its hidraw node, reading only its vendor
// collection's input reports. Closes the node when it goes.
class HidrawHandle final : public HidHandle {
 public:
  // `reports` must be usable.
  HidrawHandle(Platform::HidrawNode node, const HidVendorReports& reports);

  int Write(const std::uint8_t* data, std::size_t length) override;
  // Reports of the interface's other collections are dropped; at most
  // kQueuedReports of them are looked through per call, so a node flooded
  // with mouse reports cannot hold the caller.
  int Read(std::uint8_t* data, std::size_t length) override;
  int PollDescriptor() const override { return node_.Fd(); }
  int OutputReportLength() const override { return reports_.OutputReportLength(); }
  int InputReportLength() const override { return reports_.InputReportLength(); }

  // One raw read from the node into the buffer, without waiting: bytes read,
  // 0 when nothing is queued, < 0 on error.
  using RawRead = std::function<int(std::uint8_t* buffer, std::size_t length)>;
  // Read's loop over `read`, with `scratch` for the raw reports.
  static int ReadFiltered(const HidVendorReports& reports, const RawRead& read, std::span<std::uint8_t> scratch,
                          std::span<std::uint8_t> out);
  // Reports looked through per read: a hidraw reader's queue holds this many.
  static constexpr int kQueuedReports = 64;

 private:
  Platform::HidrawNode node_;
  HidVendorReports reports_;
  // Other collections' reports may be longer; what they hold beyond this is
  // not needed to drop them.
  std::array<std::uint8_t, 256> scratch_{};
};

}  // namespace Zorvane
