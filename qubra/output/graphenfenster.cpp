/*
 * Implements the graph element: it reads curve definitions from a fixed-column text file, lays out
 * each curve's axes and scales, and plots rows of Real48 values as points, marks or lines. A live
 * row arrives through Bewegen, while DatenZeichnenIntern replays a stored run from the binary
 * values file. Zeichnen can also replay up to four saved slots by swapping the global paths for a
 * while. Per-curve state (the previous point, the measured extremes) and the NeuerAbschnitt flag
 * link successive points into lines and supply the autoscaling. GraphenfensterAnbinden connects
 * these operations to the main-window and output-window hook tables.
 */
#include "qubra/output/graphenfenster.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include <QString>

#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/output/geditablauf.h"
#include "qubra/output/graphenachsen.h"

namespace qubra {

namespace gdi = platform::gdi;
using platform::Real48;

// Hooks that the graph calls; each use checks the hook first and skips an empty one.
TGraphenhauptfenster Graphenhauptfenster;

namespace {

// Offsets go through the stored number form: beyond 10^9 they become 32000. Scales are held
// as Real48 values (AlsReal48), which saturate.
std::int32_t Versatz(double x) { return std::isnan(x) ? 0 : ZahlAlsGanzzahl(x); }

void LesefehlerMelden(const std::string& pfad) {
  platform::ui::errorBox(nullptr, QString::fromStdString(Programmtitel),
                         QStringLiteral("Ein-/Ausgabefehler beim Lesen der Datei \"%1\".")
                             .arg(QString::fromStdString(pfad)));
}

// A missing file and a failed read are handled differently: defaults in the first case, a message
// with the data unchanged in the second.
enum class Lesestand { Fehlt, Gelesen, Lesefehler };

// The whole file, read in blocks.
Lesestand DateiLesen(const std::string& pfad, std::string& inhalt) {
  // `inhalt` stays untouched when the file cannot be opened, and holds what was read up to an
  // error.
  std::FILE* f = std::fopen(pfad.c_str(), "rb");
  if (!f) return Lesestand::Fehlt;
  inhalt.clear();
  char block[16384];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) inhalt.append(block, n);
  const bool fehler = std::ferror(f) != 0;
  std::fclose(f);
  return fehler ? Lesestand::Lesefehler : Lesestand::Gelesen;
}

// Only tests that the file opens for reading.
bool Lesbar(const std::string& pfad) {
  std::FILE* f = std::fopen(pfad.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// Compares the capitalised column with each spelling; a word matching none gives lines. The column
// is compared in the file's own bytes, since unlike the names it is not converted to UTF-8.
std::int16_t DarstellungVon(const std::string& wort) {
  struct Eintrag {
    const char* worte[3];
    std::int16_t wert;
  };
  static const Eintrag tabelle[] = {
      {{"POINTS", "PUNKTE", nullptr}, dsPunkte},
      {{"CROSSES", "KREUZE", nullptr}, dsKreuze},
      {{"STICKS", "STAEBE",
        "ST\xE4"
        "BE"},
       dsStaebe},
      {{"CIRCLES", "KREISE", nullptr}, dsKreise},
      {{"RECTANGLES", "RECHTECKE", nullptr}, dsRechtecke},
      {{"TRIANGLES", "DREIECKE", nullptr}, dsDreiecke},
      {{"LINES", "LINIEN", nullptr}, dsLinien},
      {{"L. W. P.", "L. M. P.", nullptr}, dsLinienMitPunkten},
  };
  std::int16_t d = dsLinien;
  for (const Eintrag& e : tabelle)
    for (const char* w : e.worte)
      if (w && wort == w) d = e.wert;
  return d;
}

// The same for the colour word; a word matching none gives colour value 1. The word is used only
// when the colour-number column is empty.
TFarbe FarbeVon(const std::string& wort) {
  struct Eintrag {
    const char* worte[3];
    TFarbe farbe;
  };
  static const Eintrag tabelle[] = {
      {{"BLACK", "SCHWARZ", "NOIR"}, RGBFarbe(0, 0, 0)},
      {{"RED", "ROT", "ROUGE"}, RGBFarbe(255, 0, 0)},
      {{"GREEN", "GR\xFCN", "VERT"}, RGBFarbe(0, 127, 0)},
      {{"BLUE", "BLAU", "BLEU"}, RGBFarbe(0, 0, 255)},
      {{"YELLOW", "GELB", "JAUNE"}, RGBFarbe(255, 255, 0)},
      {{"VIOLET", "VIOLETT", nullptr}, RGBFarbe(255, 0, 255)},
      {{"TURQUOISE", "T\xFCRKIS", "TURQUOIS"}, RGBFarbe(0, 127, 127)},
      {{"WHITE", "WEI\xDF", "BLANC"}, RGBFarbe(255, 255, 255)},
  };
  TFarbe f = 1;
  for (const Eintrag& e : tabelle)
    for (const char* w : e.worte)
      if (w && wort == w) f = e.farbe;
  return f;
}

// Paths that a storage slot borrows while it is drawn.
struct Pfadsicherung {
  Pfadsicherung()
      : values(PfadValues), grafDat(PfadGrafDat), tempDwk(PfadTempDwk), tempDw2(PfadTempDw2) {}
  ~Pfadsicherung() {
    PfadValues = values;
    PfadGrafDat = grafDat;
    PfadTempDwk = tempDwk;
    PfadTempDw2 = tempDw2;
  }
  Pfadsicherung(const Pfadsicherung&) = delete;
  Pfadsicherung& operator=(const Pfadsicherung&) = delete;
  std::string values, grafDat, tempDwk, tempDw2;
};

// Active, with both variables known and inside the data row.
bool Geplottet(const TGraphenzuweisung& z) {
  return z.Aktiv && z.Bekannt && z.XVariable <= 255 && z.YVariable <= 255;
}

TGraphenfenster* AlsGraph(TAnimationselement& e) { return dynamic_cast<TGraphenfenster*>(&e); }

}  // namespace

// Returns columns a to b, counted from 1 and inclusive, trimmed. A line shorter than a gives an
// empty text; one shorter than b gives what it has. Example: Spalten("abc", 2, 40) is "bc".
std::string Spalten(std::string_view zeile, std::size_t a, std::size_t b) {
  if (zeile.size() < a) return {};
  return LeerzeichenEntfernen(zeile.substr(a - 1, b - a + 1));
}

// Splits at '\n' and drops one '\r' before it. A final newline adds no empty line, and an empty
// text gives no lines. Example: "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> TextzeilenVon(std::string_view text) {
  std::vector<std::string_view> z;
  while (!text.empty()) {
    const std::size_t ende = text.find('\n');
    std::string_view zeile = text.substr(0, ende);
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    z.push_back(zeile);
    if (ende == std::string_view::npos) break;
    text.remove_prefix(ende + 1);
  }
  return z;
}

// ---- Construction ----

TGraphenfenster::TGraphenfenster(TPunkt p1, TPunkt p2, TFarbe linienfarbe, TFarbe fuellfarbe,
                                 bool ausgewaehlt, TElementfenster* fenster)
    : TInstrument(p1, p2, linienfarbe, fuellfarbe, ausgewaehlt, fenster) {
  Typ = etGraphenfenster;
  // Entries 1 to 255 of the data row start as zero.
  for (int i = 1; i <= 255; ++i) Datenzeile[i] = Real48();
  // Live data (slot 0) is drawn; the four stored slots are not.
  GraphenZeichnen[0] = true;
  for (int k = 1; k <= 4; ++k) GraphenZeichnen[k] = false;
  // The smaller regular font is for the axis numbers and the larger bold one for the names;
  // TDcAchsenleinwand picks between them by `fett`.
  Schrift = std::make_shared<const gdi::Font>(QStringLiteral("Helv"), 10, 400);
  SchriftFett = std::make_shared<const gdi::Font>(QStringLiteral("Helv"), 20, 700);
}

// The copy is built selected, with the same rectangle and colours. The base data follows, then
// every TGraphenfelder field is assigned from this graph.
std::unique_ptr<TAnimationselement> TGraphenfenster::Klonen() const {
  auto kopie = std::make_unique<TGraphenfenster>(P1, P2, Linienfarbe, Fuellfarbe, true, Fenster);
  GrunddatenKopieren(kopie.get());
  static_cast<TGraphenfelder&>(*kopie) = *this;
  return kopie;
}

// ---- Definition ----

void TGraphenfenster::GraphendateiLesen() {
  std::string text;
  switch (DateiLesen(PfadGrafDat, text)) {
    case Lesestand::Fehlt:
      for (int k = 1; k <= Kurvenanzahl; ++k) {
        TGraphenzuweisung& z = Zuweisungen[k];
        z.XVariable = z.YVariable = 0;
        z.XMin = z.YMin = -1.0;
        z.XMax = z.YMax = 1.0;
        z.XBezug.clear();
        z.YBezug.clear();
        z.Bekannt = 1;
      }
      return;
    case Lesestand::Lesefehler:
      LesefehlerMelden(PfadGrafDat);
      return;
    case Lesestand::Gelesen:
      break;
  }
  const auto zeilen = TextzeilenVon(text);
  // Lines after the 20th have no curve to go into.
  const int anzahl = std::min<int>(static_cast<int>(zeilen.size()), Kurvenanzahl);
  for (int k = 1; k <= anzahl; ++k) {
    const std::string_view zeile = zeilen[k - 1];
    TGraphenzuweisung& z = Zuweisungen[k];
    // Columns: 1-20 x name, 21-40 y name, 41-60 representation, 61-80 colour word, 81-100 size,
    // and 101-120 colour number, which wins over the word when present.
    z.XName = platform::cp1252::toUtf8(Spalten(zeile, 1, 20));
    z.YName = platform::cp1252::toUtf8(Spalten(zeile, 21, 40));
    z.Darstellung = DarstellungVon(InGrossbuchstaben(Spalten(zeile, 41, 60)));
    const std::string farbnummer = Spalten(zeile, 101, 120);
    z.Farbe = !farbnummer.empty() ? static_cast<TFarbe>(TextAlsGanzzahl(farbnummer))
                                  : FarbeVon(InGrossbuchstaben(Spalten(zeile, 61, 80)));
    z.Groesse = TextAlsGanzzahl(Spalten(zeile, 81, 100));
    // A size of 0 becomes 1.
    if (z.Groesse == 0) z.Groesse = 1;
    const TBereichsgrenzenFund x = BereichsgrenzenSuchen(z.XName, 255);
    z.XVariable = x.nummer;
    z.XBezug = x.bezeichnung;
    z.XMin = x.unten;
    z.XMax = x.oben;
    // A named variable that the run's list lacks gets number 0: there is nothing to plot.
    // A list longer than a row gives numbers that no row holds.
    auto bekannt = [](const TBereichsgrenzenFund& f, const std::string& name) {
      return f.gefunden && (f.nummer != 0 || name.empty()) && f.nummer <= 255;
    };
    z.Bekannt = bekannt(x, z.XName) ? 1 : 0;
    // A curve whose x name is not found is switched off, and its y fields keep their old values.
    // No curve is switched on here.
    if (!x.gefunden) {
      z.Aktiv = 0;
      continue;
    }
    const TBereichsgrenzenFund y = BereichsgrenzenSuchen(z.YName, 255);
    z.YVariable = y.nummer;
    z.YBezug = y.bezeichnung;
    z.YMin = y.unten;
    z.YMax = y.oben;
    if (!y.gefunden) z.Aktiv = 0;
    if (!bekannt(y, z.YName)) z.Bekannt = 0;
  }
  // Curves beyond the file's lines are switched off.
  for (int k = anzahl + 1; k <= Kurvenanzahl; ++k) Zuweisungen[k].Aktiv = 0;
  std::string dw2;
  if (DateiLesen(PfadTempDw2, dw2) == Lesestand::Gelesen) {
    const auto z = TextzeilenVon(dw2);
    // Dw2Zeilen is the list's line count less one, kept between 0 and 32767 so it fits the int16.
    Dw2Zeilen = static_cast<std::int16_t>(std::clamp<std::size_t>(z.size(), 1, 32768) - 1);
  }
}

// ---- Scales ----

std::int32_t TGraphenfenster::XPixel(int k, double x) const {
  // Gives the offset from P1 as value times scale plus the x origin. Example: NullX 10, scale 5
  // and x = 20 give 110.
  const TGraphenzuweisung& z = Zuweisungen[k];
  return Versatz(x * z.XMassstab + z.NullX);
}

std::int32_t TGraphenfenster::YPixel(int k, double y) const {
  // Screen y grows downward, so the scaled value is subtracted from the y origin. Example: NullY
  // 100, scale 1.8 and y = 50 give 10.
  const TGraphenzuweisung& z = Zuweisungen[k];
  return Versatz(z.NullY - y * z.YMassstab);
}

// Works in passes over the active curves: origins, shared axes, axis positions, separation of
// coinciding x axes, and finally the scales.
void TGraphenfenster::AchsenAnordnen() {
  const double w = Breite(), h = Hoehe();
  auto nullX = [&](const TGraphenzuweisung& z, double breite) {
    const double dx = z.XMax - z.XMin;
    // The x origin puts XMin 10 pixels from the left edge; a zero range divides by 100.
    return Versatz(10 - z.XMin * breite / (dx == 0 ? 100 : dx));
  };
  for (int k = 1; k <= Kurvenanzahl; ++k) {
    TGraphenzuweisung& z = Zuweisungen[k];
    if (!z.Aktiv) continue;
    z.XMassstab = z.YMassstab = 0;
    const double dy = z.YMax - z.YMin;
    z.NullX = nullX(z, w - 19);
    // NullY puts YMin at h - 10, leaving 10 pixels at top and bottom; a zero range divides by 100.
    // Example: h = 200 with y from -50 to 50 gives 190 - 50 * 180 / 100 = 100, the middle.
    z.NullY = Versatz((h - 10) + z.YMin * (h - 20) / (dy == 0 ? 100 : dy));
    z.YAchseX = z.NullX;
    z.XAchseY = z.NullY;
  }
  for (int i = 1; i <= Kurvenanzahl; ++i) {
    if (!Zuweisungen[i].Aktiv) continue;
    // A curve shares an axis when an earlier active curve has the same y range and x origin.
    // Inactive curves keep their old flag.
    GemeinsameAchse[i] = 0;
    for (int j = 1; j < i; ++j) {
      const TGraphenzuweisung &a = Zuweisungen[j], &b = Zuweisungen[i];
      if (a.Aktiv && a.YMin == b.YMin && a.YMax == b.YMax && a.NullX == b.NullX)
        GemeinsameAchse[i] = 1;
    }
  }
  int aktive = 0, geteilt = 0;
  for (int i = 1; i <= Kurvenanzahl; ++i) {
    TGraphenzuweisung& z = Zuweisungen[i];
    if (!z.Aktiv) continue;
    ++aktive;
    if (GemeinsameAchse[i]) ++geteilt;
    // `k` counts the unshared curves so far, so a sharing curve takes the placement number of the
    // curve counted before it.
    const int k = aktive - geteilt;
    z.XAchseY = z.NullY;
    // The x axis lies on the zero line, or at the top (10) when the whole y range is negative, or
    // at the bottom (h - 10) when it is positive.
    if (z.YMin < 0 && z.YMax < 0) z.XAchseY = 10;
    if (z.YMin > 0 && z.YMax > 0) z.XAchseY = Versatz(h - 10);
    // `p` is the x origin kept within 10 to w - 11 pixels. The first and fourth axes stand there,
    // the second and third at the right edge, the fifth to eighth at negative multiples of p, and
    // any later one at the x origin.
    std::int32_t p = nullX(z, w - 20);
    if (p > w - 10) p = Versatz(w - 11);
    if (p < 10) p = 10;
    switch (k) {
      case 1:
      case 4:
        z.YAchseX = p;
        break;
      case 2:
      case 3:
        z.YAchseX = Versatz(w - 10);
        break;
      case 5:
        z.YAchseX = static_cast<std::int32_t>(std::nearbyint(-1.5 * p));
        break;
      case 6:
        z.YAchseX = -4 * p;
        break;
      case 7:
        z.YAchseX = -6 * p;
        break;
      case 8:
        z.YAchseX = -9 * p;
        break;
      default:
        z.YAchseX = z.NullX;
        break;
    }
  }
  // Two active curves whose x axes lie at the same height but whose x ranges differ are moved
  // apart: the earlier one to the bottom, the later one to the top.
  for (int i = 1; i <= Kurvenanzahl; ++i)
    for (int j = i + 1; j <= Kurvenanzahl; ++j) {
      TGraphenzuweisung &a = Zuweisungen[i], &b = Zuweisungen[j];
      if (!a.Aktiv || !b.Aktiv || a.XAchseY != b.XAchseY) continue;
      if (a.XMin != b.XMin || a.XMax != b.XMax) {
        a.XAchseY = Versatz(h - 10);
        b.XAchseY = 10;
      }
    }
  for (int k = 1; k <= Kurvenanzahl; ++k) {
    TGraphenzuweisung& z = Zuweisungen[k];
    if (!z.Aktiv) continue;
    // Scales are pixels per unit over w - 20 and h - 20. A zero range uses the whole pixel length
    // as its scale, stored in Real48 form.
    z.XMassstab = AlsReal48(z.XMax == z.XMin ? w - 20 : (w - 20) / (z.XMax - z.XMin));
    z.YMassstab = AlsReal48(z.YMax == z.YMin ? h - 20 : (h - 20) / (z.YMax - z.YMin));
  }
}

// ---- Plotting ----

void TGraphenfenster::PunktZeichnen(DC& dc, int k, double x, double y, bool anfang,
                                    bool kreisAmAnfang) {
  // Draws one point of curve k in its representation, then remembers it as the start of the next
  // line segment.
  TGraphenzuweisung& z = Zuweisungen[k];
  const std::int32_t px = KoordinateVersetzt(P1.x, XPixel(k, x));
  const std::int32_t py = KoordinateVersetzt(P1.y, YPixel(k, y));
  auto bei = [](std::int32_t a, std::int32_t d) { return KoordinateVersetzt(a, d); };
  {
    auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, z.Farbe));
    auto kreis = [&] { dc.ellipse(bei(px, -2), bei(py, -2), bei(px, 2), bei(py, 2)); };
    switch (z.Darstellung) {
      case dsPunkte:
        dc.setPixel(px, py, z.Farbe);
        break;
      case dsKreuze:
        dc.moveTo(px, bei(py, -5));
        dc.lineTo(px, bei(py, 5));
        dc.moveTo(bei(px, -5), py);
        dc.lineTo(bei(px, 5), py);
        break;
      case dsStaebe:
        // A stick runs from the curve's y origin to the point.
        dc.moveTo(px, KoordinateVersetzt(P1.y, z.NullY));
        dc.lineTo(px, py);
        break;
      case dsKreise:
        kreis();
        break;
      case dsRechtecke:
        dc.polyline({{bei(px, -2), bei(py, -2)},
                     {bei(px, -2), bei(py, 2)},
                     {bei(px, 2), bei(py, 2)},
                     {bei(px, 2), bei(py, -2)},
                     {bei(px, -2), bei(py, -2)}});
        break;
      case dsDreiecke:
        dc.polyline({{px, py}, {bei(px, 10), py}, {bei(px, 5), bei(py, -5)}, {px, py}});
        break;
      default:
        // Lines join the previous point unless a section starts. Lines with points add a circle,
        // at a section start only when `kreisAmAnfang` asks for it.
        if (!anfang) {
          dc.moveTo(KoordinateVersetzt(P1.x, XPixel(k, z.XVorher)),
                    KoordinateVersetzt(P1.y, YPixel(k, z.YVorherGezeichnet)));
          dc.lineTo(px, py);
        }
        if (z.Darstellung == dsLinienMitPunkten && (!anfang || kreisAmAnfang)) kreis();
        break;
    }
  }
  // Stored after drawing, so the next call joins this point.
  z.YVorherGezeichnet = y;
  z.XVorher = x;
  z.YVorher = y;
}

void TGraphenfenster::Bewegen(DC& dc) {
  // A row whose entry 0 is the new-graph marker draws nothing and makes the next row start a
  // section.
  if (Datenzeile[0] == NeugrafMarke) {
    NeuerAbschnitt = 1;
    return;
  }
  if (GraphenZeichnen[0]) {
    const bool anfang = NeuerAbschnitt != 0;
    for (int k = 1; k <= Kurvenanzahl; ++k) {
      TGraphenzuweisung& z = Zuweisungen[k];
      if (!Geplottet(z)) continue;
      const double x = Datenzeile[z.XVariable].toDouble();
      const double y = Datenzeile[z.YVariable].toDouble();
      // The measured extremes restart at a section's first point and widen with every later row;
      // autoscaling reads them.
      if (anfang) {
        z.XMessMin = z.XMessMax = x;
        z.YMessMin = z.YMessMax = y;
      } else {
        z.XMessMin = std::min(z.XMessMin, x);
        z.XMessMax = std::max(z.XMessMax, x);
        z.YMessMin = std::min(z.YMessMin, y);
        z.YMessMax = std::max(z.YMessMax, y);
      }
      PunktZeichnen(dc, k, x, y, anfang, true);
    }
  }
  // Cleared even when live data is not drawn.
  NeuerAbschnitt = 0;
}

void TGraphenfenster::DatenZeichnen(DC& dc, bool nurPositionen) {
  DatenZeichnenIntern(&dc, nurPositionen);
}

void TGraphenfenster::PositionenNachfuehren() { DatenZeichnenIntern(nullptr, true); }

void TGraphenfenster::DatenZeichnenIntern(DC* dc, bool nurPositionen) {
  // Replays only outside edit mode without buffered drawing, or when the main window asks to draw
  // always, or when GraphdatenNeuZeichnen is set. A missing values file draws nothing.
  const bool immer =
      Graphenhauptfenster.DatenImmerZeichnen && Graphenhauptfenster.DatenImmerZeichnen();
  if (!((!Editiermodus && !GepuffertZeichnen()) || immer || GraphdatenNeuZeichnen)) return;
  std::FILE* f = std::fopen(PfadValues.c_str(), "rb");
  if (!f) return;
  // The first row always starts a section.
  NeuerAbschnitt = 1;
  // The row width of the run that wrote the file: its variable list.
  const std::size_t breite =
      6 * static_cast<std::size_t>(coreprogram::AusgabefelderDatei(PfadTempDw2) + 1);
  std::vector<std::uint8_t> puffer(breite * 4096);
  std::size_t voll = 0;
  bool fehler = false;
  for (;;) {
    const std::size_t n = std::fread(puffer.data() + voll, 1, puffer.size() - voll, f);
    if (n == 0) {
      // A read of zero bytes ends the loop; `ferror` tells a failure apart from the end of the
      // file.
      fehler = std::ferror(f) != 0;
      break;
    }
    voll += n;
    const std::size_t zeilen = voll / breite;
    for (std::size_t r = 0; r < zeilen; ++r) {
      const std::uint8_t* zeile = puffer.data() + r * breite;
      for (std::size_t i = 0; i < breite / 6; ++i) Datenzeile[i] = Real48::fromBytes(zeile + 6 * i);
      if (Datenzeile[0] == NeugrafMarke) {
        NeuerAbschnitt = 1;
        continue;
      }
      for (int k = 1; k <= Kurvenanzahl; ++k) {
        TGraphenzuweisung& z = Zuweisungen[k];
        if (!Geplottet(z)) continue;
        const double x = Datenzeile[z.XVariable].toDouble();
        const double y = Datenzeile[z.YVariable].toDouble();
        // Position-only replay just moves the previous point to the last stored row, so the next
        // live row joins it, and the extremes stay as they were. Drawing here widens the extremes
        // without restarting them at a section, unlike Bewegen.
        if (nurPositionen || !dc) {
          z.XVorher = x;
          z.YVorher = y;
          z.YVorherGezeichnet = y;
          continue;
        }
        z.XMessMin = std::min(z.XMessMin, x);
        z.XMessMax = std::max(z.XMessMax, x);
        z.YMessMin = std::min(z.YMessMin, y);
        z.YMessMax = std::max(z.YMessMax, y);
        PunktZeichnen(*dc, k, x, y, NeuerAbschnitt != 0, false);
      }
      NeuerAbschnitt = 0;
    }
    // An incomplete last row waits for the rest; at the end of the file it is left out.
    const std::size_t rest = voll - zeilen * breite;
    std::copy(puffer.begin() + static_cast<std::ptrdiff_t>(zeilen * breite),
              puffer.begin() + static_cast<std::ptrdiff_t>(voll), puffer.begin());
    voll = rest;
  }
  std::fclose(f);
  if (fehler) LesefehlerMelden(PfadValues);
}

// ---- Element operations ----

void TGraphenfenster::GraphendateiNeuLesen() {
  // Rereads the definition but keeps each curve's Aktiv flag, which reading would otherwise clear
  // for unmatched or missing lines.
  for (int k = 1; k <= Kurvenanzahl; ++k) AktivGesichert[k] = Zuweisungen[k].Aktiv;
  GraphendateiLesen();
  for (int k = 1; k <= Kurvenanzahl; ++k) Zuweisungen[k].Aktiv = AktivGesichert[k];
}

void TGraphenfenster::Zeichnen(DC& dc) {
  // Marker-only mode draws just the markers, and only while the graph is selected.
  if (NurMarken) {
    if (Ausgewaehlt) MarkenZeichnen(dc);
    return;
  }
  // Axes are arranged first, because the axis drawing reads their positions.
  AchsenAnordnen();
  if (Graphenhauptfenster.AchsenZeichnen) Graphenhauptfenster.AchsenZeichnen(*this, dc);
  // The live run is replayed for positions only, so the next live row joins its last point without
  // the stored rows being drawn again.
  if (GraphenZeichnen[0]) DatenZeichnen(dc, true);
  {
    Pfadsicherung pfade;
    for (int slot = 1; slot <= 4; ++slot) {
      // A slot is drawn only when its values, definition and list files all open. The paths are
      // swapped, the definition is read from the slot and its data drawn, and `pfade` restores the
      // paths when the block ends.
      if (!GraphenZeichnen[slot] || !Lesbar(PfadVal[slot]) || !Lesbar(PfadLst[slot]) ||
          !Lesbar(PfadDat[slot]))
        continue;
      PfadValues = PfadVal[slot];
      PfadGrafDat = PfadLst[slot];
      // The slot's rows are numbered and as wide as the variable list of its own run.
      PfadTempDw2 = PfadDat[slot];
      GraphendateiNeuLesen();
      DatenZeichnen(dc, false);
    }
  }
  // Reading the graph's own definition again gives the curves back their live variables and limits
  // after the slots.
  GraphendateiNeuLesen();
  // When KernFenster is 0, the next live row starts a section.
  if (KernFenster == 0) NeuerAbschnitt = 1;
  MarkenNachDerForm(*this, dc);
}

void TGraphenfenster::Ausradieren(DC& dc) {
  // Without buffered drawing, the element's rectangle is painted with the DC's current pen and
  // brush.
  if (!GepuffertZeichnen()) dc.rectangle(P1.x, P1.y, P2.x, P2.y);
  if (Ausgewaehlt) MarkenAusradieren(dc);
}

namespace {

// The frame reaches 5 pixels past each side and 15 pixels below P2. Its null brush leaves the
// graph inside as it is; it is drawn red and erased in white.
void Markenrahmen(gdi::DeviceContext& dc, const TAnimationselement& e, TFarbe farbe) {
  auto stift = dc.use(gdi::Pen(gdi::PenStyle::Solid, 1, farbe));
  auto pinsel = dc.use(gdi::Brush::null());
  dc.rectangle(KoordinateVersetzt(e.P1.x, -5), e.P1.y, KoordinateVersetzt(e.P2.x, 5),
               KoordinateVersetzt(e.P2.y, 15));
}

}  // namespace

void TGraphenfenster::MarkenZeichnen(DC& dc) {
  Markenrahmen(dc, *this, RGBFarbe(255, 0, 0));
  TInstrument::MarkenZeichnen(dc);
}

void TGraphenfenster::MarkenAusradieren(DC& dc) {
  Markenrahmen(dc, *this, FarbeWeiss);
  TInstrument::MarkenAusradieren(dc);
}

bool TGraphenfenster::EigenschaftenZeigen() {
  // Drops a pending cut first, then copies the Aktiv flags into Verwenden for the dialog; it
  // always reports true.
  if (Elementhauptfenster.AusschneidenVerwerfen) Elementhauptfenster.AusschneidenVerwerfen();
  for (int k = 1; k <= Kurvenanzahl; ++k) Verwenden[k] = Zuweisungen[k].Aktiv;
  if (Graphenhauptfenster.EigenschaftsdialogZeigen)
    Graphenhauptfenster.EigenschaftsdialogZeigen(*this);
  return true;
}

TPunkt* TGraphenfenster::PunktAdresse(std::uint8_t code) {
  // Codes 0 and 1 both give curve 1's axis crossing; codes above the curve count give nullptr.
  if (code > Kurvenanzahl) return nullptr;
  return &Zuweisungen[code < 2 ? 1 : code].Achsenkreuz;
}

void TGraphenfenster::RelNullpunkteNachfuehren() {
  // Nothing is updated while a selection mode other than amKeiner is on.
  if (Elementhauptfenster.Auswahlmodus && *Elementhauptfenster.Auswahlmodus != amKeiner) return;
  for (int k = 1; k <= Kurvenanzahl; ++k) {
    TGraphenzuweisung& z = Zuweisungen[k];
    // Active curves take the crossing of their two axes in window coordinates; inactive curves
    // take P1.
    z.Achsenkreuz =
        z.Aktiv ? TPunkt{KoordinateVersetzt(P1.x, z.YAchseX), KoordinateVersetzt(P1.y, z.XAchseY)}
                : P1;
  }
  // The bindings follow as for every element; the point address reads reference point 0 (the
  // graph's P1 as picked) as curve 1.
  TAnimationselement::RelNullpunkteNachfuehren();
}

double TGraphenfenster::AchsenskalaErmitteln(const std::string& graphX, const std::string& graphY,
                                             const std::string& variable, TPunkt& ursprung) {
  return KurvenachseErmitteln(*this, graphX, graphY, variable, ursprung);
}

// ---- Output window ----

void GraphenNeuerAbschnitt(TGeditAblauf& ablauf) {
  // Every graph in the window starts a new section, so its next point is not joined to the last
  // one.
  for (int i = 0; i < ablauf.Elemente.Anzahl(); ++i)
    if (auto* g = dynamic_cast<TGraphenfenster*>(ablauf.Elemente.ElementAls<TListenobjekt>(i)))
      g->NeuerAbschnitt = 1;
}

void GraphenfensterAnbinden() {
  // Fills the hooks: axis drawing for the main window; full data drawing, run start and range
  // takeover for the output window.
  Graphenhauptfenster.AchsenZeichnen = [](TGraphenfenster& g, gdi::DeviceContext& dc) {
    AchsenZeichnen(g, dc);
  };
  GeditErweiterungen.GraphDatenZeichnen = [](TAnimationselement& e, gdi::DeviceContext& dc) {
    if (auto* g = AlsGraph(e)) g->DatenZeichnen(dc, false);
  };
  GeditErweiterungen.GraphenFuerAblauf = [](TGeditAblauf& ablauf) {
    // At run start each graph leaves marker-only mode, starts a section and reads its definition.
    // Reading may switch curves off, and curves that were off stay off.
    for (int i = 0; i < ablauf.Elemente.Anzahl(); ++i)
      if (auto* g = dynamic_cast<TGraphenfenster*>(ablauf.Elemente.ElementAls<TListenobjekt>(i))) {
        g->NurMarken = 0;
        g->NeuerAbschnitt = 1;
        g->GraphendateiLesen();
      }
  };
  GeditErweiterungen.GraphBereicheUebernehmen = [](TAnimationselement& e) {
    if (auto* g = AlsGraph(e)) {
      // The limits are read with the definition: the axes take the new ones now, not only
      // after the next redraw.
      g->GraphendateiNeuLesen();
      g->AchsenAnordnen();
      // The previous points then follow the stored rows, placed with the new scales.
      g->PositionenNachfuehren();
    }
  };
}

}  // namespace qubra
