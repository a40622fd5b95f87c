#pragma once

#include "toolkit/core/CString.h"

namespace Nuvex {

// A font family the toolkit can draw with, as handed out by FontRegistry:
// the family name fontconfig resolves (an installed family, one the toolkit
// added from a file, or one of the toolkit's aliases such as "Segoe UI").
class MFontFamily {
 public:
  explicit MFontFamily(CString name) : name_(std::move(name)) {}
  const CString& GetFamilyName() const { return name_; }

 private:
  CString name_;
};

}  // namespace Nuvex
