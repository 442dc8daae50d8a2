// Drawing throughput of the device context on a 1024 x 768 image.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <random>
#include <vector>

#include "platform/gdi/devicecontext.h"

using namespace platform::gdi;

namespace {

// Builds n rectangles from a fixed seed (42), so every run draws the same set; left and top start
// at -20, so some shapes lie partly off the 1024 x 768 image, and each side is 1 to maxSize long,
// e.g. left 1000 with width 100 gives right 1100, past the image edge.
struct Shapes {
  std::vector<Rect> items;
  explicit Shapes(int n, int maxSize) {
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> x(-20, 1024), y(-20, 768), s(1, maxSize);
    for (int i = 0; i < n; ++i) {
      const int l = x(rng), t = y(rng);
      items.push_back({l, t, l + s(rng), t + s(rng)});
    }
  }
};

// Draws 10000 segments per iteration, segment i joining pts[2i] to pts[2i+1]; the 20000 points
// come from a fixed seed and are built before the timed loop, so random numbers are not timed.
void lines(benchmark::State& state, Rop2 rop, Pen pen) {
  QImage img(1024, 768, QImage::Format_RGB32);
  img.fill(Qt::white);
  DeviceContext dc(img);
  // The raster operation and the pen are set once, outside the loop, so only drawing is measured.
  dc.setROP2(rop);
  auto p = dc.use(pen);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> x(0, 1023), y(0, 767);
  std::vector<Point> pts;
  for (int i = 0; i < 20000; ++i) pts.push_back({x(rng), y(rng)});
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      dc.moveTo(pts[std::size_t(2 * i)]);
      dc.lineTo(pts[std::size_t(2 * i + 1)]);
    }
    // Makes the image writes count as observable, so the drawing calls cannot be optimized away.
    benchmark::ClobberMemory();
  }
  // Reports segments per second: 10000 for each iteration.
  state.SetItemsProcessed(state.iterations() * 10000);
}

// Fills 1000 ellipses with a teal brush each iteration; the bounding boxes come from Shapes, built
// once before timing.
void ellipses(benchmark::State& state, Rop2 rop, int maxSize) {
  QImage img(1024, 768, QImage::Format_RGB32);
  img.fill(Qt::white);
  DeviceContext dc(img);
  dc.setROP2(rop);
  auto b = dc.use(Brush(color::teal));
  const Shapes shapes(1000, maxSize);
  for (auto _ : state) {
    for (const Rect& r : shapes.items) dc.ellipse(r.left, r.top, r.right, r.bottom);
    benchmark::ClobberMemory();
  }
  // 1000 ellipses per iteration give the items-per-second rate.
  state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Lines10000Copy(benchmark::State& s) { lines(s, Rop2::CopyPen, Pen()); }
void BM_Lines10000NotXor(benchmark::State& s) { lines(s, Rop2::NotXorPen, Pen()); }
void BM_Lines10000Dotted(benchmark::State& s) {
  lines(s, Rop2::CopyPen, Pen(PenStyle::Dot, 1, color::red));
}
void BM_Lines10000Width3(benchmark::State& s) {
  lines(s, Rop2::CopyPen, Pen(PenStyle::Solid, 3, color::red));
}
void BM_Ellipses1000Copy(benchmark::State& s) { ellipses(s, Rop2::CopyPen, 100); }
void BM_Ellipses1000NotXor(benchmark::State& s) { ellipses(s, Rop2::NotXorPen, 100); }

// Draws the same short string 1000 times in bold 15-point Arial with a transparent background, so
// only glyphs are painted.
void BM_Text1000(benchmark::State& state) {
  QImage img(1024, 768, QImage::Format_RGB32);
  img.fill(Qt::white);
  DeviceContext dc(img);
  auto f = dc.use(Font("Arial", 15, fw::Bold));
  dc.setBkMode(BkMode::Transparent);
  for (auto _ : state) {
    // Positions spread over the image by modular steps, e.g. i = 20 gives x = 740 % 1000 = 740 and
    // y = 1060 % 760 = 300.
    for (int i = 0; i < 1000; ++i) dc.textOut((i * 37) % 1000, (i * 53) % 760, "x = 3.14 m");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}

// Copies the whole red image b over the white image a each iteration; only the copy is timed.
void BM_BitBltFullWindow(benchmark::State& state) {
  QImage a(1024, 768, QImage::Format_RGB32), b(1024, 768, QImage::Format_RGB32);
  a.fill(Qt::white);
  b.fill(Qt::red);
  DeviceContext dc(a);
  for (auto _ : state) {
    dc.bitBlt(0, 0, 1024, 768, b, 0, 0, Rop3::SrcCopy);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_Lines10000Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines10000NotXor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines10000Dotted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lines10000Width3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ellipses1000Copy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ellipses1000NotXor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitBltFullWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Uses the offscreen platform only when the variable is unset, so a chosen platform is kept and
  // the benchmarks run without a display.
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The QApplication must exist before the benchmarks run, because they draw text with fonts.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
