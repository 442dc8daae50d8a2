/*
 * Normalises single editor lines of Pascal-style text: comment removal that records each kept
 * character's position in the line, blank compression, ':' insertion for assignments, '%' after
 * for-loop counters, semicolon repair at line ends, and bracketed ';' turned into ','. Decisions
 * are taken on a comment-free, lower-cased copy and applied to the original line through the
 * copy's origin positions. einfuegen updates copy and line together, so later decisions on the
 * copy stay valid.
 */
#include "qubra/coreprogram/zeilennormierer.h"

#include <array>
#include <cctype>

#include "qubra/coreprogram/textzeilen.h"

namespace qubra::coreprogram {

namespace {

unsigned char u(char c) { return static_cast<unsigned char>(c); }

bool istZiffer(char c) { return c >= '0' && c <= '9'; }

bool istIn(char c, std::string_view menge) { return menge.find(c) != menge.npos; }

// Removes [von, bis) from text and origin alike.
void ausschneiden(TextMitHerkunft& t, std::size_t von, std::size_t bis) {
  // text and herkunft keep equal length, with herkunft[i] being the line position of text[i].
  t.text.erase(von, bis - von);
  t.herkunft.erase(t.herkunft.begin() + static_cast<std::ptrdiff_t>(von),
                   t.herkunft.begin() + static_cast<std::ptrdiff_t>(bis));
}

// Position in the line for an insertion before copy position p.
std::size_t einfuegestelle(const TextMitHerkunft& t, std::size_t p, std::size_t zeilenlaenge) {
  // Example: line "a{c}" has copy "a" with origin [0]; copy position 1 maps to line position 1,
  // before the comment.
  if (p < t.herkunft.size()) return t.herkunft[p];
  if (t.herkunft.empty()) return zeilenlaenge;
  return t.herkunft.back() + 1;
}

// Inserts c before copy position p, and at the corresponding place of the line.
void einfuegen(TextMitHerkunft& t, std::string& zeile, std::size_t p, char c) {
  const std::size_t stelle = einfuegestelle(t, p, zeile.size());
  zeile.insert(zeile.begin() + static_cast<std::ptrdiff_t>(stelle), c);
  // Origins at or behind the insertion move up by one, so later edits through the copy hit the
  // same characters.
  for (auto& h : t.herkunft)
    if (h >= stelle) ++h;
  t.text.insert(t.text.begin() + static_cast<std::ptrdiff_t>(p), c);
  t.herkunft.insert(t.herkunft.begin() + static_cast<std::ptrdiff_t>(p), stelle);
}

bool endetBei(std::string_view s, std::ptrdiff_t p, std::string_view wort) {
  const auto n = static_cast<std::ptrdiff_t>(wort.size());
  // False when wort would start before position 0 or p lies outside s.
  if (p + 1 < n || p >= static_cast<std::ptrdiff_t>(s.size())) return false;
  return s.substr(static_cast<std::size_t>(p + 1 - n), wort.size()) == wort;
}

// Whether the "=" at position i of the (comment-free, lower-case) copy starts an assignment.
bool istZuweisung(std::string_view s, std::size_t i) {
  static constexpr std::array<std::string_view, 6> vergleich = {"if ", "while ", "until ",
                                                                "if(", "while(", "until("};
  // Scanning leftward, the nearest clue decides: a comparison keyword or an earlier '=' (also of
  // ":=") means comparison, while "then ", "else ", a ';' or reaching the start means assignment.
  // Example: in "if a=b then c=d" the first '=' meets "if " and stays, and the second meets "then
  // " and becomes ":=".
  for (auto p = static_cast<std::ptrdiff_t>(i) - 1; p >= 0; --p) {
    for (auto w : vergleich)
      if (endetBei(s, p, w)) return false;
    const std::ptrdiff_t q = p - 1;
    if (q >= 0 && s[static_cast<std::size_t>(q)] == '=') return false;
    if (endetBei(s, p, "then ") || endetBei(s, p, "else ")) return true;
    if (q >= 0 && s[static_cast<std::size_t>(q)] == ';') return true;
  }
  return true;
}

bool beginntMitEinem(std::string_view s, std::initializer_list<std::string_view> anfaenge) {
  for (auto a : anfaenge)
    if (beginntMit(s, a)) return true;
  return false;
}

}  // namespace

bool istUmlaut(char c) {
  const unsigned char b = u(c);
  return b == 0xC4 || b == 0xD6 || b == 0xDC || b == 0xE4 || b == 0xF6 || b == 0xFC || b == 0xDF;
}

// The range 'A' to 'z' also takes '[', '\', ']', '^', '_' and '`'.
bool istAbisz(char c) { return (u(c) >= 'A' && u(c) <= 'z') || istUmlaut(c); }
bool istWortzeichen(char c) { return istZiffer(c) || istAbisz(c); }

bool istNamenszeichen(char c) {
  const unsigned char b = u(c);
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || istZiffer(c) || b == '_') return true;
  return istUmlaut(c);
}

TextMitHerkunft kommentareEntfernenMitHerkunft(std::string_view zeile) {
  TextMitHerkunft t;
  t.text = std::string(zeile);
  t.herkunft.resize(zeile.size());
  // Each pass removes the first {…}, (*…*) and // comment; an unclosed one runs to the line end,
  // and passes repeat until none is left.
  for (std::size_t i = 0; i < zeile.size(); ++i) t.herkunft[i] = i;
  bool geaendert = true;
  while (geaendert) {
    geaendert = false;
    if (auto a = t.text.find('{'); a != std::string::npos) {
      auto e = t.text.find('}', a + 1);
      ausschneiden(t, a, e == std::string::npos ? t.text.size() : e + 1);
      geaendert = true;
    }
    if (auto a = t.text.find("(*"); a != std::string::npos) {
      auto e = t.text.find("*)", a + 2);
      ausschneiden(t, a, e == std::string::npos ? t.text.size() : e + 2);
      geaendert = true;
    }
    if (auto a = t.text.find("//"); a != std::string::npos) {
      ausschneiden(t, a, t.text.size());
      geaendert = true;
    }
  }
  return t;
}

std::string KommentareEntfernen(std::string_view zeile) {
  return kommentareEntfernenMitHerkunft(zeile).text;
}

std::string ZeileKomprimieren(std::string_view zeile) {
  std::string s(zeile);
  bool imText = false, imKommentar = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    // At the first '/' outside literals and brace comments, compression stops and the rest of the
    // line stays as it is.
    if (!imText && !imKommentar && c == '/') break;
    if (c == '\'' && !imKommentar)
      imText = !imText;
    else if (c == '{' && !imText)
      imKommentar = true;
    else if (c == '}' && !imText)
      imKommentar = false;
    if (imText || imKommentar) {
      ++i;
      continue;
    }
    if (c == ' ') {
      // Example: "a := b + c" becomes "a:=b+c", as no blank there sits between a word-like
      // character and a word start; a blank before '{' or // is kept.
      bool bleibt =
          i > 0 && (istWortzeichen(s[i - 1]) || istIn(s[i - 1], "$%'),:;")) && i + 1 < s.size() &&
          (s[i + 1] == '\'' || s[i + 1] == '(' || istZiffer(s[i + 1]) || istAbisz(s[i + 1]));
      if (!bleibt) {
        auto j = s.find_first_not_of(' ', i);
        if (j != std::string::npos)
          bleibt = s[j] == '{' || (s[j] == '/' && j + 1 < s.size() && s[j + 1] == '/');
      }
      if (!bleibt) {
        s.erase(i, 1);
        continue;
      }
      ++i;
      continue;
    }
    if (i + 1 < s.size()) {
      const char n = s[i + 1];
      // Blanks are also added here: "writeln(x)" becomes "writeln (x)", and "x:real" becomes "x:
      // real".
      if (istIn(c, "$%'),:;]") && istAbisz(n))
        s.insert(i + 1, 1, ' ');
      else if (istWortzeichen(c) && (n == '\'' || n == '('))
        s.insert(i + 1, 1, ' ');
    }
    ++i;
  }
  return s;
}

std::string WertzuweisungenUeberpruefen(std::string_view eingabe) {
  std::string zeile(eingabe);
  TextMitHerkunft kopie = kommentareEntfernenMitHerkunft(zeile);
  kopie.text = klein(kopie.text);

  for (std::size_t i = 0; i < kopie.text.size(); ++i) {
    // After an insertion, ++i steps over the '=' that moved one place right. Example: "x = 1"
    // becomes "x := 1".
    if (kopie.text[i] != '=' || (i > 0 && kopie.text[i - 1] == ':')) continue;
    if (istZuweisung(kopie.text, i)) {
      einfuegen(kopie, zeile, i, ':');
      ++i;
    }
  }

  // For-loop counters become integers. "for" must stand as a word of its own: a name that
  // merely ends in "for" must not turn a later assignment's variable into an integer.
  std::size_t von = 0;
  while (true) {
    const auto treffer = kopie.text.find("for ", von);
    if (treffer == std::string::npos) break;
    von = treffer + 1;
    if (treffer > 0 && istNamenszeichen(kopie.text[treffer - 1])) continue;
    const auto zuw = kopie.text.find(":=", treffer + 5);
    if (zuw == std::string::npos) continue;
    // k is the counter's last character before ":="; if that would lie inside "for " itself, the
    // character just before ":=" is taken, and an existing $, % or ? suffix is kept. Example: "for
    // i := 1 to 9 do" becomes "for i% := 1 to 9 do".
    auto k = kopie.text.find_last_not_of(' ', zuw - 1);
    if (k == std::string::npos || k < treffer + 4) k = zuw - 1;
    if (istIn(kopie.text[k], "$%?")) continue;
    einfuegen(kopie, zeile, k + 1, '%');
  }
  return zeile;
}

Befehlsformat BefehlsformatUeberpruefen(std::string_view aktuelleZeile,
                                        std::string_view vorigeZeile,
                                        std::string_view naechsteZeile) {
  Befehlsformat ergebnis{std::string(aktuelleZeile), std::string(vorigeZeile)};

  // The previous line loses its ";" when this line continues its statement.
  {
    TextMitHerkunft vor = kommentareEntfernenMitHerkunft(ergebnis.vorige);
    vor.text = klein(vor.text);
    const auto k = vor.text.find_last_not_of(' ');
    const std::string akt = trimmen(KommentareEntfernen(ZeileKomprimieren(klein(aktuelleZeile))));
    // Example: a previous line "x:=a;" followed by "+b;" loses its ';', so both lines form one
    // statement.
    if (k != std::string::npos && vor.text[k] == ';' && !akt.empty() &&
        (beginntMitEinem(akt, {"if ", "do ", "or ", "or(", "and ", "and(", "mod ", "mod(", "div ",
                               "div(", "then ", "else "}) ||
         istIn(akt[0], "*+-/<=>")))
      ergebnis.vorige.erase(vor.herkunft[k], 1);
  }

  // Prepared copies: the current line framed by blanks, the next line compressed.
  TextMitHerkunft akt = kommentareEntfernenMitHerkunft(ergebnis.zeile);
  const std::string vorbereitet = kette({" ", klein(akt.text), " "});
  const std::string naechste =
      trimmen(ZeileKomprimieren(klein(KommentareEntfernen(naechsteZeile)))) + " ";

  // The last non-blank character; an ending ";" is stepped over.
  const auto k = vorbereitet.find_last_not_of(' ');
  if (k != std::string::npos && k > 0) {
    const bool hatSemikolon = vorbereitet[k] == ';';
    std::size_t ende = k;  // last character of the statement text
    if (hatSemikolon) {
      const auto e = vorbereitet.find_last_not_of(' ', k - 1);
      // When the line holds only ';', ende falls to 0, the leading blank.
      ende = e == std::string::npos ? 0 : e;
    }

    // Decide whether the line needs a ";": not after a word or operator that continues the
    // statement, nor before a next line that continues it.
    bool keinSemikolon = false;
    if (ende > 0) {
      std::size_t a = ende + 1;
      while (a > 0 && (std::isalnum(u(vorbereitet[a - 1])) || vorbereitet[a - 1] == '_')) --a;
      const std::string wort = vorbereitet.substr(a, ende + 1 - a);
      const char davor = a > 0 ? vorbereitet[a - 1] : ' ';
      static constexpr std::array<std::string_view, 11> endwoerter = {
          "begin", "repeat", "then", "else", "if", "of", "do", "or", "and", "mod", "div"};
      for (auto w : endwoerter)
        if (wort == w && davor == ' ') keinSemikolon = true;
      if ((wort == "or" || wort == "and" || wort == "mod" || wort == "div") && davor == ')')
        keinSemikolon = true;
      if (istIn(vorbereitet[ende], "*+-/<=>")) keinSemikolon = true;
    }
    if (beginntMitEinem(naechste, {"do ", "or ", "or(", "and ", "and(", "mod ", "mod(", "div ",
                                   "div(", "then ", "else "}) ||
        istIn(naechste[0], "*+-/<=>"))
      keinSemikolon = true;

    // Remove or add the ";" (copy position j of the prepared line is akt position j - 1).
    if (hatSemikolon && keinSemikolon) {
      ergebnis.zeile.erase(akt.herkunft[k - 1], 1);
    } else if (!hatSemikolon && !keinSemikolon) {
      // The ';' goes right behind the line character of the last copy character, so it lands
      // before a trailing comment.
      const std::size_t stelle = akt.herkunft[k - 1] + 1;
      ergebnis.zeile.insert(ergebnis.zeile.begin() + static_cast<std::ptrdiff_t>(stelle), ';');
    }
  }

  // A ";" inside brackets becomes ",".
  TextMitHerkunft neu = kommentareEntfernenMitHerkunft(ergebnis.zeile);
  int tiefe = 0;
  // Example: "f(a;b)" becomes "f(a,b)", so the later split at ';' keeps the argument list whole.
  for (std::size_t i = 0; i < neu.text.size(); ++i) {
    const char c = neu.text[i];
    if (c == '(' || c == '[')
      ++tiefe;
    else if (c == ')' || c == ']')
      --tiefe;
    else if (c == ';' && tiefe > 0)
      ergebnis.zeile[neu.herkunft[i]] = ',';
  }
  return ergebnis;
}

}  // namespace qubra::coreprogram
