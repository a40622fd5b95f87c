#pragma once

// Internal to libNuvex: the process's fonts for text drawing.

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <mutex>
#include <set>
#include <string>

namespace Nuvex {

// One fontconfig configuration and one pango font map for the whole
// process, made at first use: the system's fonts, the toolkit's font file
// and the toolkit's family aliases. Pango objects are not thread-safe, so
// every use of Context() and of the layouts made from it happens while the
// caller holds Lock().
class FontSystem {
 public:
  static FontSystem& Instance();

  std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(mutex_); }

  // The context text layouts are made from. Null when fontconfig could not
  // be set up at all; text is then not drawn (and measures 0).
  PangoContext* Context() const { return context_; }

  // Whether `family` names an installed or added font or one of the
  // toolkit's aliases. Caller holds Lock().
  bool HasFamily(const std::string& family) const;
  // Adds a font file; returns `preferred` when the file has a family of
  // that name, else its first family, or "" when it is no font. Caller
  // holds Lock().
  std::string AddFontFile(const std::string& path, const std::string& preferred);

  // The family drawn when a font names none: the toolkit's default.
  static std::string DefaultFamily();

 private:
  FontSystem();
  ~FontSystem();  // at exit: no text may be drawn from static destructors

  std::mutex mutex_;
  FcConfig* config_ = nullptr;
  PangoFontMap* fontMap_ = nullptr;
  PangoContext* context_ = nullptr;
  std::set<std::string> addedFiles_;
};

}  // namespace Nuvex
