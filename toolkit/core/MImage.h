#pragma once

#include <memory>

#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// A decoded picture, kept as premultiplied ARGB32 pixels. Made by
// MRender::LoadImageFromFile and friends and by the image cache; what lies
// behind it belongs to the drawing library and stays inside the toolkit.
//
// Immutable once made, so it may be drawn from any thread; the object itself
// is owned by whoever made it (the image cache for cached pictures).
class NUVEX_API MImage {
 public:
  struct Impl;  // defined in toolkit/core/internal/MImageImpl.h

  explicit MImage(std::unique_ptr<Impl> impl);
  ~MImage();
  MImage(const MImage&) = delete;
  MImage& operator=(const MImage&) = delete;

  int GetWidth() const;
  int GetHeight() const;

  Impl& GetImpl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace Nuvex
