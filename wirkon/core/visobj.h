// Diagram objects: the base of everything drawn on a diagram and the base of the symbols.
//
// Operations that a concrete kind must supply (drawing, hit tests of the base, the properties
// dialog) are "abstract" in the class library's sense: the base raises EAbstractError when one
// is called on a kind that does not supply it, so stored objects of every registered class can
// still be created by name.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "wirkon/core/definiti.h"
#include "wirkon/core/streams.h"
#include "wirkon/core/utility.h"
#include "wirkon/core/zustream.h"

namespace platform::gdi {
class DeviceContext;
}

namespace wirkon::core {

class TListeVisuellerObjekte;
class TListeVonPfeilen;
class TPfeil;
// The change record that a symbol's properties operation fills for the editor.
struct TVO_EinstellungsAenderung;

// An operation was called that the object's kind does not supply.
class EAbstractError : public std::logic_error {
 public:
  explicit EAbstractError(const std::string& operation)
      : std::logic_error("Abstrakter Fehler: " + operation) {}
};

class TVisuellesObjekt : public TStreamableObject {
 public:
  static constexpr const char* Klassenname = "TVisuellesObjekt";

  // CreateLeer: the transient flags cleared; the rest comes from the stream.
  TVisuellesObjekt() = default;
  // Create: flags 0, no own colours, frame black, background white.
  TVisuellesObjekt(platform::gdi::DeviceContext* canvas, TObjektart art, TSymbolgroesse groesse);

  const char* ClassName() const override { return Klassenname; }
  // Farbindex, Groesse, Art; in format versions 4 and 5 also EigeneFarben,
  // Hintergrundfarbe, Rahmenfarbe.
  void Laden(TObjectStream& s) override;
  void Speichern(TObjectStream& s) const override;

  // Second pass for pointers to other objects of the diagram.
  virtual void VerweiseLaden(TObjectStream& s);
  virtual void VerweiseSpeichern(TObjectStream& s) const;
  virtual void CanvasSetzen(platform::gdi::DeviceContext* canvas);
  virtual void GroesseSetzen(TSymbolgroesse groesse);
  // Called before the object is deleted from the diagram.
  virtual void VerbindungenLoesen(TListeVisuellerObjekte& liste);
  // Hint text while the mouse is over the object.
  virtual std::string Statustext() const;
  virtual bool Getroffen(TPoint p) const;
  virtual void Hervorheben();
  virtual void HervorhebungAufheben();
  virtual void Zeichnen();
  virtual void Markieren();
  virtual void MarkierungAufheben();
  // Draws the hover mark in an inverting pen mode.
  virtual void HervorhebungZeichnen();
  virtual void VerschiebenBeginnen(TPoint p);
  virtual void Verschieben(int dx, int dy);
  virtual void VerschiebenAbbrechen();
  // True when the object moved.
  virtual bool VerschiebenBeenden();
  virtual void UmrissLoeschen();
  virtual void UmrissZeichnen();
  // The object lies wholly inside / touches the rectangle.
  virtual bool LiegtInRechteck(const TRect& r) const;
  virtual bool SchneidetRechteck(const TRect& r) const;
  virtual TRect Umgebungsrechteck() const;
  virtual void AmRasterAusrichten(int raster);

  // The point by which a selection is placed on the grid (top-left search); nullopt when the
  // object has none (an arrow without a grabbed corner).
  virtual std::optional<TPoint> Bezugspunkt() const;

  // Stored fields.
  std::uint8_t Farbindex = 0;  // into kStatusfarben; a loaded byte may lie outside it
  std::uint8_t Markiert = 0;
  std::uint8_t Hervorgehoben = 0;
  std::uint8_t WirdVerschoben = 0;
  TSymbolgroesse Groesse = sgKlein;
  TObjektart Art = oaKonstante;
  platform::gdi::DeviceContext* Canvas = nullptr;
  // Links of the diagram list; the list maintains them.
  TVisuellesObjekt* Vorgaenger = nullptr;
  TVisuellesObjekt* Nachfolger = nullptr;
  std::uint8_t EigeneFarben = 0;
  TColor Rahmenfarbe = clBlack;
  TColor Hintergrundfarbe = clWhite;

 protected:
  // Whether a stored kind byte fits the class; a file with another kind is refused.
  virtual bool ArtZulaessig(std::uint8_t art) const;
};

class TSymbol : public TVisuellesObjekt {
 public:
  static constexpr const char* Klassenname = "TSymbol";

  // CreateLeer: no fonts beyond the defaults and no arrow lists; reading supplies them.
  TSymbol();
  // Create: position as given, BeschreibungZeigen 1, two empty arrow lists, Zustand szNeu.
  // The kinds complete size, names and defaults.
  TSymbol(platform::gdi::DeviceContext* canvas, TPoint position, TObjektart art,
          TSymbolgroesse groesse);
  ~TSymbol() override;

  const char* ClassName() const override { return Klassenname; }
  void Laden(TObjectStream& s) override;
  void Speichern(TObjectStream& s) const override;
  // The references to Eingangspfeile, then Ausgangspfeile.
  void VerweiseLaden(TObjectStream& s) override;
  void VerweiseSpeichern(TObjectStream& s) const override;

  // Takes Breite and Hoehe from the size table of the symbol's kind.
  void GroesseSetzen(TSymbolgroesse groesse) override;
  // Deletes every arrow of both lists from the diagram.
  void VerbindungenLoesen(TListeVisuellerObjekte& liste) override;
  bool Getroffen(TPoint p) const override;
  void Hervorheben() override;
  void HervorhebungAufheben() override;
  // The hover mark and the move outline, both inverting: drawing one again removes it.
  // Nothing without a canvas.
  void HervorhebungZeichnen() override;
  void UmrissZeichnen() override;
  void UmrissLoeschen() override;
  void VerschiebenBeginnen(TPoint p) override;
  void Verschieben(int dx, int dy) override;
  void VerschiebenAbbrechen() override;
  bool VerschiebenBeenden() override;
  bool LiegtInRechteck(const TRect& r) const override;
  bool SchneidetRechteck(const TRect& r) const override;
  TRect Umgebungsrechteck() const override;
  void AmRasterAusrichten(int raster) override;
  std::optional<TPoint> Bezugspunkt() const override;

  // Operations the symbol adds.
  virtual bool KannPfeilAussenden() const;
  virtual bool NimmtPfeilAn(const TSymbol& quelle) const;
  // Where an arrow towards / from `p` leaves / reaches the outline.
  virtual TPoint Austrittspunkt(TPoint p, const TSymbol* anderes) const;
  virtual TPoint Eintrittspunkt(TPoint p, const TSymbol* anderes) const;
  virtual void EingangspfeilHinzufuegen(TPfeil* pfeil);
  virtual void AusgangspfeilHinzufuegen(TPfeil* pfeil);
  // Removes every entry of the arrow from both lists.
  virtual void PfeilEntfernen(TPfeil* pfeil);
  // The kind's properties dialog.
  virtual void EigenschaftenBearbeiten(std::uint16_t versionswort,
                                       TVO_EinstellungsAenderung& aenderung);
  // Renames the identifier `alt` to `neu` wherever it stands as a whole word in Formel.
  virtual void BezeichnerErsetzen(std::string_view alt, std::string_view neu,
                                  std::uint16_t versionswort);

  TPoint Mittelpunkt() const;
  // The position by which stocks are placed: a stock's Y less its offset, else (X, Y).
  TPoint Referenzpunkt() const;

  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t MerkX = 0;
  std::int32_t MerkY = 0;
  std::int16_t Breite = 0;
  std::int16_t Hoehe = 0;
  std::unique_ptr<TListeVonPfeilen> Eingangspfeile;
  std::unique_ptr<TListeVonPfeilen> Ausgangspfeile;
  std::string Name;
  std::string AbgeleiteterName;
  std::string Beschreibung;
  std::uint8_t BeschreibungZeigen = 0;
  std::uint8_t NamePosition = 0;
  std::uint8_t AbgeleiteterNamePosition = 0;
  std::uint8_t BeschreibungPosition = 0;
  TFont NameFont;
  TFont AbgeleiteterNameFont;
  TFont BeschreibungFont;
  TSymbolzustand Zustand = szGueltig;
  std::string Formel;
  std::uint8_t FormelZeigen = 0;
  std::uint8_t Ausgeben = 0;
  std::uint8_t AbgeleitetenAusgeben = 0;
  std::int32_t Verzoegerungsstufe = 0;  // generator's working field, not stored

 protected:
  bool ArtZulaessig(std::uint8_t art) const override;

 private:
  // Calls f on every arrow of both lists.
  template <class F>
  void FuerAllePfeile(F f) const;
};

// Registers the stored classes of the diagram objects, arrows and the diagram list.
void VisobjKlassenRegistrieren();

}  // namespace wirkon::core
