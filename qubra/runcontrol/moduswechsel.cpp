// The switch between the development mode and the immediate-start mode. Each change commits
// the open input windows first; a window that refuses its OK (a failed save keeps it open with
// its edits) stops the change, so that nothing typed is lost behind the read-only mode.
#include "qubra/base/qubglob.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubra {

namespace ui = platform::ui;

void TLaufsteuerung::ModusWechseln() {
  if (!EingabenUebernehmen()) return;
  if (!fenster_.ImEntwicklungsmodus()) {
    ZumEntwicklungsModus();
    return;
  }
  if (!StartwerteSindZahlen()) {
    const int antwort = Meldung(
        "Die Startwerte enthalten neben reinen Zahlen auch Formeln und/oder Variablenbezüge. Zum "
        "Bearbeiten der Startwerte im Sofortstart-Modus sind allerdings nur Zahlen erlaubt. "
        "Startwerte jetzt ändern?",
        ui::Buttons::YesNoCancel, ui::Icon::Question);
    if (antwort == ui::IDYES) fenster_.StartwerteBearbeiten();
    if (antwort != ui::IDNO) return;
  }
  ZumSofortstartModus();
}

void TLaufsteuerung::ZumSofortstartModus() {
  if (!EingabenUebernehmen()) return;
  // The start below already runs under the rules of the immediate-start mode.
  fenster_.EntwicklungsmodusSetzen(false);
  if (Ablaufmodus == 255) {
    Starten(2);
    // A compile error returns to the development mode and shows its line in the editor.
    if (!KompilierungAbwarten()) {
      if (!fenster_.ImEntwicklungsmodus()) fenster_.EntwicklungsmodusSetzen(true);
      Meldung(
          "Das Kernprogramm konnte nicht compiliert werden! Es kann deswegen nicht in den "
          "Sofortstart-Modus gewechselt werden.");
      return;
    }
    Startmodus = 2;
  } else {
    mErneutstartenClick();
  }
  fenster_.ModusZeigen();
}

void TLaufsteuerung::ZumEntwicklungsModus() {
  if (!EingabenUebernehmen()) return;
  if (KernFenster != 0 || KernLaeuft) {
    LaufendenKernBeenden();
    fenster_.MenuesAktualisieren();
  }
  fenster_.EntwicklungsmodusSetzen(true);
  fenster_.ModusZeigen();
}

}  // namespace qubra
