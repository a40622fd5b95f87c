#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "toolkit/core/CString.h"
#include "toolkit/core/MFontFamily.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// The font families of a window, by the name controls ask for.
//
// The toolkit ships "Open Sans Semibold" as a file in
// "<program folder>/fonts/" and adds it to its own fontconfig configuration
// at the first text it draws, so it is found without being installed. That
// configuration also maps "Segoe UI" to Open Sans and "黑体"/"SimHei" to
// WenQuanYi Micro Hei, the families the program names.
//
// Thread rule: any thread may ask (the registry has its own lock). Families
// stay at their addresses until ClearTempFont, which only the window's owner
// calls during teardown.
class NUVEX_API FontRegistry {
 public:
  // The id under which the toolkit's own font is asked for.
  static constexpr unsigned kToolkitFontId = 106;

  FontRegistry();
  ~FontRegistry();
  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

  // The cached family for `name`, else the installed family or alias of
  // that name (then cached), else null.
  const MFontFamily* FindTempFont(const CString& name);
  // Adds a font file to the toolkit's fonts and caches its family under
  // `name`: the family called `name` when the file has one, else the file's
  // first family. Null when the file is no font fontconfig reads.
  const MFontFamily* AddTempFont(const CString& name, const CString& file);
  // The same with the toolkit's own font (kToolkitFontId); null for any
  // other id.
  const MFontFamily* AddTempFont(const CString& name, unsigned resourceId);
  // Forgets every cached family; pointers handed out become invalid. Fonts
  // added from files stay available to the process.
  void ClearTempFont();

  // "<program folder>/fonts/OpenSans-Semibold.ttf".
  static CString ToolkitFontFile();

 private:
  std::mutex lock_;
  std::map<CString, std::unique_ptr<MFontFamily>> families_;
  std::vector<std::unique_ptr<MFontFamily>> retired_;  // replaced by a later AddTempFont
};

}  // namespace Nuvex
