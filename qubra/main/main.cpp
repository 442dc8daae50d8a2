#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/editors/varwindow.h"
#include "qubra/main/programmblock.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/gedit.h"
#include "qubra/project/moduldateien.h"

int main(int argc, char** argv) {
  return qubra::QubraProgramm(argc, argv, [](qubra::Tqubraform& form) {
    qubra::BereichsgrenzenfensterAnbinden(form);
    qubra::EditorenAnbinden(form);
    qubra::StartwerteAnbinden(form);
    qubra::AusgabefensterAnbinden(form);
    qubra::DialogeAnbinden(form);
    qubra::ModuldateienAnbinden();
  });
}
