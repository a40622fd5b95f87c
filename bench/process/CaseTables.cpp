#include "bench/process/CaseTables.h"

#include <signal.h>

namespace ProcessBench {
namespace {

ExitRequest SendSignal(int sig) {
  return [sig](ProgramRun& run) { return run.Signal(sig); };
}

// The worker is in a reconnect to a mouse that never answers: the cable goes
// out and back in while replies are off.
const std::vector<std::string> kSilentReconnect = {"silent", "unplug wired", "plug wired"};

}  // namespace

const std::vector<StartCase>& StartCases() {
  static const std::vector<StartCase> cases = {
      {"answering", Device::Answering, false},
      {"silent", Device::Silent, false},
      {"first start", Device::Answering, true},
      {"no device", Device::None, false},
  };
  return cases;
}

const std::vector<IdleCase>& IdleCases() {
  static const std::vector<IdleCase> cases = {
      {"shown simulated", Device::Answering, false},
      {"hidden simulated", Device::Answering, true},
      {"shown no device", Device::None, false},
      {"hidden no device", Device::None, true},
  };
  return cases;
}

const std::vector<ExitCase>& ExitCases() {
  static const std::vector<ExitCase> cases = {
      {"SIGTERM idle", Device::Answering, {}, SendSignal(SIGTERM)},
      {"SIGINT idle", Device::Answering, {}, SendSignal(SIGINT)},
      {"SIGHUP idle", Device::Answering, {}, SendSignal(SIGHUP)},
      {"SIGTERM silent reconnect", Device::Answering, kSilentReconnect, SendSignal(SIGTERM)},
  };
  return cases;
}

}  // namespace ProcessBench
