#pragma once

// The main window with the simulated mouse behind the device layer and its
// plug notices going through the router, as the program wires them; on the
// headless display or, for tests that need other programs and real input,
// on the X display (skipped without one).

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/device/DeviceManager.h"
#include "app/device/DeviceNoticeRouter.h"
#include "app/device/sim/SimulatorBackend.h"
#include "app/ui/DeviceMainDlg.h"
#include "tests/app/device/DeviceTaskRig.h"
#include "tests/app/device/FakeHid.h"
#include "tests/app/device/RecordingTextSink.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "toolkit/core/Manager.h"

namespace TestSupport {

class MainWindowRig : public ::testing::Test {
 protected:
  enum class Display { Headless, X11 };

  explicit MainWindowRig(Display display = Display::Headless) : display_(display) {}

  void SetUp() override {
    if (display_ == Display::X11) {
      if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no DISPLAY";
      if (!Nuvex::Manager::StartWindowSystem(false)) GTEST_SKIP() << "the X display could not be started";
    } else {
      ASSERT_TRUE(Nuvex::Manager::StartWindowSystem(true));
    }
    started_ = true;
    PrepareModel101(program, data, true);
  }
  void TearDown() override {
    if (simulator != nullptr) simulator->SetNoticeSink(nullptr);
    if (started_) Nuvex::Manager::StopWindowSystem();
  }

  Zorvane::DeviceMainDlg::Options Options() {
    Zorvane::DeviceMainDlg::Options options;
    options.programFolder = program.Path();
    options.dataFolder = data.Path();
    options.timing = FastTaskTiming();
    options.watchDevices = [this] {
      ++watchStarts;
      simulator->SetNoticeSink([this](const Zorvane::DeviceNotice& n) { notices.Deliver(n); });
    };
    return options;
  }

  // Runs the window's messages until `done` holds (the worker is a real
  // thread, so this waits on the real clock).
  template <typename Predicate>
  bool PumpUntil(Predicate done) {
    return WaitFor([&] {
      Nuvex::Manager::PumpMessages();
      return done();
    });
  }

  TempFolder program, data, config;
  ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().c_str()};
  Zorvane::SimulatorBackend* simulator = nullptr;
  Zorvane::DeviceManager manager{[this] {
                                   auto backend = Zorvane::MakeSimulatorBackend();
                                   simulator = backend.get();
                                   return backend;
                                 }(),
                                 FastTiming()};
  Zorvane::DeviceNoticeRouter notices;
  RecordingTextSink text;
  int watchStarts = 0;

 private:
  Display display_;
  bool started_ = false;
};

}  // namespace TestSupport
