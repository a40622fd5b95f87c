#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

#include "app/device/DeviceManager.h"
#include "app/device/DeviceNotice.h"
#include "app/device/TaskQueue.h"
#include "platform/ThreadBase.h"

namespace Zorvane {

class DeviceUiHost;
class DeviceWorker;

// The pairing dialog's device work, on a thread of its own. The dialog owns
// one for as long as it is open: Begin when it opens, End when it closes.
// Neither waits for a device: the thread does the waiting and reports back
// through completions posted to the dialog's UI thread.
//
// While it runs the main device worker is paused, so the two never use the
// device layer at once. The thread first pauses the worker (waiting out a
// pass that is running), then makes a pass at once and every two seconds:
//
//   200  re-enumerate; pairing command (parameter 0x09) to the current
//        model's dongle - straight to its record, since a dongle whose mouse
//        is off has no active handle - else, with only a cable, to the
//        active record
//   100  (a dongle interface arrived) re-enumerate; success when a dongle's
//        mouse answers
//   none while a dongle of the current model is open: one event poll;
//        success on a link event that marks a newly paired mouse
//
// Told to end, it finishes its pass, re-enumerates, then lets the main
// worker go on - codes queued meanwhile first - and queues a re-enumeration
// with read-back behind them. The records are renewed here, not first by
// the worker, so the kept codes reach a mouse that has just linked instead
// of being lost before the read-back overwrites the user's change.
//
// Success is shown through DeviceUiHost::ShowPairingSuccess.
class DonglePairing : public Platform::CThreadBasic {
 public:
  static constexpr int kStartPairing = 200;
  static constexpr int kDongleArrived = 100;

  using Completion = std::function<void()>;
  // Hands a completion to the UI thread (the dialog's UiThreadQueue::Post).
  using PostToUi = std::function<void(Completion)>;

  struct Timing {
    int intervalMs = 2000;  // between passes
    int settleMs = 100;     // before each re-enumeration
  };

  DonglePairing(DeviceManager& manager, DeviceWorker& worker, DeviceUiHost& host, PostToUi post);
  DonglePairing(DeviceManager& manager, DeviceWorker& worker, DeviceUiHost& host, PostToUi post, Timing timing);
  // Ends the work as End() does and waits for it; posts nothing more.
  ~DonglePairing() override;

  // UI thread; returns at once. Starts the thread, which pauses the main
  // worker, sends the pairing command and posts `onStarted` (unless End came
  // first). False when a pairing runs, or the last one is still ending.
  bool Begin(Completion onStarted = nullptr);
  // UI thread; returns at once. Tells the thread to end; once its pass is
  // over and the main worker goes on again, `onEnded` is posted. Nothing
  // when not begun.
  void End(Completion onEnded = nullptr);

  // UI thread. A device notice seen by the dialog: an arriving dongle
  // interface ("MI_01" in its path) is looked at on the next pass.
  void OnDeviceNotice(const DeviceNotice& notice);

 protected:
  void ThreadBody() override;

 private:
  // Waits `ms` milliseconds; false at once when the pairing is ending.
  bool WaitUnlessEnding(int ms);
  bool Ending();
  void Post(Completion completion);
  void RunPass();
  void StartPairing();
  void DongleArrived();
  void WatchForLink();

  DeviceManager& manager_;
  DeviceWorker& worker_;
  DeviceUiHost& host_;
  const PostToUi post_;
  const Timing timing_;
  TaskQueue tasks_;
  bool begun_ = false;  // UI thread only

  std::mutex mutex_;  // guards everything below
  std::condition_variable wake_;
  bool ending_ = false;
  bool bodyOver_ = false;  // the thread has done its end work
  Completion onStarted_;
  Completion onEnded_;
};

}  // namespace Zorvane
