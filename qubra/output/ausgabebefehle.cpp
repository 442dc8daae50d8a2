/*
 * Carries out the main window's commands on output windows: the active window's operations from a
 * table of menu items and member pointers, the two edit-mode commands that walk all windows, the
 * grid switch and the graph-data check marks. AusgabebefehleAnbinden ties them to the menu bar's
 * actions, and the Tgedit members at the end are the output window's share of the interface.
 */
#include "qubra/output/ausgabebefehle.h"

#include <QAction>

#include <vector>

#include "qubra/base/gitter.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/qubglob.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/gedit.h"
#include "qubra/output/geditablauf.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubra {

TAusgabebefehlsdienste Ausgabebefehlsdienste;

namespace {

void resetAusgabebefehle() { Ausgabebefehlsdienste = {}; }
// resetAusgabebefehle empties the services; the constant only makes the registerReset call during
// static initialization.
const bool kAusgabebefehleZurueckgesetzt = registerReset(&resetAusgabebefehle);

// A pick waits for a click in a window, and a run owns the windows' display: the items are
// disabled then (during a run only those of the development mode), and a command that comes all
// the same does nothing.
bool BefehlGesperrt(THauptfenster& form, bool imLaufErlaubt) {
  if (form.Auswahlmodus != 0) return true;
  // Outside a pick, an item with `imLaufErlaubt` is never blocked; any other item is blocked while
  // KernFenster is nonzero or the core is running.
  return !imLaufErlaubt && (KernFenster != 0 || form.Lauf().KernLaeuft);
}

// The output windows in list order, taken before any of them runs a command.
std::vector<TAusgabebefehlsfenster*> Befehlsfenster(THauptfenster& form) {
  std::vector<TAusgabebefehlsfenster*> r;
  for (int i = 0; i < form.AusgabefensterListe.Anzahl(); ++i)
    if (auto* f = dynamic_cast<TAusgabebefehlsfenster*>(form.AusgabefensterListe.Element(i)))
      r.push_back(f);
  return r;
}

void AlleNeuZeichnen(THauptfenster& form) {
  for (TAusgabebefehlsfenster* f : Befehlsfenster(form)) f->Neuzeichnen();
}

// One forwarded item: its menu name, the active window's member it calls, and whether it stays
// live during runs.
struct TWeitergabe {
  const char* punkt;
  void (TAusgabebefehlsfenster::*befehl)();
  bool imLauf;  // an item of the immediate-start mode, live during runs
};

const TWeitergabe kWeitergaben[] = {
    {"mLoeschen_Ausgaben", &TAusgabebefehlsfenster::ElementeLoeschen, false},
    {"mAusschneiden2", &TAusgabebefehlsfenster::ElementeAusschneiden, false},
    {"mKopieren2", &TAusgabebefehlsfenster::ElementeKopieren, false},
    {"mEinfuegen2", &TAusgabebefehlsfenster::ElementeEinfuegen, false},
    {"mNeuzeichnen", &TAusgabebefehlsfenster::Neuzeichnen, false},
    {"mNeuzeichnen_runtime", &TAusgabebefehlsfenster::Neuzeichnen, true},
    {"mAusgabefensterOptionen", &TAusgabebefehlsfenster::AusgabefensterOptionen, false},
    {"mHintergrundbildexportieren", &TAusgabebefehlsfenster::HintergrundbildExportieren, false},
};

}  // namespace

void mEditieren_grClick(THauptfenster& form) {
  if (Editiermodus || BefehlGesperrt(form, false)) return;
  // The global flags change before any window is touched, and the project counts as changed.
  ProjektGeaendert = true;
  GraphdatenNeuZeichnen = false;
  Editiermodus = true;
  const std::vector<TAusgabebefehlsfenster*> fenster = Befehlsfenster(form);
  // Right after opening a project the elements begin edit mode in place of a restored start.
  if (form.ProjektFrischGeladen) {
    for (TAusgabebefehlsfenster* f : fenster) f->ElementeEditiermodusBeginnen();
    // Cleared after the first loop, so the later EditierenEinschalten calls from mEditierenClick
    // see no fresh project.
    form.ProjektFrischGeladen = false;
  }
  // Each window leaves the run: not running, its menu refreshed without taking elements over,
  // videos reset, painted at once and its range table loaded.
  for (TAusgabebefehlsfenster* f : fenster) {
    f->LaeuftSetzen(false);
    f->AusgabeMenueAktualisieren(false);
    f->VideosZuruecksetzen();
    f->JetztZeichnen();
    f->BereichstabelleLaden();
  }
  form.UpdateMenuItems();
}

void mEditierenClick(THauptfenster& form) {
  if (BefehlGesperrt(form, false)) return;
  if (!form.Entwicklungsmodus && form.Lauf().Ablaufdienste.ZumEntwicklungsModus)
    form.Lauf().Ablaufdienste.ZumEntwicklungsModus();
  // The outputs menu's command is enabled exactly outside the global edit mode; its item may
  // still show the state from before a run's end.
  if (!Editiermodus) mEditieren_grClick(form);
  for (TAusgabebefehlsfenster* f : Befehlsfenster(form)) {
    // Windows already editing are skipped, since EditierenEinschalten would return their elements
    // to the run-start state.
    if (f->ImEditiermodus()) continue;
    f->LaeuftSetzen(false);
    f->EditierenEinschalten();
    f->AusgabeMenueAktualisieren(false);
  }
  form.UpdateMenuItems();
}

void GitterAnzeigenSetzen(THauptfenster& form, bool an) {
  if (BefehlGesperrt(form, false)) return;
  Gitter.Anzeigen = an;
  // The menus follow before the windows redraw with the new grid.
  form.UpdateMenuItems();
  AlleNeuZeichnen(form);
}

void GraphendatenImmerZeichnenUmschalten(TMenuemodell& m) {
  // The new state comes from the development item alone and is written to both items, so the two
  // agree afterwards.
  const bool an = !m.Punkt("mgraphendatenimmerzeichnen").checked;
  m.Punkt("mgraphendatenimmerzeichnen").checked = an;
  m.Punkt("mGraphendatenimmerzeichnen_runtime").checked = an;
}

void GraphikdatenablageUmschalten(TMenuemodell& m, bool& ablagedialog) {
  ablagedialog = !ablagedialog;
  m.Punkt("mdialogfuergraphikdatenablage").checked = ablagedialog;
  // Turning the dialog off leaves the drawing items as they are.
  if (ablagedialog)
    m.Punkt("mgraphendatenimmerzeichnen").checked =
        m.Punkt("mGraphendatenimmerzeichnen_runtime").checked = true;
}

void GraphendatenImmerAktualisierenUmschalten(TMenuemodell& m) {
  TMenuepunkt& p = m.Punkt("mGraphendatenimmeraktualisieren");
  p.checked = !p.checked;
}

void AusgabebefehleAnbinden(THauptfenster& form) {
  TMenueleiste* leiste = form.Menueleiste;
  // Without a menu bar nothing is connected, and an item the bar has no action for is skipped.
  if (!leiste) return;
  auto verbinden = [&form, leiste](const char* punkt, std::function<void()> befehl) {
    if (QAction* a = leiste->Aktion(punkt))
      QObject::connect(a, &QAction::triggered, &form, std::move(befehl));
  };
  for (const TWeitergabe& w : kWeitergaben)
    verbinden(w.punkt, [&form, w] {
      // Checked when the item fires; an active index outside the list, or a window without the
      // interface, does nothing.
      if (BefehlGesperrt(form, w.imLauf)) return;
      const int i = form.AktivesAusgabefenster;
      if (i < 0 || i >= form.AusgabefensterListe.Anzahl()) return;
      if (auto* f = dynamic_cast<TAusgabebefehlsfenster*>(form.AusgabefensterListe.Element(i)))
        (f->*w.befehl)();
    });
  verbinden("mEditieren_gr", [&form] { mEditieren_grClick(form); });
  verbinden("mEditieren", [&form] { mEditierenClick(form); });
  verbinden("mGitterEigenschaften", [] {
    if (Ausgabebefehlsdienste.GitterdialogZeigen) Ausgabebefehlsdienste.GitterdialogZeigen();
  });
  // Both items share one handler, so either one toggles the pair and redraws every window; these
  // toggles are not blocked during picks or runs.
  for (const char* punkt : {"mgraphendatenimmerzeichnen", "mGraphendatenimmerzeichnen_runtime"})
    verbinden(punkt, [&form, leiste] {
      GraphendatenImmerZeichnenUmschalten(leiste->Modell());
      leiste->Abgleichen();
      AlleNeuZeichnen(form);
    });
  verbinden("mdialogfuergraphikdatenablage", [leiste] {
    GraphikdatenablageUmschalten(leiste->Modell(), AblagedialogZeigen);
    leiste->Abgleichen();
  });
  verbinden("mGraphendatenimmeraktualisieren", [leiste] {
    GraphendatenImmerAktualisierenUmschalten(leiste->Modell());
    leiste->Abgleichen();
  });
}

// ---- The window's part ----

void Tgedit::VideosZuruecksetzen() {
  // Does nothing while the extension hook is unset.
  if (GeditErweiterungen.VideosZuruecksetzen) GeditErweiterungen.VideosZuruecksetzen(ablauf_);
}

void Tgedit::BereichstabelleLaden() { ablauf_.BereichstabelleLaden(); }

void Tgedit::ElementeEditiermodusBeginnen() { ablauf_.ElementeEditiermodusBeginnen(); }

void Tgedit::EditierenEinschalten() {
  ablauf_.EditierenEinschalten(haupt_.ProjektFrischGeladen);
  // Each window clears the flag after using it, so only the first caller sees the project as
  // fresh.
  haupt_.ProjektFrischGeladen = false;
  MenuesAktualisieren();
}

}  // namespace qubra
