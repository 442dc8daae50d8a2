// The measured value's properties dialog: type, voltage range and input channel, with the
// channel checks that warn before OK.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wirkon/dialoge/symboloptionen.h"

namespace wirkon::core {
class TListeVisuellerObjekte;
}

namespace wirkon::dialoge {

// The highest input channel of a type; none for the mouse and the bit pattern.
std::optional<long long> HoechsterKanal(std::uint8_t messart);

// The channel checks of OK for the chosen type and the channel text, in the order they are
// asked: the channel number must be positive, within the type's highest channel and, for the
// types with a limit, a whole number; then one question per other measured value of the diagram
// (in diagram order) that is drawn valid, has another name than `name` and shares the channel
// number with the same type (a counter wheel and a sonar also clash). `selbst` is the edited
// symbol, never a clash; `diagramm` may be nullptr (no clash checks).
std::vector<std::string> KanalFragen(std::uint8_t messart, std::string_view kanal,
                                     std::string_view name, const core::TSymbol* selbst,
                                     const core::TListeVisuellerObjekte* diagramm);

// The state on OK of both the measured and the control value: a valid name gives state 0 and
// Farbindex 1 when output, else 2; otherwise state 3 and Farbindex 0.
void MessOderSteuerwertBewerten(core::TSymbol& symbol, bool nameGueltig);

class TMesswOptionen : public TSymbolOptionen {
 public:
  explicit TMesswOptionen(QWidget* parent = nullptr);

  // The open diagram whose measured values the channel checks compare against. The editor
  // window sets it when it opens a dialog; it must outlive the dialog's runs (nullptr: none).
  void DiagrammSetzen(const core::TListeVisuellerObjekte* diagramm) { diagramm_ = diagramm; }

  // The type the buttons choose: 4, 0, 2, 1, 5 by button, else 3 (voltage).
  std::uint8_t GewaehlteMessart() const;

  QLineEdit* NameEdit;
  QLineEdit* BeschreibungEdit;
  QLineEdit* KanalEdit;
  QCheckBox* Ausgabe;
  QRadioButton* ImpulseZaehlen;
  QRadioButton* Zaehlrad;
  QRadioButton* Sonar;
  QRadioButton* Maus;
  QRadioButton* Spannungsmessung;
  QRadioButton* Bereich[4];  // "10 V", "1 V", "0.1 V", "0.01 V"
  QRadioButton* BitmusterEinlesen;
  TBeschriftungsgruppe* NameGruppe;
  TBeschriftungsgruppe* BeschreibungGruppe;

 protected:
  bool ArtPasst(const core::TSymbol& symbol) const override;
  void Fuellen(const core::TSymbol& symbol) override;
  void BeschriftungenAktualisieren() override;
  void Schreiben(core::TSymbol& symbol) override;
  // Asks the channel checks; any No keeps the dialog open.
  void OKGeklickt() override;

 private:
  void BereicheFreigeben();

  const core::TListeVisuellerObjekte* diagramm_ = nullptr;
};

}  // namespace wirkon::dialoge
