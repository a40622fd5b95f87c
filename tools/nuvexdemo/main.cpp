// A small window to try the toolkit's window layer by hand: a dialog with a
// few coloured blocks. Hover, press, Tab/Shift+Tab focus, Space/Enter on the
// focused block, dragging the window by its empty space, a nested modal
// dialog ("Open"), Esc or closing from the desktop ends it. The result of
// the modal loop is printed.
//
//   nuvexdemo                        on the X display
//   nuvexdemo --headless             headless, ended at once
//   nuvexdemo --screenshot FILE.png  headless; the dialog as painted, as PNG

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "DemoSwatch.h"
#include "platform/window/HeadlessDisplay.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MDialog.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/PaintManager.h"

using namespace Nuvex;

namespace {

enum : UINT { kOk = 100, kCancel, kOpen, kYes, kNo };

class DemoDialog : public MDialog {
 public:
  explicit DemoDialog(bool nested) : nested_(nested) {}

  void InitUI(CRect client) override {
    // The skin's window picture when the program folder has one, else the
    // plain colours.
    if (GetPaintManager().LoadBKImage(u"bk_prompt.png")) GetPaintManager().SetBackMode(1, 30);
    AddText(nested_ ? u"Nested dialog" : u"Nuvex demo", CRect{30, 20, client.Width() - 30, 60}, 22,
            MControlFont::kBold);
    AddText(u"Hover, press, Tab between the blocks; Esc ends.",
            CRect{30, client.Height() - 50, client.Width() - 30, client.Height() - 20}, 14, 0);
    Add(kOk, 0x2E9E5B);
    Add(kCancel, 0xC0392B);
    if (nested_) {
      Add(kYes, 0x2D7FD3);
      Add(kNo, 0xB7950B);
    } else {
      Add(kOpen, 0x8E44AD);
    }
  }

  void UISize(CRect client) override {
    int x = 30;
    for (MControl* c : GetControls()) {
      if (dynamic_cast<DemoSwatch*>(c) == nullptr) continue;
      c->SetRect(x, client.Height() / 2 - 30, 90, 60);
      x += 110;
    }
  }

  LRESULT OnMessage(UINT id, UINT code, WPARAM, LPARAM) override {
    if (code != Click) return 0;
    switch (id) {
      case kOk:
        DoOK();
        break;
      case kCancel:
        DoCancel();
        break;
      case kYes:
        DoYes();
        break;
      case kNo:
        DoNo();
        break;
      case kOpen: {
        DemoDialog inner(true);
        if (inner.Create(GetSafeHwnd(), u"Nested", Platform::WS_POPUP | Platform::WS_CLIPCHILDREN, 0,
                         CRect{0, 0, 480, 200})) {
          inner.CenterWindow(this);
          std::printf("nested dialog returned %u\n", inner.ShowModal());
        }
        break;
      }
    }
    return 1;
  }

  int OnKeyDown(UINT key, UINT, UINT) override {
    if (key == Platform::VK_ESCAPE) DoCancel();
    return 0;
  }

 private:
  void Add(UINT id, std::uint32_t colour) {
    GetPaintManager().AddControl(new DemoSwatch(this, id, CRect{0, 0, 90, 60}, colour));
  }
  void AddText(const char16_t* text, CRect rc, int size, int style) {
    auto* label = new MControlFont(this, 0, rc, text, 1, 1, 0);
    GetPaintManager().AddControl(label);
    label->SetFont(Manager::GetFontName(), size, style);
    label->SetSingleLine(1);
  }

  bool nested_;
};

}  // namespace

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
  if (!shot.WritePng(path)) {
    std::fprintf(stderr, "nuvexdemo: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("wrote %s (%d x %d)\n", path.c_str(), width, height);
  return 0;
}

int main(int argc, char** argv) {
  std::string screenshot;
  if (argc > 2 && std::strcmp(argv[1], "--screenshot") == 0) screenshot = argv[2];
  bool headless = !screenshot.empty() || (argc > 1 && std::strcmp(argv[1], "--headless") == 0);
  if (argc > 1 && !headless) {
    std::fprintf(stderr, "usage: nuvexdemo [--headless | --screenshot FILE.png]\n");
    return 2;
  }
  if (!Manager::StartWindowSystem(headless)) {
    std::fprintf(stderr, "nuvexdemo: no display (is DISPLAY set?)\n");
    return 1;
  }
  UINT result = static_cast<UINT>(-1);
  {
    DemoDialog dialog(false);
    if (dialog.Create(nullptr, u"Nuvex demo", Platform::WS_POPUP | Platform::WS_CLIPCHILDREN, 0,
                      CRect{0, 0, 600, 300})) {
      dialog.CenterWindow();
      if (!screenshot.empty()) {
        int status = Screenshot(dialog, screenshot);
        dialog.DestroyWindow();
        Manager::StopWindowSystem();
        return status;
      }
      if (headless) dialog.DoOK();  // nothing to click: end at once
      result = dialog.ShowModal();
    }
  }
  std::printf("dialog returned %u\n", result);
  Manager::StopWindowSystem();
  return result == static_cast<UINT>(-1) ? 1 : 0;
}
