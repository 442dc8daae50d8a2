#include "qubra/main/programmblock.h"
#include "qubra/main/projektbefehlsanbindung.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/modulbefehle.h"

namespace {

void Anbinden(qubra::Tqubraform& form) {
  qubra::ProgrammteileAnbinden(form);
  qubra::ModulbefehleAnbinden(form, [&form] { return form.Projektpfad; });
  qubra::ProjektbefehleVerbinden(form);
}

}  // namespace

int main(int argc, char** argv) { return qubra::QubraProgramm(argc, argv, Anbinden); }
