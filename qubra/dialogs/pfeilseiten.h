// The pages of the kinds whose look follows variables, in the element properties dialog:
// "P2/Uhr" (the clock's hand variable and full turn), "P2/Breitpfeil" (the older wide arrow's
// components, width and pivot), "Breitpfeil" (the wide arrow's width, length and pivot) and
// "Rechteckkette" (link count, length factor, line and link width). Each is set up from the
// element when the dialog becomes active and writes every change into it at once.
#pragma once

#include <string>
#include <vector>

#include "qubra/dialogs/eigenschaftenform.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QRadioButton;

namespace qubra {

class SpinEdit;
class TBreitpfeilBasis;

class TUhrseite : public TEigenschaftenteil {
 public:
  TUhrseite(Teigenschaftenform& dialog, QWidget& seite);
  // Shows the hand's binding and binds the clock: its hand takes the list's variable.
  void Einrichten() override;
  void VariablenlistenFuellen(const std::vector<std::string>& namen) override;
  void cUhrGekoppeltAnChange();

  QComboBox* cUhrGekoppeltAn;
  QLineEdit* eUhrVollkreis;

 private:
  Teigenschaftenform& dialog_;
};

// The width, edit width, length and pivot that both wide arrows share; the older one adds its
// components, the newer one whether its length is fixed.
class TBreitpfeilseite : public TEigenschaftenteil {
 public:
  // `komponenten`: the page "P2/Breitpfeil" of kind 22, else "Breitpfeil" of kind 16.
  TBreitpfeilseite(Teigenschaftenform& dialog, QWidget& seite, bool komponenten);
  void Einrichten() override;
  void VariablenlistenFuellen(const std::vector<std::string>& namen) override;
  // cBreitpfeilXKomponenteChange and cBreitpfeilNeuBreiteChange.
  void Aenderung();

  // Only with the components.
  QComboBox *cBreitpfeilXKomponente = nullptr, *cBreitpfeilYKomponente = nullptr;
  QLineEdit *eBreitpfeilFaktorX = nullptr, *eBreitpfeilFaktorY = nullptr;
  // Only without them.
  QCheckBox* cBreitpfeilNeuLaenge = nullptr;
  // Both: cBreitpfeilBreite / cBreitpfeilNeuBreite and so on.
  QComboBox* cBreite;
  QLineEdit* eFaktorBreite;
  SpinEdit *eEditierbreite, *eLaenge;
  QFrame* pDrehpunkt;
  QRadioButton *rDrehungFuss, *rDrehungMitte;

 private:
  TBreitpfeilBasis* Pfeil() const;

  Teigenschaftenform& dialog_;
  bool komponenten_;
};

class TRechteckketteseite : public TEigenschaftenteil {
 public:
  TRechteckketteseite(Teigenschaftenform& dialog, QWidget& seite);
  void Einrichten() override;
  void VariablenlistenFuellen(const std::vector<std::string>& namen) override;
  void eRechteckketteAnzahlChange();

  QComboBox* crechteckketteanzahl;
  QLineEdit* eRechteckketteFaktorLaenge;
  QComboBox *cRechteckketteLiniendicke, *cRechteckketteRechteckBreite;

 private:
  Teigenschaftenform& dialog_;
};

// The parts of the four pages, for DialogeAnbinden.
void PfeilseitenEintragen(TEigenschaftenteile& teile);

}  // namespace qubra
