#pragma once

#include <memory>

#include "app/ui/WaitDlg.h"

namespace Zorvane {

// The main window's one wait dialog, and which task's end may close it.
//
// Arm(task) records the code of the task the dialog waits for; only that
// task's close counts, and only while a dialog for it is open or about to
// open: a close that comes before the modal loop starts is kept and ends the
// dialog at once. Every other close (another task's, one while nothing is
// armed) is dropped, and so is any WM_CLOSE from elsewhere while armed, so
// a device change during the wait leaves it up. The dialog's end disarms.
//
// UI thread only; the device work reaches Close through the window's queue.
class WaitKeeper {
 public:
  WaitKeeper() = default;
  WaitKeeper(const WaitKeeper&) = delete;
  WaitKeeper& operator=(const WaitKeeper&) = delete;
  ~WaitKeeper();

  void Arm(int task);
  void Close(int task);
  // Destroys a wait dialog still open, then shows a new one owned by
  // `owner` modally until it closes. Returns at once when the armed close
  // already came.
  void ShowWait(Nuvex::HWND owner);

  int ArmedTask() const { return armedTask_; }
  // The dialog on show, null when none.
  WaitDlg* Current() const { return dialog_.get(); }

 private:
  void Disarm();

  int armedTask_ = 0;
  bool closeArrived_ = false;
  std::shared_ptr<WaitDlg> dialog_;
};

}  // namespace Zorvane
