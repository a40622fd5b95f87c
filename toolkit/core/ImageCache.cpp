/*
 * Loads skin pictures into two maps, one keyed by file name and one by built-in resource id, each
 * entry pairing the decoded image with its frame layout; lookups and decoding both run under the
 * cache lock, so two threads asking for a new name decode it once, and entries live until
 * ClearImgResInfo.
 */
#include "toolkit/core/ImageCache.h"

#include "platform/Paths.h"
#include "toolkit/core/Manager.h"
#include "toolkit/core/internal/ImageDecoder.h"
#include "toolkit/core/internal/ToolkitResources.h"

namespace Nuvex {
namespace {

// Turns every backslash into a slash, so "icon\keytype_0.png" becomes "icon/keytype_0.png".
std::string WithSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace

ImageCache::ImageCache(CString skinFolder) : skinFolder_(std::move(skinFolder)) {}
ImageCache::~ImageCache() = default;

CString ImageCache::DefaultSkinFolder() {
  // The theme is kept with its trailing backslash, as names are appended to it.
  std::string theme = WithSlashes(Manager::GetTheme().ToUtf8());
  while (!theme.empty() && theme.back() == '/') theme.pop_back();
  return CString::FromUtf8(Platform::ProgramFolder() + "/skins/" + theme);
}

CString ImageCache::SkinPath(const CString& name) const {
  std::string path = WithSlashes(name.ToUtf8());
  if (!path.empty() && path.front() == '/') return CString::FromUtf8(path);
  return CString::FromUtf8(WithSlashes(skinFolder_.ToUtf8()) + "/" + path);
}

std::unique_ptr<ImageCache::Entry> ImageCache::MakeEntry(std::unique_ptr<MImage> image, int frames, CString key) {
  auto entry = std::make_unique<Entry>();
  // A strip of no frames would divide by zero; one frame is the neutral reading.
  if (frames < 1) frames = 1;
  entry->info.image = image.get();
  // The width rounds down: a 100-pixel strip of 3 frames gives frameWidth 33, leaving one pixel
  // column unused.
  entry->info.frameWidth = image->GetWidth() / frames;
  entry->info.frameHeight = image->GetHeight();
  entry->info.frames = frames;
  entry->info.key = std::move(key);
  entry->image = std::move(image);
  return entry;
}

ImgResInfo* ImageCache::AddImgResInfo(const CString& fileName, int frames) {
  if (fileName.IsEmpty()) return nullptr;
  std::lock_guard<std::mutex> hold(lock_);
  auto found = byName_.find(fileName);
  // A cached name returns its entry whatever frame count this call passes; the first request's
  // count stays.
  if (found != byName_.end()) return &found->second->info;
  std::unique_ptr<MImage> image = ImageDecoder::FromFile(SkinPath(fileName).ToUtf8());
  if (!image) return nullptr;
  auto& slot = byName_[fileName];
  slot = MakeEntry(std::move(image), frames, fileName);
  return &slot->info;
}

ImgResInfo* ImageCache::AddImgResInfo(unsigned resourceId, int frames) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = byResource_.find(resourceId);
  if (found != byResource_.end()) return &found->second->info;
  std::unique_ptr<MImage> image = ImageDecoder::FromBytes(ToolkitResourceBytes(resourceId));
  if (!image) return nullptr;
  auto& slot = byResource_[resourceId];
  // The key is the id as text, so 101 becomes "101".
  slot = MakeEntry(std::move(image), frames, CString::FromUtf8(std::to_string(resourceId)));
  return &slot->info;
}

void ImageCache::ClearImgResInfo() {
  std::lock_guard<std::mutex> hold(lock_);
  byName_.clear();
  byResource_.clear();
}

}  // namespace Nuvex
