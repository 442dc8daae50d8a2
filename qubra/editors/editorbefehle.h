// The main window's edit menu for the editors: undo, the clipboard, delete, select all, find
// and replace act on the active editor's visible page while the editor form of "&Bearbeiten" is
// in the bar; "&Textüberprüfung" runs the text check of the active editor.
#pragma once

namespace qubra {

class THauptfenster;

void EditorbefehleAnbinden(THauptfenster& form);

}  // namespace qubra
