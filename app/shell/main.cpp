// The program's entry: a question about the program answered, the display
// found, one instance per user, the process prepared, then the application
// runs until it is told to end.

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/config/Language.h"
#include "app/device/DeviceManager.h"
#include "app/device/DeviceNoticeRouter.h"
#include "app/device/HidapiBackend.h"
#include "app/device/HidrawNotifier.h"
#include "app/device/TextTyperSink.h"
#include "app/device/sim/SimulatorBackend.h"
#include "app/shell/SignalWatch.h"
#include "app/shell/Startup.h"
#include "app/ui/DeviceMainDlg.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "platform/window/WinTypes.h"
#include "toolkit/core/MWindow.h"
#include "toolkit/core/Manager.h"

using namespace Zorvane;

namespace {

// Brings the running instance's window to the front. That instance takes the
// lock before its window exists and is named, so a start in between looks
// again for a while instead of losing the request.
void RaiseRunningInstance() {
  const Nuvex::CString name = Nuvex::Manager::GetDeviceName();
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (Nuvex::MWindow::RaiseWindowNamed(name.GetString())) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Asked about the program: answer and start nothing.
  switch (Startup::AskedForInfo(argc, argv)) {
    case Startup::InfoRequest::Help:
      std::fputs(Startup::Usage().c_str(), stdout);
      return 0;
    case Startup::InfoRequest::Version:
      std::printf("%s\n", Startup::VersionText().c_str());
      return 0;
    case Startup::InfoRequest::None:
      break;
  }

  // Before any thread starts, so that every later thread inherits the
  // blocked termination signals and only the watch takes them.
  SignalWatch signals;

  // Without a display there is nothing to run, and nothing may be left on
  // disk for it.
  if (!Nuvex::Manager::StartWindowSystem(false)) {
    std::fprintf(stderr, "zorvane: cannot open the display; is DISPLAY set?\n");
    return 1;
  }

  // One instance per user. The lock's folder may be the data folder, which
  // must exist before it can hold the lock.
  std::string lockPath = Startup::InstanceLockPath();
  Platform::CreateFolderTree(lockPath.substr(0, lockPath.rfind('/')));
  Platform::SingleInstance instance;
  if (instance.Acquire(lockPath) == Platform::SingleInstance::Result::AlreadyRunning) {
    // The first instance's window comes to the front, also from the tray.
    RaiseRunningInstance();
    Nuvex::Manager::StopWindowSystem();
    return 0;
  }
  // A lock that cannot be taken at all (no writable folder) must not keep the
  // user from the program: it runs without the guard.

  int languageId = Startup::ChooseRunLanguage();
  Language::SetLanguageId(languageId);
  Nuvex::Manager::SetInstance(dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD));
  Platform::CreateFolderTree(Startup::DatabaseFolder());  // a failure shows later, when the store opens
  bool startHidden = Startup::IsAutorun(Startup::CommandLine(argc, argv));

  // Small screens and the high-resolution full-HD screens get windows drawn
  // 1:1; others keep the design size, scaled up on very dense screens.
  int screenWidth = 0, screenHeight = 0, screenDpi = 96;
  if (Nuvex::Manager::GetScreenMetrics(&screenWidth, &screenHeight, &screenDpi))
    Nuvex::Manager::SetDpiAware(Startup::ShouldBeDpiAware(screenWidth, screenHeight, screenDpi));

  // Where devices come from is decided once; nothing after this knows.
  SimulatorBackend* simulator = nullptr;
  if (Startup::WantsSimulator(argc, argv)) {
    auto backend = MakeDefaultSimulator(SimulatorOptions::FromWords(Startup::SimulatorWords()));
    simulator = backend.get();
    DeviceManager::Install(std::move(backend));
  } else {
    DeviceManager::Install(std::make_unique<HidapiBackend>());
  }

  DeviceNoticeRouter notices;
  HidrawNotifier notifier([&notices](const DeviceNotice& notice) { notices.Deliver(notice); });
  TextTyperSink typist;
  {
    DeviceMainDlg::Options options;
    options.programFolder = Platform::ProgramFolder();
    options.dataFolder = Startup::DataFolder();
    options.watchDevices = [&] {
      if (simulator != nullptr) {
        simulator->SetNoticeSink([&notices](const DeviceNotice& notice) { notices.Deliver(notice); });
      } else if (!notifier.Start()) {
        std::fprintf(stderr, "zorvane: device notifications unavailable; devices are seen when enumerated\n");
      }
    };
    DeviceMainDlg mainWindow(DeviceManager::Instance(), notices, typist, options);

    // A termination request ends the run whatever the exit mode says. One
    // that comes before the window exists finds nothing to post to; the
    // watch remembers it and the run ends right after the window is made.
    if (!signals.Start([&mainWindow](int) { mainWindow.RequestQuit(); }))
      std::fprintf(stderr, "zorvane: termination signals are not watched; they end the program at once\n");

    if (!mainWindow.CreateMainWindow()) {
      std::fprintf(stderr, "zorvane: the main window could not be created\n");
    } else if (!signals.Taken()) {
      mainWindow.ShowModal(startHidden ? Platform::SW_HIDE : Platform::SW_SHOWNORMAL);
    }
    signals.Stop();
    // Nothing may deliver notices once the window and its listener are gone.
    if (simulator != nullptr) simulator->SetNoticeSink(nullptr);
    notifier.Stop();
    // Off the screen at once; the window and the store stay until the
    // device work has ended.
    mainWindow.Shutdown();
  }
  Nuvex::Manager::StopWindowSystem();
  return 0;
}
