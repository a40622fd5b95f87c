#pragma once

// Internal to libNuvex: the drawing library's side of MGraphics.

#include "toolkit/core/MGraphics.h"
#include "toolkit/core/internal/CairoTarget.h"

namespace Nuvex {

struct MGraphics::Impl {
  explicit Impl(MDC& d) : dc(d), target(d) {}

  // The context to draw with, null when nothing can be drawn. Each
  // operation saves and restores the context around its own state.
  cairo_t* Begin() const {
    target.MarkDirty();
    return target.Get();
  }
  void End() const { target.Flush(); }

  MDC& dc;
  CairoTarget target;
};

}  // namespace Nuvex
