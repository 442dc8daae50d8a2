// The main window's side of the mode switch: its items, the mode button, and the menu bar of
// each mode.
#include <QAction>
#include <QToolButton>

#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/main/werkzeugsymbole.h"

namespace qubra {

// Runs the switch through Befehl under the item name of the current mode.
void Tqubraform::mmodusClick() {
  Befehl(Entwicklungsmodus ? "mmodus" : "mmodus_runtime", [this] { lauf_.ModusWechseln(); });
}

// Rebuilds the bar for the current window kind, then makes the mode button's icon and hint follow
// the mode, then updates item states.
void Tqubraform::ModusZeigen() {
  MenueleisteAufbauen(Fensterart);
  if (auto* b = findChild<QToolButton*>(QStringLiteral("bmodus")))
    b->setIcon(Modussymbol(Entwicklungsmodus));
  Hinweis("bmodus", Entwicklungsmodus ? "zum Sofortstart-Modus wechseln|"
                                      : "zum Entwicklungs-Modus wechseln|");
  UpdateMenuItems();
}

// Fires the start-values item of the current mode so its connected handler runs; nothing happens
// without that item.
void Tqubraform::StartwerteBearbeiten() {
  if (!Menueleiste) return;
  if (QAction* a = Menueleiste->Aktion(Entwicklungsmodus ? "mstartwerte" : "mStartwerte_runtime"))
    a->trigger();
}

void ModusbefehleVerbinden(Tqubraform& form) {
  // Set before the menu-bar check, so the switch service exists even without a bar.
  form.Ablaufdienste.ZumEntwicklungsModus = [&form] { form.ZumEntwicklungsModus(); };
  if (!form.Menueleiste) return;
  for (const char* n : {"mmodus", "mmodus_runtime"})
    if (QAction* a = form.Menueleiste->Aktion(n))
      QObject::connect(a, &QAction::triggered, &form, [&form] { form.mmodusClick(); });
}

}  // namespace qubra
