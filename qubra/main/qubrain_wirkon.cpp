// The main window's side of the model-editor link.
#include <QCoreApplication>
#include <chrono>
#include <cstdio>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/main/wirkonverbindung.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace files = platform::files;
namespace ui = platform::ui;

namespace {

using platform::ui::qs;

}  // namespace

void Tqubraform::WMWirkonFenster(msg::WPARAM fenster) {
  const msg::HWND vorher = WirkonFenster;
  WirkonFenster = static_cast<msg::HWND>(fenster);
  if (WirkonFenster != 0 && WirkonFenster != vorher)
    msg::sendMessage(WirkonFenster, wm_wirkon_qubra_fenster, handle_, 0);
  Menueleiste->Modell().WirkonFreigaben(WirkonFenster != 0 ||
                                        WirkonImProgrammverzeichnis(Programmverzeichnis));
  UpdateMenuItems();
}

void Tqubraform::WMWirkonKernprogramm() {
  NachVorneHolen();
  setFocus();
  // Not inside a wait of run control: the take-over comes when that has ended.
  if (lauf_.Wartet()) {
    Befehl("Wirkon", [this] { WirkonUebernehmen(); });
    return;
  }
  WirkonUebernehmen();
}

void Tqubraform::WirkonStarten() {
  // The model editor reads and writes the exchange files in the folder it is given.
  if (!TempordnerVorBefehl(this)) return;
  const TWirkonaufruf aufruf =
      WirkonAufruf(Programmverzeichnis, Projektpfad, Tempverzeichnis, MitWirkungsgefuege);
  std::optional<platform::process::Process> prozess =
      platform::process::start(aufruf.programm, aufruf.argumente);
  auto uhr = WirkonUhr ? WirkonUhr : [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  // A close request during the wait ends it: the program ends as at any other time.
  const TWirkonwarten ende = WirkonAbwarten(
      [this] { return WirkonFenster != 0; }, [&prozess] { return prozess && prozess->running(); },
      [this] { return EndeVorgemerkt(); },
      [this] {
        msg::postMessage(msg::HWND_BROADCAST, wm_wirkon_qubra_fenster, 0, 0);
        msg::postMessage(msg::HWND_BROADCAST, wm_wirkon_qubra_fenster, handle_, 0);
        lauf_.Warten([this] { return WirkonFenster != 0; }, 100);
      },
      uhr);
  if (ende != TWirkonwarten::Registriert && ende != TWirkonwarten::Abgebrochen)
    ui::errorBox(this, qs(Programmtitel), QStringLiteral("Wirkon konnte nicht gestartet werden."));
}

void Tqubraform::WirkonUebernehmen() {
  if (!Entwicklungsmodus) {
    const int antwort = ui::confirmBox(
        this, qs(Programmtitel),
        QStringLiteral("In Wirkon wurde gerade ein neues Kernprogramm erzeugt, QUBRA läuft aber "
                       "im Sofortstart-Modus. Soll in den Entwicklungsmodus gewechselt werden?"),
        ui::Buttons::YesNo);
    if (antwort != ui::IDYES) return;
    if (Ablaufdienste.ZumEntwicklungsModus) Ablaufdienste.ZumEntwicklungsModus();
    // An input window that refused its OK keeps this mode: its edits come first.
    if (!Entwicklungsmodus) return;
  }
  // Checked as before a run. A temp folder swapped since the start is refused, and with it what
  // came through it: the program on offer is not taken.
  if (!TempordnerVorBefehl(this)) return;
  const auto wirkonTxt = files::resolveExisting(files::join(Tempverzeichnis, "wirkon.txt"));
  if (!wirkonTxt) {
    ui::informationBox(this, qs(Programmtitel),
                       QStringLiteral("Es ist kein externes Kernprogramm verfügbar."));
    return;
  }
  const std::optional<std::string> text = files::readFile(*wirkonTxt);
  if (!text) {
    ui::errorBox(
        this, qs(Programmtitel),
        QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden.").arg(qs(*wirkonTxt)));
    return;
  }
  if (Wirkondienste.EditorSichern) Wirkondienste.EditorSichern();
  if (Wirkondienste.KernAltSchreiben &&
      !Wirkondienste.KernAltSchreiben(files::join(Tempverzeichnis, "kern.alt")))
    return;
  std::string fehler;
  if (!files::writeFileAtomic(PfadTempPkp, *text, &fehler)) {
    ui::errorBox(this, qs(Programmtitel), qs(Schreibfehlermeldung(PfadTempPkp, fehler)));
    return;
  }
  // The carets first: the open editor takes its caret when it loads the new text.
  CursorProgramm = CursorInitialisierung = CursorAusgabe = 0;
  if (Wirkondienste.Vorverarbeiten) Wirkondienste.Vorverarbeiten();
  Ablaufmodus = 255;

  // The start values only in the development mode (a refused switch ended above).
  if (Entwicklungsmodus) {
    const std::string meldung = StartwerteDateienSchreiben(Tempverzeichnis);
    if (!meldung.empty()) ui::errorBox(this, qs(Programmtitel), qs(meldung));
    if (Wirkondienste.ArbeitslisteSchreiben) Wirkondienste.ArbeitslisteSchreiben();
  }

  if (const auto wkn = files::resolveExisting(files::join(Tempverzeichnis, "projekt_.wkn"))) {
    // Without an open project the diagram is kept under the bare extension.
    const std::string name = files::changeExtension(files::nameOf(Projektpfad), "").append(".wkn");
    const std::string ziel = files::join(Tempverzeichnis, name);
    const std::optional<std::string> bytes = files::readFile(*wkn);
    if (bytes && files::writeFileAtomic(ziel, *bytes, &fehler))
      std::remove(wkn->c_str());
    else
      ui::errorBox(this, qs(Programmtitel),
                   QStringLiteral("Das Wirkungsgefüge \"%1\" konnte nicht nach \"%2\" kopiert "
                                  "werden.")
                       .arg(qs(*wkn), qs(ziel)));
  }
  if (Wirkondienste.SchieberAnbieten) Wirkondienste.SchieberAnbieten();
}

}  // namespace qubra
