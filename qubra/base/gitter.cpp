/*
 * Holds the program's single grid and registers GitterZuruecksetzen with registerReset.
 */
#include "qubra/base/gitter.h"

#include "qubra/base/qubglob.h"

namespace qubra {

TGitter Gitter;

void GitterZuruecksetzen() { Gitter = TGitter{}; }

const bool kGitterZurueckgesetzt = registerReset(&GitterZuruecksetzen);

}  // namespace qubra
