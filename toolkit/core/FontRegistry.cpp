/*
 * Caches font families by the name controls ask for, filled either from families fontconfig
 * already knows (FindTempFont) or from font files it is handed (AddTempFont); the registry lock is
 * always taken before the font system's lock, and ClearTempFont drops both current and replaced
 * families.
 */
#include "toolkit/core/FontRegistry.h"

#include "platform/Paths.h"
#include "toolkit/core/internal/FontSystem.h"

namespace Nuvex {

FontRegistry::FontRegistry() = default;
FontRegistry::~FontRegistry() = default;

CString FontRegistry::ToolkitFontFile() {
  return CString::FromUtf8(Platform::ProgramFolder() + "/fonts/OpenSans-Semibold.ttf");
}

const MFontFamily* FontRegistry::FindTempFont(const CString& name) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = families_.find(name);
  if (found != families_.end()) return found->second.get();
  FontSystem& fonts = FontSystem::Instance();
  auto fontLock = fonts.Lock();
  // A name the font system lacks is not cached, so a later request looks again.
  if (!fonts.HasFamily(name.ToUtf8())) return nullptr;
  auto& slot = families_[name];
  slot = std::make_unique<MFontFamily>(name);
  return slot.get();
}

const MFontFamily* FontRegistry::AddTempFont(const CString& name, const CString& file) {
  std::lock_guard<std::mutex> hold(lock_);
  FontSystem& fonts = FontSystem::Instance();
  std::string family;
  {
    auto fontLock = fonts.Lock();
    family = fonts.AddFontFile(file.ToUtf8(), name.ToUtf8());
  }
  // An empty family means the file was not read as a font; the cache keeps whatever it already
  // held for the name.
  if (family.empty()) return nullptr;
  auto& slot = families_[name];
  // A family handed out earlier stays valid until ClearTempFont.
  if (slot) retired_.push_back(std::move(slot));
  slot = std::make_unique<MFontFamily>(CString::FromUtf8(family));
  return slot.get();
}

const MFontFamily* FontRegistry::AddTempFont(const CString& name, unsigned resourceId) {
  // Only the toolkit's own font has a resource id: 106 loads OpenSans-Semibold.ttf from the
  // program's fonts folder, any other id gives null.
  if (resourceId != kToolkitFontId) return nullptr;
  return AddTempFont(name, ToolkitFontFile());
}

void FontRegistry::ClearTempFont() {
  std::lock_guard<std::mutex> hold(lock_);
  families_.clear();
  retired_.clear();
}

}  // namespace Nuvex
