/*
 * Models arrows between symbols. An arrow owns a list of corner points, and the incoming and
 * outgoing lists of its symbols hold nodes that only point at it. An arrow is built in steps: the
 * constructor draws a rubber band from the source, corners are appended while the loose end
 * follows the mouse, and ZielSetzen ends construction and registers the arrow with both symbols.
 * Saving takes two passes, with the corner list written alongside the arrow and source and target
 * as references in the later pass. The drawn path runs from the source's exit point through the
 * corners to the target's entry point, and highlight, outline and rubber band are drawn with an
 * inverting pen so that drawing them again erases them.
 */
#include "wirkon/core/pfeile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/gdi/devicecontext.h"
#include "wirkon/core/intrusivelist.h"
#include "wirkon/core/listevisuellerobjekte.h"

namespace wirkon::core {

// --- TEckpunkt -----------------------------------------------------------------------------

void TEckpunkt::Laden(TObjectStream& s) {
  // The position is stored packed into one 32-bit value; PositionEntpacken and PositionPacken
  // convert it in each direction.
  TPoint p = PositionEntpacken(s.UInt32Lesen());
  X = p.x;
  Y = p.y;
}

void TEckpunkt::Speichern(TObjectStream& s) const { s.UInt32Schreiben(PositionPacken({X, Y})); }

// --- TListeVonEckpunkten -------------------------------------------------------------------

TListeVonEckpunkten::~TListeVonEckpunkten() { Leeren(); }

void TListeVonEckpunkten::Leeren() { unlinkAll(Erster, Letzter); }

void TListeVonEckpunkten::Laden(TObjectStream& s) {
  // Leeren comes first, so loading into a used list replaces its corners; corners are then
  // appended in stored order until the nullptr end mark.
  Leeren();
  while (auto e = s.BesitzLesen<TEckpunkt>()) Einfuegen(std::move(e), true);
}

void TListeVonEckpunkten::Speichern(TObjectStream& s) const {
  for (const TEckpunkt* e = Erster; e; e = e->Nachfolger) s.ObjektSchreiben(e);
  s.ObjektSchreiben(nullptr);
}

// With amEnde false the corner goes to the front.
void TListeVonEckpunkten::Einfuegen(std::unique_ptr<TEckpunkt> eckpunkt, bool amEnde) {
  if (amEnde)
    linkLast(Erster, Letzter, std::move(eckpunkt));
  else
    linkAfter(Erster, Letzter, static_cast<TEckpunkt*>(nullptr), std::move(eckpunkt));
}

void TListeVonEckpunkten::EinfuegenNach(std::unique_ptr<TEckpunkt> eckpunkt, TEckpunkt* nach) {
  linkAfter(Erster, Letzter, nach, std::move(eckpunkt));
}

void TListeVonEckpunkten::Entfernen(TEckpunkt* eckpunkt) {
  // Unlinks only a corner that is in this list; the pointer that unlink returns is dropped, so the
  // corner is freed.
  for (TEckpunkt* e = Erster; e; e = e->Nachfolger) {
    if (e != eckpunkt) continue;
    unlink(Erster, Letzter, e);
    return;
  }
}

TEckpunkt* TListeVonEckpunkten::EckpunktBei(TPoint p) const {
  TEckpunkt* gefunden = nullptr;
  // Accepts a corner within 3 on both axes, a 7×7 box around p, and the last match in list order
  // wins. Example: for corners (10,10) and (12,12) and p=(11,11), (12,12) is returned.
  for (TEckpunkt* e = Erster; e; e = e->Nachfolger)
    if (std::abs(static_cast<long long>(e->X) - p.x) <= 3 &&
        std::abs(static_cast<long long>(e->Y) - p.y) <= 3)
      gefunden = e;
  return gefunden;
}

// --- TPfeil --------------------------------------------------------------------------------

TPfeil::TPfeil() = default;

TPfeil::TPfeil(TSymbol* quelle, TSymbolgroesse dicke, platform::gdi::DeviceContext* canvas,
               TPoint losesEnde)
    : TVisuellesObjekt(canvas, oaPfeil, dicke),
      Quelle(quelle),
      Eckpunkte(std::make_unique<TListeVonEckpunkten>()),
      ImAufbau(1),
      LosesEnde(losesEnde) {
  // Drawn at once with the inverting pen, so the first LosesEndeSetzen can erase it by drawing it
  // again.
  GummibandZeichnen();
}

TPfeil::~TPfeil() = default;

void TPfeil::Laden(TObjectStream& s) {
  TVisuellesObjekt::Laden(s);
  // The corner list is mandatory; an arrow without one counts as a damaged file.
  Eckpunkte = s.BesitzLesen<TListeVonEckpunkten>();
  if (!Eckpunkte) throw EDateiBeschaedigt();
}

void TPfeil::Speichern(TObjectStream& s) const {
  TVisuellesObjekt::Speichern(s);
  s.ObjektSchreiben(Eckpunkte.get());
}

void TPfeil::VerweiseLaden(TObjectStream& s) {
  // In the second pass the references resolve to objects read in the first.
  Quelle = s.VerweisLesen<TSymbol>();
  Ziel = s.VerweisLesen<TSymbol>();
  // A stored arrow always joins two symbols.
  if (!Quelle || !Ziel) throw EDateiBeschaedigt();
}

void TPfeil::VerweiseSpeichern(TObjectStream& s) const {
  s.ObjektSchreiben(Quelle);
  s.ObjektSchreiben(Ziel);
}

void TPfeil::VerbindungenLoesen(TListeVisuellerObjekte&) {
  // Removes this arrow from both symbols' lists; either end may be missing on an arrow that is
  // still being built.
  if (Quelle) Quelle->PfeilEntfernen(this);
  if (Ziel) Ziel->PfeilEntfernen(this);
}

std::optional<TPoint> TPfeil::Bezugspunkt() const {
  // Only a grabbed corner gives a reference point, so ObenLinks of a selection ignores arrows that
  // are moved as a whole.
  if (!GegriffenerEckpunkt) return std::nullopt;
  return GegriffenerEckpunkt->Punkt();
}

void TPfeil::EckpunktAnhaengen(TPoint p) {
  Eckpunkte->Einfuegen(std::make_unique<TEckpunkt>(p), true);
  // The loose end jumps onto the new corner.
  LosesEnde = p;
}

TPoint TPfeil::LetzterPunkt() const {
  if (Eckpunkte && Eckpunkte->Letzter) return Eckpunkte->Letzter->Punkt();
  // Without corners the last point is the source's centre, or the loose end when there is no
  // source.
  return Quelle ? Quelle->Mittelpunkt() : LosesEnde;
}

void TPfeil::ZielSetzen(TSymbol* ziel) {
  // Ends construction and needs Quelle set, since it is dereferenced.
  ImAufbau = 0;
  Ziel = ziel;
  Quelle->AusgangspfeilHinzufuegen(this);
  Ziel->EingangspfeilHinzufuegen(this);
}

// Geometry and drawing of the arrow.

namespace {

namespace gdi = platform::gdi;

gdi::Point Gdi(TPoint p) { return {p.x, p.y}; }

int Stiftbreite(std::uint8_t dicke) {
  // Clamps the thickness to the last entry of kPfeilstiftbreiten.
  return kPfeilstiftbreiten[std::min<std::size_t>(dicke, kPfeilstiftbreiten.size() - 1)];
}

long long Abstandsquadrat(TPoint a, TPoint b) {
  const long long dx = static_cast<long long>(a.x) - b.x, dy = static_cast<long long>(a.y) - b.y;
  return dx * dx + dy * dy;
}

// Nearest integer, ties to even.
int Gerundet(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// Finds the two base corners of the head at b, 11 back along lines at ±atan(0.5) to the segment
// a→b; s flips the offsets by the x direction of the segment. Example: for a=(0,0) and b=(10,0)
// the offsets are 11·cos(±0.4636)≈9.84→10 and 11·sin≈±4.92→±5, so with s=1 the corners are (0,-5)
// and (0,5).
std::pair<TPoint, TPoint> Spitzenpunkte(TPoint a, TPoint b) {
  // A vertical segment would divide by zero inside atan, so the head is built directly: 10 back
  // along y and 5 to each side.
  if (a.x == b.x) {
    const int s = Vorzeichen(static_cast<long long>(b.y) - a.y);
    return {{b.x - 5, b.y - 10 * s}, {b.x + 5, b.y - 10 * s}};
  }
  const double theta = std::atan((double(b.y) - a.y) / (double(b.x) - a.x));
  const double alpha = std::atan(0.5);
  const int s = Vorzeichen(static_cast<long long>(b.x) - a.x);
  return {{b.x - s * Gerundet(11 * std::cos(theta + alpha)),
           b.y - s * Gerundet(11 * std::sin(theta + alpha))},
          {b.x - s * Gerundet(11 * std::cos(theta - alpha)),
           b.y - s * Gerundet(11 * std::sin(theta - alpha))}};
}

std::vector<TPoint> TPfeil::Pfad() const {
  std::vector<TPoint> pfad;
  // The path is empty while the arrow lacks a source or a target, which is the case while it is
  // being built.
  if (!Quelle || !Ziel) return pfad;
  if (Eckpunkte && Eckpunkte->Erster) {
    // The exit point from the source is aimed at the first corner, then come all corners, then the
    // entry point into the target from the last corner.
    pfad.push_back(Quelle->Austrittspunkt(Eckpunkte->Erster->Punkt(), Ziel));
    for (const TEckpunkt* e = Eckpunkte->Erster; e; e = e->Nachfolger) pfad.push_back(e->Punkt());
    pfad.push_back(Ziel->Eintrittspunkt(Eckpunkte->Letzter->Punkt(), Quelle));
  } else {
    // Without corners, the entry point is first aimed from the source's centre, the exit point is
    // aimed at that entry, and the final entry is recomputed from the exit point, so both ends lie
    // on the symbols' borders.
    const TPoint c = Quelle->Mittelpunkt();
    const TPoint p = Ziel->Eintrittspunkt(c, Quelle);
    const TPoint s = Quelle->Austrittspunkt(p, Ziel);
    pfad.push_back(s);
    pfad.push_back(Ziel->Eintrittspunkt(s, Quelle));
  }
  return pfad;
}

void TPfeil::SpitzeZeichnen(TPoint a, TPoint b) {
  if (!Canvas) return;
  Canvas->moveTo(Gdi(a));
  Canvas->lineTo(Gdi(b));
  const auto [p1, p2] = Spitzenpunkte(a, b);
  Canvas->polygon({Gdi(b), Gdi(p1), Gdi(p2)});
}

void TPfeil::Zeichnen() {
  if (!Canvas) return;
  const std::vector<TPoint> pfad = Pfad();
  // Needs at least two points; an arrow still under construction draws nothing here.
  if (pfad.size() < 2) return;
  auto rop = Canvas->use(gdi::Rop2::CopyPen);
  auto stift = Canvas->use(gdi::Pen(gdi::PenStyle::Solid, Stiftbreite(Groesse),
                                    Markiert ? gdi::color::blue : gdi::color::black));
  auto pinsel = Canvas->use(gdi::Brush(gdi::color::black));
  std::vector<gdi::Point> linie;
  // The polyline leaves out the last point; SpitzeZeichnen draws the last segment together with
  // the filled head.
  for (std::size_t i = 0; i + 1 < pfad.size(); ++i) linie.push_back(Gdi(pfad[i]));
  Canvas->polyline(linie);
  SpitzeZeichnen(pfad[pfad.size() - 2], pfad.back());
}

void TPfeil::MarkierteFigurZeichnen(std::uint32_t farbe) {
  if (!Canvas) return;
  const std::vector<TPoint> pfad = Pfad();
  if (pfad.size() < 2) return;
  // NotXor inverts the pixels, so a second call with the same colour restores the picture;
  // highlight and outline rely on this.
  auto rop = Canvas->use(gdi::Rop2::NotXorPen);
  auto stift = Canvas->use(gdi::Pen(gdi::PenStyle::Solid, Stiftbreite(Groesse), farbe));
  auto pinsel = Canvas->use(gdi::Brush(farbe));
  std::vector<gdi::Point> linie;
  for (std::size_t i = 0; i + 1 < pfad.size(); ++i) linie.push_back(Gdi(pfad[i]));
  Canvas->polyline(linie);
  SpitzeZeichnen(pfad[pfad.size() - 2], pfad.back());
  // Draws a small square around each corner as a handle.
  for (const TEckpunkt* e = Eckpunkte ? Eckpunkte->Erster : nullptr; e; e = e->Nachfolger)
    Canvas->rectangle(e->X - 3, e->Y - 3, e->X + 3, e->Y + 3);
}

void TPfeil::HervorhebungZeichnen() { MarkierteFigurZeichnen(gdi::color::green); }

void TPfeil::Hervorheben() {
  // Draws only on a change of state, so the inverting draws stay paired and the mark is never
  // inverted twice.
  if (Hervorgehoben == 0) HervorhebungZeichnen();
  Hervorgehoben = 1;
}

void TPfeil::HervorhebungAufheben() {
  if (Hervorgehoben == 1) HervorhebungZeichnen();
  Hervorgehoben = 0;
}

void TPfeil::UmrissZeichnen() {
  // The flag keeps the gray draws paired: drawing the outline while it is already visible would
  // erase it.
  if (UmrissSichtbar != 0) return;
  MarkierteFigurZeichnen(gdi::color::gray);
  UmrissSichtbar = 1;
}

void TPfeil::UmrissLoeschen() {
  if (UmrissSichtbar != 1) return;
  // Drawing the same gray figure again removes it; callers run this before any corner moves, so
  // the old shape is the one erased.
  MarkierteFigurZeichnen(gdi::color::gray);
  UmrissSichtbar = 0;
}

void TPfeil::GummibandZeichnen() {
  if (!Canvas || !Quelle) return;
  auto rop = Canvas->use(gdi::Rop2::NotXorPen);
  auto stift = Canvas->use(gdi::Pen(gdi::PenStyle::Solid, Stiftbreite(Groesse), gdi::color::red));
  const TEckpunkt* erster = Eckpunkte ? Eckpunkte->Erster : nullptr;
  std::vector<gdi::Point> linie{
      Gdi(Quelle->Austrittspunkt(erster ? erster->Punkt() : LosesEnde, nullptr))};
  for (const TEckpunkt* e = erster; e; e = e->Nachfolger) linie.push_back(Gdi(e->Punkt()));
  linie.push_back(Gdi(LosesEnde));
  // Right after a click the loose end lies on the new corner; the band must then look as it
  // did before the click, so that drawing it again removes it.
  linie.erase(std::unique(linie.begin(), linie.end()), linie.end());
  Canvas->polyline(linie);
}

void TPfeil::LosesEndeSetzen(TPoint p) {
  // Erases the band at the old end, then draws it at the new one.
  GummibandZeichnen();
  LosesEnde = p;
  GummibandZeichnen();
}

bool TPfeil::Getroffen(TPoint p) const {
  const std::vector<TPoint> pfad = Pfad();
  for (std::size_t i = 0; i + 1 < pfad.size(); ++i)
    if (PunktNaheStrecke(p, pfad[i], pfad[i + 1], 4.0)) return true;
  return false;
}

bool TPfeil::SchneidetRechteck(const TRect& r) const {
  const std::vector<TPoint> pfad = Pfad();
  for (std::size_t i = 0; i + 1 < pfad.size(); ++i)
    if (StreckeSchneidetRechteck(pfad[i], pfad[i + 1], r)) return true;
  return false;
}

bool TPfeil::LiegtInRechteck(const TRect& r) const {
  // Only corners are tested, so an arrow without corners counts as lying inside any rectangle.
  for (const TEckpunkt* e = Eckpunkte ? Eckpunkte->Erster : nullptr; e; e = e->Nachfolger)
    if (e->X < r.left || e->X > r.right || e->Y < r.top || e->Y > r.bottom) return false;
  return true;
}

TRect TPfeil::Umgebungsrechteck() const {
  std::vector<TPoint> pfad = Pfad();
  // Without a full path the box shrinks to the single LetzterPunkt.
  if (pfad.empty()) pfad.push_back(LetzterPunkt());
  TRect r{pfad[0].x, pfad[0].y, pfad[0].x, pfad[0].y};
  for (const TPoint& p : pfad)
    r = {std::min(r.left, p.x), std::min(r.top, p.y), std::max(r.right, p.x),
         std::max(r.bottom, p.y)};
  return r;
}

void TPfeil::AmRasterAusrichten(int raster) {
  // A grid of 0 leaves the corners unchanged; only corners snap, while the ends follow the
  // symbols.
  if (raster == 0) return;
  for (TEckpunkt* e = Eckpunkte ? Eckpunkte->Erster : nullptr; e; e = e->Nachfolger) {
    e->X = Rasterwert(e->X, raster);
    e->Y = Rasterwert(e->Y, raster);
  }
}

void TPfeil::VerschiebenBeginnen(TPoint p) {
  // A corner within the 7×7 box around p is grabbed and moved alone; otherwise every corner moves.
  GegriffenerEckpunkt = Eckpunkte ? Eckpunkte->EckpunktBei(p) : nullptr;
  WirdVerschoben = 1;
  for (TEckpunkt* e = Eckpunkte ? Eckpunkte->Erster : nullptr; e; e = e->Nachfolger) {
    // The saved positions let VerschiebenAbbrechen restore the corners and VerschiebenBeenden
    // detect movement.
    e->MerkX = e->X;
    e->MerkY = e->Y;
  }
  UmrissZeichnen();
}

void TPfeil::Verschieben(int dx, int dy) {
  // The old outline is erased before the corners change and drawn again in the new place.
  UmrissLoeschen();
  if (GegriffenerEckpunkt) {
    GegriffenerEckpunkt->X += dx;
    GegriffenerEckpunkt->Y += dy;
  } else {
    for (TEckpunkt* e = Eckpunkte ? Eckpunkte->Erster : nullptr; e; e = e->Nachfolger) {
      e->X += dx;
      e->Y += dy;
    }
  }
  UmrissZeichnen();
}

void TPfeil::VerschiebenAbbrechen() {
  UmrissLoeschen();
  for (TEckpunkt* e = Eckpunkte ? Eckpunkte->Erster : nullptr; e; e = e->Nachfolger) {
    e->X = e->MerkX;
    e->Y = e->MerkY;
  }
  GegriffenerEckpunkt = nullptr;
  WirdVerschoben = 0;
}

bool TPfeil::VerschiebenBeenden() {
  UmrissLoeschen();
  auto bewegt = [](const TEckpunkt* e) { return e->X != e->MerkX || e->Y != e->MerkY; };
  bool ergebnis = false;
  if (GegriffenerEckpunkt) {
    // When a corner was grabbed, only that corner is compared.
    ergebnis = bewegt(GegriffenerEckpunkt);
  } else {
    for (const TEckpunkt* e = Eckpunkte ? Eckpunkte->Erster : nullptr; e; e = e->Nachfolger)
      ergebnis = ergebnis || bewegt(e);
  }
  GegriffenerEckpunkt = nullptr;
  WirdVerschoben = 0;
  return ergebnis;
}

void TPfeil::EckpunktEinfuegen(TPoint p) {
  if (!Eckpunkte) Eckpunkte = std::make_unique<TListeVonEckpunkten>();
  auto neu = std::make_unique<TEckpunkt>(p);
  TEckpunkt* erster = Eckpunkte->Erster;
  // Picks the insertion place. A point within 4 of the segment from the source's exit to the first
  // corner goes to the front; within 4 of a segment between corners, after that segment's start.
  // Anything else, including the last segment to the target and an arrow with no corners, is
  // appended.
  if (erster) {
    if (Quelle &&
        PunktNaheStrecke(p, Quelle->Austrittspunkt(erster->Punkt(), Ziel), erster->Punkt(), 4.0)) {
      Eckpunkte->Einfuegen(std::move(neu), false);
      return;
    }
    for (TEckpunkt* e = erster; e->Nachfolger; e = e->Nachfolger)
      if (PunktNaheStrecke(p, e->Punkt(), e->Nachfolger->Punkt(), 4.0)) {
        Eckpunkte->EinfuegenNach(std::move(neu), e);
        return;
      }
  }
  Eckpunkte->Einfuegen(std::move(neu), true);
}

void TPfeil::EckpunktLoeschen(TPoint p) {
  if (!Eckpunkte || !Eckpunkte->Erster) return;
  TEckpunkt* naechster = Eckpunkte->Erster;
  // Finds the corner nearest to p by squared distance, with no distance limit, and <= lets a later
  // corner win a tie. Example: for corners (0,0) and (10,0) and p=(5,0), both give 25, so (10,0)
  // is removed.
  for (TEckpunkt* e = naechster->Nachfolger; e; e = e->Nachfolger)
    if (Abstandsquadrat(e->Punkt(), p) <= Abstandsquadrat(naechster->Punkt(), p)) naechster = e;
  // Cleared before Entfernen frees the corner, so GegriffenerEckpunkt never points at a freed
  // corner.
  if (GegriffenerEckpunkt == naechster) GegriffenerEckpunkt = nullptr;
  Eckpunkte->Entfernen(naechster);
}

// --- TPfeilInListe -------------------------------------------------------------------------

void TPfeilInListe::Laden(TObjectStream& s) {
  Pfeil = s.VerweisLesen<TPfeil>();
  // A list entry must name an arrow; a null reference counts as damage.
  if (!Pfeil) throw EDateiBeschaedigt();
}

void TPfeilInListe::Speichern(TObjectStream& s) const { s.ObjektSchreiben(Pfeil); }

// --- TListeVonPfeilen ----------------------------------------------------------------------

TListeVonPfeilen::~TListeVonPfeilen() { Leeren(); }

void TListeVonPfeilen::Leeren() { unlinkAll(Erster, Letzter); }

void TListeVonPfeilen::Laden(TObjectStream& s) {
  // Entries are then read until nullptr and appended in stored order.
  Leeren();
  while (auto k = s.BesitzLesen<TPfeilInListe>()) linkLast(Erster, Letzter, std::move(k));
}

void TListeVonPfeilen::Speichern(TObjectStream& s) const {
  for (const TPfeilInListe* k = Erster; k; k = k->Nachfolger) s.ObjektSchreiben(k);
  s.ObjektSchreiben(nullptr);
}

void TListeVonPfeilen::Hinzufuegen(TPfeil* pfeil) {
  linkLast(Erster, Letzter, std::make_unique<TPfeilInListe>(pfeil));
}

void TListeVonPfeilen::Entfernen(TPfeil* pfeil) {
  unlinkIf(Erster, Letzter, [pfeil](const TPfeilInListe& k) { return k.Pfeil == pfeil; });
}

void TListeVonPfeilen::AlleLoeschen(TListeVisuellerObjekte& liste) {
  while (Erster) {
    TPfeil* p = Erster->Pfeil;
    // Every entry for the first arrow is removed before the diagram deletes that arrow, so the
    // list shrinks on each pass and the loop ends once it is empty.
    Entfernen(p);
    liste.Loeschen(p);
  }
}

bool TListeVonPfeilen::Enthaelt(const TPfeil* pfeil) const {
  for (const TPfeilInListe* k = Erster; k; k = k->Nachfolger)
    if (k->Pfeil == pfeil) return true;
  return false;
}

}  // namespace wirkon::core
