/*
 * Writes and reads the fixed-width number fields of line markers and the seven-character markers
 * built on them. markenfeldSchreiben and markenfeldLesen are inverse within 0 to
 * markenfeldMaximum. The marker functions check the braces at fixed columns and hand the field
 * behind kind and section to markenfeldLesen.
 */
#include "qubra/coreprogram/zeilenmarke.h"

#include <string>

#include "qubra/coreprogram/textzeilen.h"

namespace qubra::coreprogram {

namespace {

constexpr std::string_view Ziffern62 =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

long long zehnHoch(std::size_t n) {
  long long r = 1;
  while (n--) r *= 10;
  return r;
}

long long hoch62(std::size_t n) {
  long long r = 1;
  while (n--) r *= 62;
  return r;
}

int ziffer62(char c) {
  auto p = Ziffern62.find(c);
  return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

}  // namespace

int markenfeldMaximum(std::size_t breite) {
  // Width 3: 1000 decimal values plus 52 letters times 62² = 3844 tails, so 1000 + 199888 - 1 =
  // 200887.
  return static_cast<int>(zehnHoch(breite) + 52 * hoch62(breite - 1) - 1);
}

std::string markenfeldSchreiben(int nummer, std::size_t breite) {
  if (nummer < 0) nummer = 0;
  if (nummer > markenfeldMaximum(breite)) nummer = markenfeldMaximum(breite);
  if (nummer < zehnHoch(breite)) return rechtsbuendig(std::to_string(nummer), breite);
  // Example, width 3: 1063 leaves rest 63, written as "11" in base 62 behind "A", giving "A11".
  long long rest = nummer - zehnHoch(breite);
  std::string feld(breite, '0');
  for (std::size_t i = breite; i-- > 1;) {
    feld[i] = Ziffern62[static_cast<std::size_t>(rest % 62)];
    rest /= 62;
  }
  feld[0] = Ziffern62[static_cast<std::size_t>(10 + rest)];  // "A" for 0
  return feld;
}

std::optional<int> markenfeldLesen(std::string_view eingabe) {
  // The extended form fills its field; a decimal number may have blanks around it.
  const bool erweitert = !eingabe.empty() && ziffer62(eingabe[0]) >= 10;
  const std::string feld = erweitert ? std::string(eingabe) : trimmen(eingabe);
  if (feld.empty()) return std::nullopt;
  const int erste = ziffer62(feld[0]);
  // A letter after leading blanks fails, since the extended form must fill its field from the
  // first column.
  if (erste < 0 || (erste >= 10 && !erweitert)) return std::nullopt;
  if (erste < 10) {
    long long wert = 0;
    for (char c : feld) {
      if (c < '0' || c > '9') return std::nullopt;
      wert = wert * 10 + (c - '0');
      // The bound stops the value before it can overflow int.
      if (wert > 1000000000) return std::nullopt;
    }
    return static_cast<int>(wert);
  }
  const std::size_t breite = feld.size();
  if (breite < 2 || breite > 5) return std::nullopt;
  long long rest = 0;
  for (std::size_t i = 1; i < breite; ++i) {
    const int z = ziffer62(feld[i]);
    if (z < 0) return std::nullopt;
    rest = rest * 62 + z;
  }
  // Example: "B00" in width 3 gives 1000 + 1·3844 + 0 = 4844.
  return static_cast<int>(zehnHoch(breite) + (erste - 10) * hoch62(breite - 1) + rest);
}

std::string zeilenmarkeSchreiben(const Zeilenmarke& marke) {
  if (marke.art == 'V') return "{V" + markenfeldSchreiben(marke.nummer, 4) + "}";
  return std::string("{") + marke.art + marke.abschnitt + markenfeldSchreiben(marke.nummer, 3) +
         "}";
}

std::optional<Zeilenmarke> zeilenmarkeLesen(std::string_view zeile) {
  // Kind 'V' uses columns 2 to 5 for its number; kinds P and R use column 2 for the section and
  // columns 3 to 5 for the number.
  if (zeile.size() < MarkenLaenge || zeile[0] != '{' || zeile[6] != '}') return std::nullopt;
  Zeilenmarke m;
  m.art = zeile[1];
  if (m.art == 'V') {
    m.abschnitt = ' ';
    auto n = markenfeldLesen(zeile.substr(2, 4));
    if (!n) return std::nullopt;
    m.nummer = *n;
    return m;
  }
  if (m.art != 'P' && m.art != 'R') return std::nullopt;
  m.abschnitt = zeile[2];
  if (m.abschnitt != ' ' && m.abschnitt != 'I' && m.abschnitt != 'X') return std::nullopt;
  auto n = markenfeldLesen(zeile.substr(3, 3));
  if (!n) return std::nullopt;
  m.nummer = *n;
  return m;
}

std::optional<Zeilenmarke> editormeldungsmarkeLesen(std::string_view zeile) {
  // Without the kind letter the brace closes at column 5, and the kind stays the default 'P'.
  if (zeile.size() < 6 || zeile[0] != '{' || zeile[5] != '}') return std::nullopt;
  Zeilenmarke m;
  m.abschnitt = zeile[1];
  if (m.abschnitt != ' ' && m.abschnitt != 'I' && m.abschnitt != 'X') return std::nullopt;
  auto n = markenfeldLesen(zeile.substr(2, 3));
  if (!n) return std::nullopt;
  m.nummer = *n;
  return m;
}

}  // namespace qubra::coreprogram
