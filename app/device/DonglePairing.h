#pragma once

#include "app/device/DeviceManager.h"
#include "app/device/DeviceNotice.h"
#include "app/device/TaskQueue.h"
#include "app/shell/CThreadBasic.h"

namespace Zorvane {

class DeviceUiHost;
class DeviceWorker;

// The pairing dialog's device work, on a thread of its own. The dialog owns
// one for as long as it is open: Begin when it opens, End when it closes.
//
// While it runs the main device worker is paused, so the two never use the
// device layer at once. Each pass (every two seconds):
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
// Success is shown through DeviceUiHost::ShowPairingSuccess.
class DonglePairing : public CThreadBasic {
 public:
  static constexpr int kStartPairing = 200;
  static constexpr int kDongleArrived = 100;

  struct Timing {
    int intervalMs = 2000;  // between passes
    int settleMs = 100;     // before each re-enumeration
  };

  DonglePairing(DeviceManager& manager, DeviceWorker& worker, DeviceUiHost& host);
  DonglePairing(DeviceManager& manager, DeviceWorker& worker, DeviceUiHost& host, Timing timing);
  // Ends the work as End() does.
  ~DonglePairing() override;

  // UI thread. Pauses the main worker (waiting for its pass to end), queues
  // the pairing command and starts the thread. False when it runs already.
  bool Begin();
  // UI thread. Stops the thread and waits for it to end, re-enumerates, then
  // lets the main worker go on - codes queued meanwhile first - and queues a
  // re-enumeration with read-back behind them. The records are renewed here,
  // not first by the worker, so the kept codes reach a mouse that has just
  // linked instead of being lost before the read-back overwrites the user's
  // change; it costs the caller one enumeration (milliseconds per answering
  // device). Nothing when not begun.
  void End();

  // UI thread. A device notice seen by the dialog: an arriving dongle
  // interface ("MI_01" in its path) is looked at on the next pass.
  void OnDeviceNotice(const DeviceNotice& notice);

 protected:
  void ThreadBody() override;

 private:
  void StartPairing();
  void DongleArrived();
  void WatchForLink();

  DeviceManager& manager_;
  DeviceWorker& worker_;
  DeviceUiHost& host_;
  const Timing timing_;
  TaskQueue tasks_;
  bool begun_ = false;  // UI thread only
};

}  // namespace Zorvane
