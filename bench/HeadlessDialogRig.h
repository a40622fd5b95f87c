#pragma once

#include <cstdint>

#include "platform/window/HeadlessDisplay.h"
#include "tests/support/TempFolder.h"
#include "tests/toolkit/core/PngFixture.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/MDialog.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/WindowPainter.h"

// What the paint benchmarks share: a temporary skin folder, the headless
// window system and one dialog shown as a 1280 x 800 popup, painted on
// demand past the paint throttle.

// A dialog whose pictures come from the rig's folder.
class SkinFolderDialog : public Nuvex::MDialog {
 public:
  explicit SkinFolderDialog(const TestSupport::TempFolder& folder) : folder_(folder) {}

 protected:
  Nuvex::CString Path(const char* name) const { return Nuvex::CString::FromUtf8(folder_ / name); }

 private:
  const TestSupport::TempFolder& folder_;
};

// Four 40-pixel frames of a push-button face (normal, hover, pressed,
// disabled), each with a white 3-pixel border.
inline void WriteButtonFaces(const std::string& path, int height) {
  TestSupport::WritePng(path, 4 * 40, height, [height](int x, int y) {
    const std::uint32_t faces[] = {0xFF2E9E5Bu, 0xFF3FBF70u, 0xFF1E7E45u, 0xFF606060u};
    bool edge = x % 40 < 3 || x % 40 >= 37 || y < 3 || y >= height - 3;
    return edge ? 0xFFFFFFFFu : faces[x / 40];
  });
}

// Dialog must be constructible from the folder. The folder's pictures are
// written by `writePictures(folder)` before the dialog is created; the
// subclass paints first once it has set the dialog up.
template <class Dialog>
class HeadlessDialogRig {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 800;

  template <class WritePictures>
  explicit HeadlessDialogRig(WritePictures writePictures) {
    writePictures(folder);
    Nuvex::Manager::StartWindowSystem(true);
    display = Nuvex::Manager::GetHeadlessDisplay();
    dialog.Create(nullptr, u"bench", Platform::WS_POPUP | Platform::WS_VISIBLE, 0, Nuvex::CRect(0, 0, kWidth, kHeight));
  }
  ~HeadlessDialogRig() {
    dialog.DestroyWindow();
    Nuvex::Manager::StopWindowSystem();
  }
  HeadlessDialogRig(const HeadlessDialogRig&) = delete;
  HeadlessDialogRig& operator=(const HeadlessDialogRig&) = delete;

  // Past the paint throttle, then the loop: the paint asked for is done.
  void Paint() {
    display->AdvanceClock(Nuvex::WindowPainter::kThrottleMs);
    Nuvex::Manager::PumpMessages();
  }

  TestSupport::TempFolder folder;
  Dialog dialog{folder};
  Platform::HeadlessDisplay* display = nullptr;
};
