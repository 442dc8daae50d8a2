/*
 * Keeps the pointer behind qubraform(): each constructor sets it, and only the named window's
 * destructor or the registered reset clears it.
 */
#include "qubra/frame/hauptfenster.h"

#include "qubra/base/qubglob.h"

namespace qubra {

namespace {

THauptfenster* gHauptfenster = nullptr;

void resetHauptfenster() { gHauptfenster = nullptr; }
const bool kHauptfensterZurueckgesetzt = registerReset(&resetHauptfenster);

}  // namespace

THauptfenster::THauptfenster() { gHauptfenster = this; }

THauptfenster::~THauptfenster() {
  if (gHauptfenster == this) gHauptfenster = nullptr;
}

THauptfenster* qubraform() { return gHauptfenster; }

}  // namespace qubra
