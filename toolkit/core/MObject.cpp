/*
 * Default behaviour for every owner of controls: no class names, and two upward calls that ignore
 * what they get and return 0.
 */
#include "toolkit/core/MObject.h"

#include <string_view>

namespace Nuvex {

MObject::~MObject() = default;

int MObject::IsClass(const char16_t* name) {
  const char16_t* own = GetClassNameW();
  // When either name is null, only two nulls match; otherwise the names are compared by content,
  // not by pointer.
  if (own == nullptr || name == nullptr) return own == name ? 1 : 0;
  return std::u16string_view(own) == std::u16string_view(name) ? 1 : 0;
}

const char16_t* MObject::GetClassNameW() {
  return nullptr;
}
const char16_t* MObject::GetObjectClass() {
  return nullptr;
}
const char16_t* MObject::BaseObjectClassName() {
  return nullptr;
}
LRESULT MObject::OnBaseMessage(UINT, UINT, WPARAM, LPARAM) {
  return 0;
}
LRESULT MObject::OnControlUpdate(CRect, BOOL, MControl*) {
  return 0;
}

}  // namespace Nuvex
