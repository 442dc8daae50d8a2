/*
 * Carries the project commands of the main window: new, open (from the dialog, from a handed-over
 * path or from a recent-files entry), save, save as, and the list of the five most recent files,
 * which is also kept in the settings. Open asks about unsaved changes, looks for a readable file
 * of version 2.5 or later, stops a running core, resets the project with Zuruecksetzen, reads it
 * with Lesen and always ends with Nacharbeiten. Saving goes through Schreiben. For paths chosen by
 * UeberTempdatei, reading and writing both go through a copy in a scratch folder.
 * ProjektbefehleAnbinden keeps the commands in a QObject child of the window and routes every menu
 * item through run control and the temp-folder check.
 */
#include "qubra/project/projektbefehle.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QSlider>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "platform/files/paths.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/gitter.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/variablenscanner.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/qubsave.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/ausgabebefehle.h"
#include "qubra/output/gedit.h"
#include "qubra/project/foeffnen.h"
#include "qubra/project/fspeichern.h"
#include "qubra/project/modulbefehle.h"
#include "qubra/project/moduldateien.h"
#include "qubra/project/projektdatei.h"
#include "qubra/project/projektfenster.h"
#include "qubra/runcontrol/laufsteuerung.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace files = platform::files;
namespace ui = platform::ui;
using ui::qs;

namespace {

// Marks an unused slot of the recent-files array and is the value stored in the settings for an
// empty entry.
const char* const kUnbenutzt = "N/A";
const char* const kNichtGefunden =
    "Das gewünschte Projekt wurde nicht gefunden. Bitte evtl. richtige Diskette oder CD-ROM "
    "einlegen.";

const char* const kNichtGespeichert =
    "Das Projekt kann nicht gespeichert werden, weil nicht genügend Platz vorhanden oder der "
    "Datenträger nicht beschreibbar ist!";

// The scratch folder of the copies that open reads and save writes: apart from the temp folder's
// own files, so that a project named like one of them (bild0) never replaces it.
std::string Kopieordner() { return files::join(Tempverzeichnis, kProjektkopieordner); }

// The scratch folder is created on demand; any error is swallowed through `fehler` and only shows
// later, when the copy cannot be made or read. The copy's name is the project's name without its
// extension, followed by ".tmp".
std::string Kopie(const std::string& projektdateiname) {
  std::error_code fehler;
  std::filesystem::create_directories(Kopieordner(), fehler);
  return files::join(Kopieordner(), DateinameOhneErweiterung(projektdateiname) + ".tmp");
}

// A difference below 1e-6 counts as equal, so a file version and the program version that print
// alike do not trigger the newer-format question.
bool GleicheVersion(double a, double b) { return std::abs(a - b) < 1e-6; }

// A missing path or a folder gives false before any stream is opened; Oeffnen then falls back to
// the dialog.
bool AlsTextLesbar(const std::string& pfad) {
  std::error_code fehler;
  if (!std::filesystem::is_regular_file(pfad, fehler)) return false;
  std::ifstream f(pfad);
  return f.is_open();
}

// Creates an empty file only when no file of that name exists in any letter case; the stream
// closes when `f` leaves scope.
void DateiAnlegenWennFehlt(const std::string& pfad) {
  if (files::existsIgnoreCase(pfad)) return;
  std::ofstream f(pfad, std::ios::binary);
}

// The hourglass for the time of a command.
class Sanduhr {
 public:
  // The cursor is restored in the destructor, so every early return of a command also ends the
  // hourglass.
  Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Sanduhr() { QApplication::restoreOverrideCursor(); }
  Sanduhr(const Sanduhr&) = delete;
  Sanduhr& operator=(const Sanduhr&) = delete;
};

// Keeps the commands with the window that shows their items.
class Befehlshalter : public QObject {
 public:
  // With the window as parent, Qt deletes the holder, and with it the commands, together with the
  // window; the reference that ProjektbefehleAnbinden returns is valid only that long.
  Befehlshalter(TProjektfenster& form, TProjektbefehlsdienste dienste)
      : QObject(&form), befehle(form, std::move(dienste)) {}
  TProjektbefehle befehle;
};

}  // namespace

// Entries live at 1..anzahl. Only the first entry matching by GleicherProjektpfad is removed:
// later ones shift down and the freed last slot becomes N/A. For example, [A,B,C] with B removed
// becomes [A,C,N/A] with anzahl 2. Without a match nothing changes.
void LetzteDateiEntfernen(TLetzteDateien& dateien, int& anzahl, const std::string& pfad) {
  for (int i = 1; i <= anzahl; ++i) {
    if (!GleicherProjektpfad(dateien[i], pfad)) continue;
    for (int j = i; j < anzahl; ++j) dateien[j] = dateien[j + 1];
    dateien[anzahl] = kUnbenutzt;
    --anzahl;
    return;
  }
}

// The newest entry sits at index anzahl. A path already listed is first taken out, so it is never
// listed twice. A full list drops entry 1, the oldest. For example, [A,B,C,D,E] plus C gives
// [A,B,D,E,C], and [A,B,C,D,E] plus F gives [B,C,D,E,F].
void LetzteDateiEintragen(TLetzteDateien& dateien, int& anzahl, const std::string& pfad) {
  LetzteDateiEntfernen(dateien, anzahl, pfad);
  if (anzahl == 5) {
    for (int j = 1; j < 5; ++j) dateien[j] = dateien[j + 1];
    --anzahl;
  }
  dateien[++anzahl] = pfad;
}

TProjektbefehle::TProjektbefehle(TProjektfenster& form, TProjektbefehlsdienste dienste)
    : form_(form), dienste_(std::move(dienste)) {}

// The menu shows the list in every case; the settings keys "Letzte Datei1" to "Letzte Datei5" are
// written only outside the network version.
void TProjektbefehle::LetzteDateienSpeichern() {
  const TLetzteDateien& d = *dienste_.LetzteDateien;
  if (form_.Menueleiste)
    form_.Menueleiste->Modell().LetzteDateienZeigen(d, *dienste_.LetzteDateienAnzahl);
  if (Netzversion) return;
  for (int n = 1; n <= 5; ++n)
    EinstellungSpeichern("Letzte Datei" + std::to_string(n), d[n].empty() ? kUnbenutzt : d[n]);
}

// The save question of open (with Cancel) and new. False: the command stops; so does a Yes whose
// save did not happen, since the changes would be lost otherwise.
bool TProjektbefehle::AenderungenSichern(bool mitAbbrechen) {
  // Without changes there is no question. Yes gives the result of Speichern, No gives true, and
  // Cancel (or any other answer) gives false.
  if (!ProjektGeaendert) return true;
  const int antwort =
      ui::confirmBox(&form_, qs(Programmtitel),
                     qs("Wollen Sie die Änderungen des aktuellen Projektes speichern ?"),
                     mitAbbrechen ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo);
  if (antwort == ui::IDYES) return Speichern();
  return antwort == ui::IDNO;
}

// A name without an extension is the ".prj" project when there is one, else the ".prv" one.
std::string TProjektbefehle::DateinameErgaenzen(const std::string& name) const {
  // An empty name, or one whose file part already has a dot, is kept as given. For example, "kurs"
  // becomes "kurs.prj" when that exists in any case, else "kurs.prv" even if that is missing; the
  // readability check in Oeffnen then turns to the dialog.
  if (name.empty() || files::nameOf(name).find('.') != std::string::npos) return name;
  if (files::existsIgnoreCase(name + ".prj")) return name + ".prj";
  return name + ".prv";
}

void TProjektbefehle::OeffnenAusUebergabe(const std::string& pfad) {
  (*dienste_.LetzteDateien)[0] = pfad;
  Oeffnen(TOeffnenquelle::Uebergabe);
}

void TProjektbefehle::Oeffnen(TOeffnenquelle quelle) {
  // Elements made before the first window is activated get the plain pen.
  VorgabeLinienbreite = 1;
  VorgabeLinienart = 0;
  // A handed-over path opens without the save question.
  if (quelle != TOeffnenquelle::Uebergabe && !AenderungenSichern(true)) return;
  std::string datei;
  if (quelle != TOeffnenquelle::Dialog) {
    datei = DateinameErgaenzen((*dienste_.LetzteDateien)[0]);
    // A handed-over or recent path that cannot be read as a file falls back to the dialog.
    if (!AlsTextLesbar(datei)) quelle = TOeffnenquelle::Dialog;
  }
  // The load order is asked unless the user chose it in the dialog.
  bool frage = quelle != TOeffnenquelle::Dialog;
  // Repeats until a file of version 2.5 or later is found or the dialog is cancelled; each
  // rejected file names itself and the program's arguments, then reopens the dialog.
  for (;;) {
    if (quelle == TOeffnenquelle::Dialog) {
      if (!Oeffnenform || Oeffnenform->exec() != QDialog::Accepted) return;
      datei = DateinameErgaenzen(Oeffnenform->Datei());
      frage = false;
    }
    const double version = DateiversionLesen(datei);
    if (version >= platform::Real48::rounded(2.5)) {
      Projektdateiversion = version;
      break;
    }
    std::string text = "Die Datei \"" + datei + "\" ist keine gültige " + Programmtitel +
                       "-Datei.\nDie Parameterliste ist:";
    if (dienste_.Argumente)
      for (const std::string& a : dienste_.Argumente()) text += " " + a;
    ui::errorBox(&form_, qs(Programmtitel), qs(text));
    quelle = TOeffnenquelle::Dialog;
  }

  Sanduhr sanduhr;
  TLaufsteuerung& lauf = form_.Lauf();
  // A running core is told to stop and run control waits up to 5000 ms for it before the project
  // is reset.
  if (KernFenster != 0) {
    lauf.SofortBeendenSenden();
    lauf.Warten([&lauf] { return !lauf.KernLaeuft; }, 5000);
    form_.UpdateMenuItems();
  }
  form_.Projektverzeichnis = files::folderOf(datei);
  Zuruecksetzen();

  // The name as the folder spells it.
  const std::string schreibweise = files::resolveExisting(datei).value_or(datei);
  form_.Projektdateiname = files::nameOf(schreibweise);
  form_.Projektpfad = files::join(form_.Projektverzeichnis, form_.Projektdateiname);
  // 255 means no run mode; the read may set one, which Nacharbeiten then replaces with Startmodus.
  Ablaufmodus = 255;
  Startmodus = 255;
  lauf.KnopfFreigeben("bstart", false);
  lauf.KnopfSetzen("bstart", false);
  if (form_.Menueleiste) form_.Menueleiste->Modell().Punkt("mErneutstarten").enabled = false;

  // `frage` is true only when the file did not come from the dialog.
  Lesen(form_.Projektpfad, frage);
  Nacharbeiten();
}

void TProjektbefehle::Zuruecksetzen() {
  // Painting stays locked until Nacharbeiten. ProjektwechselLaeuft is set only while the windows
  // close, the temp folder is prepared and the devices are reset; the temp files are deleted after
  // it is cleared.
  ZeichnenGesperrt = true;
  ReihenfolgeZaehler = -1;
  Editiermodus = false;
  ProjektGeaendert = false;
  LetzteBitmapNr = 0;
  LetzteReihenvektorNr = 0;
  form_.Lauf().AblaufanzeigeSetzen(false);
  ProjektwechselLaeuft = true;
  if (dienste_.AlleFensterSchliessen) dienste_.AlleFensterSchliessen();
  for (int i = 1; i <= 4; ++i) {
    AblageZeichnenVorgabe[i] = false;
    GraphenZeichnen[i] = false;
  }
  Ablagenummer = 0;
  if (dienste_.TempverzeichnisVorbereiten) dienste_.TempverzeichnisVorbereiten();
  MessgeraeteZuruecksetzen();
  ProjektwechselLaeuft = false;
  if (dienste_.TempdateienLoeschen) dienste_.TempdateienLoeschen();
}

void TProjektbefehle::Lesen(const std::string& pfad, bool frage) {
  int ergebnis;
  // A path that UeberTempdatei does not pick is read in place; the others are read from a copy
  // that is deleted afterwards.
  if (!UeberTempdatei(pfad)) {
    ergebnis = ProjektdateiLesen(form_, pfad, frage);
  } else {
    // A failed copy leaves no copy, and the reader finds nothing (200). The copy is the
    // program's own, writable whatever the project's mode: a project from a CD is 0444.
    const std::string kopie = Kopie(form_.Projektdateiname);
    // A stale copy is removed first, so a failed ArbeitskopieAnlegen leaves nothing behind to be
    // read by mistake.
    DateiLoeschen(kopie);
    ArbeitskopieAnlegen(pfad, kopie);
    ergebnis = ProjektdateiLesen(form_, kopie, frage);
    DateiLoeschen(kopie);
  }
  if (ergebnis != ergebnisOk) {
    // The reset project is empty: a save must not replace the file that could not be read.
    form_.Projektpfad.clear();
    form_.Projektdateiname.clear();
    return;
  }
  VorErstemStart = true;
  // The recent list gets the project's own path, never the copy's.
  LetzteDateiEintragen(*dienste_.LetzteDateien, *dienste_.LetzteDateienAnzahl, pfad);
  LetzteDateienSpeichern();
  ProjektGeaendert = false;
  // An empty file stands in when the read left none at PfadTempPwk.
  DateiAnlegenWennFehlt(PfadTempPwk);
  coreprogram::KernvariablenErmitteln(Tempverzeichnis);
  if (Ausgabeverzeichnis) Ausgabeverzeichnis->NeuLaden();
}

// What follows every read, also a failed one.
void TProjektbefehle::Nacharbeiten() {
  if (EbenenfensterAktualisieren) EbenenfensterAktualisieren();
  if (form_.Menueleiste && form_.Menueleiste->UeberschriftSetzen)
    form_.Menueleiste->UeberschriftSetzen();
  form_.CursorProgramm = form_.CursorInitialisierung = form_.CursorAusgabe = 0;
  DateiAnlegenWennFehlt(PfadVarDat);
  // Each output window with an output menu has it refreshed for the new project.
  for (int i = 0; i < form_.AusgabefensterListe.Anzahl(); ++i)
    if (TAusgabefensterMenue* m =
            AusgabefensterMenueVon(dynamic_cast<QObject*>(form_.AusgabefensterListe.Element(i))))
      m->AusgabeMenueAktualisieren();
  TLaufsteuerung& lauf = form_.Lauf();
  if (Ablaufmodus != 255) Ablaufmodus = Startmodus;
  static const char* const kModusnamen[] = {"Original", "Modell", "Reproduktion"};
  // Only modes 0 to 2 have a name; any other value leaves Modusname as it was.
  if (Ablaufmodus <= 2) lauf.Modusname = kModusnamen[Ablaufmodus];
  form_.ProjektFrischGeladen = true;
  form_.UpdateMenuItems();
  // With no run mode, run control goes to development mode; otherwise the core program is
  // generated from the temp folder and run control switches to immediate start.
  if (Ablaufmodus == 255) {
    lauf.ZumEntwicklungsModus();
  } else {
    coreprogram::Generatorumgebung u;
    u.tempverzeichnis = Tempverzeichnis;
    coreprogram::KernprogrammUmsetzen(u, false);
    lauf.ZumSofortstartModus();
  }
  ZeichnenGesperrt = false;
  // The windows were sized while painting was locked: each builds its work bitmap anew now.
  for (int i = 0; i < form_.AusgabefensterListe.Anzahl(); ++i)
    if (auto* f = dynamic_cast<Tgedit*>(form_.AusgabefensterListe.Element(i))) {
      f->Ablauf().LetzteClientbreite = 0;
      f->Ablauf().LetzteClienthoehe = 0;
      f->Ablauf().FormResize();
    }
}

// k counts from the newest entry: with anzahl 3, k=1 opens index 3 and k=3 opens index 1. A k
// outside 1..anzahl does nothing, and an unreadable entry only shows the not-found message.
void TProjektbefehle::LetzteDateiOeffnen(int k) {
  const int anzahl = *dienste_.LetzteDateienAnzahl;
  if (k < 1 || k > anzahl) return;
  const std::string eintrag = (*dienste_.LetzteDateien)[anzahl - k + 1];
  if (!AlsTextLesbar(eintrag)) {
    ui::errorBox(&form_, qs(Programmtitel), qs(kNichtGefunden));
    return;
  }
  (*dienste_.LetzteDateien)[0] = eintrag;
  Oeffnen(TOeffnenquelle::LetzteDatei);
}

void TProjektbefehle::Neu() {
  // Two questions in turn: saving the changes (without Cancel), then confirming that all data are
  // deleted; a No to the second ends the command.
  if (!AenderungenSichern(false)) return;
  if (ui::confirmBox(&form_, qs(Programmtitel), qs("Wollen Sie tatsächlich alle Daten löschen ?"),
                     ui::Buttons::YesNo) != ui::IDYES)
    return;
  TLaufsteuerung& lauf = form_.Lauf();
  form_.Sofortstartmodus = 255;
  VorErstemStart = true;
  ReihenfolgeZaehler = -1;
  ProjektwechselLaeuft = true;
  if (dienste_.AlleFensterSchliessen) dienste_.AlleFensterSchliessen();
  if (dienste_.TempdateienLoeschen) dienste_.TempdateienLoeschen();
  if (dienste_.TempverzeichnisVorbereiten) dienste_.TempverzeichnisVorbereiten();
  if (Ausgabeverzeichnis) Ausgabeverzeichnis->NeuLaden();
  Ablaufmodus = 255;
  Startmodus = 255;
  lauf.GenaueFehlerbehandlung = true;
  TMenuemodell* menue = form_.Menueleiste ? &form_.Menueleiste->Modell() : nullptr;
  if (menue) menue->Punkt("mErneutstarten").enabled = false;
  { std::ofstream(PfadVarDat, std::ios::binary | std::ios::trunc); }

  // The default places of the start values, range limits, editor and extension windows.
  LageStartwerte = {0, 120, 578, 200, 0};
  LageBereichsgrenzen = {0, 100, 578, 200, 0};
  LageEditor = {20, 10, 378, 310, 0};
  LageErweiterung = {20, 30, 378, 290, 0};
  ErweiterungSeite = 0;
  form_.BefehlslisteOffen = false;
  form_.ZeigeBefehle = true;
  form_.ZeigeMessbefehle = true;
  form_.CursorProgramm = form_.CursorInitialisierung = form_.CursorAusgabe = 0;
  if (menue) {
    menue->Punkt("mgraphendatenimmerzeichnen").checked = false;
    menue->Punkt("mGraphendatenimmerzeichnen_runtime").checked = false;
    menue->Punkt("mGraphendatenimmeraktualisieren").checked = true;
  }

  form_.Projektpfad.clear();
  form_.Projektdateiname.clear();
  LetzteBitmapNr = 0;
  LetzteReihenvektorNr = 0;
  for (int i = 1; i <= 4; ++i) AblageZeichnenVorgabe[i] = false;
  GitterZuruecksetzen();
  if (EbenenfensterAktualisieren) EbenenfensterAktualisieren();
  if (form_.Menueleiste && form_.Menueleiste->UeberschriftSetzen)
    form_.Menueleiste->UeberschriftSetzen();
  MessgeraeteZuruecksetzen();
  form_.MitWirkungsgefuege = false;
  form_.WasZuerstLaden = 0;
  // The speed slider goes back to 20 when it exists.
  if (form_.sgeschwindigkeit) form_.sgeschwindigkeit->setValue(20);
  form_.ProjektFrischGeladen = false;
  mEditieren_grClick(form_);
  mEditierenClick(form_);
  // The switch to edit mode counts as a change; an empty new project has none.
  ProjektGeaendert = false;
  form_.UpdateMenuItems();
  ProjektwechselLaeuft = false;
}

int TProjektbefehle::Schreiben(const std::string& pfad, bool ohneFrage) {
  // The changed flag is cleared before writing and restored on failure, so an unsaved project
  // still counts as changed.
  const bool geaendert = ProjektGeaendert;
  ProjektGeaendert = false;
  // The main window's place is saved with the project; the fifth field is 1 when the window is
  // maximized.
  LageHauptfenster = {form_.x(), form_.y(), form_.width(), form_.height(),
                      static_cast<std::uint8_t>(form_.isMaximized() ? 1 : 0)};
  int ergebnis;
  if (!UeberTempdatei(pfad)) {
    ergebnis = ProjektdateiSchreiben(form_, pfad, ohneFrage);
  } else {
    const std::string kopie = Kopie(files::nameOf(pfad));
    DateiLoeschen(kopie);
    // The copy is written without a question, with `pfad` as the name a failure reports, and is
    // copied to the target only if it was written whole.
    ergebnis = ProjektdateiSchreiben(form_, kopie, true, pfad);
    if (ergebnis == ergebnisOk) ergebnis = DateiKopieren(kopie, pfad, files::TargetName::AsWritten);
    DateiLoeschen(kopie);
  }
  // Only a project in place is saved.
  if (ergebnis == ergebnisOk)
    Projektdateiversion = Programmversion().toDouble();
  else
    ProjektGeaendert = geaendert;
  return ergebnis;
}

bool TProjektbefehle::Speichern() {
  bool gespeichert = false;
  int antwort = ui::IDYES;
  // Without a path, Save As is used (No). A file of a newer format (beyond 1e-6) or one older than
  // 2.5 asks with Cancel: for example, a file at 5.10 under a program at 5.00 asks. No leads to
  // Save As and Cancel saves nothing.
  if (!form_.Projektpfad.empty()) {
    if (Projektdateiversion > Programmversion().toDouble() &&
        !GleicheVersion(Projektdateiversion, Programmversion().toDouble())) {
      char version[32];
      std::snprintf(version, sizeof version, "%.2f", Projektdateiversion);
      antwort = ui::confirmBox(&form_, qs(Programmtitel),
                               qs(std::string("Diese Datei hat QUBRA ") + version +
                                  "-Format. Durch Überschreiben können Optionen der neuen "
                                  "Version verloren- gehen. Dennoch überschreiben?"),
                               ui::Buttons::YesNoCancel);
    } else if (Projektdateiversion < platform::Real48::rounded(2.5)) {
      antwort = ui::confirmBox(&form_, qs(Programmtitel),
                               qs("Diese Datei hat QUBRA 2.40-Format. Durch Überschrieben kann "
                                  "QUBRA 2.40 sie nicht mehr laden. Dennoch überschreiben?"),
                               ui::Buttons::YesNoCancel);
    }
  } else {
    antwort = ui::IDNO;
  }
  if (antwort == ui::IDNO) {
    gespeichert = SpeichernUnter();
  } else if (antwort == ui::IDYES) {
    Sanduhr sanduhr;
    // Nothing is saved when the inputs cannot be taken over; a failed write shows the message and
    // then offers Save As.
    if (form_.Lauf().EingabenUebernehmen()) {
      if (Schreiben(form_.Projektpfad, true) == ergebnisOk) {
        gespeichert = true;
      } else {
        ui::errorBox(&form_, qs(Programmtitel), qs(kNichtGespeichert));
        gespeichert = SpeichernUnter();
      }
    }
  }
  form_.UpdateMenuItems();
  return gespeichert;
}

bool TProjektbefehle::SpeichernUnter() {
  // Repeats the dialog until a write succeeds or the user stops. The inputs are taken over both
  // before the dialog and after it, and a failure at either point ends the command with false.
  for (;;) {
    if (!form_.Lauf().EingabenUebernehmen() || !Speichernform ||
        Speichernform->ShowModal() != QDialog::Accepted) {
      form_.UpdateMenuItems();
      return false;
    }
    Sanduhr sanduhr;
    const std::string pfad = Speichernform->Datei();
    if (!form_.Lauf().EingabenUebernehmen()) {
      form_.UpdateMenuItems();
      return false;
    }
    const int ergebnis = Schreiben(pfad, Speichernform->Ueberschreiben());
    if (ergebnis == ergebnisOk) {
      const std::string alt = form_.Projektpfad;
      form_.Projektdateiname = files::nameOf(pfad);
      form_.Projektpfad = pfad;
      // The old path leaves the recent list and the new one becomes the newest entry.
      LetzteDateiEntfernen(*dienste_.LetzteDateien, *dienste_.LetzteDateienAnzahl, alt);
      LetzteDateiEintragen(*dienste_.LetzteDateien, *dienste_.LetzteDateienAnzahl, pfad);
      LetzteDateienSpeichern();
      if (form_.Menueleiste && form_.Menueleiste->UeberschriftSetzen)
        form_.Menueleiste->UeberschriftSetzen();
      form_.UpdateMenuItems();
      return true;
    }
    // 100 and 101: the target check has said why (or the user would not overwrite).
    if (ergebnis != ergebnisAbgelehnt && ergebnis != ergebnisSchreibgeschuetzt)
      ui::errorBox(&form_, qs(Programmtitel), qs(kNichtGespeichert));
  }
}

bool TProjektbefehle::StartwerteFragen(bool mitNein) {
  // Plain numbers pass without a question. Yes triggers the mstartwerte item and gives false, so
  // the caller does not save. No gives `mitNein`, and Cancel gives false.
  if (StartwerteSindZahlen()) return true;
  const int antwort = ui::confirmBox(
      &form_, qs(Programmtitel),
      qs("Die Startwerte enthalten neben reinen Zahlen auch Formeln und/oder Variablenbezüge. Zum "
         "Bearbeiten der Startwerte im Sofortstart-Modus sind allerdings nur Zahlen erlaubt. "
         "Startwerte jetzt ändern?"),
      ui::Buttons::YesNoCancel);
  if (antwort == ui::IDYES && form_.Menueleiste)
    if (QAction* a = form_.Menueleiste->Aktion("mstartwerte")) a->trigger();
  return mitNein && antwort == ui::IDNO;
}

void TProjektbefehle::mspeichernClick() {
  TLaufsteuerung& lauf = form_.Lauf();
  if (!lauf.EingabenUebernehmen()) return;
  // Without immediate start mode (255) the project is saved as it is.
  if (form_.Sofortstartmodus == 255) {
    Speichern();
    return;
  }
  // In development mode a compile is tried first; a mode still at 255 afterwards means the compile
  // failed, and nothing is saved.
  if (Ablaufmodus == 255) lauf.Kompilieren();
  if (Ablaufmodus == 255) {
    ui::errorBox(&form_, qs(Programmtitel),
                 qs("Das Kernprogramm konnte nicht compiliert werden! Das Projekt wurde "
                    "deswegen nicht gespeichert."));
    return;
  }
  if (StartwerteFragen(true)) Speichern();
}

void TProjektbefehle::mMitKernspeichernunterClick() {
  // With a run mode only the start values are checked; otherwise a compiler must exist and the
  // compile must succeed before Save As.
  if (Ablaufmodus != 255) {
    if (!StartwerteFragen(true)) return;
  } else if (!CompilerVorhanden) {
    ui::errorBox(&form_, qs(Programmtitel),
                 qs("Compilierung des Kernprogramms nicht möglich, da kein Compiler vorhanden "
                    "ist!"));
    return;
  } else if (!form_.Lauf().Kompilieren()) {
    // The compile's own boxes have said why.
    return;
  }
  SpeichernUnter();
}

TProjektbefehle& ProjektbefehleAnbinden(TProjektfenster& form, TProjektbefehlsdienste dienste) {
  // The holder is owned by the window through its Qt parent, so the commands captured by reference
  // below live as long as the window.
  auto* halter = new Befehlshalter(form, std::move(dienste));
  TProjektbefehle& b = halter->befehle;
  const auto verbinden = [&form](const std::string& punkt, const char* name,
                                 std::function<void()> befehl) {
    // Items missing from the menu bar, or a window without a menu bar, are left unconnected.
    QAction* a = form.Menueleiste ? form.Menueleiste->Aktion(punkt) : nullptr;
    if (!a) return;
    // Every project command reads or writes the temp folder: it is checked when the command
    // runs, after any wait of run control.
    QObject::connect(a, &QAction::triggered, &form, [&form, name, befehl = std::move(befehl)] {
      form.Lauf().Befehl(name, [&form, befehl] {
        if (TempordnerVorBefehl(&form)) befehl();
      });
    });
  };
  verbinden("mneu", "mneu", [&b] { b.Neu(); });
  verbinden("moeffnen", "moeffnen", [&b] { b.Oeffnen(TOeffnenquelle::Dialog); });
  verbinden("moeffnen_runtime", "moeffnen_runtime", [&b] { b.Oeffnen(TOeffnenquelle::Dialog); });
  verbinden("mspeichern", "mspeichern", [&b] { b.mspeichernClick(); });
  verbinden("mspeichernunter", "mspeichernunter", [&b] { b.SpeichernUnter(); });
  verbinden("mMitKernspeichernunter", "mMitKernspeichernunter",
            [&b] { b.mMitKernspeichernunterClick(); });
  static const char* const kPunkte[] = {"mdatei1", "mdatei2", "mdatei3", "mdatei4", "mdatei5"};
  static const char* const kRuntime[] = {"mDatei1_runtime", "mDatei2_runtime", "mDatei3_runtime",
                                         "mDatei4_runtime", "mDatei5_runtime"};
  // Item mdateiK and its runtime twin open LetzteDateiOeffnen(k), so mdatei1 is always the newest
  // file.
  for (int k = 1; k <= 5; ++k) {
    verbinden(kPunkte[k - 1], kPunkte[k - 1], [&b, k] { b.LetzteDateiOeffnen(k); });
    verbinden(kRuntime[k - 1], kRuntime[k - 1], [&b, k] { b.LetzteDateiOeffnen(k); });
  }
  return b;
}

}  // namespace qubra
