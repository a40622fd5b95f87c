/*
 * Wraps a SimulatorWorld shared with every open handle and presents it as a HidBackend:
 * enumeration and opening are passed to the world, and each opened interface becomes a
 * SimulatorHandle. Plug and Unplug get the world's notices and hand them to the sink while
 * noticeMutex_ is held. An optional command channel runs text commands against this same object on
 * its own thread.
 */
#include "app/device/sim/SimulatorBackend.h"

#include <cstdio>

#include "app/device/sim/SimulatorCommands.h"
#include "app/device/sim/SimulatorHandle.h"

namespace Zorvane {

SimulatorBackend::SimulatorBackend(const SimulatorModel& model) : world_(std::make_shared<SimulatorWorld>(model)) {}

SimulatorBackend::~SimulatorBackend() {
  // Reset before the other members go: the channel's handler calls back into this object, so its
  // thread has to be stopped while world_ and sink_ still exist.
  channel_.reset();  // its thread drives this object
}

std::unique_ptr<HidHandle> SimulatorBackend::Open(const std::string& path) {
  std::optional<SimulatorWorld::Opened> opened = world_->Open(path);
  if (!opened) return nullptr;
  return std::make_unique<SimulatorHandle>(world_, *opened);
}

void SimulatorBackend::SetNoticeSink(DeviceNoticeSink sink) {
  std::lock_guard lock(noticeMutex_);
  sink_ = std::move(sink);
}

bool SimulatorBackend::Plug(SimulatedPort port) {
  std::lock_guard lock(noticeMutex_);
  std::vector<DeviceNotice> notices = world_->Plug(port);
  Raise(notices);
  // True exactly when the world produced notices, which it does only when the port's state
  // changed.
  return !notices.empty();
}

bool SimulatorBackend::Unplug(SimulatedPort port) {
  std::lock_guard lock(noticeMutex_);
  std::vector<DeviceNotice> notices = world_->Unplug(port);
  Raise(notices);
  return !notices.empty();
}

void SimulatorBackend::Raise(const std::vector<DeviceNotice>& notices) {
  // Outside the world's lock: a sink may well look at the interface.
  if (!sink_) return;
  for (const DeviceNotice& notice : notices) sink_(notice);
}

void SimulatorBackend::PlugDefaultSetup() {
  SwitchMouse(true);
  SetMouseInRange(true);
  Plug(SimulatedPort::Wired);
  Plug(SimulatedPort::Dongle);
}

bool SimulatorBackend::OpenCommandChannel(const std::string& path, SimulatorCommandChannel::Log log) {
  // Any earlier channel is stopped first, so its thread ends and its pipe is released before a new
  // one opens; if Start fails, no channel runs at all.
  channel_.reset();
  auto channel = std::make_unique<SimulatorCommandChannel>(
      [this](const std::string& line) { return SimulatorCommands::Run(*this, line).message; }, std::move(log));
  if (!channel->Start(path)) return false;
  channel_ = std::move(channel);
  return true;
}

std::unique_ptr<SimulatorBackend> MakeSimulatorBackend(const SimulatorModel& model) {
  return std::make_unique<SimulatorBackend>(model);
}

std::unique_ptr<SimulatorBackend> MakeDefaultSimulator(const SimulatorOptions& options) {
  // The order matters: the ports are plugged before the response mode is set, and the channel
  // opens only once the world is set up.
  auto simulator = MakeSimulatorBackend();
  simulator->PlugDefaultSetup();
  simulator->SetResponseMode(options.replies);
  std::string path = SimulatorCommandChannel::DefaultPath();
  if (simulator->OpenCommandChannel(path))
    std::fprintf(stderr, "zorvane: simulated mouse; drive it with: echo help > '%s'\n", path.c_str());
  else
    std::fprintf(stderr, "zorvane: simulated mouse; no command channel at '%s'\n", path.c_str());
  return simulator;
}

}  // namespace Zorvane
