#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "app/config/SupportedDevice.h"
#include "app/device/DeviceRecord.h"
#include "app/device/HidBackend.h"
#include "app/device/WakeSources.h"

namespace Zorvane {

using Report = std::array<std::uint8_t, kReportLength>;

// The device layer: which USB identities belong to supported models, the open
// vendor interfaces (one record each), and sending and receiving reports.
//
// Records are rebuilt by every enumeration. The active handle - the record
// reports go to - is the first wired record of the current type, else its
// first dongle record if that one's mouse is linked; it is cached until the
// current type or the records change.
//
// Threads: device I/O (enumeration, send, poll) is serialised by one lock, so
// the worker and the pairing dialog's thread can never use a device at the
// same time; the record list has a lock of its own that is held only briefly,
// so the UI thread's look-ups never wait for a device.
//
// Waits: nothing here sleeps for a period. A reply wait polls the handle's
// descriptor up to its deadline, and every wait also polls the calling
// thread's stop descriptor (CThreadBasic::CurrentStopDescriptor): once the
// thread is told to stop, waits end at once and the calls in progress fail
// quickly (the status query is not retried, a reply counts as not received).
// Calls from other threads wait their full time.
class DeviceManager {
 public:
  // The waits of the protocol, as deadlines; tests shorten them.
  struct Timing {
    int statusAttempts = 10;  // first status query: writes
    // How long a reply is waited for: the ten reads of 100 ms with 10 ms
    // between them that the mice were built against.
    int replyWaitMs = 1100;
    int failedAttemptSleepMs = 20;  // between two status query attempts
  };

  // The manager of the program, on the backend chosen at start-up. Install
  // must run once before the first Instance().
  static void Install(std::unique_ptr<HidBackend> backend);
  static DeviceManager& Instance();

  explicit DeviceManager(std::unique_ptr<HidBackend> backend);
  DeviceManager(std::unique_ptr<HidBackend> backend, Timing timing);
  ~DeviceManager();
  DeviceManager(const DeviceManager&) = delete;
  DeviceManager& operator=(const DeviceManager&) = delete;

  void RegisterSupported(const SupportedDevice& device);
  void ClearSupported();
  std::vector<SupportedDevice> Supported() const;

  // Closes every record; nothing while not opened.
  void CloseAll();
  // Opens every supported vendor interface present and asks each for its
  // status once; a device that never answers holds the caller ~11 s (unless
  // the calling thread is told to stop).
  void EnumerateDevice();
  void SetOpened(bool opened);
  bool IsOpened() const;
  // The whole re-enumeration: active handle cleared, CloseAll, EnumerateDevice,
  // opened set.
  void Reenumerate();

  // Copies of the records (all when the current type is 0, else those of the
  // current type); false when there are none.
  bool GetDevices(std::vector<DeviceRecord>& records) const;
  void SetCurrentType(int devType);
  int GetCurrentType() const;
  void ClearActiveHandle();
  // 0: a wired record of the current type answers; 1: a dongle record does;
  // -1: neither.
  int GetCurrentDevMode() const;
  // Index of the record reports go to (cached), -1 when there is none.
  int ActiveRecord();
  // Index of the record with these identifiers and mode, -1 when none.
  int FindDevice(int vendorId, int productId, int devMode) const;
  void SetLinkState(int vendorId, int productId, int linkState);
  // The arrival test: whether the interface at `path` is a vendor interface.
  // Opens it on its own and never waits for device I/O in progress.
  bool IsVendorInterface(const std::string& path);

  // Writes `report` on the active record and, when a reply is expected,
  // waits up to 1.1 s for one; the reply (or, without one, the request)
  // ends up in `report`. Event and dongle link reports that arrive while
  // waiting are kept for the next poll, never taken for the reply. False
  // when not opened, without an active record, or when the last write or
  // read gave nothing.
  bool SendReport(Report& report, bool replyExpected);
  // The same on the record at `index` (of the full record list), whatever
  // the current type and link state; false as well for an index that is not
  // a record.
  bool SendReportTo(int index, Report& report, bool replyExpected);
  // Index of the first dongle record of the current model, -1 when none. A
  // dongle whose mouse was off when it was opened is found too: it is known
  // by its USB identity, since its record lost the device type.
  int DongleRecord() const;

  using ReportSink = std::function<void(const Report& report, int devType)>;
  // One sweep over the open records, taking at most one waiting report of
  // each without waiting: every report read is handed to `sink` (reports
  // kept back by SendReport first), with the sender's device type. Dongle
  // link reports also update the link state of the dongle's records. False
  // when not opened.
  bool PollReports(const ReportSink& sink);
  // Link reports of the current type's dongles only, those already waiting.
  void PollDongleLinks();
  // When PollReports has something to read: the descriptors of the open
  // handles (a handle whose read failed is left out: its device is gone and
  // would stay readable), or `ready` while kept reports wait. Any thread.
  WakeSources EventSources() const;

 private:
  struct OpenRecord {
    DeviceRecord record;
    std::unique_ptr<HidHandle> handle;
    std::atomic<bool> failed{false};  // a read failed: the device is gone
  };
  struct KeptReport {
    Report report;
    int devType;
  };

  void FirstStatusQuery(OpenRecord& open);
  // Waits for the reply to `request` until the reply deadline; event and
  // link reports read meanwhile are kept aside, anything else is dropped.
  // Returns the reply's bytes, 0 when none came.
  int WaitReply(OpenRecord& open, const Report& request, Report& reply);
  // One report, read or waited for until `deadline`; a failed read marks the
  // record.
  int ReadOne(OpenRecord& open, Report& read, std::size_t length, Platform::WaitDeadline deadline);
  // Keeps an event or link report for the next poll.
  void Keep(const Report& report, int devType);
  // Write and reply wait on one record; the caller holds io_.
  bool Exchange(OpenRecord& open, Report& report, bool replyExpected);
  void ApplyLinkReport(const Report& report, const DeviceRecord& sender);

  const std::unique_ptr<HidBackend> backend_;
  const Timing timing_;
  bool backendReady_ = false;  // guarded by io_

  mutable std::recursive_mutex io_;  // device I/O, one caller at a time
  mutable std::mutex state_;         // everything below; held briefly
  std::vector<std::unique_ptr<OpenRecord>> records_;
  std::vector<SupportedDevice> supported_;
  std::deque<KeptReport> kept_;
  bool opened_ = false;
  int currentType_ = 0;
  int activeRecord_ = -1;  // cached; -1 not yet chosen
  bool activeChosen_ = false;
};

}  // namespace Zorvane
