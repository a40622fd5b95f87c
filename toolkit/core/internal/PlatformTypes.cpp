// The aliases and numbers toolkit/core/Forward.h repeats so that exported
// headers need no platform header: each must be the window layer's own, or
// a value would change meaning on its way through the library.

#include "toolkit/core/internal/PlatformTypes.h"

#include <type_traits>

#include "platform/window/WindowSystem.h"
#include "toolkit/core/Forward.h"

namespace Nuvex {

static_assert(std::is_same_v<HWND, Platform::HWND>);
static_assert(std::is_same_v<UINT, Platform::UINT>);
static_assert(std::is_same_v<WPARAM, Platform::WPARAM>);
static_assert(std::is_same_v<LPARAM, Platform::LPARAM>);
static_assert(std::is_same_v<LRESULT, Platform::LRESULT>);
static_assert(std::is_same_v<MSG, Platform::Message>);
static_assert(std::is_same_v<std::underlying_type_t<Platform::CursorShape>, int>);
static_assert(std::is_same_v<decltype(SW_SHOW), decltype(Platform::SW_SHOW)> && SW_SHOW == Platform::SW_SHOW);
static_assert(std::is_same_v<decltype(WM_USER), decltype(Platform::WM_USER)> && WM_USER == Platform::WM_USER);

static_assert(ToCRect(ToWinRect(CRect(1, 2, 3, 4))) == CRect(1, 2, 3, 4));

}  // namespace Nuvex
