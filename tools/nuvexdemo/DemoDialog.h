#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "toolkit/core/MDialog.h"

namespace Nuvex {
class MControlFont;
}

// The dialog every demo page is shown in. A page fills it once it has its
// client area (adding controls, and hooks for layout and control events);
// the dialog adds the skin's window picture when the program folder has one
// and ends with Cancel on Esc.
class DemoDialog : public Nuvex::MDialog {
 public:
  using Fill = void (*)(DemoDialog& dialog, Nuvex::CRect client);
  using Layout = std::function<void(Nuvex::CRect client)>;
  // Answers a control event; 1 when handled.
  using Handler = std::function<Nuvex::LRESULT(Nuvex::UINT id, Nuvex::UINT code, Nuvex::WPARAM, Nuvex::LPARAM)>;

  explicit DemoDialog(Fill fill) : fill_(fill) {}

  void SetLayout(Layout layout) { layout_ = std::move(layout); }
  void SetHandler(Handler handler) { handler_ = std::move(handler); }

  // Adds a control the page made with `new`; the dialog owns it from here.
  template <typename Control>
  Control* Add(Control* control) {
    GetPaintManager().AddControl(control);
    return control;
  }
  // A child window the page made (a text entry); the dialog owns it, and a
  // screenshot shows it over the dialog.
  template <typename Window>
  Window* AddWindow(std::unique_ptr<Window> window) {
    Window* added = window.get();
    windows_.push_back(std::move(window));
    return added;
  }
  const std::vector<std::unique_ptr<Nuvex::MWindow>>& Windows() const { return windows_; }
  // A single-line label in the toolkit's font.
  Nuvex::MControlFont* AddLabel(const char16_t* text, Nuvex::CRect rc, int size, int style);

  void InitUI(Nuvex::CRect client) override;
  void UISize(Nuvex::CRect client) override;
  Nuvex::LRESULT OnMessage(Nuvex::UINT id, Nuvex::UINT code, Nuvex::WPARAM wParam, Nuvex::LPARAM lParam) override;
  int OnKeyDown(Nuvex::UINT key, Nuvex::UINT repeat, Nuvex::UINT modifier) override;

 private:
  Fill fill_;
  Layout layout_;
  Handler handler_;
  std::vector<std::unique_ptr<Nuvex::MWindow>> windows_;
};
