#pragma once

// Drives program dialogs on the headless display: a shown window stands in
// for the main window, and its timer runs the test's steps one per tick, so
// they run inside whatever modal loop is on the stack at the time. Input a
// step injects is handled before the next step.

#include <deque>
#include <functional>
#include <string_view>

#include "platform/window/WindowSystem.h"
#include "tests/toolkit/core/HeadlessDialog.h"

namespace TestSupport {

class DialogSteps : public NuvexTest::HeadlessTest {
 protected:
  static constexpr Nuvex::UINT kStepTimer = 77;

  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_NE(owner.Open(nullptr, Nuvex::CRect(50, 60, 850, 660)), nullptr);
    owner.onTimer = [this](Nuvex::UINT id) {
      if (id == kStepTimer) RunStep();
    };
  }

  // Adds a step; the first one starts the ticking.
  void Then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    owner.SetTimer(kStepTimer, 10);
  }

  // Our top-level windows with that title.
  static std::vector<Nuvex::HWND> WindowsTitled(std::u16string_view title) {
    Platform::WindowSystem* ws = Platform::WindowSystem::Current();
    std::vector<Nuvex::HWND> found;
    for (Nuvex::HWND hwnd : ws->TopLevelWindows()) {
      if (ws->GetWindowText(hwnd) == title && ws->IsWindow(hwnd)) found.push_back(hwnd);
    }
    return found;
  }

  // A left click in the middle of `control` of `dialog`.
  void ClickControl(Nuvex::MHostWindow& dialog, Nuvex::UINT id) {
    Nuvex::MControl* control = dialog.GetControl(id);
    ASSERT_NE(control, nullptr) << "control " << id;
    Nuvex::CRect rc = control->GetRect();
    Nuvex::CPoint centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    dialog.ClientToScreen(&centre);
    display->Click(centre.x, centre.y);
  }

  NuvexTest::TestDialog owner;

 private:
  void RunStep() {
    if (steps_.empty()) {
      owner.KillTimer(kStepTimer);
      return;
    }
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
  }

  std::deque<std::function<void()>> steps_;
};

}  // namespace TestSupport
