/*
 * Times the drawing primitives on a full-size MDC: a solid fill and a colour drawn over the whole
 * buffer, a nine-slice button face cut from a PNG strip, and 150 centred text labels. Each loop
 * hands the buffer's data to DoNotOptimize so the drawing is not dropped.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "tests/toolkit/core/PngFixture.h"
#include "toolkit/core/MDC.h"
#include "toolkit/core/MGraphics.h"
#include "toolkit/core/MRender.h"

// The drawing a full repaint of the main window does, against the plain
// copy of its 1280 x 800 buffer it ends with. Compare each with
// BM_CopyFullBuffer for the ratio.

namespace {

using Nuvex::CRect;
using Nuvex::MDC;
using Nuvex::MGraphics;
using Nuvex::MRender;

// At 4 bytes per pixel a buffer is 1280 x 800 x 4 = 4,096,000 bytes, the size the copy uses.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

void BM_CopyFullBuffer(benchmark::State& state) {
  std::vector<unsigned char> from(kWidth * kHeight * 4, 0x5A);
  std::vector<unsigned char> to(kWidth * kHeight * 4);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size());
    benchmark::DoNotOptimize(to.data());
    // ClobberMemory keeps the copied bytes from being treated as never read, so the memcpy stays
    // in the loop.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(to.size()));
}
BENCHMARK(BM_CopyFullBuffer);

void BM_FillFullBuffer(benchmark::State& state) {
  MDC dc(kWidth, kHeight);
  for (auto _ : state) {
    MRender::FillSolidRect(&dc, 0, 0, kWidth, kHeight, 0x110B06);
    benchmark::DoNotOptimize(dc.Data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillFullBuffer);

void BM_BlendFullBuffer(benchmark::State& state) {
  MDC dc(kWidth, kHeight);
  for (auto _ : state) {
    // The same colour as the fill, given as an ARGB value converted from the colour reference, so
    // the two differ only in the drawing path.
    MRender::DrawColor(&dc, CRect(0, 0, kWidth, kHeight), MRender::ArgbFromColorRef(0x110B06));
    benchmark::DoNotOptimize(dc.Data());
  }
}
BENCHMARK(BM_BlendFullBuffer);

// A 120 x 40 button face from a four-frame strip of 40 x 30 frames, corner 8.
void BM_NineSliceButton(benchmark::State& state) {
  TestSupport::TempFolder folder;
  std::string path = folder / "button.png";
  // 160 x 30 is four 40 x 30 frames; every pixel has full alpha and a colour from its x and y.
  TestSupport::WritePng(path, 160, 30, [](int x, int y) { return 0xFF000000u | (x * 1500 + y * 40); });
  auto image = MRender::LoadImageFromFile(Nuvex::CString::FromUtf8(path));
  MDC dc(kWidth, kHeight);
  MGraphics g(dc);
  for (auto _ : state) {
    // The source rectangle starts at x 40 with 40 x 30, the strip's second frame, stretched into a
    // 120 x 40 box with 8-pixel corners.
    MRender::DrawImageFrame(g, image.get(), CRect(100, 100, 220, 140), 40, 0, 40, 30, 8);
    benchmark::DoNotOptimize(dc.Data());
  }
}
BENCHMARK(BM_NineSliceButton);

// 150 labels of a busy page, 14 pixels, centred in their boxes.
void BM_TextLabels150(benchmark::State& state) {
  std::vector<Nuvex::CString> labels;
  for (int i = 0; i < 150; ++i) {
    labels.push_back(Nuvex::CString::FromUtf8("Button " + std::to_string(i) + " left click"));
  }
  MDC dc(kWidth, kHeight);
  MGraphics g(dc);
  const Nuvex::MFont font{u"Segoe UI", 14, 0};
  const Nuvex::MStringFormat format{1, 4, Nuvex::StringFormatSingleLine};
  for (auto _ : state) {
    for (int i = 0; i < 150; ++i) {
      // Six 200-pixel columns and 25 rows of 30 pixels cover 1200 x 750, inside the buffer.
      int x = (i % 6) * 200;
      int y = (i / 6) * 30;
      MRender::DrawString(g, labels[i], CRect(x, y, x + 200, y + 30), font, Nuvex::Color(0xFFFFFFFF), format);
    }
    benchmark::DoNotOptimize(dc.Data());
  }
}
BENCHMARK(BM_TextLabels150)->Unit(benchmark::kMillisecond);

}  // namespace
