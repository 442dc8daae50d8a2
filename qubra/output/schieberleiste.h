// The output windows' side of the slider elements' controls: the change handler, the alignment
// of the sliders of one variable across windows (wm_qubra_schieberabgleich), showing a control
// with its group, and the creation of missing sliders in a window.
#pragma once

namespace qubra {

class TAnimationselement;
class TGeditAblauf;
class TScrollvar;

// `SchieberleisteGeaendert`: after every change of a control's position. Without a running core
// program the window repaints; while painting directly the element erases itself; a change in
// the active output window aligns every other output window at once.
void SchieberleisteGeaendert(TScrollvar& leiste);
// The handler of wm_qubra_schieberabgleich: the kind-30 elements of `ziel` take the positions
// of the elements of the same subtype and variable in window `quelle` (its list position).
void SchieberAbgleichen(TGeditAblauf& ziel, int quelle);
// A pasted kind-30 element gets a control of its own in its window, set up from its fields
// (subtype, orientation, rectangle, range and position kept by the copy).
void SchieberleisteNeu(TAnimationselement& e, TGeditAblauf& fenster);
// Installs the handler, the alignment, the showing with the group and the instrument dialogs.
void SchieberleistenAnbinden();

}  // namespace qubra
