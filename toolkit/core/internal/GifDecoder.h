#pragma once

// Internal to libNuvex: animated GIF pictures as a list of frames.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/MImage.h"

namespace Nuvex {

// Decodes a GIF into its frames, each the whole canvas as it looks once that
// frame is drawn (transparency and the three disposal methods applied;
// "restore to background" clears to transparent). The frame delays are not
// read: the toolkit animates at its own pace.
//
// Any failure gives no frames: a missing or unreadable file, a file cut
// short or damaged anywhere, a canvas of 0 pixels or above kMaxSide on a
// side, or more than kMaxPixels pixels over all frames. Colour indexes
// outside the palette are drawn as transparent.
class GifDecoder {
 public:
  static constexpr int kMaxSide = 4096;
  static constexpr long long kMaxPixels = 64LL * 1024 * 1024;

  static std::vector<std::unique_ptr<MImage>> FromFile(const std::string& path);
};

}  // namespace Nuvex
