/*
 * Draws the tooltip. Show measures the text with a throwaway cairo context, then sizes and places
 * a single override-redirect window: it creates the window on first use and moves it afterwards,
 * then maps and paints it. Draw repaints from text_ after each complete exposure. Measuring and
 * drawing build the layout the same way, so the measured size matches what is drawn.
 */
#include "platform/window/X11Tooltip.h"

#include <cairo-xlib.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>

namespace Platform {

namespace {

constexpr int kPaddingX = 5;
constexpr int kPaddingY = 3;
constexpr int kGap = 2;
constexpr int kMaxTextWidth = 400;
constexpr const char* kFont = "Sans 9";

PangoLayout* MakeLayout(cairo_t* cr, const std::string& text) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string(kFont);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  // Wrapping at kMaxTextWidth turns long text into several lines instead of one wide window.
  pango_layout_set_width(layout, kMaxTextWidth * PANGO_SCALE);
  pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  return layout;
}

}  // namespace

X11Tooltip::~X11Tooltip() {
  if (window_) XDestroyWindow(display_, window_);
}

void X11Tooltip::Measure(int* width, int* height) const {
  // A 1x1 surface is enough, because only the layout's metrics are needed.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  PangoLayout* layout = MakeLayout(cr, text_);
  pango_layout_get_pixel_size(layout, width, height);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
}

void X11Tooltip::Show(const std::string& utf8, const WinRect& anchor, const WinRect& bounds) {
  text_ = utf8;
  int textWidth = 0, textHeight = 0;
  Measure(&textWidth, &textHeight);
  width_ = textWidth + 2 * kPaddingX;
  height_ = textHeight + 2 * kPaddingY;
  // The left edge follows the anchor but keeps the whole tooltip inside bounds, and max keeps the
  // clamp's range valid when the tooltip is wider than bounds. With bounds 0..1000, width 110 and
  // anchor.left 950, x becomes 890.
  int x = std::clamp(anchor.left, bounds.left, std::max(bounds.left, bounds.right - width_));
  int y = anchor.bottom + kGap;
  // With no room below, the tooltip goes above the anchor, but never above bounds.top.
  if (y + height_ > bounds.bottom) y = std::max(bounds.top, anchor.top - kGap - height_);
  if (!window_) {
    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from framing or placing the window.
    attributes.override_redirect = True;
    attributes.save_under = True;
    attributes.event_mask = ExposureMask;
    attributes.background_pixel = 0xFFFFFFE1;
    window_ =
        XCreateWindow(display_, RootWindow(display_, screen_), x, y, width_, height_, 0, CopyFromParent, InputOutput,
                      CopyFromParent, CWOverrideRedirect | CWSaveUnder | CWEventMask | CWBackPixel, &attributes);
  } else {
    XMoveResizeWindow(display_, window_, x, y, width_, height_);
  }
  XMapRaised(display_, window_);
  shown_ = true;
  Draw();
}

void X11Tooltip::Hide() {
  if (window_ && shown_) XUnmapWindow(display_, window_);
  shown_ = false;
}

bool X11Tooltip::HandleEvent(const XEvent& event) {
  if (!window_ || event.xany.window != window_) return false;
  // Count 0 marks the last Expose of a batch, so one redraw covers the whole batch. Every event on
  // this window is reported as handled.
  if (event.type == Expose && event.xexpose.count == 0 && shown_) Draw();
  return true;
}

void X11Tooltip::Draw() {
  cairo_surface_t* surface =
      cairo_xlib_surface_create(display_, window_, DefaultVisual(display_, screen_), width_, height_);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1.0, 1.0, 0.882);  // pale yellow
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.46, 0.46, 0.46);
  cairo_set_line_width(cr, 1.0);
  // Half-pixel coordinates put the 1-pixel border exactly on the outer pixels.
  cairo_rectangle(cr, 0.5, 0.5, width_ - 1, height_ - 1);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  PangoLayout* layout = MakeLayout(cr, text_);
  cairo_move_to(cr, kPaddingX, kPaddingY);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  XFlush(display_);
}

}  // namespace Platform
