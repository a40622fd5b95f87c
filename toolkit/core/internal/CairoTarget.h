#pragma once

// Internal to libNuvex: cairo over the memory of an MDC, without a copy.

#include <cairo.h>

#include "toolkit/core/MDC.h"

namespace Nuvex {

// A cairo context drawing straight into an MDC's pixels (the buffer's
// stride is cairo's ARGB32 stride). Get() is null for an empty buffer, and
// every operation must then draw nothing. The MDC must outlive this object
// and keep its size meanwhile.
class CairoTarget {
 public:
  explicit CairoTarget(MDC& dc);
  ~CairoTarget();
  CairoTarget(const CairoTarget&) = delete;
  CairoTarget& operator=(const CairoTarget&) = delete;

  cairo_t* Get() const { return cr_; }
  // Pixels written around cairo must be announced before cairo reads them.
  void MarkDirty() const;
  // Makes what cairo drew visible to direct pixel readers.
  void Flush() const;

  // A surface reading an MDC's pixels (the caller destroys it); null for an
  // empty buffer. Cairo never writes through it.
  static cairo_surface_t* SourceSurface(const MDC& dc);

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace Nuvex
