// The program's entry: one instance per user, the process prepared, then the
// application runs until it is told to end.

#include <dlfcn.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "app/config/Language.h"
#include "app/device/DeviceManager.h"
#include "app/device/DeviceNoticeRouter.h"
#include "app/device/HidapiBackend.h"
#include "app/device/HidrawNotifier.h"
#include "app/device/TextTyperSink.h"
#include "app/device/sim/SimulatorBackend.h"
#include "app/shell/Startup.h"
#include "app/ui/DeviceMainDlg.h"
#include "platform/Paths.h"
#include "platform/SingleInstance.h"
#include "toolkit/core/MWindow.h"
#include "toolkit/core/Manager.h"

using namespace Zorvane;

int main(int argc, char** argv) {
  // Termination requests are taken synchronously below; blocking them first
  // makes every thread started later inherit the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // One instance per user. The lock's folder may be the data folder, which
  // must exist before it can hold the lock.
  std::string lockPath = Startup::InstanceLockPath();
  Platform::CreateFolderTree(lockPath.substr(0, lockPath.rfind('/')));
  Platform::SingleInstance instance;
  if (instance.Acquire(lockPath) == Platform::SingleInstance::Result::AlreadyRunning) {
    // The first instance's window comes to the front, also from the tray;
    // without a display there is nothing to raise.
    if (Nuvex::Manager::StartWindowSystem(false)) {
      Nuvex::MWindow::RaiseWindowNamed(Nuvex::Manager::GetDeviceName().GetString());
      Nuvex::Manager::StopWindowSystem();
    }
    return 0;
  }
  // A lock that cannot be taken at all (no writable folder) must not keep the
  // user from the program: it runs without the guard.

  int languageId = Startup::ChooseRunLanguage();
  Language::SetLanguageId(languageId);
  Nuvex::Manager::SetInstance(dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD));
  Platform::CreateFolderTree(Startup::DatabaseFolder());  // a failure shows later, when the store opens
  bool startHidden = Startup::IsAutorun(Startup::CommandLine(argc, argv));

  if (!Nuvex::Manager::StartWindowSystem(false)) {
    std::fprintf(stderr, "zorvane: cannot open the display; is DISPLAY set?\n");
    return 1;
  }

  // Small screens and the high-resolution full-HD screens get windows drawn
  // 1:1; others keep the design size, scaled up on very dense screens.
  int screenWidth = 0, screenHeight = 0, screenDpi = 96;
  if (Nuvex::Manager::GetScreenMetrics(&screenWidth, &screenHeight, &screenDpi))
    Nuvex::Manager::SetDpiAware(Startup::ShouldBeDpiAware(screenWidth, screenHeight, screenDpi));

  // Where devices come from is decided once; nothing after this knows.
  SimulatorBackend* simulator = nullptr;
  if (Startup::WantsSimulator(argc, argv)) {
    auto backend = MakeDefaultSimulator();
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

    // A termination request closes the window the way the desktop would.
    // One that comes before the window exists is remembered, so it is not
    // lost for want of a window to post to.
    std::atomic<bool> ended{false};
    std::atomic<bool> stopRequested{false};
    std::thread signalWatch([&] {
      timespec slice{0, 200 * 1000 * 1000};
      while (!ended.load()) {
        if (sigtimedwait(&stopSignals, nullptr, &slice) > 0) {
          stopRequested.store(true);
          mainWindow.PostMessageW(Platform::WM_CLOSE, 0, 0);
        }
      }
    });

    if (!mainWindow.CreateMainWindow()) {
      std::fprintf(stderr, "zorvane: the main window could not be created\n");
    } else if (!stopRequested.load()) {
      mainWindow.ShowModal(startHidden ? Platform::SW_HIDE : Platform::SW_SHOWNORMAL);
    }
    ended.store(true);
    signalWatch.join();
    // Nothing may deliver notices once the window and its listener are gone.
    if (simulator != nullptr) simulator->SetNoticeSink(nullptr);
    notifier.Stop();
  }  // the window's destructor stops the device worker
  Nuvex::Manager::StopWindowSystem();
  return 0;
}
