/*
 * Builds the environment for the device task tests. It writes a one-model catalogue and that
 * model's device file into a temporary program folder, selects model 101 in the settings and
 * creates the data folder's db directory. It then loads the catalogue and profiles and installs
 * the tasks. Helpers read and write one profile's configuration values, and RunQueued drains the
 * worker's queue on the calling thread.
 */
#include "tests/app/device/DeviceTaskRig.h"

#include "app/config/Language.h"
#include "app/config/RegistrySettings.h"
#include "platform/Paths.h"
#include "tests/app/device/RegisteringHost.h"
#include "toolkit/core/CString.h"

namespace TestSupport {
namespace {

using Nuvex::CString;
using namespace Zorvane;

// Model 101 has two modes on vendor 1209 interface MI_01: mode 0 is pid 1 and mode 1 is pid 2.
constexpr char kCatalogue[] = R"xml(<config><device>
<mouse name="A" device_type="101" device_attr="a">
<mode value="0" vid="1209" pid="1" hid_interface="MI_01"/>
<mode value="1" vid="1209" pid="2" hid_interface="MI_01"/>
</mouse></device></config>)xml";

}  // namespace

void PrepareModel101(const TempFolder& program, const TempFolder& data, bool lighting) {
  Language::SetLanguageId(1033);
  RegistrySettings::ReadSettingInt("exit_mode");  // creates the settings file, which writes need
  RegistrySettings::WriteDeviceType(101);
  WriteFile(program / "config.xml", kCatalogue);
  Platform::CreateFolderTree(program / "device");
  // The lighting flag becomes the menu's light attribute, "1" or "0".
  WriteFile(program / "device/a.xml", std::string("<mouse><menu light=\"") + (lighting ? "1" : "0") + "\"/></mouse>");
  Platform::CreateFolderTree(data / "db");
}

// Every settle and retry wait is cut to 1 ms, and macro pieces are sent with no wait between them.
TaskTiming FastTaskTiming() {
  TaskTiming timing;
  timing.arrivalSettleMs = 1;
  timing.removalSettleMs = 1;
  timing.modelSwitchMs = 1;
  timing.lightingWriteMs = 1;
  timing.factoryResetMs = 1;
  timing.factoryShowMs = 1;
  timing.factoryEnableMs = 1;
  timing.macroPieceMs = 0;
  timing.statusRetryMs = 1;
  return timing;
}

DeviceTaskRig::DeviceTaskRig(std::unique_ptr<HidBackend> backend) : DeviceTaskRig(std::move(backend), Options()) {}

// tasks is declared last, so every member named in DeviceServices is already constructed here. The
// body then writes the files before loading, because the catalogue and store are constructed while
// the folders are still empty.
DeviceTaskRig::DeviceTaskRig(std::unique_ptr<HidBackend> backend, Options options)
    : manager(std::move(backend), options.managerTiming),
      tasks(DeviceServices{manager, store, catalogue, connection, worker, context, host, options.timing}, text) {
  PrepareModel101(program, data, options.lighting);
  RegisteringHost catalogueHost(manager);
  catalogue.LoadCatalogue(catalogueHost);
  store.LoadProfiles(nullptr);
  // Installed only after the catalogue and profiles are loaded.
  tasks.Install();
}

DeviceTaskRig::~DeviceTaskRig() {
  worker.JoinThread();
}

std::string DeviceTaskRig::Config(const CString& key, int profile) {
  CString value;
  // Any failure result of GetConfigValue is ignored, so a missing key leaves value as a default
  // CString.
  store.GetConfigValue(profile, key, value);
  return value.ToUtf8();
}

void DeviceTaskRig::SetConfig(const CString& key, const std::string& value, int profile) {
  store.SetConfigValue(profile, key, CString::FromUtf8(value));
}

// A pass may queue further tasks (a read-back queues a macro upload), and this loop runs those as
// well.
void DeviceTaskRig::RunQueued() {
  while (!worker.Tasks().Empty()) worker.RunPass();
}

}  // namespace TestSupport
