/*
 * Checks that ImageCache loads a named skin file or a numbered built-in resource into one shared
 * entry and cuts it into equal frames along its width. The first request's frame count fixes the
 * cut, and later requests with any count return the same pointer until ClearImgResInfo. Loads that
 * fail return null and leave nothing behind. Names with backslashes resolve below the skin folder,
 * and full paths are used as given.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/toolkit/core/PngFixture.h"
#include "toolkit/core/ImageCache.h"
#include "toolkit/core/MImage.h"
#include "toolkit/core/MRender.h"

namespace {

using Nuvex::CString;
using Nuvex::ImageCache;
using Nuvex::ImgResInfo;
using TestSupport::TempFolder;

class ImageCacheTest : public ::testing::Test {
 protected:
  CString Name(const char* name) { return CString::FromUtf8(name); }
  std::string Path(const std::string& name) { return folder_ / name; }

  TempFolder folder_;
  // Declared after folder_, so the temporary folder already exists when the cache is built on its
  // path.
  ImageCache cache_{CString::FromUtf8(folder_.Path())};
};

TEST_F(ImageCacheTest, FrameWidthIsTheImageWidthDividedByTheFramesOfTheFirstRequest) {
  // 100 / 4 = 25 pixels per frame, and the frame height is the whole image height of 24.
  ASSERT_TRUE(TestSupport::WriteSolidPng(Path("strip.png"), 100, 24, 0xFF336699));

  ImgResInfo* first = cache_.AddImgResInfo(Name("strip.png"), 4);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->frameWidth, 25);
  EXPECT_EQ(first->frameHeight, 24);
  EXPECT_EQ(first->frames, 4);
  EXPECT_EQ(first->key, Name("strip.png"));
  ASSERT_NE(first->image, nullptr);
  EXPECT_EQ(first->image->GetWidth(), 100);

  // A later request with another count gets the same entry, still cut in four.
  ImgResInfo* second = cache_.AddImgResInfo(Name("strip.png"), 3);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->frameWidth, 25);
  EXPECT_EQ(second->frames, 4);
}

TEST_F(ImageCacheTest, FrameCountsRoundDownAndDegenerateCountsReadAsOneFrame) {
  struct Case {
    const char* name;
    int frames;
    int frameWidth;
    int storedFrames;
  };
  // 100 / 3 = 33 uses 99 columns. Counts of 0 and -2 are stored as one frame of the full width
  // 100. 100 / 150 rounds to frames of width 0, while the count of 150 is kept.
  const Case cases[] = {
      {"three.png", 3, 33, 3},  // the last column is never shown
      {"zero.png", 0, 100, 1},
      {"negative.png", -2, 100, 1},
      {"many.png", 150, 0, 150},  // more frames than columns: frames of width 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(TestSupport::WriteSolidPng(Path(c.name), 100, 10, 0xFF000000));
    ImgResInfo* info = cache_.AddImgResInfo(Name(c.name), c.frames);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->frameWidth, c.frameWidth);
    EXPECT_EQ(info->frames, c.storedFrames);
  }
}

TEST_F(ImageCacheTest, UnreadableFilesGiveNullAndAreNotCached) {
  ASSERT_TRUE(TestSupport::WriteSolidPng(Path("good.png"), 16, 16, 0xFF00FF00));
  std::string png = TestSupport::ReadFile(Path("good.png"));
  TestSupport::WriteFile(Path("empty.png"), "");
  TestSupport::WriteFile(Path("truncated.png"), png.substr(0, png.size() / 2));
  TestSupport::WriteFile(Path("header-only.png"), png.substr(0, 8));
  TestSupport::WriteFile(Path("text.png"), "this is not a picture\n");
  std::filesystem::create_directory(Path("folder.png"));

  // Each of these fails both in the cache and in MRender::LoadImageFromFile, a folder named like a
  // PNG included.
  for (const char* name : {"missing.png", "empty.png", "truncated.png", "header-only.png", "text.png", "folder.png"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(cache_.AddImgResInfo(Name(name), 1), nullptr);
    EXPECT_EQ(Nuvex::MRender::LoadImageFromFile(CString::FromUtf8(Path(name))), nullptr);
  }
  // An empty name gives null as well.
  EXPECT_EQ(cache_.AddImgResInfo(CString(), 1), nullptr);

  // Nothing was remembered for a failed name: once the file is there, it loads.
  TestSupport::WriteFile(Path("missing.png"), png);
  EXPECT_NE(cache_.AddImgResInfo(Name("missing.png"), 1), nullptr);
}

TEST_F(ImageCacheTest, BackslashNamesAreFoldersBelowTheSkinFolder) {
  std::filesystem::create_directories(Path("icon/sub"));
  ASSERT_TRUE(TestSupport::WriteSolidPng(Path("icon/sub/key.png"), 8, 4, 0xFFFFFFFF));

  // Backslashes become folder separators below the skin folder given to the constructor.
  EXPECT_EQ(cache_.SkinPath(u"icon\\sub\\key.png").ToUtf8(), Path("icon/sub/key.png"));
  ImgResInfo* info = cache_.AddImgResInfo(u"icon\\sub\\key.png", 2);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->frameWidth, 4);
  // A full path is taken as it is.
  EXPECT_NE(cache_.AddImgResInfo(CString::FromUtf8(Path("icon/sub/key.png")), 1), nullptr);
}

TEST(ImageCacheDefaults, SkinFolderIsTheThemeBelowTheProgramFolder) {
  // The default skin folder is skins/theme1 next to the running executable, which is found through
  // /proc/self/exe.
  std::string expected = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/skins/theme1";
  EXPECT_EQ(ImageCache::DefaultSkinFolder().ToUtf8(), expected);
  ImageCache cache;
  EXPECT_EQ(cache.SkinPath(u"icon\\keytype_0.png").ToUtf8(), expected + "/icon/keytype_0.png");
}

TEST(ImageCacheResources, TheToolkitCarriesItsScrollBarStrips) {
  ImageCache cache(u"/nonexistent");
  // Numbered resources load even though the skin folder does not exist. Three frames of 20 x 5 and
  // 5 x 20 mean the images are 60 x 5 and 15 x 20.
  ImgResInfo* horizontal = cache.AddImgResInfo(101u, 3);
  ImgResInfo* vertical = cache.AddImgResInfo(102u, 3);
  ASSERT_NE(horizontal, nullptr);
  ASSERT_NE(vertical, nullptr);
  // Three frames each: 20 x 5 along x, 5 x 20 along y.
  EXPECT_EQ(horizontal->frameWidth, 20);
  EXPECT_EQ(horizontal->frameHeight, 5);
  EXPECT_EQ(vertical->frameWidth, 5);
  EXPECT_EQ(vertical->frameHeight, 20);
  EXPECT_EQ(cache.AddImgResInfo(101u, 1), horizontal);
  // An unknown resource number gives null.
  EXPECT_EQ(cache.AddImgResInfo(999u, 1), nullptr);
}

TEST_F(ImageCacheTest, ClearingForgetsEveryEntry) {
  ASSERT_TRUE(TestSupport::WriteSolidPng(Path("a.png"), 40, 10, 0xFF000000));
  // 40 / 4 = 10. After clearing, the next request cuts the same image 40 / 2 = 20.
  ASSERT_EQ(cache_.AddImgResInfo(Name("a.png"), 4)->frameWidth, 10);
  cache_.ClearImgResInfo();
  // The frame count of the next first request counts again.
  EXPECT_EQ(cache_.AddImgResInfo(Name("a.png"), 2)->frameWidth, 20);
}

TEST_F(ImageCacheTest, ConcurrentRequestsShareOneEntry) {
  ASSERT_TRUE(TestSupport::WriteSolidPng(Path("shared.png"), 64, 64, 0xFF123456));
  std::vector<ImgResInfo*> seen(4, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    // The threads ask with counts 1 to 4. Only the sharing of one entry is checked, not which
    // count fixed the cut.
    threads.emplace_back([&, i] { seen[i] = cache_.AddImgResInfo(Name("shared.png"), i + 1); });
  }
  for (auto& t : threads) t.join();
  ASSERT_NE(seen[0], nullptr);
  for (ImgResInfo* info : seen) EXPECT_EQ(info, seen[0]);
}

}  // namespace
