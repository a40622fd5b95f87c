#pragma once

#include "app/device/TaskTiming.h"

namespace Zorvane {

class Catalogue;
class ConfigStore;
class DeviceConnection;
class DeviceContext;
class DeviceManager;
class DeviceUiHost;
class DeviceWorker;

// What the device work uses, all owned by the main window (the manager and
// the store are the process's). Every object here outlives the work.
struct DeviceServices {
  DeviceManager& manager;
  ConfigStore& store;
  const Catalogue& catalogue;
  DeviceConnection& connection;
  DeviceWorker& worker;
  DeviceContext& context;
  DeviceUiHost& host;
  TaskTiming timing;
};

}  // namespace Zorvane
