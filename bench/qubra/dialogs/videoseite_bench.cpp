// The video page's preview update: one step of the preview on the page over an 800 x 600 output
// window with a 320 x 240 clip (MPEG-4, key frame every 10): the player moved, its frame decoded
// and drawn, the window redrawn at once. Beside it the same frames drawn alone into a picture;
// the counter "Framezeit_us" is the clip's time per frame (25 frames a second), which a preview
// step must stay well below while playing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/support/benchscratch.h"
#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "platform/video/aviplayer.h"
#include "platform/video/frametimer.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/videoseite.h"
#include "qubra/elements/bildelemente.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "tests/platform/video/aviclips.h"

using namespace qubra;

namespace {

std::string gClip;

bool ClipMachen(const std::string& scratch) {
  gClip = scratch + "/video.avi";
  const std::string bin =
      std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().string() + "/bin";
  return aviclips::make(bin, gClip,
                        {"codec=mpeg4", "size=320x240", "frames=200", "rate=25", "gop=10"});
}

void Vorschauschritt(benchmark::State& state) {
  Tqubraform form;
  form.resize(1000, 800);
  form.show();
  AusgabefensterAnbinden(form);
  TEigenschaftenteile teile;
  VideoseiteEintragen(teile);
  Teigenschaftenform& dialog = EigenschaftenformAnlegen(form, teile);
  auto* f = new Tgedit(form);
  f->parentWidget()->resize(820, 640);
  f->parentWidget()->show();
  QApplication::processEvents();
  auto* v = new TVideo({40, 40}, {40, 40}, FarbeSchwarz, FarbeWeiss, false, f);
  v->Dateiname = gClip;
  f->Elemente().Hinzufuegen(v);
  if (!v->VideoOeffnen() || f->Ablauf().Arbeitsbitmap.width() < 800) {
    state.SkipWithError("no clip or no window");
    return;
  }
  dialog.Element = v;
  dialog.Fenster = f;
  auto& seite = *dynamic_cast<TVideoseite*>(dialog.Teil(sVideo));
  for (auto _ : state) {
    if (v->Vorschauposition >= v->Bildanzahl() - 1)
      seite.bRewindClick();
    else
      seite.bStepVorClick();
  }
  state.counters["Framezeit_us"] = v->Player().Delay() * 1000.0;
  dialog.Element = nullptr;
  dialog.Fenster = nullptr;
}
BENCHMARK(Vorschauschritt)->Unit(benchmark::kMicrosecond);

// The baseline: the frame alone, decoded in sequence and drawn into a picture of its size.
void NurFrame(benchmark::State& state) {
  platform::video::TDCAVIPlayer player;
  player.SetFileName(gClip);
  if (player.FrameCount() <= 0) {
    state.SkipWithError("no clip");
    return;
  }
  QImage bild(320, 240, QImage::Format_RGB32);
  platform::gdi::DeviceContext dc(bild);
  int p = 0;
  for (auto _ : state) {
    p = p + 1 < player.FrameCount() ? p + 1 : 0;
    player.SetPosition(p);
    player.DrawFrame(dc, 0, 0);
  }
}
BENCHMARK(NurFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string scratch = qubbench::makeScratch();
  QApplication app(argc, argv);
  platform::ui::Script::activate();
  Programmverzeichnis = scratch + "/prog";
  Tempverzeichnis = scratch + "/windows/QUBTemp";
  std::filesystem::create_directories(Programmverzeichnis);
  std::filesystem::create_directories(Tempverzeichnis);
  std::ofstream(Programmverzeichnis + "/QUBRA.INI") << "[QUBRA]\r\n";
  PfadeSetzen();
  Editiermodus = true;
  if (!ClipMachen(scratch)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::filesystem::remove_all(scratch);
  return 0;
}
