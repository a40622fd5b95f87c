#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "toolkit/core/CString.h"
#include "toolkit/core/ImgResInfo.h"
#include "toolkit/core/MImage.h"
#include "toolkit/core/NuvexExport.h"

namespace Nuvex {

// A window's pictures, decoded once per name and kept until the window goes
// (ClearImgResInfo). Controls ask for a picture with the number of frames
// its strip holds; the first request for a name decides the frame count for
// the whole window, later requests get that same entry.
//
// Thread rule: any thread may ask (controls do so from the multimedia
// timer's ticks); the maps are guarded by the cache's own lock. Entries and
// their images stay at their addresses until ClearImgResInfo, which only the
// window's owner calls during teardown.
class NUVEX_API ImageCache {
 public:
  // Pictures are looked up under `skinFolder` (no trailing slash).
  explicit ImageCache(CString skinFolder = DefaultSkinFolder());
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // "<program folder>/skins/<theme>" of the running program.
  static CString DefaultSkinFolder();
  // Where a picture name is read from: below the skin folder, a backslash
  // in the name being a folder separator ("icon\keytype_0.png"); a name
  // starting with '/' is already a full path.
  CString SkinPath(const CString& name) const;

  // The entry for a file of the skin folder, loaded on the first request.
  // Null when the file cannot be decoded (missing, empty, truncated, not a
  // PNG), and then nothing is cached, so a later request tries again.
  // A frame count below 1 counts as 1.
  ImgResInfo* AddImgResInfo(const CString& fileName, int frames);
  // The same for a picture built into the toolkit (101 horizontal and 102
  // vertical scroll bar); null for an unknown id.
  ImgResInfo* AddImgResInfo(unsigned resourceId, int frames);

  // Releases every entry and image; pointers handed out become invalid.
  void ClearImgResInfo();

 private:
  struct Entry {
    std::unique_ptr<MImage> image;
    ImgResInfo info;
  };
  static std::unique_ptr<Entry> MakeEntry(std::unique_ptr<MImage> image, int frames, CString key);

  CString skinFolder_;
  std::mutex lock_;
  std::map<CString, std::unique_ptr<Entry>> byName_;
  std::map<unsigned, std::unique_ptr<Entry>> byResource_;
};

}  // namespace Nuvex
