#include "wirkon/symbols/formelmuster.h"

#include <algorithm>
#include <vector>

namespace wirkon::symbols {

namespace {

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// A UTF-8 text seen as characters: the byte offset where each one starts. Every character the
// patterns look for is ASCII, so a character is compared through its first byte; a byte of a
// longer sequence never equals an ASCII one.
class Zeichenfolge {
 public:
  explicit Zeichenfolge(std::string_view t) : text_(t) {
    for (std::size_t i = 0; i < t.size(); ++i)
      if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80 || anfang_.empty())
        anfang_.push_back(i);
  }
  int Laenge() const { return static_cast<int>(anfang_.size()); }
  // Character at a 1-based position; 0 outside the text or for a non-ASCII character.
  char An(int pos) const {
    if (pos < 1 || pos > Laenge()) return 0;
    auto b = static_cast<unsigned char>(text_[anfang_[pos - 1]]);
    return b < 0x80 ? static_cast<char>(b) : 0;
  }
  // Characters `von` to `bis` (1-based, inclusive); empty when bis < von.
  std::string Teil(int von, int bis) const {
    von = std::max(von, 1);
    bis = std::min(bis, Laenge());
    if (bis < von) return {};
    std::size_t a = anfang_[von - 1];
    std::size_t e = bis < Laenge() ? anfang_[bis] : text_.size();
    return std::string(text_.substr(a, e - a));
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> anfang_;
};

bool buchstabe(char c, char klein) { return c == klein || c == klein - 32; }

}  // namespace

bool IstSchieberText(std::string_view text) {
  static constexpr std::string_view kSchieber = "SCHIEBER";
  if (text.size() < kSchieber.size()) return false;
  for (std::size_t i = 0; i < kSchieber.size(); ++i)
    if (asciiUpper(text[i]) != kSchieber[i]) return false;
  return true;
}

std::optional<TBedingteDefinition> BedingungZerlegen(std::string_view formel) {
  const Zeichenfolge t(formel);
  if (t.Laenge() <= 5) return std::nullopt;

  int m1 = 0, m2 = 0, m3 = 0, m4 = 0, m5 = 0, m6 = 0;
  const int ende = std::min(t.Laenge(), kLetzteMarkenposition);
  for (int i = 1; i <= ende && m6 == 0; ++i) {
    const char c = t.An(i);
    if (m1 == 0) {
      if (c == ';') m1 = i;
    } else if (m3 == 0) {
      if (m2 == 0) {
        if (buchstabe(c, 'i')) m2 = i;
      } else if (buchstabe(c, 'f')) {
        if (i == m2 + 1)
          m3 = i;
        else
          m2 = 0;
      }
    } else if (m5 == 0) {
      // "then " must follow the t; a mismatch drops it and the search goes on after it.
      if (buchstabe(c, 't') && i + 4 <= ende && buchstabe(t.An(i + 1), 'h') &&
          buchstabe(t.An(i + 2), 'e') && buchstabe(t.An(i + 3), 'n') && t.An(i + 4) == ' ') {
        m4 = i;
        m5 = i + 4;
        i = m5;
      }
    } else if (c == '=') {
      m6 = i;
    }
  }
  if (m6 == 0) return std::nullopt;

  TBedingteDefinition d;
  d.Sonst = t.Teil(1, m1 - 1);
  d.Wenn = t.Teil(m3 + 2, m4 - 2);
  d.Dann = t.Teil(m6 + 1, t.Laenge());
  return d;
}

}  // namespace wirkon::symbols
