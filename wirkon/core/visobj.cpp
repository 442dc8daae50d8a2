/*
 * Implements the shared behaviour of diagram objects and of symbols: streaming, hit and rectangle
 * tests, hover and move feedback, and a symbol's arrow bookkeeping. Reading happens in two passes:
 * Laden reads a class's own fields, then VerweiseLaden reads the objects it points to. Each
 * Speichern writes the same fields in the same order as its Laden reads them. Feedback is drawn in
 * NotXorPen mode, so drawing a mark a second time at the same place removes it, and the move
 * methods rely on that. Operations that a kind must supply throw EAbstractError here.
 */
#include "wirkon/core/visobj.h"

#include <algorithm>

#include "platform/gdi/devicecontext.h"
#include "wirkon/core/listevisuellerobjekte.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/core/syntax.h"

namespace wirkon::core {

// --- TVisuellesObjekt ----------------------------------------------------------------------

TVisuellesObjekt::TVisuellesObjekt(platform::gdi::DeviceContext* canvas, TObjektart art,
                                   TSymbolgroesse groesse)
    : Groesse(groesse), Art(art), Canvas(canvas) {}

bool TVisuellesObjekt::ArtZulaessig(std::uint8_t art) const { return art <= kLetzteObjektart; }

void TVisuellesObjekt::Laden(TObjectStream& s) {
  // The three header bytes go into locals and are checked before any field is touched, so a
  // refused header leaves the object's fields as they were.
  std::uint8_t farbindex = s.ByteLesen();
  std::uint8_t groesse = s.ByteLesen();
  std::uint8_t art = s.ByteLesen();
  // Size and kind decide the object's shape and class; a file with others cannot have been
  // written by an editor. Any colour index loads: whoever draws maps unknown ones.
  if (groesse > kLetzteSymbolgroesse || !ArtZulaessig(art)) throw EDateiBeschaedigt();
  Farbindex = farbindex;
  Groesse = static_cast<TSymbolgroesse>(groesse);
  Art = static_cast<TObjektart>(art);
  // Only format versions 4 and 5 carry the colour fields; other versions reset them to the
  // defaults the create constructor leaves.
  if (s.Formatversion() == 4 || s.Formatversion() == 5) {
    EigeneFarben = s.ByteLesen();
    Hintergrundfarbe = s.UInt32Lesen();
    Rahmenfarbe = s.UInt32Lesen();
  } else {
    EigeneFarben = 0;
    Hintergrundfarbe = clWhite;
    Rahmenfarbe = clBlack;
  }
}

void TVisuellesObjekt::Speichern(TObjectStream& s) const {
  s.ByteSchreiben(Farbindex);
  s.ByteSchreiben(Groesse);
  s.ByteSchreiben(Art);
  // Must mirror Laden: writing the colour fields in any other version would shift every later
  // field for the reader.
  if (s.Formatversion() == 4 || s.Formatversion() == 5) {
    s.ByteSchreiben(EigeneFarben);
    s.UInt32Schreiben(Hintergrundfarbe);
    s.UInt32Schreiben(Rahmenfarbe);
  }
}

// The base points at no other objects, so its second pass reads and writes nothing.
void TVisuellesObjekt::VerweiseLaden(TObjectStream&) {}
void TVisuellesObjekt::VerweiseSpeichern(TObjectStream&) const {}
void TVisuellesObjekt::CanvasSetzen(platform::gdi::DeviceContext* canvas) { Canvas = canvas; }
void TVisuellesObjekt::GroesseSetzen(TSymbolgroesse groesse) { Groesse = groesse; }
void TVisuellesObjekt::Markieren() { Markiert = 1; }
void TVisuellesObjekt::MarkierungAufheben() { Markiert = 0; }
// The base has no grid reference point; TSymbol returns its Referenzpunkt.
std::optional<TPoint> TVisuellesObjekt::Bezugspunkt() const { return std::nullopt; }

void TVisuellesObjekt::VerbindungenLoesen(TListeVisuellerObjekte&) {
  // This and each operation below throw for a kind that does not override it, naming the operation
  // in the message.
  throw EAbstractError("VerbindungenLoesen");
}
std::string TVisuellesObjekt::Statustext() const { throw EAbstractError("Statustext"); }
bool TVisuellesObjekt::Getroffen(TPoint) const { throw EAbstractError("Getroffen"); }
void TVisuellesObjekt::Hervorheben() { throw EAbstractError("Hervorheben"); }
void TVisuellesObjekt::HervorhebungAufheben() { throw EAbstractError("HervorhebungAufheben"); }
void TVisuellesObjekt::Zeichnen() { throw EAbstractError("Zeichnen"); }
void TVisuellesObjekt::HervorhebungZeichnen() { throw EAbstractError("HervorhebungZeichnen"); }
void TVisuellesObjekt::VerschiebenBeginnen(TPoint) { throw EAbstractError("VerschiebenBeginnen"); }
void TVisuellesObjekt::Verschieben(int, int) { throw EAbstractError("Verschieben"); }
void TVisuellesObjekt::VerschiebenAbbrechen() { throw EAbstractError("VerschiebenAbbrechen"); }
bool TVisuellesObjekt::VerschiebenBeenden() { throw EAbstractError("VerschiebenBeenden"); }
void TVisuellesObjekt::UmrissLoeschen() { throw EAbstractError("UmrissLoeschen"); }
void TVisuellesObjekt::UmrissZeichnen() { throw EAbstractError("UmrissZeichnen"); }
bool TVisuellesObjekt::LiegtInRechteck(const TRect&) const {
  throw EAbstractError("LiegtInRechteck");
}
bool TVisuellesObjekt::SchneidetRechteck(const TRect&) const {
  throw EAbstractError("SchneidetRechteck");
}
TRect TVisuellesObjekt::Umgebungsrechteck() const { throw EAbstractError("Umgebungsrechteck"); }
void TVisuellesObjekt::AmRasterAusrichten(int) { throw EAbstractError("AmRasterAusrichten"); }

// --- TSymbol -------------------------------------------------------------------------------

TSymbol::TSymbol() = default;

TSymbol::TSymbol(platform::gdi::DeviceContext* canvas, TPoint position, TObjektart art,
                 TSymbolgroesse groesse)
    : TVisuellesObjekt(canvas, art, groesse),
      X(position.x),
      Y(position.y),
      Eingangspfeile(std::make_unique<TListeVonPfeilen>()),
      Ausgangspfeile(std::make_unique<TListeVonPfeilen>()),
      BeschreibungZeigen(1),
      Zustand(szNeu) {}

TSymbol::~TSymbol() = default;

bool TSymbol::ArtZulaessig(std::uint8_t art) const {
  return art <= kLetzteObjektart && art != oaPfeil && art != oaRahmen;
}

void TSymbol::Laden(TObjectStream& s) {
  TVisuellesObjekt::Laden(s);
  // Position and the remembered move start are stored at 16 bits per coordinate; values saved
  // outside that range come back wrapped.
  TPoint pos = PositionEntpacken(s.UInt32Lesen());
  TPoint merk = PositionEntpacken(s.UInt32Lesen());
  X = pos.x;
  Y = pos.y;
  MerkX = merk.x;
  MerkY = merk.y;
  // Breite and Hoehe are read as stored, not taken from the size table.
  Breite = s.Int16Lesen();
  Hoehe = s.Int16Lesen();
  Name = s.TextLesen();
  AbgeleiteterName = s.TextLesen();
  Beschreibung = s.TextLesen();
  BeschreibungZeigen = s.ByteLesen();
  NamePosition = s.ByteLesen();
  AbgeleiteterNamePosition = s.ByteLesen();
  BeschreibungPosition = s.ByteLesen();
  // The field order here is the file format, and Speichern writes exactly this sequence.
  NameFont = SchriftLesen(s);
  AbgeleiteterNameFont = SchriftLesen(s);
  BeschreibungFont = SchriftLesen(s);
  Formel = s.TextLesen();
  FormelZeigen = s.ByteLesen();
  Ausgeben = s.ByteLesen();
  AbgeleitetenAusgeben = s.ByteLesen();
  // Any state loads; an unknown one has no status text.
  Zustand = static_cast<TSymbolzustand>(s.ByteLesen());
}

void TSymbol::Speichern(TObjectStream& s) const {
  TVisuellesObjekt::Speichern(s);
  s.UInt32Schreiben(PositionPacken({X, Y}));
  s.UInt32Schreiben(PositionPacken({MerkX, MerkY}));
  s.Int16Schreiben(Breite);
  s.Int16Schreiben(Hoehe);
  s.TextSchreiben(Name);
  s.TextSchreiben(AbgeleiteterName);
  s.TextSchreiben(Beschreibung);
  s.ByteSchreiben(BeschreibungZeigen);
  s.ByteSchreiben(NamePosition);
  s.ByteSchreiben(AbgeleiteterNamePosition);
  s.ByteSchreiben(BeschreibungPosition);
  SchriftSchreiben(s, NameFont);
  SchriftSchreiben(s, AbgeleiteterNameFont);
  SchriftSchreiben(s, BeschreibungFont);
  s.TextSchreiben(Formel);
  s.ByteSchreiben(FormelZeigen);
  s.ByteSchreiben(Ausgeben);
  s.ByteSchreiben(AbgeleitetenAusgeben);
  // Verzoegerungsstufe and the transient flags are not written, and Laden leaves them as they are.
  s.ByteSchreiben(Zustand);
}

void TSymbol::VerweiseLaden(TObjectStream& s) {
  // Both lists are required. They are read first and only then assigned, so a missing one throws
  // while the symbol keeps its current lists.
  auto ein = s.BesitzLesen<TListeVonPfeilen>();
  auto aus = s.BesitzLesen<TListeVonPfeilen>();
  if (!ein || !aus) throw EDateiBeschaedigt();
  Eingangspfeile = std::move(ein);
  Ausgangspfeile = std::move(aus);
}

void TSymbol::VerweiseSpeichern(TObjectStream& s) const {
  s.ObjektSchreiben(Eingangspfeile.get());
  s.ObjektSchreiben(Ausgangspfeile.get());
}

template <class F>
void TSymbol::FuerAllePfeile(F f) const {
  // Eingangspfeile comes first, then Ausgangspfeile. A symbol made by the empty constructor may
  // lack either list, and a missing list is skipped.
  for (const auto* liste : {Eingangspfeile.get(), Ausgangspfeile.get()})
    if (liste)
      for (TPfeilInListe* k = liste->Erster; k; k = k->Nachfolger) f(k->Pfeil);
}

void TSymbol::GroesseSetzen(TSymbolgroesse groesse) {
  Groesse = groesse;
  // Kinds without a table entry keep their old Breite and Hoehe, while Groesse still changes.
  if (auto m = Symbolgroesse(Art, groesse)) {
    Breite = m->Breite;
    Hoehe = m->Hoehe;
  }
}

void TSymbol::VerbindungenLoesen(TListeVisuellerObjekte& liste) {
  if (Eingangspfeile) Eingangspfeile->AlleLoeschen(liste);
  if (Ausgangspfeile) Ausgangspfeile->AlleLoeschen(liste);
}

bool TSymbol::Getroffen(TPoint p) const {
  // Edges count: with X 10 and Breite 20, x from 10 to 30 hits.
  return X <= p.x && p.x <= X + Breite && Y <= p.y && p.y <= Y + Hoehe;
}

// Integer halves truncate, so Breite 21 gives X + 10.
TPoint TSymbol::Mittelpunkt() const { return {X + Breite / 2, Y + Hoehe / 2}; }

TPoint TSymbol::Referenzpunkt() const {
  // The size index is held at kLetzteSymbolgroesse at most, since GroesseSetzen accepts any size
  // value.
  if (Art == oaSammelgroesse)
    return {X, Y - kSammelgroessenVersatz[std::min<std::size_t>(Groesse, kLetzteSymbolgroesse)]};
  return {X, Y};
}

std::optional<TPoint> TSymbol::Bezugspunkt() const { return Referenzpunkt(); }

void TSymbol::Hervorheben() {
  // Drawing only on the change from 0 to 1 keeps the inverting mark from being drawn twice, which
  // would erase it.
  if (Hervorgehoben == 0) HervorhebungZeichnen();
  Hervorgehoben = 1;
}

void TSymbol::HervorhebungAufheben() {
  // Likewise, the mark is drawn again only when it is shown, which removes it.
  if (Hervorgehoben == 1) HervorhebungZeichnen();
  Hervorgehoben = 0;
}

void TSymbol::HervorhebungZeichnen() {
  if (!Canvas) return;
  namespace gdi = platform::gdi;
  auto rop = Canvas->use(gdi::Rop2::NotXorPen);
  auto stift = Canvas->use(gdi::Pen(gdi::PenStyle::Solid, 2, gdi::color::purple));
  // A 2-pixel frame just outside the symbol box, from X-2 to X+Breite+1.
  const int l = X - 2, o = Y - 2, r = X + Breite + 1, u = Y + Hoehe + 1;
  Canvas->polyline({{l, o}, {r, o}, {r, u}, {l, u}, {l, o}});
}

void TSymbol::UmrissZeichnen() {
  if (!Canvas) return;
  namespace gdi = platform::gdi;
  auto rop = Canvas->use(gdi::Rop2::NotXorPen);
  auto stift = Canvas->use(gdi::Pen(gdi::PenStyle::Solid, 1, gdi::color::gray));
  // One pixel up and to the left of the symbol box, from X-1 to X+Breite-1.
  const int l = X - 1, o = Y - 1, r = X + Breite - 1, u = Y + Hoehe - 1;
  Canvas->polyline({{l, o}, {r, o}, {r, u}, {l, u}, {l, o}});
}

// Drawing the inverting outline again removes it.
void TSymbol::UmrissLoeschen() { UmrissZeichnen(); }

void TSymbol::VerschiebenBeginnen(TPoint) {
  // MerkX and MerkY keep the start, so VerschiebenAbbrechen can restore it and VerschiebenBeenden
  // can tell whether anything moved.
  MerkX = X;
  MerkY = Y;
  WirdVerschoben = 1;
  UmrissZeichnen();
  // A selected arrow draws its own outline as part of the selection.
  FuerAllePfeile([](TPfeil* p) {
    if (!p->Markiert) p->UmrissZeichnen();
  });
}

void TSymbol::Verschieben(int dx, int dy) {
  // The old outlines of the symbol and its arrows are erased first, while X and Y still name the
  // place they were drawn, and are drawn again only after the move.
  UmrissLoeschen();
  FuerAllePfeile([](TPfeil* p) { p->UmrissLoeschen(); });
  X += dx;
  Y += dy;
  UmrissZeichnen();
  FuerAllePfeile([](TPfeil* p) { p->UmrissZeichnen(); });
}

void TSymbol::VerschiebenAbbrechen() {
  // Erases the outlines at the moved place, then restores the start; nothing is redrawn here.
  UmrissLoeschen();
  FuerAllePfeile([](TPfeil* p) { p->UmrissLoeschen(); });
  X = MerkX;
  Y = MerkY;
  WirdVerschoben = 0;
}

bool TSymbol::VerschiebenBeenden() {
  // Erases the outlines but keeps the new position; the result compares it with the start.
  UmrissLoeschen();
  FuerAllePfeile([](TPfeil* p) { p->UmrissLoeschen(); });
  WirdVerschoben = 0;
  return X != MerkX || Y != MerkY;
}

bool TSymbol::LiegtInRechteck(const TRect& r) const {
  // Uses the table size, not Breite and Hoehe, so a kind without a table entry counts as a point
  // at (X, Y).
  return RechteckInRechteck(SymbolRechteck({X, Y}, Art, Groesse), r);
}

bool TSymbol::SchneidetRechteck(const TRect& r) const {
  TRect n = Normalisiert(r);
  // Overlap with edges included: a symbol at X 10 with Breite 20 touches a rectangle whose left is
  // 30.
  return X <= n.right && X + Breite >= n.left && Y <= n.bottom && Y + Hoehe >= n.top;
}

TRect TSymbol::Umgebungsrechteck() const { return {X, Y, X + Breite, Y + Hoehe}; }

void TSymbol::AmRasterAusrichten(int raster) {
  // Grid 0 leaves the position alone. Otherwise both coordinates truncate toward zero, so X -7
  // with grid 5 becomes -5.
  if (raster == 0) return;
  X = Rasterwert(X, raster);
  Y = Rasterwert(Y, raster);
}

// A plain symbol sends no arrows.
bool TSymbol::KannPfeilAussenden() const { return false; }

bool TSymbol::NimmtPfeilAn(const TSymbol& quelle) const {
  // Refuses a second arrow from the same source.
  if (Eingangspfeile)
    for (TPfeilInListe* k = Eingangspfeile->Erster; k; k = k->Nachfolger)
      if (k->Pfeil->Quelle == &quelle) return false;
  // Also refuses a value-takeover source whose first incoming arrow comes from this symbol, which
  // would close a loop of two arrows. Only the source's first entry is looked at.
  if (quelle.Art == oaWertuebernahme && quelle.Eingangspfeile && quelle.Eingangspfeile->Erster &&
      quelle.Eingangspfeile->Erster->Pfeil->Quelle == this)
    return false;
  return true;
}

TPoint TSymbol::Austrittspunkt(TPoint p, const TSymbol*) const {
  // Left of or on X gives the left edge, and right of X+Breite the right edge, with y held within
  // Y..Y+Hoehe; otherwise p's half picks top or bottom. Example with X 0, Y 0, Breite 40, Hoehe
  // 20: p (-10, 30) gives (0, 20), and p (15, 12) gives (15, 20).
  if (p.x <= X) return {X, std::clamp(p.y, Y, Y + Hoehe)};
  if (p.x > X + Breite) return {X + Breite, std::clamp(p.y, Y, Y + Hoehe)};
  return p.y > Y + Hoehe / 2 ? TPoint{p.x, Y + Hoehe} : TPoint{p.x, Y};
}

TPoint TSymbol::Eintrittspunkt(TPoint p, const TSymbol* anderes) const {
  // The qualified call keeps the rectangular rule here even when a kind overrides Austrittspunkt.
  return TSymbol::Austrittspunkt(p, anderes);
}

void TSymbol::EingangspfeilHinzufuegen(TPfeil* pfeil) {
  // A symbol from the empty constructor may have no list yet, so one is created on demand.
  if (!Eingangspfeile) Eingangspfeile = std::make_unique<TListeVonPfeilen>();
  Eingangspfeile->Hinzufuegen(pfeil);
}

void TSymbol::AusgangspfeilHinzufuegen(TPfeil* pfeil) {
  if (!Ausgangspfeile) Ausgangspfeile = std::make_unique<TListeVonPfeilen>();
  Ausgangspfeile->Hinzufuegen(pfeil);
}

void TSymbol::PfeilEntfernen(TPfeil* pfeil) {
  // Both lists are searched, as the arrow may appear in either.
  if (Eingangspfeile) Eingangspfeile->Entfernen(pfeil);
  if (Ausgangspfeile) Ausgangspfeile->Entfernen(pfeil);
}

void TSymbol::EigenschaftenBearbeiten(std::uint16_t, TVO_EinstellungsAenderung&) {
  throw EAbstractError("EigenschaftenBearbeiten");
}

void TSymbol::BezeichnerErsetzen(std::string_view alt, std::string_view neu,
                                 std::uint16_t versionswort) {
  // Qualified because the member's name hides the free function. From kVersionOhneSyntax on, this
  // replaces Formel with the version error text.
  wirkon::core::BezeichnerErsetzen(Formel, alt, neu, versionswort);
}

void VisobjKlassenRegistrieren() {
  // Registration lets a stream create these classes by name, so it must run before a diagram is
  // loaded.
  RegisterClass<TVisuellesObjekt>();
  RegisterClass<TSymbol>();
  RegisterClass<TListeVisuellerObjekte>();
  RegisterClass<TPfeilInListe>();
  RegisterClass<TListeVonPfeilen>();
  RegisterClass<TEckpunkt>();
  RegisterClass<TListeVonEckpunkten>();
  RegisterClass<TPfeil>();
}

}  // namespace wirkon::core
