#pragma once

#include "toolkit/core/CString.h"

namespace Nuvex {

class MImage;

// One picture of a window's image cache, cut into equal frames side by side.
// The cache owns the image; controls keep plain pointers to it for the life
// of the window.
struct ImgResInfo {
  MImage* image = nullptr;
  int frameWidth = 0;   // image width / frames, rounded down
  int frameHeight = 0;  // image height
  int frames = 1;
  CString key;  // the file name as asked for, or the resource id as text
};

}  // namespace Nuvex
