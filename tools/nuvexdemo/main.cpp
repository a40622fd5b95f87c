// A small window to try the toolkit by hand: one page of controls in a
// dialog. Esc or closing from the desktop ends it; the result of the modal
// loop is printed.
//
//   nuvexdemo [--page NAME]                        on the X display
//   nuvexdemo [--page NAME] --headless             headless, ended at once
//   nuvexdemo [--page NAME] --screenshot FILE.png  headless; the page as painted
//
// `nuvexdemo --help` lists the pages. Exit status: 0 done, 1 no display or
// no screenshot written, 2 a bad command line.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "DemoDialog.h"
#include "DemoOptions.h"
#include "pages/DemoPages.h"
#include "platform/window/HeadlessDisplay.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/Manager.h"

using namespace Nuvex;

namespace {

// Paints the dialog on the headless display and writes what it shows.
int Screenshot(DemoDialog& dialog, const std::string& path) {
  Platform::HeadlessDisplay* display = Manager::GetHeadlessDisplay();
  dialog.ShowWindow(Platform::SW_SHOW);
  // Past the paint throttle, so every paint asked for is done.
  display->AdvanceClock(100);
  Manager::PumpMessages();
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels = display->Pixels(dialog.GetSafeHwnd(), &width, &height);
  MDC shot(width, height);
  std::memcpy(shot.Data(), pixels.data(), pixels.size() * sizeof(std::uint32_t));
  // Child windows (text entries) show their own pixels over the dialog's.
  for (const auto& window : dialog.Windows()) {
    CRect rc;
    if (!window->IsWindowVisible() || !window->GetWindowRect(&rc) || !dialog.ScreenToClient(&rc)) continue;
    int childWidth = 0, childHeight = 0;
    std::vector<std::uint32_t> child = display->Pixels(window->GetSafeHwnd(), &childWidth, &childHeight);
    auto* out = reinterpret_cast<std::uint32_t*>(shot.Data());
    for (int y = 0; y < childHeight; ++y) {
      for (int x = 0; x < childWidth; ++x) {
        int tx = rc.left + x, ty = rc.top + y;
        if (tx >= 0 && ty >= 0 && tx < width && ty < height) out[ty * width + tx] = child[y * childWidth + x];
      }
    }
  }
  if (!shot.WritePng(path)) {
    std::fprintf(stderr, "nuvexdemo: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("wrote %s (%d x %d)\n", path.c_str(), width, height);
  return 0;
}

const DemoPage& FindPage(std::string_view name) {
  for (const DemoPage& page : DemoPages()) {
    if (page.name == name) return page;
  }
  return DemoPages().front();  // the options name only known pages
}

int Show(const DemoPage& page, const DemoOptions& options) {
  DemoDialog dialog(page.fill);
  if (!dialog.Create(nullptr, u"Nuvex demo", Platform::WS_POPUP | Platform::WS_CLIPCHILDREN, 0,
                     CRect{0, 0, page.size.cx, page.size.cy})) {
    std::fprintf(stderr, "nuvexdemo: cannot create the dialog\n");
    return 1;
  }
  dialog.CenterWindow();
  if (!options.screenshot.empty()) {
    int status = Screenshot(dialog, options.screenshot);
    dialog.DestroyWindow();
    return status;
  }
  if (options.headless) dialog.DoOK();  // nothing to click: end at once
  std::printf("dialog returned %u\n", dialog.ShowModal());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<DemoOptions::PageName> names;
  for (const DemoPage& page : DemoPages()) names.push_back({page.name, page.summary});
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string error;
  const auto options = DemoOptions::Parse(args, names, &error);
  if (!options) {
    std::fprintf(stderr, "nuvexdemo: %s\n%s", error.c_str(), DemoOptions::Usage(names).c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(DemoOptions::Usage(names).c_str(), stdout);
    return 0;
  }

  if (!Manager::StartWindowSystem(options->headless)) {
    std::fprintf(stderr, "nuvexdemo: no display (is DISPLAY set?)\n");
    return 1;
  }
  const int status = Show(FindPage(options->page), *options);
  Manager::StopWindowSystem();
  return status;
}
