// The tool window "Elemente-Übersicht" (`Tanimationselementeuebersichtform`): the elements of
// the current output window in a grid, sorted as chosen, its selection in step with the window's,
// and properties, stamping and one-place z-order moves for the selected element. The rows come
// from uebersichtszeilen.h.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace qubra {

class TAnimationselement;
class Tgedit;
class THauptfenster;

class Tanimationselementeuebersichtform : public QWidget {
 public:
  // A tool window of the main window, on top of it; hidden until shown.
  explicit Tanimationselementeuebersichtform(THauptfenster& haupt);

  // ---- Controls ----
  QLabel* lausgabefenster;
  QTableWidget* sgelemente;
  QComboBox* csortiertnach;  // "Position", "Typ", "Name", "Gruppe"
  QPushButton* beigenschaften;
  QPushButton* bstempeln;  // a toggle
  QPushButton* bhinter;
  QPushButton* bvor;

  // The window shown; a closing window clears it.
  QPointer<Tgedit> Fenster;

  // Refills the grid from the current output window; hides the form when there is no output
  // window at all.
  void Aktualisieren();
  // Shows the window's selection in the grid and sets the buttons for it.
  void AuswahlAnzeigen();
  // Every column as wide as its texts; columns 1 and 2 share what is left of the grid's width.
  void FormResize();
  // Shows the form (placed at the main window's upper right the first time) or hides it.
  void Umschalten();

  // ---- Handlers ----
  // The user selected a data row: its element becomes the window's selection.
  void ZeileGewaehlt(int zeile);
  void beigenschaftenClick();
  void bstempelnClick();
  void bhinterClick();
  void bvorClick();
  // Right mouse button at a grid position: that row's element, then the element popup.
  void Rechtsklick(QPoint ort);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Tgedit* Aktuelles() const;
  // The buttons for element e of the current window (none: all off).
  void KnoepfeFuer(const TAnimationselement* e);
  void PaletteKnopfSetzen(bool unten);
  // Takes the widths that the columns' texts need; widens the form, as far as its screen allows,
  // when the grid is narrower.
  void SpaltenAnpassen();

  THauptfenster& haupt_;
  std::array<int, 5> spaltenbreiten_{76, 0, 0, 60, 60};
  bool aufbauend_ = false;
  bool platziert_ = false;
};

// The overview of the main window; nullptr before `ElementuebersichtAnbinden`.
Tanimationselementeuebersichtform* Elementuebersicht(const THauptfenster& form);

// Creates the overview and connects "Elemente-&Übersicht...", the palette's button and the run's
// start, which hides it.
void ElementuebersichtAnbinden(THauptfenster& form);

}  // namespace qubra
