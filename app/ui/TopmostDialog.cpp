/*
 * Creates the shared topmost tool dialog: CreateTopmost builds the layered window under a live
 * owner or none, and OnInitDialog then pins it above other windows.
 */
#include "app/ui/TopmostDialog.h"

#include "platform/window/WinTypes.h"
#include "platform/window/WindowSystem.h"

namespace Zorvane {
namespace {

constexpr Nuvex::UINT kStyle = 0x96000000u;
constexpr Nuvex::UINT kExStyle = Platform::WS_EX_TOOLWINDOW | Platform::WS_EX_LAYERED;

}  // namespace

bool TopmostDialog::CreateTopmost(Nuvex::HWND owner, const char16_t* title, int width, int height) {
  Platform::WindowSystem* ws = Platform::WindowSystem::Current();
  // With no current window system nothing can be created, so this reports false as a failed Create
  // would.
  if (ws == nullptr) return false;
  if (owner != nullptr && !ws->IsWindow(owner)) owner = nullptr;
  return Create(owner, title, kStyle, kExStyle, Nuvex::CRect{0, 0, width, height}) != nullptr;
}

int TopmostDialog::OnInitDialog() {
  // A failed base initialisation is passed on as 0, and the window is then not made topmost.
  if (MDialog::OnInitDialog() == 0) return 0;
  SetWindowPos(Platform::HWND_TOPMOST, 0, 0, 0, 0, Platform::SWP_NOMOVE | Platform::SWP_NOSIZE);
  return 1;
}

}  // namespace Zorvane
