#pragma once

#include <functional>

#include "app/device/DeviceEvents.h"
#include "app/device/DeviceReadBack.h"
#include "app/device/DeviceServices.h"
#include "app/device/HostActions.h"
#include "app/device/ProfileSync.h"

namespace Zorvane {

class TextSink;

// The work of every task code, installed into the device worker's table,
// and the event poll as its idle work. Every task reads the current profile
// once at its start and uses it throughout.
//
//  code  work
//   1    nothing when already read back or no device; else R, marking it done
//   2    wait, re-enumerate; stop without a device; R; then the work of 1
//   3    wait, re-enumerate; stop without a device; R
//   4    without a device nothing; else profiles, DPI and performance pages,
//        read back, all pages; then in every case the wait dialog closes
//   5    key, DPI, performance and lighting pages; parameters 10..18 in
//        order, then the key table; with lighting a pause
//   6    the macro memory, piece by piece, then the key table built against
//        the very image just sent (a macro's position changes whenever any
//        macro before it changes, so the two always go together)
//   7    the key table
//  10-18 one parameter (DPI, report rate, sensor, button response, scroll,
//        lift-off, high-speed, sleep times, move wake-up)
//  22    page flags 4: reload the lighting page; else flags 2: DPI reset
//  23    window disabled, factory reset, wait, profiles, read back, pages,
//        wait dialog closed, window enabled again
//  9,24  no work (lighting lives in the store only)
//
// R: profiles loaded; read back; on success every page redrawn.
class DeviceTasks {
 public:
  DeviceTasks(const DeviceServices& services, TextSink& text);

  // Fills the worker's table and idle work; before the worker starts.
  void Install();

  DeviceReadBack& ReadBack() { return readBack_; }
  DeviceEvents& Events() { return events_; }

  // The work of each code, as the worker runs it.
  void InitialReadBack();
  void DeviceArrived();
  void DeviceRemoved();
  void ModelSwitched();
  void WriteAll();
  void WriteMacros();
  void WriteKeys();
  // Codes 10..18; other codes send nothing.
  void WriteParameter(int code);
  void PageReset();
  void FactoryReset();

  // At exit, with the worker stopping: write codes it will not carry out
  // leave the model marked unsent, so the next start writes the profile.
  void MarkQueuedWrites();

 private:
  // Sequence R; false when the read-back failed.
  bool ReadBackWithRefresh();
  // Runs `send` when the mouse answers; when it does not, or `send` reports
  // a report left unanswered, marks the model unsent for `profile`. True
  // when everything reached the mouse.
  bool Write(int profile, const std::function<bool()>& send);

  DeviceServices s_;
  HostActions actions_;
  ProfileSync sync_;
  DeviceReadBack readBack_;
  DeviceEvents events_;
};

}  // namespace Zorvane
