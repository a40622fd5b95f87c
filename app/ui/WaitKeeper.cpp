#include "app/ui/WaitKeeper.h"

namespace Zorvane {

WaitKeeper::~WaitKeeper() {
  if (dialog_) dialog_->DestroyWindow();
}

void WaitKeeper::Arm(int task) {
  armedTask_ = task;
  closeArrived_ = false;
}

void WaitKeeper::Disarm() {
  armedTask_ = 0;
  closeArrived_ = false;
}

void WaitKeeper::Close(int task) {
  if (armedTask_ == 0 || task != armedTask_) return;
  if (dialog_) {
    dialog_->End();
  } else {
    closeArrived_ = true;
  }
}

void WaitKeeper::ShowWait(Nuvex::HWND owner) {
  // At most one: the old one's modal loop ends as soon as this one's does.
  if (dialog_) dialog_->DestroyWindow();
  dialog_.reset();
  if (armedTask_ != 0 && closeArrived_) {
    Disarm();
    return;
  }
  // Kept alive here: a later ShowWait may replace dialog_ while this one's
  // loop is still on the stack.
  auto dialog = std::make_shared<WaitDlg>();
  dialog->SetHeld(armedTask_ != 0);
  if (!dialog->Open(owner)) {
    Disarm();
    return;
  }
  dialog_ = dialog;
  dialog->RunModal();
  dialog->DestroyWindow();
  if (dialog_ == dialog) {
    dialog_.reset();
    Disarm();
  }
}

}  // namespace Zorvane
