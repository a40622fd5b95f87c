// A small window to try the toolkit's window layer by hand: a dialog with a
// few coloured blocks. Hover, press, Tab/Shift+Tab focus, Space/Enter on the
// focused block, dragging the window by its empty space, a nested modal
// dialog ("Open"), Esc or closing from the desktop ends it. The result of
// the modal loop is printed.

#include <cstdio>
#include <cstring>

#include "DemoSwatch.h"
#include "toolkit/core/MDialog.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/PaintManager.h"

using namespace Nuvex;

namespace {

enum : UINT { kOk = 100, kCancel, kOpen, kYes, kNo };

class DemoDialog : public MDialog {
 public:
  explicit DemoDialog(bool nested) : nested_(nested) {}

  void InitUI(CRect) override {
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

  bool nested_;
};

}  // namespace

int main(int argc, char** argv) {
  bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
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
      if (headless) dialog.DoOK();  // nothing to click: end at once
      result = dialog.ShowModal();
    }
  }
  std::printf("dialog returned %u\n", result);
  Manager::StopWindowSystem();
  return result == static_cast<UINT>(-1) ? 1 : 0;
}
