// Bare text entries as children of the dialog, for typing by hand: plain
// (in the edit box's own colours, too dark to read as asked, so its text is
// drawn light), password, digits only (at most 2), multi-line and
// right-aligned. Click one and type; Ctrl+C, Ctrl+X and Ctrl+V copy within
// the program. Esc ends (click the dialog first).

#include <memory>

#include "platform/window/WinTypes.h"
#include "toolkit/core/EditMessages.h"
#include "toolkit/core/MControlFont.h"
#include "toolkit/core/MWindow.h"
#include "tools/nuvexdemo/pages/DemoPages.h"

using namespace Nuvex;

namespace {

// An entry as the edit boxes make one, answering its host's colour request.
class DemoEntry : public MWindow {
 public:
  explicit DemoEntry(EditColors colors) : colors_(colors) {}
  const char16_t* GetWindowClassName() override { return u"DemoEntry"; }
  const char16_t* GetSuperClassName() override { return EDIT_CLASS; }
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == OCM_CTLCOLOREDIT) {
      *reinterpret_cast<EditColors*>(wParam) = colors_;
      return 1;
    }
    return MWindow::OnWindowMessage(msg, wParam, lParam);
  }

 private:
  EditColors colors_;
};

struct Row {
  const char16_t* label;
  UINT style;
  const char16_t* text;
  int height;
  EditColors colors;
};

}  // namespace

void AddEntries(DemoDialog& dialog, CRect area) {
  const EditColors plain{0x000000, 0xFFFFFF};
  const Row rows[] = {
      {u"Plain", 0, u"Type here", 26, {0x050505, 0x222527}},
      {u"Password", ES_PASSWORD, u"secret", 26, plain},
      {u"Digits only", ES_NUMBER | ES_CENTER, u"12", 26, plain},
      {u"Multi-line", ES_MULTILINE,
       u"First line\r\nSecond line, long enough to wrap at the entry's width when it is this narrow", 80, plain},
      {u"Right-aligned", ES_RIGHT, u"1,234.50", 26, plain},
  };
  int y = area.top;
  for (const Row& row : rows) {
    dialog.AddLabel(row.label, CRect{area.left, y + 3, area.left + 140, y + 23}, 14, 0);
    auto* entry = dialog.AddWindow(std::make_unique<DemoEntry>(row.colors));
    if (entry->Create(dialog.GetSafeHwnd(), row.text, Platform::WS_CHILD | Platform::WS_VISIBLE | row.style, 0,
                      CRect{area.left + 150, y, area.right, y + row.height}) == nullptr) {
      continue;  // nothing to show; the other rows still work
    }
    entry->SendMessageW(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, Platform::MakeLParam(6, 6));
    if (row.style & ES_NUMBER) entry->SendMessageW(EM_SETLIMITTEXT, 2, 0);
    y += row.height + 18;
  }
}

void FillEditsPage(DemoDialog& dialog, CRect client) {
  dialog.AddLabel(u"Text entries", CRect{30, 20, client.Width() - 30, 52}, 22, MControlFont::kBold);
  AddEntries(dialog, CRect{30, 70, client.Width() - 40, client.Height() - 50});
  dialog.AddLabel(u"Click an entry and type; Esc on the dialog ends.",
                  CRect{30, client.Height() - 40, client.Width() - 30, client.Height() - 15}, 14, 0);
}
