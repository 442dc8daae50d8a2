// The icons of the tool palette: each symbol kind drawn small by its own drawing code (without
// labels, which would be too small to read), the other tools as small drawings of what they do.
// The buttons' texts become their tooltips, so that the palette fits small screens.
#pragma once

#include <QIcon>
#include <QSize>

#include "wirkon/core/visobj.h"

namespace wirkon::editor {

inline constexpr QSize kWerkzeugbildgroesse{32, 24};

// The tool that places symbols of kind `art`; a null icon for a kind that is no symbol.
QIcon Symbolwerkzeugbild(core::TObjektart art);
// The edit tool (a mouse pointer), the arrow tool (an influence arrow) and the frame tool (an
// empty picture frame, with its cross).
QIcon Bearbeitenbild();
QIcon Pfeilbild();
QIcon Rahmenbild();

}  // namespace wirkon::editor
