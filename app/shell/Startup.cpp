/*
 * Answers command-line questions and derives the run's settings before the window exists: help and
 * version text, the scaling choice, the language id, the autorun and simulator switches, and the
 * folders and lock path built from the device name. The functions keep no state; ChooseRunLanguage
 * is the only one that writes a setting.
 */
#include "app/shell/Startup.h"

#include <cstdlib>

#include "app/config/RegistrySettings.h"
#include "app/device/sim/SimulatorCommandChannel.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "toolkit/core/Manager.h"

namespace Zorvane {
namespace {

constexpr int kSimplifiedChinese = 2052;
constexpr int kTraditionalChinese = 1028;
constexpr int kJapanese = 1041;
constexpr int kRussian = 1049;
constexpr int kEnglish = 1033;

std::string DeviceName() {
  return Nuvex::Manager::GetDeviceName().ToUtf8();
}

}  // namespace

Startup::InfoRequest Startup::AskedForInfo(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // A null entry counts as an empty argument instead of being dereferenced.
    std::string_view argument = argv[i] ? argv[i] : "";
    if (argument == "--help") return InfoRequest::Help;
    if (argument == "--version") return InfoRequest::Version;
  }
  return InfoRequest::None;
}

std::string Startup::Usage() {
  std::string pipe = SimulatorCommandChannel::DefaultPath();
  return "Usage: zorvane [--simulate] [-autorun]\n"
         "       zorvane --help | --version\n"
         "\n"
         "Configures the buttons, DPI stages, lighting, profiles and macros of the\n"
         "supported mice. One instance runs per user; starting it again brings the\n"
         "running window to the front.\n"
         "\n"
         "Options:\n"
         "  --simulate   use the built-in simulated mouse and dongle instead of the\n"
         "               devices connected to this computer\n"
         "  -autorun     start hidden, as the automatic start at login does\n"
         "  --help       print this text and exit\n"
         "  --version    print the version and exit\n"
         "\n"
         "Environment:\n"
         "  ZORVANE_SIMULATE  any value but \"\" or \"0\" turns the simulator on; a\n"
         "                    comma-separated word list, where \"silent\" makes the\n"
         "                    simulated devices never answer and \"junk\" makes them\n"
         "                    answer with garbage\n"
         "  The simulated devices are driven through the pipe\n"
         "    " +
         pipe +
         "\n"
         "  (echo help > '" +
         pipe +
         "' lists its commands).\n"
         "\n"
         "Files:\n"
         "  settings  " +
         RegistrySettings::SettingsPath() +
         "\n"
         "  data      " +
         DataFolder() + " (profiles in db/, downloads in temp/)\n";
}

std::string Startup::VersionText() {
  return std::string("zorvane ") + ZORVANE_VERSION;
}

bool Startup::ShouldBeDpiAware(int screenWidth, int screenHeight, int effectiveDpi) {
  // For example, 1366 x 768 returns true here by its height; 1920 x 1080 at 144 passes this test
  // and returns true below; 2560 x 1440 at 192 returns false.
  if (screenWidth < 1400 || screenHeight < 788) return true;
  bool scaledFullHd = effectiveDpi == 144 || effectiveDpi == 168 || effectiveDpi == 192;
  return screenWidth == 1920 && screenHeight == 1080 && scaledFullHd;
}

int Startup::LanguageIdFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  // For "zh_TW.UTF-8" the name is "zh_TW" and the language "zh"; a name without '_', such as "C",
  // is its own language. Chinese of any other territory falls to English.
  std::string_view language = name.substr(0, name.find('_'));
  if (name == "zh_CN") return kSimplifiedChinese;
  if (name == "zh_TW" || name == "zh_HK") return kTraditionalChinese;
  if (language == "ja") return kJapanese;
  if (language == "ru") return kRussian;
  return kEnglish;
}

int Startup::ChooseRunLanguage() {
  int id = RegistrySettings::ReadLanguageId();
  // A stored id of 0 defers to the user's locale.
  if (id == 0) id = LanguageIdFromLocale(Platform::UserMessagesLocale());
  // A run that picked 1041 returns 1041 but stores 1033, so the next run reads the nonzero 1033
  // and chooses English.
  RegistrySettings::WriteLanguageId(id == kSimplifiedChinese ? kSimplifiedChinese : kEnglish);
  return id;
}

bool Startup::IsAutorun(std::string_view commandLine) {
  return commandLine.find("-autorun") != std::string_view::npos;
}

bool Startup::WantsSimulator(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (argv[i] && std::string_view(argv[i]) == "--simulate") return true;
  const char* variable = std::getenv("ZORVANE_SIMULATE");
  // Only an empty value or exactly "0" leaves the simulator off; "00" or "false" still turn it on.
  return variable && *variable && std::string_view(variable) != "0";
}

std::string Startup::SimulatorWords() {
  const char* variable = std::getenv("ZORVANE_SIMULATE");
  return variable ? variable : "";
}

std::string Startup::CommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    // The blank goes before every argument but the first, so the line has no leading or trailing
    // blank.
    if (i > 1) line += ' ';
    line += argv[i] ? argv[i] : "";
  }
  return line;
}

std::string Startup::DataFolder() {
  return Platform::DataHome() + "/" + DeviceName() + " Files";
}

std::string Startup::DatabaseFolder() {
  return DataFolder() + "/db";
}

std::string Startup::InstanceLockPath() {
  std::string folder = Platform::RuntimeFolder();
  // With no runtime folder the lock lives in the data folder, which main creates before acquiring
  // the lock.
  if (folder.empty()) folder = DataFolder();
  return folder + "/" + DeviceName() + ".lock";
}

}  // namespace Zorvane
