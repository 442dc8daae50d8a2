// A template for compiling generated pieces without the runtime units; shared by the
// core-program tests and the compile benchmark.
#pragma once

#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/textzeilen.h"

namespace qubtest {

using qubra::coreprogram::Zeilen;

// A stand-in for the template: minimal Pascal that declares what the generated pieces use, so
// that the generated declarations and statements can be compiled with fpc.
class Testvorlage : public qubra::coreprogram::KernVorlage {
 public:
  Zeilen vorDemAusgabesatz() const override;
  Zeilen nachDemAusgabesatz() const override;
  Zeilen bibliothek() const override;
  Zeilen methodenBisKern() const override;
  Zeilen rest() const override;
  Zeilen startwertFunktionen() const override;
};

// kern.pas for the test template without the uses clause (the runtime units are not needed).
Zeilen testprogramm(const qubra::coreprogram::GenerierteTeile& teile);

}  // namespace qubtest
