// Icons of the tool buttons: freedesktop icon names through the desktop's icon theme (Adwaita
// when the desktop's theme lacks one), else the program's own small icons.
#pragma once

#include <QIcon>

#include <string_view>

namespace qubra {

// The freedesktop icon name of a tool button (by its control name); empty when it has none.
std::string_view Symbolname(std::string_view knopf);

// The button's icon; a null icon when it has none.
QIcon Werkzeugsymbol(std::string_view knopf);

// The glyph of the blinking run-control button: "ABLAUF_WARTEN" the waiting glyph (our own),
// any other name the button's normal icon.
QIcon Ablaufsymbol(std::string_view bild);

// The mode button's glyph: in development mode the way to the immediate-start mode, else the
// way back to editing.
QIcon Modussymbol(bool entwicklungsmodus);

}  // namespace qubra
