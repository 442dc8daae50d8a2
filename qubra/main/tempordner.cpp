/*
 * Finds the temporary folder at start and words the messages about it: an error box when no folder
 * could be had, a warning when another folder replaced the wanted one, and the text shown when a
 * temp file is missing before a compile or a start.
 */
#include "qubra/main/tempordner.h"

#include <QString>

#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/main/qubglob.h"

namespace qubra {

namespace files = platform::files;
namespace ui = platform::ui;

namespace {

using platform::ui::qs;

}  // namespace

Tempordnerwahl TempordnerWaehlen() {
  // The model editor's default exchange folder is chosen by the same rule.
  const files::TempFolderChoice c = files::chooseTempFolder();
  Tempordnerwahl w{c.path, c.wanted, c.fallback};
  // The wanted folder only appears in the boxes' text; when the choice names none, the boxes name
  // this path.
  if (w.gewollt.empty()) w.gewollt = "~/.local/share/qubra/windows/QUBTemp";
  return w;
}

bool TempordnerEinrichten(std::string& tempverzeichnis) {
  const Tempordnerwahl w = TempordnerWaehlen();
  const QString titel = qs(Programmtitel);
  // An empty path means no folder could be had, so the caller gets false and `tempverzeichnis`
  // stays as it was.
  if (w.pfad.empty()) {
    ui::errorBox(
        nullptr, titel,
        QStringLiteral("Der temporäre Ordner \"%1\" konnte nicht angelegt werden. Bitte "
                       "prüfen Sie die Schreibrechte oder setzen Sie QUBRA_WINDIR auf einen "
                       "beschreibbaren Ordner.")
            .arg(qs(w.gewollt)));
    return false;
  }
  tempverzeichnis = w.pfad;
  // The other folder is still usable, so the folder is already set and true comes back after the
  // warning.
  if (w.ausweich)
    ui::warningBox(
        nullptr, titel,
        QStringLiteral("Der temporäre Ordner \"%1\" kann nicht angelegt oder beschrieben "
                       "werden. %2 verwendet stattdessen den Ordner \"%3\".")
            .arg(qs(w.gewollt), titel, qs(w.pfad)));
  return true;
}

std::string TempdateiMeldung(bool mitTreiber) {
  const std::string fehlt = coreprogram::FehlendeTempdatei(Tempverzeichnis, mitTreiber);
  // Empty means no file is missing and no box is due; `mitTreiber` picks "compiliert" or
  // "gestartet" for the text.
  if (fehlt.empty()) return {};
  return "Die Datei \"" + fehlt + "\" fehlt im temporären Ordner \"" + Tempverzeichnis +
         "\". Das Kernprogramm kann deshalb nicht " + (mitTreiber ? "compiliert" : "gestartet") +
         " werden. Bitte starten Sie " + Programmtitel + " neu.";
}

}  // namespace qubra
