/*
 * Provides the byte-based helpers of the pipeline: splitting text into lines, reading and writing
 * line files through the platform file layer, ASCII case conversion, blank trimming, padding and
 * 1-based column slicing.
 */
#include "qubra/coreprogram/textzeilen.h"

#include <cstdio>
#include <filesystem>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"

namespace qubra::coreprogram {

Zeilen zeilenTeilen(std::string_view text) {
  Zeilen zeilen;
  std::size_t anfang = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      zeilen.emplace_back(text.substr(anfang, i - anfang));
      // A CR directly followed by LF is one break, so "a\r\nb\r" yields "a", "b", while "a\n\nb"
      // yields "a", "", "b".
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      anfang = i + 1;
    }
  }
  // Only an unterminated last line is added here; an empty text gives no lines at all.
  if (anfang < text.size()) zeilen.emplace_back(text.substr(anfang));
  return zeilen;
}

std::optional<Zeilen> zeilenLesen(const std::string& pfad) {
  auto inhalt = platform::files::readFile(pfad);
  if (!inhalt) return std::nullopt;
  return zeilenTeilen(*inhalt);
}

std::optional<Zeilen> kurzzeilenLesen(const std::string& pfad) {
  auto zeilen = zeilenLesen(pfad);
  if (!zeilen) return std::nullopt;
  for (auto& z : *zeilen)
    if (z.size() > Kurzzeilenlaenge) z.resize(Kurzzeilenlaenge);
  return zeilen;
}

bool zeilenSchreiben(const std::string& pfad, const Zeilen& zeilen) {
  std::string text;
  std::size_t groesse = 0;
  for (const auto& z : zeilen) groesse += z.size() + 2;
  text.reserve(groesse);
  for (const auto& z : zeilen) {
    text += z;
    text += "\r\n";
  }
  return platform::files::writeFileAtomic(pfad, text);
}

std::string dateiIn(const std::string& ordner, std::string_view name) {
  return platform::files::join(ordner, name);
}

void dateiLoeschen(const std::string& pfad) {
  // Only an existing file is removed; the error_code overload of remove reports failure without
  // throwing, and the code discards it.
  auto vorhanden = platform::files::resolveExisting(pfad);
  if (!vorhanden) return;
  std::error_code ec;
  std::filesystem::remove(*vorhanden, ec);
}

// Bytes outside A to Z are unchanged, so accented CP1252 letters keep their case; gross below
// works the same way.
std::string klein(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string gross(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string trimmen(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

std::string rechtsTrimmen(std::string_view s) {
  std::size_t b = s.size();
  while (b > 0 && s[b - 1] == ' ') --b;
  return std::string(s.substr(0, b));
}

std::string rechtsbuendig(std::string_view s, std::size_t breite) {
  // Text as long as the field or longer is returned unchanged, never cut; rechtsbuendig("7", 3)
  // gives "  7".
  if (s.size() >= breite) return std::string(s);
  return std::string(breite - s.size(), ' ') + std::string(s);
}

// von is raised to 1 and bis capped at the length: spalten("abc", 2, 10) gives "bc"; von past the
// end or bis below von gives "".
std::string spalten(std::string_view s, std::size_t von, std::size_t bis) {
  if (von < 1) von = 1;
  if (von > s.size() || bis < von) return {};
  return std::string(s.substr(von - 1, std::min(bis, s.size()) - von + 1));
}

std::string kette(std::initializer_list<std::string_view> teile) {
  std::size_t n = 0;
  for (auto t : teile) n += t.size();
  std::string r;
  r.reserve(n);
  for (auto t : teile) r.append(t);
  return r;
}

bool enthaelt(std::string_view s, std::string_view teil) { return s.find(teil) != s.npos; }

bool beginntMit(std::string_view s, std::string_view anfang) {
  // substr from 0 never throws and is clamped, so an s shorter than anfang simply compares
  // unequal.
  return s.substr(0, anfang.size()) == anfang;
}

}  // namespace qubra::coreprogram
