// An output window's records from outside, as the output-window file holds them after its
// header: parsed with every count check, built into elements (kinds, conversions and the rules
// of older versions, references rebound), then written again. A run the reader accepts gives at
// most 1000 elements, and what the writer makes of it reads back. The arrow and stretched kinds,
// clocks, texts, scales and row vectors are then drawn, hit, stepped and erased: damaged fields
// give no fault but the renderers' range error, a chain at most 250 links and a row vector 1 to
// 250 items.
#include <sys/stat.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include <string>

#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/pfeilformen.h"
#include "qubra/elements/reihenvektor.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/files/qubsave.h"
#include "qubra/project/elementsaetze.h"
#include "tests/fuzz/fuzzhilfen.h"
#include "tests/qubra/elements/fensterattrappe.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool bereit = [] {
    // Sliders bring their scroll-bar control, graphs their fonts.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_fenster";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    Tempverzeichnis = qubfuzz::scratch() + "/temp";
    ::mkdir(Tempverzeichnis.c_str(), 0700);
    platform::ui::Script::activate();
    DateimeldungAnzeigeSetzen([](const Dateimeldung&) { return false; });
    return true;
  }();
  (void)bereit;
  platform::ui::Script::clear();
  std::string bytes(qubfuzz::bytes(data, size));
  qubfuzz::containerSizeFollowsInput(bytes, TDateikopf::kGroesse);
  ContainerLeser r;
  if (r.DatenOeffnen(std::move(bytes), typname::Ausgabefenster) != 1) return 0;
  const TSatzversion v{r.Version(), 1};
  TFensterdaten d;
  const int code = FensterdatenLesen(r, v, d);
  QUBFUZZ_CHECK(code == 1 || code == 201);
  if (code != 1) return 0;
  QUBFUZZ_CHECK(d.Elemente.size() <= static_cast<std::size_t>(GroessteElementanzahl));
  TFensterattrappe fenster;
  const TGelesenesFenster w = FensterAufbauen(d, v, fenster, 0, "");
  QUBFUZZ_CHECK(fenster.liste.Anzahl() == static_cast<int>(d.Elemente.size()));
  QUBFUZZ_CHECK(w.Kopf.AktuelleEbene >= 0 &&
                w.Kopf.AktuelleEbene < static_cast<std::int32_t>(w.Ebenen.size()));
  TFensterdaten neu;
  neu.Kopf = w.Kopf;
  neu.Ebenen = w.Ebenen;
  neu.Gruppen = w.Gruppen;
  ElementeAnfuegen(neu, fenster.liste);
  ContainerSchreiber s(typname::Ausgabefenster, 0);
  FensterdatenSchreiben(s, neu);
  ContainerLeser wieder;
  QUBFUZZ_CHECK(wieder.DatenOeffnen(s.Inhalt(), typname::Ausgabefenster) == 1);
  TFensterdaten zurueck;
  QUBFUZZ_CHECK(FensterdatenLesen(wieder, {4.93, 8}, zurueck) == 1);
  QUBFUZZ_CHECK(zurueck.Elemente.size() == neu.Elemente.size());

  QImage bild(64, 64, QImage::Format_RGB32);
  platform::gdi::DeviceContext dc(bild);
  for (int i = 0; i < fenster.liste.Anzahl(); ++i) {
    auto* e = fenster.liste.ElementAls<TAnimationselement>(i);
    if (e->Typ != etBreitpfeilNeu && e->Typ != etVektor && e->Typ != etFeder &&
        e->Typ != etRechteckkette && e->Typ != etBreitpfeil && e->Typ != etUhr &&
        e->Typ != etText && e->Typ != etSkala && e->Typ != etReihenvektor)
      continue;
    auto* reihe = dynamic_cast<TReihenvektor*>(e);
    try {
      e->Zeichnen(dc);
      e->Treffer(dc, {10, 10});
      TRechteck r;
      e->Begrenzung(r);
      e->StartzustandMerken();
      if (reihe)
        reihe->AltePositionenMerken();
      else
        e->PositionMerken();
      e->AbsolutRelativBerechnen();
      e->NachlaeuferBerechnen();
      e->KonstanteFormAnwenden();
      e->SchrittNachbereiten();
      e->Bewegen(dc);
      e->Ausgewaehlt = 1;
      e->Ziehen(dc, 3, -2);
      e->Ausradieren(dc);
      e->StartzustandWiederherstellen();
    } catch (const ERangeError&) {
      // A point beyond the coordinates ends the drawing, as in a run step.
    }
    if (reihe)
      QUBFUZZ_CHECK(reihe->Anzahl >= 1 && reihe->Anzahl <= reihe->ElementAnzahl() &&
                    reihe->ElementAnzahl() <= GroessteVektorzahl);
    if (const auto* k = dynamic_cast<const TRechteckkette*>(e))
      QUBFUZZ_CHECK(k->Gliederzahl() >= 0 && k->Gliederzahl() <= GroessteGliederzahl);
  }
  return 0;
}
