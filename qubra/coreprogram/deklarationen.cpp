/*
 * Rewrites lines of the program language into Pascal declarations and headers, and collects the
 * declared names with their element counts. Small helpers split at commas outside brackets, parse
 * integers and multiply dimension lengths. varDeklarationen and dimUmwandeln both pass names
 * through bezeichnerNormieren and record them as name plus "?". kopfTypisieren adds types from the
 * name suffixes and hands out the function name, which returnErsetzen then uses to turn "return"
 * into an assignment to the result.
 */
#include "qubra/coreprogram/deklarationen.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/variablentabelle.h"

namespace qubra::coreprogram {

namespace {

// Maps one byte of an upper or lower case umlaut to two ASCII letters; any other byte gives
// nullptr and is kept unchanged by the callers.
const char* umlaut(unsigned char c) {
  switch (c) {
    case 0xC4:
    case 0xE4:
      return "ae";
    case 0xD6:
    case 0xF6:
      return "oe";
    case 0xDC:
    case 0xFC:
      return "ue";
    default:
      return nullptr;
  }
}

// Trims the text and allows one leading '+', which from_chars does not accept; the rest must be an
// integer in full, so "12x", "" or a value beyond long long give nullopt.
std::optional<long long> ganzzahl(std::string_view s) {
  const std::string t = trimmen(s);
  if (t.empty()) return std::nullopt;
  long long v = 0;
  const char* anfang = t.data();
  if (*anfang == '+') ++anfang;
  auto [p, ec] = std::from_chars(anfang, t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
  return v;
}

// Splits at "," outside brackets.
std::vector<std::string> teilen(std::string_view s) {
  // Round and square brackets share one depth. Because a comma splits at any depth <= 0, a stray
  // closer does not stop the splitting. The result always has at least one part: "" gives {""},
  // and "1..3,[a,b]" gives "1..3" and "[a,b]".
  std::vector<std::string> teile;
  int tiefe = 0;
  std::size_t a = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(' || s[i] == '[') ++tiefe;
    if (s[i] == ')' || s[i] == ']') --tiefe;
    if (s[i] == ',' && tiefe <= 0) {
      teile.emplace_back(s.substr(a, i - a));
      a = i + 1;
    }
  }
  teile.emplace_back(s.substr(a));
  return teile;
}

// Product of the dimension lengths «lo..hi» (or «hi» meaning 0..hi when `nurObergrenze`).
std::int32_t dimensionsprodukt(const std::vector<std::string>& dims, bool nurObergrenze) {
  // Example: {"1..3","0..4"} gives 3 * 5 = 15. With `nurObergrenze`, "10" means 0..10 and gives
  // 11. Any bound that is not an integer gives 0.
  long long produkt = 1;
  for (const auto& d : dims) {
    const auto punkte = d.find("..");
    std::optional<long long> lo = 0, hi;
    if (punkte == std::string::npos) {
      if (!nurObergrenze) return 0;
      hi = ganzzahl(d);
    } else {
      lo = ganzzahl(d.substr(0, punkte));
      hi = ganzzahl(d.substr(punkte + 2));
    }
    if (!lo || !hi) return 0;
    // Bounds beyond 32 bits give no table the program could hold; the sums must not overflow.
    if (*lo < INT32_MIN || *lo > INT32_MAX || *hi < INT32_MIN || *hi > INT32_MAX) return 0;
    // The builtin returns true on overflow of the long long product; the check below keeps it
    // within ±0x7FFFFFFF, so the final cast to int32 is exact.
    if (__builtin_mul_overflow(produkt, *hi - *lo + 1, &produkt)) return 0;
    if (produkt > 0x7FFFFFFF || produkt < -0x7FFFFFFF) return 0;
  }
  return static_cast<std::int32_t>(produkt);
}

// A blank or any other character falls to real, which is also the type of an unsuffixed parameter.
std::string typNachEndung(char endung) {
  if (endung == '$') return ":string";
  if (endung == '%') return ":integer";
  return ":real";
}

}  // namespace

// Each quote flips `imText` and is itself copied, so suffixes inside a literal survive: "a$ :=
// 'x$'" becomes "a  := 'x$'".
std::string bezeichnerNormieren(std::string_view text) {
  std::string r;
  r.reserve(text.size() + 8);
  bool imText = false;
  for (char c : text) {
    if (c == '\'') imText = !imText;
    if (!imText) {
      if (c == '$' || c == '%' || c == '?') {
        r += ' ';
        continue;
      }
      if (const char* e = umlaut(static_cast<unsigned char>(c))) {
        r += e;
        continue;
      }
    }
    r += c;
  }
  return r;
}

std::string umlauteAbbilden(std::string_view name) {
  std::string r;
  for (char c : name) {
    if (const char* e = umlaut(static_cast<unsigned char>(c)))
      r += e;
    else
      r += c;
  }
  return r;
}

// Only the first "var " counts. A segment without ':' is skipped, which drops the empty rest after
// the last ';'. The count stays 1 unless the type is a bracketed array of real. «var
// a,b:array[1..3] of real;» gives a? and b?, each with count 3.
std::vector<Deklaration> varDeklarationen(std::string_view zeile) {
  std::vector<Deklaration> ergebnis;
  const auto var = zeile.find("var ");
  if (var == std::string_view::npos) return ergebnis;
  std::string_view rest = zeile.substr(var + 4);
  while (!rest.empty()) {
    const auto semi = rest.find(';');
    const std::string_view dekl = rest.substr(0, semi);
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    const auto doppelpunkt = dekl.find(':');
    if (doppelpunkt == std::string_view::npos) continue;
    const std::string typ = trimmen(dekl.substr(doppelpunkt + 1));
    std::int32_t anzahl = 1;
    if (beginntMit(typ, "array")) {
      const auto auf = typ.find('['), zu = typ.find(']');
      const auto of = typ.find("of", zu == std::string::npos ? 0 : zu);
      if (auf != std::string::npos && zu != std::string::npos && auf < zu &&
          of != std::string::npos && beginntMit(trimmen(typ.substr(of + 2)), "real"))
        anzahl = dimensionsprodukt(teilen(typ.substr(auf + 1, zu - auf - 1)), false);
    }
    for (const auto& n : teilen(dekl.substr(0, doppelpunkt))) {
      // The suffix becomes a blank that is then trimmed, so "x$" is registered as "x?".
      const std::string name = trimmen(bezeichnerNormieren(trimmen(n)));
      if (!name.empty()) ergebnis.push_back({name + "?", anzahl});
    }
  }
  return ergebnis;
}

// «dim a[10], b$[2,0..3]» gives "var a: array [0..10] of real; b : array [0..2,0..3] of string; ",
// with a? counted 11 and b? counted 1.
DimUmwandlung dimUmwandeln(std::string_view zeile) {
  DimUmwandlung u;
  const auto dim = zeile.find("dim ");
  std::string rest = dim == std::string_view::npos ? std::string() : trimmen(zeile.substr(dim + 4));
  while (!rest.empty() && (rest.back() == ';' || rest.back() == ' ')) rest.pop_back();
  u.varZeile = "var ";
  for (const auto& rohteil : teilen(rest)) {
    const std::string teil = trimmen(rohteil);
    if (teil.empty()) continue;
    const auto auf = teil.find('[');
    const auto zu = teil.find(']', auf == std::string::npos ? 0 : auf);
    const std::string rohname = trimmen(teil.substr(0, auf));
    const char endung = rohname.empty() ? ' ' : rohname.back();
    std::vector<std::string> dims;
    if (auf != std::string::npos)
      dims =
          teilen(teil.substr(auf + 1, zu == std::string::npos ? std::string::npos : zu - auf - 1));
    std::string dimText;
    for (std::size_t i = 0; i < dims.size(); ++i) {
      const std::string d = trimmen(dims[i]);
      if (i) dimText += ",";
      // A single bound becomes 0..bound; the count below uses `nurObergrenze` so that it matches
      // this range.
      dimText += d.find("..") == std::string::npos ? "0.." + d : d;
    }
    std::string typ = endung == '%' ? "integer" : endung == '$' ? "string" : "real";
    // Only a string array takes a trailing "of n", as a string length: «s$[5] of 20» becomes
    // string[20].
    if (endung == '$' && zu != std::string::npos) {
      const std::string nach = trimmen(teil.substr(zu + 1));
      if (beginntMit(nach, "of ")) typ += "[" + trimmen(nach.substr(3)) + "]";
    }
    const std::string name = rechtsTrimmen(bezeichnerNormieren(rohname));
    // The untrimmed normalized name is used here, so a suffix leaves a blank before the colon, as
    // in "b : array".
    u.varZeile += bezeichnerNormieren(rohname) + ": array [" + dimText + "] of " + typ + "; ";
    std::int32_t anzahl = 1;
    // A real without brackets is counted 0; integer and string arrays are counted 1.
    if (typ == "real") anzahl = dims.empty() ? 0 : dimensionsprodukt(dims, true);
    u.deklarationen.push_back({trimmen(name) + "?", anzahl});
  }
  return u;
}

// «function f$(a, b:integer, c%)» becomes «function f$(a,b:integer;c%:integer):string» with
// `funktionsname` "f". A plain "a" takes b's type, and c% gets the type from its suffix. The
// suffix stays in the returned header.
std::string kopfTypisieren(std::string_view kopfText, std::string& funktionsname) {
  std::string kopf(kopfText);
  funktionsname.clear();
  const bool istFunktion = enthaelt(kopf, "function ");

  // Parameters.
  const auto auf = kopf.find('(');
  const auto zu = auf == std::string::npos ? std::string::npos : kopf.find(')', auf);
  if (auf != std::string::npos && zu != std::string::npos) {
    const auto parameter = teilen(kopf.substr(auf + 1, zu - auf - 1));
    std::string neu;
    bool endungTypVorher = false;
    auto endung = [](const std::string& p) { return p.empty() ? ' ' : p.back(); };
    for (std::size_t i = 0; i < parameter.size(); ++i) {
      const std::string p = trimmen(parameter[i]);
      bool getypt = true;
      if (enthaelt(p, ":")) {
        neu += p;
      } else if (endung(p) == '$' || endung(p) == '%') {
        // a suffix always gives the parameter its own type
        neu += p + typNachEndung(endung(p));
        // Never reset, so once a suffixed parameter has appeared, every later plain parameter gets
        // ":real" and shares no type.
        endungTypVorher = true;
      } else {
        // A plain parameter shares the type of a following typed one («a, b:real») when only
        // plain parameters stand between them.
        bool teilt = false;
        for (std::size_t j = i + 1; j < parameter.size(); ++j) {
          const std::string q = trimmen(parameter[j]);
          if (enthaelt(q, ":")) {
            teilt = true;
            break;
          }
          if (endung(q) == '$' || endung(q) == '%') break;
        }
        if (teilt && !endungTypVorher) {
          neu += p;
          getypt = false;
        } else {
          neu += p + typNachEndung(' ');
        }
      }
      // A parameter that shares the next one's type is joined with ",", any other with ";".
      if (i + 1 < parameter.size()) neu += getypt ? ";" : ",";
    }
    kopf = kopf.substr(0, auf + 1) + neu + kopf.substr(zu);
  }

  // A procedure header is finished here; only functions get a result type.
  if (!istFunktion) return kopf;

  // Function name and result type.
  const auto nameAnfang = kopf.find("function ") + 9;
  auto nameEnde = kopf.find_first_of("(:;", nameAnfang);
  std::string name = trimmen(kopf.substr(
      nameAnfang, nameEnde == std::string::npos ? std::string::npos : nameEnde - nameAnfang));
  const char endung = name.empty() ? ' ' : name.back();
  if (endung == '$' || endung == '%' || endung == '?') name.pop_back();
  funktionsname = umlauteAbbilden(trimmen(name));
  // A "?" suffix inserts no result type.
  const std::string typ = endung == '?' ? std::string() : typNachEndung(endung);
  // This is the first ')' of the header; a ':' right after it means the result is already typed.
  if (const auto klammer = kopf.find(')'); klammer != std::string::npos) {
    if (klammer + 1 >= kopf.size() || kopf[klammer + 1] != ':') kopf.insert(klammer + 1, typ);
  } else if (!enthaelt(kopf, ":")) {
    const auto semi = kopf.rfind(';');
    kopf.insert(semi == std::string::npos ? kopf.size() : semi, typ);
  }
  return kopf;
}

// "  return (x)" with the name "f" becomes "  f:= (x)". A "return" at the start of the line or
// inside a longer word such as "returnwert" stays as it is. The search resumes after the inserted
// text.
std::string returnErsetzen(std::string_view zeileText, std::string_view funktionsname) {
  std::string zeile(zeileText);
  const std::string ersatz = std::string(funktionsname) + ":=";
  std::size_t von = 0;
  while (true) {
    const auto p = zeile.find("return", von);
    if (p == std::string::npos) break;
    const std::size_t e = p + 6;
    const bool davor = p > 0 && (zeile[p - 1] == ' ' || zeile[p - 1] == '}');
    const bool danach = e < zeile.size() && (zeile[e] == ' ' || zeile[e] == '(');
    if (davor && danach) {
      zeile.replace(p, 6, ersatz);
      von = p + ersatz.size();
    } else {
      von = p + 1;
    }
  }
  return zeile;
}

}  // namespace qubra::coreprogram
