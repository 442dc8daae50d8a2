// The main window's commands that put new elements into an output window: the creation tools of
// the drawing kinds, sliders, switches and push buttons, and the instruments at their fixed
// places. The window's own part of them is in `Tgedit` (geditneu.cpp).
#pragma once

#include <cstdint>
#include <string_view>

namespace qubra {

class Tgedit;
class THauptfenster;

// The output window at a list index of the main window; nullptr for -1 or no such window.
Tgedit* AusgabefensterBei(THauptfenster& form, std::int32_t index);

// Runs the creation command of a main-window item ("mLinie", "mSchieber", "mGrossanzeige" ...)
// on the active or current output window as the item asks; the palette calls it too. False
// for an item that is no creation command or whose kind cannot be created yet.
bool ErzeugungsbefehlAusfuehren(THauptfenster& form, std::string_view menuepunkt);

// Connects the main window's creation items to their commands.
void ErzeugungsbefehleAnbinden(THauptfenster& form);

}  // namespace qubra
