/*
 * Helpers used across the main program: a pointer list of fixed capacity, the eight-colour palette
 * and the combo boxes that show it, conversions between text and numbers, and a little plane
 * geometry. ZahlLesen and WinkelVon round their results to Real48 precision, so a value taken from
 * text equals what a 6-byte Real48 holds. resetLvutils puts the pen and line defaults back to
 * their start values.
 */
#include "qubra/base/lvutils.h"

#include <QComboBox>

#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/text/real48.h"

namespace qubra {

// ---- List type ----

void TVerweisliste::Hinzufuegen(TListenobjekt* p) {
  // A full list throws and stays unchanged.
  if (anzahl_ >= Kapazitaet) throw ERangeError("Objektliste voll");
  eintraege_[anzahl_++] = p;
}

void TVerweisliste::Einfuegen(int i, TListenobjekt* p) {
  // An index at or past Kapazitaet throws. Any other index is clamped to 0..anzahl_, so an
  // out-of-range insert goes at one end, and entries from i onward move up one place.
  if (anzahl_ >= Kapazitaet || i >= Kapazitaet) throw ERangeError("Objektliste voll");
  if (i < 0) i = 0;
  if (i > anzahl_) i = anzahl_;
  for (int k = anzahl_; k > i; --k) eintraege_[k] = eintraege_[k - 1];
  eintraege_[i] = p;
  ++anzahl_;
}

void TVerweisliste::Entfernen(int i) {
  // An out-of-range index is ignored. The object itself is not freed, and the slot left free is
  // set to null.
  if (i < 0 || i >= anzahl_) return;
  for (int k = i; k < anzahl_ - 1; ++k) eintraege_[k] = eintraege_[k + 1];
  eintraege_[--anzahl_] = nullptr;
}

TListenobjekt* TVerweisliste::Element(int i) const {
  // An index out of range gives the first or the last entry; with 3 entries, Element(5) gives
  // entry 2. nullptr comes only from an empty list.
  if (anzahl_ == 0) return nullptr;
  if (i < 0) return eintraege_[0];
  if (i >= anzahl_) return eintraege_[anzahl_ - 1];
  return eintraege_[i];
}

int TVerweisliste::IndexVon(const TListenobjekt* p) const {
  for (int k = 0; k < anzahl_; ++k)
    if (eintraege_[k] == p) return k;
  return -1;
}

void TVerweisliste::Herausnehmen(TListenobjekt* p) {
  const int i = IndexVon(p);
  if (i >= 0) Entfernen(i);
}

// The object is freed even if it was not in the list, in which case Herausnehmen does nothing.
void TObjektliste::Loeschen(TListenobjekt* p) {
  Herausnehmen(p);
  ElementFreigeben(p);
}

void TObjektliste::AlleFreigeben() {
  // Items may look at the list while they are destroyed; take each out first.
  const int n = anzahl_;
  for (int k = 0; k < n; ++k) {
    TListenobjekt* p = eintraege_[k];
    eintraege_[k] = nullptr;
    ElementFreigeben(p);
  }
  anzahl_ = 0;
}

// Frees no object.
void TVerweisliste::AlleEntfernen() {
  for (int k = 0; k < anzahl_; ++k) eintraege_[k] = nullptr;
  anzahl_ = 0;
}

// ---- Colours ----

const char* const Palettennamen[8] = {"schwarz", "weiß", "blau",   "rot",
                                      "grün",    "gelb", "türkis", "violett"};

namespace {
// Same order as Palettennamen, so a combo index is also a palette index.
constexpr TFarbe kPalette[8] = {FarbeSchwarz, FarbeWeiss, FarbeBlau,    FarbeRot,
                                FarbeGruen,   FarbeGelb,  FarbeTuerkis, FarbeViolett};
}  // namespace

int Stiftbreite = 1;
int Stiftart = 0;
int VorgabeLinienbreite = 1;
int VorgabeLinienart = 0;

void resetLvutils() {
  Stiftbreite = 1;
  Stiftart = 0;
  VorgabeLinienbreite = 1;
  VorgabeLinienart = 0;
}

TFarbe PalettenFarbe(int i) { return i >= 0 && i < 8 ? kPalette[i] : FarbeSchwarz; }

// 8 means the colour is not in the palette; FarbenlisteMitAndere puts its "andere" entry at index
// 8.
int PalettenIndex(TFarbe c) {
  for (int i = 0; i < 8; ++i)
    if (kPalette[i] == c) return i;
  return 8;
}

// Colour constants 1 to 16 map to Standardfarben[0..15]; any other number gives -1.
std::int64_t FarbkonstanteAlsFarbe(int k) {
  return k >= 1 && k <= 16 ? static_cast<std::int64_t>(Standardfarben[k - 1]) : -1;
}

void FarbenlisteFuellen(QComboBox* combo, TFarbe c) {
  combo->clear();
  for (const char* name : Palettennamen) combo->addItem(QString::fromUtf8(name));
  const int i = PalettenIndex(c);
  // A colour outside the palette leaves nothing selected.
  combo->setCurrentIndex(i < 8 ? i : -1);
}

void FarbenlisteMitAndere(QComboBox* combo, TFarbe c) {
  FarbenlisteFuellen(combo, c);
  combo->addItem(QStringLiteral("andere"));
  if (PalettenIndex(c) == 8) combo->setCurrentIndex(8);
}

// Items are compared trimmed and in ASCII upper case, and the last matching item wins. Empty text
// or no match gives 0, the first item.
int EintragSuchen(const QComboBox* combo, std::string_view s) {
  const std::string wanted = InGrossbuchstaben(LeerzeichenEntfernen(s));
  if (wanted.empty()) return 0;
  int found = 0;
  for (int i = 0; i < combo->count(); ++i) {
    const std::string item = combo->itemText(i).toStdString();
    if (InGrossbuchstaben(LeerzeichenEntfernen(item)) == wanted) found = i;
  }
  return found;
}

void EintragWaehlen(QComboBox* combo, std::string_view s) {
  combo->setCurrentIndex(EintragSuchen(combo, VariablennameAbtrennen(s)));
}

// ---- Text ----

std::string LeerzeichenEntfernen(std::string_view s) {
  // Only ' ' is trimmed; tabs are kept.
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string InGrossbuchstaben(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string InKleinbuchstaben(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

// The text is cut at '[', then '%', then '=', and trimmed after each cut: " Temp [1] = 5" gives
// "Temp".
std::string VariablennameBereinigen(std::string_view s) {
  std::string t = LeerzeichenEntfernen(s);
  for (char cut : {'[', '%', '='}) {
    const auto p = t.find(cut);
    if (p != std::string::npos) t = LeerzeichenEntfernen(t.substr(0, p));
  }
  return t;
}

std::string VariablennameAbtrennen(std::string_view s) {
  // Positions counted from 1, 0 = absent.
  const auto f1 = s.find('[');
  const auto f2 = s.find('=');
  const std::size_t p1 = f1 == std::string_view::npos ? 0 : f1 + 1;
  const std::size_t p2 = f2 == std::string_view::npos ? 0 : f2 + 1;
  // "x[2]=3" gives "x". A '[' in the first position, or one after '=', does not cut the text.
  if (p1 >= 2 && (p2 == 0 || p1 < p2)) return LeerzeichenEntfernen(s.substr(0, p1 - 1));
  // "y = 4" gives "y"; the text is cut at '=' only when there is no '['.
  if (p1 == 0 && p2 >= 2) return LeerzeichenEntfernen(s.substr(0, p2 - 1));
  return LeerzeichenEntfernen(s);
}

std::string TextVorGleich(std::string_view s) {
  const auto p = s.find('=');
  // An '=' in the first position cuts nothing.
  if (p != std::string_view::npos && p >= 1) return LeerzeichenEntfernen(s.substr(0, p));
  return LeerzeichenEntfernen(s);
}

// Field n (counted from 1) of s, with t as the separator; n <= 1 gives the first field. With
// t=";", s="a;b;c" and n=2, the first pass moves rest to "b;c", and "b" is returned. With a
// one-character t, asking past the last field gives the last field. The result points into s.
std::string_view TextFeldBereich(std::string_view t, std::string_view s, int n) {
  std::string_view rest = s;
  for (int k = 1; k < n; ++k) {
    const auto q = t.empty() ? std::string_view::npos : rest.find(t);
    // Pascal's Pos gives 0 when absent; the rest then starts at Length(t) (1-based).
    const std::size_t from = q == std::string_view::npos ? t.size() : q + 1 + t.size();
    const std::size_t start = from < 1 ? 0 : from - 1;
    rest = start <= rest.size() ? rest.substr(start) : std::string_view{};
  }
  const auto q = t.empty() ? std::string_view::npos : rest.find(t);
  return q == std::string_view::npos ? rest : rest.substr(0, q);
}

std::string TextFeld(std::string_view t, std::string_view s, int n) {
  return std::string(TextFeldBereich(t, s, n));
}

std::string LinksVonPfeil(std::string_view s) {
  const auto p = s.find(" -> ");
  // Needs " -> " with both spaces; without it both sides are empty.
  return p == std::string_view::npos ? std::string() : std::string(s.substr(0, p));
}

std::string RechtsVonPfeil(std::string_view s) {
  const auto p = s.find(" -> ");
  return p == std::string_view::npos ? std::string() : std::string(s.substr(p + 4));
}

std::string BoolAlsText(bool b) { return b ? "1" : "0"; }
// Only the exact text "1" is true.
bool TextAlsBool(std::string_view s) { return s == "1"; }

// " ,5" gives "0.5" and "-,5" gives "-0.5". Text that gets no "0" added keeps its spaces.
std::string ZahltextNormieren(std::string_view s) {
  std::string t(s);
  for (char& c : t)
    if (c == ',') c = '.';
  std::string trimmed = LeerzeichenEntfernen(t);
  if (!trimmed.empty() && trimmed[0] == '.') {
    t = "0" + trimmed;
    trimmed = t;
  }
  if (trimmed.size() >= 2 && trimmed[0] == '-' && trimmed[1] == '.') t = "-0" + trimmed.substr(1);
  return t;
}

// ---- Numbers ----

std::string GanzzahlAlsText(std::int32_t v) { return std::to_string(v); }

// Leading spaces, a sign, and a "$", "x" or "0x" prefix for hexadecimal are accepted. Any other
// character, a trailing space included, gives 0.
std::int32_t TextAlsGanzzahl(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= s.size()) return 0;
  std::int64_t value = 0;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return 0;
    value = value * base + d;
    // Checked after every digit: this stops the value long before int64 overflow and gives 0 for
    // anything past 2^32.
    if (value > std::int64_t{1} << 32) return 0;
  }
  if (negative) value = -value;
  // "$FFFFFFFF" is 4294967295; subtracting 2^32 gives -1. A decimal number past INT32_MAX gives 0
  // instead.
  if (base == 16 && !negative && value > std::numeric_limits<std::int32_t>::max() &&
      value <= std::numeric_limits<std::uint32_t>::max())
    value -= std::int64_t{1} << 32;  // hexadecimal fills the 32 bits
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return 0;
  return static_cast<std::int32_t>(value);
}

double TextAlsZahl(std::string_view s) { return ZahlLesen(s).value_or(0.0); }

bool TextIstZahl(std::string_view s) { return ZahlLesen(s).has_value(); }

// Only leading spaces may surround the number. Commas, hexadecimal and trailing characters are
// rejected, while "1." and ".5" are accepted.
std::optional<double> ZahlLesen(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::string_view body = s.substr(i);
  if (body.empty()) return std::nullopt;
  bool negative = false;
  if (body[0] == '+' || body[0] == '-') {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  // Validate: digits [. digits] [(E|e) [sign] digits], at least one mantissa digit.
  std::size_t k = 0, digits = 0;
  while (k < body.size() && body[k] >= '0' && body[k] <= '9') ++k, ++digits;
  if (k < body.size() && body[k] == '.') {
    ++k;
    while (k < body.size() && body[k] >= '0' && body[k] <= '9') ++k, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (k < body.size() && (body[k] == 'e' || body[k] == 'E')) {
    ++k;
    if (k < body.size() && (body[k] == '+' || body[k] == '-')) ++k;
    std::size_t expDigits = 0;
    while (k < body.size() && body[k] >= '0' && body[k] <= '9') ++k, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (k != body.size()) return std::nullopt;
  double value = 0.0;
  const auto r = std::from_chars(body.data(), body.data() + body.size(), value);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small gives 0; too large the largest Real48 through the rounding below.
    const auto e = body.find_first_of("eE");
    const bool tiny = e != std::string_view::npos ? body.substr(e + 1).starts_with('-')
                                                  : body.starts_with("0") || body.starts_with(".");
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (r.ec != std::errc()) {
    return std::nullopt;
  }
  // The sign is applied after rounding, so -x rounds to the negative of x's result.
  return platform::Real48::rounded(negative ? -value : value);
}

namespace {
// 15 significant digits, and an exponent that always has a sign and four digits: 1234.5 gives
// "1.23450000000000E+0003".
std::string scientific(double x) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
  std::string text(buf, r.ptr);
  const auto e = text.find('e');
  const char sign = text[e + 1];
  std::string exp = text.substr(e + 2);
  while (exp.size() < 4) exp.insert(exp.begin(), '0');
  return text.substr(0, e) + "E" + sign + exp;
}
}  // namespace

std::string ZahlAlsText(double x, int stellen) {
  // NaN becomes 0, and infinities become ±1.7e38.
  if (!std::isfinite(x)) x = std::isnan(x) ? 0.0 : std::copysign(1.7e38, x);
  // stellen 255, or a value of magnitude 1e36 or more, gives the scientific form; otherwise the
  // number has stellen decimals.
  if (stellen == 255 || std::fabs(x) >= 1e36) return scientific(x);
  char buf[512];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, stellen);
  std::string text(buf, r.ptr);
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
    text.erase(0, 1);  // no "-0.00"
  return text;
}

std::string ZahlKurzAlsText(double x) {
  // 3.25 becomes "3.2500000000" and then "3.25". 123.456 becomes "123.4560000000", is cut to 12
  // characters and ends as "123.456". A cut never goes past the '.'.
  std::string t = ZahlAlsText(x, 10);
  while (t.size() > 12 && t.back() != '.') t.pop_back();
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (t.empty() || t == "-") t = "0";
  return t;
}

std::int32_t ZahlAlsGanzzahl(double x) {
  // Beyond ±1e9 the result is ±32000, not the 32-bit limits. Other values are truncated toward
  // zero, so -2.7 gives -2.
  if (x > 1e9) return 32000;
  if (x < -1e9) return -32000;
  if (std::fabs(x) < 1e-9) return 0;
  return static_cast<std::int32_t>(std::trunc(x));
}

std::int32_t QuotientAufrunden(double a, double b) {
  const long double q = static_cast<long double>(a) / b;
  const long double t = std::trunc(q);
  if (t == q) return static_cast<std::int32_t>(t);
  // A quotient that is not whole is rounded away from zero: 7/2 gives 4, and -7/2 gives -4.
  return static_cast<std::int32_t>(t) + (a * b > 0 ? 1 : -1);
}

int Vorzeichen(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }

// ---- Geometry ----

double WinkelVon(double x, double y) {
  const long double k = 180.0L / std::numbers::pi_v<long double>;
  long double w;
  // Degrees in [0, 360) measured from the positive x axis: (1,-1) gives -45+360 = 315, and (-1,0)
  // gives 180. The origin gives 0.
  if (x > 0 && y >= 0)
    w = std::atan(static_cast<long double>(y) / x) * k;
  else if (x > 0)
    w = std::atan(static_cast<long double>(y) / x) * k + 360;
  else if (x < 0)
    w = std::atan(static_cast<long double>(y) / x) * k + 180;
  else
    w = y > 0 ? 90 : y < 0 ? 270 : 0;
  return platform::Real48::rounded(static_cast<double>(w));
}

double WinkelNormieren(double w) {
  // 725 gives 725 - 2*360 = 5. For -30 the truncation removes nothing, and the line below gives
  // 330.
  if (w >= 360 || w < 0) w = w - std::trunc(w / 360) * 360;
  if (w < 0) w += 360;
  return w;
}

TPunkt PunktEntpacken(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  // The low 16 bits are x and the high 16 are y, both signed: 0x0002FFFF gives x=-1, y=2.
  return {static_cast<std::int16_t>(u & 0xFFFF), static_cast<std::int16_t>(u >> 16)};
}

std::int32_t PunktPacken(TPunkt p) {
  auto clamp16 = [](std::int32_t v) -> std::uint32_t {
    // Each coordinate is clamped to the 16-bit range first, so (40000, -1) packs x as 32767 and y
    // as 0xFFFF. For points inside the range this undoes PunktEntpacken.
    v = v < -32768 ? -32768 : v > 32767 ? 32767 : v;
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
  };
  return static_cast<std::int32_t>(clamp16(p.x) | (clamp16(p.y) << 16));
}

bool RechteckeBeruehren(const TRechteck& r1, const TRechteck& r2) {
  auto inX = [&](std::int32_t x) { return x >= r1.left && x <= r1.right; };
  auto inY = [&](std::int32_t y) { return y >= r1.top && y <= r1.bottom; };
  // True when a corner of r2 lies in r1, edges included. An r2 that reaches past r1 on every side
  // has no corner inside r1 and gives false.
  return (inX(r2.left) || inX(r2.right)) && (inY(r2.top) || inY(r2.bottom));
}

}  // namespace qubra
