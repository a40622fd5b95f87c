#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/core/CString.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// The desktop's clipboard (CLIPBOARD) as the program sees it: one per
// process, inside the toolkit. Text edits copy to and paste from it, and
// the program's own uses go through it too.
//
// For now the content is kept in the process (on the headless display and
// on X11 alike); ownership of the X selection will come behind this same
// interface, so callers do not change: GetText will then ask another
// program's owner and wait at most a second for it.
//
// Thread rule: any thread; every call is serialised.
class NUVEX_API Clipboard {
 public:
  Clipboard() = delete;

  // Makes `text` the clipboard's content. False when the clipboard cannot
  // be had (never for the in-process clipboard).
  static bool SetText(const CString& text);
  // Text that arrives as UTF-8 bytes (another program's): malformed bytes
  // become U+FFFD, one per bad sequence.
  static bool SetUtf8Text(std::string_view utf8);
  // The clipboard's text into `text`. False, with `text` emptied, when the
  // clipboard holds no text (nothing copied yet, or it was cleared).
  static bool GetText(CString* text);
  // Empties the clipboard.
  static void Clear();
  // How many times GetText handed out text set here: a program that puts
  // text on the clipboard for someone else can tell it was taken.
  static std::uint64_t PastesServed();
};

}  // namespace Nuvex
