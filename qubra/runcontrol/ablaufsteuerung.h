// Run control without widgets: the evaluation of the compiler's report t.err, the slider names
// of temp.pwk, the element list for the core program, kern.exe's command line and the speed
// factor of the track bar. The main window applies the results (qubrain_ablauf.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qubra/coreprogram/textzeilen.h"

namespace qubra {

class TListenobjekt;
using coreprogram::Zeilen;

// The core program's commands on one element of an output window.
enum class TElementbefehl { Linienfarbe, Fuellfarbe, GrafLoeschen, Sichtbar, VideoFrame };
// What an element command found: carried out (or nothing to do), or refused with a box.
enum class TElementbefehlsfehler { Keiner, FalscheArt, FalscheFarbe };

// What run control needs of an output window. The output windows implement it; every
// operation does nothing by default.
class TAusgabefensterAblauf {
 public:
  virtual ~TAusgabefensterAblauf() = default;
  virtual std::string Titel() const { return {}; }
  // Element names in list order (UTF-8).
  virtual std::vector<std::string> Elementnamen() const { return {}; }
  // Their number, without building the names (asked on every element command).
  virtual int Elementanzahl() const { return static_cast<int>(Elementnamen().size()); }
  // The slider, switch and push-button elements (kind 30) with their variable names.
  virtual std::vector<std::pair<std::string, TListenobjekt*>> Schieberelemente() const {
    return {};
  }
  // Enables the slider controls; those usable only while halted are disabled while the
  // run-control button is down.
  virtual void SchieberFreigeben(bool /*laufknopfUnten*/) {}
  // Focuses the control of a slider element of this window when the control is shown.
  virtual void SchieberFokussieren(TListenobjekt* /*element*/) {}
  // The core program reads a slider, switch or push button: its value when `element` is one of
  // this window's elements (a pressed push button springs back and its copies follow), else
  // nullopt. `element` is only compared, never followed, unless the window holds it.
  virtual std::optional<double> SchieberLesen(TListenobjekt* /*element*/) { return std::nullopt; }
  // Every graph element starts a new section.
  virtual void GraphenNeuerAbschnitt() {}
  virtual void LaeuftSetzen(bool /*laeuft*/) {}
  virtual void StartAnzeigeVorbereiten() {}
  // Forgets the element a mouse creation was building and cancels the selection.
  virtual void ErstellungAbbrechen() {}
  // The run-start preparation while element painting is suppressed: elements prepared, menu
  // state for run display, run background built.
  virtual void FuerAblaufVorbereiten() {}
  // Leaves edit mode with the menu state for edit display.
  virtual void EditiermodusVerlassen() {}
  // One animation step for the current data row.
  virtual void Animationsschritt() {}
  // A core-program command on the element at list place `element` (a valid place).
  virtual TElementbefehlsfehler Elementbefehl(TElementbefehl /*befehl*/, int /*element*/,
                                              std::int32_t /*wert*/) {
    return TElementbefehlsfehler::Keiner;
  }
  // Every graph of a shown group is cleared to an empty graph.
  virtual void GraphenLoeschen() {}
  // Stamping: 0 off, 1 on, 2 the stamp count restarts; other values do nothing.
  virtual void StempelnSetzen(int /*art*/) {}
  // Milliseconds per output step for the window's videos.
  virtual void VideoIntervallSetzen(std::int32_t /*ms*/) {}
};

// What run control needs of an input window (editors, start values, range limits).
class TEingabefenster {
 public:
  virtual ~TEingabefenster() = default;
  // Presses the window's OK: it commits its text and closes.
  virtual void OkDruecken() = 0;
  // The window holds edits that no commit has taken yet.
  virtual bool Ungespeichert() const { return false; }
};

// ---- t.err ----

struct Compilerergebnis {
  enum class Stand { Offen, Fehlerfrei, Fehler };
  Stand stand = Stand::Offen;
  char quelle = 0;              // 'P', 'R', 'V', or another character of line 3
  bool laufzeitfehler = false;  // line 2 names the location of a run-time error
  bool erweiterung = false;     // 'P' from the extension editor
  int zeile = 0;                // line of the range limits or the start values (0: none)
  // The contents of editor.msg, range.msg or var.msg (CP1252, CR LF ends lines); empty: none.
  std::string meldung;
  // The next start compiles (Modusname is cleared).
  bool modusnameLoeschen = false;
};

// Reads the lines of t.err (nullopt: the file cannot be opened yet).
Compilerergebnis CompilerergebnisLesen(const std::optional<Zeilen>& terr);

// ---- Sliders ----

// Slot names 1 to 20 (index 0 is slot 1) of the slider calls in temp.pwk.
std::array<std::string, 20> SchiebernamenAus(const Zeilen& pwk);

// True when no line holds "START__" or "ABLAUF" (upper case): the core program waits for the
// run-control button, which is then pressed for it.
bool StartknopfDruecken(const Zeilen& pwk);

// ---- Files and command line ----

// The lines of elemente.tmp (CP1252) for the output windows in list order.
Zeilen ElementlisteZeilen(const std::vector<const TAusgabefensterAblauf*>& fenster);

// Speed factor of the track-bar position: 1 / (10^(position / 10) / 100).
double GeschwindigkeitsfaktorAus(int position);
// The label of the track bar: 10^(max(position, 1) / 10) / 100 with 0, 1 or 2 decimals.
std::string GeschwindigkeitText(int position);

// The five arguments of kern.exe after its path: main window handle (low 16 bits), mode,
// speed factor (scientific), start values are numbers (0/1), CASSY-S autostart (0/1).
std::vector<std::string> KernArgumente(std::uint32_t hauptfenster, int modus, int position,
                                       bool startwerteSindZahlen, bool cassyAutostart);

}  // namespace qubra
