// The tool window of new elements (`Tneueelementeform`): one flat button per drawing kind and
// instrument, each switching the windows into edit mode and running the main window's creation
// command, and a button for the element overview.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <string_view>

class QToolButton;

namespace qubra {

class THauptfenster;

struct TPalettenknopf {
  const char* name;
  int x, y;
  const char* hinweis;          // the short hint; the long one repeats it
  int cursor;                   // the screen cursor while down; 0: no down state
  std::string_view menuepunkt;  // the creation command
};
// The element and instrument buttons with their places in the window.
extern const std::array<TPalettenknopf, 19> Palettenknoepfe;

// What the buttons depend on.
struct TPalettenlage {
  bool ausgabefensterAktiv = false;  // the active MDI child is an output window
  bool gruppeSichtbar = false;       // that window's current group is shown
  bool kernLaeuft = false;
  std::uint8_t auswahlmodus = 0;  // a pending pick
};
struct TPalettenfreigabe {
  bool erzeugen = false;    // the element and instrument buttons
  bool uebersicht = false;  // `bUebersicht`
};
TPalettenfreigabe Palettenfreigabe(const TPalettenlage& lage);

class Tneueelementeform : public QWidget {
 public:
  // A tool window of the main window, on top of it; hidden until shown.
  explicit Tneueelementeform(THauptfenster& haupt);

  std::array<QToolButton*, 19> Knoepfe{};
  QToolButton* bUebersicht;

  // Enabled and down states from the main window's state; hides the window when there is no
  // output window.
  void KnoepfeAktualisieren();
  // The main window's edit mode, then the active output window's.
  void EditiermodusSicherstellen();
  // Shows the window (placed below the main window's bars the first time) or hides it.
  void Umschalten();
  // Runs the overview command; set by the overview.
  std::function<void()> UebersichtUmschalten;

  // The button of a name ("blinie", "bUebersicht" ...); nullptr for an unknown name.
  QToolButton* Knopf(std::string_view name) const;
  void KnopfClick(std::size_t i);

 private:
  THauptfenster& haupt_;
  bool platziert_ = false;
};

// The palette of the main window; nullptr before `NeueElementeAnbinden`.
Tneueelementeform* NeueElementePalette(const THauptfenster& form);

// Creates the palette and connects "T&ool-Leiste..." and the main window's button refresh.
void NeueElementeAnbinden(THauptfenster& form);

}  // namespace qubra
