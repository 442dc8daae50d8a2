/*
 * Writes and reads the output-window module file. The writer puts the window's records, a
 * background picture when the window has one, the graph-data section and a two-byte build number
 * into one container, in that order. The reader takes the same blocks back in the same order and
 * closes the container before it makes anything, so a file that fails to read changes no state.
 * Only after that is the window created, its picture extracted and loaded, and graf.dat replaced
 * or appended to, depending on the window's graph elements and the user's answer.
 */
#include "qubra/project/moduldateien.h"

#include "platform/files/atomicfile.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/files/qubsave.h"
#include "qubra/output/gedit.h"
#include "qubra/project/abschnitte.h"
#include "qubra/project/fensterdatei.h"
#include "qubra/project/moduldateihilfen.h"

namespace qubra {

// Empty unless set from outside; each successful read calls it last, after the window's picture
// and graph data are in place.
std::function<void()> EbenenfensterAktualisieren;

using namespace moduldatei;

// ---- Output-window files ----

int GraphendateiAnhaengenFragen(Tgedit& fenster) {
  // Returns 0 when no element is a graph window or the user declines, 2 when graf.dat is absent,
  // and 1 when the user agrees to append.
  const TObjektliste& elemente = fenster.Ablauf().Elemente;
  bool graph = false;
  // The loop stops at the first graph window, so the question is asked once at most.
  for (int i = 0; i < elemente.Anzahl() && !graph; ++i)
    graph = elemente.ElementAls<TAnimationselement>(i)->Typ == etGraphenfenster;
  if (!graph) return 0;
  // A negative size means graf.dat does not exist: there is nothing to append to, so the caller
  // writes the embedded data as a new file without asking.
  if (DateigroesseErmitteln(PfadGrafDat) < 0) return 2;
  return DateimeldungMelden(
             {Meldungsart::Frage, "Bestätigen", "Wollen Sie die Graphendatei anhängen?"})
             ? 1
             : 0;
}

int AusgabefensterdateiSchreiben(Tgedit& fenster, const std::string& pfad, bool ohneFrage,
                                 const std::string& anzeigename) {
  // Type version 1. The blocks written here must stay in the order AusgabefensterdateiLesen reads
  // them, because the reader has no other way to find them.
  return Schreiben(typname::Ausgabefenster, 1, pfad, ohneFrage, anzeigename,
                   [&fenster](ContainerSchreiber& w) {
                     FensterSchreiben(w, fenster);
                     // Whether the picture block is present depends on this field, and the reader
                     // tests the same field in the stored header.
                     if (fenster.Ablauf().HintergrundbildZustand != 0)
                       w.DateiEinbetten(Bilddateiname(fenster.Fensternummer, ".tmp"));
                     GraphendatenAbschnittSchreiben(w);
                     // The build number is stored low byte first: 0x1234 becomes the bytes 0x34,
                     // 0x12.
                     const std::uint8_t build[2] = {static_cast<std::uint8_t>(Buildnummer),
                                                    static_cast<std::uint8_t>(Buildnummer >> 8)};
                     w.BlockSchreiben(build, 2);
                   });
}

int AusgabefensterdateiLesen(const std::string& pfad, THauptfenster& haupt, Tgedit*& fenster,
                             const std::optional<std::string>& dateiordner) {
  // Cleared first, so every early return leaves the caller with no window.
  fenster = nullptr;
  ContainerLeser r;
  if (const int c = Oeffnen(r, pfad, typname::Ausgabefenster); c != ergebnisOk) return c;
  const TSatzversion v = SatzversionVon(r);
  TFensterdaten d;
  // Every failure in the header or records is reported as a damaged file, whatever its cause.
  if (FensterdatenLesen(r, v, d) != ergebnisOk) return ergebnisBeschaedigt;
  TEingebettet bild, graf;
  // Evaluation short-circuits, so no picture block is read when the header says there is none, and
  // a failed picture read skips the graph section. The graph section is read in every other case.
  const bool gelesen = (d.Kopf.HintergrundbildZustand == 0 || BildLesen(r, bild)) &&
                       GraphendatenAbschnittLesen(r, graf);
  // Beenden is told whether all blocks were read; any result other than ok returns before a window
  // or file is touched.
  if (const int c = Beenden(r, gelesen); c != ergebnisOk) return c;

  // Every picture the file brings draws from this read's budget.
  TBilderlesung lesung;
  // The folder used to find the window's files defaults to the folder of the file being read.
  Tgedit* f = FensterErzeugen(d, v, haupt, dateiordner.value_or(VerzeichnisErmitteln(pfad)));
  TGeditAblauf& a = f->Ablauf();
  if (a.HintergrundbildZustand != 0) {
    // A missing picture still writes an empty file, so no earlier picture under this window number
    // survives. It is written as a scratch copy.
    platform::files::writeFileAtomic(Bilddateiname(f->Fensternummer, ".tmp"),
                                     bild.value_or(std::string()), nullptr,
                                     platform::files::Durability::Scratch);
    HintergrundbildLaden(*f, &lesung);
  }
  // Problems from all of this read's pictures are reported together, once.
  lesung.Melden();
  switch (GraphendateiAnhaengenFragen(*f)) {
    case 1:
      GraphendatenAbschnittAnwenden(graf, true);
      break;
    case 2:
      GraphendatenAbschnittAnwenden(graf, false);
      break;
    default:
      break;
  }
  if (EbenenfensterAktualisieren) EbenenfensterAktualisieren();
  // Set only here, on the one path that succeeds.
  fenster = f;
  return ergebnisOk;
}

}  // namespace qubra
