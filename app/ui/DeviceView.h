#pragma once

#include <vector>

#include "app/ui/DeviceListModel.h"
#include "toolkit/core/CPoint.h"
#include "toolkit/core/CString.h"

namespace Zorvane {

// What the main window shows of the devices and the current model: the
// state the catalogue loader and the device work hand to the window, kept on
// the UI thread. The window's frame and pages draw from it.
struct DeviceView {
  enum class Look { None, NoDevice, DeviceList };

  struct ButtonLabel {
    Nuvex::CString label;
    int keyValue = 0;
    int direction = 0;
    Nuvex::CPoint a;
    Nuvex::CPoint b;
  };

  // The device list as the worker and the catalogue last left it.
  std::vector<DeviceListModel::Item> devices;
  int selectedItem = 0;
  Look look = Look::None;
  Nuvex::CString statusText;
  Nuvex::CString versionLabel;

  Nuvex::CString mousePicture;
  bool lightingTab = true;
  std::vector<ButtonLabel> buttonLabels;
  int selectedButtonLabel = -1;

  Nuvex::CString profileName;
  int batteryLevel = 0;
  int batteryCharging = 0;
  Nuvex::CString mouseVersionLine;
  Nuvex::CString dongleVersionLine;
  int dpiStage = 0;
  int dpiSliderPosition = 0;
  unsigned pagesRefreshed = 0;  // bits of the pages redrawn since start
  int pageRefreshes = 0;
  bool windowEnabled = true;
  bool pairingSucceeded = false;
  bool macroRecordingEndAsked = false;
};

}  // namespace Zorvane
