// A list of references to diagram objects that owns nothing: the editor's selection, the
// working set of the selection frame and the generator's sorting list. One object may be
// entered twice.
#pragma once

#include <cstddef>

#include "wirkon/core/listevisuellerobjekte.h"

namespace wirkon::core {

struct TObjektInListe {
  TObjektInListe* Vorgaenger = nullptr;
  TObjektInListe* Nachfolger = nullptr;
  TVisuellesObjekt* Objekt = nullptr;
};

class TListeAufVisuelleObjekte {
 public:
  // ObenLinks when no object gives a reference point.
  static constexpr TPoint kKeinPunkt{11000, 11000};

  TListeAufVisuelleObjekte() = default;
  ~TListeAufVisuelleObjekte();
  TListeAufVisuelleObjekte(const TListeAufVisuelleObjekte&) = delete;
  TListeAufVisuelleObjekte& operator=(const TListeAufVisuelleObjekte&) = delete;

  void Hinzufuegen(TVisuellesObjekt* objekt);
  // Removes every node that refers to the object.
  void Entfernen(const TVisuellesObjekt* objekt);
  void Leeren();
  std::size_t Anzahl() const;
  // Leeren, then one node per object of the diagram in chain order.
  void AlleUebernehmen(const TListeVisuellerObjekte& liste);
  bool Enthaelt(const TVisuellesObjekt* objekt) const;
  // Exchanges the objects two nodes refer to.
  void Tauschen(TObjektInListe* a, TObjektInListe* b);
  void AlleMarkieren();
  void AlleMarkierungenAufheben();
  void GroesseSetzen(TSymbolgroesse groesse);
  void VerschiebenBeginnen(TPoint p);
  void Verschieben(int dx, int dy);
  void VerschiebenAbbrechen();
  // True when any object moved.
  bool VerschiebenBeenden();
  // Every object lies in the rectangle (true for an empty list).
  bool LiegenInRechteck(const TRect& r) const;
  // The top-most, then left-most reference point, or kKeinPunkt.
  TPoint ObenLinks() const;
  // Deletes every referenced object from the diagram, then empties the list.
  void AlleLoeschen(TListeVisuellerObjekte& liste);
  void AmRasterAusrichten(int raster);
  // Final result of the selection frame.
  void RechteckAuswahl(const TRect& r, const TListeVisuellerObjekte& liste, bool umschalten);
  // The working list while the selection frame is dragged.
  void RechteckVerfolgen(const TRect& r, const TListeVisuellerObjekte& liste);

  TObjektInListe* Erster = nullptr;
  TObjektInListe* Letzter = nullptr;

 private:
  template <class F>
  void FuerAlle(F f) const;
};

}  // namespace wirkon::core
