// The pages of the simple shape kinds in the element properties dialog: "Dreieck" (where the
// right angle lies), "Vektor" (the arrow's form), "Feder" (width and strokes) and "Text" (text,
// size, bold). Each is set up from the element when the dialog becomes active and writes every
// change into it at once.
#pragma once

#include "qubra/dialogs/eigenschaftenform.h"

class QButtonGroup;
class QLineEdit;
class QToolButton;

namespace qubra {

class SpinEdit;

class TDreieckseite : public TEigenschaftenteil {
 public:
  TDreieckseite(Teigenschaftenform& dialog, QWidget& seite);
  void Einrichten() override;
  void bDreieckWinkelClick();

  QToolButton *bDreieckLinks, *bDreieckRechts;

 private:
  Teigenschaftenform& dialog_;
};

class TVektorseite : public TEigenschaftenteil {
 public:
  TVektorseite(Teigenschaftenform& dialog, QWidget& seite);
  void Einrichten() override;
  void bVektorNormalClick();

  QToolButton *bVektorNormal, *bVektorNormalMitFuss, *bVektorDoppelt;
  // The buttons by the `Pfeilart` they stand for.
  QButtonGroup* Pfeilarten;

 private:
  Teigenschaftenform& dialog_;
};

class TFederseite : public TEigenschaftenteil {
 public:
  TFederseite(Teigenschaftenform& dialog, QWidget& seite);
  void Einrichten() override;
  void eFederBreiteChange();

  SpinEdit *eFederBreite, *eFederAnzahlStriche;

 private:
  Teigenschaftenform& dialog_;
};

class TTextseite : public TEigenschaftenteil {
 public:
  TTextseite(Teigenschaftenform& dialog, QWidget& seite);
  void Einrichten() override;
  void eTextTextChange();

  QLineEdit* eTextText;
  SpinEdit* eTextSchriftgroesse;
  QToolButton* bTextFett;

 private:
  Teigenschaftenform& dialog_;
};

// The parts of the four pages, for DialogeAnbinden.
void FormseitenEintragen(TEigenschaftenteile& teile);

}  // namespace qubra
