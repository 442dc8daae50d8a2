#include "qubra/runcontrol/tempordner.h"

#include <QString>

#include <unistd.h>

#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/compilerlauf.h"

namespace qubra {

namespace files = platform::files;
namespace ui = platform::ui;

namespace {

using platform::ui::qs;

bool beschreibbar(const std::string& ordner) {
  return files::makeFolder(ordner, 0700) && ::access(ordner.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

Tempordnerwahl TempordnerWaehlen() {
  Tempordnerwahl w;
  const std::string windows = files::windowsFolderPath();
  w.gewollt = windows.empty() ? std::string("~/.local/share/qubra/windows/QUBTemp")
                              : files::join(windows, "QUBTemp");
  if (!windows.empty() && !files::windowsFolder().empty() && beschreibbar(w.gewollt)) {
    w.pfad = w.gewollt;
    return w;
  }
  w.ausweich = true;
  if (const std::string privat = files::privateFallbackFolder(); !privat.empty()) {
    const std::string temp = files::join(privat, "QUBTemp");
    if (files::makePrivateFolder(temp) && ::access(temp.c_str(), W_OK | X_OK) == 0) w.pfad = temp;
  }
  return w;
}

bool TempordnerEinrichten(std::string& tempverzeichnis) {
  const Tempordnerwahl w = TempordnerWaehlen();
  const QString titel = qs(Programmtitel);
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
  if (fehlt.empty()) return {};
  return "Die Datei \"" + fehlt + "\" fehlt im temporären Ordner \"" + Tempverzeichnis +
         "\". Das Kernprogramm kann deshalb nicht " + (mitTreiber ? "compiliert" : "gestartet") +
         " werden. Bitte starten Sie " + Programmtitel + " neu.";
}

}  // namespace qubra
