/*
 * Checks names, formulas and numbers in UTF-8 text. Text is decoded to code points and split into
 * words at the characters of IstTrennzeichen; words are compared with only ASCII letters folded to
 * upper case. Positions are 1-based, and 0 means "not found". Whole-word search drives both
 * renaming and lookup. From kVersionOhneSyntax on, the name and formula checks accept anything,
 * and renaming yields kVersionsfehler.
 */
#include "wirkon/core/syntax.h"

#include <array>
#include <cctype>

namespace wirkon::core {

namespace {

// UTF-8 <-> code points; a malformed byte becomes U+FFFD.
std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    int n = 0;
    char32_t cp = b;
    // The lead byte sets the continuation count: 110xxxxx one, 1110xxxx two, 11110xxx three,
    // anything else -1; e.g. "ä" is C3 A4: C3 >> 5 is 6, cp 3, then (3 << 6) | 0x24 = 0xE4.
    if (b >= 0x80) {
      if ((b >> 5) == 6) {
        n = 1;
        cp = b & 0x1F;
      } else if ((b >> 4) == 14) {
        n = 2;
        cp = b & 0x0F;
      } else if ((b >> 3) == 30) {
        n = 3;
        cp = b & 0x07;
      } else
        n = -1;
    }
    bool ok = n >= 0;
    for (int k = 1; ok && k <= n; ++k) {
      // A missing or non-10xxxxxx continuation byte replaces only the lead byte, and decoding
      // resumes at the next byte; e.g. E4 41 gives U+FFFD then 'A'.
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

// Chooses 1 to 4 bytes by code point range; e.g. 0xE4 gives C3 A4.
std::string encode(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Only a to z are folded, so 'ä' and 'Ä' compare different.
char32_t asciiUpper(char32_t c) { return (c >= U'a' && c <= U'z') ? c - 32 : c; }

bool gleich(std::u32string_view a, std::u32string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  return true;
}

// 1-based position of the next word at or after `start` and its length (0 when none).
std::pair<int, int> naechstes(std::u32string_view t, int start) {
  int n = static_cast<int>(t.size());
  int p = start < 1 ? 1 : start;
  while (p <= n && IstTrennzeichen(t[p - 1])) ++p;
  int e = p;
  while (e <= n && !IstTrennzeichen(t[e - 1])) ++e;
  return {p, e - p};
}

// Compares whole words only, so "x" is not found inside "xy"; e.g. "a + ab" with "AB" returns 5.
int wortPosition(std::u32string_view t, std::u32string_view wort, int start) {
  int p = start;
  for (;;) {
    auto [pos, len] = naechstes(t, p);
    if (len == 0) return 0;
    if (gleich(t.substr(pos - 1, len), wort)) return pos;
    p = pos + len;
  }
}

bool erlaubt(char32_t c) {
  if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
  switch (c) {
    case U'[':
    case U']':
    case U'_':
    case U'Ä':
    case U'Ö':
    case U'Ü':
    case U'ß':
    case U'ä':
    case U'ö':
    case U'ü':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IstTrennzeichen(char32_t c) {
  switch (c) {
    case U' ':
    case U'(':
    case U')':
    case U'*':
    case U'+':
    case U'-':
    case U'/':
    case U'<':
    case U'=':
    case U'>':
    case U'[':
    case U']':
    case U'^':
      return true;
    default:
      return false;
  }
}

bool NamenGleich(std::string_view a, std::string_view b) { return gleich(decode(a), decode(b)); }

Wortfund NaechstesWort(std::string_view text, int start) {
  std::u32string t = decode(text);
  auto [pos, len] = naechstes(t, start);
  std::u32string_view v(t);
  return {pos, len == 0 ? std::string() : encode(v.substr(pos - 1, len))};
}

int WortPosition(std::string_view text, std::string_view wort, int start) {
  return wortPosition(decode(text), decode(wort), start);
}

void BezeichnerErsetzen(std::string& text, std::string_view alt, std::string_view neu,
                        std::uint16_t versionswort) {
  // From this version on the text is replaced by kVersionsfehler rather than renamed.
  if (versionswort >= kVersionOhneSyntax) {
    text = kVersionsfehler;
    return;
  }
  std::u32string t = decode(text), a = decode(alt), n = decode(neu);
  int laenge = static_cast<int>(t.size());
  std::u32string ergebnis;
  int p = 1;
  for (;;) {
    int d = wortPosition(t, a, p);
    if (d == 0) break;
    // Copies the text between matches, then the new name; e.g. "x+x1", alt "x", neu "y": the match
    // at 1 gives "y", p becomes 2, "x1" does not match, and the tail "+x1" gives "y+x1".
    ergebnis.append(t, p - 1, d - p);
    ergebnis += n;
    p = d + static_cast<int>(a.size());
    // When the match ends the text, nothing remains to append below.
    if (p > laenge) break;
  }
  if (p <= laenge) ergebnis.append(t, p - 1);
  text = encode(ergebnis);
}

bool IstGueltigerBezeichner(std::string_view name, std::uint16_t versionswort) {
  if (versionswort >= kVersionOhneSyntax) return true;
  std::u32string n = decode(name);
  if (n.empty()) return false;
  // Compared with ASCII case folding, so "PI" and "Dt" are refused as well.
  static constexpr std::array<std::u32string_view, 8> kReserviert = {
      U"sin", U"cos", U"arctan", U"exp", U"ln", U"pi", U"t", U"dt"};
  for (auto r : kReserviert)
    if (gleich(n, r)) return false;
  for (char32_t c : n)
    if (!erlaubt(c)) return false;
  // No leading digit or underscore: "1a" and "_a" fail, "a1" passes.
  return !((n[0] >= U'0' && n[0] <= U'9') || n[0] == U'_');
}

bool IstGueltigeFormel(std::string_view text, std::uint16_t versionswort) {
  if (versionswort >= kVersionOhneSyntax) return true;
  // Only checks for a non-blank character; the content is not parsed.
  return text.find_first_not_of(' ') != std::string_view::npos;
}

bool IstGueltigeZahl(std::string_view text) {
  // Text starting with "Schieber(" passes without further checks.
  if (text.starts_with("Schieber(")) return true;
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;  // the conversion skips leading blanks
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  auto ziffern = [&] {
    std::size_t s = i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - s;
  };
  std::size_t vor = ziffern();
  std::size_t nach = 0;
  if (i < n && text[i] == '.') {
    ++i;
    nach = ziffern();
  }
  // At least one digit on either side of the point: "5." and ".5" pass, "." fails.
  if (vor + nach == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent needs digits: "1e" fails, "1e-3" passes.
    if (ziffern() == 0) return false;
  }
  // Any character left over fails, trailing blanks included: "1 " fails.
  return i == n;
}

}  // namespace wirkon::core
