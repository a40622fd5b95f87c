/*
 * Validating setters for the shadow settings. Each setter checks its argument against the class's
 * limits and either stores it and returns 1, or returns 0 and keeps the old value. The two image
 * forms clear each other.
 */
#include "toolkit/core/MShadow.h"

namespace Nuvex {
namespace {
// This is the shared bound for the size and both offsets. It is inclusive, so 35 and -35 pass
// while 36 is refused.
bool InRange(int v) {
  return v >= -MShadow::kMaxOffset && v <= MShadow::kMaxOffset;
}
}  // namespace

int MShadow::SetSize(int size) {
  if (!InRange(size)) return 0;
  size_ = size;
  return 1;
}

int MShadow::SetSharpness(UINT sharpness) {
  if (sharpness > kMaxSharpness) return 0;
  sharpness_ = sharpness;
  return 1;
}

int MShadow::SetDarkness(UINT darkness) {
  if (darkness > kMaxDarkness) return 0;
  darkness_ = darkness;
  return 1;
}

int MShadow::SetPosition(int x, int y) {
  // Both coordinates are checked before either is stored, so (5, 40) leaves the old offset whole.
  if (!InRange(x) || !InRange(y)) return 0;
  offset_ = CPoint{x, y};
  return 1;
}

int MShadow::SetColor(COLORREF color) {
  color_ = color;
  return 1;
}

int MShadow::SetImage(const char16_t* file) {
  if (file == nullptr) return 0;
  imageFile_ = file;
  imageResource_ = 0;
  return 1;
}

int MShadow::SetImage(UINT resourceId) {
  imageResource_ = resourceId;
  imageFile_ = CString();
  return 1;
}

int MShadow::SetShadowCorner(CRect corner) {
  corner_ = corner;
  return 1;
}

int MShadow::CopyShadow(const MShadow* other) {
  if (other == nullptr) return 0;
  *this = *other;
  return 1;
}

}  // namespace Nuvex
