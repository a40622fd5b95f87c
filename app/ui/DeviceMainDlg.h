#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "app/config/Catalogue.h"
#include "app/config/CatalogueHost.h"
#include "app/config/ConfigStore.h"
#include "app/device/DeviceConnection.h"
#include "app/device/DeviceContext.h"
#include "app/device/DeviceTasks.h"
#include "app/device/DeviceUiHost.h"
#include "app/device/DeviceWorker.h"
#include "app/ui/DeviceListModel.h"
#include "app/ui/DeviceView.h"
#include "app/ui/UiThreadQueue.h"
#include "app/ui/WaitKeeper.h"
#include "platform/window/WinTypes.h"
#include "toolkit/core/MDialog.h"

namespace Zorvane {

class DeviceManager;
class DeviceNoticeRouter;
class TextSink;

// The main window and the application context: it owns the store, the
// catalogue, the device worker with its tasks and the device state, loads
// the catalogue and starts the device work when it initialises, and hears of
// devices coming and going through device-change messages.
//
// Start: the window never waits for a device. The first enumeration runs as
// the worker's first pass; until it has decided, the window shows the device
// list without any device connected and without status text, and it turns
// to the no-device look only when that pass found no answering mouse.
//
// Stop: a quit request (any thread) ends the modal loop; Shutdown then
// takes the window off the screen, ends the device work and only then
// destroys the window, so nothing the worker may still use goes before it.
//
// The device work reaches it through DeviceUiHost from the worker's thread:
// every such call is queued for the UI thread (UiThreadQueue) and applied
// there to the DeviceView the window draws. The catalogue loader calls it on
// the UI thread directly.
class DeviceMainDlg : public Nuvex::MDialog, public CatalogueHost, public DeviceUiHost {
 public:
  // Posted to the window to run the work queued for the UI thread.
  static constexpr Nuvex::UINT kWmRunQueued = Platform::WM_USER + 0x301;
  // The program's exit request: ends the modal loop, leaving the window to
  // Shutdown. Termination signals send it; closing the window does not.
  static constexpr Nuvex::UINT kWmQuitRequest = Platform::WM_USER + 667;
  // Posted to show the notice that settings cannot be saved.
  static constexpr Nuvex::UINT kWmSettingsNotSaved = Platform::WM_USER + 0x302;

  struct Options {
    std::string programFolder;
    std::string dataFolder;
    // Starts the system's device notifications (they reach the router); run
    // once, after the catalogue is loaded.
    std::function<void()> watchDevices;
    TaskTiming timing;
  };

  DeviceMainDlg(DeviceManager& manager, DeviceNoticeRouter& notices, TextSink& text, Options options);
  // Shuts down as Shutdown() does, if the program has not.
  ~DeviceMainDlg() override;

  // Creates the window as the program's main window: no parent, the device
  // name as title, a borderless popup of 1280 x 800, centred on the screen.
  // It is not shown yet: ShowModal's show command decides, so a hidden
  // start never flashes on the screen.
  bool CreateMainWindow();

  // Any thread. Posts kWmQuitRequest; false when the window does not exist.
  bool RequestQuit();
  // UI thread, after the modal loop. Hides the window, stops hearing of
  // devices, waits for the device worker to end and then destroys the
  // window. Once is enough; later calls do nothing.
  void Shutdown();

  int OnInitDialog() override;
  Nuvex::LRESULT OnWindowMessage(Nuvex::UINT msg, Nuvex::WPARAM wParam, Nuvex::LPARAM lParam) override;
  void OnDestroyMessage(Nuvex::HWND hwnd) override;

  // UI thread. Queues `task` for the device worker and shows the wait
  // dialog until that task closes it; returns when it has closed. Closes
  // from other tasks, the desktop or a device change leave it up.
  void QueueWithWait(int task);
  // UI thread. The wait dialog that waits for nothing: any close ends it.
  void ShowWait();
  const WaitKeeper& Wait() const { return wait_; }

  // UI thread.
  const DeviceView& View() const { return view_; }
  DeviceWorker& Worker() { return worker_; }
  ConfigStore& Store() { return store_; }
  DeviceContext& Context() { return context_; }

  // CatalogueHost (UI thread).
  void ClearDeviceList() override;
  void AddDeviceToList(const Nuvex::CString& name, int deviceType, const Nuvex::CString& imagePath) override;
  void SetVersionLabel(const Nuvex::CString& text) override;
  void DisableInputMethod() override;
  void ShowMousePicture(const Nuvex::CString& imageName) override;
  void ShowLightingTab(bool show) override;
  void ClearButtonLabels() override;
  void AddButtonLabel(const Nuvex::CString& label, int keyValue, int direction, Nuvex::CPoint a,
                      Nuvex::CPoint b) override;
  void SelectFirstButtonLabel() override;
  void ClearSupportedDevices() override;
  void RegisterSupported(const SupportedDevice& device) override;
  void RegisterDeviceNotifications() override;
  void UpdateConnectionState() override;

  // DeviceStateHost and DeviceUiHost (any thread; applied on the UI thread).
  void SetAllDeviceState(int state) override;
  void SetDeviceState(int devType, int devMode, int linkState) override;
  void SetDeviceVersion(int devType, int releaseNumber) override;
  void SetDeviceBattery(int devType, int charging, int batteryLevel) override;
  void SetSelectDevice(int devType) override;
  int GetSelectDevice() override;
  void SetStatusText(const Nuvex::CString& text) override;
  void ShowNoDeviceLook() override;
  void ShowDeviceListLook() override;
  void ClosePopups() override;
  void RefreshPages(unsigned pages) override;
  void ShowProfileName(const Nuvex::CString& name) override;
  void ShowBattery(int level, int charging) override;
  void SetMouseVersionLine(const Nuvex::CString& line) override;
  void SetDongleVersionLine(const Nuvex::CString& line) override;
  void ShowDpiStage(int stage, int sliderPosition) override;
  void EndMacroRecording() override;
  void CloseWaitDialog(int task) override;
  void EnableMainWindow(bool enable) override;
  void ShowPairingSuccess() override;
  void ShowSettingsNotSaved() override;

 private:
  // Queues a change of the view for the UI thread and repaints afterwards.
  void Apply(std::function<void(DeviceView&)> change);
  // Changes the device list under its lock and queues the result for the
  // view.
  void ChangeDeviceList(const std::function<void(DeviceListModel&)>& change);

  DeviceManager& manager_;
  DeviceNoticeRouter& notices_;
  Options options_;
  int noticeListener_ = 0;

  ConfigStore store_;
  Catalogue catalogue_;
  DeviceWorker worker_;
  DeviceContext context_;
  DeviceConnection connection_;
  DeviceTasks tasks_;

  UiThreadQueue ui_;
  DeviceView view_;
  WaitKeeper wait_;
  bool settingsNoticeShown_ = false;
  // The worker asks the list which model is selected right after changing
  // it, so the list is kept here under a lock instead of waiting for the UI
  // thread; the view gets a copy.
  std::mutex deviceListLock_;
  DeviceListModel deviceList_;
};

}  // namespace Zorvane
