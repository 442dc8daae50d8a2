// The buffered animation step of an 800 x 600 output window with a 320 x 240 video (MPEG-4, key
// frame every 10) advancing one frame a step and 20 built-in pictures; beside it the same step
// without the video, and the video with a non-white background over half of it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/benchscratch.h"
#include "platform/gdi/devicecontext.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/geditvideos.h"
#include "tests/platform/video/aviclips.h"
#include "tests/qubra/elements/fensterattrappe.h"

using namespace qubra;

namespace {

std::string Scratch() {
  // The function-local static creates one scratch folder per process, on the first call. main
  // makes that call before the QApplication exists, as makeScratch requires.
  static const std::string s = qubbench::makeScratch();
  return s;
}

std::string Clip() {
  const std::string pfad = Scratch() + "/video.avi";
  // The clip tool is looked for in "bin" beside the executable's parent folder. It is located
  // through /proc/self/exe, so this lookup is Linux-only.
  const std::string bin =
      std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string() + "/bin";
  // The clip is generated only when the file is missing, so later scenes reuse it. If generation
  // fails the path comes back empty, and Bereit then reports no frames.
  if (!std::filesystem::exists(pfad) &&
      !aviclips::make(bin, pfad, {"codec=mpeg4", "size=320x240", "frames=200", "gop=10"}))
    return {};
  return pfad;
}

// A white 800 × 600 image stands in for the window. Each FensterDC call wraps that same image in a
// new DeviceContext. Invalidieren, Aktualisieren and JetztZeichnen do nothing, so only the step's
// own drawing is timed.
class Flaeche : public TAusgabeflaeche {
 public:
  Flaeche() : bild(800, 600, QImage::Format_RGB32) { bild.fill(Qt::white); }
  int Breite() const override { return 800; }
  int Hoehe() const override { return 600; }
  std::unique_ptr<platform::gdi::DeviceContext> FensterDC() override {
    return std::make_unique<platform::gdi::DeviceContext>(bild);
  }
  void Invalidieren() override {}
  void Aktualisieren() override {}
  void JetztZeichnen() override {}
  QImage bild;
};

struct Szene {
  Szene(bool mitVideo, bool mitHintergrund) : ablauf(flaeche) {
    // Because the flag is static, the pointer stored in Elementhauptfenster stays valid after the
    // Szene is destroyed.
    static bool gepuffert = true;
    Elementhauptfenster.Bildzwischenspeicher = &gepuffert;
    GeditVideosAnbinden();
    for (int i = 0; i < 20; ++i) {
      // The pictures form a 5 × 4 grid, 150 pixels apart across and 70 down from (20, 320). For
      // example, i = 7 is placed at (170, 390).
      auto* b = new TBitmapElement({20 + (i % 5) * 150, 320 + (i / 5) * 70}, {0, 0}, FarbeSchwarz,
                                   FarbeWeiss, false, &attrappe);
      b->Bildnummer = 1 + i;
      b->BildLaden();
      // Every odd-numbered picture is marked as part of the picture background.
      b->ImBildhintergrund = i % 2;
      ablauf.Elemente.Hinzufuegen(b);
    }
    if (mitVideo) {
      video = new TVideo({40, 40}, {40, 40}, FarbeSchwarz, FarbeWeiss, false, &attrappe);
      video->Dateiname = Clip();
      video->VideoOeffnen();
      ablauf.Elemente.Hinzufuegen(video);
    }
    if (mitHintergrund) {
      QImage h(800, 600, QImage::Format_RGB32);
      h.fill(Qt::white);
      // The green patch covers x 40..199 and y 40..279, which is 160 × 240 pixels. That is the
      // left half of the 320 × 240 video placed at (40, 40).
      for (int y = 40; y < 280; ++y)
        for (int x = 40; x < 200; ++x) h.setPixel(x, y, qRgb(0, 128, 0));
      ablauf.Hintergrundbild = h;
      ablauf.HintergrundbildZustand = 1;
    }
    ablauf.ElementeFuerAblaufVorbereiten();
    // Laeuft is 0 while the background is built and 1 for every later Schritt.
    ablauf.Laeuft = 0;
    ablauf.AblaufhintergrundAufbauen();
    ablauf.Laeuft = 1;
  }
  // This is false only when a video exists but has no frames, for example when Clip returned an
  // empty path.
  bool Bereit() const { return !video || video->Bildanzahl() > 0; }
  void Schritt() {
    // The clip starts again at its end.
    if (video && video->Vorschauposition >= video->Bildanzahl() - 1) video->PositionSetzen(0);
    ablauf.Animationsschritt();
  }

  // attrappe and flaeche are declared before ablauf, so both exist when the constructor's
  // ablauf(flaeche) and the elements' &attrappe use them.
  TFensterattrappe attrappe;
  Flaeche flaeche;
  TGeditAblauf ablauf;
  TVideo* video = nullptr;
};

void Lauf(benchmark::State& state, bool mitVideo, bool mitHintergrund) {
  Szene s(mitVideo, mitHintergrund);
  if (!s.Bereit()) {
    state.SkipWithError("no clip");
    return;
  }
  for (auto _ : state) s.Schritt();
}

void GepuffertMitVideo(benchmark::State& state) { Lauf(state, true, false); }
BENCHMARK(GepuffertMitVideo)->Unit(benchmark::kMicrosecond);

void GepuffertMitVideoUnterBild(benchmark::State& state) { Lauf(state, true, true); }
BENCHMARK(GepuffertMitVideoUnterBild)->Unit(benchmark::kMicrosecond);

void GepuffertOhneVideo(benchmark::State& state) { Lauf(state, false, false); }
BENCHMARK(GepuffertOhneVideo)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The first call creates the scratch folder and sets its environment before QApplication is
  // built.
  Scratch();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove_all(Scratch());
  return 0;
}
