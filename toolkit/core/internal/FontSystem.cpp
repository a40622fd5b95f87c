#include "toolkit/core/internal/FontSystem.h"

#include <pango/pangofc-fontmap.h>

#include <cstring>

#include "toolkit/core/FontRegistry.h"
#include "toolkit/core/Manager.h"

namespace Nuvex {
namespace {

// The families the program names that Linux does not have under that name.
// Open Sans stands in for the Windows interface font; WenQuanYi Micro Hei
// for the Chinese bold face and for the Chinese characters of both.
struct Alias {
  const char* family;
  const char* target;
};
constexpr Alias kAliases[] = {
    {"Segoe UI", "Open Sans"},
    {"\xE9\xBB\x91\xE4\xBD\x93", "WenQuanYi Micro Hei"},  // 黑体
    {"SimHei", "WenQuanYi Micro Hei"},
};

std::string AliasRules() {
  std::string xml = "<?xml version=\"1.0\"?>\n<fontconfig>\n";
  for (const Alias& alias : kAliases) {
    xml += std::string("<alias binding=\"same\"><family>") + alias.family + "</family><prefer><family>" + alias.target +
           "</family><family>WenQuanYi Micro Hei</family></prefer></alias>\n";
  }
  return xml + "</fontconfig>\n";
}

bool IsAlias(const std::string& family) {
  for (const Alias& alias : kAliases) {
    if (strcasecmp(alias.family, family.c_str()) == 0) return true;
  }
  return false;
}

}  // namespace

FontSystem& FontSystem::Instance() {
  static FontSystem instance;
  return instance;
}

FontSystem::~FontSystem() {
  // Released at exit, so that leak checkers see only what fontconfig itself
  // keeps.
  if (context_) g_object_unref(context_);
  if (fontMap_) g_object_unref(fontMap_);
  if (config_) FcConfigDestroy(config_);
}

FontSystem::FontSystem() {
  config_ = FcInitLoadConfigAndFonts();
  if (!config_) return;
  std::string rules = AliasRules();
  // A refused rule set only loses the aliases; the fonts still work.
  FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(rules.c_str()), FcFalse);
  // Missing in a broken installation: text then uses the other fonts.
  std::string shipped = FontRegistry::ToolkitFontFile().ToUtf8();
  if (FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(shipped.c_str()))) addedFiles_.insert(shipped);

  fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (!fontMap_) return;
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
  context_ = pango_font_map_create_context(fontMap_);

  // Grey antialiasing: sub-pixel colour fringes would be wrong on buffers
  // that are blended again (layered windows, render caches).
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  // Unhinted metrics keep the fonts' own line heights and advances, which
  // text measuring reports with their fractions.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_, options);
  cairo_font_options_destroy(options);
  // Sizes are given in pixels, so the resolution only matters for points.
  pango_cairo_context_set_resolution(context_, 96.0);
}

bool FontSystem::HasFamily(const std::string& family) const {
  if (family.empty() || !config_) return false;
  if (IsAlias(family)) return true;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(config_, pattern, objects);
  bool found = fonts && fonts->nfont > 0;
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

std::string FontSystem::AddFontFile(const std::string& path, const std::string& preferred) {
  if (!config_ || path.empty()) return {};
  const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
  int count = 0;
  FcPattern* face = FcFreeTypeQuery(file, 0, nullptr, &count);
  if (!face) return {};
  std::string chosen;
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    std::string name(reinterpret_cast<const char*>(family));
    if (i == 0 || strcasecmp(name.c_str(), preferred.c_str()) == 0) chosen = name;
    if (strcasecmp(name.c_str(), preferred.c_str()) == 0) break;
  }
  FcPatternDestroy(face);
  if (chosen.empty()) return {};
  // A file added twice would list its faces twice.
  if (addedFiles_.count(path)) return chosen;
  if (!FcConfigAppFontAddFile(config_, file)) return {};
  addedFiles_.insert(path);
  // The font map caches what it found; tell it the fonts changed.
  if (fontMap_) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
  return chosen;
}

std::string FontSystem::DefaultFamily() {
  return Manager::GetFontName().ToUtf8();
}

}  // namespace Nuvex
