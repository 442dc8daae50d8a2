/*
 * Chooses, holds and re-checks the temp folder in which the core program is compiled and run, and
 * words the German messages for a refused or missing folder. One held folder lives in a
 * function-local static; every function that takes a new folder passes it through ordnerHalten, so
 * the exit handler always names the folder held now. TempordnerEinrichten sets the folder up once
 * and reports a fallback or foreign choice. TempordnerSichern, and TempordnerVorBefehl before a
 * command, re-check it and move to a private fallback folder when it has become unsafe.
 */
#include "qubra/runcontrol/tempordner.h"

#include <QString>

#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"
#include "platform/ui/exitsignals.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/compilerlauf.h"

namespace qubra {

namespace files = platform::files;
namespace ui = platform::ui;

using platform::ui::qs;

namespace {

// A function-local static, so the held folder exists before any use and is shared by every
// function below.
files::HeldFolder& gehaltenerOrdner() {
  static files::HeldFolder ordner;
  return ordner;
}

// Taking the folder by value and moving it replaces, and thereby releases, the folder held before.
void ordnerHalten(files::HeldFolder ordner) {
  gehaltenerOrdner() = std::move(ordner);
  // An end at once from outside leaves it empty, as the close does.
  ui::ExitSignals::setFolderToEmpty(gehaltenerOrdner().fd(), kProjektkopieordner);
}

// Registered at static initialisation; a reset holds an empty folder again.
const bool kTempordnerZurueckgesetzt = registerReset([] { ordnerHalten({}); });

// The refusal of `gewollt` with its cause; `seitStart`: the folder held since the start changed.
std::string fremdMeldung(const std::string& gewollt, const files::FolderCheck& grund,
                         bool seitStart, const std::string& pfad) {
  return Ablehnungsgrund(Ordnerart::Temp, gewollt, grund, seitStart) + " " + Programmtitel +
         " verwendet stattdessen den Ordner \"" + pfad + "\".";
}

std::string fehltMeldung(const std::string& gewollt) {
  return "Der temporäre Ordner \"" + gewollt +
         "\" konnte nicht angelegt werden. Bitte prüfen Sie die Schreibrechte oder setzen Sie "
         "QUBRA_WINDIR auf einen beschreibbaren Ordner.";
}

}  // namespace

// Builds the German cause of a refusal. For example, for a link, with `where` empty and seitStart
// false, the result is "Der temporäre Ordner "x" ist eine symbolische Verknüpfung; er wird aus
// Sicherheitsgründen nicht benutzt."
std::string Ablehnungsgrund(Ordnerart art, const std::string& gewollt,
                            const files::FolderCheck& grund, bool seitStart) {
  using files::FolderRisk;
  const bool temp = art == Ordnerart::Temp;
  // The folder with its article: "der temporäre Ordner "x"", "der Ordner "x" für die ...".
  const auto ordner = [&](const char* artikel, const char* beugung, const std::string& pfad) {
    return std::string(artikel) + (temp ? std::string(" temporär") + beugung + " " : " ") +
           "Ordner" + (pfad.empty() ? "" : " \"" + pfad + "\"") +
           (temp ? "" : " für die Verbindung der Programme");
  };
  // When `where` names a different folder, the risk lies in a folder above the wanted one, and the
  // text names both through "über".
  const bool selbst = grund.where.empty() || grund.where == gewollt;
  const std::string ueber = "Ordner \"" + grund.where + "\" über " + ordner("dem", "en", gewollt);
  const std::string der = selbst ? ordner("Der", "e", gewollt) : "Der " + ueber;
  const std::string den = selbst ? ordner("den", "en", gewollt) : "den " + ueber;
  const std::string seit = seitStart ? "seit dem Start " : "";
  std::string ursache;
  switch (grund.risk) {
    case FolderRisk::otherOwner:
      ursache = der + " gehört " + seit + "einem anderen Benutzer";
      break;
    case FolderRisk::link:
      ursache = der + " ist " + seit + "eine symbolische Verknüpfung";
      break;
    case FolderRisk::replaced:
      ursache = der + " wurde " + seit + "durch einen anderen Ordner ersetzt";
      break;
    case FolderRisk::missing:
      ursache = der + (seitStart ? " wurde seit dem Start entfernt" : " fehlt");
      break;
    // A folder that is writable by others and one with no risk set get the same wording.
    case FolderRisk::openToOthers:
    case FolderRisk::none:
      ursache = "Andere Benutzer dürfen " + seit + "in " + den + " schreiben";
      break;
  }
  return ursache + "; " + (selbst ? std::string("er") : ordner("der", "e", "")) +
         " wird aus Sicherheitsgründen nicht " + (seitStart ? "mehr " : "") + "benutzt.";
}

Tempordnerwahl TempordnerWaehlen() {
  files::TempFolderChoice c = files::chooseTempFolder();
  Tempordnerwahl w;
  w.pfad = c.path;
  // Without a wanted path, the messages name this default.
  w.gewollt = c.wanted.empty() ? std::string("~/.local/share/qubra/windows/QUBTemp") : c.wanted;
  w.ausweich = c.fallback;
  w.fremd = c.foreign;
  w.grund = std::move(c.refusal);
  w.ordner = std::move(c.folder);
  return w;
}

bool TempordnerEinrichten(std::string& tempverzeichnis) {
  Tempordnerwahl w = TempordnerWaehlen();
  const QString titel = qs(Programmtitel);
  // An empty path means no folder could be made at all, so the program cannot go on.
  if (w.pfad.empty()) {
    ui::errorBox(nullptr, titel, qs(fehltMeldung(w.gewollt)));
    return false;
  }
  tempverzeichnis = w.pfad;
  ordnerHalten(std::move(w.ordner));
  // A foreign choice is an error box and a plain fallback only a warning; the chosen folder is
  // already held in both cases.
  if (w.fremd)
    ui::errorBox(nullptr, titel, qs(fremdMeldung(w.gewollt, w.grund, false, w.pfad)));
  else if (w.ausweich)
    ui::warningBox(
        nullptr, titel,
        QStringLiteral("Der temporäre Ordner \"%1\" kann nicht angelegt oder beschrieben "
                       "werden. %2 verwendet stattdessen den Ordner \"%3\".")
            .arg(qs(w.gewollt), titel, qs(w.pfad)));
  return true;
}

bool TempordnerSichern(std::string& meldung) {
  meldung.clear();
  files::HeldFolder& ordner = gehaltenerOrdner();
  // Without a temp folder, there is nothing to check.
  if (Tempverzeichnis.empty()) return true;
  files::FolderCheck grund;
  bool seitStart = false;
  // The path differs from the held folder, or nothing is held yet: the path is held afresh instead
  // of being checked.
  if (!ordner.valid() || ordner.path() != Tempverzeichnis) {
    // Nothing of a folder that was never held can be carried over.
    ordnerHalten(files::HeldFolder(Tempverzeichnis));
    if (ordner.valid()) {
      // The folder held may resolve to a different path, and then the global paths follow it.
      if (ordner.path() != Tempverzeichnis) {
        Tempverzeichnis = ordner.path();
        PfadeSetzen();
      }
      return true;
    }
    grund = files::refusalOf(Tempverzeichnis);
  } else {
    grund = ordner.check();
    // Only the still-held folder gets seitStart, so the message says "seit dem Start".
    if (grund.safe()) return true;
    seitStart = true;
  }
  // Refused: what the held folder has goes on in the private fallback folder. Nothing is taken
  // from what the path leads to now.
  files::HeldFolder ersatz = files::privateTempFolder();
  if (!ersatz.valid()) {
    meldung = fehltMeldung(Tempverzeichnis);
    return false;
  }
  // The files come from the held handle, not from the path, which may lead somewhere else now.
  ordner.copyFilesTo(ersatz);
  meldung = fremdMeldung(Tempverzeichnis, grund, seitStart, ersatz.path());
  ordnerHalten(std::move(ersatz));
  // `ordner` refers to the static slot, which now holds the replacement.
  Tempverzeichnis = ordner.path();
  PfadeSetzen();
  EinstellungSpeichern("TempDir", Tempverzeichnis);
  coreprogram::Compilerumgebung u;
  u.tempverzeichnis = Tempverzeichnis;
  u.programmverzeichnis = Programmverzeichnis;
  u.compilerVorhanden = CompilerVorhanden;
  // The files that compiling and starting need are provided again in the new folder.
  coreprogram::LaufdateienBereitstellen(u);
  return true;
}

bool TempordnerVorBefehl(QWidget* fenster) {
  std::string meldung;
  const bool nutzbar = TempordnerSichern(meldung);
  if (!meldung.empty()) ui::errorBox(fenster, qs(Programmtitel), qs(meldung));
  // A switch to the fallback still returns false, so the command that asked stops after the box.
  return nutzbar && meldung.empty();
}

const files::HeldFolder& GehaltenerTempordner() { return gehaltenerOrdner(); }

std::string TempdateiMeldung(bool mitTreiber) {
  const std::string fehlt = coreprogram::FehlendeTempdatei(Tempverzeichnis, mitTreiber);
  // An empty result means every needed file is there.
  if (fehlt.empty()) return {};
  return "Die Datei \"" + fehlt + "\" fehlt im temporären Ordner \"" + Tempverzeichnis +
         "\". Das Kernprogramm kann deshalb nicht " + (mitTreiber ? "compiliert" : "gestartet") +
         " werden. Bitte starten Sie " + Programmtitel + " neu.";
}

}  // namespace qubra
