/*
 * Draws each symbol kind on its device context, lays out and measures the labels around it, and
 * computes the bounding rectangle and the points where arrows leave and enter. Each drawing method
 * returns early without a canvas. Otherwise it selects pen, brush and raster mode through a scoped
 * Zeichnung and draws the body from per-size offset tables. It closes that scope before drawing
 * the labels. Ort decides where a label may go by kind, label part and position code.
 * Beschriftungen measures each label with the cached platform font and places it.
 * RechteckMitBeschriftungen widens the body by those labels. Einflussregel, Ausflussregel and
 * Kreisregel move an arrow's far point onto an edge or circle.
 */
#include "wirkon/symbols/symbolzeichnen.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gdi/devicecontext.h"
#include "wirkon/symbols/ausloese.h"
#include "wirkon/symbols/funktion.h"
#include "wirkon/symbols/gdischrift.h"
#include "wirkon/symbols/konstant.h"
#include "wirkon/symbols/messwert.h"
#include "wirkon/symbols/sammelgr.h"
#include "wirkon/symbols/steuerwe.h"
#include "wirkon/symbols/textsymb.h"
#include "wirkon/symbols/veraende.h"
#include "wirkon/symbols/wertuebe.h"

namespace wirkon::symbols {

using namespace core;
namespace gdi = platform::gdi;

namespace {

// The label fonts of a diagram are few; building the platform font is not free.
const gdi::Font& Schrift(const TFont& font) {
  // The cache is searched linearly by TFont equality, so a font seen before is not built again.
  struct Eintrag {
    TFont schluessel;
    gdi::Font font;
  };
  static std::vector<Eintrag> cache;
  for (const Eintrag& e : cache)
    if (e.schluessel == font) return e.font;
  // When 32 fonts are cached, the oldest entry is dropped before the new one is appended, so the
  // cache never holds more than 32.
  if (cache.size() >= 32) cache.erase(cache.begin());
  cache.push_back({font, GdiSchrift(font)});
  return cache.back().font;
}

// A one-pixel image surface used to measure label text when a symbol has no canvas, so bounding
// rectangles can still be computed.
gdi::DeviceContext& Ersatzflaeche() {
  static QImage bild(1, 1, QImage::Format_RGB32);
  static gdi::DeviceContext dc(bild);
  return dc;
}

// Only a function quantity computed by slider counts. Every other kind answers false.
bool IstSchieber(const TSymbol& s) {
  auto* f = dynamic_cast<const TFunktionsGroesse*>(&s);
  return f && f->Berechnungsart == baSchieber;
}

enum class Teil { Name, Abgeleitet, Beschreibung };

// Where a label of tw x th goes, or nullopt when the kind does not draw that place.
std::optional<TPoint> Ort(const TSymbol& s, Teil teil, std::uint8_t ort, int tw, int th) {
  const int g = Stufe(s.Groesse);
  const int X = s.X, Y = s.Y, w = s.Breite, h = s.Hoehe;
  // mx and my centre a label of tw x th on the body. For example, X = 100, w = 40 and tw = 10 give
  // mx = 100 + 20 - 5 = 115.
  const int mx = X + w / 2 - tw / 2, my = Y + h / 2 - th / 2;
  // These are the five shared positions, each leaving a 2-pixel gap outside the body. An unknown
  // position code gives nullopt.
  auto gemeinsam = [&]() -> std::optional<TPoint> {
    switch (ort) {
      case boMitte:
        return TPoint{mx, my};
      case boLinks:
        return TPoint{X - tw - 2, my};
      case boOben:
        return TPoint{mx, Y - th - 2};
      case boRechts:
        return TPoint{X + w + 2, my};
      case boUnten:
        return TPoint{mx, Y + h + 2};
      default:
        return std::nullopt;
    }
  };
  switch (s.Art) {
    case oaFunktionsgroesse: {
      // A function quantity has no derived name, and its description is never placed in the
      // centre.
      if (teil == Teil::Abgeleitet || (teil == Teil::Beschreibung && ort == boMitte))
        return std::nullopt;
      const int L = kFunktionTeiler[g];
      const int hub = IstSchieber(s) ? kSchieberHub[g] : 0;
      switch (ort) {
        case boMitte:
          // The centred name is right-aligned 3 pixels left of the divider at X + L, so it sits
          // inside the left compartment.
          return TPoint{X + L - 3 - tw, my};
        case boOben:
          // For a slider, the upper position is raised by the slider lift so the label clears the
          // marks drawn above the box.
          return TPoint{X + L / 2 - tw / 2, Y - th - 2 - hub};
        case boUnten:
          return TPoint{X + L / 2 - tw / 2, Y + h + 2};
        default:
          return gemeinsam();
      }
    }
    case oaSammelgroesse:
      if (teil == Teil::Name) {
        // kx centres the name over the square at the right end, which is h wide and starts at X +
        // w - h.
        const int kx = X + w - h / 2 - tw / 2;
        switch (ort) {
          case boMitte:
            return TPoint{X + w - h + kSammelNameEinzug[g], my};
          case boOben:
            return TPoint{kx, Y - th - 2};
          case boUnten:
            return TPoint{kx, Y + h + 2};
          case boRechts:
            return gemeinsam();
          default:
            return std::nullopt;
        }
      }
      if (teil == Teil::Abgeleitet) {
        // zx centres the rate name over the part left of that square, which is w - h wide.
        const int zx = X + (w - h) / 2 - tw / 2;
        switch (ort) {
          case boMitte:
            return TPoint{X + w - h - 2 - tw, my};
          case boOben:
            return TPoint{zx, Y - th - 2};
          case boUnten:
            return TPoint{zx, Y + h + 2};
          case boLinks:
            return gemeinsam();
          default:
            return std::nullopt;
        }
      }
      // A stock's description may use any shared position except the centre.
      return ort == boMitte ? std::nullopt : gemeinsam();
    case oaVeraenderungsgroesse: {
      const int schritt = kVeraenderungSchritt[g];
      if (teil == Teil::Name) {
        const int anker = X + kVeraenderungNameAnker[g];
        // ny centres the name on the front square, which sits one step lower than the body's top.
        const int ny = Y + (h + schritt) / 2 - th / 2;
        switch (ort) {
          case boMitte:
            return TPoint{anker - tw, ny};
          case boLinks:
            return TPoint{X - tw - 2, ny};
          case boOben:
            return TPoint{anker - tw, Y - th - 2};
          case boUnten:
            return TPoint{X + kVeraenderungNameUntenAnker[g] - tw / 2, Y + h};
          default:
            return std::nullopt;
        }
      }
      if (teil == Teil::Abgeleitet) {
        const int ax = X + kVeraenderungAbleitungAnker[g];
        switch (ort) {
          case boMitte:
            return TPoint{ax, my};
          case boOben:
            return TPoint{ax, Y + schritt - th};
          case boRechts:
            return gemeinsam();
          case boUnten:
            return TPoint{ax, Y + h - schritt};
          default:
            return std::nullopt;
        }
      }
      return ort == boMitte ? std::nullopt : gemeinsam();
    }
    case oaWertuebernahme:
    case oaAusloeser:
      // A value takeover or trigger only carries a description, and never in the centre.
      if (teil != Teil::Beschreibung || ort == boMitte) return std::nullopt;
      return gemeinsam();
    case oaText:
      // Text symbols place nothing here, because TTextSymbol::Zeichnen draws their name itself.
      return std::nullopt;
    default:  // the constant, and the measured and control values
      if (teil == Teil::Abgeleitet || (teil == Teil::Beschreibung && ort == boMitte))
        return std::nullopt;
      return gemeinsam();
  }
}

std::string Nametext(const TSymbol& s, bool fuerRechteck) {
  // Without FormelZeigen only the name is shown. With it, function and rate quantities append
  // their formula. A rate is drawn with a bare "=" but measured for the bounding rectangle with "
  // = ".
  if (!s.FormelZeigen) return s.Name;
  if (s.Art == oaFunktionsgroesse) return s.Name + " = " + s.Formel;
  if (s.Art == oaVeraenderungsgroesse) return s.Name + (fuerRechteck ? " = " : "=") + s.Formel;
  return s.Name;
}

std::string Ableitungstext(const TSymbol& s, bool fuerRechteck) {
  // Only a stock shows its formula behind the derived name. Every other kind shows the derived
  // name alone.
  if (s.Art == oaSammelgroesse && s.FormelZeigen)
    return s.AbgeleiteterName + (fuerRechteck ? " = " : "=") + s.Formel;
  return s.AbgeleiteterName;
}

// Pen and brush of the common drawing setup, selected for the lifetime of the object.
struct Farben {
  gdi::ColorRef Stift;
  gdi::ColorRef Pinsel;
};

Farben Grundfarben(const TSymbol& s, gdi::ColorRef grund, bool grauAlsSchwarz = false) {
  // The pen defaults to the colour of the colour index and the brush to the kind's ground colour.
  // Own colours replace both, and a marked symbol always gets a blue brush.
  Farben f{Statusfarbe(s.Farbindex, grauAlsSchwarz), grund};
  if (s.EigeneFarben) {
    f.Pinsel = s.Hintergrundfarbe;
    f.Stift = s.Rahmenfarbe;
  }
  if (s.Markiert) f.Pinsel = gdi::color::blue;
  return f;
}

// Holds raster mode, a 2-pixel pen and the brush for the object's lifetime, so the block it lives
// in limits how long they stay selected.
class Zeichnung {
 public:
  Zeichnung(gdi::DeviceContext& dc, const Farben& f)
      : rop_(dc.use(gdi::Rop2::CopyPen)),
        stift_(dc.use(gdi::Pen(gdi::PenStyle::Solid, 2, f.Stift))),
        pinsel_(dc.use(gdi::Brush(f.Pinsel))) {}

 private:
  gdi::Selected<gdi::Rop2> rop_;
  gdi::Selected<gdi::Pen> stift_;
  gdi::Selected<gdi::Brush> pinsel_;
};

void BeschriftungenZeichnen(const TSymbol& s, gdi::DeviceContext& dc) {
  auto pinsel = dc.use(gdi::Brush::null());
  auto modus = dc.use(gdi::BkMode::Transparent);
  // Each label sets its own font colour, so the previous text colour is saved here and put back
  // after the loop.
  const gdi::ColorRef textfarbe = dc.textColor();
  for (const TBeschriftung& b : Beschriftungen(s, dc, false)) {
    auto font = dc.use(Schrift(*b.Schrift));
    dc.setTextColor(b.Schrift->Color);
    dc.textOut(b.Ort.x, b.Ort.y, QString::fromStdString(b.Text));
  }
  dc.setTextColor(textfarbe);
}

// Points given as offsets from the symbol's corner.
std::vector<gdi::Point> Versetzt(const TSymbol& s, std::initializer_list<gdi::Point> punkte) {
  std::vector<gdi::Point> v;
  v.reserve(punkte.size());
  for (const gdi::Point& p : punkte) v.push_back({s.X + p.x, s.Y + p.y});
  return v;
}

void Rechteck(gdi::DeviceContext& dc, const TSymbol& s, int l, int o, int r, int u) {
  dc.rectangle(s.X + l, s.Y + o, s.X + r, s.Y + u);
}

}  // namespace

std::uint32_t Statusfarbe(std::uint8_t farbindex, bool grauAlsSchwarz) {
  if (farbindex == 2 && grauAlsSchwarz) return gdi::color::black;
  return farbindex < kStatusfarben.size() ? kStatusfarben[farbindex] : kStatusfarben[0];
}

std::vector<TBeschriftung> Beschriftungen(const TSymbol& s, gdi::DeviceContext& dc,
                                          bool fuerRechteck) {
  std::vector<TBeschriftung> ergebnis;
  auto legen = [&](Teil teil, std::uint8_t ort, const TFont& font, auto text) {
    // A first probe with zero size skips places the kind does not draw, before any text is built
    // or measured.
    if (!Ort(s, teil, ort, 0, 0)) return;
    TBeschriftung b;
    b.Text = text();
    b.Schrift = &font;
    auto f = dc.use(Schrift(font));
    const gdi::Size ausdehnung = dc.getTextExtent(QString::fromStdString(b.Text));
    b.Breite = ausdehnung.cx;
    b.Hoehe = ausdehnung.cy;
    // This second call cannot give nullopt, because whether Ort draws a place depends only on
    // kind, part and position code, not on the text size.
    b.Ort = *Ort(s, teil, ort, b.Breite, b.Hoehe);
    ergebnis.push_back(std::move(b));
  };
  legen(Teil::Name, s.NamePosition, s.NameFont, [&] { return Nametext(s, fuerRechteck); });
  legen(Teil::Abgeleitet, s.AbgeleiteterNamePosition, s.AbgeleiteterNameFont,
        [&] { return Ableitungstext(s, fuerRechteck); });
  // Name and derived name are always offered to Ort. The description is offered only when it is
  // switched on and not empty.
  if (s.BeschreibungZeigen && !s.Beschreibung.empty())
    legen(Teil::Beschreibung, s.BeschreibungPosition, s.BeschreibungFont,
          [&] { return s.Beschreibung; });
  return ergebnis;
}

TRect RechteckMitBeschriftungen(const TSymbol& s) {
  TRect r{s.X, s.Y, s.X + s.Breite, s.Y + s.Hoehe};
  // For a slider, the top is raised by the slider lift so the marks above the function box are
  // included.
  if (IstSchieber(s)) r.top -= kSchieberHub[Stufe(s.Groesse)];
  // Without a canvas, measuring falls back to the one-pixel surface, so the result does not depend
  // on a window existing.
  gdi::DeviceContext& dc = s.Canvas ? *s.Canvas : Ersatzflaeche();
  for (const TBeschriftung& b : Beschriftungen(s, dc, true))
    r = {std::min(r.left, b.Ort.x), std::min(r.top, b.Ort.y), std::max(r.right, b.Ort.x + b.Breite),
         std::max(r.bottom, b.Ort.y + b.Hoehe)};
  return r;
}

// For an entering arrow: left of x, the point lands on the left edge with p.y clamped to [t, b].
// Between x and r, it lands on the top or bottom edge at p.x, chosen by p.y against the centre c.
// Beyond r, it lands on the corner. With x = 0, r = 20, t = 10, b = 30, c = 20: (-5, 50) gives (0,
// 30), (10, 5) gives (10, 10) and (40, 25) gives (20, 30).
TPoint Einflussregel(TPoint p, int x, int r, int t, int b, int c) {
  const int seite = p.y <= c ? t : b;
  if (p.x <= x) return {x, std::clamp(p.y, t, b)};
  if (p.x <= r) return {p.x, seite};
  return {r, seite};
}

// This mirrors Einflussregel. Left of l, the point lands on the corner (l, side). Between l and
// rechts, it lands on the top or bottom edge at p.x. Beyond rechts, it lands on the right edge
// with p.y clamped to [t, b].
TPoint Ausflussregel(TPoint p, int l, int rechts, int t, int b, int c) {
  const int seite = p.y <= c ? t : b;
  if (p.x <= l) return {l, seite};
  if (p.x <= rechts) return {p.x, seite};
  return {rechts, std::clamp(p.y, t, b)};
}

// Scales the direction from the centre to p onto the radius. A point 3 right and 4 below the
// centre, with radius 10, gives the centre plus (6, 8).
TPoint Kreisregel(TPoint p, TPoint mitte, int radius) {
  const double dx = double(p.x) - mitte.x, dy = double(p.y) - mitte.y;
  // A point exactly on the centre has no direction, so the result is half the radius above the
  // centre.
  if (dx == 0 && dy == 0) return {mitte.x, mitte.y - radius / 2};
  const double d = std::sqrt(dx * dx + dy * dy);
  return {mitte.x + static_cast<int>(std::nearbyint(radius * dx / d)),
          mitte.y + static_cast<int>(std::nearbyint(radius * dy / d))};
}

// --- constant ------------------------------------------------------------------------------

void TKonstante::Zeichnen() {
  if (!Canvas) return;
  {
    // A constant whose start value is a slider gets a silver ground. The ellipse is drawn inside
    // the scope so the selections are restored before the labels.
    Zeichnung z(*Canvas,
                Grundfarben(*this, Wertart == waSchieber ? gdi::color::silver : gdi::color::white));
    Canvas->ellipse(X, Y, X + Breite, Y + Hoehe);
  }
  BeschriftungenZeichnen(*this, *Canvas);
}

TRect TKonstante::Umgebungsrechteck() const { return RechteckMitBeschriftungen(*this); }

TPoint TKonstante::Austrittspunkt(TPoint p, const TSymbol*) const {
  // Arrows leave a constant from its circle towards the other point but enter at its centre.
  return Kreisregel(p, Mittelpunkt(), kKonstantenradius[Stufe(Groesse)]);
}

TPoint TKonstante::Eintrittspunkt(TPoint, const TSymbol*) const { return Mittelpunkt(); }

// --- function quantity ---------------------------------------------------------------------

void TFunktionsGroesse::Zeichnen() {
  if (!Canvas) return;
  gdi::DeviceContext& dc = *Canvas;
  const int g = Stufe(Groesse);
  {
    const Farben f = Grundfarben(*this, gdi::color::white);
    Zeichnung z(dc, f);
    dc.rectangle(X, Y, X + Breite, Y + Hoehe);
    // The divider L splits off the left compartment, which holds the name and takes the incoming
    // arrows.
    const int L = kFunktionTeiler[g];
    dc.moveTo(X + L, Y);
    dc.lineTo(X + L, Y + Hoehe - 1);
    if (Berechnungsart == baSchieber) {
      // The slider marks use a 1-pixel pen. Their offsets have negative y, so they are drawn above
      // the box.
      auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, f.Stift));
      static const std::vector<gdi::Point> marken[3] = {{{3, -5}, {1, -3}, {33, -3}, {30, -6}},
                                                        {{6, -6}, {3, -3}, {55, -3}, {51, -7}},
                                                        {{11, -7}, {7, -3}, {75, -3}, {70, -8}}};
      std::vector<gdi::Point> linie;
      for (const gdi::Point& p : marken[g]) linie.push_back({X + p.x, Y + p.y});
      dc.polyline(linie);
    }
  }
  BeschriftungenZeichnen(*this, dc);
}

TRect TFunktionsGroesse::Umgebungsrechteck() const { return RechteckMitBeschriftungen(*this); }

TPoint TFunktionsGroesse::Austrittspunkt(TPoint p, const TSymbol*) const {
  const int c = Y + Hoehe / 2;
  // Arrows leave from the right edge. A point left of that edge gets the top or bottom right
  // corner, depending on its half. A point beyond the edge gets the edge at p.y clamped to the box
  // height.
  if (p.x < X + Breite) return {X + Breite, p.y <= c ? Y : Y + Hoehe};
  return {X + Breite, std::clamp(p.y, Y, Y + Hoehe)};
}

TPoint TFunktionsGroesse::Eintrittspunkt(TPoint p, const TSymbol*) const {
  return Einflussregel(p, X, X + kFunktionTeiler[Stufe(Groesse)], Y, Y + Hoehe, Y + Hoehe / 2);
}

// --- stock ---------------------------------------------------------------------------------

namespace {
// The pentagon's band, where arrows other than a takeover's enter.
constexpr std::array<std::array<int, 2>, 3> kSammelEinflussband = {{{9, 25}, {15, 41}, {20, 56}}};
}  // namespace

void TSammelGroesse::Zeichnen() {
  if (!Canvas) return;
  gdi::DeviceContext& dc = *Canvas;
  const int g = Stufe(Groesse);
  {
    Zeichnung z(dc,
                Grundfarben(*this, Wertart == waSchieber ? gdi::color::silver : gdi::color::white));
    // Draws the square at the right end, as wide as the body is high. Then, per size, it draws an
    // inner square and a pentagon pointing right from the left edge.
    dc.rectangle(X + Breite - Hoehe, Y, X + Breite, Y + Hoehe);
    switch (g) {
      case sgKlein:
        Rechteck(dc, *this, 36, 4, 62, 30);
        dc.polygon(Versetzt(*this, {{0, 9}, {0, 25}, {31, 25}, {39, 17}, {31, 9}}));
        break;
      case sgMittel:
        Rechteck(dc, *this, 60, 6, 104, 50);
        dc.polygon(Versetzt(*this, {{0, 15}, {0, 41}, {53, 41}, {66, 28}, {53, 15}}));
        break;
      default:
        Rechteck(dc, *this, 83, 7, 147, 71);
        dc.polygon(Versetzt(*this, {{0, 20}, {0, 56}, {75, 56}, {93, 38}, {75, 20}}));
        break;
    }
  }
  BeschriftungenZeichnen(*this, dc);
}

TRect TSammelGroesse::Umgebungsrechteck() const { return RechteckMitBeschriftungen(*this); }

TPoint TSammelGroesse::Austrittspunkt(TPoint p, const TSymbol*) const {
  // Outgoing arrows use the square's outline: its top or bottom edge, or its right side.
  return Ausflussregel(p, X + Breite - Hoehe, X + Breite, Y, Y + Hoehe, Y + Hoehe / 2);
}

TPoint TSammelGroesse::Eintrittspunkt(TPoint p, const TSymbol* anderes) const {
  const int c = Y + Hoehe / 2;
  // An arrow to or from a value takeover meets the square the same way an outgoing arrow does. Any
  // other arrow enters the pentagon's band left of the square. The small band is y 9 to 25,
  // matching the pentagon's points.
  if (anderes && anderes->Art == oaWertuebernahme)
    return Ausflussregel(p, X + Breite - Hoehe, X + Breite, Y, Y + Hoehe, c);
  const auto& band = kSammelEinflussband[Stufe(Groesse)];
  return Einflussregel(p, X, X + Breite - Hoehe, Y + band[0], Y + band[1], c);
}

void TSammelGroesse::AmRasterAusrichten(int raster) {
  // A grid of 0 turns snapping off. The reference point is Y less the size's offset, and it is
  // computed in long long so the subtraction cannot overflow.
  if (raster == 0) return;
  const int versatz = kSammelgroessenVersatz[Stufe(Groesse)];
  X = Rasterwert(X, raster);
  const long long bezug = static_cast<long long>(Y) - versatz;
  // Integer division truncates toward zero. For example, Y = 50, an offset of 9 and a grid of 10
  // give a reference of 41, then 40, so Y becomes 49.
  Y = static_cast<std::int32_t>(versatz + bezug / raster * raster);
}

// --- rate ----------------------------------------------------------------------------------

namespace {
// Side length of the back and front squares for each size class.
constexpr std::array<int, 3> kVeraenderungQuadrat = {32, 48, 74};
// Towards a value takeover: right limit of the squares.
constexpr std::array<int, 3> kVeraenderungQuadratgrenze = {0, 45, 64};
// The output box: left limit and band.
constexpr std::array<int, 3> kVeraenderungKastenLinks = {44, 69, 105};
constexpr std::array<std::array<int, 2>, 3> kVeraenderungKastenband = {
    {{12, 28}, {18, 42}, {24, 62}}};
// The front square's band, where arrows other than a takeover's enter.
constexpr std::array<std::array<int, 2>, 3> kVeraenderungEinflussband = {
    {{6, 38}, {9, 57}, {12, 86}}};
}  // namespace

void TVeraenderungsGroesse::Zeichnen() {
  if (!Canvas) return;
  gdi::DeviceContext& dc = *Canvas;
  const int g = Stufe(Groesse);
  const int s = kVeraenderungSchritt[g], q = kVeraenderungQuadrat[g];
  {
    Zeichnung z(dc, Grundfarben(*this, gdi::color::white));
    {
      // The back square is drawn first, in silver, or gray when marked, with a brush limited to
      // this block. The front square is then drawn over it with the common brush.
      auto hinten = dc.use(gdi::Brush(Markiert ? gdi::color::gray : gdi::color::silver));
      Rechteck(dc, *this, s, 0, s + q, q);
    }
    Rechteck(dc, *this, 0, s, q, s + q);
    auto linie = [&](int x1, int y1, int x2, int y2) {
      dc.moveTo(X + x1, Y + y1);
      dc.lineTo(X + x2, Y + y2);
    };
    // Per size, draws the output box and the two lines joining the front square to it.
    switch (g) {
      case sgKlein:
        Rechteck(dc, *this, 44, 12, 70, 28);
        linie(32, 12, 44, 17);
        linie(38, 24, 44, 21);
        break;
      case sgMittel:
        Rechteck(dc, *this, 69, 18, 105, 42);
        linie(48, 18, 69, 26);
        linie(57, 39, 69, 34);
        break;
      default:
        Rechteck(dc, *this, 105, 24, 161, 65);
        linie(74, 27, 105, 36);
        linie(86, 56, 105, 46);
        break;
    }
  }
  BeschriftungenZeichnen(*this, dc);
}

TRect TVeraenderungsGroesse::Umgebungsrechteck() const { return RechteckMitBeschriftungen(*this); }

TPoint TVeraenderungsGroesse::Austrittspunkt(TPoint p, const TSymbol* anderes) const {
  const int g = Stufe(Groesse);
  // Towards a value takeover, the arrow leaves from the squares using the entry rule. For the
  // small size the limit is 0, so any point right of X lands on the corner (X, side).
  if (anderes && anderes->Art == oaWertuebernahme)
    return Einflussregel(p, X, X + kVeraenderungQuadratgrenze[g], Y, Y + Hoehe,
                         Y + (Hoehe - kVeraenderungSchritt[g]) / 2);
  const auto& band = kVeraenderungKastenband[g];
  // Otherwise the arrow leaves from the output box. Its band matches the box drawn, for example x
  // from 44 and y 12 to 28 in the small size.
  return Ausflussregel(p, X + kVeraenderungKastenLinks[g], X + Breite, Y + band[0], Y + band[1],
                       Y + Hoehe / 2);
}

TPoint TVeraenderungsGroesse::Eintrittspunkt(TPoint p, const TSymbol* anderes) const {
  const int c = Y + Hoehe / 2;
  if (anderes && anderes->Art == oaWertuebernahme)
    return Ausflussregel(p, X + Breite - Hoehe, X + Breite, Y, Y + Hoehe, c);
  const auto& band = kVeraenderungEinflussband[Stufe(Groesse)];
  // An arrow that is not a takeover enters on the left part, within the band
  // kVeraenderungEinflussband gives for the size.
  return Einflussregel(p, X, X + Breite - Hoehe, Y + band[0], Y + band[1], c);
}

// --- value takeover ------------------------------------------------------------------------

void TWertUebernahme::Zeichnen() {
  if (!Canvas) return;
  gdi::DeviceContext& dc = *Canvas;
  {
    // With grauAlsSchwarz set, colour index 2 is drawn black on a value takeover's frame.
    Zeichnung z(dc, Grundfarben(*this, gdi::color::white, true));
    dc.rectangle(X, Y, X + Breite, Y + Hoehe);
    switch (Stufe(Groesse)) {
      case sgKlein:
        dc.polyline(Versetzt(*this, {{4, 13}, {8, 13}, {14, 7}}));
        dc.polyline(Versetzt(*this, {{14, 13}, {20, 13}}));
        dc.polyline(Versetzt(*this, {{15, 12}, {16, 12}}));
        dc.polyline(Versetzt(*this, {{15, 14}, {16, 14}}));
        break;
      case sgMittel:
        dc.polyline(Versetzt(*this, {{4, 22}, {15, 22}, {25, 12}}));
        dc.polyline(Versetzt(*this, {{24, 22}, {35, 22}}));
        dc.polyline(Versetzt(*this, {{25, 21}, {26, 21}}));
        dc.polyline(Versetzt(*this, {{25, 23}, {26, 23}}));
        break;
      default:
        dc.polyline(Versetzt(*this, {{4, 31}, {21, 31}, {35, 17}}));
        dc.polyline(Versetzt(*this, {{34, 31}, {51, 31}}));
        dc.polyline(Versetzt(*this, {{35, 30}, {36, 30}}));
        dc.polyline(Versetzt(*this, {{35, 32}, {36, 32}}));
        break;
    }
  }
  BeschriftungenZeichnen(*this, dc);
}

TRect TWertUebernahme::Umgebungsrechteck() const { return RechteckMitBeschriftungen(*this); }

// --- trigger -------------------------------------------------------------------------------

void TAusloeser::Zeichnen() {
  if (!Canvas) return;
  gdi::DeviceContext& dc = *Canvas;
  {
    const Farben f = Grundfarben(*this, gdi::color::white, true);
    Zeichnung z(dc, f);
    dc.rectangle(X, Y, X + Breite, Y + Hoehe);
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, f.Stift));
    // The trigger's inner cap is filled with the status colour, with colour index 2 drawn black as
    // well.
    auto kappe = dc.use(gdi::Brush(Statusfarbe(Farbindex, true)));
    switch (Stufe(Groesse)) {
      case sgKlein:
        Rechteck(dc, *this, 6, 4, 17, 19);
        break;
      case sgMittel:
        Rechteck(dc, *this, 9, 6, 30, 33);
        break;
      default:
        Rechteck(dc, *this, 11, 7, 44, 48);
        break;
    }
  }
  BeschriftungenZeichnen(*this, dc);
}

TRect TAusloeser::Umgebungsrechteck() const { return RechteckMitBeschriftungen(*this); }

// --- measured value ------------------------------------------------------------------------

void TMesswert::Zeichnen() {
  if (!Canvas) return;
  gdi::DeviceContext& dc = *Canvas;
  const int g = Stufe(Groesse);
  {
    const Farben f = Grundfarben(*this, gdi::color::white);
    Zeichnung z(dc, f);
    dc.rectangle(X, Y, X + Breite, Y + Hoehe);
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, g == sgKlein ? 1 : 2, f.Stift));
    auto linie = [&](int x1, int y1, int x2, int y2) {
      dc.moveTo(X + x1, Y + y1);
      dc.lineTo(X + x2, Y + y2);
    };
    // The three mechanical measuring kinds share a wheel icon made of a circle and a spoke.
    // Voltage and bit pattern share a dial. Any other kind draws only its box and the text.
    if (Messart == maZaehlrad || Messart == maSonar || Messart == maMaus) {
      static constexpr int rad[3][8] = {
          {10, 4, 20, 14, 11, 5, 4, 5}, {17, 6, 34, 23, 19, 8, 6, 8}, {24, 7, 49, 32, 28, 9, 7, 9}};
      const int* r = rad[g];
      dc.ellipse(X + r[0], Y + r[1], X + r[2], Y + r[3]);
      linie(r[4], r[5], r[6], r[7]);
    } else if (Messart == maSpannung || Messart == maBitmuster) {
      // baseline, dial box, needle
      static constexpr int skala[3][12] = {{4, 13, 20, 13, 7, 8, 17, 18, 12, 13, 5, 6},
                                           {6, 22, 34, 22, 13, 15, 27, 29, 20, 22, 9, 11},
                                           {7, 32, 49, 32, 18, 22, 38, 42, 28, 32, 13, 17}};
      const int* k = skala[g];
      linie(k[0], k[1], k[2], k[3]);
      // The needle's sector starts at the baseline's right end and ends at its left end.
      dc.pie(X + k[4], Y + k[5], X + k[6], Y + k[7], X + k[2], Y + k[3], X + k[0], Y + k[1]);
      linie(k[8], k[9], k[10], k[11]);
    }
  }
  {
    static constexpr int mitteX[] = {12, 20, 28}, oben[] = {14, 25, 36};
    // The font for the word is built per size and is bold except in the small size. It goes
    // through the cache, so it is built only once per size.
    TFont font;
    font.Name = std::string(kMesswertschriften[g].Name);
    font.SetSize(kMesswertschriften[g].Groesse);
    font.Style = g == sgKlein ? 0 : TFont::fsBold;
    auto schrift = dc.use(Schrift(font));
    auto pinsel = dc.use(gdi::Brush::null());
    auto modus = dc.use(gdi::BkMode::Transparent);
    // The text colour is the frame colour when own colours are set, otherwise the status colour.
    // The previous colour is put back after drawing.
    const gdi::ColorRef alt = dc.setTextColor(EigeneFarben ? Rahmenfarbe : Statusfarbe(Farbindex));
    const QString text = QStringLiteral("Mess");
    // The word is centred horizontally on mitteX for the size.
    dc.textOut(X + mitteX[g] - dc.getTextExtent(text).cx / 2, Y + oben[g], text);
    dc.setTextColor(alt);
  }
  BeschriftungenZeichnen(*this, dc);
}

TRect TMesswert::Umgebungsrechteck() const { return RechteckMitBeschriftungen(*this); }

// --- control value -------------------------------------------------------------------------

void TSteuerwert::Zeichnen() {
  if (!Canvas) return;
  gdi::DeviceContext& dc = *Canvas;
  const int g = Stufe(Groesse);
  {
    const Farben f = Grundfarben(*this, gdi::color::white);
    Zeichnung z(dc, f);
    dc.rectangle(X, Y, X + Breite, Y + Hoehe);
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, g == sgKlein ? 1 : 2, f.Stift));
    // base polygon (4 points), stem, disc
    static constexpr int lampe[3][16] = {
        {7, 16, 17, 16, 15, 12, 9, 12, 12, 14, 12, 7, 11, 6, 15, 10},
        {13, 28, 27, 28, 24, 20, 16, 20, 20, 24, 20, 13, 18, 11, 22, 15},
        {18, 38, 38, 38, 34, 28, 22, 28, 28, 33, 28, 18, 25, 15, 31, 21}};
    const int* l = lampe[g];
    // Draws the lamp from the per-size table: a four-point base, a stem and a disc filled with the
    // status colour.
    dc.polygon(Versetzt(*this, {{l[0], l[1]}, {l[2], l[3]}, {l[4], l[5]}, {l[6], l[7]}}));
    dc.moveTo(X + l[8], Y + l[9]);
    dc.lineTo(X + l[10], Y + l[11]);
    auto scheibe = dc.use(gdi::Brush(Statusfarbe(Farbindex)));
    dc.ellipse(X + l[12], Y + l[13], X + l[14], Y + l[15]);
  }
  BeschriftungenZeichnen(*this, dc);
}

TRect TSteuerwert::Umgebungsrechteck() const { return RechteckMitBeschriftungen(*this); }

// --- text ----------------------------------------------------------------------------------

void TTextSymbol::Zeichnen() {
  if (!Canvas) return;
  gdi::DeviceContext& dc = *Canvas;
  gdi::ColorRef grund = gdi::color::white;
  // A marked text gets a blue background, or navy when its font is itself blue, so the text still
  // stands out.
  if (Markiert) grund = NameFont.Color == gdi::color::blue ? gdi::color::navy : gdi::color::blue;
  auto font = dc.use(Schrift(NameFont));
  auto modus = dc.use(gdi::BkMode::Opaque);
  const gdi::ColorRef alterGrund = dc.setBkColor(grund);
  const gdi::ColorRef alteFarbe = dc.setTextColor(NameFont.Color);
  // A text symbol draws no body and no labels, only its name, opaque on that background.
  dc.textOut(X, Y, QString::fromStdString(Name));
  dc.setBkColor(alterGrund);
  dc.setTextColor(alteFarbe);
}

}  // namespace wirkon::symbols
