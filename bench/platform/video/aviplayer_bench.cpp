// DrawFrame, which the output window calls on every step for every video: an MPEG-4 clip of
// 320 x 240 (key frame every 10) in sequence and after jumps, and a raw 640 x 480 clip. The
// baseline is the plain copy of a picture of the same size into the device context.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <string>

#include "bench/support/benchscratch.h"
#include "platform/gdi/devicecontext.h"
#include "tests/platform/video/playerrig.h"

namespace {

std::string scratchFolder() {
  static const std::string s = qubbench::makeScratch();
  return s;
}

std::string programFolder() {
  return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string() + "/bin";
}

std::string benchClip(const std::string& name, const std::vector<std::string>& args) {
  const std::string path = scratchFolder() + "/" + name;
  if (!std::filesystem::exists(path) && !aviclips::make(programFolder(), path, args)) return {};
  return path;
}

void drawFrames(benchmark::State& state, const std::string& clip, int step) {
  playertest::Rig r;
  r.player->SetFileName(clip);
  if (r.player->FrameCount() == 0) {
    state.SkipWithError("no clip");
    return;
  }
  QImage img(r.player->Width(), r.player->Height(), QImage::Format_RGB32);
  platform::gdi::DeviceContext dc(img);
  const int frames = r.player->FrameCount();
  int k = 0;
  const std::int64_t before = r.player->decodes();
  for (auto _ : state) {
    k = (k + step) % frames;
    r.player->SetPosition(k);
    r.player->DrawFrame(dc, 0, 0);
  }
  state.counters["decodes per frame"] =
      double(r.player->decodes() - before) / double(state.iterations());
}

void BM_DrawFrameMpeg4Sequential(benchmark::State& state) {
  drawFrames(state, benchClip("m.avi", {"codec=mpeg4", "size=320x240", "frames=100", "gop=10"}), 1);
}
// Jumps of 37 frames land anywhere in a group of 10: 5.5 decodes on average.
void BM_DrawFrameMpeg4Jump(benchmark::State& state) {
  drawFrames(state, benchClip("m.avi", {"codec=mpeg4", "size=320x240", "frames=100", "gop=10"}),
             37);
}
void BM_DrawFrameRawvideo640(benchmark::State& state) {
  drawFrames(state, benchClip("r.avi", {"codec=rawvideo", "size=640x480", "frames=20"}), 1);
}

void copyOnly(benchmark::State& state, int w, int h) {
  QImage src(w, h, QImage::Format_RGB32);
  src.fill(Qt::gray);
  QImage img(w, h, QImage::Format_RGB32);
  platform::gdi::DeviceContext dc(img);
  for (auto _ : state) dc.bitBlt(0, 0, w, h, src, 0, 0, platform::gdi::Rop3::SrcCopy);
}
void BM_CopyOnly320(benchmark::State& state) { copyOnly(state, 320, 240); }
void BM_CopyOnly640(benchmark::State& state) { copyOnly(state, 640, 480); }

}  // namespace

BENCHMARK(BM_DrawFrameMpeg4Sequential)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameMpeg4Jump)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawFrameRawvideo640)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyOnly320)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyOnly640)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
