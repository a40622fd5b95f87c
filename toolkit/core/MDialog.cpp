#include "toolkit/core/MDialog.h"

namespace Nuvex {
namespace {
constexpr char16_t kClassName[] = u"MDialog";
}  // namespace

MDialog::MDialog() = default;

const char16_t* MDialog::GetClassNameW() {
  return kClassName;
}

void MDialog::OnMinimize() {
  ShowWindow(Platform::SW_MINIMIZE);
}

void MDialog::OnMaximize() {
  ShowWindow(IsZoomed() ? Platform::SW_RESTORE : Platform::SW_MAXIMIZE);
}

}  // namespace Nuvex
