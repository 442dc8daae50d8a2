/*
 * Turns a point's connection settings into screen coordinates, binds variable names to value
 * addresses in the output table, stores a connection in a fixed-size byte block and carries out
 * the element-level work on connections. Before a run, VariablenBinden fills the value pointers
 * and SkalierungBerechnen fills the scales and zero points. PunktBerechnen then reads both on each
 * step. PolarwerteUebernehmen and KonstanteUebernehmen go the other way, turning a placed point
 * back into constants. The dialog functions at the end act on the connection of whichever point is
 * picked, falling back to P2 in most of them.
 */
#include "qubra/elements/punktverbindung.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <numbers>

#include <QString>

#include "platform/text/shortstring.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/elementfenster.h"

namespace qubra {

using platform::Real48;

namespace {

// The largest int32, used on both sides, so -2147483648 is never produced; clamping to it keeps
// the later cast to int32 in range.
constexpr double Koordinatengrenze = 2147483647.0;

// The number a text starts with (blanks before it skipped); 0 when it starts with none.
double ZahlAmAnfang(std::string_view s) {
  // Only spaces count as blanks; a text that is empty or all spaces gives 0.
  std::size_t i = s.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  bool negativ = false;
  // One sign is taken off here because std::from_chars does not accept a leading '+'; the sign is
  // put back after parsing.
  if (s[i] == '+' || s[i] == '-') negativ = s[i++] == '-';
  // from_chars would also take "inf" and "nan", which are names here.
  if (i >= s.size() || !((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) return 0;
  double v = 0;
  // from_chars stops at the first character that cannot continue the number, so trailing text is
  // ignored: "12abc" gives 12.
  const auto [ende, fehler] = std::from_chars(s.data() + i, s.data() + s.size(), v);
  if (fehler == std::errc::result_out_of_range) {
    // Too small for a double is 0, too large saturates.
    const std::string_view zahl(s.data() + i, static_cast<std::size_t>(ende - (s.data() + i)));
    const auto e = zahl.find_first_of("eE");
    // "1e-400" gives 0 and "1e400" gives HUGE_VAL; a long digit string with no exponent also gives
    // HUGE_VAL.
    v = e != std::string_view::npos && e + 1 < zahl.size() && zahl[e + 1] == '-' ? 0 : HUGE_VAL;
  } else if (fehler != std::errc()) {
    // Any other failure, such as a lone ".", gives 0.
    v = 0;
  }
  // The signed result is rounded to Real48 precision, the precision of stored values.
  return Real48::rounded(negativ ? -v : v);
}

// The value of one axis: the bound variable, else 1 for "[ konstant ]=1", else the number the
// name starts with.
double Achsenwert(const std::uint8_t* zeiger, const std::string& name) {
  // A bound axis reads the 6-byte Real48 at its address in the value block.
  if (zeiger) return Real48::fromBytes(zeiger).toDouble();
  if (name == KonstantEins) return 1;
  return ZahlAmAnfang(name);
}

// Rounds an intermediate result to Real48 precision so chained computations keep the precision of
// stored values.
long double Zwischenwert(long double v) { return AlsReal48(static_cast<double>(v)); }

void Binden(const TAusgabeWerte* tabelle, const std::string& variable, std::int16_t& nummer,
            const std::uint8_t*& zeiger) {
  // Number 0 means unbound; the pointer is then left null.
  nummer = static_cast<std::int16_t>(GebundeneVariable(tabelle, variable));
  zeiger = nullptr;
  if (nummer == 0) return;
  // Starts zeroed; IndizesLesen fills it from the variable text.
  TIndexliste indizes{};
  TAusgabeWerte::IndizesLesen(variable, indizes);
  // The table is non-null here, since GebundeneVariable returns 0 for a null table.
  zeiger = tabelle->ElementAdresseIndiziert(nummer, indizes);
}

void TextSchreiben(std::uint8_t* ziel, const std::string& text) {
  // Each text field is 21 bytes, as the block offsets 1 and 22 show.
  platform::ShortString<20>::fromUtf8(text).write(ziel);
}
std::string TextLesen(const std::uint8_t* quelle) {
  return platform::ShortString<20>::read(quelle, 21).toUtf8();
}
void Int16Schreiben(std::uint8_t* ziel, std::int16_t v) {
  // Low byte first: -2 becomes FE FF.
  const auto u = static_cast<std::uint16_t>(v);
  ziel[0] = static_cast<std::uint8_t>(u & 0xFF);
  ziel[1] = static_cast<std::uint8_t>(u >> 8);
}
std::int16_t Int16Lesen(const std::uint8_t* quelle) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(quelle[0] | (quelle[1] << 8)));
}

}  // namespace

// Compares names in upper case after cleaning, so the first slot whose name matches in any case
// wins.
int GebundeneVariable(const TAusgabeWerte* tabelle, const std::string& variable) {
  const std::string name = InGrossbuchstaben(VariablennameBereinigen(variable));
  // "[ konstant ]" and the like have no bare name: they bind nothing.
  if (!tabelle || name.empty()) return 0;
  // Slots start at 1 because 0 is the "not bound" answer.
  for (int i = 1; i <= TAusgabeWerte::MaxVariablen; ++i)
    if (InGrossbuchstaben(VariablennameBereinigen(tabelle->Namen[i])) == name) return i;
  return 0;
}

double AlsReal48(double v) {
  // Within this range the Real48 has the double's exponent: rounding the 52-bit fraction to 39
  // bits, halves to even, is the whole conversion. Outside it the full conversion decides.
  const double a = std::fabs(v);
  // NaN, zero and very small or large magnitudes fail this test and go to the full conversion.
  if (!(a >= 0x1p-100 && a <= 0x1p100)) return Real48::rounded(v);
  constexpr int weg = 52 - 39;
  auto bits = std::bit_cast<std::uint64_t>(v);
  // Adds just under half of the dropped part, plus the lowest kept bit, giving halves to even. A
  // dropped part of exactly 0x1000 with kept bit 0 adds 0xFFF and rounds down; with kept bit 1 it
  // adds 0x1000, carries and rounds up. A carry out of the fraction moves into the exponent as it
  // should.
  bits += ((std::uint64_t{1} << (weg - 1)) - 1) + ((bits >> weg) & 1);
  // Clears the 13 dropped bits.
  bits &= ~((std::uint64_t{1} << weg) - 1);
  return std::bit_cast<double>(bits);
}

std::int32_t KoordinateRunden(long double wert) {
  // A Real48 is exactly a double, so the rounding runs in double precision.
  double v = AlsReal48(static_cast<double>(wert));
  v = std::clamp(v, -Koordinatengrenze, Koordinatengrenze);
  // nearbyint rounds in the current mode, by default to nearest even: 2.5 becomes 2 and 3.5
  // becomes 4.
  return static_cast<std::int32_t>(std::nearbyint(v));
}

std::int16_t Auf16Bit(long double wert) {
  // NaN maps to 0; other values are clamped first, so 40000 becomes 32767.
  if (std::isnan(wert)) return 0;
  const long double v = std::nearbyint(std::clamp(wert, -32768.0L, 32767.0L));
  return static_cast<std::int16_t>(v);
}

std::int32_t KoordinateVersetzt(std::int32_t a, std::int32_t b) {
  // Summed in 64 bits so the addition itself cannot overflow before the clamp.
  const std::int64_t s = std::int64_t{a} + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(s, -2147483647, 2147483647));
}

std::int16_t VariablenNummer(std::string_view name) {
  // 0 when no output directory is loaded.
  return Ausgabeverzeichnis ? static_cast<std::int16_t>(Ausgabeverzeichnis->VariablenIndex(name))
                            : std::int16_t{0};
}

// Copies only stored settings; the value pointers and the reference anchor and point are not
// copied, so a copy has to be bound and resolved again.
void TPunktverbindung::FelderUebernehmen(const TPunktverbindung& q) {
  Art = q.Art;
  XVariable = q.XVariable;
  YVariable = q.YVariable;
  std::copy(std::begin(q.Reserviert), std::end(q.Reserviert), std::begin(Reserviert));
  NullpunktX = q.NullpunktX;
  NullpunktY = q.NullpunktY;
  AutoNullpunkt = q.AutoNullpunkt;
  XSkala = q.XSkala;
  YSkala = q.YSkala;
  XFaktor = q.XFaktor;
  YFaktor = q.YFaktor;
  XNummer = q.XNummer;
  YNummer = q.YNummer;
  BezugIndex = q.BezugIndex;
  BezugPunkt = q.BezugPunkt;
  Polar = q.Polar;
  VersatzX = q.VersatzX;
  VersatzY = q.VersatzY;
  XSkalierungsvariable = q.XSkalierungsvariable;
  XSkalierung = q.XSkalierung;
  XGraphX = q.XGraphX;
  XGraphY = q.XGraphY;
  XFensterIndex = q.XFensterIndex;
  YSkalierungsvariable = q.YSkalierungsvariable;
  YSkalierung = q.YSkalierung;
  YGraphX = q.YGraphX;
  YGraphY = q.YGraphY;
  YFensterIndex = q.YFensterIndex;
  PolarNullwinkel = q.PolarNullwinkel;
  BezugName = q.BezugName;
  XFensterName = q.XFensterName;
  YFensterName = q.YFensterName;
}

bool TPunktverbindung::BezugIstReferenz() const {
  // Followers always name an element; an absolute connection names one only with a manual zero
  // point and an index other than -1.
  return Art == vaNachlaeufer || (Art == vaAbsolut && AutoNullpunkt == 0 && BezugIndex != -1);
}

static bool SkaliertInElement(std::uint8_t art, std::uint8_t skalierung) {
  // Graph and bar scaling only count for absolute connections.
  return art == vaAbsolut && (skalierung == saInGraph || skalierung == saInBalken);
}

bool TPunktverbindung::XFensterIstReferenz() const { return SkaliertInElement(Art, XSkalierung); }
bool TPunktverbindung::YFensterIstReferenz() const { return SkaliertInElement(Art, YSkalierung); }

void TPunktverbindung::VariablenBinden() { VariablenBinden(Ausgabewerte); }

void TPunktverbindung::VariablenBinden(const TAusgabeWerte* tabelle) {
  // Only absolute and relative connections read variables.
  if (Art != vaAbsolut && Art != vaRelativ) {
    // Addresses from an earlier run would point into a value block that is gone.
    XWertZeiger = nullptr;
    YWertZeiger = nullptr;
    return;
  }
  // Each axis is bound on its own; an axis whose name matches no variable ends with number 0 and a
  // null pointer.
  Binden(tabelle, XVariable, XNummer, XWertZeiger);
  Binden(tabelle, YVariable, YNummer, YWertZeiger);
}

void TPunktverbindung::PunktBerechnen(TPunkt& p) const {
  const long double x = Achsenwert(XWertZeiger, XVariable);
  const long double y = Achsenwert(YWertZeiger, YVariable);
  const bool xKonstant = XVariable == Konstant;
  const bool yKonstant = YVariable == Konstant;
  switch (Art) {
    // The reference point plus the stored offset; with no resolved reference, p stays as it was.
    case vaNachlaeufer: {
      const TPunkt* r = Bezugspunkt();
      if (!r) return;
      p = {KoordinateVersetzt(r->x, VersatzX), KoordinateVersetzt(r->y, VersatzY)};
      return;
    }
    case vaRelativ:
      // p is both input and output, so a relative point moves on from where it is: XSkala 2, x 3
      // and p.x 100 give 106. Y is subtracted because screen y grows downward.
      if (!xKonstant) p.x = KoordinateRunden(p.x + XSkala.toDouble() * x);
      if (!yKonstant) p.y = KoordinateRunden(p.y - YSkala.toDouble() * y);
      return;
    case vaAbsolut:
      break;
    default:  // fixiert, konst. Form (applied by the element) and unknown kinds
      return;
  }
  // Only a relative zero point reads the reference; an automatic one is the stored zero point
  // even when an index is left over.
  TPunkt o{NullpunktX, NullpunktY};
  if (HatRelativenNullpunkt()) {
    const TPunkt* r = Bezugspunkt();
    if (!r) return;
    o = *r;
  }
  // Polar: a constant X axis gives the radius straight from XSkala, a constant Y axis the angle
  // straight from YSkala. Otherwise the radius is XSkala·x and the angle, in degrees, is YFaktor·y
  // plus PolarNullwinkel.
  if (Polar == 1) {
    long double r = Zwischenwert(xKonstant ? XSkala.toDouble() : XSkala.toDouble() * x);
    long double phi =
        Zwischenwert(yKonstant ? YSkala.toDouble() : YFaktor.toDouble() * y + PolarNullwinkel);
    // A negative radius points the other way: r -10 at 30° becomes r 10 at 210°.
    if (r < 0) {
      r = -r;
      phi = Zwischenwert(phi + 180);
    }
    // The angle runs counterclockwise on screen, hence the subtracted sine: origin (100,100), r
    // 10, 90° gives (100,90).
    const long double w = phi * std::numbers::pi_v<long double> / 180;
    p.x = KoordinateRunden(o.x + r * std::cos(w));
    p.y = KoordinateRunden(o.y - r * std::sin(w));
    return;
  }
  if (xKonstant) {
    // A constant axis places the point at XFaktor from the zero point, the offset
    // KonstanteUebernehmen stores; with an automatic zero point the coordinate is kept.
    if (AutoNullpunkt != 1) p.x = KoordinateRunden(XFaktor.toDouble() + o.x);
  } else {
    p.x = KoordinateRunden(XSkala.toDouble() * x + o.x);
  }
  if (yKonstant) {
    if (AutoNullpunkt != 1) p.y = KoordinateRunden(YFaktor.toDouble() + o.y);
  } else {
    p.y = KoordinateRunden(o.y - YSkala.toDouble() * y);
  }
}

void TPunktverbindung::ZeigerendeBerechnen(std::int32_t laenge, TPunkt& ende) const {
  // An unbound hand gives the end (0,0), its centre.
  if (!XWertZeiger) {
    ende = {0, 0};
    return;
  }
  const long double x = Real48::fromBytes(XWertZeiger).toDouble();
  const long double faktor = XFaktor.toDouble();
  // A full turn of 0 cannot be divided by: the hand stays at t = 0.
  const long double t = faktor == 0 ? 0 : Zwischenwert(x / faktor);
  const long double w = 2 * std::numbers::pi_v<long double> * t;
  // Turn 0 points up and angles run clockwise: length 50 at t 0.25 gives (50,0).
  ende = {KoordinateRunden(std::sin(w) * laenge), KoordinateRunden(-std::cos(w) * laenge)};
}

void TPunktverbindung::BezugSetzen(std::shared_ptr<const TElementanker> anker,
                                   const TPunkt* punkt) {
  // The point pointer is stored next to its anchor; BezugLoesen clears both together.
  BezugAnker = std::move(anker);
  BezugPunktZeiger = punkt;
}

void TPunktverbindung::BezugLoesen() {
  BezugAnker.reset();
  BezugPunktZeiger = nullptr;
}

void TPunktverbindung::BlockSchreiben(std::span<std::uint8_t, Verbindungsblockgroesse> b) const {
  // Zeroed first so the reserved bytes and the address slots hold 0.
  std::fill(b.begin(), b.end(), std::uint8_t{0});
  std::uint8_t* d = b.data();
  d[0] = Art;
  TextSchreiben(d + 1, XVariable);
  TextSchreiben(d + 22, YVariable);
  // 43..58: reserved bytes and the two value addresses stay 0.
  Int16Schreiben(d + 55, NullpunktX);
  Int16Schreiben(d + 57, NullpunktY);
  d[59] = AutoNullpunkt;
  // Each Real48 takes 6 bytes: 60, 66, 72 and 78, ending at 84.
  XSkala.write(d + 60);
  YSkala.write(d + 66);
  XFaktor.write(d + 72);
  YFaktor.write(d + 78);
  Int16Schreiben(d + 84, XNummer);
  Int16Schreiben(d + 86, YNummer);
  // 88: the reference address stays 0.
  Int16Schreiben(d + 92, BezugIndex);
  d[94] = BezugPunkt;
  d[95] = Polar;
  Int16Schreiben(d + 96, VersatzX);
  Int16Schreiben(d + 98, VersatzY);
  TextSchreiben(d + 100, XSkalierungsvariable);
  d[121] = XSkalierung;
  TextSchreiben(d + 122, XGraphX);
  TextSchreiben(d + 143, XGraphY);
  Int16Schreiben(d + 164, XFensterIndex);
  TextSchreiben(d + 166, YSkalierungsvariable);
  d[187] = YSkalierung;
  TextSchreiben(d + 188, YGraphX);
  TextSchreiben(d + 209, YGraphY);
  // PolarNullwinkel, BezugName and the window names are not part of the block.
  Int16Schreiben(d + 230, YFensterIndex);
}

void TPunktverbindung::BlockLesen(std::span<const std::uint8_t, Verbindungsblockgroesse> b) {
  // Reads the offsets BlockSchreiben writes; the value pointers are left untouched and need a
  // fresh VariablenBinden.
  const std::uint8_t* d = b.data();
  Art = d[0];
  XVariable = TextLesen(d + 1);
  YVariable = TextLesen(d + 22);
  NullpunktX = Int16Lesen(d + 55);
  NullpunktY = Int16Lesen(d + 57);
  AutoNullpunkt = d[59];
  XSkala = Real48::fromBytes(d + 60);
  YSkala = Real48::fromBytes(d + 66);
  XFaktor = Real48::fromBytes(d + 72);
  YFaktor = Real48::fromBytes(d + 78);
  XNummer = Int16Lesen(d + 84);
  YNummer = Int16Lesen(d + 86);
  BezugIndex = Int16Lesen(d + 92);
  BezugPunkt = d[94];
  Polar = d[95];
  VersatzX = Int16Lesen(d + 96);
  VersatzY = Int16Lesen(d + 98);
  XSkalierungsvariable = TextLesen(d + 100);
  XSkalierung = d[121];
  XGraphX = TextLesen(d + 122);
  XGraphY = TextLesen(d + 143);
  XFensterIndex = Int16Lesen(d + 164);
  YSkalierungsvariable = TextLesen(d + 166);
  YSkalierung = d[187];
  YGraphX = TextLesen(d + 188);
  YGraphY = TextLesen(d + 209);
  YFensterIndex = Int16Lesen(d + 230);
}

// ---- The element's operations on its connections ----

namespace {

// Stored as the scale before the look-up, so a failed look-up leaves this value.
constexpr double Skalierungsfehler = 2147483647.0;

// True when the axis names no scaling variable.
bool IstStern(const std::string& s) { return s == KeineVariable || s == KonstantEins; }

// Pass 1 for one axis: scale from the range limits of the variable, and the automatic zero
// point; the constant lies just below 46.5 only in extended precision.
void BereichsskalaBerechnen(const std::string& variable, Real48 faktor, bool xAchse, bool uhr,
                            std::int32_t uhrwert, std::uint8_t autoNullpunkt, Real48& skala,
                            std::int16_t& nullpunkt) {
  const TBereichsgrenzenFund f = BereichsgrenzenSuchen(variable, 255);
  const long double unten = f.unten, oben = f.oben;
  // The range maps to 372 pixels times the factor: factor 1 and range 0..186 give scale 2.
  skala =
      Real48::fromDouble(static_cast<double>(faktor.toDouble() * 372.0L / std::fabs(oben - unten)));
  if (uhr) {
    // A clock takes its zero point from the element's own P1.
    nullpunkt = Auf16Bit(uhrwert);
  } else if (autoNullpunkt == 1) {
    const long double grenze = std::fabs(xAchse ? unten : oben);
    // X uses the lower limit, Y the upper one. A product of 185 gives 231.4999… and so 231, where
    // 46.5 would give 231.5 and round to 232.
    nullpunkt = Auf16Bit(grenze * skala.toDouble() + 46.49999999999999999L);
  }
}

}  // namespace

void TAnimationselement::VariablenBinden() {
  VerbindungP1->VariablenBinden();
  VerbindungP2->VariablenBinden();
}

void TAnimationselement::SkalierungBerechnen() {
  std::uint8_t codes[3];
  std::size_t anzahl = 0;
  for (std::uint8_t code = 1; code <= 3; ++code)
    if (Verbindung(code) && !(code == 2 && Typ == etBreitpfeil)) codes[anzahl++] = code;
  const std::span<const std::uint8_t> alle(codes, anzahl);

  // Pass 1: scales from range limits.
  for (std::uint8_t code : alle) {
    TPunktverbindung& v = *Verbindung(code);
    const bool uhr = Typ == etUhr;
    if (v.XSkalierung == saBereichsgrenzen)
      BereichsskalaBerechnen(v.XSkalierungsvariable, v.XFaktor, true, uhr, P1.x, v.AutoNullpunkt,
                             v.XSkala, v.NullpunktX);
    if (v.YSkalierung == saBereichsgrenzen)
      BereichsskalaBerechnen(v.YSkalierungsvariable, v.YFaktor, false, uhr, P1.y, v.AutoNullpunkt,
                             v.YSkala, v.NullpunktY);
  }

  // Pass 2: scales from a graph window or bar, found by its index in the window's element list.
  for (std::uint8_t code : alle) {
    TPunktverbindung& v = *Verbindung(code);
    if (v.Art != vaAbsolut) continue;
    for (const bool xAchse : {true, false}) {
      const std::uint8_t art = xAchse ? v.XSkalierung : v.YSkalierung;
      if (art != saInGraph && art != saInBalken) continue;
      const std::uint8_t gesucht = art == saInGraph ? etGraphenfenster : etBalken;
      Real48& skala = xAchse ? v.XSkala : v.YSkala;
      skala = Real48::fromDouble(Skalierungsfehler);
      TAnimationselement* e =
          Fenster
              ? ElementAnPosition(Fenster->Elemente(), xAchse ? v.XFensterIndex : v.YFensterIndex)
              : nullptr;
      // The element must both be of the wanted kind and provide the axis scaling.
      auto* skalierer = e && e->Typ == gesucht ? dynamic_cast<TAchsenskalierer*>(e) : nullptr;
      if (!skalierer) {
        // The run still starts; the axis keeps the failure scale.
        const std::string text =
            std::string(xAchse ? "xGraphenskalierung fehlgeschlagen beim Element "
                               : "yGraphenskalierung fehlgeschlagen ") +
            "\"" + Name + "\" im Punkt " + Punktbeschriftung(code);
        platform::ui::errorBox(nullptr, QStringLiteral("Fehler"), QString::fromStdString(text));
        continue;
      }
      // Starts at the scaling element's P1; with an automatic zero point the resulting coordinate
      // becomes the zero point.
      TPunkt ursprung = e->P1;
      const double s = skalierer->AchsenskalaErmitteln(
          xAchse ? v.XGraphX : v.YGraphX, xAchse ? v.XGraphY : v.YGraphY,
          xAchse ? v.XSkalierungsvariable : v.YSkalierungsvariable, ursprung);
      skala = Real48::fromDouble(
          static_cast<double>(Real48::rounded(s) * (xAchse ? v.XFaktor : v.YFaktor).toDouble()));
      if (v.AutoNullpunkt == 1) {
        if (xAchse)
          v.NullpunktX = Auf16Bit(ursprung.x);
        else
          v.NullpunktY = Auf16Bit(ursprung.y);
      }
    }
  }

  // Pass 3 runs last, so "like X" and "like Y" copy finished scales; Y copies X before X copies Y.
  for (std::uint8_t code : alle) {
    TPunktverbindung& v = *Verbindung(code);
    if (v.YSkalierung == saWieX) v.YSkala = v.XSkala;
    if (v.XSkalierung == saWieY) v.XSkala = v.YSkala;
  }
}

// Reverses the polar case of PunktBerechnen: for constant axes the placed point's radius goes to
// XSkala and its angle to YSkala, both 0 with an automatic zero point.
void TAnimationselement::PolarwerteUebernehmen() {
  const TPunkt* punkte[2] = {&P1, &P2};
  TPunktverbindung* verbindungen[2] = {VerbindungP1, VerbindungP2};
  for (int i = 0; i < 2; ++i) {
    TPunktverbindung& v = *verbindungen[i];
    if (v.Polar != 1) continue;
    const TPunkt p = *punkte[i];
    TPunkt o{v.NullpunktX, v.NullpunktY};
    if (v.HatRelativenNullpunkt()) {
      // An unresolved reference gives no origin: the constants stay as they are.
      const TPunkt* r = v.Bezugspunkt();
      if (!r) continue;
      o = *r;
    }
    // 64-bit differences cannot overflow for any pair of int32 coordinates.
    const auto dx = static_cast<long double>(std::int64_t{p.x} - o.x);
    const auto dyAbwaerts = static_cast<long double>(std::int64_t{p.y} - o.y);
    if (v.XVariable == Konstant)
      v.XSkala = Real48::fromDouble(
          v.AutoNullpunkt == 1 ? 0.0
                               : static_cast<double>(std::sqrt(dx * dx + dyAbwaerts * dyAbwaerts)));
    if (v.YVariable == Konstant) {
      long double phi = 0;
      if (v.AutoNullpunkt != 1) {
        // Flipped so angles count upward.
        const long double dy = -dyAbwaerts;
        const long double grad = 180 / std::numbers::pi_v<long double>;
        // The quadrant is fixed from the sign of dx: dx -10 and dy 10 give -45 + 180 = 135°.
        if (dx > 0)
          phi = std::atan(dy / dx) * grad;
        else if (dx < 0)
          phi = std::atan(dy / dx) * grad + 180;
        else
          phi = dy > 0 ? 90 : (dy < 0 ? -90 : 0);
      }
      v.YSkala = Real48::fromDouble(static_cast<double>(phi));
    }
  }
}

// For absolute constant axes without a scaling variable, stores the point's distance from the
// stored zero point: p.x 250 with NullpunktX 200 gives XFaktor 50.
void TAnimationselement::KonstanteUebernehmen() {
  const TPunkt* punkte[2] = {&P1, &P2};
  TPunktverbindung* verbindungen[2] = {VerbindungP1, VerbindungP2};
  for (int i = 0; i < 2; ++i) {
    TPunktverbindung& v = *verbindungen[i];
    if (v.Art != vaAbsolut) continue;
    const TPunkt p = *punkte[i];
    if (v.XVariable == Konstant && IstStern(v.XSkalierungsvariable))
      v.XFaktor = Real48::fromDouble(static_cast<double>(std::int64_t{p.x} - v.NullpunktX));
    if (v.YVariable == Konstant && IstStern(v.YSkalierungsvariable))
      v.YFaktor = Real48::fromDouble(static_cast<double>(std::int64_t{p.y} - v.NullpunktY));
  }
}

void TAnimationselement::AbhaengigeSkalenAktualisieren(const TObjektliste& liste) {
  // Each scale element naming this element's Name as its reference is updated.
  for (int i = 0; i < liste.Anzahl(); ++i) {
    auto* e = liste.ElementAls<TAnimationselement>(i);
    if (!e || e->Typ != etSkala) continue;
    if (auto* skala = dynamic_cast<TSkalenbezug*>(e); skala && skala->Bezugselementname() == Name)
      skala->BezugAktualisieren();
  }
}

// ---- Connection editing of the properties dialog ----

namespace {

bool Gewaehlt(const TAnimationselement& e) { return e.P1Gewaehlt != 0 || e.P2Gewaehlt != 0; }

// The picked point's connection: P1's when P1 is picked, else P2's.
TPunktverbindung& GewaehlteOderP2(TAnimationselement& e) {
  return e.P1Gewaehlt ? *e.VerbindungP1 : *e.VerbindungP2;
}

}  // namespace

// The target r is left unchanged unless the connection is relative; with no point picked, P2's is
// read.
void TAnimationselement::RelativParameterLesen(TRelativParameter& r) {
  const TPunktverbindung& v = GewaehlteOderP2(*this);
  if (v.Art != vaRelativ) return;
  r.XVariable = v.XVariable;
  r.YVariable = v.YVariable;
  r.XFaktor = v.XFaktor;
  r.YFaktor = v.YFaktor;
}

void TAnimationselement::RelativParameterSetzen(const TRelativParameter& r) {
  TPunktverbindung& v = GewaehlteOderP2(*this);
  // Passes the names through the ShortString<20> form the block stores.
  v.XVariable = platform::ShortString<20>::fromUtf8(r.XVariable).toUtf8();
  v.YVariable = platform::ShortString<20>::fromUtf8(r.YVariable).toUtf8();
  v.XFaktor = r.XFaktor;
  v.YFaktor = r.YFaktor;
  v.Art = vaRelativ;
}

void TAnimationselement::AbsolutParameterLesen(TAbsolutParameter& r) {
  // With no point picked, r is left unchanged.
  if (!Gewaehlt(*this)) return;
  const TPunktverbindung& v = GewaehlteOderP2(*this);
  if (v.Art != vaAbsolut) return;
  r.XVariable = v.XVariable;
  r.YVariable = v.YVariable;
  r.XFaktor = v.XFaktor;
  r.YFaktor = v.YFaktor;
  r.XSkalierungsvariable = v.XSkalierungsvariable;
  r.XSkalierung = v.XSkalierung;
  r.XGraphX = v.XGraphX;
  r.XGraphY = v.XGraphY;
  r.YSkalierungsvariable = v.YSkalierungsvariable;
  r.YSkalierung = v.YSkalierung;
  r.YGraphX = v.YGraphX;
  r.YGraphY = v.YGraphY;
}

void TAnimationselement::GewaehlteVerbindung(TPunktverbindung*& v) {
  // Gives null when nothing is picked, unlike GewaehlteOderP2.
  v = P1Gewaehlt ? VerbindungP1 : (P2Gewaehlt ? VerbindungP2 : nullptr);
}

// With no point picked this changes P2's connection.
void TAnimationselement::KonstanteFormSetzen() { GewaehlteOderP2(*this).Art = vaKonstForm; }

void TAnimationselement::NachlaeuferSetzen(std::int16_t index, std::uint8_t code) {
  if (!Gewaehlt(*this)) return;
  TPunktverbindung& v = GewaehlteOderP2(*this);
  v.Art = vaNachlaeufer;
  // The followed element's index and its point code.
  v.BezugIndex = index;
  v.BezugPunkt = code;
}

void TAnimationselement::P2IstGewaehlt(bool& gewaehlt) const { gewaehlt = P2Gewaehlt != 0; }

// Of the two candidates, only the picked point's is used; BezugIndex -1 then marks no reference.
void TAnimationselement::AbsNullpunktSetzen(TPunkt a, TPunkt b) {
  NullpunktP1Gewaehlt = 0;
  NullpunktP2Gewaehlt = 0;
  TPunktverbindung& v = GewaehlteOderP2(*this);
  const TPunkt p = P1Gewaehlt ? a : b;
  v.NullpunktX = Auf16Bit(p.x);
  v.NullpunktY = Auf16Bit(p.y);
  v.AutoNullpunkt = 0;
  v.BezugIndex = -1;
}

void TAnimationselement::RelNullpunktSetzen(std::int32_t index, std::uint8_t code) {
  if (!Gewaehlt(*this)) return;
  NullpunktAnElementSetzen(*this, GewaehlteOderP2(*this), index, code);
}

void NullpunktAnElementSetzen(TAnimationselement& e, TPunktverbindung& v, std::int32_t index,
                              std::uint8_t code) {
  v.AutoNullpunkt = 0;
  // Clamped to int16 for storage, while the look-up below uses the index as given.
  v.BezugIndex = static_cast<std::int16_t>(std::clamp<std::int32_t>(index, -32768, 32767));
  v.BezugPunkt = code;
  if (!e.Fenster) return;
  if (TAnimationselement* z = ElementAnPosition(e.Fenster->Elemente(), index)) {
    const std::uint8_t punkt =
        z->Typ == etGraphenfenster ? std::clamp<std::uint8_t>(code, 1, 20) : code;
    // A point the element lacks leaves the zero point where it is.
    if (const TPunkt* p = z->PunktAdresse(punkt)) {
      v.NullpunktX = Auf16Bit(p->x);
      v.NullpunktY = Auf16Bit(p->y);
    }
  }
  // Called only when the element has a window, after the zero point has been set.
  e.BezugsversatzMerken(e.Fenster->Elemente());
}

}  // namespace qubra
