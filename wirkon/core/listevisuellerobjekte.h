// The diagram: an owning chain of every symbol and arrow of a document, running through the
// objects' own links. All objects that are not arrows come first, the arrows form the tail;
// the chain order is the drawing and hit-test order and survives a save and a load.
#pragma once

#include <cstdint>

#include "wirkon/core/visobj.h"

namespace wirkon::core {

// The picture frames of the open document, as the diagram operations reach them. The frame
// list implements it; frames are not in the diagram chain.
class Rahmenverwaltung {
 public:
  virtual ~Rahmenverwaltung() = default;
  virtual int RahmenAnzahl() const = 0;
  // The frame at a layer (0 = front).
  virtual TVisuellesObjekt* RahmenAnEbene(int ebene) const = 0;
  // Deletes the frame at its layer unless it is anchored.
  virtual void RahmenEntfernen(TVisuellesObjekt& rahmen) = 0;
};

class TListeVisuellerObjekte : public TStreamableObject {
 public:
  static constexpr const char* Klassenname = "TListeVisuellerObjekte";

  TListeVisuellerObjekte() = default;
  ~TListeVisuellerObjekte() override;

  const char* ClassName() const override { return Klassenname; }
  // One reference per object in chain order, nil, then every object's second pass.
  void Laden(TObjectStream& s) override;
  void Speichern(TObjectStream& s) const override;

  // An arrow goes to the end, any other object in front of the first. The list owns it.
  void Einfuegen(std::unique_ptr<TVisuellesObjekt> objekt);
  // Unlinks the object; the caller owns it again.
  std::unique_ptr<TVisuellesObjekt> Aushaengen(TVisuellesObjekt* objekt);
  // Deletes an object from the diagram: a frame through the frame list (unless anchored);
  // any other object, when the list holds it, is unlinked, loosens its connections and is
  // freed. Objects the list does not hold are left alone.
  void Loeschen(TVisuellesObjekt* objekt);
  void Leeren();

  // Symbols from the last to the first, then the arrows newest first, then one hover mark.
  void AllesZeichnen();
  void CanvasSetzen(platform::gdi::DeviceContext* canvas);
  // Every symbol takes a copy of the font as its three label fonts.
  void SchriftSetzen(const TFont& font);
  void SymbolgroesseSetzen(TSymbolgroesse groesse);
  void PfeildickeSetzen(TSymbolgroesse groesse);
  // Some symbol has exactly this position (a stock by its reference point).
  bool PositionBelegt(TPoint p) const;
  // The first object in chain order that is hit, or nullptr.
  TVisuellesObjekt* ObjektAn(TPoint p) const;
  bool Enthaelt(const TVisuellesObjekt* objekt) const;
  // Renames an identifier in the formulas of the function quantities, stocks and rates.
  void BezeichnerUmbenennen(std::string_view alt, std::string_view neu, std::uint16_t versionswort);
  // Another symbol already carries the symbol's name or derived name.
  bool NameVergeben(const TSymbol& symbol) const;
  TRect Umgebungsrechteck() const;
  void AmRasterAusrichten(int raster);

  // The frame list that frame deletions and the selection frame consult (may be nullptr).
  void RahmenlisteSetzen(Rahmenverwaltung* rahmen) { rahmenliste_ = rahmen; }
  Rahmenverwaltung* Rahmenliste() const { return rahmenliste_; }

  std::size_t Anzahl() const;

  TVisuellesObjekt* Erstes = nullptr;
  TVisuellesObjekt* Letztes = nullptr;

 private:
  void Anhaengen(std::unique_ptr<TVisuellesObjekt> objekt);
  // After reading: every arrow joins two symbols of this diagram and is in their lists, and
  // every list entry is such an arrow.
  void VerweisePruefen() const;

  Rahmenverwaltung* rahmenliste_ = nullptr;
};

}  // namespace wirkon::core
