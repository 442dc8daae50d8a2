/*
 * Writes and reads four of the module files through the shared steps of moduldatei. Each writer
 * hands Schreiben its type name, its number of counted blocks and the code that writes its
 * section. Each reader opens with the expected type, reads its section into a local value and lets
 * Beenden check the rest of the file. Only then does it apply that value, so a damaged or mistyped
 * file leaves the project untouched. ModuldateienAnbinden installs the hooks through which the
 * device layer, the layer window refresh and the main form's Wirkondienste reach these writers.
 */
#include "qubra/project/moduldateien.h"

#include "qubra/devices/messcom.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/files/qubsave.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/ebenenform.h"
#include "qubra/project/abschnitte.h"
#include "qubra/project/moduldateihilfen.h"

namespace qubra {

using namespace moduldatei;

int KernprogrammdateiSchreiben(const std::string& pfad, bool ohneFrage,
                               const std::string& anzeigename) {
  return Schreiben(typname::Kernprogramm, 0, pfad, ohneFrage, anzeigename,
                   KernprogrammAbschnittSchreiben);
}

int KernprogrammdateiLesen(const std::string& pfad) {
  ContainerLeser r;
  if (const int c = Oeffnen(r, pfad, typname::Kernprogramm); c != ergebnisOk) return c;
  TKernprogrammAbschnitt a;
  if (const int c = Beenden(r, KernprogrammAbschnittLesen(r, a)); c != ergebnisOk) return c;
  KernprogrammAbschnittAnwenden(a, SatzversionVon(r));
  return ergebnisOk;
}

int BereichsgrenzendateiSchreiben(const std::string& pfad, bool ohneFrage,
                                  const std::string& anzeigename) {
  return Schreiben(typname::Bereichsgrenzen, 0, pfad, ohneFrage, anzeigename,
                   BereichsgrenzenAbschnittSchreiben);
}

int BereichsgrenzendateiLesen(const std::string& pfad) {
  ContainerLeser r;
  if (const int c = Oeffnen(r, pfad, typname::Bereichsgrenzen); c != ergebnisOk) return c;
  TBereichsgrenzenAbschnitt a;
  if (const int c = Beenden(r, BereichsgrenzenAbschnittLesen(r, a)); c != ergebnisOk) return c;
  BereichsgrenzenAbschnittAnwenden(a);
  return ergebnisOk;
}

int MessdatendateiSchreiben(const std::string& pfad, bool ohneFrage,
                            const std::string& anzeigename) {
  return Schreiben(typname::Messdaten, 0, pfad, ohneFrage, anzeigename,
                   MessdatenAbschnittSchreiben);
}

int MessdatendateiLesen(const std::string& pfad) {
  ContainerLeser r;
  if (const int c = Oeffnen(r, pfad, typname::Messdaten); c != ergebnisOk) return c;
  TEingebettet mestmp;
  if (const int c = Beenden(r, MessdatenAbschnittLesen(r, mestmp)); c != ergebnisOk) return c;
  MessdatenAbschnittAnwenden(mestmp);
  return ergebnisOk;
}

int SerielleMessdatenSchreiben(const std::string& pfad, bool ohneFrage,
                               const std::string& anzeigename) {
  // The serial data declare one counted block, the mouse stores written after the COM stores; the
  // other module files declare none.
  return Schreiben(typname::SerielleMessdaten, 1, pfad, ohneFrage, anzeigename,
                   [](ContainerSchreiber& w) {
                     ComAblagenSchreiben(w);
                     MausAblagenSchreiben(w);
                   });
}

int SerielleMessdatenLesen(const std::string& pfad) {
  ContainerLeser r;
  if (const int c = Oeffnen(r, pfad, typname::SerielleMessdaten); c != ergebnisOk) return c;
  TAblagensatz com, maus;
  bool gelesen = ComAblagenLesen(r, com);
  // Mouse stores came with 4.92; they are the file's counted block.
  const bool mitMaus = r.VersionMindestens(0, 4.92);
  if (gelesen && mitMaus) {
    gelesen = MausAblagenLesen(r, maus);
    // The mouse block has just been read item by item, so it is taken off the count; otherwise
    // Beenden would skip a block that was already consumed.
    --r.Blockzaehler;
  }
  if (const int c = Beenden(r, gelesen); c != ergebnisOk) return c;
  // Only a file read whole replaces the stores; a file without mouse stores leaves none.
  for (auto& s : ComAblagen)
    for (auto& a : s.Ablagen) a.Leeren();
  for (auto& s : MausAblagen)
    for (auto& a : s.Ablagen) a.Leeren();
  // The COM stores were read into `com` before the stores were emptied, so a file that fails its
  // check never gets this far and leaves the old stores.
  ComAblagenAnwenden(com);
  if (mitMaus) MausAblagenAnwenden(maus);
  return ergebnisOk;
}

void ModuldateienAnbinden() {
  // The device layer writes without the overwrite question, since nobody is there to answer it
  // while the temp folder is prepared.
  Messumgebung.SerielleMessdatenSchreiben = [](const std::string& datei) {
    SerielleMessdatenSchreiben(datei, true);
  };
  EbenenfensterAktualisieren = [] {
    // Without a main form or without a layer window the refresh does nothing.
    if (THauptfenster* form = qubraform())
      if (Tebenenform* ebenen = Ebenenfenster(*form)) ebenen->Aktualisieren();
  };
  // The model editor's take-over keeps the previous program, extension sections included.
  if (THauptfenster* form = qubraform())
    form->Wirkondienste.KernAltSchreiben = [](const std::string& datei) {
      // The hook reports success only for result 1; the target-check codes 100/101 and a failed
      // write both give false.
      return KernprogrammdateiSchreiben(datei, true) == 1;
    };
}

}  // namespace qubra
