// The constant's properties dialog, and the editor's list of predefined constants it offers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wirkon/dialoge/symboloptionen.h"

class QListWidget;

namespace wirkon::symbols {
class TKonstante;
}

namespace wirkon::dialoge {

// The editor's predefined constants: lines "Beschreibung Name=Wert". The editor fills it from
// its settings file at start (the settings' call point) and the list editor changes it.
std::vector<std::string>& VordefinierteKonstanten();
// The editor's own list (its settings' lines) takes the place of the dialogs' list; nullptr gives
// the dialogs' list back.
void VordefinierteKonstantenBinden(std::vector<std::string>* liste);

struct TKonstantenzeile {
  std::string Beschreibung;
  std::string Name;
  std::string Wert;
  friend bool operator==(const TKonstantenzeile&, const TKonstantenzeile&) = default;
};
// Splits at the first blank into the description and the rest, the rest at the first "=" into
// name and value. Without a blank the description is empty and the whole line is the rest;
// without "=" the rest is the name and the value is empty.
TKonstantenzeile KonstantenzeileZerlegen(std::string_view zeile);
std::string KonstantenzeileBilden(const TKonstantenzeile& z);

// Call point of the list editor ("Liste bearbeiten"): runs it modally on the editor's list.
// Until one is installed the button only refills the list box.
using TKonstantenListeneditor = std::function<void(QWidget* parent)>;
void KonstantenListeneditorSetzen(TKonstantenListeneditor editor);

// The check on OK: valid when both the name and the value pass; a slider has no value to check
// (one loaded from a file has an empty one). Valid: Farbindex 1 when the constant is output,
// else 2, state 0. Otherwise Farbindex 0 and the state 4 when the value fails, 3 when the name
// fails (the name wins); when neither fails, a state 0 becomes 1 and any other stays.
void KonstanteBewerten(symbols::TKonstante& konstante, bool nameGueltig, bool wertGueltig);

class TKonstOptionen : public TSymbolOptionen {
 public:
  explicit TKonstOptionen(QWidget* parent = nullptr);

  // The caption with the name field's text.
  void TitelSetzen();

  QLineEdit* NameEdit;
  QLineEdit* BeschreibungEdit;
  QLabel* WertLabel;
  QLineEdit* WertEdit;
  QCheckBox* alsSchieber;
  QCheckBox* Ausgabe;
  QListWidget* KonstantenListe;
  QPushButton* InListeUebernehmen;
  QPushButton* ListeBearbeiten;
  TBeschriftungsgruppe* NameGruppe;
  TBeschriftungsgruppe* BeschreibungGruppe;

 protected:
  bool ArtPasst(const core::TSymbol& symbol) const override;
  void Fuellen(const core::TSymbol& symbol) override;
  void BeschriftungenAktualisieren() override { TitelSetzen(); }
  void Schreiben(core::TSymbol& symbol) override;

 private:
  void ListeFuellen();
  void ZeileUebernehmen(int zeile);
  bool fuellt_ = false;
};

}  // namespace wirkon::dialoge
