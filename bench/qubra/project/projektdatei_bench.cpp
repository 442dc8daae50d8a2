// Saving and loading a whole project: 10 output windows of 100 elements each (the kinds in
// turn), a 640 x 480 background picture, a full COM store (65535 values) and a core program.
// Loading starts from a fresh main window each time (its making is not timed), a stand-in as in
// the project file's tests.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/benchscratch.h"
#include "platform/files/atomicfile.h"
#include "platform/messages/qtpump.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/elements/animationselement.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/files/lzrw1.h"
#include "qubra/output/gedit.h"
#include "qubra/project/elementsaetze.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/project/projektfensterattrappe.h"

using namespace qubra;

namespace {

// The main window is replaced by each HauptfensterNeu call. gProjekt is the project path that main
// sets.
std::unique_ptr<qubtest::Projektfensterattrappe> gForm;
std::string gProjekt;

void HauptfensterNeu() {
  if (gForm) {
    // The output window list is emptied before the window is destroyed, the same order main uses
    // at exit.
    gForm->AusgabefensterListe.AlleEntfernen();
    gForm.reset();
  }
  gForm = std::make_unique<qubtest::Projektfensterattrappe>();
  gForm->resize(1000, 800);
  gForm->show();
  AusgabefensterAnbinden(*gForm);
  QApplication::processEvents();
}

void ProjektAufbauen() {
  HauptfensterNeu();
  QImage bild(640, 480, QImage::Format_RGB32);
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x)
      bild.setPixel(x, y, qRgb(x % 256, (y * 3) % 256, ((x / 40 + y / 40) % 2) * 200));
  const std::string bmp = Tempverzeichnis + "/quelle.bmp";
  bild.save(QString::fromStdString(bmp), "BMP");
  for (int w = 0; w < 10; ++w) {
    auto* f = new Tgedit(*gForm);
    f->Ablauf().Titel = "Fenster " + std::to_string(w);
    f->parentWidget()->setGeometry(20 * w, 10 * w, 500, 400);
    f->parentWidget()->show();
    for (int i = 0; f->Ablauf().Elemente.Anzahl() < 100; ++i) {
      // The type code cycles through 12..33. Codes that map to 255, and types the factory does not
      // create, are skipped. The loop runs until 100 elements exist, so i can pass 99.
      const auto typ = static_cast<std::uint8_t>(12 + i % 22);
      if (TypcodeVonElementtyp(typ) == 255) continue;
      // For example, i = 45 gives the corners (60, 160) and (110, 200).
      auto e = ElementartErzeugen(typ, {10 + i % 40 * 10, 10 + i % 30 * 10},
                                  {60 + i % 40 * 10, 50 + i % 30 * 10}, 0, 0xFFFFFF, false, f);
      if (!e) continue;
      e->Name = "E" + std::to_string(w) + "_" + std::to_string(i);
      // release hands ownership of the element to the window's element list.
      f->Ablauf().Elemente.Hinzufuegen(e.release());
    }
    if (w == 0) {
      // Only window 0 gets a background picture: a packed copy of the BMP, stored under its
      // Bilddateiname with ".tmp".
      DateiPacken(bmp, Bilddateiname(f->Fensternummer, ".tmp"));
      f->Ablauf().HintergrundbildZustand = 1;
      f->Hintergrundbilddatei = bmp;
    }
  }
  // The first store of the first COM entry is filled completely, with kAblagegroesse values of
  // 0.001·i.
  auto& ablage = ComAblagen[1].Ablagen[1];
  ablage.Anlegen();
  for (int i = 0; i < kAblagegroesse; ++i)
    ablage.Werte[i] = platform::Real48::fromDouble(0.001 * i);
  ablage.Anzahl = kAblagegroesse;
  platform::files::writeFileAtomic(PfadTempPkp, "x := 1;\r\nausgabe(x);\r\n");
  gForm->AktuellesAusgabefenster = 0;
}

void Speichern(benchmark::State& state) {
  ProjektAufbauen();
  for (auto _ : state)
    if (ProjektdateiSchreiben(*gForm, gProjekt, true) != 1) state.SkipWithError("save failed");
  // Bytes records the size of the last file written.
  state.counters["Bytes"] = static_cast<double>(std::filesystem::file_size(gProjekt));
}
BENCHMARK(Speichern)->Unit(benchmark::kMillisecond);

void Laden(benchmark::State& state) {
  ProjektAufbauen();
  // The project is written once; each timed iteration reads that same file.
  if (ProjektdateiSchreiben(*gForm, gProjekt, true) != 1) state.SkipWithError("save failed");
  for (auto _ : state) {
    state.PauseTiming();
    // Building a fresh main window and resetting the devices both happen outside the timed part.
    HauptfensterNeu();
    MessgeraeteZuruecksetzen();
    state.ResumeTiming();
    if (ProjektdateiLesen(*gForm, gProjekt, true) != 1) state.SkipWithError("load failed");
  }
}
BENCHMARK(Laden)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The scratch folder is made before the QApplication, as makeScratch requires.
  const std::string scratch = qubbench::makeScratch();
  QApplication app(argc, argv);
  platform::ui::Script::activate();
  // The handler answers every file message with false.
  DateimeldungAnzeigeSetzen([](const Dateimeldung&) { return false; });
  Programmverzeichnis = scratch + "/prog";
  std::filesystem::create_directories(Programmverzeichnis);
  platform::files::writeFileAtomic(Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\n");
  // The temp folder lies under scratch/windows, the folder makeScratch gives as QUBRA_WINDIR.
  Tempverzeichnis = scratch + "/windows/QUBTemp";
  std::filesystem::create_directories(Tempverzeichnis);
  PfadeSetzen();
  gProjekt = scratch + "/projekt.prj";
  platform::messages::attachToQtEventLoop();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (gForm) {
    gForm->AusgabefensterListe.AlleEntfernen();
    gForm.reset();
  }
  // The message pump is detached only after the main window has been released.
  platform::messages::detachFromQtEventLoop();
  std::filesystem::remove_all(scratch);
  return 0;
}
