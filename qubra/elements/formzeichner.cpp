/*
 * Draws each element shape into a device context from the vertices that the geometry functions
 * compute, and gives hit regions for the vector and wide-arrow shapes. Every drawing routine
 * checks its colours first, then selects scoped pens, brushes and fonts, and changes fill mode or
 * text attributes only until it returns. The shared pen comes from the globals `Stiftart` and
 * `Stiftbreite`, and a fill colour equal to `Transparentfarbe` selects a null brush. The text
 * routines and the big display measure what they write with the same context. The built-in picture
 * sizes sit in a table that is filled once when the program loads.
 */
#include "qubra/elements/formzeichner.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "qubra/elements/animationselement.h"
#include "qubra/elements/bitmapbilder.h"
#include "qubra/elements/elementfenster.h"

namespace qubra {

namespace gdi = platform::gdi;

// Index 0 stays empty so that a picture number from 1 to 30 indexes this table directly.
TBildmass Bitmapbildmasse[31];

// Clears entry 0 and copies entry i of `Bitmapgroessen` into slot i + 1; any slot beyond that
// table's size is left as it was.
void FormzeichnerZuruecksetzen() {
  Bitmapbildmasse[0] = TBildmass{};
  for (std::size_t i = 0; i < Bitmapgroessen.size(); ++i)
    Bitmapbildmasse[i + 1] = TBildmass{Bitmapgroessen[i].breite, Bitmapgroessen[i].hoehe};
}

namespace {
// The sizes hold from the start, before any reset.
const bool kBildmasseGefuellt = (FormzeichnerZuruecksetzen(), true);
}  // namespace

namespace {

// Copies the coordinates unchanged into the platform point type.
gdi::Point Punkt(TPunkt p) { return gdi::Point{p.x, p.y}; }

// Style numbers 0 to 5 map onto the platform pen styles by value; any other number, such as -1 or
// 6, gives a solid pen.
gdi::PenStyle Stilart(int art) {
  return art >= 0 && art <= 5 ? static_cast<gdi::PenStyle>(art) : gdi::PenStyle::Solid;
}

// The renderers' pen: `Stiftart`, `Stiftbreite`, the colour.
gdi::Pen Stift(TFarbe farbe) { return gdi::Pen(Stilart(Stiftart), Stiftbreite, farbe); }

// The transparent colour selects a null brush, so polygons and ellipses get only their outline.
gdi::Brush Pinsel(TFarbe fuellfarbe) {
  return fuellfarbe == Transparentfarbe ? gdi::Brush::null() : gdi::Brush(fuellfarbe);
}

// Copies the N vertices into platform points and draws them as one closed polygon with the
// selected pen and brush.
template <std::size_t N>
void Polygon(DC& dc, const std::array<TPunkt, N>& punkte) {
  std::array<gdi::Point, N> p;
  for (std::size_t i = 0; i < N; ++i) p[i] = Punkt(punkte[i]);
  dc.polygon(p);
}

// Text attributes kept as the caller had them.
struct Textzustand {
  // Saves the text colour, alignment and background mode when it is built; the destructor writes
  // all three back, even when drawing throws.
  explicit Textzustand(DC& d)
      : dc(d), farbe(d.textColor()), ausrichtung(d.textAlign()), modus(d.bkMode()) {}
  ~Textzustand() {
    dc.setTextColor(farbe);
    dc.setTextAlign(ausrichtung);
    dc.setBkMode(modus);
  }
  Textzustand(const Textzustand&) = delete;
  Textzustand& operator=(const Textzustand&) = delete;
  DC& dc;
  TFarbe farbe;
  unsigned ausrichtung;
  gdi::BkMode modus;
};

// Converts the string as UTF-8.
QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The Not raster mode inverts every pixel that the pen touches, which is why a second call with
// the same corners removes the outline. The guard keeps that mode only until the function returns.
void ZiehrahmenZeichnen(DC& dc, TPunkt a, TPunkt b) {
  auto rop = dc.use(gdi::Rop2::Not);
  dc.moveTo(a.x, a.y);
  dc.lineTo(a.x, b.y);
  dc.lineTo(b.x, b.y);
  dc.lineTo(b.x, a.y);
  dc.lineTo(a.x, a.y);
}

// The first call inverts the old band A-C back, and the second inverts the new band A-B.
void ZiehrahmenPaarZeichnen(DC& dc, TPunkt a, TPunkt b, TPunkt c) {
  ZiehrahmenZeichnen(dc, a, c);
  ZiehrahmenZeichnen(dc, a, b);
}

// The colour is checked before anything is selected, so a range error leaves the context
// untouched.
void LinieZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe farbe, std::int32_t breite) {
  FarbePruefen(farbe);
  auto stift = dc.use(gdi::Pen(Stilart(Stiftart), breite, farbe));
  dc.moveTo(Punkt(a));
  dc.lineTo(Punkt(b));
}

// `breite` only chooses between the null pen and the shared pen; a line that is drawn has the
// width `Stiftbreite`.
void VektorZeichnen(DC& dc, TPunkt a, TPunkt b, std::int32_t breite, TFarbe farbe, bool fuss,
                    bool spitze) {
  FarbePruefen(farbe);
  const TVektorlinien l = Vektorlinien(a, b);
  const gdi::Pen pen =
      breite == 0 || Stiftbreite == 0 ? gdi::Pen(gdi::PenStyle::Null, 1, farbe) : Stift(farbe);
  auto stift = dc.use(pen);
  // When A = B the shaft is left out and only the foot bar and legs can appear.
  if (!(a == b)) {
    dc.moveTo(Punkt(a));
    dc.lineTo(Punkt(b));
  }
  if (fuss) {
    dc.moveTo(Punkt(l.fuss.von));
    dc.lineTo(Punkt(l.fuss.bis));
  }
  // Each leg runs from its outer end to B itself, so both legs meet exactly at the tip.
  if (spitze) {
    dc.moveTo(Punkt(l.bein1.von));
    dc.lineTo(Punkt(b));
    dc.moveTo(Punkt(l.bein2.von));
    dc.lineTo(Punkt(b));
  }
}

// The outline is drawn with unrounded directions; the hit region uses rounded ones.
void DoppelvektorZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe fuellfarbe, TFarbe linienfarbe) {
  FarbePruefen(fuellfarbe);
  FarbePruefen(linienfarbe);
  const auto punkte = Doppelvektorpunkte(a, b, false);
  auto stift = dc.use(Stift(linienfarbe));
  auto pinsel = dc.use(Pinsel(fuellfarbe));
  // Winding fill makes overlapping parts of the outline fill completely, the same rule
  // Polygonregion uses. The previous mode is restored after the polygon.
  const gdi::PolyFillMode vorher = dc.setPolyFillMode(gdi::PolyFillMode::Winding);
  Polygon(dc, punkte);
  dc.setPolyFillMode(vorher);
}

// Connects the spring's points with one polyline.
void FederZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe farbe, std::int32_t windungen,
                   std::int32_t halbbreite) {
  FarbePruefen(farbe);
  auto stift = dc.use(Stift(farbe));
  bool erster = true;
  // The first point the path delivers, which is A, only moves the pen; each later point adds a
  // segment from the one before.
  Federpfad(a, b, windungen, halbbreite, [&](TPunkt p) {
    if (erster)
      dc.moveTo(Punkt(p));
    else
      dc.lineTo(Punkt(p));
    erster = false;
  });
}

void RechteckketteZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe fuellfarbe, TFarbe linienfarbe,
                           R48 versatzX, R48 versatzY, std::int32_t gliederanzahl,
                           std::int32_t gliedlaenge, std::int32_t gliedbreite) {
  FarbePruefen(fuellfarbe);
  FarbePruefen(linienfarbe);
  // When A = B nothing is drawn at all, although both colours were already checked.
  if (a == b) return;
  auto stift = dc.use(Stift(linienfarbe));
  auto pinsel = dc.use(Pinsel(fuellfarbe));
  // The axis A-B is drawn first, so the filled links are painted over it.
  dc.moveTo(Punkt(a));
  dc.lineTo(Punkt(b));
  Kettengliederpfad(a, b, versatzX, versatzY, gliederanzahl, gliedlaenge, gliedbreite,
                    [&dc](const std::array<TPunkt, 4>& glied) { Polygon(dc, glied); });
}

void KreisZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe fuellfarbe, TFarbe linienfarbe) {
  FarbePruefen(fuellfarbe);
  FarbePruefen(linienfarbe);
  // The radius is the distance A-B rounded to whole pixels; for A = (0,0) and B = (3,4) the box is
  // (-5,-5) to (5,5).
  const TRechteck r = Kreisrechteck(a, Kreisradius(a, b));
  auto stift = dc.use(Stift(linienfarbe));
  auto pinsel = dc.use(Pinsel(fuellfarbe));
  dc.ellipse(r.left, r.top, r.right, r.bottom);
}

void BreitpfeilNeuZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe fuellfarbe, TFarbe linienfarbe,
                           bool drehpunktMitte, bool laengeFest, R48 laenge, R48 breite) {
  // This return comes before any colour check, so a zero width never raises the range error for a
  // negative colour.
  if (breite.wert() == 0) return;
  BreitpfeilZeichnen(dc, a, b, fuellfarbe, linienfarbe, drehpunktMitte,
                     BreitpfeilNeuLaenge(a, b, laengeFest, laenge), breite);
}

void BreitpfeilZeichnen(DC& dc, TPunkt a, TPunkt b, TFarbe fuellfarbe, TFarbe linienfarbe,
                        bool drehpunktMitte, R48 laenge, R48 breite) {
  FarbePruefen(fuellfarbe);
  FarbePruefen(linienfarbe);
  const auto punkte = Breitpfeilpunkte(a, b, drehpunktMitte, laenge, breite);
  auto stift = dc.use(Stift(linienfarbe));
  auto pinsel = dc.use(Pinsel(fuellfarbe));
  const gdi::PolyFillMode vorher = dc.setPolyFillMode(gdi::PolyFillMode::Winding);
  Polygon(dc, punkte);
  dc.setPolyFillMode(vorher);
}

// The face always uses the given `radius`, while B only sets the direction of the hand.
void UhrZeichnen(DC& dc, TPunkt a, TPunkt b, std::int32_t radius, TFarbe fuellfarbe,
                 TFarbe linienfarbe) {
  FarbePruefen(fuellfarbe);
  FarbePruefen(linienfarbe);
  const TRechteck r = Kreisrechteck(a, radius);
  const TUhrzeiger z = Uhrzeiger(a, b, radius);
  auto stift = dc.use(Stift(linienfarbe));
  {
    auto hohl = dc.use(gdi::Brush::null());
    dc.ellipse(r.left, r.top, r.right, r.bottom);
  }
  // The line case returns before any brush is selected.
  if (z.linie) {
    dc.moveTo(Punkt(z.strecke.von));
    dc.lineTo(Punkt(z.strecke.bis));
    return;
  }
  auto pinsel = dc.use(Pinsel(fuellfarbe));
  dc.pie(r.left, r.top, r.right, r.bottom, z.start.x, z.start.y, z.ende.x, z.ende.y);
}

// ---- Texts ----

std::uint32_t TextZeichnen(DC& dc, TPunkt p, const std::string& text, bool fett,
                           unsigned ausrichtung, std::int32_t hoehe, TFarbe farbe) {
  FarbePruefen(farbe);
  // The font guard is declared after the saved text state, so it is released first; the state then
  // restores colour, alignment and mode.
  Textzustand zustand(dc);
  auto schrift =
      dc.use(gdi::Font(QStringLiteral("Arial"), hoehe, fett ? gdi::fw::Bold : gdi::fw::Normal));
  dc.setTextAlign(ausrichtung);
  dc.setTextColor(farbe);
  // Buffered painting gets a transparent background; direct painting gets an opaque one.
  dc.setBkMode(GepuffertZeichnen() ? gdi::BkMode::Transparent : gdi::BkMode::Opaque);
  const QString t = Text(text);
  dc.textOut(p.x, p.y, t);
  const gdi::Size s = dc.getTextExtent(t);
  // Only the low 16 bits of each extent are kept, so a text 20 high and 300 wide returns 20 ×
  // 65536 + 300 = 1310 "H" = 0x0014012C.
  return (static_cast<std::uint32_t>(s.cy & 0xFFFF) << 16) |
         static_cast<std::uint32_t>(s.cx & 0xFFFF);
}

void UmrandetenTextZeichnen(DC& dc, TPunkt p, const std::string& text, bool fett,
                            unsigned ausrichtung, std::int32_t hoehe, TFarbe umrandung,
                            TFarbe textfarbe) {
  FarbePruefen(textfarbe);
  // Each offset is computed in 64 bits, so a P at the int32 edge raises the range error instead of
  // wrapping.
  const TPunkt rundum[4] = {{Koordinate(std::int64_t(p.x) - 1), p.y},
                            {Koordinate(std::int64_t(p.x) + 1), p.y},
                            {p.x, Koordinate(std::int64_t(p.y) - 1)},
                            {p.x, Koordinate(std::int64_t(p.y) + 1)}};
  // The outline colour is checked inside each TextZeichnen call. The centred text comes last, so
  // it covers the inner side of the four copies.
  for (const TPunkt& q : rundum) TextZeichnen(dc, q, text, fett, ausrichtung, hoehe, umrandung);
  TextZeichnen(dc, p, text, fett, ausrichtung, hoehe, textfarbe);
}

TPunkt AnzeigeTextZeichnen(DC& dc, TPunkt p1, TPunkt p2, gdi::Font& schrift,
                           const TAnzeigeeinstellungen& einstellungen, std::int32_t& textbreite,
                           TFarbe farbe, double wert) {
  FarbePruefen(farbe);
  // The font height is the vertical distance between P1 and P2, whichever of the two is higher.
  const std::int32_t hoehe = Koordinate(std::llabs(std::int64_t(p1.y) - p2.y));
  schrift = gdi::Font(QStringLiteral("COURIER NEW"), hoehe, gdi::fw::Bold);
  const TAnzeigezeile z = Anzeigezeile(einstellungen, wert);
  Textzustand zustand(dc);
  auto gewaehlt = dc.use(schrift);
  dc.setTextColor(farbe);
  dc.setTextAlign(gdi::ta::Left | gdi::ta::Top);
  // The number starts after the width of `vorspann` in this font, so ZahlZeichnen can later
  // rewrite only the number in place.
  const TPunkt zahl{Koordinate(std::int64_t(p1.x) + dc.getTextExtent(Text(z.vorspann)).cx), p1.y};
  const QString zeile = Text(z.zeile);
  textbreite = dc.getTextExtent(zeile).cx;
  dc.textOut(p1.x, p1.y, zeile);
  return zahl;
}

void ZahlZeichnen(DC& dc, TPunkt p, const TAnzeigeeinstellungen& einstellungen,
                  const gdi::Font& schrift, TFarbe farbe, double wert) {
  FarbePruefen(farbe);
  // The string is cut down to `Feldgroesse` characters but never padded; a 7-character number with
  // a field of 5 keeps its first 5 characters, and a negative field leaves nothing.
  std::string t = Zahlfeld(wert, einstellungen.Feldgroesse, einstellungen.Nachkommastellen);
  t.resize(
      std::clamp<std::size_t>(std::max<std::int16_t>(einstellungen.Feldgroesse, 0), 0, t.size()));
  Textzustand zustand(dc);
  auto gewaehlt = dc.use(schrift);
  dc.setTextColor(farbe);
  dc.setTextAlign(gdi::ta::Left | gdi::ta::Top);
  dc.textOut(p.x, p.y, Text(t));
}

// ---- Frames, pictures and glyphs ----

void InstrumentrahmenZeichnen(DC& dc, const TRechteck& r, TFarbe farbe, std::uint8_t modus) {
  FarbePruefen(farbe);
  const auto balken = Instrumentrahmenbalken(r);
  const auto ecken = Instrumentrahmenecken(r);
  // Mode 0 uses white for both pen and brush; any other mode draws black edges filled with the
  // colour.
  const bool loeschen = modus == 0;
  auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, loeschen ? FarbeWeiss : FarbeSchwarz));
  auto pinsel = dc.use(gdi::Brush(loeschen ? FarbeWeiss : farbe));
  for (const TRechteck& b : balken) dc.rectangle(b.left, b.top, b.right, b.bottom);
  for (const auto& ecke : ecken) Polygon(dc, ecke);
}

void BitmapbildZeichnen(DC& dc, TPunkt p, std::int32_t nummer, const gdi::Bitmap& bild,
                        TElementfenster* fenster, bool zeichnen) {
  // The check comes before the table is read, so the table index always stays within 1 to 30.
  if (nummer < 1 || nummer > 30) throw ERangeError("Fehler bei Bereichsprüfung");
  const TBildmass m = Bitmapbildmasse[nummer];
  // The edges are checked for int32, so a picture whose far edge would pass the int32 limit raises
  // the range error instead of drawing.
  const std::int32_t rechts = Koordinate(std::int64_t(p.x) + m.Breite);
  const std::int32_t unten = Koordinate(std::int64_t(p.y) + m.Hoehe);
  if (zeichnen) {
    dc.transparentStretchBlt(p.x, p.y, rechts - p.x, unten - p.y, bild.image(), 0, 0, m.Breite,
                             m.Hoehe, FarbeWeiss);
    return;
  }
  // Erasing paints white through the window's canvas, not through `dc`. It does nothing while
  // painting is buffered or when there is no window.
  if (GepuffertZeichnen() || !fenster) return;
  if (const auto leinwand = fenster->Leinwand())
    leinwand->patBlt(p.x, p.y, rechts - p.x, unten - p.y, gdi::Rop3::Whiteness);
}

void BitmapTransparentKopieren(DC& dc, std::int32_t x, std::int32_t y, TFarbe schluessel,
                               const gdi::Bitmap& bild) {
  FarbePruefen(schluessel);
  // Width and height come from the bitmap itself, and the copy is unscaled.
  const std::int32_t rechts = Koordinate(std::int64_t(x) + bild.width());
  const std::int32_t unten = Koordinate(std::int64_t(y) + bild.height());
  dc.transparentStretchBlt(x, y, rechts - x, unten - y, bild.image(), 0, 0, bild.width(),
                           bild.height(), schluessel);
}

void FarbglyphSetzen(QAbstractButton* knopf, TFarbe farbe) {
  FarbePruefen(farbe);
  // A 2-pixel margin on each side is taken off the button size; a button 4 pixels or less in
  // either direction gets an empty icon.
  const int breite = knopf->width() - 4;
  const int hoehe = knopf->height() - 4;
  if (breite < 1 || hoehe < 1) {
    knopf->setIcon(QIcon());
    return;
  }
  // A glyph leaves out the colour of its bottom-left pixel, here the white ground; so white
  // itself is shown in the grey next to it.
  const TFarbe zeigen = farbe == FarbeWeiss ? Transparentfarbe : farbe;
  gdi::Bitmap bild(breite, hoehe, FarbeWeiss);
  {
    DC dc(bild);
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, zeigen));
    auto pinsel = dc.use(gdi::Brush(zeigen));
    // The original took the x extent from the height and the y extent from the width.
    dc.rectangle(2, 2, hoehe - 2, breite - 2);
  }
  // The image is converted to ARGB32 so that pixels can be made see-through. Every pixel with
  // exactly the colour of the bottom-left pixel becomes the fully transparent value 0.
  QImage glyph = bild.image().convertToFormat(QImage::Format_ARGB32);
  const QRgb grund = glyph.pixel(0, hoehe - 1);
  for (int y = 0; y < hoehe; ++y)
    for (int x = 0; x < breite; ++x)
      if (glyph.pixel(x, y) == grund) glyph.setPixel(x, y, 0);
  knopf->setIconSize(QSize(breite, hoehe));
  knopf->setIcon(QIcon(QPixmap::fromImage(glyph)));
}

// ---- Hit regions ----

gdi::Region VektorRegion(TPunkt a, TPunkt b, const gdi::Rect& grenze) {
  // With rounded directions, the same A and B always give the same region.
  const auto punkte = Doppelvektorpunkte(a, b, true);
  return Polygonregion(punkte.data(), punkte.size(), grenze);
}

gdi::Region BreitpfeilNeuRegion(TPunkt a, TPunkt b, bool drehpunktMitte, bool laengeFest,
                                R48 laenge, R48 breite, const gdi::Rect& grenze) {
  // A zero width gives an empty region.
  if (breite.wert() == 0) return {};
  return BreitpfeilRegion(a, b, drehpunktMitte, BreitpfeilNeuLaenge(a, b, laengeFest, laenge),
                          breite, grenze);
}

gdi::Region BreitpfeilRegion(TPunkt a, TPunkt b, bool drehpunktMitte, R48 laenge, R48 breite,
                             const gdi::Rect& grenze) {
  const auto punkte = Breitpfeilpunkte(a, b, drehpunktMitte, laenge, breite);
  return Polygonregion(punkte.data(), punkte.size(), grenze);
}

}  // namespace qubra
