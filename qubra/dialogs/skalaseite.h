// The page "Skala" of the element properties dialog: which element's point a scale takes its
// scale and zero point from, chosen by list or picked in the output window, and how the axis is
// divided and labelled. Only an absolute binding can carry a scale; any other holds OK back.
#pragma once

#include <cstdint>

#include "qubra/dialogs/eigenschaftenform.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace qubra {

class TPunktverbindung;
class TSkala;

class TSkalaseite : public TEigenschaftenteil {
 public:
  TSkalaseite(Teigenschaftenform& dialog, QWidget& seite);

  // Sets the page from the scale (Aktualisierung is 1).
  void Einrichten() override;
  // "&Wählen" was picked: the picked element and point become the reference.
  void AuswahlAnwenden(std::uint8_t auswahlmodus) override;
  // While the page shows and its names toggle is down, the names of all elements.
  void UeberlagerungZeichnen(platform::gdi::DeviceContext& dc) override;

  // ---- Handlers ----
  void cSkalaReferenzNameChange();
  void cSkalaReferenzPunktChange();
  void eSkalaStrichAbstandChange();
  void cSkalaAutomatischeUnterteilungClick();
  void bSkalaWaehlenClick();
  // Usable only when `v` is absolute: the label's colour, the controls, the validity flag, OK.
  void SkalaBezugPruefen(const TPunktverbindung& v);

  // ---- Controls ----
  QLabel* lSkalaReferenzName;
  QComboBox* cSkalaReferenzName;  // the dialog's, filled by the point-connection frames
  QToolButton* bSkalaWaehlen;
  QLabel* lSkalaReferenzPunkt;
  QComboBox* cSkalaReferenzPunkt;
  QToolButton* bSkalaElementnamenZeigen;
  QCheckBox* cSkalaAutomatischeUnterteilung;
  QLabel* lSkalaStrichAbstand;
  QLineEdit* eSkalaStrichAbstand;
  QGroupBox* xSkalaRichtung;
  QRadioButton *rSkalaXR, *rSkalaYP;
  QGroupBox* xSkalaEinheitPosition;
  QRadioButton *rSkalaObenLinks, *rSkalaUntenRechts;
  QGroupBox* xSkalaOptionen;
  QCheckBox *cSkalaNullZeichnen, *cSkalaUnterteilungMehrZeichnen;

 private:
  TSkala* Skala() const;
  // The chosen reference element; nullptr for none or an index outside the window's list.
  TAnimationselement* Bezugselement() const;
  // The point list's entry for `code` of the reference; -1 when the list lacks it.
  int Punkteintrag(std::uint8_t code) const;
  // Selects the reference list's entry with this name (entry 0 when none has it) and the point
  // list's entry of `code`, each with its change handler.
  void BezugWaehlen(const std::string& name, std::uint8_t code);
  // The spacing is shown with the options while the division is not automatic.
  void AbstandZeigen();
  void OptionenZeigen(bool sichtbar);
  void RichtungZeigen(bool sichtbar);

  Teigenschaftenform& dialog_;
};

// The part of the page "Skala", for DialogeAnbinden.
void SkalaseiteEintragen(TEigenschaftenteile& teile);

}  // namespace qubra
