#pragma once

// A headless dialog for button tests: records every notification with its
// lParam, and drives the pointer and keys in client coordinates.

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <vector>

#include "../core/HeadlessDialog.h"
#include "toolkit/core/Manager.h"

namespace NuvexTest {

// What the input tests read of the recorded notifications.
using Nuvex::CheckByKey;
using Nuvex::Click;
using Nuvex::Press;
using ::testing::ElementsAre;

// A client point inside the test dialog and away from every test's buttons.
constexpr CPoint kOutside{250, 150};

struct Note {
  UINT id;
  UINT code;
  LPARAM lParam;
  friend bool operator==(const Note&, const Note&) = default;
};

class ButtonDialog : public TestDialog {
 public:
  LRESULT OnMessage(UINT id, UINT code, WPARAM wParam, LPARAM lParam) override {
    notes.push_back({id, code, lParam});
    wParams.push_back(wParam);
    return TestDialog::OnMessage(id, code, wParam, lParam);
  }
  // Takes ownership of a control built by the test.
  template <typename T>
  T* Put(T* control) {
    GetPaintManager().AddControl(control);
    return control;
  }

  std::vector<Note> notes;
  std::vector<WPARAM> wParams;  // of each note, in the same order
};

class ButtonInputTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Reopen();
  }
  void TearDown() override {
    dialog.reset();
    HeadlessTest::TearDown();
  }

  // A fresh dialog, shown and active.
  void Reopen() {
    dialog.reset();
    dialog = std::make_unique<ButtonDialog>();
    ASSERT_NE(dialog->Open(), nullptr);
    // Presses on empty space must not start moving the window.
    dialog->EnableWndDrag(0);
    dialog->SetFocus();
    Nuvex::Manager::PumpMessages();
  }

  void MoveTo(CPoint client) {
    CPoint s = dialog->Screen(client);
    display->MoveMouse(s.x, s.y);
    Nuvex::Manager::PumpMessages();
  }
  void PressLeft() {
    display->PressButton(0);
    Nuvex::Manager::PumpMessages();
  }
  void ReleaseLeft() {
    display->ReleaseButton(0);
    Nuvex::Manager::PumpMessages();
  }
  void ClickAt(CPoint client) {
    MoveTo(client);
    PressLeft();
    ReleaseLeft();
  }
  void Key(UINT key) {
    display->KeyDown(key);
    display->KeyUp(key);
    Nuvex::Manager::PumpMessages();
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const Note& n : dialog->notes) codes.push_back(n.code);
    return codes;
  }
  int Cursor() const { return display->CursorOf(dialog->GetSafeHwnd()); }

  std::unique_ptr<ButtonDialog> dialog;
};

}  // namespace NuvexTest
