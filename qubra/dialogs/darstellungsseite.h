// The page "Darstellung" of the element properties dialog: line colour, line width, line style
// and fill colour of the element. One of four row buttons chooses which group stands on the
// right: the colour grid, the five widths or the five styles. Every choice is written into the
// element at once and the window redrawn.
#pragma once

#include <cstdint>

#include "qubra/base/lvutils.h"
#include "qubra/dialogs/eigenschaftenform.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace qubra {

class ColorGrid;

class TDarstellungsseite : public TEigenschaftenteil {
 public:
  TDarstellungsseite(Teigenschaftenform& dialog, QWidget& seite);

  // Sets the page from the element when the dialog shows; for the chain and the text it sets
  // the line to width 1, solid.
  void Einrichten() override;

  // ---- Handlers ----
  void blinienfarbeClick();
  void bfuellfarbeClick();
  void bliniendickeClick();
  void blinienartClick();
  void cgfarbeChange();
  void banderefarbeClick();
  void cfuellfarbeClick();
  // The width buttons: 0 "keine" to 4.
  void BreiteClick(int breite);
  // The style buttons: 0 solid to 4.
  void StilClick(int stil);

  // ---- Controls ----
  QLabel* lrveinzelvektor;
  QLabel *lLinienfarbe, *lLiniendicke, *lLinienart, *lFuellfarbe;
  QToolButton *blinienfarbe, *bliniendicke, *blinienart, *bfuellfarbe;
  QCheckBox* cfuellfarbe;
  QButtonGroup* Zeilenknoepfe;
  QGroupBox* xfarbe;
  ColorGrid* cgfarbe;
  QPushButton* banderefarbe;
  QGroupBox* xliniendicke;
  QToolButton *bkeine, *bduenn, *bmittel, *bdick, *bsehrdick;
  QButtonGroup* Breitenknoepfe;
  QGroupBox* xlinienart;
  QToolButton *bsolid, *bdash, *bdot, *bdashdot, *bdashdotdot;
  QButtonGroup* Stilknoepfe;
  // The row vector's width list, which the style buttons hide with the wide widths; set by the
  // row vector's page.
  QWidget* CRVBreite = nullptr;

 private:
  // The colour the pressed row button edits: the line colour, else the fill colour.
  TFarbe& GewaehlteFarbe() const;
  QToolButton* Farbknopf() const;
  // The grid shows the colour's cell, its handler quiet.
  void GitterZeigen(TFarbe farbe);
  void GruppeZeigen(QGroupBox* gruppe);
  void BreitenZeigen(bool sichtbar);
  void StilzeileZeigen(bool sichtbar);
  void BreitenzeileZeigen(bool sichtbar);

  Teigenschaftenform& dialog_;
};

// The part of the page "Darstellung", for DialogeAnbinden.
void DarstellungsseiteEintragen(TEigenschaftenteile& teile);

}  // namespace qubra
