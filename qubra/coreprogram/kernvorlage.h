// The core-program template: the fixed Pascal text of kern.pas around the generated pieces. It
// targets our window-object units (WinTypes, WinProcs, WObjects) and the runtime unit pqubmes,
// compiled by Free Pascal in Turbo-Pascal mode. The lines are CP1252, as kern.pas is.
#pragma once

#include "qubra/coreprogram/generator.h"

namespace qubra::coreprogram {

class Kernvorlage : public KernVorlage {
 public:
  Zeilen vorDemAusgabesatz() const override;
  Zeilen nachDemAusgabesatz() const override;
  Zeilen bibliothek() const override;
  Zeilen methodenBisKern() const override;
  Zeilen rest() const override;
  Zeilen startwertFunktionen() const override;
};

}  // namespace qubra::coreprogram
