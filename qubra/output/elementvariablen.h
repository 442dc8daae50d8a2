// What the tidy-up of the variable list does with the elements of the output windows: every
// variable an element is bound to that the new list no longer knows is replaced by a constant or
// cleared, by the element's kind. Graphs and sliders keep theirs.
#pragma once

namespace qubra {

class TAnimationselement;
class TBekannteVariablen;
class THauptfenster;

void ElementvariablenBereinigen(TAnimationselement& e, const TBekannteVariablen& bekannt);
// Every element of every output window of the main window, then each window is redrawn.
void AusgabefensterVariablenBereinigen(THauptfenster& form, const TBekannteVariablen& bekannt);

}  // namespace qubra
