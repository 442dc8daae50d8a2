// The main window's commands on output windows: the items of "&Bearbeiten", "&Ausgaben" and
// "A&nimation" that run an operation of the active output window, the two edit-mode commands,
// the grid switch and the graph-data options.
#pragma once

#include <functional>

namespace qubra {

class THauptfenster;
class TMenuemodell;

// What the main window's commands run on an output window; the output window implements it.
class TAusgabebefehlsfenster {
 public:
  virtual ~TAusgabebefehlsfenster() = default;

  // The commands that go to the active window.
  virtual void ElementeLoeschen() = 0;
  virtual void ElementeAusschneiden() = 0;
  virtual void ElementeKopieren() = 0;
  virtual void ElementeEinfuegen() = 0;
  virtual void Neuzeichnen() = 0;
  virtual void AusgabefensterOptionen() = 0;
  virtual void HintergrundbildExportieren() = 0;

  // What the edit-mode commands do on every window.
  virtual bool ImEditiermodus() const = 0;
  virtual void LaeuftSetzen(bool laeuft) = 0;
  virtual void AusgabeMenueAktualisieren(bool elementeUebernehmen) = 0;
  virtual void VideosZuruecksetzen() = 0;
  // The window's paint now.
  virtual void JetztZeichnen() = 0;
  virtual void BereichstabelleLaden() = 0;
  virtual void ElementeEditiermodusBeginnen() = 0;
  // Edit mode on; the elements go back to their run-start state unless a project was just
  // opened, which is then no longer fresh.
  virtual void EditierenEinschalten() = 0;
};

// Filled by the dialogs built above the output windows; an empty entry does nothing.
struct TAusgabebefehlsdienste {
  // The grid dialog, modal.
  std::function<void()> GitterdialogZeigen;
};
extern TAusgabebefehlsdienste Ausgabebefehlsdienste;

// "&Editieren" of "&Ausgaben": every output window leaves the run's display for editing (after a
// fresh project its elements begin edit mode first). Nothing while the global edit mode is on
// (the item is disabled then), during a pick or during a run.
void mEditieren_grClick(THauptfenster& form);
// "&Editieren" of "A&nimation": the development mode, the command above when it is open, and edit
// mode on for every window not yet in it. Nothing during a pick or a run.
void mEditierenClick(THauptfenster& form);

// The grid switch and its tool button: the main window's flag `anzeigen` and the painting's grid
// take `an`, the menus follow and every output window redraws. Nothing during a pick or a run.
void GitterAnzeigenSetzen(THauptfenster& form, bool an);

// The check marks of the graph-data options. "Graphen&daten immer zeichnen" toggles both of its
// items; "&Dialog für Graphik-Datenablage" toggles `ablagedialog`, shows it and, turning on,
// checks both drawing items; "&Graphendaten immer aktualisieren" toggles.
void GraphendatenImmerZeichnenUmschalten(TMenuemodell& modell);
void GraphikdatenablageUmschalten(TMenuemodell& modell, bool& ablagedialog);
void GraphendatenImmerAktualisierenUmschalten(TMenuemodell& modell);

// Connects the items above, and those that run an operation of the active output window, to the
// main window's menu bar.
void AusgabebefehleAnbinden(THauptfenster& form);

}  // namespace qubra
