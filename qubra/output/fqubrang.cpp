/*
 * Keeps the range-bounds file temp.dat (PfadTempDat) and the working list derived from it, and
 * computes, formats and autoscales the bounds. temp.dat holds three data-set names and the active
 * set number. After them come groups of three fixed-column lines per variable, one line per set.
 * BereichsdateiLesen fills a list and a text grid from the active set's lines.
 * BereichsdateiSchreiben puts the grid back into those lines, and ArbeitslisteSchreiben evaluates
 * each bound into the working list. Bereichsgrenzenstand carries the active set and the row count
 * from a read to the next write.
 */
#include "qubra/output/fqubrang.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/utf8.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/deklarationen.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/runcontrol/laufsteuerung.h"

namespace qubra {

namespace cp = platform::cp1252;
namespace files = platform::files;
namespace ui = platform::ui;
using coreprogram::gross;
using coreprogram::spalten;
using coreprogram::trimmen;
using platform::Real48;
using Zeilen = std::vector<std::string>;

// AktiverDatensatz 0 means not yet taken from the file; GefundeneZeilen is the number of rows the
// last read produced.
TBereichsgrenzenstand Bereichsgrenzenstand;

void BereichsgrenzenZuruecksetzenFuerTest() { Bereichsgrenzenstand = {}; }

// ---- Flags ----

bool FlagAutoScale(std::int32_t flags) { return flags % 128 != 0; }
// Flags pack three values. flags % 128 non-zero means autoscale, the 128 bit means locked, and
// flags / 256 is the mode. Example 641: 641 % 128 = 1 gives autoscale, 641 % 256 / 128 = 1 gives
// locked, and 641 / 256 = 2 gives cbPlusMinus.
bool FlagLocked(std::int32_t flags) { return (flags % 256) / 128 == 1; }
// Mode 1 is cbZero and 2 is cbPlusMinus; any other value reads as cbNormal.
TAutoScaleMode FlagMode(std::int32_t flags) {
  const std::int32_t m = flags / 256;
  return m == 1 ? cbZero : m == 2 ? cbPlusMinus : cbNormal;
}
std::int32_t FlagsAus(bool autoScale, bool locked, TAutoScaleMode mode) {
  return (locked ? 128 : 0) + (autoScale ? 1 : 0) + static_cast<std::int32_t>(mode) * 256;
}

// ---- Grid ----

void TTextgitter::ZeilenanzahlSetzen(int n) {
  // At least one row is always kept.
  zellen_.resize(static_cast<std::size_t>(std::max(1, n)));
}

// Out-of-range cells yield a static empty string, so the returned reference never dangles.
const std::string& TTextgitter::Zelle(int spalte, int zeile) const {
  static const std::string leer;
  if (spalte < 0 || spalte >= Spalten || zeile < 0 || zeile >= Zeilenanzahl()) return leer;
  return zellen_[static_cast<std::size_t>(zeile)][static_cast<std::size_t>(spalte)];
}

// Writes outside the grid are silently dropped.
void TTextgitter::ZelleSetzen(int spalte, int zeile, std::string text) {
  if (spalte < 0 || spalte >= Spalten || zeile < 0 || zeile >= Zeilenanzahl()) return;
  zellen_[static_cast<std::size_t>(zeile)][static_cast<std::size_t>(spalte)] = std::move(text);
}

namespace {

// The existing file that resolveExisting finds for the path, else the path itself, so a new file
// is created under the given name.
std::string zielpfad(const std::string& pfad) {
  return files::resolveExisting(pfad).value_or(pfad);
}

QWidget* hauptfenster() { return static_cast<QWidget*>(qubraform()); }

using platform::ui::qs;

bool ersetzen(const std::string& pfad, const Zeilen& zeilen) {
  return BereichsdateiErsetzen(pfad, zeilen);
}

}  // namespace

// Every line, the last included, ends with CR LF, and the file is written atomically. On failure
// an error box is shown, false is returned and the old file stays.
bool BereichsdateiErsetzen(const std::string& pfad, const std::vector<std::string>& zeilen) {
  std::string text;
  for (const auto& z : zeilen) {
    text += z;
    text += "\r\n";
  }
  std::string fehler;
  if (files::writeFileAtomic(zielpfad(pfad), text, &fehler)) return true;
  ui::errorBox(hauptfenster(), qs(Programmtitel),
               qs("Die Datei \"" + pfad + "\" konnte nicht geschrieben werden" +
                  (fehler.empty() ? std::string() : " (" + fehler + ")") +
                  ". Die Bereichsgrenzen bleiben im vorigen Stand."));
  return false;
}

namespace {

// Only pads, never cuts.
std::string auffuellen(std::string s, std::size_t breite) {
  if (s.size() < breite) s.append(breite - s.size(), ' ');
  return s;
}

// Cut and padded to exactly `breite` CP1252 characters.
std::string feld(std::string_view s, std::size_t breite) {
  // Example: feld("ABC", 5) is "ABC  ", and feld("ABCDEFG", 5) is "ABCDE".
  return auffuellen(std::string(s.substr(0, std::min(s.size(), breite))), breite);
}

std::string nachCp(std::string_view utf8) { return cp::fromUtf8(utf8); }
std::string nachUtf8(std::string_view c) { return cp::toUtf8(c); }

// A name field as readers compare it: before a "=", trimmed, upper case.
std::string vergleichsname(std::string_view c) {
  // Example: " x=1" gives "X"; a text without "=" is used whole.
  std::string n(c.substr(0, std::min(c.size(), c.find('='))));
  return gross(trimmen(n));
}

bool istOperator(char c) { return c == '*' || c == '+' || c == '-' || c == '/' || c == '^'; }

// Computed once, on the first call.
double groessterReal48() {
  static const double w =
      Real48::fromBytes(std::array<std::uint8_t, 6>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}.data())
          .toDouble();
  return w;
}

// A computed value as Real48, nullopt when it is no number or beyond the range.
std::optional<double> alsReal48(long double x) {
  // NaN, infinities and magnitudes above groessterReal48 fail; any other value is rounded to
  // Real48 precision.
  if (!std::isfinite(x) || std::fabs(x) > groessterReal48()) return std::nullopt;
  return Real48::rounded(static_cast<double>(x));
}

}  // namespace

// The text must first pass ZahlLesen. Leading spaces and a "+" are then dropped because from_chars
// accepts neither. An out-of-range parse with a negative exponent, such as "1e-400", counts as
// underflow and gives 0. Any other out-of-range text, such as "1e400", is no bound.
std::optional<double> GrenzeAlsZahl(std::string_view text) {
  if (!ZahlLesen(text)) return std::nullopt;
  // ZahlLesen clamps large values; a bound beyond Real48 is no bound.
  std::string_view t = text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  double roh = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), roh);
  if (r.ec == std::errc::result_out_of_range) {
    const auto e = t.find_first_of("eE");
    if (e == std::string_view::npos || t.substr(e + 1).front() != '-') return std::nullopt;
    return 0.0;
  }
  return alsReal48(roh);
}

// ---- Number texts ----

std::string KurzeExponentform(Real48 x) {
  // Tries 1 to 17 significant digits and returns the first text that reads back to the same value.
  // Example 0.1: one digit gives "1e-01", which becomes "1E-1" and reads back equal. Zero, or no
  // match, gives "0".
  const double w = x.toDouble();
  if (w == 0) return "0";
  for (int stellen = 1; stellen <= 17; ++stellen) {
    char buf[64];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, w, std::chars_format::scientific, stellen - 1);
    const std::string roh(buf, r.ptr);
    const auto e = roh.find('e');
    std::string mantisse = roh.substr(0, e);
    int exponent = 0;
    // The "+" of a positive exponent is skipped because integer from_chars does not accept it.
    std::from_chars(roh.data() + e + 1 + (roh[e + 1] == '+' ? 1 : 0), roh.data() + roh.size(),
                    exponent);
    std::string text = mantisse + "E" + std::to_string(exponent);
    // Example: "1.2345E-5" becomes "12345E-9", since the exponent drops by the number of digits
    // after the point.
    if (text.size() > 19) {
      // Without the point the mantissa is an integer: one character less, the same value.
      std::string ziffern;
      for (char c : mantisse)
        if (c != '.') ziffern += c;
      text = ziffern + "E" + std::to_string(exponent - (stellen - 1));
    }
    if (GrenzeAlsZahl(text) == w) return text;
  }
  return "0";
}

// The fixed-point text serves when the cut left its integer part whole and it reads back.
std::string GrenzeAlsText(Real48 x) {
  std::string t = ZahlAlsText(x.toDouble(), 20);
  if (t.size() > 19) t.resize(19);
  if (t.find('.') != std::string::npos && GrenzeAlsZahl(t) == x.toDouble()) return t;
  return KurzeExponentform(x);
}

// Ten decimals, cut to 20 characters, then trailing zeros and the point are dropped. Example:
// "2.5000000000" gives "2.5", and "3.0000000000" gives "3". `ganz` means the text had a point; a
// text without one goes to the exponent form.
std::string AutoskalierteGrenzeAlsText(Real48 x) {
  std::string t = ZahlAlsText(x.toDouble(), 10);
  if (t.size() > 20) t.resize(20);
  const bool ganz = t.find('.') != std::string::npos;
  if (ganz)
    while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (ganz && GrenzeAlsZahl(t) == x.toDouble()) return t;
  return KurzeExponentform(x);
}

// ---- Constants in bounds ----

namespace {

// Whether position i of s starts an identifier: a character from "A" to "z" that is no
// operator and no exponent "E" of a number (after a digit, before a sign or a digit).
bool bezeichnerBeginn(std::string_view s, std::size_t i) {
  // The span 65 to 122 also admits "[", "\", "]", "_" and "`"; "^" is excluded as an operator. In
  // "2E5" the "E" is part of the number, while in "E5" it starts a name.
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 65 || c > 122 || istOperator(static_cast<char>(c))) return false;
  if ((c == 'E' || c == 'e') && i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])) &&
      i + 1 < s.size() &&
      (s[i + 1] == '+' || s[i + 1] == '-' || std::isdigit(static_cast<unsigned char>(s[i + 1]))))
    return false;
  return true;
}

bool bezeichnerEnde(char c) { return c == '(' || c == ')' || istOperator(c); }

// One pass over the identifiers of `text`; `ersatz` gives the replacement or nullopt.
template <class F>
std::string bezeichnerErsetzen(std::string_view text, F ersatz) {
  // The scan moves past a replacement, so replaced text is never scanned again; an unmatched name
  // is skipped as a whole.
  std::string s(text);
  std::size_t i = 0;
  while (i < s.size()) {
    if (!bezeichnerBeginn(s, i)) {
      ++i;
      continue;
    }
    std::size_t ende = i;
    while (ende < s.size() && !bezeichnerEnde(s[ende])) ++ende;
    const std::string name = gross(s.substr(i, ende - i));
    if (auto neu = ersatz(name)) {
      s.replace(i, ende - i, *neu);
      i += neu->size();
    } else {
      i = ende;
    }
  }
  return s;
}

}  // namespace

// Program constants are substituted first and variable values second; the first line with a
// numeric value wins. A pwk line's name runs from its eighth character to ":=", and its value is
// what follows, minus its last character. Example: for the bound "2*K" and a line reading "K :=
// 3;" from that character on, the result is "2*3". In var.dat the name is columns 1–40 and the
// value columns 161–200.
std::string KonstantenEinsetzen(std::string_view text, const std::optional<Zeilen>& pwk,
                                const std::optional<Zeilen>& varDat) {
  std::string s(text);
  if (pwk) {
    s = bezeichnerErsetzen(s, [&](const std::string& name) -> std::optional<std::string> {
      for (const std::string& z : *pwk) {
        const auto p = z.find(":=");
        if (p == std::string::npos) continue;
        const std::string links = z.size() > 7 && p > 7 ? z.substr(7, p - 7) : std::string();
        if (gross(trimmen(links)) != name) continue;
        std::string wert = z.substr(p + 2);
        if (!wert.empty()) wert.pop_back();
        wert = trimmen(wert);
        if (GrenzeAlsZahl(wert)) return wert;
      }
      return std::nullopt;
    });
  }
  if (varDat) {
    s = bezeichnerErsetzen(s, [&](const std::string& name) -> std::optional<std::string> {
      for (const std::string& z : *varDat) {
        if (gross(trimmen(spalten(z, 1, 40))) != name) continue;
        const std::string neu = trimmen(spalten(z, 161, 200));
        if (GrenzeAlsZahl(neu)) return neu;
      }
      return std::nullopt;
    });
  }
  return s;
}

std::string KonstantenEinsetzen(std::string_view text) {
  // Both files are read again on each call.
  return KonstantenEinsetzen(text, coreprogram::kurzzeilenLesen(PfadTempPwk),
                             coreprogram::kurzzeilenLesen(PfadVarDat));
}

// ---- Expressions ----

namespace {

// The order sets precedence, including between "*" and "/" and between "+" and "-". Example
// "8/2*2": "2*2" goes first and becomes "4E0", then "8/4E0" gives "2E0", not 8.
constexpr std::array<std::string_view, 9> Operatoren = {"sin", "cos", "tan", "ln", "^",
                                                        "*",   "/",   "+",   "-"};

// Whether the operator character at i is a sign: "-" first or after an operator character,
// "+" or "-" after an exponent letter.
bool istVorzeichen(std::string_view s, std::size_t i) {
  if (s[i] != '-' && s[i] != '+') return false;
  if (i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e')) return true;
  if (s[i] != '-') return false;
  return i == 0 || istOperator(s[i - 1]);
}

bool operatorZeichen(std::string_view s, std::size_t i) {
  return istOperator(s[i]) && !istVorzeichen(s, i);
}

std::optional<std::string> auswerten(std::string s, int tiefe);

// The first occurrence of `op` at or after `von` that is an operator.
std::size_t operatorFinden(std::string_view s, std::string_view op) {
  // Multi-character names match anywhere; a single character matches only where it acts as an
  // operator.
  std::size_t p = s.find(op);
  while (p != std::string_view::npos && op.size() == 1 && !operatorZeichen(s, p))
    p = s.find(op, p + 1);
  return p;
}

// Each operand must itself read as a valid bound text.
std::optional<long double> operand(std::string_view t) {
  auto w = GrenzeAlsZahl(t);
  if (!w) return std::nullopt;
  return *w;
}

// The functions use only the right operand. A tangent where the cosine is 0, a log of a
// non-positive number, a non-positive power base, division by zero or a result beyond Real48 give
// nullopt. Results are written in the short exponent form so they can be read back as operands.
std::optional<std::string> rechnen(std::string_view op, std::string_view links,
                                   std::string_view rechts) {
  std::optional<long double> r;
  auto b = operand(rechts);
  if (!b) return std::nullopt;
  if (op == "sin")
    r = std::sin(*b);
  else if (op == "cos")
    r = std::cos(*b);
  else if (op == "tan") {
    if (std::cos(*b) != 0) r = std::sin(*b) / std::cos(*b);
  } else if (op == "ln") {
    if (*b > 0) r = std::log(*b);
  } else {
    auto a = operand(links);
    if (!a) return std::nullopt;
    if (op == "^") {
      // A power is computed as exp(b·ln a), so "(0-2)^2" fails.
      if (*a > 0) r = std::exp(*b * std::log(*a));
    } else if (op == "*")
      r = *a * *b;
    else if (op == "/") {
      if (*b != 0) r = *a / *b;
    } else if (op == "+")
      r = *a + *b;
    else
      r = *a - *b;
  }
  if (!r) return std::nullopt;
  auto w = alsReal48(*r);
  if (!w) return std::nullopt;
  return KurzeExponentform(Real48::fromDouble(*w));
}

// Operators in their fixed order, each occurrence left to right; no brackets left in s.
std::optional<std::string> operatorenAnwenden(std::string s, int tiefe) {
  // Every step removes one operator; the bound guards against a text that would not shrink.
  std::size_t schritte = 4 * s.size() + 16;
  for (std::string_view op : Operatoren) {
    while (true) {
      if (schritte-- == 0) return std::nullopt;
      const std::size_t p = operatorFinden(s, op);
      if (p == std::string::npos) break;
      // The operation spans from the previous operator to the next one; a "-" right after the
      // operator belongs to the right operand.
      std::size_t anfang = p;
      while (anfang > 0 && !operatorZeichen(s, anfang - 1)) --anfang;
      std::size_t ende = p + op.size();
      if (ende < s.size() && s[ende] == '-') ++ende;
      while (ende < s.size() && !operatorZeichen(s, ende)) ++ende;
      std::optional<std::string> ergebnis;
      // When the operation is only part of the text, it is evaluated alone and spliced back in;
      // more than four nested levels fail.
      if (anfang > 0 || ende < s.size()) {
        if (tiefe > 4) return std::nullopt;
        ergebnis = auswerten(s.substr(anfang, ende - anfang), tiefe + 1);
      } else {
        // The whole remaining text is this one operation.
        ergebnis = rechnen(op, std::string_view(s).substr(0, p),
                           std::string_view(s).substr(p + op.size()));
      }
      if (!ergebnis) return std::nullopt;
      s.replace(anfang, ende - anfang, *ergebnis);
    }
  }
  return s;
}

std::optional<std::string> auswerten(std::string s, int tiefe) {
  // A leading "-" becomes "0-", so it is taken as a subtraction.
  if (!s.empty() && s[0] == '-') s.insert(0, "0");
  // Innermost brackets first: the same as evaluating the first bracket's contents by itself.
  while (true) {
    // The first ")" and the last "(" before it always form an innermost pair. Example "(1+(2*3))":
    // "2*3" goes first, then "(1+6E0)".
    const auto zu = s.find(')');
    const auto auf = zu == std::string::npos ? s.rfind('(') : s.rfind('(', zu);
    if (auf == std::string::npos) {
      // Any unmatched bracket makes the expression fail.
      if (s.find('(') != std::string::npos) return std::nullopt;
      break;
    }
    if (zu == std::string::npos) return std::nullopt;
    std::string innen = s.substr(auf + 1, zu - auf - 1);
    if (!innen.empty() && innen[0] == '-') innen.insert(0, "0");
    auto wert = operatorenAnwenden(innen, tiefe);
    if (!wert) return std::nullopt;
    s.replace(auf, zu - auf + 1, *wert);
  }
  return operatorenAnwenden(s, tiefe);
}

}  // namespace

// The result must read back as a bound; otherwise the text is FalscherAusdruck.
std::string AusdruckBerechnen(std::string_view text) {
  auto r = auswerten(std::string(text), 0);
  if (!r || !GrenzeAlsZahl(*r)) return FalscherAusdruck;
  return *r;
}

// ---- Working list ----

namespace {

// Four header lines, then three lines per variable, one for each data set.
struct Bereichsdatei {
  Zeilen zeilen;
  int aktiv = 1;
  // Line index (0-based) of the active set's line of variable k (0-based), or -1.
  int zeileVon(int k, int satz) const {
    const std::size_t i = 4 + 3 * static_cast<std::size_t>(k) + static_cast<std::size_t>(satz - 1);
    return i < zeilen.size() ? static_cast<int>(i) : -1;
  }
  // A partial last group counts: 4 + 7 lines give (7 + 2) / 3 = 3 groups.
  int gruppen() const {
    return zeilen.size() <= 4 ? 0 : static_cast<int>((zeilen.size() - 4 + 2) / 3);
  }
};

int satzAus(const std::string& zeile4) {
  return std::clamp(TextAlsGanzzahl(trimmen(zeile4)), 1, 3);
}

std::string zeileOderLeer(const Zeilen& z, std::size_t i) {
  return i < z.size() ? z[i] : std::string();
}

}  // namespace

// The first line is the active set's name (columns 1–40), followed by one line for each non-blank
// variable line of that set, up to MaxBereichsvariablen. The bounds there are evaluated numbers.
// Without a readable temp.dat, the working list is written empty.
bool ArbeitslisteSchreiben() {
  Zeilen dwk;
  if (auto dat = coreprogram::kurzzeilenLesen(PfadTempDat)) {
    const int a = satzAus(zeileOderLeer(*dat, 3));
    dwk.push_back(spalten(zeileOderLeer(*dat, static_cast<std::size_t>(a - 1)), 1, 40));
    const auto pwk = coreprogram::kurzzeilenLesen(PfadTempPwk);
    const auto varDat = coreprogram::kurzzeilenLesen(PfadVarDat);
    auto bewerten = [&](const std::string& t) {
      return GrenzeAlsZahl(AusdruckBerechnen(KonstantenEinsetzen(t, pwk, varDat)));
    };
    for (std::size_t i = 4 + static_cast<std::size_t>(a - 1);
         i < dat->size() && dwk.size() <= MaxBereichsvariablen; i += 3) {
      const std::string& z = (*dat)[i];
      // A missing or blank line is no variable (reading skips it too).
      if (trimmen(z).empty()) continue;
      std::string unten = trimmen(spalten(z, 41, 60)), oben = trimmen(spalten(z, 61, 80));
      // With both bounds empty, the upper becomes 1 and the lower follows as -1.
      if (unten.empty() && oben.empty()) oben = "1";
      auto u = bewerten(unten), o = bewerten(oben);
      // A missing or unreadable bound mirrors the other one: a lower "-2" alone gives an upper of
      // 2. If neither evaluates, both become 0.
      if (!u && o) u = -*o;
      if (!o && u) o = -*u;
      const std::string bezug = spalten(z, 21, 40);
      std::string zeile = feld(spalten(z, 1, 20), 20);
      // A reference marked "//" (autoscaled) is written blank.
      zeile += trimmen(bezug).starts_with("//") ? std::string(20, ' ') : feld(bezug, 20);
      zeile += feld(GrenzeAlsText(Real48::fromDouble(u.value_or(0))), 20);
      zeile += feld(GrenzeAlsText(Real48::fromDouble(o.value_or(0))), 20);
      zeile += feld(spalten(z, 81, 100), 20);
      // Columns 161 onward (the label) are kept as in temp.dat.
      zeile = auffuellen(zeile, 160) + spalten(z, 161, 250);
      dwk.push_back(std::move(zeile));
    }
  }
  return ersetzen(PfadTempDwk, dwk);
}

// ---- Reading and writing temp.dat ----

void BereichsdateiLesen(TBereichsgrenzenFenster* fenster, TBereichsgrenzenliste& liste,
                        TTextgitter& gitter) {
  if (fenster) fenster->InitialisierungSetzen(true);
  if (auto dat = coreprogram::kurzzeilenLesen(PfadTempDat)) {
    // Datensatzname is indexed 1 to 3, from the first three lines.
    for (std::size_t s = 1; s <= 3; ++s)
      liste.Datensatzname[s] = nachUtf8(zeileOderLeer(*dat, s - 1));
    auto& stand = Bereichsgrenzenstand;
    // The active set comes from the file only while it is 0, so a set chosen later survives a
    // re-read.
    if (stand.AktiverDatensatz == 0)
      stand.AktiverDatensatz = TextAlsGanzzahl(trimmen(zeileOderLeer(*dat, 3)));
    stand.AktiverDatensatz = std::clamp(stand.AktiverDatensatz, 1, 3);
    if (fenster) fenster->DatensatzAnzeigen(liste);

    int r = 0;
    for (std::size_t i = 4 + static_cast<std::size_t>(stand.AktiverDatensatz - 1);
         i < dat->size() && r < MaxBereichsvariablen; i += 3) {
      const std::string& z = (*dat)[i];
      // Blank lines use up no row number, so row r need not be group r; writing therefore matches
      // rows by name.
      if (trimmen(z).empty()) continue;
      ++r;
      const std::string name = trimmen(spalten(z, 1, 20));
      liste.Variable[r] = nachUtf8(name);
      const auto gleich = name.find('=');
      gitter.ZeilenanzahlSetzen(std::max(gitter.Zeilenanzahl(), r + 1));
      // Column 0 shows the name up to and including any "=". Columns 2–5 come from the 20-column
      // fields at 21, 41, 61 and 81.
      gitter.ZelleSetzen(0, r,
                         nachUtf8(gleich == std::string::npos ? name : name.substr(0, gleich + 1)));
      gitter.ZelleSetzen(1, r, {});
      for (int sp = 2; sp <= 5; ++sp)
        gitter.ZelleSetzen(sp, r,
                           nachUtf8(trimmen(spalten(z, 21 + 20 * (sp - 2), 40 + 20 * (sp - 2)))));
      std::string links = trimmen(spalten(z, 101, 120)), rechts = trimmen(spalten(z, 121, 140));
      // Empty stored bounds (columns 101–140) take the bounds shown in the grid.
      if (links.empty()) links = spalten(nachCp(gitter.Zelle(3, r)), 1, 20);
      if (rechts.empty()) rechts = spalten(nachCp(gitter.Zelle(4, r)), 1, 20);
      liste.Grenzen[r] = {nachUtf8(links), nachUtf8(rechts)};
      liste.Flags[r] = TextAlsGanzzahl(trimmen(spalten(z, 141, 160)));
      if (fenster) liste.Flags[r] = fenster->AutoskalierungSetzen(r, liste.Flags[r]);
      liste.Bezeichnung[r] = nachUtf8(trimmen(spalten(z, 161, 250)));
    }
    stand.GefundeneZeilen = r;
    // The grid always has a header and at least one row; without variables, row 1 is cleared.
    gitter.ZeilenanzahlSetzen(std::max(2, r + 1));
    if (r == 0)
      for (int sp = 0; sp < TTextgitter::Spalten; ++sp) gitter.ZelleSetzen(sp, 1, {});
    if (fenster) fenster->ZeilenAnzeigen(r);
  }
  if (fenster) fenster->InitialisierungSetzen(false);
}

// Reports success and writes nothing when temp.dat is missing or unreadable. Otherwise the names
// and active set are rewritten and every old line is copied, except the active set's lines whose
// name matches a read row. Those are rebuilt from the grid and list; with duplicate names the
// first row wins.
bool BereichsdateiSchreiben(TBereichsgrenzenFenster*, const TBereichsgrenzenliste& liste,
                            const TTextgitter& gitter) {
  if (!files::existsIgnoreCase(PfadTempDat)) return true;
  auto alt = coreprogram::kurzzeilenLesen(PfadTempDat);
  if (!alt) return true;
  const int a = std::clamp(Bereichsgrenzenstand.AktiverDatensatz, 1, 3);
  Zeilen neu;
  for (std::size_t s = 1; s <= 3; ++s) neu.push_back(nachCp(liste.Datensatzname[s]));
  neu.push_back(GanzzahlAlsText(a));
  const int gefunden = std::clamp(Bereichsgrenzenstand.GefundeneZeilen, 0, MaxBereichsvariablen);
  for (std::size_t i = 4; i < alt->size(); ++i) {
    const std::string& z = (*alt)[i];
    int r = 0;
    // Selects the lines of the active set only.
    if ((i - 4) % 3 == static_cast<std::size_t>(a - 1)) {
      const std::string name = nachUtf8(trimmen(spalten(z, 1, 20)));
      for (int k = 1; k <= gefunden && r == 0; ++k)
        if (liste.Variable[k] == name) r = k;
    }
    if (r == 0) {
      neu.push_back(z);
      continue;
    }
    // Only the bounds are number texts; the reference and the label are kept as typed.
    auto zelle = [&](int sp, bool zahl) {
      const std::string t = nachCp(gitter.Zelle(sp, r));
      return feld(zahl ? ZahltextNormieren(t) : t, 20);
    };
    // 20 columns each for name, reference, two bounds and column 5, then the stored bounds and
    // flags, then a 90-column label: 250 columns in all.
    std::string zeile = feld(spalten(z, 1, 20), 20);
    zeile += zelle(2, false) + zelle(3, true) + zelle(4, true) + zelle(5, false);
    zeile += feld(ZahltextNormieren(nachCp(liste.Grenzen[r].Links)), 20);
    zeile += feld(ZahltextNormieren(nachCp(liste.Grenzen[r].Rechts)), 20);
    zeile += feld(GanzzahlAlsText(liste.Flags[r]), 20);
    zeile += feld(nachCp(liste.Bezeichnung[r]), 90);
    neu.push_back(std::move(zeile));
  }
  return ersetzen(PfadTempDat, neu);
}

// temp.dat is written first because the working list, the output directory and the windows all
// derive from it. The edit mode is saved and restored around the windows' updates.
void AenderungenUebernehmen(TBereichsgrenzenFenster* fenster, const TBereichsgrenzenliste& liste,
                            const TTextgitter& gitter) {
  if (fenster) fenster->InitialisierungSetzen(true);
  BereichsdateiSchreiben(fenster, liste, gitter);
  ArbeitslisteSchreiben();
  if (Ausgabeverzeichnis) Ausgabeverzeichnis->NeuLaden();
  const bool editiermodus = Editiermodus;
  if (THauptfenster* form = qubraform()) {
    for (int i = 0; i < form->AusgabefensterListe.Anzahl(); ++i)
      if (auto* f = dynamic_cast<TBereichsgrenzenNutzer*>(form->AusgabefensterListe.Element(i)))
        f->BereichsgrenzenUebernehmen();
  }
  Editiermodus = editiermodus;
  if (fenster) fenster->InitialisierungSetzen(false);
}

// ---- Output-variable discovery ----

void BereichszeilenVervollstaendigen(Zeilen& zeilen) {
  while (zeilen.size() < 4) zeilen.push_back(zeilen.size() == 3 ? "1" : "");
  // The header is padded to four lines, the fourth "1". A partial last group is completed with
  // copies of its first line: A, B becomes A, B, A.
  const std::size_t rest = (zeilen.size() - 4) % 3;
  if (rest != 0)
    for (std::size_t k = rest; k < 3; ++k) zeilen.push_back(zeilen[zeilen.size() - k]);
}

// Each line uses the first of "output(", "sortie(", "ausgabe(" it contains, and the text up to the
// last ")". Bracketed subscripts are removed, the rest is split at commas, and names are kept
// once, compared upper case on their first 20 columns, in the first spelling.
std::vector<std::string> AusgabevariablenFinden(const std::vector<std::string>& pwk) {
  std::vector<std::string> namen, schluessel;
  auto eintragen = [&](const std::string& name) {
    if (name.empty()) return;
    const std::string s = gross(feld(name, 20));
    if (std::find(schluessel.begin(), schluessel.end(), s) != schluessel.end()) return;
    schluessel.push_back(s);
    namen.push_back(name);
  };
  for (const std::string& z : pwk) {
    std::size_t p = std::string::npos, laenge = 0;
    for (std::string_view wort : {"output(", "sortie(", "ausgabe("}) {
      p = z.find(wort);
      laenge = wort.size();
      if (p != std::string::npos) break;
    }
    if (p == std::string::npos) continue;
    std::string text = coreprogram::bezeichnerNormieren(z.substr(p + laenge));
    const auto zu = text.rfind(')');
    if (zu == std::string::npos) continue;
    // Subscripts go first, so that the commas inside them split nothing.
    std::string ohne;
    int tiefe = 0;
    // The brackets themselves are dropped too: "[" counts before the test, "]" after.
    for (char c : text.substr(0, zu)) {
      if (c == '[') ++tiefe;
      if (tiefe == 0) ohne += c;
      if (c == ']' && tiefe > 0) --tiefe;
    }
    std::size_t a = 0;
    while (true) {
      const auto k = ohne.find(',', a);
      eintragen(
          VariablennameAbtrennen(trimmen(ohne.substr(a, k == std::string::npos ? k : k - a))));
      if (k == std::string::npos) break;
      a = k + 1;
    }
  }
  return namen;
}

// Creates a default temp.dat when none exists and completes partial groups. Each output variable
// not yet known gets a group of three identical lines (the name padded to 101 columns), up to
// MaxBereichsvariablen groups. The file is written only when a group was added.
void AusgabevariablenErmitteln() {
  auto dat = coreprogram::kurzzeilenLesen(PfadTempDat);
  if (!dat) {
    // A file that exists but cannot be read is not replaced by an empty one.
    if (files::existsIgnoreCase(PfadTempDat)) return;
    dat = Zeilen{"Standard", "Alternative 1", "Alternative 2", "1"};
    if (!ersetzen(PfadTempDat, *dat)) return;
  }
  const auto pwk = coreprogram::kurzzeilenLesen(PfadTempPwk);
  if (!pwk) return;

  BereichszeilenVervollstaendigen(*dat);
  // Known names: the first non-empty line of each group (all three carry the name).
  Bereichsdatei d{*dat, 1};
  std::vector<std::string> bekannt;
  for (int k = 0; k < d.gruppen(); ++k)
    for (int s = 1; s <= 3; ++s) {
      const int i = d.zeileVon(k, s);
      if (i >= 0 && !trimmen((*dat)[static_cast<std::size_t>(i)]).empty()) {
        bekannt.push_back(gross(feld(spalten((*dat)[static_cast<std::size_t>(i)], 1, 20), 20)));
        break;
      }
    }
  int anzahl = d.gruppen();
  Zeilen anhang;
  // A name counts as known by its first 20 columns in upper case.
  for (const std::string& name : AusgabevariablenFinden(*pwk)) {
    if (anzahl >= MaxBereichsvariablen) break;
    const std::string zeile = feld(name, 101);
    const std::string schluessel = gross(zeile.substr(0, 20));
    if (std::find(bekannt.begin(), bekannt.end(), schluessel) != bekannt.end()) continue;
    ++anzahl;
    for (int s = 0; s < 3; ++s) anhang.push_back(zeile);
  }
  if (anhang.empty()) return;
  dat->insert(dat->end(), anhang.begin(), anhang.end());
  ersetzen(PfadTempDat, *dat);
}

// ---- Autoscaling ----

void TWertespannen::lesen() {
  // The values file holds 6-byte Real48 records in rows of n + 1 entries; the entry index runs
  // 0..n and wraps. A missing file leaves every entry unseen.
  gelesen_ = true;
  spannen_.assign(static_cast<std::size_t>(std::max(n_, 0)) + 1, {});
  const int fd = ::open(zielpfad(PfadValues).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  const std::size_t breite = spannen_.size();
  std::vector<std::uint8_t> block(6 * 8192);
  std::size_t eintrag = 0;
  while (true) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n <= 0) break;
    // A block may end inside a record; the rest is read again with the next block.
    const std::size_t ganz = static_cast<std::size_t>(n) / 6 * 6;
    for (std::size_t p = 0; p < ganz; p += 6) {
      const double w = Real48::fromBytes(block.data() + p).toDouble();
      Spanne_& s = spannen_[eintrag];
      // The first value of an entry sets both its minimum and its maximum.
      if (!s.da)
        s = {true, w, w};
      else if (w < s.min)
        s.min = w;
      else if (w > s.max)
        s.max = w;
      if (++eintrag == breite) eintrag = 0;
    }
    if (ganz != static_cast<std::size_t>(n) &&
        ::lseek(fd, static_cast<off_t>(ganz) - n, SEEK_CUR) < 0)
      break;
    // Fewer than 6 bytes left means the end.
    if (ganz == 0) break;
  }
  ::close(fd);
}

// The file is read on the first call. False, with the outputs untouched, for an entry out of range
// or never seen.
bool TWertespannen::Spanne(int eintrag, Real48& minimum, Real48& maximum) {
  if (!gelesen_) lesen();
  if (eintrag < 0 || static_cast<std::size_t>(eintrag) >= spannen_.size() || !spannen_[eintrag].da)
    return false;
  minimum = Real48::fromDouble(spannen_[eintrag].min);
  maximum = Real48::fromDouble(spannen_[eintrag].max);
  return true;
}

// Reads the whole file on every call.
void WerteMinMaxErmitteln(int eintrag, int n, Real48& minimum, Real48& maximum) {
  TWertespannen(n).Spanne(eintrag, minimum, maximum);
}

// Rounds both bounds to k decimals, k being how many times 0.75·max|bound| must be multiplied by
// 10 to exceed 1. Example: max 0.0437 gives m = 0.032775, then 0.33 and 3.3, so k = 2 and the
// bound becomes 0.04. Bounds with m > 1 round to integers; all-zero bounds stay.
void BereichRunden(Real48& minimum, Real48& maximum) {
  const long double mn = minimum.toDouble(), mx = maximum.toDouble();
  long double m = std::max(std::fabs(mn), std::fabs(mx)) * 0.75L;
  if (m == 0) return;
  int k = 0;
  while (m <= 1 && k < 400) {
    ++k;
    m *= 10;
  }
  const long double f = std::pow(10.0L, k);
  minimum = Real48::fromDouble(static_cast<double>(std::nearbyint(mn * f) / f));
  maximum = Real48::fromDouble(static_cast<double>(std::nearbyint(mx * f) / f));
}

// The 1-based position among the first n dw2 lines whose name matches, which is also the entry
// index of the values file; 0 when not found.
int WerteEintrag(std::string_view variableUtf8) {
  const std::string gesucht = vergleichsname(nachCp(variableUtf8));
  if (gesucht.empty()) return 0;
  const auto dw2 = coreprogram::kurzzeilenLesen(PfadTempDw2);
  if (!dw2) return 0;
  const int n = coreprogram::Ausgabefelder(Tempverzeichnis);
  for (int k = 1; k <= n && static_cast<std::size_t>(k) < dw2->size(); ++k)
    if (vergleichsname(spalten((*dw2)[static_cast<std::size_t>(k)], 1, 20)) == gesucht) return k;
  return 0;
}

void VariableAutoskalieren(int r, TBereichsgrenzenliste& liste, TTextgitter& gitter,
                           TWertespannen* spannen) {
  // Without autoscale, the grid shows the stored bounds. With autoscale, the reference gets the
  // "//" mark. The range starts at -1..1 and is replaced by the row's own span. It is widened by
  // the span of every row whose reference names this variable, then rounded, then shaped by the
  // mode.
  if (r < 1 || r > MaxBereichsvariablen) return;
  if (!FlagAutoScale(liste.Flags[r])) {
    gitter.ZelleSetzen(3, r, liste.Grenzen[r].Links);
    gitter.ZelleSetzen(4, r, liste.Grenzen[r].Rechts);
    return;
  }
  const std::string bezug = trimmen(nachCp(gitter.Zelle(2, r)));
  // Cut to 18 so the marked reference still fits 20 columns.
  if (!bezug.empty() && !bezug.starts_with("//"))
    gitter.ZelleSetzen(2, r, nachUtf8("//" + bezug.substr(0, 18)));
  // Without a values file, the grid bounds stay as they are.
  if (!files::existsIgnoreCase(PfadValues)) return;

  std::optional<TWertespannen> eigene;
  if (!spannen) spannen = &eigene.emplace(coreprogram::Ausgabefelder(Tempverzeichnis));
  Real48 minimum = Real48::fromDouble(-1), maximum = Real48::fromDouble(1);
  // A row that was no column of the run's values keeps the initial range.
  if (const int eintrag = WerteEintrag(liste.Variable[r]); eintrag > 0)
    spannen->Spanne(eintrag, minimum, maximum);
  const std::string name = gross(trimmen(nachCp(liste.Variable[r])));
  const int zeilen = std::min(gitter.Zeilenanzahl() - 1, MaxBereichsvariablen);
  for (int m = 1; m <= zeilen; ++m) {
    if (gross(trimmen(nachCp(gitter.Zelle(2, m)))) != name) continue;
    Real48 mn, mx;
    const int eintrag = WerteEintrag(liste.Variable[m]);
    if (eintrag == 0 || !spannen->Spanne(eintrag, mn, mx)) continue;
    if (mn.toDouble() < minimum.toDouble()) minimum = mn;
    if (mx.toDouble() > maximum.toDouble()) maximum = mx;
  }
  BereichRunden(minimum, maximum);
  double mn = minimum.toDouble(), mx = maximum.toDouble();
  // Example: with -3..5, cbPlusMinus gives -5..5; with 2..8, cbZero gives 0..8.
  switch (FlagMode(liste.Flags[r])) {
    case cbZero:
      if (mn > 0) mn = 0;
      if (mx < 0) mx = 0;
      break;
    case cbPlusMinus:
      mx = std::max(std::fabs(mx), std::fabs(mn));
      mn = -mx;
      break;
    case cbNormal:
      break;
  }
  gitter.ZelleSetzen(3, r, AutoskalierteGrenzeAlsText(Real48::fromDouble(mn)));
  gitter.ZelleSetzen(4, r, AutoskalierteGrenzeAlsText(Real48::fromDouble(mx)));
}

// Reads temp.dat afresh and shares one TWertespannen, so the values file is read once. Writes back
// when a row was autoscaled, or always if `immer`; returns the number of autoscaled rows.
int BereichsgrenzenAutoskalieren(bool immer) {
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  TWertespannen spannen(coreprogram::Ausgabefelder(Tempverzeichnis));
  int anzahl = 0;
  for (int r = 1; r <= Bereichsgrenzenstand.GefundeneZeilen; ++r)
    if (FlagAutoScale(liste.Flags[r])) {
      VariableAutoskalieren(r, liste, gitter, &spannen);
      ++anzahl;
    }
  if (anzahl > 0 || immer) AenderungenUebernehmen(nullptr, liste, gitter);
  return anzahl;
}

// ---- Duplicate check and messages ----

bool DoppelteVariablenPruefen() {
  // Checks only in development mode; true lets the run start.
  if (THauptfenster* form = qubraform(); form && !form->Entwicklungsmodus) return true;
  const auto dat = coreprogram::kurzzeilenLesen(PfadTempDat);
  if (!dat) return true;
  // Only the first line of each group (set 1) is compared.
  const std::size_t n =
      std::min<std::size_t>(dat->size() < 4 ? 0 : (dat->size() - 4) / 3, MaxBereichsvariablen);
  std::vector<std::string> namen;
  for (std::size_t k = 0; k < n; ++k)
    namen.push_back(VariablennameAbtrennen(spalten((*dat)[4 + 3 * k], 1, 20)));
  std::string text;
  for (std::size_t k = 0; k < namen.size(); ++k) {
    const std::string name = namen[k];
    // Each duplicate is listed once because its later copies are blanked; the list is capped at
    // 255 characters. Example: A, B, A, A lists "A".
    if (name.empty() || std::count(namen.begin() + static_cast<long>(k), namen.end(), name) < 2)
      continue;
    text = (text + name + ", ").substr(0, 255);
    std::replace(namen.begin() + static_cast<long>(k), namen.end(), name, std::string());
  }
  if (text.empty()) return true;
  // Drops the trailing ", ".
  text.resize(text.size() >= 2 ? text.size() - 2 : 0);
  const int antwort =
      ui::messageBox(hauptfenster(), qs(Programmtitel),
                     qs("Das Projekt kann nicht gestartet werden, weil folgende Variablen in den "
                        "Bereichsgrenzen doppelt "
                        "auftreten: " +
                        nachUtf8(text) +
                        ". Dieser Fehler kann beseitigt werden, indem nach dem Aufruf der "
                        "Bereichsgrenzenliste (F7) der "
                        "Menüpunkt \"Bearbeiten -> Variablenliste bereinigen\" gewählt wird."),
                     ui::Buttons::CancelIgnore, ui::Icon::Error);
  // Ignore starts the run anyway, Cancel stops it.
  return antwort == ui::IDIGNORE;
}

void MitteilungZeigen(const std::string& textUtf8) {
  ui::messageBeep(0);
  ui::informationBox(hauptfenster(), qs(Programmtitel), qs("Mitteilung: " + textUtf8));
}

// The file is deleted before its first line is shown, so each message appears once.
void BereichsmeldungZeigen() {
  const auto zeilen = coreprogram::kurzzeilenLesen(PfadRangeMsg);
  if (!zeilen) return;
  DateiLoeschen(zielpfad(PfadRangeMsg));
  MitteilungZeigen(nachUtf8(zeilen->empty() ? std::string() : zeilen->front()));
}

// ---- Range table ----

int BereichstabelleFuellen(TBereichstabelle& tabelle) {
  // Skips the header line; rows 1..n take the name and the bounds from columns 41–80.
  const auto dwk = coreprogram::kurzzeilenLesen(PfadTempDwk);
  if (!dwk) return 0;
  int n = 0;
  for (std::size_t i = 1; i < dwk->size() && n < MaxBereichsvariablen; ++i) {
    const std::string& z = (*dwk)[i];
    ++n;
    tabelle.Name[n] = nachUtf8(trimmen(spalten(z, 1, 20)));
    tabelle.Minimum[n] = Real48::fromDouble(TextAlsZahl(trimmen(spalten(z, 41, 60))));
    tabelle.Maximum[n] = Real48::fromDouble(TextAlsZahl(trimmen(spalten(z, 61, 80))));
  }
  return n;
}

// Every line after the first, with no limit on the count; CR is stripped.
std::vector<std::string> DwkVariablen() {
  std::vector<std::string> namen;
  std::ifstream datei(PfadTempDwk, std::ios::binary);
  if (!datei) return namen;
  std::string zeile;
  bool erste = true;
  while (std::getline(datei, zeile)) {
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    if (erste) {
      erste = false;
      continue;
    }
    namen.push_back(VariablennameAbtrennen(nachUtf8(zeile.substr(0, 20))));
  }
  return namen;
}

// ---- Connection to run control ----

void BereichsgrenzenAnbinden(THauptfenster& form) {
  // At the start of a run, autoscaling writes only when a row is autoscaled; on request it always
  // writes.
  form.Lauf().Ablaufdienste.DoppelteVariablenPruefen = [] { return DoppelteVariablenPruefen(); };
  form.Lauf().Ablaufdienste.BereichsgrenzenAutoskalieren = [] {
    BereichsgrenzenAutoskalieren(false);
  };
  form.Lauf().Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage = [] {
    BereichsgrenzenAutoskalieren(true);
  };
}

}  // namespace qubra
