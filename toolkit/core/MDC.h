#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/core/CRect.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// A drawing target: a buffer of premultiplied ARGB32 pixels (native endian,
// one 32-bit value per pixel), the layout the window layer presents.
// Controls receive it as HDC while a window paints.
class NUVEX_API MDC {
 public:
  // A cleared (transparent black) buffer; negative sizes count as 0.
  MDC(int width, int height);

  std::uint8_t* Data() { return reinterpret_cast<std::uint8_t*>(pixels_.data()); }
  const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return width_ * 4; }

  // Where pixel (0, 0) lies in the coordinates drawing uses, (0, 0) unless
  // set: a scrolled container draws its content, which keeps unscrolled
  // coordinates, into a buffer whose origin is the scrolled-to point. Every
  // operation below and every drawing into the buffer honours it.
  void SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }
  // The buffer's area in drawing coordinates.
  CRect Bounds() const { return CRect(originX_, originY_, originX_ + width_, originY_ + height_); }
  // 0 outside the buffer.
  std::uint32_t PixelAt(int x, int y) const;
  // Fills the part of rc inside the buffer with a premultiplied colour.
  void Fill(const CRect& rc, std::uint32_t premultipliedArgb);

  // Writes the pixels as a PNG file (for screenshots and for looking at
  // what a test drew); false when the file cannot be written or the buffer
  // is empty.
  bool WritePng(const std::string& path) const;

  // A window-system colour (0x00BBGGRR) as the toolkit draws it: alpha 254,
  // premultiplied.
  static std::uint32_t FromColorRef(std::uint32_t colorRef);

 private:
  int width_;
  int height_;
  int originX_ = 0;
  int originY_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace Nuvex
