/*
 * Turns PNG or .ico bytes into straight-ARGB pictures for window icons. FromBytes sends a PNG
 * straight to FromPng; for an icon file it walks the directory entries and hands each picture's
 * bytes to FromPng or FromBitmap, chosen by the PNG signature. A failure in any entry returns an
 * empty list.
 */
#include "toolkit/core/internal/IconReader.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "toolkit/core/internal/ImageDecoder.h"
#include "toolkit/core/internal/MImageImpl.h"

namespace Nuvex {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Icons larger than this are no icons; it also bounds what a damaged
// header can make us allocate.
constexpr int kMaxIconSide = 256;

// Little-endian reads; callers check the bounds first, since nothing here does.
std::uint32_t Get16(std::span<const unsigned char> b, std::size_t at) {
  return b[at] | (static_cast<std::uint32_t>(b[at + 1]) << 8);
}

std::uint32_t Get32(std::span<const unsigned char> b, std::size_t at) {
  return Get16(b, at) | (Get16(b, at + 2) << 16);
}

bool IsPng(std::span<const unsigned char> bytes) {
  return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

}  // namespace

std::vector<Platform::IconImage> IconReader::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromBytes(bytes);
}

std::vector<Platform::IconImage> IconReader::FromBytes(std::span<const unsigned char> bytes) {
  Platform::IconImage single;
  if (IsPng(bytes))
    return FromPng(bytes, &single) ? std::vector{std::move(single)} : std::vector<Platform::IconImage>{};

  // Icon file: a 6-byte header (0, type 1, count) and 16-byte entries
  // pointing at each picture.
  if (bytes.size() < 6 || Get16(bytes, 0) != 0 || Get16(bytes, 2) != 1) return {};
  const std::size_t count = Get16(bytes, 4);
  // The whole directory must fit: with count 2 the file needs at least 6 + 32 = 38 bytes.
  if (count == 0 || bytes.size() < 6 + 16 * count) return {};
  std::vector<Platform::IconImage> images;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = 6 + 16 * i;
    const std::size_t size = Get32(bytes, at + 8);
    const std::size_t offset = Get32(bytes, at + 12);
    // Subtracting from the size rather than adding offset + size cannot wrap around on a damaged
    // entry.
    if (offset > bytes.size() || bytes.size() - offset < size) return {};
    const auto data = bytes.subspan(offset, size);
    Platform::IconImage image;
    if (!(IsPng(data) ? FromPng(data, &image) : FromBitmap(data, &image))) return {};
    images.push_back(std::move(image));
  }
  return images;
}

bool IconReader::FromPng(std::span<const unsigned char> bytes, Platform::IconImage* out) {
  std::unique_ptr<MImage> image = ImageDecoder::FromBytes(bytes);
  if (!image || image->GetWidth() > kMaxIconSide || image->GetHeight() > kMaxIconSide) return false;
  cairo_surface_t* surface = SurfaceOf(*image);
  cairo_surface_flush(surface);
  const int w = image->GetWidth(), h = image->GetHeight(), stride = cairo_image_surface_get_stride(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  out->width = w;
  out->height = h;
  out->argb.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      // The decoder premultiplies; the window manager wants straight colour.
      const std::uint32_t p = row[x], a = p >> 24;
      auto straight = [a](std::uint32_t c) {
        // Undoes premultiplication with rounding, capped at 255: alpha 128 with a stored channel
        // of 64 gives (64*255 + 64) / 128 = 128; fully transparent pixels become 0.
        return a == 0 ? 0u : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
      };
      out->argb[static_cast<std::size_t>(y) * w + x] =
          (a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) | straight(p & 0xFF);
    }
  }
  return true;
}

bool IconReader::FromBitmap(std::span<const unsigned char> b, Platform::IconImage* out) {
  // BITMAPINFOHEADER, twice the height (picture and mask), 32 bits, no
  // compression, rows of straight BGRA bottom-up.
  if (b.size() < 40) return false;
  // Fields read: header size at 0, width at 4, doubled height at 8, bit count at 14, compression
  // at 16; the pixels start right after the header.
  const std::uint32_t header = Get32(b, 0);
  const auto w = static_cast<std::int32_t>(Get32(b, 4));
  const auto h2 = static_cast<std::int32_t>(Get32(b, 8));
  if (header < 40 || header > b.size() || w <= 0 || h2 <= 0 || w > kMaxIconSide || h2 / 2 > kMaxIconSide ||
      Get16(b, 14) != 32 || Get32(b, 16) != 0)
    return false;
  const int h = h2 / 2;
  // Checks that h rows of w four-byte pixels fit after the header, dividing so nothing overflows:
  // a 16 x 16 icon needs 1024 bytes. A doubled height of 1 gives h 0 and is refused; the mask
  // after the pixels is not read.
  if (h <= 0 || (b.size() - header) / 4 / static_cast<std::size_t>(w) < static_cast<std::size_t>(h)) return false;
  out->width = w;
  out->height = h;
  out->argb.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Rows are stored bottom-up, so stored row y lands at h - 1 - y; a little-endian BGRA pixel
      // read as 32 bits is already 0xAARRGGBB.
      out->argb[static_cast<std::size_t>(h - 1 - y) * w + x] =
          Get32(b, header + (static_cast<std::size_t>(y) * w + x) * 4);
    }
  }
  return true;
}

}  // namespace Nuvex
