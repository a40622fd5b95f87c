#pragma once

#include <cstdint>
#include <vector>

#include "app/config/StoreRecords.h"
#include "app/device/DeviceManager.h"
#include "app/device/DeviceServices.h"

namespace Zorvane {

// Keeps the mouse holding the active profile. The store is written first and
// the mouse afterwards, so a change made while the mouse does not answer
// would be overwritten by the next read-back; instead the model is marked
// "unsent" (UnsentMark) and the read-back writes the profile to the mouse.
//
// The sends say whether the mouse answered every report. Runs on the device
// worker (the exit's mark on the UI thread once the worker is stopping).
class ProfileSync {
 public:
  // The codes of work that changes the mouse's settings.
  static bool IsWriteCode(int code);

  explicit ProfileSync(const DeviceServices& services);

  // One parameter of the store's profile (codes 10..18; other codes send
  // nothing and count as answered).
  bool SendParameter(int code, int profile);
  bool SendKeyTable(int profile, const std::vector<MacroRecord>& macrosOnDevice);
  // Parameters 10..18 in order, then the key table; stops at the first report
  // the mouse leaves unanswered.
  bool WriteProfile(int profile);
  // Without a device of the current model nothing is sent: false.
  bool Send(Report report, bool replyExpected);

  // The current model's mouse answers: its cable is there or its dongle's
  // link is up, and its last read-back did not fail.
  bool MouseAnswers() const;
  // The mouse may not hold `profile`: the next read-back writes it whole.
  void MarkUnsent(int profile);
  void ClearUnsent();
  bool IsUnsent(int activeProfile) const;

 private:
  const DeviceServices& s_;
};

}  // namespace Zorvane
