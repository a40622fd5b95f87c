/*
 * Getters and setters for the mutex-guarded part of DeviceContext. Each copies its value under
 * mutex_, so a caller gets a whole StatusInfo or version string and never a reference into shared
 * state.
 */
#include "app/device/DeviceContext.h"

namespace Zorvane {

using Nuvex::CString;

StatusInfo DeviceContext::Status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void DeviceContext::SetStatus(const StatusInfo& status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

CString DeviceContext::MouseFwVersion() const {
  std::lock_guard lock(mutex_);
  return mouseFwVersion_;
}

void DeviceContext::SetMouseFwVersion(const CString& version) {
  std::lock_guard lock(mutex_);
  mouseFwVersion_ = version;
}

CString DeviceContext::DongleFwVersion() const {
  std::lock_guard lock(mutex_);
  return dongleFwVersion_;
}

void DeviceContext::SetDongleFwVersion(const CString& version) {
  std::lock_guard lock(mutex_);
  dongleFwVersion_ = version;
}

}  // namespace Zorvane
