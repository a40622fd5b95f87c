// The program's message box and wait dialog on their own, to look at and
// try by hand; not part of the product.
//
//   dialogdemo [--language ID] NAME                     on the X display
//   dialogdemo [--language ID] --screenshot FILE NAME   headless; the dialog as painted
//
// NAME: notice (one button), question (two), silent (none: only a close from
// the desktop ends it), wait (the busy square, closed after five seconds or
// by the desktop). The texts are the program folder's, in the language in
// force unless --language names one. Exit status: 0 done, 1 no display or
// no screenshot written, 2 a bad command line.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/config/Language.h"
#include "app/config/RegistrySettings.h"
#include "app/ui/CUIMessageBox.h"
#include "app/ui/WaitKeeper.h"
#include "platform/window/HeadlessDisplay.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MWindow.h"
#include "toolkit/core/Manager.h"

using namespace Zorvane;
using Nuvex::CString;

namespace {

constexpr const char* kUsage =
    "usage: dialogdemo [--language ID] [--screenshot FILE.png] NAME\n"
    "  notice    a notice with one button\n"
    "  question  a yes/no question\n"
    "  silent    a message without buttons\n"
    "  wait      the wait dialog\n";

constexpr int kEnglish = 1033;
constexpr int kWaitShownMs = 5000;
// Past the paint throttle, so every paint asked for is done.
constexpr int kSettleMs = 100;

struct Options {
  std::string name;
  std::string screenshot;
  int language = 0;
};

bool Parse(const std::vector<std::string_view>& args, Options* options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "--screenshot" || args[i] == "--language") && i + 1 < args.size()) {
      std::string value(args[++i]);
      if (args[i - 1] == "--screenshot") {
        options->screenshot = value;
      } else {
        options->language = std::atoi(value.c_str());
        if (options->language <= 0) return false;
      }
    } else if (!args[i].empty() && args[i][0] != '-' && options->name.empty()) {
      options->name = std::string(args[i]);
    } else {
      return false;
    }
  }
  for (const char* known : {"notice", "question", "silent", "wait"}) {
    if (options->name == known) return true;
  }
  return false;
}

// A hidden window whose timer acts while a dialog's modal loop runs: it
// writes the dialog's picture, or ends the wait after a while.
class Stagehand : public Nuvex::MWindow {
 public:
  Stagehand(std::u16string title, std::string screenshot)
      : title_(std::move(title)), screenshot_(std::move(screenshot)) {}

  Nuvex::LRESULT OnWindowMessage(Nuvex::UINT msg, Nuvex::WPARAM wParam, Nuvex::LPARAM lParam) override {
    if (msg != Platform::WM_TIMER) return MWindow::OnWindowMessage(msg, wParam, lParam);
    KillTimer(1);
    Platform::WindowSystem* ws = Platform::WindowSystem::Current();
    for (Nuvex::HWND hwnd : ws->TopLevelWindows()) {
      if (ws->GetWindowText(hwnd) != title_) continue;
      if (!screenshot_.empty()) written_ = Write(hwnd);
      ws->PostMessage(hwnd, Platform::WM_CLOSE, 2, 0);
    }
    return 0;
  }
  bool Written() const { return written_; }

 private:
  bool Write(Nuvex::HWND hwnd) {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels = Nuvex::Manager::GetHeadlessDisplay()->Pixels(hwnd, &width, &height);
    Nuvex::MDC shot(width, height);
    std::memcpy(shot.Data(), pixels.data(), pixels.size() * sizeof(std::uint32_t));
    if (!shot.WritePng(screenshot_)) return false;
    std::printf("wrote %s (%d x %d)\n", screenshot_.c_str(), width, height);
    return true;
  }

  std::u16string title_;
  std::string screenshot_;
  bool written_ = false;
};

int Run(const Options& options) {
  const bool wait = options.name == "wait";
  Stagehand stagehand(wait ? u"WaitDlg" : u"MessageBox", options.screenshot);
  stagehand.Create(nullptr, u"dialogdemo", Platform::WS_POPUP, 0, Nuvex::CRect{0, 0, 1, 1});
  // Headless, only the screenshot ends the dialog; on the desktop, only the
  // wait closes by itself.
  if (!options.screenshot.empty()) {
    stagehand.SetTimer(1, kSettleMs);
  } else if (wait) {
    stagehand.SetTimer(1, kWaitShownMs);
  }

  if (wait) {
    WaitKeeper keeper;
    keeper.ShowWait(nullptr);
    std::printf("wait dialog closed\n");
  } else {
    int style = options.name == "notice"     ? CUIMessageBox::kNotice
                : options.name == "question" ? CUIMessageBox::kQuestion
                                             : 1;
    CString message = Language::GetText(options.name == "notice" ? 57 : 571);
    CString caption = Language::GetText(options.name == "notice" ? 576 : 570);
    std::printf("message box returned %d\n", ShowMessage(message, nullptr, caption, style));
  }
  if (!options.screenshot.empty() && !stagehand.Written()) {
    std::fprintf(stderr, "dialogdemo: cannot write %s\n", options.screenshot.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  Options options;
  if (!Parse(args, &options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!Nuvex::Manager::StartWindowSystem(!options.screenshot.empty())) {
    std::fprintf(stderr, "dialogdemo: cannot open the display; is DISPLAY set?\n");
    return 1;
  }
  int language = options.language != 0 ? options.language : RegistrySettings::ReadLanguageId();
  Language::SetLanguageId(language != 0 ? language : kEnglish);
  int status = Run(options);
  Nuvex::Manager::StopWindowSystem();
  return status;
}
