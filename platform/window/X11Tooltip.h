#pragma once

// The process's one tooltip: a small override-redirect window with a pale
// background and the text drawn by pango-cairo, placed below its anchor (or
// above it when there is no room below).

#include <X11/Xlib.h>

#include <string>

#include "platform/window/WinTypes.h"

namespace Platform {

class X11Tooltip {
 public:
  X11Tooltip(Display* display, int screen) : display_(display), screen_(screen) {}
  ~X11Tooltip();
  X11Tooltip(const X11Tooltip&) = delete;
  X11Tooltip& operator=(const X11Tooltip&) = delete;

  // `bounds`: the screen area the tooltip must stay inside.
  void Show(const std::string& utf8, const WinRect& anchor, const WinRect& bounds);
  void Hide();
  bool IsShown() const { return shown_; }
  // Repaints on exposure; true when the event was the tooltip's.
  bool HandleEvent(const XEvent&);

 private:
  void Measure(int* width, int* height) const;
  void Draw();

  Display* display_;
  int screen_;
  Window window_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::string text_;
  bool shown_ = false;
};

}  // namespace Platform
