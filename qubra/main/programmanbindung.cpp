/*
 * Binds the window's parts, then module commands that read the form's project path at each call,
 * then project commands.
 */
#include "qubra/main/programmanbindung.h"

#include "qubra/main/programmblock.h"
#include "qubra/main/projektbefehlsanbindung.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/modulbefehle.h"

namespace qubra {

void ProgrammAnbinden(Tqubraform& form) {
  ProgrammteileAnbinden(form);
  ModulbefehleAnbinden(form, [&form] { return form.Projektpfad; });
  ProjektbefehleVerbinden(form);
}

}  // namespace qubra
