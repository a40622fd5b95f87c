#pragma once

#include <memory>

#include "toolkit/core/CRect.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

class MDC;

// A drawing session on a buffer: what the anti-aliased operations of
// MRender (pictures, nine-slices, rounded shapes, laid-out text) draw
// through. Make one per buffer and paint pass and keep it for all the
// drawing into that buffer, so the setup is paid once.
//
// The buffer must outlive the session and keep its size. Pixels written
// directly into the buffer (MDC::Fill, MRender's HDC operations) may be
// mixed freely with drawing through the session. UI thread only, like the
// buffer.
class NUVEX_API MGraphics {
 public:
  struct Impl;  // defined in toolkit/core/internal/MGraphicsImpl.h

  explicit MGraphics(MDC& dc);
  ~MGraphics();
  MGraphics(const MGraphics&) = delete;
  MGraphics& operator=(const MGraphics&) = delete;

  MDC& GetDC() const;
  // Drawing stays inside rc (buffer coordinates) until ResetClip or the
  // next SetClip; an empty rc lets nothing through.
  void SetClip(const CRect& rc);
  void ResetClip();

  Impl& GetImpl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace Nuvex
