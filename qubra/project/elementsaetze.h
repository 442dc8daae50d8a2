// What the window records mean to elements and windows: an element becomes its stored record
// (common head, kind tail, further records, extension) and back, with the conversions and the
// rules for files of older program versions; a window's elements are read into any element
// window and rebound afterwards. No widgets: the output window's own reader and writer
// (fensterdatei.h) sit on top of this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qubra/elements/animationselement.h"
#include "qubra/files/fenstersaetze.h"

namespace qubra {

class TAnimationselement;
class TElementfenster;
class TObjektliste;

// `ElementErzeugen` with the graph (kind 31) as well, whose class lives in the output module.
std::unique_ptr<TAnimationselement> ElementartErzeugen(std::uint8_t typ, TPunkt p1, TPunkt p2,
                                                       TFarbe linienfarbe, TFarbe fuellfarbe,
                                                       bool ausgewaehlt, TElementfenster* fenster);

// The stored record of an element with its further records. The element is not changed.
TElementsatz ElementsatzBilden(const TAnimationselement& e);

// An element from its record, read as a file of version `v` wrote it; `index` is the list
// place it will take (old vectors refer to themselves), `dateiordner` the folder of the file
// being read (videos are looked up there). Always gives an element: an unknown type code gives
// the placeholder rectangle. Pictures go to the temp folder.
std::unique_ptr<TAnimationselement> ElementAusSatz(const TElementsatz& s, const TSatzversion& v,
                                                   TElementfenster* fenster, int index,
                                                   const std::string& dateiordner);

// The window's head fields, layers and groups as read, adjusted by the reading rules.
struct TGelesenesFenster {
  TFensterkopf Kopf;
  std::vector<TEbenensatz> Ebenen;
  std::vector<TGruppensatz> Gruppen;
};

// Reading a window's records into `fenster` (its element list must be empty): the title rule
// (`offeneFenster` windows are open already), the reference fields, layers and groups, the
// elements appended in stored order, references outside their lists cleared, then every
// element's after-reading operations.
TGelesenesFenster FensterAufbauen(const TFensterdaten& d, const TSatzversion& v,
                                  TElementfenster& fenster, int offeneFenster,
                                  const std::string& dateiordner);

// The records of a window whose head, layers and groups `d` holds already: the current group
// as stored (a hidden one gives way to the first visible), and every element of kind 12 or
// above but 28 in list order.
void ElementeAnfuegen(TFensterdaten& d, const TObjektliste& elemente);

}  // namespace qubra
