#pragma once

namespace Zorvane {

// The waits of the device tasks, in milliseconds; tests shorten them. Every
// wait runs on the worker through DeviceWorker::Sleep, so a stop cuts it
// short.
struct TaskTiming {
  int arrivalSettleMs = 1000;  // before re-enumerating after an arrival: the system sets the interfaces up
  int removalSettleMs = 500;   // the same after a removal
  int modelSwitchMs = 100;     // after a model switch closed the wait dialog
  int lightingWriteMs = 1000;  // after writing a whole profile to a model with lighting
  int factoryResetMs = 3000;   // the mouse restoring its factory state
  int factoryShowMs = 1000;    // the refreshed pages shown before the wait dialog closes
  int factoryEnableMs = 1000;  // after the wait dialog closed, before the window takes input again
  int macroPieceMs = 10;       // after each piece of the macro memory
  int statusAttempts = 5;      // read-back status queries until the mouse reports its version
  int statusRetryMs = 20;      // between two of them
};

}  // namespace Zorvane
