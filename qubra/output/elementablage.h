// The element clipboard of the main window as an output window uses it (copy, cut, paste with
// the references resolved again by name), and the other commands that change a window's element
// list: delete with reference repair, one place forward or back, and the move to another group.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "qubra/output/geditmaus.h"

namespace qubra {

class TAnimationselement;

// What element kinds built elsewhere add to these commands; empty entries do nothing.
struct TElementablageErweiterungen {
  // A kind-30 copy gets a control of its own, set up from the element's fields.
  void (*SchieberleisteNeu)(TAnimationselement& e, TGeditAblauf& fenster) = nullptr;
  // The name of the element a Skala takes its reference from; nullptr for other kinds.
  std::string* (*SkalaBezugsname)(TAnimationselement& e) = nullptr;
};
extern TElementablageErweiterungen ElementablageErweiterungen;

// The text of a paste or creation that would pass the list's capacity.
inline constexpr const char* ZuVieleElemente =
    "Das Ausgabefenster kann höchstens 1000 Elemente aufnehmen.";

// The element's own copy; nullptr when its kind gives none.
std::unique_ptr<TAnimationselement> ElementKlonen(const TAnimationselement& e);

void ElementeKopieren(TGeditMaus& fenster);
void ElementeAusschneiden(TGeditMaus& fenster);
void ElementeEinfuegen(TGeditMaus& fenster);
void ElementeLoeschen(TGeditMaus& fenster);
// Disposes the elements for which `weg` holds, the last first: the others' references, the
// window's master and graph indexes follow, and every Skala is bound again. The rest of the
// selection stays; nothing is redrawn.
void ElementeEntfernen(TGeditMaus& fenster,
                       const std::function<bool(const TAnimationselement&)>& weg);
// "Eins nach &vorne" (drawn one place later) and "Eins nach &hinten" (one place earlier).
void pmNachvorneClick(TGeditMaus& fenster);
void pmNachhintenClick(TGeditMaus& fenster);
// The sub-items of "Vers&chieben zu Gruppe": every selected element joins group g.
void ZuGruppeVerschieben(TGeditMaus& fenster, std::int32_t g);

// Drops the cut state of the main window (the window of the last cut and its kept list).
void AusschneidenVerwerfen(TGeditUmgebung& umgebung);

}  // namespace qubra
