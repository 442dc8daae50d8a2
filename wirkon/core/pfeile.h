// Influence arrows: the arrow with its source, target and corner points, its geometry, hit
// tests, moving and drawing, and the arrow lists in which every symbol keeps its incoming and
// outgoing arrows. The ends of an arrow are asked of its symbols every time, so they follow the
// symbols without being stored.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "wirkon/core/visobj.h"

namespace wirkon::core {

class TEckpunkt : public TStreamableObject {
 public:
  static constexpr const char* Klassenname = "TEckpunkt";
  TEckpunkt() = default;
  explicit TEckpunkt(TPoint p) : X(p.x), Y(p.y) {}

  const char* ClassName() const override { return Klassenname; }
  // The point packed into 4 bytes.
  void Laden(TObjectStream& s) override;
  void Speichern(TObjectStream& s) const override;

  TPoint Punkt() const { return {X, Y}; }

  std::int32_t X = 0;
  std::int32_t Y = 0;
  std::int32_t MerkX = 0;
  std::int32_t MerkY = 0;
  TEckpunkt* Vorgaenger = nullptr;
  TEckpunkt* Nachfolger = nullptr;
};

// Corner points from the source side to the target side; owns them.
class TListeVonEckpunkten : public TStreamableObject {
 public:
  static constexpr const char* Klassenname = "TListeVonEckpunkten";
  TListeVonEckpunkten() = default;
  ~TListeVonEckpunkten() override;

  const char* ClassName() const override { return Klassenname; }
  // One reference per corner, then nil.
  void Laden(TObjectStream& s) override;
  void Speichern(TObjectStream& s) const override;

  // At the end when `amEnde`, else in front.
  void Einfuegen(std::unique_ptr<TEckpunkt> eckpunkt, bool amEnde);
  // Right after `nach`, which must be in the list.
  void EinfuegenNach(std::unique_ptr<TEckpunkt> eckpunkt, TEckpunkt* nach);
  // Unlinks and frees the corner (nothing when it is not in the list).
  void Entfernen(TEckpunkt* eckpunkt);
  // The last corner whose x and y both differ from the point's by at most 3, or nullptr.
  TEckpunkt* EckpunktBei(TPoint p) const;
  void Leeren();
  bool Leer() const { return Erster == nullptr; }

  TEckpunkt* Erster = nullptr;
  TEckpunkt* Letzter = nullptr;
};

class TPfeil : public TVisuellesObjekt {
 public:
  static constexpr const char* Klassenname = "TPfeil";

  // CreateLeer: not being drawn, no outline, no grabbed corner.
  TPfeil();
  // Create: kind 4 from `quelle` with an empty corner list, being drawn (ImAufbau 1) towards
  // `losesEnde`; draws the rubber band once.
  TPfeil(TSymbol* quelle, TSymbolgroesse dicke, platform::gdi::DeviceContext* canvas,
         TPoint losesEnde);
  ~TPfeil() override;

  const char* ClassName() const override { return Klassenname; }
  // The fields of TVisuellesObjekt, then a reference to the corner list.
  void Laden(TObjectStream& s) override;
  void Speichern(TObjectStream& s) const override;
  // References to Quelle, then Ziel.
  void VerweiseLaden(TObjectStream& s) override;
  void VerweiseSpeichern(TObjectStream& s) const override;

  // Quelle.PfeilEntfernen, then Ziel.PfeilEntfernen.
  void VerbindungenLoesen(TListeVisuellerObjekte& liste) override;
  std::string Statustext() const override { return {}; }
  // The grabbed corner, if any.
  std::optional<TPoint> Bezugspunkt() const override;

  // Drawing needs a canvas and both symbols; without them these draw nothing.
  void Zeichnen() override;
  void HervorhebungZeichnen() override;
  void Hervorheben() override;
  void HervorhebungAufheben() override;
  // The move outline; UmrissSichtbar keeps it from being drawn or removed twice.
  void UmrissZeichnen() override;
  void UmrissLoeschen() override;
  // Within 4 pixels of a segment.
  bool Getroffen(TPoint p) const override;
  bool SchneidetRechteck(const TRect& r) const override;
  // Every corner lies in r; an arrow without corners counts as inside.
  bool LiegtInRechteck(const TRect& r) const override;
  TRect Umgebungsrechteck() const override;
  void AmRasterAusrichten(int raster) override;
  // A press within 3 pixels of a corner moves that corner only, elsewhere all corners.
  void VerschiebenBeginnen(TPoint p) override;
  void Verschieben(int dx, int dy) override;
  void VerschiebenAbbrechen() override;
  bool VerschiebenBeenden() override;

  // The path: the exit point at the source, the corners, the entry point at the target. Empty
  // while a symbol is missing.
  std::vector<TPoint> Pfad() const;
  // The red inverting line from the source through the corners to the loose end; drawing it
  // again removes it.
  void GummibandZeichnen();
  // Moves the loose end, redrawing the rubber band.
  void LosesEndeSetzen(TPoint p);
  // A line from a to b and a filled head at b, with the selected pen and brush.
  void SpitzeZeichnen(TPoint a, TPoint b);
  // Inserts a corner at p into the segment p lies on (the last segment counts as the end).
  void EckpunktEinfuegen(TPoint p);
  // Removes the corner nearest to p (of equal ones the later); nothing without corners.
  void EckpunktLoeschen(TPoint p);

  // Appends a corner at the point and makes it the loose end.
  void EckpunktAnhaengen(TPoint p);
  // The last corner, or the source's centre when there is none.
  TPoint LetzterPunkt() const;
  // Ends the drawing: sets the target and enters the arrow in both symbols' lists.
  void ZielSetzen(TSymbol* ziel);

  TSymbol* Quelle = nullptr;
  TSymbol* Ziel = nullptr;
  // Owned; never nil in a complete arrow.
  std::unique_ptr<TListeVonEckpunkten> Eckpunkte;
  TEckpunkt* GegriffenerEckpunkt = nullptr;
  std::uint8_t ImAufbau = 0;
  TPoint LosesEnde;
  std::uint8_t UmrissSichtbar = 0;

 protected:
  bool ArtZulaessig(std::uint8_t art) const override { return art == oaPfeil; }

 private:
  // The path with pen and brush in one colour, inverting, and a square at every corner.
  void MarkierteFigurZeichnen(std::uint32_t farbe);
};

// The two head points of an arrow ending at b coming from a.
std::pair<TPoint, TPoint> Spitzenpunkte(TPoint a, TPoint b);

class TPfeilInListe : public TStreamableObject {
 public:
  static constexpr const char* Klassenname = "TPfeilInListe";
  TPfeilInListe() = default;
  explicit TPfeilInListe(TPfeil* pfeil) : Pfeil(pfeil) {}

  const char* ClassName() const override { return Klassenname; }
  // A reference to its arrow.
  void Laden(TObjectStream& s) override;
  void Speichern(TObjectStream& s) const override;

  TPfeilInListe* Vorgaenger = nullptr;
  TPfeilInListe* Nachfolger = nullptr;
  TPfeil* Pfeil = nullptr;
};

// A symbol's arrows; owns its nodes, not the arrows.
class TListeVonPfeilen : public TStreamableObject {
 public:
  static constexpr const char* Klassenname = "TListeVonPfeilen";
  TListeVonPfeilen() = default;
  ~TListeVonPfeilen() override;

  const char* ClassName() const override { return Klassenname; }
  // One reference per node, then nil.
  void Laden(TObjectStream& s) override;
  void Speichern(TObjectStream& s) const override;

  void Hinzufuegen(TPfeil* pfeil);
  // Removes every node of the arrow.
  void Entfernen(TPfeil* pfeil);
  // While the list is not empty: takes the first node's arrow off this list and deletes it
  // from the diagram, which also takes it off its other symbol's list and frees it.
  void AlleLoeschen(TListeVisuellerObjekte& liste);
  bool Enthaelt(const TPfeil* pfeil) const;
  void Leeren();

  TPfeilInListe* Erster = nullptr;
  TPfeilInListe* Letzter = nullptr;
};

}  // namespace wirkon::core
