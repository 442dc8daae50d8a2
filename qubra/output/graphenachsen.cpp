/*
 * Draws a graph element's axes on a TAchsenleinwand and keeps its limits. Each active curve that
 * shares no axis gets a vertical line with ticks and numbers, the last active curve also gets the
 * horizontal one, and then the coloured x and y names follow. Numbers come from a range rounded by
 * SkalenteilungBerechnen, which TeilungBerechnen splits into a count and a power-of-ten factor and
 * Teilwerte lists; the factor goes back to AchsenZeichnen as a "*10e" suffix on the names.
 * KurvenachseErmitteln borrows AchsenAnordnen to give a binding a curve's scale and origin.
 * Autoscaling rounds measured extremes with GrenzenRunden, stores them in the curve and rewrites
 * the variable's line of the working list.
 */
#include "qubra/output/graphenachsen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include <QString>

#include "platform/gdi/gdi.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/graphenfenster.h"

namespace qubra {

namespace gdi = platform::gdi;
using platform::Real48;
using Lang = long double;

namespace {

// Pixel offsets go through the stored number form: beyond 10^9 they become 32000.
std::int32_t Ganz(Lang x) { return std::isnan(x) ? 0 : ZahlAlsGanzzahl(static_cast<double>(x)); }

// Every pixel sum below goes through this, so an offset added to P1 is combined by
// KoordinateVersetzt rather than by plain int32 addition.
std::int32_t Plus(std::int32_t a, std::int32_t b) { return KoordinateVersetzt(a, b); }

// Fixed-point text with `nachkomma` decimals, "." whatever the locale.
std::string Festkomma(Lang v, int nachkomma, std::size_t mindestbreite) {
  // 512 bytes hold a fixed-point double with the two or six decimals these callers ask for. When
  // to_chars fails the text is empty and only the padding remains. Example: 3.14159 with 2
  // decimals and width 5 gives " 3.14".
  char puffer[512];
  const auto r = std::to_chars(puffer, puffer + sizeof puffer, static_cast<double>(v),
                               std::chars_format::fixed, nachkomma);
  std::string t(puffer, r.ec == std::errc() ? r.ptr : puffer);
  if (t.size() < mindestbreite) t.insert(0, mindestbreite - t.size(), ' ');
  return t;
}

// An axis number: at least 5 places with 2 decimals, trailing zeros and point dropped.
std::string Zahltext(Lang v) {
  // Example: 2.5 gives " 2.50" and then " 2.5"; 3 gives " 3.00", " 3." and " 3". The left padding
  // stays, so it is drawn and counted in the measured width.
  std::string t = Festkomma(v, 2, 5);
  if (t.find('.') != std::string::npos)
    while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t;
}

// Label span of a rounded range and the power of ten its numbers are divided by.
struct TSpanne {
  Lang spanne = 1;
  Lang faktor = 1;
};

// A span above 1000 is scaled down into 10..100, and a span below the threshold is scaled up to at
// least 10, with the power of ten counted in `faktor`. A zero span counts as 1; spans in between
// stay unrounded with factor 1. Example: 2500 becomes 250, then 25, with factor 100; 0.04 with
// threshold 0.1 becomes 40 with factor 0.001.
TSpanne SpanneBerechnen(Lang a, Lang b, Lang untereSchwelle) {
  TSpanne s;
  s.spanne = std::fabs(b - a);
  if (s.spanne == 0) s.spanne = 1;
  if (s.spanne > 1000) {
    while (s.spanne > 100) {
      s.spanne /= 10;
      s.faktor *= 10;
    }
    s.spanne = std::nearbyint(s.spanne);
  } else if (s.spanne < untereSchwelle) {
    while (s.spanne < 10) {
      s.spanne *= 10;
      s.faktor /= 10;
    }
    s.spanne = std::nearbyint(s.spanne);
  }
  return s;
}

// How one axis places its numbers.
struct TTeilungsregel {
  // The division count must stay below this; the callers allow one division per 25 (horizontal) or
  // 20 (vertical) pixels.
  std::int32_t hoechstzahl;  // m
  Lang untereSchwelle;
  // The first count tried; lower counts follow one by one down to 1.
  int startzahl;
  // The axis length in pixels, and the length from which at least four divisions are forced.
  std::int32_t ausdehnung, mindestausdehnung;
  // Added to the upper value so that a tick at the upper limit survives rounding.
  Lang endtoleranz;
};

// The rounded span and factor, the chosen division count and the limits it was computed from.
struct TTeilung {
  TSpanne spanne;
  int anzahl = 1;
  Lang a = 0, b = 0;
};

// Counting down from `startzahl`, takes the first count below `hoechstzahl` whose step is a whole
// multiple of 1/teiler (teiler is 100 for spans below 1, 10 up to 5, 1 above). Example: span 25
// with hoechstzahl 20 rejects 99..20 by the bound and 19..6 as uneven, so n = 5 with step 5.
TTeilung TeilungBerechnen(Lang a, Lang b, const TTeilungsregel& r) {
  TTeilung t;
  t.a = a;
  t.b = b;
  t.spanne = SpanneBerechnen(a, b, r.untereSchwelle);
  const Lang span = t.spanne.spanne;
  Lang teiler = 100;
  if (span >= 1) teiler = 10;
  if (span > 5) teiler = 1;
  auto glatt = [&](int n) {
    // The step times teiler, rounded by Ganz, is compared with the unrounded product; a gap under
    // 0.01 counts as whole.
    return std::fabs(Ganz(span * teiler / n) - span / n * teiler) < 0.01L;
  };
  int n = r.startzahl;
  while (n > 1 && !(n < r.hoechstzahl && glatt(n))) --n;
  // Long enough axes get at least four divisions. The exception is a range crossing zero (a < 0 <
  // b) whose count came out at 2 or less: it gets exactly two. At most ten are kept in any case.
  if (r.ausdehnung >= r.mindestausdehnung) {
    const bool kreuztNull = !(a >= 0 || b <= 0);
    if (!kreuztNull || n > 2)
      n = std::max(4, n);
    else
      n = 2;
  }
  t.anzahl = std::min(10, n);
  return t;
}

// The values v (already divided by the factor) that get a tick and a number.
std::vector<Lang> Teilwerte(const TTeilung& t, Lang toleranz) {
  // Values run from the lower limit over the factor, in steps of span/count, up to the upper limit
  // plus the tolerance, at most 1001 of them. Example: limits 0 and 25, factor 1 and five
  // divisions give 0, 5, 10, 15, 20, 25.
  std::vector<Lang> werte;
  const Lang f = t.spanne.faktor;
  const Lang start = std::min(t.a, t.b) / f;
  const Lang schritt = t.spanne.spanne / t.anzahl;
  const Lang ende = std::max(t.a / f, t.b / f) + toleranz;
  // Equal huge limits leave the span at 1, which such values cannot resolve: a step that no
  // longer changes the value ends the numbers.
  for (int i = 0; i <= 1000; ++i) {
    Lang v = start + i * schritt;
    if (!(v <= ende) || (i > 0 && v == start + (i - 1) * schritt)) break;
    // A value within a billionth of a step of zero becomes exactly 0, so its text is "0" and not
    // "-0".
    if (std::fabs(v) < schritt * 1e-9L) v = 0;
    werte.push_back(v);
  }
  return werte;
}

// Ticks and numbers of curve k; the factors of its horizontal and vertical numbers come back.
void AchseBeschriften(TGraphenfenster& g, TAchsenleinwand& l, int k, bool letzte, int seitencode,
                      Lang& fx, Lang& fy) {
  // One TAchsenlage serves both axes: first with the x limits and XPixel, then with the y limits
  // and YPixel. Only the last active curve labels the horizontal axis; for the others `fx` keeps
  // its value.
  const TGraphenzuweisung& z = g.Zuweisungen[k];
  TAchsenlage lage{g.P1,
                   g.P2,
                   z.YAchseX,
                   z.XAchseY,
                   z.XMin,
                   z.XMax,
                   [&g, k](double v) { return g.XPixel(k, v); },
                   z.Farbe};
  if (letzte) fx = RechtswertachseBeschriften(l, lage);
  lage.min = z.YMin;
  lage.max = z.YMax;
  lage.pixel = [&g, k](double v) { return g.YPixel(k, v); };
  fy = HochwertachseBeschriften(l, lage, seitencode);
}

std::string Anzeigename(const std::string& bezug) {
  // Names longer than 150 bytes are shown as five question marks.
  return bezug.size() > 150 ? std::string("?????") : bezug;
}

std::string Farbtext(TFarbe farbe, const std::string& name, Lang faktor) {
  // Builds the brace form that FarbtextAusgeben splits: the colour as a decimal number in braces,
  // then the name and the factor suffix. Example: colour 255, name "T" and factor 100 give
  // "{255}T*10e2".
  return "{" + std::to_string(farbe) + "}" + Anzeigename(name) + Faktorzusatz(faktor);
}

}  // namespace

// ---- Device context ----

TDcAchsenleinwand::TDcAchsenleinwand(gdi::DeviceContext& dc, const TGraphenfenster& graph)
    : TDcAchsenleinwand(dc, graph.Schrift.get(), graph.SchriftFett.get()) {}

// The fonts are held as raw pointers, so they must outlive the canvas; either may be null.
TDcAchsenleinwand::TDcAchsenleinwand(gdi::DeviceContext& dc, const gdi::Font* schrift,
                                     const gdi::Font* schriftFett)
    : dc_(dc), schrift_(schrift), schriftFett_(schriftFett) {}

void TDcAchsenleinwand::Linie(TPunkt von, TPunkt bis, TFarbe farbe) {
  auto stift = dc_.use(gdi::Pen(gdi::PenStyle::Solid, 1, farbe));
  dc_.moveTo(von.x, von.y);
  dc_.lineTo(bis.x, bis.y);
}

void TDcAchsenleinwand::Text(std::int32_t x, std::int32_t y, unsigned ausrichtung, TFarbe farbe,
                             bool fett, const std::string& text) {
  // Saves the text colour, alignment and background mode, draws with a transparent background so
  // that nothing covers the graph behind the text, then restores all three, leaving the DC's text
  // state as it was.
  const gdi::Font* schrift = fett ? schriftFett_ : schrift_;
  if (!schrift) return;
  auto gewaehlt = dc_.use(*schrift);
  const TFarbe vorher = dc_.setTextColor(farbe);
  const unsigned ausrichtungVorher = dc_.setTextAlign(ausrichtung);
  const gdi::BkMode modusVorher = dc_.setBkMode(gdi::BkMode::Transparent);
  dc_.textOut(x, y, QString::fromStdString(text));
  dc_.setBkMode(modusVorher);
  dc_.setTextAlign(ausrichtungVorher);
  dc_.setTextColor(vorher);
}

std::int32_t TDcAchsenleinwand::Textbreite(bool fett, const std::string& text) {
  // The width in the chosen font; without that font it is 0, which matches Text drawing nothing.
  const gdi::Font* schrift = fett ? schriftFett_ : schrift_;
  if (!schrift) return 0;
  auto gewaehlt = dc_.use(*schrift);
  return dc_.getTextExtent(QString::fromStdString(text)).cx;
}

// ---- Axes ----

void AchsenZeichnen(TGraphenfenster& g, gdi::DeviceContext& dc) {
  TDcAchsenleinwand leinwand(dc, g);
  AchsenZeichnen(g, leinwand);
}

void AchsenZeichnen(TGraphenfenster& g, TAchsenleinwand& l) {
  const std::int32_t w = g.Breite(), h = g.Hoehe();
  auto& zw = g.Zuweisungen;
  // The first pass finds the first and last active curves and whether any vertical axis lies
  // within 11 pixels of the right edge; in that case names near the edge move 30 pixels left. With
  // no active curve nothing is drawn.
  int letzte = 0, erste = 0;
  bool amRand = false;
  for (int k = 1; k <= Kurvenanzahl; ++k) {
    if (!zw[k].Aktiv) continue;
    letzte = k;
    if (!erste) erste = k;
    if (zw[k].YAchseX > w - 11) amRand = true;
  }
  if (!letzte) return;
  const std::int32_t randversatz = amRand ? 30 : 0;

  std::array<Lang, Kurvenanzahl + 1> fx, fy;
  // Factors start at 1, so a curve that labels no axis adds no suffix to its name.
  fx.fill(1);
  fy.fill(1);
  int aktive = 0, geteilt = 0;
  for (int k = 1; k <= Kurvenanzahl; ++k) {
    TGraphenzuweisung& z = zw[k];
    if (!z.Aktiv) continue;
    ++aktive;
    // A curve sharing an earlier curve's axis draws no line, ticks or numbers; its name is written
    // under that axis further below.
    if (g.GemeinsameAchse[k]) {
      ++geteilt;
      continue;
    }
    // The side of the vertical ticks is 2 for the first active curve, 0 for the second, and then 2
    // only for the third unshared one. Example: unshared curves 1 to 3 give 2, 0, 2; if curve 2
    // shares, curve 3 counts 3 active and 1 shared and gets 0.
    const int seitencode = aktive == 1 ? 2 : aktive == 2 ? 0 : (aktive - geteilt == 3 ? 2 : 0);
    // Only the last active curve draws the horizontal axis, 10 pixels in from each side at its
    // XAchseY, and only when it shares no axis.
    if (k == letzte)
      l.Linie({Plus(g.P1.x, 10), Plus(g.P1.y, z.XAchseY)},
              {Plus(g.P1.x, w - 10), Plus(g.P1.y, z.XAchseY)}, z.Farbe);
    l.Linie({Plus(g.P1.x, z.YAchseX), Plus(g.P1.y, 10)},
            {Plus(g.P1.x, z.YAchseX), Plus(g.P1.y, h - 10)}, z.Farbe);
    AchseBeschriften(g, l, k, k == letzte, seitencode, fx[k], fy[k]);
  }

  for (int k = 1; k <= Kurvenanzahl; ++k) {
    TGraphenzuweisung& z = zw[k];
    if (!z.Aktiv) continue;
    // Empty display names are filled from the curves' variable names here, after the numbers and
    // before the names are written; this changes the graph's assignments.
    if (LeerzeichenEntfernen(z.XBezug).empty()) z.XBezug = VariablennameAbtrennen(z.XName);
    if (LeerzeichenEntfernen(z.YBezug).empty()) z.YBezug = VariablennameAbtrennen(z.YName);
  }

  const TGraphenzuweisung& zl = zw[letzte];
  // The last curve's x name goes at the right end: just above its horizontal axis when that axis
  // lies in the lower half, else 40 pixels below it.
  if (!g.GemeinsameAchse[letzte]) {
    const std::int32_t y =
        zl.XAchseY >= h / 2.0 ? Plus(g.P1.y, zl.XAchseY - 5) : Plus(g.P1.y, Plus(zl.XAchseY, 40));
    FarbtextAusgeben(l, Plus(g.P1.x, w - 10 - randversatz), y, gdi::ta::Right | gdi::ta::Bottom,
                     Farbtext(zl.Farbe, zl.XBezug, fx[letzte]), zl.Farbe);
  }

  // A working copy: placing the names never moves the element.
  const std::int32_t p1x = std::clamp(g.P1.x, -1000, 3000);
  std::array<bool, Kurvenanzahl + 1> geschrieben{};
  int rechtsGeschrieben = 0, linksGeschrieben = 0;
  // Each unshared axis writes its own name, then the names of later curves that share it (same y
  // range and origin). `geschrieben` keeps any curve from being named twice.
  for (int i = 1; i <= Kurvenanzahl; ++i) {
    const TGraphenzuweisung& achse = zw[i];
    if (!achse.Aktiv || g.GemeinsameAchse[i]) continue;
    for (int j = i; j <= Kurvenanzahl; ++j) {
      const TGraphenzuweisung& z = zw[j];
      if (!z.Aktiv || geschrieben[j]) continue;
      // Curves that share take the axis of the first curve with their y range and origin.
      if (j != i && !(g.GemeinsameAchse[j] && z.YMin == achse.YMin && z.YMax == achse.YMax &&
                      z.NullX == achse.NullX))
        continue;
      geschrieben[j] = true;
      const std::string text = Farbtext(z.Farbe, z.YBezug, fy[i]);
      // An x axis at least min(h/2, 50) pixels down puts the names at the top; a higher one puts
      // them at the bottom.
      const bool oben = z.XAchseY >= std::min(h / 2.0, 50.0);
      // Axes in the right half get right-aligned names 5 pixels left of the axis (30 near the
      // edge). They stack 20 pixels apart downward from P1.y + 30, or 10 pixels apart upward from
      // P2.y - 30.
      if (achse.YAchseX >= w / 2.0) {
        const std::int32_t x =
            Plus(p1x, achse.YAchseX - (achse.YAchseX > w - 11 ? randversatz : 5));
        const std::int32_t y = oben ? Plus(g.P1.y, 10 + (rechtsGeschrieben + 1) * 20)
                                    : Plus(g.P2.y, -(rechtsGeschrieben + 3) * 10);
        FarbtextAusgeben(l, x, y, gdi::ta::Right | gdi::ta::Bottom, text, z.Farbe);
        ++rechtsGeschrieben;
      } else {
        // Left names start 30 pixels right of the first curve's axis. The first curve's name sits
        // at P1.y + 30 (or P2.y - 10), and each later one at 28 + 25m (or 18 - 15m), where m
        // counts names already written. Example: the second left name at the top lands at P1.y +
        // 53.
        const std::int32_t x = Plus(p1x, Plus(zw[erste].YAchseX, 30));
        const auto m = static_cast<double>(linksGeschrieben);
        std::int32_t y;
        if (oben)
          y = j == erste ? Plus(g.P1.y, 30)
                         : Plus(g.P1.y, 28 + static_cast<std::int32_t>(std::nearbyint(25 * m)));
        else
          y = j == erste ? Plus(g.P2.y, -10)
                         : Plus(g.P2.y, 18 - static_cast<std::int32_t>(std::nearbyint(15 * m)));
        FarbtextAusgeben(l, x, y, gdi::ta::Left | gdi::ta::Bottom, text, z.Farbe);
        ++linksGeschrieben;
      }
    }
  }
}

// Each brace group first draws the run collected so far, then takes the colour from its number.
// Every non-empty run is trimmed, drawn bold and moves `y` 20 pixels down; empty runs move
// nothing. Example: "{255}T*10e2" draws "T*10e2" in colour 255 at the first y.
void FarbtextAusgeben(TAchsenleinwand& l, std::int32_t x, std::int32_t y, unsigned ausrichtung,
                      const std::string& text, TFarbe farbe) {
  std::string lauf;
  auto ausgeben = [&] {
    const std::string t = LeerzeichenEntfernen(lauf);
    lauf.clear();
    if (t.empty()) return;
    l.Text(x, y, ausrichtung, farbe, true, t);
    y = Plus(y, 20);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '{') {
      lauf += text[i];
      continue;
    }
    ausgeben();
    const std::size_t zu = text.find('}', i + 1);
    const std::size_t ende = zu == std::string::npos ? text.size() : zu;
    farbe = static_cast<TFarbe>(TextAlsGanzzahl(text.substr(i + 1, ende - i - 1)));
    i = ende;
  }
  ausgeben();
}

// ---- Ticks and numbers ----

std::string Faktorzusatz(Lang f) {
  // Rounds log10 of the factor to the nearest whole power. A factor that is not positive (NaN
  // included) or is exactly 1 gives no suffix.
  if (!(f > 0) || f == 1) return {};
  const long n = std::lround(static_cast<double>(std::log10(f)));
  if (n > 0) return "*10e" + std::to_string(n);
  if (n < 0) return "*10e-" + std::to_string(-n);
  return {};
}

// A horizontal axis gets at most one division per 25 pixels, and at least four from 150 pixels on.
// Each tick is drawn 5 pixels to either side of the axis; its number is left out when half its
// width would pass the element's sides by more than 5 pixels. Example: a range of 0 to 2400 gives
// span 24 and factor 100, so tick value 2.4 is placed at 240 and printed as 2.4.
Lang RechtswertachseBeschriften(TAchsenleinwand& l, const TAchsenlage& lage) {
  const std::int32_t w = lage.p2.x - lage.p1.x, h = lage.p2.y - lage.p1.y;
  double a = lage.min, b = lage.max;
  SkalenteilungBerechnen(a, b);
  const TTeilungsregel regel{Ganz((w - 20) / 25.0L), 0.1L, 100, w, 150, 0.009L};
  const TTeilung t = TeilungBerechnen(a, b, regel);
  const Lang f = t.spanne.faktor;
  const std::int32_t achse = Plus(lage.p1.y, lage.xAchseY);
  for (Lang v : Teilwerte(t, regel.endtoleranz)) {
    const std::int32_t px = Plus(lage.p1.x, lage.pixel(static_cast<double>(v * f)));
    l.Linie({px, Plus(achse, -5)}, {px, Plus(achse, 5)}, lage.farbe);
    const std::string text = Zahltext(v);
    const std::int32_t halb = l.Textbreite(false, text) / 2;
    if (px - halb < lage.p1.x - 5 || px + halb > lage.p2.x + 5) continue;
    // Numbers sit below the axis in both cases: top-aligned 7.5 pixels under it when the axis lies
    // in the upper half, else bottom-aligned 25 pixels under it.
    if (h / 2.0 > lage.xAchseY)
      l.Text(px, Plus(lage.p1.y, Ganz(lage.xAchseY + 7.5L)), gdi::ta::Center | gdi::ta::Top,
             lage.farbe, false, text);
    else
      l.Text(px, Plus(achse, 25), gdi::ta::Center | gdi::ta::Bottom, lage.farbe, false, text);
  }
  return f;
}

// A vertical axis gets at most one division per 20 pixels, and at least four from 100 pixels on.
// For `rechts`: in the left half the ticks go right only for code 2; in the right half they go
// right for any code but 0.
Lang HochwertachseBeschriften(TAchsenleinwand& l, const TAchsenlage& lage, int seitencode) {
  const std::int32_t w = lage.p2.x - lage.p1.x, h = lage.p2.y - lage.p1.y;
  double a = lage.min, b = lage.max;
  SkalenteilungBerechnen(a, b);
  const TTeilungsregel regel{Ganz((h - 20) / 20.0L), 0.025L, 50, h, 100, 0.001L};
  const TTeilung t = TeilungBerechnen(a, b, regel);
  const Lang f = t.spanne.faktor;
  const std::int32_t ax = Plus(lage.p1.x, lage.yAchseX);
  const bool linkeHaelfte = lage.yAchseX < w / 2.0;
  const bool rechts = linkeHaelfte ? seitencode == 2 : seitencode != 0;
  for (Lang v : Teilwerte(t, regel.endtoleranz)) {
    const std::int32_t yp = lage.pixel(static_cast<double>(v * f));
    const std::int32_t y = Plus(lage.p1.y, yp);
    if (rechts)
      l.Linie({ax, y}, {Plus(ax, 5), y}, lage.farbe);
    else
      l.Linie({Plus(ax, -5), y}, {ax, y}, lage.farbe);
    // A number is left out when its tick lies more than h - 5 pixels below P1, that is within 5
    // pixels of the bottom or beyond it. The difference is widened to 64 bits so that a saturated
    // offset cannot overflow.
    if (static_cast<std::int64_t>(yp) - 5 > h - 10) continue;
    const std::string text = Zahltext(v);
    if (rechts)
      l.Text(Plus(ax, linkeHaelfte ? 10 : 8), Plus(y, -5), gdi::ta::Left | gdi::ta::Top, lage.farbe,
             false, text);
    else
      l.Text(Plus(ax, linkeHaelfte ? -8 : -10), Plus(y, -5), gdi::ta::Right | gdi::ta::Top,
             lage.farbe, false, text);
  }
  return f;
}

// ---- Tick ranges ----

void SkalenteilungBerechnen(double& a, double& b) {
  // Non-finite limits are left unchanged. A limit under a tenth of the other in size becomes 0.
  // The coarse rounding starts at 10 instead of 5 when the range is symmetric or starts at 0.
  if (!std::isfinite(a) || !std::isfinite(b)) return;
  Lang p = a, q = b;
  if (std::fabs(p / (q != 0 ? q : 1)) < 0.1L) p = 0;
  if (std::fabs(q / (p != 0 ? p : 1)) < 0.1L) q = 0;
  const int grenze = (q == std::fabs(p) || p == 0) ? 10 : 5;

  // Brings a value to two digits. From 100 up it is divided by ten with rounding, counting `e` up;
  // a non-zero value below 0.01 is multiplied by ten until it reaches 10, counting `e` down.
  auto normieren = [](Lang& v, int& e) {
    e = 0;
    while (std::fabs(v) >= 100) {
      v = std::nearbyint(std::nearbyint(v) / 10);
      ++e;
    }
    if (v != 0 && std::fabs(v) < 0.01L)
      while (std::fabs(v) < 10) {
        v *= 10;
        --e;
      }
  };
  // Rounds toward zero: from 50 up to a multiple of 5, from `grenze` up to a multiple of 2, from
  // 1.5 up to one decimal. Between 1 and 1.5 it rounds to the nearest integer, and up to 1 the
  // value is unchanged.
  auto runden = [grenze](Lang& v) {
    const Lang b = std::fabs(v);
    if (b >= 50)
      v = std::trunc(std::trunc(v) / 5) * 5;
    else if (b < grenze) {
      if (b >= 1.5L)
        v = std::trunc(v * 10) / 10;
      else if (b > 1)
        v = std::nearbyint(v);
    } else
      v = std::trunc(std::trunc(v) / 2) * 2;
  };
  // Example: for 0 and 1234, `p` stays 0 and `grenze` is 10. 1234 becomes 123, then 12, with
  // exponent 2; 12 stays 12, so the bounds are 0 and 1200.
  int eq = 0, ep = 0;
  normieren(q, eq);
  normieren(p, ep);
  runden(q);
  runden(p);
  q *= std::pow(10.0L, eq);
  p *= std::pow(10.0L, ep);

  // If rounding made the bounds equal, the truncated lower and rounded upper inputs are used when
  // they differ; otherwise the input stays.
  if (p != q) {
    a = AlsReal48(static_cast<double>(p));
    b = AlsReal48(static_cast<double>(q));
  } else if (std::trunc(static_cast<Lang>(a)) != std::nearbyint(static_cast<Lang>(b))) {
    a = AlsReal48(static_cast<double>(std::trunc(static_cast<Lang>(a))));
    b = AlsReal48(static_cast<double>(std::nearbyint(static_cast<Lang>(b))));
  }
}

// ---- Curve axes for point bindings ----

double KurvenachseErmitteln(TGraphenfenster& g, const std::string& xName, const std::string& yName,
                            const std::string& variable, TPunkt& ursprung) {
  // The given names are trimmed and compared in capitals with the curves' names; the first curve
  // matching both is taken.
  const std::string x = InGrossbuchstaben(LeerzeichenEntfernen(xName));
  const std::string y = InGrossbuchstaben(LeerzeichenEntfernen(yName));
  int k = 0;
  for (int i = 1; i <= Kurvenanzahl && !k; ++i)
    if (InGrossbuchstaben(g.Zuweisungen[i].XName) == x &&
        InGrossbuchstaben(g.Zuweisungen[i].YName) == y)
      k = i;
  ursprung = g.P1;
  if (!k) return 0;
  TGraphenzuweisung& z = g.Zuweisungen[k];
  const std::uint8_t aktiv = z.Aktiv;
  // AchsenAnordnen places only active curves, so the curve is made active for the call and its
  // flag is then restored. The call also recomputes every other active curve's placement.
  z.Aktiv = 1;
  g.AchsenAnordnen();
  z.Aktiv = aktiv;
  const std::string v = InGrossbuchstaben(LeerzeichenEntfernen(variable));
  double skala = 0;
  // When the variable is both the x and the y name, the y scale wins.
  if (v == InGrossbuchstaben(z.XName)) skala = z.XMassstab;
  if (v == InGrossbuchstaben(z.YName)) skala = z.YMassstab;
  ursprung = {Plus(g.P1.x, z.NullX), Plus(g.P1.y, z.NullY)};
  return skala;
}

// ---- Autoscaling ----

void GrenzenRunden(Lang& lo, Lang& hi) {
  // T[0] is unused; the loops start at one decimal.
  static constexpr std::array<Lang, 10> T = {1.0L, 1e1L, 1e2L, 1e3L, 1e4L,
                                             1e5L, 1e6L, 1e7L, 1e8L, 1e9L};
  // Truncates both limits to the fewest decimals (1 to 9) that move neither limit by more than
  // three quarters of the range. If no count qualifies, the 9-decimal truncation stays.
  const Lang toleranz = 0.75L * std::fabs(hi - lo);
  Lang l = lo, h = hi;
  for (int k = 1; k <= 9; ++k) {
    l = std::trunc(lo * T[k]) / T[k];
    h = std::trunc(hi * T[k]) / T[k];
    if (std::fabs(lo - l) <= toleranz && std::fabs(hi - h) <= toleranz) break;
  }
  // The first power of ten that makes the limit whole; noise of the last bits counts as whole.
  auto stufe = [](Lang v) {
    for (int k = 1; k <= 9; ++k) {
      const Lang s = v * T[k];
      if (std::fabs(s - std::nearbyint(s)) < 1e-8L) return k;
    }
    return 9;
  };
  // Limits are stored as Real48: the last bits of the product do not count as a gap.
  auto r48 = [](Lang v) { return static_cast<Lang>(AlsReal48(static_cast<double>(v))); };
  // Ten rounds cover every case; a step too small to change the value ends at once.
  const int kh = stufe(h);
  // The upper limit is then raised, and the lower one lowered, by one unit of its own last decimal
  // until it covers the measured value. Example: 0.123 and 0.987 truncate to 0.1 and 0.9; 0.9 is
  // whole at one decimal, so it rises to 1.0, while 0.1 already lies below 0.123, giving 0.1 and
  // 1.0.
  for (int r = 0; r < 10 && r48(h) < r48(hi); ++r) {
    const Lang neu = (h * T[kh] + 1) / T[kh];
    if (neu == h) break;
    h = neu;
  }
  const int kl = stufe(l);
  for (int r = 0; r < 10 && r48(l) > r48(lo); ++r) {
    const Lang neu = (l * T[kl] - 1) / T[kl];
    if (neu == l) break;
    l = neu;
  }
  lo = l;
  hi = h;
}

namespace {

// A bound in columns of 20: six decimals where they fit and read back, else the exponent form.
std::string Grenzfeld(double x) {
  // `soll` is the value after Real48 storage. The fixed form must fit in 20 columns and read back
  // to exactly that value, else the short exponent form is used; either is padded right to 20
  // columns. Example: 1.5 in fixed form is "1.500000" followed by twelve spaces.
  const double soll = Real48::fromDouble(x).toDouble();
  std::string t = Festkomma(x, 6, 4);
  if (t.size() > 20 || GrenzeAlsZahl(t) != soll) t = KurzeExponentform(Real48::fromDouble(x));
  if (t.size() < 20) t.append(20 - t.size(), ' ');
  return t;
}

void SchreibfehlerMelden(const std::string& pfad) {
  platform::ui::errorBox(nullptr, QString::fromStdString(Programmtitel),
                         QString::fromStdString("Die Datei \"" + pfad +
                                                "\" konnte nicht geschrieben werden. Die "
                                                "Bereichsgrenzen bleiben im vorigen Stand."));
}

bool Schreiben(const std::string& pfad, const std::string& inhalt) {
  // Binary mode writes the list byte for byte. Success needs every byte written, the flush and the
  // close.
  std::FILE* f = std::fopen(pfad.c_str(), "wb");
  if (!f) return false;
  const bool ok =
      std::fwrite(inhalt.data(), 1, inhalt.size(), f) == inhalt.size() && std::fflush(f) == 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

// Line `c` keeps its first 40 columns (space-padded when shorter) and gets the two 20-column
// bounds in columns 41 to 80. Columns 81 to 100 of the old line follow when it is longer than 80;
// anything after column 100 is dropped. Example: c = 3 rewrites the fourth line of the file.
bool ArbeitslisteGrenzenErsetzen(int c, double lo, double hi) {
  if (c < 1) return false;
  std::FILE* f = std::fopen(PfadTempDwk.c_str(), "rb");
  if (!f) return false;
  std::string alt;
  char block[16384];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) alt.append(block, n);
  const bool lesefehler = std::ferror(f) != 0;
  std::fclose(f);
  if (lesefehler) return false;

  // Start of line c (0-based: the header is line 0) and the end of its text.
  std::size_t anfang = 0;
  for (int i = 0; i < c; ++i) {
    const std::size_t nl = alt.find('\n', anfang);
    if (nl == std::string::npos) return false;
    anfang = nl + 1;
  }
  // A file that ends right after the newline before line c has no such line.
  if (anfang >= alt.size()) return false;
  std::size_t ende = alt.find('\n', anfang);
  if (ende == std::string::npos) ende = alt.size();
  // Stopping before a carriage return leaves it in the rest, so a CRLF line keeps its ending.
  if (ende > anfang && alt[ende - 1] == '\r') --ende;
  const std::string_view zeile(alt.data() + anfang, ende - anfang);

  std::string neu(zeile.substr(0, std::min<std::size_t>(40, zeile.size())));
  neu.append(40 - neu.size(), ' ');
  neu += Grenzfeld(lo);
  neu += Grenzfeld(hi);
  if (zeile.size() > 80) neu += zeile.substr(80, 20);

  const std::string inhalt = alt.substr(0, anfang) + neu + alt.substr(ende);
  // The new list goes beside the old one first: a failed write keeps the old list.
  if (!Schreiben(PfadGrafTmp, inhalt) ||
      std::rename(PfadGrafTmp.c_str(), PfadTempDwk.c_str()) != 0) {
    std::remove(PfadGrafTmp.c_str());
    SchreibfehlerMelden(PfadTempDwk);
    return false;
  }
  return true;
}

namespace {

void AchseAutoskalieren(TGraphenfenster& g, bool x, const char* fehlertext) {
  for (int k = 1; k <= Kurvenanzahl; ++k) {
    TGraphenzuweisung& z = g.Zuweisungen[k];
    if (!z.Aktiv) continue;
    const double mn = x ? z.XMessMin : z.YMessMin;
    const double mx = x ? z.XMessMax : z.YMessMax;
    // The extremes must differ and lie within 2e37 in size. Each failing curve shows its own
    // message box.
    if (mx != mn && std::fabs(mn) <= 2e37 && std::fabs(mx) <= 2e37) {
      Lang lo = mn, hi = mx;
      GrenzenRunden(lo, hi);
      // The rounded limits go into the curve as Real48 values, and the same values go into the
      // working list at the variable's line.
      double& unten = x ? z.XMin : z.YMin;
      double& oben = x ? z.XMax : z.YMax;
      unten = AlsReal48(static_cast<double>(lo));
      oben = AlsReal48(static_cast<double>(hi));
      ArbeitslisteGrenzenErsetzen(x ? z.XVariable : z.YVariable, unten, oben);
    } else {
      platform::ui::errorBox(nullptr, QString::fromStdString(Programmtitel),
                             QString::fromLatin1(fehlertext));
    }
  }
}

}  // namespace

void RechtswertachseAutoskalieren(TGraphenfenster& g) {
  AchseAutoskalieren(g, true, "Fehler Xrmin/Xrmax");
}

void HochwertachseAutoskalieren(TGraphenfenster& g) {
  AchseAutoskalieren(g, false, "Fehler yrmin/yrmax");
}

void BeideAchsenAutoskalieren(TGraphenfenster& g) {
  // First the x limits of all active curves, then the y limits; each pass reports its own
  // failures.
  AchseAutoskalieren(g, true, "Fehler Xrmin/Yrmax");
  AchseAutoskalieren(g, false, "Fehler Xrmin/Yrmax");
}

}  // namespace qubra
