// The animation step of an 800 x 600 output window with 100 elements (bound circles,
// rectangles and lines, followers, ten static, a few stamping), the data row changing every
// step: the whole buffered step, its recomputation and its bitmap copy alone, and the direct
// step beside it; both with a graph of two curves among the elements; and both with ten wide
// arrows whose width follows a value and a chain of 250 links added.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/gdi/devicecontext.h"
#include "platform/gdi/surface.h"
#include "platform/text/real48.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/pfeilformen.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/elements/fensterattrappe.h"

using namespace qubra;

namespace {

// Element i binds to value slots i % Variablen and a shifted slot, so the 20 values are shared
// among the elements.
constexpr int Elemente = 100;
constexpr int Variablen = 20;

// A window of 800 x 600 whose client area is an image.
class Flaeche : public TAusgabeflaeche {
 public:
  Flaeche() : bild(800, 600, QImage::Format_RGB32) { bild.fill(Qt::white); }
  int Breite() const override { return 800; }
  int Hoehe() const override { return 600; }
  std::unique_ptr<platform::gdi::DeviceContext> FensterDC() override {
    return std::make_unique<platform::gdi::DeviceContext>(bild);
  }
  // The only place stand changes: each invalidation whitens the image and advances the picture
  // state that Bildstand reports.
  void Invalidieren() override {
    bild.fill(Qt::white);
    ++stand;
  }
  void Aktualisieren() override {}
  void JetztZeichnen() override {}
  // Only the steps draw on it.
  std::uint64_t Bildstand() const override { return stand; }
  // Copies only the listed rectangles, leaving the rest of the window image as it is.
  void RechteckeKopieren(const QImage& quelle, const std::vector<QRect>& r) override {
    platform::gdi::copyImageRects(bild, quelle, r);
  }
  QImage bild;
  std::uint64_t stand = 1;
};

struct Szene {
  explicit Szene(bool gepuffert, bool mitGraph = false, bool mitPfeilen = false) : ablauf(flaeche) {
    // The global holds a pointer to this flag, so the flag needs storage that outlives the
    // constructor. Being static, it is shared by every Szene, and the last one built sets it.
    static bool gepuffertWert;
    gepuffertWert = gepuffert;
    Elementhauptfenster.Bildzwischenspeicher = &gepuffertWert;
    ablauf.Bildzwischenspeicher = gepuffert ? 1 : 0;
    for (int i = 0; i < Elemente; ++i) {
      // Ten to a row, 70 pixels apart across and 50 down; element 23 starts at (250, 140).
      const TPunkt p{40 + (i % 10) * 70, 40 + (i / 10) * 50};
      const TPunkt q{p.x + 20, p.y + 20};
      TAnimationselement* e;
      switch (i % 3) {
        case 0:
          e = new TKreis(p, {p.x + 10, p.y}, FarbeRot, FarbeBlau, false, &attrappe);
          break;
        case 1:
          e = new TRechteckelement(p, q, FarbeSchwarz, FarbeRot, false, &attrappe);
          break;
        default:
          e = new TLinie(p, q, FarbeSchwarz, FarbeWeiss, false, &attrappe);
          break;
      }
      e->ImBildhintergrund = i < 10 ? 1 : 0;
      // Elements 17, 34, 51, 68 and 85 stamp.
      if (i >= 10 && i % 17 == 0) e->Stempel = 1;
      ablauf.Elemente.Hinzufuegen(e);
    }
    if (mitGraph) {
      auto* g =
          new TGraphenfenster({100, 300}, {500, 580}, FarbeSchwarz, FarbeWeiss, false, &attrappe);
      // Both curves take x from variable 1 and y from variables 2 and 3. Their range of -15 to 15
      // matches the ±15 amplitude of the data rows.
      for (int k = 1; k <= 2; ++k) {
        TGraphenzuweisung& z = g->Zuweisungen[k];
        z.Aktiv = 1;
        z.XVariable = 1;
        z.YVariable = static_cast<std::uint16_t>(k + 1);
        z.XMin = z.YMin = -15;
        z.XMax = z.YMax = 15;
        z.Darstellung = k == 1 ? dsPunkte : dsLinien;
        z.Farbe = k == 1 ? FarbeRot : FarbeBlau;
      }
      g->AchsenAnordnen();
      g->NeuerAbschnitt = 1;
      ablauf.Elemente.Hinzufuegen(g);
    }
    // The count before the arrows; with no arrows the loop below runs over an empty range.
    const int pfeile = ablauf.Elemente.Anzahl();
    if (mitPfeilen) {
      for (int k = 0; k < 10; ++k) {
        const TPunkt p{40 + k * 70, 530};
        auto* b = new TBreitpfeilNeu(p, {p.x + 60, p.y}, FarbeSchwarz, FarbeGelb, false, &attrappe);
        b->Laenge = platform::Real48::fromDouble(50);
        ablauf.Elemente.Hinzufuegen(b);
      }
      ablauf.Elemente.Hinzufuegen(
          new TRechteckkette({20, 580}, {780, 580}, FarbeSchwarz, FarbeRot, false, &attrappe));
    }
    ablauf.Stempeln = 1;
    ablauf.ElementeFuerAblaufVorbereiten();
    // The chain's link count, 250, as a 6-byte value that its AnzahlWert points to.
    platform::Real48::fromDouble(250).write(gliederzahl.data());
    for (int i = pfeile; i < ablauf.Elemente.Anzahl(); ++i) {
      auto* e = ablauf.Elemente.ElementAls<TAnimationselement>(i);
      auto& v = *e->VerbindungP1;
      v.Art = vaAbsolut;
      v.XVariable = "x";
      v.YVariable = "y";
      // Pointers into werte, which Zeile overwrites in place, so the bound elements see each new
      // row without being bound again.
      v.XWertZeiger = werte[i % Variablen].data();
      v.YWertZeiger = werte[(i + 3) % Variablen].data();
      v.NullpunktX = e->P1.x;
      v.NullpunktY = e->P1.y;
      e->VerbindungP2->Art = vaKonstForm;
      e->KonstanteFormMerken();
      e->ImBildhintergrund = 0;
      if (auto* b = dynamic_cast<TBreitpfeilNeu*>(e)) b->BreiteWert = werte[i % Variablen].data();
      if (auto* k = dynamic_cast<TRechteckkette*>(e)) k->AnzahlWert = gliederzahl.data();
    }
    // Bound after the preparation: the value table is the benchmark's own.
    for (int i = 10; i < Elemente; ++i) {
      auto* e = ablauf.Elemente.ElementAls<TAnimationselement>(i);
      // Elements 17, 24, 31 and every seventh one after them, up to 94, follow point 0 of the
      // element just before them. Element 10 is left out because element 9 is in the background.
      if (i % 7 == 3 && i > 10) {
        e->VerbindungP1->Art = vaNachlaeufer;
        e->VerbindungP1->BezugIndex = static_cast<std::int16_t>(i - 1);
        e->VerbindungP1->BezugPunkt = 0;
      } else {
        auto& v = *e->VerbindungP1;
        v.Art = vaAbsolut;
        v.XVariable = "x";
        v.YVariable = "y";
        v.XWertZeiger = werte[i % Variablen].data();
        v.YWertZeiger = werte[(i + 7) % Variablen].data();
        v.XSkala = v.YSkala = platform::Real48::fromDouble(1.0);
        v.NullpunktX = e->P1.x;
        v.NullpunktY = e->P1.y;
      }
      e->VerbindungP2->Art = vaKonstForm;
      e->KonstanteFormMerken();
      e->BezugsversatzMerken(ablauf.Elemente);
    }
    // Row 0 holds 15·sin(0.3k + 0.1) and row 1 its negation, so each step moves the bound elements
    // between two mirrored values; k = 0 gives about 1.50 and -1.50.
    for (int z = 0; z < 2; ++z)
      for (int k = 0; k < Variablen; ++k)
        platform::Real48::fromDouble((z ? -1 : 1) * 15 * std::sin(0.3 * k + 0.1))
            .write(zeilen[z][k].data());
    // Laeuft is cleared while the background is built and set afterwards, so the timed steps run
    // with it at 1.
    ablauf.Laeuft = 0;
    ablauf.AblaufhintergrundAufbauen();
    ablauf.Laeuft = 1;
  }
  // Copies row z into werte and the first three values into Datenzeile[1..3], the variables the
  // graph's curves read. It then switches z between 0 and 1 for the next step.
  void Zeile() {
    werte = zeilen[z];
    for (int k = 0; k < 3; ++k) Datenzeile[k + 1] = platform::Real48::fromBytes(werte[k].data());
    z ^= 1;
  }

  TFensterattrappe attrappe;
  Flaeche flaeche;
  TGeditAblauf ablauf;
  std::array<std::array<std::uint8_t, 6>, Variablen> werte{};
  std::array<std::array<std::array<std::uint8_t, 6>, Variablen>, 2> zeilen{};
  std::array<std::uint8_t, 6> gliederzahl{};
  int z = 0;
};

void Gepuffert(benchmark::State& state) {
  Szene s(true);
  for (auto _ : state) {
    s.Zeile();
    s.ablauf.Animationsschritt();
  }
}
BENCHMARK(Gepuffert)->Unit(benchmark::kMicrosecond);

void GepuffertNurNeuberechnung(benchmark::State& state) {
  Szene s(true);
  for (auto _ : state) {
    s.Zeile();
    // Recomputation only: the elements take their new places but nothing is drawn.
    ElementeNeuBerechnen(s.ablauf.Elemente);
  }
}
BENCHMARK(GepuffertNurNeuberechnung)->Unit(benchmark::kMicrosecond);

// One of the two copies of a buffered step (background to work bitmap, work bitmap to window).
void GepuffertEineKopie(benchmark::State& state) {
  Szene s(true);
  auto fenster = s.flaeche.FensterDC();
  // No new row is set, so the same work bitmap is copied each iteration.
  for (auto _ : state) s.ablauf.DCKopieren(*fenster, s.ablauf.ArbeitsDC());
}
BENCHMARK(GepuffertEineKopie)->Unit(benchmark::kMicrosecond);

void Direkt(benchmark::State& state) {
  Szene s(false);
  for (auto _ : state) {
    s.Zeile();
    s.ablauf.Animationsschritt();
  }
}
BENCHMARK(Direkt)->Unit(benchmark::kMicrosecond);

void GepuffertMitGraph(benchmark::State& state) {
  Szene s(true, true);
  for (auto _ : state) {
    s.Zeile();
    s.ablauf.Animationsschritt();
  }
}
BENCHMARK(GepuffertMitGraph)->Unit(benchmark::kMicrosecond);

void DirektMitGraph(benchmark::State& state) {
  Szene s(false, true);
  for (auto _ : state) {
    s.Zeile();
    s.ablauf.Animationsschritt();
  }
}
BENCHMARK(DirektMitGraph)->Unit(benchmark::kMicrosecond);

void GepuffertMitPfeilen(benchmark::State& state) {
  Szene s(true, false, true);
  for (auto _ : state) {
    s.Zeile();
    s.ablauf.Animationsschritt();
  }
}
BENCHMARK(GepuffertMitPfeilen)->Unit(benchmark::kMicrosecond);

void DirektMitPfeilen(benchmark::State& state) {
  Szene s(false, false, true);
  for (auto _ : state) {
    s.Zeile();
    s.ablauf.Animationsschritt();
  }
}
BENCHMARK(DirektMitPfeilen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The graph's fonts need the application.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
