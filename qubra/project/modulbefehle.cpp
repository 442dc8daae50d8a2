/*
 * Provides the menu commands that save and load the program's modules and those that bring back
 * the previous core program or measured data. Each save command fills a TSpeicherbefehl and hands
 * a writer to ModulSpeichern. Each load command fills a TLadebefehl and hands a reader to
 * ModulLaden. Both loops run the file dialog, send local absolute paths through a copy in the temp
 * folder, and repeat until they succeed or the user cancels. After a successful read, helpers
 * bring the affected windows up to date. ModulbefehleAnbinden binds every command to its menu
 * action behind a temp-folder check.
 */
#include "qubra/project/modulbefehle.h"

#include <QAction>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/files/paths.h"
#include "platform/text/real48.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/variablenscanner.h"
#include "qubra/devices/messcom.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/qubsave.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
#include "qubra/project/abschnitte.h"
#include "qubra/project/messdatencsv.h"
#include "qubra/project/moduldateien.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace files = platform::files;
namespace ui = platform::ui;
using ui::qs;

namespace {

// A writer as the save commands call it: the file to write, and the path the user chose.
using Modulschreiber = std::function<int(const std::string& datei, const std::string& gewaehlt)>;
// A reader: the file to read, and the path the user chose; gives the reader's code.
using Modulleser = std::function<int(const std::string& datei, const std::string& gewaehlt)>;

// Holds the fixed texts of one save command. Every pointer points to a literal or to one of the
// k...Fehler strings below, which live for the whole program.
struct TSpeicherbefehl {
  const char* titel;
  const char* filter;
  const char* endung;  // with its "."
  // This is the name of the working copy inside Tempverzeichnis. The save and load commands for
  // the same module use the same name.
  const char* tempdatei;
  // This is the complete text of the error box shown when copying to the target fails.
  const char* kopierfehler;
};

// Holds the fixed texts of one load command. endung carries its "." here too, and the dialog's
// suffix skips it.
struct TLadebefehl {
  const char* titel;
  const char* filter;
  const char* endung;
  const char* tempdatei;
  // What a file older than 2.5 is not ("Kernprogramm." after "ist kein gültiges"); nullptr:
  // the serial data's own information box.
  const char* ungueltig;
  bool einzahl = true;  // "ist kein gültiges" or "enthält keine gültigen"
};

// Builds a copy-failure message from a subject and its verb. For example, "Das Kernprogramm kann"
// is followed by " nicht gespeichert werden, ...".
std::string KopierfehlerText(const char* was) {
  return std::string(was) +
         " nicht gespeichert werden, weil nicht genügend Platz vorhanden oder der Datenträger "
         "nicht beschreibbar ist!";
}

std::string TempDatei(const char* name) { return files::join(Tempverzeichnis, name); }

// A name without a folder starts in the project's folder.
std::string ImProjektordner(const THauptfenster& form, const std::string& name) {
  if (form.Projektverzeichnis.empty() || name.find_first_of("/\\") != std::string::npos)
    return name;
  return files::join(form.Projektverzeichnis, name);
}

// The save dialog again and again until a module is written or the user cancels. An existing
// target is asked about first: the copy from the temp folder would replace it without a word.
void ModulSpeichern(THauptfenster& form, const TSpeicherbefehl& b, const std::string& vorschlag,
                    const Modulschreiber& schreiben) {
  ui::SaveFileCall aufruf;
  aufruf.caption = qs(b.titel);
  aufruf.filter = qs(b.filter);
  aufruf.initialFile = qs(ImProjektordner(form, vorschlag));
  // b.endung + 1 skips the leading ".", so ".pkp" gives the suffix "pkp".
  aufruf.defaultSuffix = qs(b.endung + 1);
  for (;;) {
    const auto wahl = ui::saveFileDialog(&form, aufruf);
    if (!wahl) return;
    const std::string ziel = wahl->toStdString();
    // The check may ask about overwriting, and a refusal or failure reopens the dialog. Because of
    // this the writers are called with ohneFrage true and do not ask again.
    if (ZieldateiPruefen(ziel, false) != ergebnisOk) continue;
    // A path that is not local and absolute is written in place, without the temp copy.
    if (!UeberTempdatei(ziel)) {
      if (schreiben(ziel, ziel) == ergebnisOk) return;
      continue;
    }
    const std::string temp = TempDatei(b.tempdatei);
    // Deleting first clears any leftover copy of the same name from an earlier command.
    DateiLoeschen(temp);
    // The writer also gets the chosen path, so that titles and messages can name the target rather
    // than the temp file.
    const int geschrieben = schreiben(temp, ziel);
    // The copy is made only after a good write. Otherwise kopiert just carries the writer's code.
    const int kopiert = geschrieben == ergebnisOk
                            ? DateiKopieren(temp, ziel, files::TargetName::AsWritten)
                            : geschrieben;
    // The temp copy is removed in every case before the outcome is judged.
    DateiLoeschen(temp);
    if (geschrieben != ergebnisOk) continue;
    if (kopiert == ergebnisOk) return;
    // After a failed copy the box is shown, and the dialog opens again.
    ui::errorBox(&form, qs(Programmtitel), qs(b.kopierfehler));
  }
}

// The open dialog again and again until a file of at least version 2.5 is chosen or the user
// cancels; the file is read through a copy in the temp folder for a local path.
void ModulLaden(THauptfenster& form, const TLadebefehl& b, const Modulleser& lesen) {
  ui::OpenFileCall aufruf;
  aufruf.caption = qs(b.titel);
  aufruf.filter = qs(b.filter);
  // The dialog starts on a pattern such as "*.pkp" in the project folder.
  aufruf.initialFile = qs(ImProjektordner(form, std::string("*") + b.endung));
  aufruf.defaultSuffix = qs(b.endung + 1);
  for (;;) {
    const auto wahl = ui::openFileDialog(&form, aufruf);
    if (!wahl) return;
    const std::string pfad = wahl->toStdString();
    // The version is compared in its Real48 form. A file below 2.5 is refused, and the dialog
    // reopens.
    if (DateiversionLesen(pfad) < platform::Real48::rounded(2.5)) {
      // einzahl picks the wording. For example, "Bereichsgrenzen." with einzahl false gives "...
      // enthält keine gültigen " + Programmtitel + "-Bereichsgrenzen.".
      if (b.ungueltig)
        ui::errorBox(&form, qs(Programmtitel),
                     qs("Die Datei \"" + pfad + "\"" +
                        (b.einzahl ? " ist kein gültiges " : " enthält keine gültigen ") +
                        Programmtitel + "-" + b.ungueltig));
      else
        ui::informationBox(&form, qs(Programmtitel), qs("Diese Datei ist fehlerhaft."));
      continue;
    }
    // The reader's code is not checked here, because each reader lambda does its own follow-up on
    // success.
    if (!UeberTempdatei(pfad)) {
      lesen(pfad, pfad);
      return;
    }
    // A failed copy leaves no copy, and the reader finds nothing (200). The copy is writable
    // whatever the file's mode: the save of the same module writes that name.
    const std::string temp = TempDatei(b.tempdatei);
    DateiLoeschen(temp);
    ArbeitskopieAnlegen(pfad, temp);
    // The reader also gets the original path; the output-window reader, for example, takes its
    // folder from it.
    lesen(temp, pfad);
    DateiLoeschen(temp);
    return;
  }
}

// What follows a core program read: the range list and the variables, the output-value table,
// and an active editor's texts (an inactive one reloads them when it is activated; left as it
// is, an active one would write its old texts back when it loses the focus).
void KernprogrammAuffrischen(THauptfenster& form) {
  AusgabevariablenErmitteln();
  ArbeitslisteSchreiben();
  coreprogram::KernvariablenErmitteln(Tempverzeichnis);
  if (Ausgabeverzeichnis) Ausgabeverzeichnis->NeuLaden();
  if (TEditorfenster* e = AktiverEditor(form)) e->FormActivate();
}

// Brings a freshly read output window into line with the main form. It makes element names unique,
// applies the form's image-cache setting, resizes the window and sets Laeuft to 0. It then draws
// the background before the full redraw and restores the stored window state.
void AusgabefensterAuffrischen(THauptfenster& form, Tgedit& f) {
  ElementnamenEindeutigMachen(form, f);
  TGeditAblauf& a = f.Ablauf();
  // The setting is passed on only when the window's cache state differs from the form's flag.
  if ((a.Bildzwischenspeicher != 0) != form.Bildzwischenspeicher)
    f.BildzwischenspeicherUebernehmen(form.Bildzwischenspeicher);
  a.FormResize();
  a.Laeuft = 0;
  a.HintergrundZeichnen(a.HintergrundDC(), true);
  a.NeuZeichnen();
  // A Fensterzustand of 3 maximizes the parent widget if there is one, else the window itself.
  if (f.Fensterzustand == 3) (f.parentWidget() ? f.parentWidget() : &f)->showMaximized();
  if (EbenenfensterAktualisieren) EbenenfensterAktualisieren();
}

// Every COM store is checked, including index 0. Mouse stores are not checked.
bool ComWerteVorhanden() {
  for (const TComAblagen& s : ComAblagen)
    for (const auto& a : s.Ablagen)
      if (GespeicherteAnzahl(a) > 0) return true;
  return false;
}

// Only Yes counts as confirmation. No, or closing the box, gives false.
bool Bestaetigt(THauptfenster& form, const char* frage) {
  return ui::confirmBox(&form, qs(Programmtitel), qs(frage), ui::Buttons::YesNo) == ui::IDYES;
}

void Hinweis(THauptfenster& form, const char* text) {
  ui::informationBox(&form, qs(Programmtitel), qs(text));
}

// These strings are built once at start-up. The save commands pass their c_str(), which stays
// valid because the strings never change.
const std::string kKernFehler = KopierfehlerText("Das Kernprogramm kann");
const std::string kGrenzenFehler = KopierfehlerText("Die Bereichsgrenzen können");
const std::string kFensterFehler = KopierfehlerText("Das Ausgabefenster kann");
const std::string kMessFehler = KopierfehlerText("Die Meßdaten können");
const std::string kCsvFehler = KopierfehlerText("Die Meßdaten (CSV-Format) können");
const std::string kSeriellFehler = KopierfehlerText("Die seriellen Meßdaten können");
const std::string kSeriellCsvFehler =
    KopierfehlerText("Die seriellen Meßdaten (CSV-Format) können");

const char* const kSdtFilter = "QUBRA Meßdaten (*.sdt)";
const char* const kCsvFilter = "Meßdaten CSV-Format (*.csv)";

}  // namespace

std::string AusgabefensterVorschlag(std::string_view projektpfad, std::string_view titel) {
  // Without a project, the title "Grafik" gives "Grafik.out". Otherwise the name is derived from
  // the project path with "_Grafik.out".
  if (projektpfad.empty()) return std::string(titel) + ".out";
  return DateinameVorschlag(projektpfad, "_" + std::string(titel) + ".out");
}

bool UeberTempdatei(std::string_view pfad) {
  if (pfad.empty()) return false;
  // Only a leading '/' or an uppercase drive letter followed by ':' counts. "/home/a.pkp" and
  // "C:\a.pkp" give true, while "c:\a.pkp", "a.pkp" and an empty path give false.
  return pfad[0] == '/' || (pfad[0] >= 'A' && pfad[0] <= 'Z' && pfad.size() > 1 && pfad[1] == ':');
}

// Renames elements of fenster whose name occurs more than once among the form's output windows by
// appending _2, _3 and so on.
void ElementnamenEindeutigMachen(THauptfenster& form, Tgedit& fenster) {
  // How many elements of all windows bear each name.
  std::map<std::string, int> zahl;
  // Entries in the list that are not Tgedit are skipped.
  for (int i = 0; i < form.AusgabefensterListe.Anzahl(); ++i)
    if (auto* f = dynamic_cast<Tgedit*>(form.AusgabefensterListe.Element(i)))
      for (int j = 0; j < f->Elemente().Anzahl(); ++j)
        ++zahl[f->Elemente().ElementAls<TAnimationselement>(j)->Name];
  TObjektliste& elemente = fenster.Elemente();
  for (int j = 0; j < elemente.Anzahl(); ++j) {
    auto* e = elemente.ElementAls<TAnimationselement>(j);
    // A name counted once stays. Because zahl is updated after each rename, the last of several
    // equal names keeps the plain name. Example: two "A" in this window and none elsewhere give
    // zahl["A"] 2. The first becomes "A_2", the count drops to 1, and the second stays "A".
    if (zahl[e->Name] < 2) continue;
    std::string neu;
    // The loop takes the smallest n from 2 whose name has a count of 0, including names given
    // earlier in this loop.
    for (std::int32_t n = 2;; ++n) {
      neu = e->Name + "_" + GanzzahlAlsText(n);
      if (zahl[neu] == 0) break;
    }
    // Moving the count from the old name to the new one keeps the later checks correct.
    --zahl[e->Name];
    ++zahl[neu];
    e->Name = neu;
  }
}

// ---- Saving ----

void mskernprogrammClick(THauptfenster& form, const std::string& projektpfad) {
  ModulSpeichern(form,
                 {"Kernprogramm speichern unter", "QUBRA Kernprogramm (*.pkp)", ".pkp",
                  "editor.tmp", kKernFehler.c_str()},
                 DateinameVorschlag(projektpfad, ".pkp"),
                 [](const std::string& datei, const std::string& gewaehlt) {
                   // true skips the overwrite question, which ModulSpeichern has already asked.
                   // gewaehlt names the target rather than the temp copy.
                   return KernprogrammdateiSchreiben(datei, true, gewaehlt);
                 });
}

void msBereichsgrenzenClick(THauptfenster& form, const std::string& projektpfad) {
  ModulSpeichern(form,
                 {"Bereichsgrenzen speichern unter", "QUBRA Bereichsgrenzen (*.dat)", ".dat",
                  "range.tmp", kGrenzenFehler.c_str()},
                 DateinameVorschlag(projektpfad, ".dat"),
                 [](const std::string& datei, const std::string& gewaehlt) {
                   return BereichsgrenzendateiSchreiben(datei, true, gewaehlt);
                 });
}

void msAktivesAusgabefensterClick(THauptfenster& form, const std::string& projektpfad) {
  const int aktiv = form.AktivesAusgabefenster;
  // The index is checked against the list size before use, and an entry that is not Tgedit also
  // gives nullptr.
  auto* f = aktiv >= 0 && aktiv < form.AusgabefensterListe.Anzahl()
                ? dynamic_cast<Tgedit*>(form.AusgabefensterListe.Element(aktiv))
                : nullptr;
  if (!f) {
    Hinweis(form, "Kein Ausgabefenster aktiv.");
    return;
  }
  ModulSpeichern(form,
                 {"Aktives Ausgabefenster speichern unter", "QUBRA Ausgabefenster (*.out)", ".out",
                  "ausgabe.tmp", kFensterFehler.c_str()},
                 AusgabefensterVorschlag(projektpfad, f->Ablauf().Titel),
                 [f](const std::string& datei, const std::string& gewaehlt) {
                   return AusgabefensterdateiSchreiben(*f, datei, true, gewaehlt);
                 });
}

void msMessdatenClick(THauptfenster& form, const std::string& projektpfad) {
  ModulSpeichern(form,
                 {"Meßdaten speichern unter", "QUBRA Meßdaten (*.mdt)", ".mdt", "messdat.tmp",
                  kMessFehler.c_str()},
                 DateinameVorschlag(projektpfad, ".mdt"),
                 [](const std::string& datei, const std::string& gewaehlt) {
                   return MessdatendateiSchreiben(datei, true, gewaehlt);
                 });
}

void msMessdatenexportierenClick(THauptfenster& form, const std::string& projektpfad) {
  ModulSpeichern(form, {"Meßdaten exportieren", kCsvFilter, ".csv", "csv.tmp", kCsvFehler.c_str()},
                 DateinameVorschlag(projektpfad, ".csv"),
                 [](const std::string& datei, const std::string& gewaehlt) {
                   // The chosen path serves both as the title line and as the name used in an
                   // error message.
                   return MessdatenCsvSchreiben(datei, true, gewaehlt, gewaehlt);
                 });
}

void msSerielleMessdatenClick(THauptfenster& form, const std::string& projektpfad) {
  ModulSpeichern(form,
                 {"Serielle Meßdaten speichern unter", kSdtFilter, ".sdt", "smessdat.tmp",
                  kSeriellFehler.c_str()},
                 DateinameVorschlag(projektpfad, ".sdt"),
                 [](const std::string& datei, const std::string& gewaehlt) {
                   return SerielleMessdatenSchreiben(datei, true, gewaehlt);
                 });
}

void msSerielleMessdatenExportierenClick(THauptfenster& form, const std::string& projektpfad) {
  ModulSpeichern(
      form,
      {"Serielle Meßdaten exportieren", kCsvFilter, ".csv", "csv.tmp", kSeriellCsvFehler.c_str()},
      DateinameVorschlag(projektpfad, ".csv"),
      [](const std::string& datei, const std::string& gewaehlt) {
        // As with the measured-data export, the chosen path serves both as the title line and as
        // the message name.
        return SerielleMessdatenCSVSchreiben(datei, true, gewaehlt, gewaehlt);
      });
}

// ---- Loading ----

void mlKernprogrammClick(THauptfenster& form) {
  ModulLaden(form,
             {"Kernprogramm laden", "QUBRA Kernprogramm (*.pkp);;Alle Dateien (*)", ".pkp",
              "editor.tmp", "Kernprogramm."},
             [&form](const std::string& datei, const std::string&) {
               const int c = KernprogrammdateiLesen(datei);
               // The refresh runs only after a successful read, so a failed read leaves the
               // windows showing the old program.
               if (c == ergebnisOk) KernprogrammAuffrischen(form);
               return c;
             });
}

void mlBereichsgrenzenClick(THauptfenster& form) {
  ModulLaden(form,
             {"Bereichsgrenzen laden", "QUBRA Bereichsgrenzen (*.dat);;Alle Dateien (*)", ".dat",
              "range.tmp", "Bereichsgrenzen.", false},
             [&form](const std::string& datei, const std::string&) {
               const int c = BereichsgrenzendateiLesen(datei);
               if (c == ergebnisOk)
                 if (auto* g = dynamic_cast<Tbereichsgrenzen*>(form.Bereichsgrenzenfenster.data()))
                   g->ListeNeuLesen();
               return c;
             });
}

void mlAusgabefensterClick(THauptfenster& form) {
  ModulLaden(form,
             {"Ausgabefenster laden", "QUBRA Ausgabefenster (*.out);;Alle Dateien (*)", ".out",
              "ausgabe.tmp", "Ausgabefenster."},
             [&form](const std::string& datei, const std::string& gewaehlt) {
               Tgedit* f = nullptr;
               const int c =
                   AusgabefensterdateiLesen(datei, form, f, VerzeichnisErmitteln(gewaehlt));
               if (c == ergebnisOk && f) AusgabefensterAuffrischen(form, *f);
               return c;
             });
}

void mlMessdatenClick(THauptfenster& form) {
  ModulLaden(
      form,
      {"Meßdaten laden", "QUBRA Meßdaten (*.mdt);;Alle Dateien (*)", ".mdt", "messdat.tmp",
       "Meßdaten.", false},
      [](const std::string& datei, const std::string&) { return MessdatendateiLesen(datei); });
}

void mlSerielleMessdatenClick(THauptfenster& form) {
  ModulLaden(
      form,
      {"Serielle Meßdaten laden", "QUBRA Meßdaten (*.sdt);;Alle Dateien (*)", ".sdt",
       "smessdat.tmp", nullptr},
      [](const std::string& datei, const std::string&) { return SerielleMessdatenLesen(datei); });
}

void mlAltesKernprogrammaktivierenClick(THauptfenster& form) {
  const std::string alt = TempDatei("kern.alt");
  if (!files::existsIgnoreCase(alt)) {
    Hinweis(form, "Es ist kein altes Kernprogramm verfügbar.");
    return;
  }
  // The question is asked only when a current core program exists in the temp folder.
  if (files::existsIgnoreCase(PfadTempPkp) &&
      !Bestaetigt(form, "Wollen Sie das aktuelle Kernprogramm wirklich durch das alte ersetzen?"))
    return;
  if (KernprogrammdateiLesen(alt) == ergebnisOk) KernprogrammAuffrischen(form);
}

void mlAlteMessdatenaktivierenClick(THauptfenster& form) {
  const std::string alt = TempDatei("mestmp.alt");
  if (!files::existsIgnoreCase(alt)) {
    Hinweis(form, "Es sind keine alten Meßdaten verfügbar.");
    return;
  }
  // The question is asked only when a current MESTMP exists.
  if (files::existsIgnoreCase(PfadMestmp) &&
      !Bestaetigt(form, "Wollen Sie die aktuellen Meßdaten wirklich durch die alten ersetzen?"))
    return;
  // The copy replaces MESTMP whole or not at all.
  if (DateiKopieren(alt, PfadMestmp) == ergebnisOk)
    Hinweis(form, "Die alten Meßdaten wurden erfolgreich geladen.");
  else
    ui::errorBox(&form, qs(Programmtitel),
                 qs("Die alten Meßdaten konnten nicht geladen werden. Die aktuellen Meßdaten "
                    "sind unverändert."));
}

void mlAlteserielleMessdatenaktivierenClick(THauptfenster& form) {
  const std::string alt = TempDatei("smestmp.alt");
  if (!files::existsIgnoreCase(alt)) {
    Hinweis(form, "Es sind keine alten seriellen Meßdaten verfügbar.");
    return;
  }
  // Only COM stores decide whether to ask; mouse data alone do not prompt the question.
  if (ComWerteVorhanden() &&
      !Bestaetigt(form,
                  "Wollen Sie die aktuellen seriellen Meßdaten wirklich durch die alten ersetzen?"))
    return;
  // A damaged file has been reported by the reader and leaves the stores as they were.
  if (SerielleMessdatenLesen(alt) == ergebnisOk)
    Hinweis(form, "Die alten seriellen Meßdaten wurden erfolgreich geladen.");
}

void ModulbefehleAnbinden(THauptfenster& form, std::function<std::string()> projektpfad) {
  // Without a menu bar no command is bound.
  if (!form.Menueleiste) return;
  auto verbinden = [&form](const char* punkt, std::function<void()> befehl) {
    // A menu item without an action is skipped without notice. form is the connection's context,
    // so the connection ends with the form.
    if (QAction* a = form.Menueleiste->Aktion(punkt))
      QObject::connect(a, &QAction::triggered, &form, [&form, befehl = std::move(befehl)] {
        // Each module command reads or writes the temp folder's files.
        if (TempordnerVorBefehl(&form)) befehl();
      });
  };
  // projektpfad is called at each trigger, so the path is current at that moment. An empty
  // function gives an empty path.
  auto pfad = [projektpfad] { return projektpfad ? projektpfad() : std::string(); };
  using Speichern = void (*)(THauptfenster&, const std::string&);
  const std::pair<const char*, Speichern> speichern[] = {
      {"mskernprogramm", mskernprogrammClick},
      {"msBereichsgrenzen", msBereichsgrenzenClick},
      {"msAktivesAusgabefenster", msAktivesAusgabefensterClick},
      {"msMessdaten", msMessdatenClick},
      {"msMessdatenexportieren", msMessdatenexportierenClick},
      {"msSerielleMessdaten", msSerielleMessdatenClick},
      {"msSerielleMessdatenExportieren", msSerielleMessdatenExportierenClick},
  };
  for (const auto& [punkt, befehl] : speichern)
    verbinden(punkt, [&form, pfad, befehl = befehl] { befehl(form, pfad()); });
  using Laden = void (*)(THauptfenster&);
  const std::pair<const char*, Laden> laden[] = {
      {"mlKernprogramm", mlKernprogrammClick},
      {"mlBereichsgrenzen", mlBereichsgrenzenClick},
      {"mlAusgabefenster", mlAusgabefensterClick},
      {"mlMessdaten", mlMessdatenClick},
      {"mlSerielleMessdaten", mlSerielleMessdatenClick},
      {"mlAltesKernprogrammaktivieren", mlAltesKernprogrammaktivierenClick},
      {"mlAlteMessdatenaktivieren", mlAlteMessdatenaktivierenClick},
      {"mlAlteserielleMessdatenaktivieren", mlAlteserielleMessdatenaktivierenClick},
  };
  for (const auto& [punkt, befehl] : laden)
    verbinden(punkt, [&form, befehl = befehl] { befehl(form); });
}

}  // namespace qubra
