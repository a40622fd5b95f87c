/*
 * Gives each test a fresh headless window system, and a dialog that records what reaches its
 * hooks. HeadlessTest starts the window system in SetUp and stops it in TearDown, so any
 * TestDialog must be opened and dropped within one test body. TestDialog appends every
 * notification to events and every timer id to timerIds before calling the optional hook. It runs
 * build from OnInitDialog only when the base call returned nonzero. It writes destroy steps to the
 * journal when one was given, and failCreate makes WM_CREATE answer -1 so that Create fails.
 */
#pragma once

// A dialog on the headless display whose hooks record what reaches them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ProbeControl.h"
#include "platform/window/HeadlessDisplay.h"
#include "toolkit/core/MDialog.h"
#include "toolkit/core/Manager.h"

namespace NuvexTest {

// Each test runs on its own headless window system.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The true argument asks for the headless display, and a null display here would leave later
    // pixel checks with nothing to read.
    ASSERT_TRUE(Nuvex::Manager::StartWindowSystem(true));
    display = Nuvex::Manager::GetHeadlessDisplay();
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override { Nuvex::Manager::StopWindowSystem(); }

  Platform::HeadlessDisplay* display = nullptr;
};

class TestDialog : public Nuvex::MDialog {
 public:
  struct Event {
    UINT id;
    UINT code;
  };

  // The journal may be null, and Log then drops every entry.
  explicit TestDialog(Journal* journal = nullptr) : journal_(journal) {}

  // A window at screen (100, 100), 300 x 200, shown.
  Nuvex::HWND Open(Nuvex::HWND owner = nullptr, CRect rc = CRect(100, 100, 400, 300)) {
    return Create(owner, u"Test", Platform::WS_POPUP | Platform::WS_VISIBLE, 0, rc);
  }
  // The probe gets the same journal as the dialog, so one journal shows the order of control and
  // dialog events.
  ProbeControl* Add(const std::string& name, UINT id, CRect rc) {
    auto* control = new ProbeControl(this, name, id, rc, journal_);
    GetPaintManager().AddControl(control);
    return control;
  }
  CPoint Screen(CPoint client) const {
    ClientToScreen(&client);
    return client;
  }

  int OnInitDialog() override {
    initResult = MDialog::OnInitDialog();
    // Own work only with a real window, as program dialogs do.
    if (initResult != 0 && build) build(*this);
    return initResult;
  }
  // Every notification is recorded before the hook runs, and 0 is returned whatever the hook does.
  LRESULT OnMessage(UINT id, UINT code, WPARAM, LPARAM) override {
    events.push_back({id, code});
    if (onEvent) onEvent(id, code);
    return 0;
  }
  void OnTimer(UINT id) override {
    timerIds.push_back(id);
    if (onTimer) onTimer(id);
  }
  int OnDestroy() override {
    Log("dialog destroy");
    return 0;
  }
  int PostNcDestroy() override {
    Log("dialog post-nc-destroy");
    return 0;
  }
  // Answering -1 to WM_CREATE is how a test makes window creation fail.
  LRESULT OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == Platform::WM_CREATE && failCreate) return -1;
    return MDialog::OnWindowMessage(msg, wParam, lParam);
  }

  std::function<void(TestDialog&)> build;
  std::function<void(UINT, UINT)> onEvent;
  std::function<void(UINT)> onTimer;
  std::vector<Event> events;
  std::vector<UINT> timerIds;
  bool failCreate = false;
  // Stays -1 until OnInitDialog runs, so a test can tell that it never ran.
  int initResult = -1;

 private:
  void Log(const std::string& what) {
    if (journal_ != nullptr) journal_->push_back(what);
  }
  Journal* journal_;
};

}  // namespace NuvexTest
