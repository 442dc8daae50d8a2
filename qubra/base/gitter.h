// The grid of the output windows' edit mode, one for the whole program: the menu, the painting,
// the grid dialog and the project file all work on it.
#pragma once

#include <cstdint>

#include "qubra/base/lvutils.h"

namespace qubra {

// Starts at the defaults: hidden, origin 0/0, width 10, in front of the elements, silver.
struct TGitter {
  bool Anzeigen = false;
  bool VorElementen = true;
  std::int32_t Weite = 10;
  std::int32_t UrsprungX = 0, UrsprungY = 0;
  TFarbe Farbe = RGBFarbe(192, 192, 192);
};

extern TGitter Gitter;

// The defaults, at start, for an old project file without grid settings and for a new project.
void GitterZuruecksetzen();

}  // namespace qubra
