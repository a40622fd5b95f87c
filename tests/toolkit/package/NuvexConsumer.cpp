// Starts the headless window system, opens a dialog with one control and
// lets the window paint. Exit 0 when the paint reached the control with the
// window's background beneath it and the control's own fill shows in the
// window's buffer; otherwise it says what differed and exits 1.

#include <cstdint>
#include <cstdio>

#include "toolkit/core/MControl.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MDialog.h"
#include "toolkit/core/Manager.h"

namespace {

constexpr Nuvex::COLORREF kBack = 0x336699;
constexpr Nuvex::COLORREF kBorder = 0x0000FF;
constexpr std::uint32_t kSwatch = 0xFF20C040;  // opaque, so premultiplied as is

class Swatch : public Nuvex::MControl {
 public:
  explicit Swatch(Nuvex::MObject* parent) : MControl(parent, 7, Nuvex::CRect(20, 20, 60, 50), 1, 1, 1) {}

  void DrawControl(Nuvex::HDC& hdc, Nuvex::CRect) override {
    ++draws;
    beneath = hdc->PixelAt(rect_.left + 1, rect_.top + 1);
    hdc->Fill(rect_, kSwatch);
    shown = hdc->PixelAt(rect_.left + 5, rect_.top + 5);
  }

  int draws = 0;
  std::uint32_t beneath = 0;
  std::uint32_t shown = 0;
};

int Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "nuvex_consumer: %s\n", what);
  return ok ? 0 : 1;
}

int Run() {
  Nuvex::MDialog dialog;
  dialog.GetPaintManager().SetBackColor(kBack, kBorder);
  if (Check(dialog.Create(nullptr, u"Package", 0, 0, Nuvex::CRect(0, 0, 160, 100)) != nullptr, "no window")) return 1;
  auto* swatch = new Swatch(&dialog);
  dialog.GetPaintManager().AddControl(swatch);
  dialog.ShowWindow(Nuvex::SW_SHOW);
  Nuvex::Manager::PumpMessages();

  int failures = Check(swatch->draws > 0, "the control was not painted");
  failures += Check(swatch->beneath == Nuvex::MDC::FromColorRef(kBack), "no background beneath the control");
  failures += Check(swatch->shown == kSwatch, "the control's fill is not in the window's buffer");
  dialog.DestroyWindow();
  return failures;
}

}  // namespace

int main() {
  if (!Nuvex::Manager::StartWindowSystem(true)) {
    std::fprintf(stderr, "nuvex_consumer: the headless window system did not start\n");
    return 1;
  }
  int failures = Run();
  Nuvex::Manager::StopWindowSystem();
  return failures == 0 ? 0 : 1;
}
