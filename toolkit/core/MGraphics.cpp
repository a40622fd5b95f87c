/*
 * Forwards the session to a cairo context held in Impl; clipping acts on that context.
 */
#include "toolkit/core/MGraphics.h"

#include "toolkit/core/internal/MGraphicsImpl.h"

namespace Nuvex {

MGraphics::MGraphics(MDC& dc) : impl_(std::make_unique<Impl>(dc)) {}
MGraphics::~MGraphics() = default;

MDC& MGraphics::GetDC() const {
  return impl_->dc;
}

void MGraphics::SetClip(const CRect& rc) {
  cairo_t* cr = impl_->target.Get();
  // Without a context, the clip calls do nothing.
  if (!cr) return;
  cairo_reset_clip(cr);
  // An empty rc becomes a zero-size rectangle, so the clip blocks all drawing.
  cairo_rectangle(cr, rc.left, rc.top, rc.IsRectEmpty() ? 0 : rc.Width(), rc.IsRectEmpty() ? 0 : rc.Height());
  cairo_clip(cr);
}

void MGraphics::ResetClip() {
  if (cairo_t* cr = impl_->target.Get()) cairo_reset_clip(cr);
}

}  // namespace Nuvex
