// The window icon from the skin's icon file or a PNG picture.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/toolkit/core/HeadlessDialog.h"
#include "tests/toolkit/core/PngFixture.h"

namespace {

using Nuvex::CString;
using NuvexTest::HeadlessTest;
using NuvexTest::TestDialog;
using Bytes = std::vector<unsigned char>;

// Writes the low 16 bits little-endian, low byte first, as the icon format stores its numbers.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
// Low half first, so the 32-bit value is little-endian too.
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A 2 x 2 bitmap entry: header, BGRA rows bottom-up, 1-bit mask.
Bytes BitmapEntry(std::uint16_t bitsPerPixel) {
  Bytes b;
  // The 40-byte header; its height of 4 counts the picture and the mask together.
  Put32(b, 40);
  Put32(b, 2);
  Put32(b, 4);  // picture and mask
  Put16(b, 1);
  Put16(b, bitsPerPixel);
  // Six zero fields fill the 24 bytes left of the 40-byte header.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  // Four opaque pixels of the same colour fill the 2 x 2 picture.
  for (int i = 0; i < 4; ++i) Put32(b, 0xFF336699);
  // Two mask rows, each 1 bit per pixel padded to 4 bytes.
  for (int i = 0; i < 2; ++i) Put32(b, 0);
  return b;
}

// An icon file holding the given pictures, each listed as `side` pixels.
Bytes IconFile(const std::vector<std::pair<int, Bytes>>& entries) {
  // The 6-byte directory header: a reserved 0, type 1 for an icon, and the entry count.
  Bytes out;
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  // Each entry's data follows the 6-byte header and the 16-byte directory entries; with two
  // entries the first picture starts at 38.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (const auto& [side, data] : entries) {
    out.push_back(static_cast<unsigned char>(side & 0xFF));
    out.push_back(static_cast<unsigned char>(side & 0xFF));
    // Colour count and reserved byte, both 0.
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    // Every entry is listed as 32 bits per pixel, including one whose own header says 8.
    Put16(out, 32);
    Put32(out, static_cast<std::uint32_t>(data.size()));
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(data.size());
  }
  for (const auto& entry : entries) out.insert(out.end(), entry.second.begin(), entry.second.end());
  return out;
}

class WindowIconTest : public HeadlessTest {
 protected:
  CString Write(const std::string& name, const Bytes& bytes) {
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return CString::FromUtf8(folder / name);
  }
  Bytes Read(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  TestSupport::TempFolder folder;
  TestDialog dialog;
};

TEST_F(WindowIconTest, IconFilesAndPngPicturesBecomeTheWindowIcon) {
  ASSERT_TRUE(TestSupport::WriteSolidPng(folder / "big.png", 48, 48, 0x80FF8000));
  const Bytes png = Read("big.png");
  const Bytes bitmap = BitmapEntry(32);
  const CString both = Write("both.ico", IconFile({{2, bitmap}, {48, png}}));
  Bytes cut = IconFile({{2, bitmap}});
  // Dropping the last 8 bytes cuts off the mask, so the file is shorter than its directory says.
  cut.resize(cut.size() - 8);
  const CString truncated = Write("cut.ico", cut);
  const CString paletted = Write("8bit.ico", IconFile({{2, BitmapEntry(8)}}));
  const CString text = Write("text.ico", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'});

  // No window yet: nothing to set.
  EXPECT_EQ(dialog.SetIcon(both.GetString()), 0);
  // SetIcon gives 0 before Open, so the window must exist before the cases run.
  ASSERT_NE(dialog.Open(), nullptr);

  struct Case {
    CString file;
    Nuvex::BOOL result;
  };
  const Case cases[] = {
      {both, 1},      {CString::FromUtf8(folder / "big.png"), 1},
      {truncated, 0}, {paletted, 0},  // only 32-bit pictures carry their alpha
      {text, 0},      {CString::FromUtf8(folder / "missing.ico"), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(dialog.SetIcon(c.file.GetString()), c.result) << c.file.ToUtf8();
}

}  // namespace
