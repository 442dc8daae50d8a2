// The main window's menus as data: every menu and item with its caption and shortcut, which
// top-level menus make up the bar for each kind of active child window and mode, and the enabled,
// checked and pressed state of menu items and tool buttons derived from the run state. Plain C++;
// the widgets follow it (menueleiste.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qubra {

// Kinds of active child window for the menu bar (`Fensterart`).
enum : std::uint8_t {
  FensterartKeines = 1,           // no child window, or another window
  FensterartEditor = 2,           // program editor or extension editor
  FensterartAusgabe = 3,          // output window
  FensterartBereichsgrenzen = 4,  // range-limits window
  FensterartStartwerte = 5,       // start-values window
};

struct TMenuepunkt {
  std::string name;       // object name of the item or menu
  std::string menue;      // menu holding it; empty for a top-level menu
  std::string text;       // caption with its "&" mnemonic; empty for a separator
  bool istMenue = false;  // top-level menu or submenu
  bool istTrenner = false;
  // Not shown in its menu, yet its shortcut works while the menu is in the bar.
  bool verborgen = false;
  bool ankreuzbar = false;  // carries a check mark when checked
  std::string kuerzel;      // assigned shortcut in portable form ("Ctrl+F5"), empty for none
  bool enabled = true;
  bool checked = false;
  bool visible = true;
};

// State of a tool button or another control of the main window that the menu state drives.
struct TKnopfzustand {
  bool enabled = true;
  bool down = false;
};

// What UpdateMenuItems reads of the program state.
struct TMenuelage {
  bool kernLaeuft = false;  // R: a core program runs
  bool auswahl = false;     // P: a point is being picked
  bool entwicklung = true;  // D: development mode
  int ausgabefenster = 0;   // n: number of output windows
  bool kinder = false;      // M: the main window has child windows
  bool compilerVorhanden = false;
  std::uint8_t ablaufmodus = 255;
  bool projektpfadGesetzt = false;
  std::uint8_t aktivesKind = 0;  // kind of the active child window, 0 when there is none
  bool absenderIstAusgabefenster = false;
  bool aktivesImEditiermodus = false;  // the active output window is in edit mode
  bool aktuelleGruppeSichtbar = true;  // its current group is shown
  bool zeichnenGesperrt = false;
  bool bildzwischenspeicher = true;
  bool gitterAnzeigen = false;
  bool editiermodus = false;          // global edit mode of the output windows
  bool erstesImEditiermodus = false;  // the first output window is in edit mode
  bool aktuellesVorhanden = false;    // there is a current output window
  int aktuellesAusgabefenster = -1;   // its place in the list
  int ebenenAnzahl = 0;               // layers of the current output window
  int aktuelleEbene = 0;
};

class TMenuemodell {
 public:
  TMenuemodell();

  const std::vector<TMenuepunkt>& Punkte() const { return punkte_; }
  // The item or menu of that name; throws std::out_of_range for an unknown name.
  TMenuepunkt& Punkt(std::string_view name);
  const TMenuepunkt& Punkt(std::string_view name) const;
  // The same, nullptr for an unknown name.
  const TMenuepunkt* PunktSuchen(std::string_view name) const;
  // The top-level menu an item lies in (the item itself for a top-level menu).
  std::string Hauptmenue(std::string_view name) const;

  // Top-level menus in the bar, in order.
  const std::vector<std::string>& Leiste() const { return leiste_; }
  bool InLeiste(std::string_view hauptmenue) const;
  // Whether the item's shortcut can fire: its top-level menu is in the bar and every menu on
  // the way to it is enabled.
  bool KuerzelWirksam(std::string_view name) const;

  // Tool buttons and controls by name (`bdrucken`, `sgeschwindigkeit` ...).
  TKnopfzustand& Knopf(std::string_view name);
  const std::map<std::string, TKnopfzustand, std::less<>>& Knoepfe() const { return knoepfe_; }

  std::uint8_t Fensterart = FensterartKeines;

  // Puts the bar together for the kind of the active child window and the mode, with the
  // shortcuts of that combination (the caller handles the lock and a maximised child).
  void MenueleisteAufbauen(std::uint8_t art, bool entwicklungsmodus);
  // Item and tool-button states from the run state. `ausgabeMenue` is the active output
  // window's own menu state, run where the order requires it (nullptr: nothing to run).
  void UpdateMenuItems(const TMenuelage& lage, const std::function<void()>& ausgabeMenue = {});
  // The recent-file items: entries 1..anzahl of `dateien`, newest (highest index) first.
  void LetzteDateienZeigen(const std::array<std::string, 6>& dateien, int anzahl);
  // Items enabled by the main window's creation; `wirkon` tells whether the model editor lies
  // in the program folder.
  void ErstellungFreigaben(bool wirkon);
  // The eight model-editor items (load and take over, in every menu bar).
  void WirkonFreigaben(bool wirkon);

 private:
  void neu(TMenuepunkt p);
  void menue(const std::string& name, const std::string& in, const std::string& text);
  void punkt(const std::string& name, const std::string& in, const std::string& text,
             const std::string& kuerzel = {});
  void trenner(const std::string& in, const std::string& name = {});
  void kuerzel(std::string_view name, std::string_view k) { Punkt(name).kuerzel = k; }
  void enabled(std::string_view name, bool e) { Punkt(name).enabled = e; }

  std::vector<TMenuepunkt> punkte_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::map<std::string, TKnopfzustand, std::less<>> knoepfe_;
  std::vector<std::string> leiste_;
  int trennerZaehler_ = 0;
};

}  // namespace qubra
