#pragma once

#include <ostream>

#include "toolkit/core/CString.h"

namespace Nuvex {

// Failure messages show the text as UTF-8. Found by GoogleTest through
// argument-dependent lookup.
inline void PrintTo(const CString& s, std::ostream* os) {
  *os << '"' << s.ToUtf8() << '"';
}

}  // namespace Nuvex
