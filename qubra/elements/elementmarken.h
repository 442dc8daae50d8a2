// The marks of a selected element (its name, a marker per point shaped by the point's
// connection, the master mark, the lines to zero points and followed points), their erasing,
// and the base hit tests, moving and dragging. The element operations are members of
// TAnimationselement; this unit gives their bodies and the free marker routines.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/lvutils.h"

namespace qubra {

class TElementfenster;

// The handle rectangle around a point, (x - 3, y - 3) to (x + 3, y + 3); its edges belong to it.
void PunktmarkenRechteck(TPunkt p, TRechteck& r);

// The marker of a point whose connection is of kind `art`: a diagonal cross (fixiert), a square
// (absolut, relativ), a diamond (Nachlaeufer) or an upright cross (konst. Form) inside the
// handle rectangle, black on white; picked, white on a red 8 x 8 field. The label goes 15 pixels
// above the point unless the window's tool resizes or moves.
void PunktmarkeZeichnen(platform::gdi::DeviceContext& dc, const TElementfenster* fenster,
                        std::uint8_t art, bool beschriften, const std::string& text, TPunkt p,
                        bool gewaehlt);
// Paints (x - 4, y - 4) to (x + 4, y + 5) white: the marker and its red field.
void PunktmarkeAusradieren(platform::gdi::DeviceContext& dc, TPunkt p);

// The window's tool resizes by a handle (2 to 6) or moves (11): marks stay plain meanwhile.
bool WerkzeugZiehtOderBewegt(const TElementfenster* fenster);

// The program's own mark pictures, white meaning transparent: the absolute and the relative
// zero-point mark (19 x 14, the zero point at (2, 2)) and the master mark (12 x 11, the point at
// (10, 2)).
const platform::gdi::Bitmap& BildAbsNull();
const platform::gdi::Bitmap& BildRelNull();
const platform::gdi::Bitmap& BildMasterpunkt();
// The absolute zero-point mark while the user places it (21 x 17, the point at (3, 3)).
const platform::gdi::Bitmap& BildAbsNullMove();

}  // namespace qubra
