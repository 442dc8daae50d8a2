/*
 * Gives the instrument kinds their shared frame behaviour. The marks are a frame in a colour
 * chosen by the window's graph references, and the name is drawn over the frame. A grip hit maps
 * the frame part that InstrumentrahmenTreffer reports to the point and the drag-tool code it
 * moves. The drag image is the inverted outline, and resizing moves only P2.
 */
#include "qubra/elements/instrument.h"

#include "qubra/elements/elementfenster.h"
#include "qubra/elements/formgeometrie.h"
#include "qubra/elements/formzeichner.h"

namespace qubra {

namespace {

// P1 and P2 are taken as they are, without ordering, so the frame relies on P1 being the top-left
// corner.
TRechteck Rahmen(const TAnimationselement& e) { return TRechteck{e.P1.x, e.P1.y, e.P2.x, e.P2.y}; }

}  // namespace

TFarbe TInstrument::Rahmenfarbe() const {
  // Stays -1 without a window; a negative index also matches no axis reference.
  int index = -1;
  if (Fenster) index = Fenster->Elemente().IndexVon(this);
  const bool x = index >= 0 && Fenster->GraphbezugX() == index;
  const bool y = index >= 0 && Fenster->GraphbezugY() == index;
  if (x && y) return RGBFarbe(0, 255, 255);
  if (x) return RGBFarbe(0, 0, 255);
  if (y) return RGBFarbe(0, 255, 0);
  return RGBFarbe(192, 192, 192);
}

void TInstrument::MarkenZeichnen(DC& dc) {
  InstrumentrahmenZeichnen(dc, Rahmen(*this), Rahmenfarbe(), 1);
  NamenZeichnen(dc);
}

void TInstrument::MarkenAusradieren(DC& dc) {
  InstrumentrahmenZeichnen(dc, Rahmen(*this), FarbeWeiss, 0);
}

bool TInstrument::GriffTreffer(TPunkt p, TPunkt*& punkt, std::int32_t& werkzeug) {
  if (!Ausgewaehlt) return false;
  // The start points are stored on every call for a selected element, even when no grip is hit.
  P1Start = P1;
  P2Start = P2;
  // Frame parts as the geometry reports them: 1 top, 2 bottom, 3 left, 4 right bar; 5 top-left,
  // 6 top-right, 7 bottom-left, 8 bottom-right corner.
  struct Griff {
    TPunkt* punkt;
    std::int32_t code;
  };
  // Entry 0 is a placeholder so the part number indexes the table directly; for example, part 3,
  // the left bar, moves P1 with gcWaagerecht.
  const Griff griffe[9] = {{nullptr, -1},           {&P1, gcSenkrecht},      {&P2, gcSenkrecht},
                           {&P1, gcWaagerecht},     {&P2, gcWaagerecht},     {&P1, gcBeide},
                           {nullptr, gcObenRechts}, {nullptr, gcUntenLinks}, {&P2, gcBeide}};
  const std::uint8_t teil = InstrumentrahmenTreffer(p, Rahmen(*this));
  // 0 means no frame part; larger values are refused so the table is never read out of range.
  if (teil == 0 || teil > 8) return false;
  punkt = griffe[teil].punkt;
  werkzeug = griffe[teil].code;
  return true;
}

void TInstrument::ZiehbildZeichnen(DC& dc) { ZiehrahmenZeichnen(dc, P1, P2); }

void TInstrument::ZiehbildAusradieren(DC& dc) { ZiehrahmenZeichnen(dc, P1, P2); }

void TInstrument::Ziehen(DC& dc, std::int32_t dx, std::int32_t dy, bool groesseAendern) {
  if (!groesseAendern) {
    TAnimationselement::Ziehen(dc, dx, dy);
    return;
  }
  // Only P2 moves, so resizing keeps the top-left corner in place.
  P2 = {KoordinateVersetzt(P2.x, dx), KoordinateVersetzt(P2.y, dy)};
}

}  // namespace qubra
