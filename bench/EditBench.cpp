// The text entry on the headless display: from a key press to the entry's
// presented pixels (key-down, the typed character, the change and its
// notifications through the host, the repaint), on a 120-character line
// and in a 500-character multi-line text; and a 500-character paste over
// the whole text.
//
// Targets: a key under 1 ms on the line, under 3 ms in the multi-line
// text; the paste under 5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/window/HeadlessDisplay.h"
#include "toolkit/core/Clipboard.h"
#include "toolkit/core/EditMessages.h"
#include "toolkit/core/MDialog.h"
#include "toolkit/core/MWindow.h"
#include "toolkit/core/Manager.h"

namespace {

using Nuvex::CRect;

// An entry as the edit boxes make one: a window extending "Edit".
class BenchEntry : public Nuvex::MWindow {
 public:
  const char16_t* GetWindowClassName() override { return u"BenchEntry"; }
  const char16_t* GetSuperClassName() override { return Nuvex::EDIT_CLASS; }
};

class EntryRig {
 public:
  EntryRig(Nuvex::UINT style, const std::u16string& text, CRect rc) {
    Nuvex::Manager::StartWindowSystem(true);
    display = Nuvex::Manager::GetHeadlessDisplay();
    dialog.Create(nullptr, u"bench", Platform::WS_POPUP | Platform::WS_VISIBLE, 0, CRect(0, 0, 800, 600));
    entry.Create(dialog.GetSafeHwnd(), text.c_str(), Platform::WS_CHILD | Platform::WS_VISIBLE | style, 0, rc);
    entry.SendMessageW(Nuvex::EM_SETLIMITTEXT, 0, 0);
    entry.SetFocus();
    Press(Platform::VK_END, true);  // the caret after the last character
    Nuvex::Manager::PumpMessages();
  }
  ~EntryRig() {
    entry.DestroyWindow();
    dialog.DestroyWindow();
    Nuvex::Manager::StopWindowSystem();
  }
  EntryRig(const EntryRig&) = delete;
  EntryRig& operator=(const EntryRig&) = delete;

  // One key, with Ctrl held when asked, up to its presented pixels.
  void Press(Nuvex::UINT key, bool ctrl = false, std::u16string typed = {}) {
    if (ctrl) display->KeyDown(Platform::VK_CONTROL);
    display->KeyDown(key, std::move(typed));
    display->KeyUp(key);
    if (ctrl) display->KeyUp(Platform::VK_CONTROL);
    Nuvex::Manager::PumpMessages();
  }

  Platform::HeadlessDisplay* display = nullptr;
  Nuvex::MDialog dialog;
  BenchEntry entry;
};

std::u16string Words(std::size_t length, std::size_t lineEvery) {
  std::u16string text;
  while (text.size() < length) {
    if (lineEvery != 0 && text.size() % lineEvery == lineEvery - 2) {
      text += u"\r\n";
    } else {
      text += (text.size() % 7 == 6) ? u' ' : static_cast<char16_t>(u'a' + text.size() % 26);
    }
  }
  text.resize(length);
  return text;
}

// Typing a character and taking it back, alternately, so the text keeps
// its length.
void TypeAndErase(benchmark::State& state, EntryRig& rig) {
  bool type = true;
  for (auto _ : state) {
    if (type) {
      rig.Press(0xE7, false, u"x");
    } else {
      rig.Press(Platform::VK_BACK);
    }
    type = !type;
  }
}

void BM_EntryKeyOnLine120(benchmark::State& state) {
  EntryRig rig(0, Words(120, 0), CRect(20, 20, 420, 44));
  TypeAndErase(state, rig);
}
BENCHMARK(BM_EntryKeyOnLine120)->Unit(benchmark::kMicrosecond);

void BM_EntryKeyInMultiLine500(benchmark::State& state) {
  EntryRig rig(Nuvex::ES_MULTILINE, Words(500, 60), CRect(20, 20, 420, 220));
  TypeAndErase(state, rig);
}
BENCHMARK(BM_EntryKeyInMultiLine500)->Unit(benchmark::kMicrosecond);

void BM_EntryPaste500(benchmark::State& state) {
  EntryRig rig(Nuvex::ES_MULTILINE, Words(500, 60), CRect(20, 20, 420, 220));
  Nuvex::Clipboard::SetText(Nuvex::CString(Words(500, 60)));
  for (auto _ : state) {
    rig.Press('A', true);
    rig.Press('V', true);
  }
}
BENCHMARK(BM_EntryPaste500)->Unit(benchmark::kMicrosecond);

}  // namespace
