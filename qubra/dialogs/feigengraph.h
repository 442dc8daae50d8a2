// The graph properties dialog `Tgrapheneigenschaftenform` ("Graphenfenster-Eigenschaften"): the
// assignments of graf.dat in a grid with editors over the selected row, the graph's name and
// size. It opens without waiting from a graph element; while it shows, the main window's menus,
// tool bar and run controls, the layer window, the element overview and the palette are
// disabled, while the output windows stay usable. OK writes graf.dat, sets the graph's use flags,
// autoscales the marked range rows and lets the graph read the file again.
#pragma once

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "qubra/dialogs/grafzuweisungen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace qubra {

class TGraphenfenster;
class THauptfenster;
struct TElementanker;

class Tgrapheneigenschaftenform : public QDialog {
 public:
  explicit Tgrapheneigenschaftenform(THauptfenster& haupt);

  // Opens for the graph (its use flags taken from the enabled bytes by the graph); while the
  // dialog shows, another request only raises it.
  void Oeffnen(TGraphenfenster& graph);
  // The graph edited; nullptr once it or its window is gone.
  TGraphenfenster* Element() const;
  // Closes as "Abbruch", without the question, when the graph is gone.
  void ElementPruefen();

  std::vector<TGrafzeile> Zeilen;

  QLabel* lname;
  QLineEdit* ename;
  QPushButton *bneu, *bloeschen, *balleloeschen;
  QTableWidget* sggraphen;
  // The editors over the selected row.
  QCheckBox* cverwenden;
  QComboBox *cx, *cy, *ctyp, *cfarbe;
  QSpinBox *ebreite, *ehoehe;
  QPushButton *bbereichsgrenzen, *bok, *babbruch;

  void bneuClick();
  void bloeschenClick();
  void balleloeschenClick();
  // A click on the header cell of column `spalte`.
  void KopfKlick(int spalte);
  void bbereichsgrenzenClick();
  void bokClick();
  void babbruchClick();
  bool NameGueltig() const;

 protected:
  void showEvent(QShowEvent* ereignis) override;
  void resizeEvent(QResizeEvent* ereignis) override;
  void reject() override;

 private:
  void Lesen();
  void GitterZeigen(int auswahl);
  void ZeileAnzeigen(int zeile);
  void EditorenSetzen();
  void EditorenPlatzieren();
  void FarbeGewaehlt(int index);
  void enameChange();
  void KnoepfeSetzen();
  // Columns 0 and 2 21 pixels, 4 and 5 62; 1 and 3 share the rest less the scroll bar's room.
  void Spaltenbreiten();
  // The form may grow until the grid shows every row, never below its least height.
  void HoeheBegrenzen();
  // Disables or enables the other windows of the main window.
  void AndereFreigeben(bool frei);
  // The closing paths: the question about a graph without assignments, the redraw, the other
  // windows back, the range-limits window's OK.
  void Schliessen(bool fragen);
  int Zeile() const;

  THauptfenster& haupt_;
  std::weak_ptr<TElementanker> anker_;
  QPointer<QWidget> fenster_;
  QMetaObject::Connection fensterWeg_;
  mutable bool imFenster_ = false;
  TGrafautoskalierung autoskalierung_;
  std::array<std::uint8_t, 21> aktivBeimOeffnen_{};
  bool platziert_ = false;
  bool setzend_ = false;
  bool offen_ = false;
};

// The dialog of the main window; nullptr before `GrapheneigenschaftenAnbinden`.
Tgrapheneigenschaftenform* Grapheneigenschaftenform(const THauptfenster& form);
// Makes the dialog and lets graph elements open it.
void GrapheneigenschaftenAnbinden(THauptfenster& form);

}  // namespace qubra
