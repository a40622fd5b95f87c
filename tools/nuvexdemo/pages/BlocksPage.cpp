// A few coloured blocks for trying the window layer: hover, press, Tab and
// Shift+Tab focus, Space/Enter on the focused block, dragging the window by
// its empty space, and a nested modal dialog ("Open", whose blocks end it
// with Yes and No). OK and Cancel end the dialog.

#include <cstdint>
#include <cstdio>

#include "platform/window/WinTypes.h"
#include "toolkit/core/MControlFont.h"
#include "tools/nuvexdemo/DemoSwatch.h"
#include "tools/nuvexdemo/pages/DemoPages.h"

using namespace Nuvex;

namespace {

enum : UINT { kOk = 100, kCancel, kOpen, kYes, kNo };

void Fill(DemoDialog& dialog, CRect client, bool nested);

void AddSwatch(DemoDialog& dialog, UINT id, std::uint32_t colour) {
  dialog.Add(new DemoSwatch(&dialog, id, CRect{0, 0, 90, 60}, colour));
}

void OpenNested(DemoDialog& owner) {
  DemoDialog inner([](DemoDialog& dialog, CRect client) { Fill(dialog, client, true); });
  if (!inner.Create(owner.GetSafeHwnd(), u"Nested", Platform::WS_POPUP | Platform::WS_CLIPCHILDREN, 0,
                    CRect{0, 0, 480, 200})) {
    std::fprintf(stderr, "nuvexdemo: cannot open the nested dialog\n");
    return;
  }
  inner.CenterWindow(&owner);
  std::printf("nested dialog returned %u\n", inner.ShowModal());
}

void Fill(DemoDialog& dialog, CRect client, bool nested) {
  dialog.AddLabel(nested ? u"Nested dialog" : u"Nuvex demo", CRect{30, 20, client.Width() - 30, 60}, 22,
                  MControlFont::kBold);
  dialog.AddLabel(u"Hover, press, Tab between the blocks; Esc ends.",
                  CRect{30, client.Height() - 50, client.Width() - 30, client.Height() - 20}, 14, 0);
  AddSwatch(dialog, kOk, 0x2E9E5B);
  AddSwatch(dialog, kCancel, 0xC0392B);
  if (nested) {
    AddSwatch(dialog, kYes, 0x2D7FD3);
    AddSwatch(dialog, kNo, 0xB7950B);
  } else {
    AddSwatch(dialog, kOpen, 0x8E44AD);
  }

  dialog.SetLayout([&dialog](CRect area) {
    int x = 30;
    for (MControl* c : dialog.GetControls()) {
      if (dynamic_cast<DemoSwatch*>(c) == nullptr) continue;
      c->SetRect(x, area.Height() / 2 - 30, 90, 60);
      x += 110;
    }
  });
  dialog.SetHandler([&dialog](UINT id, UINT code, WPARAM, LPARAM) -> LRESULT {
    if (code != Click) return 0;
    switch (id) {
      case kOk:
        dialog.DoOK();
        break;
      case kCancel:
        dialog.DoCancel();
        break;
      case kYes:
        dialog.DoYes();
        break;
      case kNo:
        dialog.DoNo();
        break;
      case kOpen:
        OpenNested(dialog);
        break;
    }
    return 1;
  });
}

}  // namespace

void FillBlocksPage(DemoDialog& dialog, CRect client) {
  Fill(dialog, client, false);
}
