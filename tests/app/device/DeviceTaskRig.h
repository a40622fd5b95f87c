#pragma once

// The device tasks with everything they work with, set up as the main window
// sets them up: model 101 in the catalogue (cable pid 1, dongle pid 2), its
// store in a temporary data folder with the four profiles, the device
// manager on the given backend, the worker, the connection state, a
// recording window and a recording snippet typist. The worker is not
// started; tests run passes themselves or start it.

#include <memory>
#include <string>

#include "app/config/Catalogue.h"
#include "app/config/ConfigStore.h"
#include "app/device/DeviceConnection.h"
#include "app/device/DeviceContext.h"
#include "app/device/DeviceManager.h"
#include "app/device/DeviceServices.h"
#include "app/device/DeviceTasks.h"
#include "app/device/DeviceWorker.h"
#include "app/device/HidBackend.h"
#include "tests/app/device/FakeHid.h"
#include "tests/app/device/RecordingTextSink.h"
#include "tests/app/device/RecordingUiHost.h"
#include "tests/support/TempFolder.h"

namespace TestSupport {

// Model 101 (cable pid 1, dongle pid 2) in `program`'s catalogue with its
// device file, selected in the settings (XDG_CONFIG_HOME must point to a
// test folder), and `data`'s db folder: what the main window loads.
void PrepareModel101(const TempFolder& program, const TempFolder& data, bool lighting);

// The tasks' waits, shortened to a millisecond.
Zorvane::TaskTiming FastTaskTiming();

class DeviceTaskRig {
 public:
  struct Options {
    bool lighting = true;  // whether the model's device file offers lighting
    Zorvane::TaskTiming timing = FastTaskTiming();
    Zorvane::DeviceManager::Timing managerTiming = FastTiming();
  };

  explicit DeviceTaskRig(std::unique_ptr<Zorvane::HidBackend> backend);
  DeviceTaskRig(std::unique_ptr<Zorvane::HidBackend> backend, Options options);
  // Joins the worker before the parts its work uses go.
  ~DeviceTaskRig();

  // A configuration value of `profile` as stored ("" when absent).
  std::string Config(const Nuvex::CString& key, int profile = 1);
  void SetConfig(const Nuvex::CString& key, const std::string& value, int profile = 1);
  // Runs passes on this thread until the queue is empty.
  void RunQueued();

  TempFolder program, data, config;
  ScopedEnv configHome{"XDG_CONFIG_HOME", config.Path().c_str()};
  Zorvane::ConfigStore store;
  Zorvane::Catalogue catalogue{program.Path(), data.Path(), store};
  Zorvane::DeviceManager manager;
  Zorvane::DeviceWorker worker;
  Zorvane::DeviceContext context;
  RecordingUiHost host;
  Zorvane::DeviceConnection connection{manager, worker, catalogue, host};
  RecordingTextSink text;
  Zorvane::DeviceTasks tasks;
};

}  // namespace TestSupport
