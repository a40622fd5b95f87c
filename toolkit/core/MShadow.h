#pragma once

#include "toolkit/core/CRect.h"
#include "toolkit/core/CString.h"
#include "toolkit/core/Forward.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// The drop-shadow settings every host window carries. The program never
// asks for a shadow window, so these values are only kept: nothing draws a
// shadow, and the show flag stays as the caller leaves it.
//
// Each setter returns 0 and changes nothing when its argument is out of
// range, else stores it and returns 1. UI thread only.
class NUVEX_API MShadow {
 public:
  static constexpr int kMaxOffset = 35;  // size and each offset: -35..35
  static constexpr UINT kMaxSharpness = 35;
  static constexpr UINT kMaxDarkness = 255;

  int SetSize(int size);
  int SetSharpness(UINT sharpness);
  int SetDarkness(UINT darkness);
  int SetPosition(int x, int y);
  int SetColor(COLORREF color);
  // A picture for the shadow: a skin file name (null refused) or a
  // resource id.
  int SetImage(const char16_t* file);
  int SetImage(UINT resourceId);
  int SetShadowCorner(CRect corner);
  // Takes every setting of `other`; 0 for null.
  int CopyShadow(const MShadow* other);
  void ShowShadow(BOOL show) { show_ = show ? 1 : 0; }
  BOOL IsShowShadow() const { return show_; }
  void DisableShadow(BOOL disable) { disable_ = disable ? 1 : 0; }
  BOOL IsDisableShadow() const { return disable_; }

  int GetSize() const { return size_; }
  UINT GetSharpness() const { return sharpness_; }
  UINT GetDarkness() const { return darkness_; }
  CPoint GetPosition() const { return offset_; }
  COLORREF GetColor() const { return color_; }
  const CString& GetImageFile() const { return imageFile_; }
  UINT GetImageResource() const { return imageResource_; }
  CRect GetShadowCorner() const { return corner_; }

 private:
  UINT darkness_ = 150;
  UINT sharpness_ = 5;
  int size_ = 0;
  CPoint offset_{5, 5};
  COLORREF color_ = 0;
  CString imageFile_;
  UINT imageResource_ = 0;
  CRect corner_;
  BOOL show_ = 0;
  BOOL disable_ = 0;
};

}  // namespace Nuvex
