// The row vector's pages of the element properties dialog: "P3" binds the single vector's tip
// (the row vector's P2) by two component variables, cartesian or polar; "RV" sets the number of
// vectors and the chain, the widths and colours of the single vector and of the three lines, and
// the picture drawn at every tip, kept packed in the temp folder. Every change goes into the
// element at once and the window is redrawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qubra/base/lvutils.h"
#include "qubra/dialogs/eigenschaftenform.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace qubra {

class SpinEdit;
class TDarstellungsseite;
class TReihenvektor;

class TRVP3seite : public TEigenschaftenteil {
 public:
  TRVP3seite(Teigenschaftenform& dialog, QWidget& seite);
  void Einrichten() override;
  void VariablenlistenFuellen(const std::vector<std::string>& namen) override;
  // Writes the coordinates and the binding (unless Aktualisierung); the labels follow the
  // coordinate system.
  void rRVKartesischClick();

  QRadioButton *rRVKartesisch, *rRVPolar;
  QCheckBox* cRVWinkelSummieren;
  QLabel *lRVx, *lRVy;
  QComboBox *cRVX, *cRVY;
  QLineEdit *eRVFaktorX, *eRVFaktorY;

 private:
  Teigenschaftenform& dialog_;
};

class TReihenvektorseite : public TEigenschaftenteil {
 public:
  TReihenvektorseite(Teigenschaftenform& dialog, QWidget& seite);
  void Einrichten() override;
  void Gezeigt() override;
  void VariablenlistenFuellen(const std::vector<std::string>& namen) override;

  // ---- Handlers ----
  // The count and the chain; a change of the chain rebuilds the row from one vector.
  void cRVAnzahlChange();
  // Widths, colours, the five check boxes and the picture's origin.
  void cRVSpitzeClick();
  // The colour buttons: 0 single vector, 1 resulting vector, 2 tip to tip, 3 foot to foot.
  void FarbknopfClick(int i);
  // A choice in colour list `i`: "andere" clicks the list's colour button.
  void FarblisteClick(int i);
  void bRVBitmapZuweisenClick();
  void bRVBitmapLoeschenClick();
  void bRVBitmapExportierenClick();
  // Both mirror toggles.
  void bRVHorizontalGespiegeltClick();

  // ---- Controls ----
  QComboBox* cRVAnzahl;
  QGroupBox* pRVEinzelvektor;
  QCheckBox *cRVSpitze, *cRVFuss;
  QComboBox* CRVBreite;
  QComboBox* cRVFarbe;
  QToolButton* bRVFarbe;
  QGroupBox* pRVReihe;
  QCheckBox *cRVVektorkette, *cRVResVektor, *cRVSpitzeZuSpitze, *cRVFussZuFuss;
  QComboBox *cRVResVektorBreite, *cRVSSBreite, *cRVFFBreite;
  QComboBox *cRVResVektorFarbe, *cRVSSFarbe, *cRVFFFarbe;
  QToolButton *bRVResVektorFarbe, *bRVSSFarbe, *bRVFFFarbe;
  QGroupBox* xRVBitmap;
  QToolButton *bRVBitmapZuweisen, *bRVBitmapLoeschen, *bRVBitmapExportieren;
  QToolButton *bRVHorizontalGespiegelt, *bRVVertikalGespiegelt;
  QLabel *lRVBitmapXUrsprung, *lRVBitmapYUrsprung;
  SpinEdit *eRVBitmapXUrsprung, *eRVBitmapYUrsprung;

 private:
  TReihenvektor* Reihenvektor() const;
  TDarstellungsseite* Darstellung() const;
  // The colour a colour button and its list edit.
  TFarbe& Farbe(TReihenvektor& rv, int i) const;
  // Shows the resulting vector's and the two lines' controls by their check boxes.
  void ZeilenZeigen();
  void GlyphenSetzen();
  // The controls that need a loaded picture.
  void BildsteuerungZeigen(bool sichtbar);

  Teigenschaftenform& dialog_;
  std::vector<QComboBox*> farblisten_;
  std::vector<QToolButton*> farbknoepfe_;
};

// The parts of the pages "P3" and "RV", for DialogeAnbinden.
void ReihenvektorseitenEintragen(TEigenschaftenteile& teile);

}  // namespace qubra
