#include "platform/window/WindowSystem.h"

#include <atomic>

#include "platform/window/HeadlessDisplayImpl.h"
#include "platform/window/WindowCore.h"
#include "platform/window/X11Display.h"

namespace Platform {

namespace {
// Owned here; other threads read the pointer to post. Stop() must come after
// those threads have stopped posting.
std::atomic<WindowCore*> gSystem{nullptr};
}  // namespace

bool WindowSystem::Start(DisplayKind kind) {
  if (gSystem.load()) return false;
  auto core = std::make_unique<WindowCore>();
  std::unique_ptr<DisplayBackend> display;
  if (kind == DisplayKind::Headless) {
    display = std::make_unique<HeadlessDisplayImpl>(*core);
  } else {
    display = X11Display::Open(*core);
  }
  if (!display || !core->Attach(std::move(display))) return false;
  WindowCore* expected = nullptr;
  if (!gSystem.compare_exchange_strong(expected, core.get())) return false;
  core.release();  // now owned through gSystem until Stop()
  return true;
}

void WindowSystem::Stop() {
  WindowCore* core = gSystem.load();
  if (!core || !core->IsUiThread()) return;
  core->DestroyAll();
  gSystem.store(nullptr);
  delete core;
}

WindowSystem* WindowSystem::Current() {
  return gSystem.load();
}

}  // namespace Platform
