#pragma once

// A text entry on the headless test dialog: a window extending the
// toolkit's "Edit" class, as the edit boxes do, that records the messages
// reaching it and the notifications its host reflects back. Keys and clicks
// are injected as the user's.

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../controls/ButtonDialog.h"
#include "toolkit/core/Clipboard.h"
#include "toolkit/core/EditMessages.h"
#include "toolkit/core/MWindow.h"

namespace NuvexTest {

class EntryWindow : public Nuvex::MWindow {
 public:
  const char16_t* GetWindowClassName() override { return u"TestEntryWindow"; }
  const char16_t* GetSuperClassName() override { return superClass; }
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    seen.push_back(msg);
    if (msg == Nuvex::OCM_COMMAND) codes.push_back(static_cast<UINT>(wParam >> 16));
    if (msg == Nuvex::OCM_CTLCOLOREDIT && colors) {
      *reinterpret_cast<Nuvex::EditColors*>(wParam) = *colors;
      return 1;
    }
    if (swallow && swallow(msg, wParam)) return 0;
    return MWindow::OnWindowMessage(msg, wParam, lParam);
  }
  int Count(UINT code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
  int Seen(UINT msg) const { return static_cast<int>(std::count(seen.begin(), seen.end(), msg)); }

  const char16_t* superClass = Nuvex::EDIT_CLASS;
  std::vector<UINT> seen;
  std::vector<UINT> codes;  // the notification codes reflected back
  std::optional<Nuvex::EditColors> colors;
  // Keeps a message from the entry when it answers true.
  std::function<bool(UINT, WPARAM)> swallow;
};

class EntryTest : public ButtonInputTest {
 protected:
  // The entry's place in the dialog's client area.
  static constexpr CRect kEntryRect{10, 10, 210, 34};

  void SetUp() override {
    ButtonInputTest::SetUp();
    Nuvex::Clipboard::Clear();
  }
  void TearDown() override {
    entry.reset();
    ButtonInputTest::TearDown();
  }

  // A shown child entry with `style` and `text`, focused.
  Nuvex::HWND Open(UINT style = 0, const char16_t* text = u"", CRect rc = kEntryRect) {
    entry = std::make_unique<EntryWindow>();
    Nuvex::HWND hwnd =
        entry->Create(dialog->GetSafeHwnd(), text, Platform::WS_CHILD | Platform::WS_VISIBLE | style, 0, rc);
    if (hwnd != nullptr) entry->SetFocus();
    Nuvex::Manager::PumpMessages();
    return hwnd;
  }
  // The selection as EM_GETSEL gives it (start == end: the caret).
  std::pair<UINT, UINT> Sel() {
    UINT start = 0;
    UINT end = 0;
    Send(Nuvex::EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  // Where the caret stands at `index`, in the entry's client coordinates.
  CPoint CaretAt(UINT index) {
    LRESULT pos = Send(Nuvex::EM_POSFROMCHAR, index);
    return CPoint{Platform::SignedLowWord(static_cast<std::uintptr_t>(pos)),
                  Platform::SignedHighWord(static_cast<std::uintptr_t>(pos))};
  }
  std::vector<std::uint32_t> Pixels() {
    int width = 0;
    int height = 0;
    return display->Pixels(entry->GetSafeHwnd(), &width, &height);
  }
  std::u16string Text() { return std::u16string(entry->GetWindowTextW().View()); }
  LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return entry->SendMessageW(msg, wParam, lParam); }

  // One key press, with modifiers held around it; `text` is what it types.
  enum Mods : UINT { kNone = 0, kShift = 1, kCtrl = 2 };
  void Press(UINT key, UINT mods = kNone, std::u16string text = {}) {
    if (mods & kCtrl) display->KeyDown(Platform::VK_CONTROL);
    if (mods & kShift) display->KeyDown(Platform::VK_SHIFT);
    display->KeyDown(key, std::move(text));
    display->KeyUp(key);
    if (mods & kShift) display->KeyUp(Platform::VK_SHIFT);
    if (mods & kCtrl) display->KeyUp(Platform::VK_CONTROL);
    Nuvex::Manager::PumpMessages();
  }
  // Types `text` as one key press.
  void Type(std::u16string text) { Press(0xE7, kNone, std::move(text)); }
  // A client point of the dialog at `x` across the entry, on its middle line.
  CPoint InEntry(int x) const { return CPoint{kEntryRect.left + x, (kEntryRect.top + kEntryRect.bottom) / 2}; }

  std::unique_ptr<EntryWindow> entry;
};

}  // namespace NuvexTest
