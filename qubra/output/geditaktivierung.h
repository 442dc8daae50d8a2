// The activation of output windows: which window the main window's commands act on, the menu
// bar and tool buttons for it, the cut state that belongs to one window, and the reordering of
// the windows' save places by activating them one after the other. The window's part is in
// `Tgedit` (geditaktivierung.cpp).
#pragma once

namespace qubra {

class THauptfenster;

// Follows the MDI area's active child for the output windows: a change from or to an output
// window deactivates the old one first, then activates the new one. Focus that goes to a
// dialog, a menu, a tool window or another program is no change.
void AusgabefensterAktivierungVerfolgen(THauptfenster& form);

// Starts a reordering of the save places (`Speicherreihenfolge`): every window unmarked and
// the counter at the number of windows; an output window active now takes the last place at
// once. The windows activated from then on take the places from the bottom up.
void ReihenfolgeAendernBeginnen(THauptfenster& form);

// The tool buttons "ein Ausgabefenster hoch|" and "ein Ausgabefenster runter|" for the current
// output window: enabled where their target window exists.
void AusgabefensterknoepfeSetzen(THauptfenster& form);

}  // namespace qubra
