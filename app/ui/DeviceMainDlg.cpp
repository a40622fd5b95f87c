#include "app/ui/DeviceMainDlg.h"

#include "app/config/Language.h"
#include "app/device/DeviceManager.h"
#include "app/device/DeviceNoticeRouter.h"
#include "app/device/DeviceServices.h"
#include "app/device/TaskCode.h"
#include "app/ui/CUIMessageBox.h"
#include "platform/window/WinTypes.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/core/Manager.h"

namespace Zorvane {

using Nuvex::CString;
using Nuvex::LPARAM;
using Nuvex::LRESULT;
using Nuvex::UINT;
using Nuvex::WPARAM;

namespace {

// Popup, clipping siblings and children: the window draws its own frame. Not
// visible at creation: the show command of the modal loop maps it, or keeps
// it hidden for a start at login.
constexpr UINT kMainStyle = 0x86000000u;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
// The shared animation timer's period.
constexpr UINT kAnimationPeriodMs = 10;
constexpr int kSettingsNotSavedText = 950;
constexpr int kNoticeCaption = 576;

// Posts to every top-level window of ours with that title.
void PostToWindowsTitled(std::u16string_view title, UINT msg, WPARAM wParam, LPARAM lParam) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  if (ws == nullptr) return;
  for (Nuvex::HWND hwnd : ws->TopLevelWindows()) {
    if (ws->GetWindowText(hwnd) == title) ws->PostMessage(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

DeviceMainDlg::DeviceMainDlg(DeviceManager& manager, DeviceNoticeRouter& notices, TextSink& text, Options options)
    : manager_(manager),
      notices_(notices),
      options_(std::move(options)),
      catalogue_(options_.programFolder, options_.dataFolder, store_),
      connection_(manager_, worker_, catalogue_, *this),
      tasks_(DeviceServices{manager_, store_, catalogue_, connection_, worker_, context_, *this, options_.timing},
             text),
      ui_([this] { return PostMessageW(kWmRunQueued, 0, 0) != 0; }) {
  tasks_.Install();
}

DeviceMainDlg::~DeviceMainDlg() {
  Shutdown();
}

bool DeviceMainDlg::RequestQuit() {
  return PostMessageW(kWmQuitRequest, 0, 0) != 0;
}

void DeviceMainDlg::Shutdown() {
  // Off the screen first: a worker caught in a device wait may take a while
  // to end, and a window that no longer answers must not stay in view.
  if (GetSafeHwnd() != nullptr) ShowWindow(Platform::SW_HIDE);
  if (noticeListener_ != 0) notices_.RemoveListener(noticeListener_);
  noticeListener_ = 0;
  ui_.Close();
  // Changes the worker will not send now must reach the mouse next time.
  tasks_.MarkQueuedWrites();
  worker_.JoinThread();
  // The controls and the store outlived the worker; now the window goes.
  DestroyWindow();
}

bool DeviceMainDlg::CreateMainWindow() {
  CString title = Nuvex::Manager::GetDeviceName();
  if (Create(nullptr, title.GetString(), kMainStyle, 0, Nuvex::CRect{0, 0, kWidth, kHeight}) == nullptr) return false;
  CenterWindow();
  return true;
}

int DeviceMainDlg::OnInitDialog() {
  MDialog::OnInitDialog();
  // Without a window there is nothing to start the device work for.
  if (GetSafeHwnd() == nullptr) return 1;
  // A second start of the program finds this window by the name and raises it.
  PublishName(Nuvex::Manager::GetDeviceName().GetString());
  // A missing icon file leaves the desktop's default icon; nothing else
  // depends on it.
  SetIcon(u"Trelvix.ico");
  // The device list without any device connected, until the worker's first
  // pass has looked.
  view_.look = DeviceView::Look::DeviceList;
  catalogue_.LoadCatalogue(*this);
  store_.LoadProfiles([this](const CString& name) { ShowProfileName(name); });
  worker_.Queue(kInitialReadBack);
  worker_.Start();
  SetMTimer(kAnimationPeriodMs);
  return 1;
}

LRESULT DeviceMainDlg::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kWmRunQueued) {
    ui_.RunQueued();
    return 0;
  }
  if (msg == kWmSettingsNotSaved) {
    // Once per run: the user knows, and every later change would repeat it.
    if (!settingsNoticeShown_) {
      settingsNoticeShown_ = true;
      ShowMessage(Language::GetText(kSettingsNotSavedText), GetSafeHwnd(), Language::GetText(kNoticeCaption),
                  CUIMessageBox::kNotice);
    }
    return 0;
  }
  if (msg == kWmQuitRequest) {
    // Hidden at once; the modal loop ends and the program shuts down.
    ShowWindow(Platform::SW_HIDE);
    Nuvex::Manager::PostQuitMessage(0);
    return 0;
  }
  if (msg == kWmDeviceChange && (wParam == kDbtDeviceArrival || wParam == kDbtDeviceRemoveComplete)) {
    if (auto notice = notices_.Find(lParam)) connection_.UpdateUSBDevice(*notice);
    return 0;
  }
  return MDialog::OnWindowMessage(msg, wParam, lParam);
}

void DeviceMainDlg::OnDestroyMessage(Nuvex::HWND hwnd) {
  if (noticeListener_ != 0) notices_.RemoveListener(noticeListener_);
  noticeListener_ = 0;
  MDialog::OnDestroyMessage(hwnd);
}

void DeviceMainDlg::Apply(std::function<void(DeviceView&)> change) {
  ui_.Post([this, change = std::move(change)] {
    change(view_);
    InvalidateRect(nullptr, 0);
  });
}

// --- catalogue loader ---------------------------------------------------

void DeviceMainDlg::ClearDeviceList() {
  ChangeDeviceList([](DeviceListModel& list) { list.ClearList(); });
}

void DeviceMainDlg::AddDeviceToList(const CString& name, int deviceType, const CString& imagePath) {
  ChangeDeviceList([&](DeviceListModel& list) { list.AddDevice(name, deviceType, imagePath); });
}

void DeviceMainDlg::SetVersionLabel(const CString& text) {
  view_.versionLabel = text;
}

// The window takes its keys as plain key presses; no input method is ever
// attached to it, so there is nothing to switch off.
void DeviceMainDlg::DisableInputMethod() {}

void DeviceMainDlg::ShowMousePicture(const CString& imageName) {
  view_.mousePicture = imageName;
}

void DeviceMainDlg::ShowLightingTab(bool show) {
  view_.lightingTab = show;
}

void DeviceMainDlg::ClearButtonLabels() {
  view_.buttonLabels.clear();
  view_.selectedButtonLabel = -1;
}

void DeviceMainDlg::AddButtonLabel(const CString& label, int keyValue, int direction, Nuvex::CPoint a,
                                   Nuvex::CPoint b) {
  view_.buttonLabels.push_back({label, keyValue, direction, a, b});
}

void DeviceMainDlg::SelectFirstButtonLabel() {
  view_.selectedButtonLabel = view_.buttonLabels.empty() ? -1 : 0;
}

void DeviceMainDlg::ClearSupportedDevices() {
  manager_.ClearSupported();
}

void DeviceMainDlg::RegisterSupported(const SupportedDevice& device) {
  manager_.RegisterSupported(device);
}

void DeviceMainDlg::RegisterDeviceNotifications() {
  if (noticeListener_ == 0) {
    noticeListener_ = notices_.AddListener(
        [this](WPARAM wParam, LPARAM lParam) { return PostMessageW(kWmDeviceChange, wParam, lParam) != 0; });
  }
  if (options_.watchDevices) options_.watchDevices();
}

// The first enumeration waits for every interface's first answer (seconds
// for a device that does not answer), so it is the worker's first pass, not
// work of the UI thread. The catalogue is loaded before the worker starts.
void DeviceMainDlg::UpdateConnectionState() {
  worker_.SetStartWork([this] { connection_.SetDeviceState(); });
}

// --- device state (any thread) -------------------------------------------

void DeviceMainDlg::ChangeDeviceList(const std::function<void(DeviceListModel&)>& change) {
  std::lock_guard lock(deviceListLock_);
  change(deviceList_);
  Apply([items = deviceList_.Items(), selected = deviceList_.GetSelectItem()](DeviceView& v) {
    v.devices = items;
    v.selectedItem = selected;
  });
}

void DeviceMainDlg::SetAllDeviceState(int state) {
  ChangeDeviceList([=](DeviceListModel& list) { list.SetAllDeviceState(state); });
}

void DeviceMainDlg::SetDeviceState(int devType, int devMode, int linkState) {
  ChangeDeviceList([=](DeviceListModel& list) { list.SetDeviceState(devType, devMode, linkState); });
}

void DeviceMainDlg::SetDeviceVersion(int devType, int releaseNumber) {
  ChangeDeviceList([=](DeviceListModel& list) { list.SetDeviceVersion(devType, releaseNumber); });
}

void DeviceMainDlg::SetDeviceBattery(int devType, int charging, int batteryLevel) {
  ChangeDeviceList([=](DeviceListModel& list) { list.SetDeviceBattery(devType, charging, batteryLevel); });
}

void DeviceMainDlg::SetSelectDevice(int devType) {
  ChangeDeviceList([=](DeviceListModel& list) { list.SetSelectDevice(devType); });
}

int DeviceMainDlg::GetSelectDevice() {
  int selected = 0;
  // Asking may select the first item, so the view hears of it too.
  ChangeDeviceList([&](DeviceListModel& list) { selected = list.GetSelectDevice(); });
  return selected;
}

void DeviceMainDlg::SetStatusText(const CString& text) {
  Apply([text](DeviceView& v) { v.statusText = text; });
}

void DeviceMainDlg::ShowNoDeviceLook() {
  Apply([](DeviceView& v) { v.look = DeviceView::Look::NoDevice; });
}

void DeviceMainDlg::ShowDeviceListLook() {
  Apply([](DeviceView& v) { v.look = DeviceView::Look::DeviceList; });
}

// The devices changed: a question about the old device no longer applies
// (it ends as declined), and a wait dialog not waiting for a task ends.
void DeviceMainDlg::ClosePopups() {
  ui_.Post([] {
    PostToWindowsTitled(u"MessageBox", Platform::WM_CLOSE, CUIMessageBox::kOther, 0);
    PostToWindowsTitled(u"WaitDlg", Platform::WM_CLOSE, 0, 0);
  });
}

void DeviceMainDlg::RefreshPages(unsigned pages) {
  Apply([pages](DeviceView& v) {
    v.pagesRefreshed |= pages;
    ++v.pageRefreshes;
  });
}

void DeviceMainDlg::ShowProfileName(const CString& name) {
  Apply([name](DeviceView& v) { v.profileName = name; });
}

void DeviceMainDlg::ShowBattery(int level, int charging) {
  Apply([=](DeviceView& v) {
    v.batteryLevel = level;
    v.batteryCharging = charging;
  });
}

void DeviceMainDlg::SetMouseVersionLine(const CString& line) {
  Apply([line](DeviceView& v) { v.mouseVersionLine = line; });
}

void DeviceMainDlg::SetDongleVersionLine(const CString& line) {
  Apply([line](DeviceView& v) { v.dongleVersionLine = line; });
}

void DeviceMainDlg::ShowDpiStage(int stage, int sliderPosition) {
  Apply([=](DeviceView& v) {
    v.dpiStage = stage;
    v.dpiSliderPosition = sliderPosition;
  });
}

void DeviceMainDlg::EndMacroRecording() {
  Apply([](DeviceView& v) { v.macroRecordingEndAsked = true; });
}

void DeviceMainDlg::CloseWaitDialog(int task) {
  ui_.Post([this, task] { wait_.Close(task); });
}

void DeviceMainDlg::QueueWithWait(int task) {
  wait_.Arm(task);
  worker_.Queue(task);
  wait_.ShowWait(GetSafeHwnd());
}

void DeviceMainDlg::ShowWait() {
  wait_.ShowWait(GetSafeHwnd());
}

void DeviceMainDlg::EnableMainWindow(bool enable) {
  Apply([this, enable](DeviceView& v) {
    v.windowEnabled = enable;
    EnableWindow(enable);
  });
}

// Shown by a message of its own, not from the UI queue: the box's modal loop
// must not run inside the queue's work.
void DeviceMainDlg::ShowSettingsNotSaved() {
  PostMessageW(kWmSettingsNotSaved, 0, 0);
}

void DeviceMainDlg::ShowPairingSuccess() {
  Apply([](DeviceView& v) { v.pairingSucceeded = true; });
}

}  // namespace Zorvane
