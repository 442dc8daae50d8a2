#pragma once

// An output window as far as elements see it: a list of elements and nothing selected or pending.
// Tests, benchmarks and fuzz harnesses place elements in it without a real window.

#include "qubra/base/lvutils.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementfenster.h"

namespace qubra {

class TFensterattrappe : public TElementfenster {
 public:
  TObjektliste& Elemente() override { return liste; }
  std::int32_t AktuelleGruppe() const override { return gruppe; }
  std::int32_t Werkzeug() const override { return werkzeug; }
  TAnimationselement* AktuellesElement() const override { return nullptr; }
  void AktuellesElementSetzen(TAnimationselement*) override {}
  void AuswahlAufheben() override {}
  void AbsolutenNullpunktWaehlen() override {}

  TObjektliste liste;
  std::int32_t gruppe = 0;
  std::int32_t werkzeug = 0;
};

}  // namespace qubra
