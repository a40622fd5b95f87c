#pragma once

namespace Nuvex {

class PaintManager;

// The paint of one window (WM_PAINT): a client-size buffer, the update area
// filled with the back colour inside a 1-pixel border, the areas and then
// the controls drawn into it, and the update area presented. Everything the
// window paints goes through here, so the full drawing pipeline replaces
// this one class.
class WindowPainter {
 public:
  static void Paint(PaintManager& manager);
};

}  // namespace Nuvex
