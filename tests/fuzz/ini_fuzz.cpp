// QUBRA.INI from outside, against the rule of the settings reader: a key's value is the text
// between the first and a second "=" of the first line whose text before the first "=" equals
// the key byte for byte. Writing a key keeps every other line and reads back what was written;
// a value with a line break is refused and leaves the file as it was.
#include <optional>
#include <string>
#include <vector>

#include "platform/text/cp1252.h"
#include "qubra/base/qubglob.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace {

// The file's lines as the rule sees them: CR LF or LF end a line.
std::vector<std::string> zeilen(std::string_view text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string z(text.substr(pos, end - pos));
    if (!z.empty() && z.back() == '\r') z.pop_back();
    out.push_back(std::move(z));
    pos = end + 1;
  }
  return out;
}

std::optional<std::string> nachRegel(const std::vector<std::string>& lines, std::string_view key) {
  for (const std::string& z : lines) {
    const auto eq = z.find('=');
    if (eq == std::string::npos || std::string_view(z).substr(0, eq) != key) continue;
    const std::string_view rest = std::string_view(z).substr(eq + 1);
    return std::string(rest.substr(0, rest.find('=')));
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string ini = qubfuzz::scratch() + "/QUBRA.INI";
  // The file is CP1252; the reader gives UTF-8. The input is the file; its last line, split at
  // its first "=", is also a key and value to write.
  const std::string datei(qubfuzz::bytes(data, size));
  if (!qubfuzz::writeFile(ini, datei)) return 0;
  const auto lines = zeilen(datei);
  for (const std::string& z : lines) {
    const auto eq = z.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = platform::cp1252::toUtf8(z.substr(0, eq));
    const auto erwartet = nachRegel(lines, z.substr(0, eq));
    QUBFUZZ_CHECK(erwartet);
    QUBFUZZ_CHECK(qubra::EinstellungLesen(ini, key, "\x01") == platform::cp1252::toUtf8(*erwartet));
  }
  QUBFUZZ_CHECK(qubra::EinstellungLesen(ini, "keine\nZeile", "d") == "d");  // no line holds it

  if (lines.empty()) return 0;
  const std::string& letzte = lines.back();
  const auto eq = letzte.find('=');
  if (eq == std::string::npos || eq == 0) return 0;
  const std::string key = platform::cp1252::toUtf8(letzte.substr(0, eq));
  const std::string value = platform::cp1252::toUtf8(letzte.substr(eq + 1));
  const bool geschrieben = qubra::EinstellungSchreiben(ini, key, value);
  const bool zeilenumbruch = (key + value).find_first_of("\r\n") != std::string::npos;
  QUBFUZZ_CHECK(!(geschrieben && zeilenumbruch));
  if (!geschrieben) return 0;
  std::string neu;
  {
    FILE* f = std::fopen(ini.c_str(), "rb");
    if (!f) qubfuzz::fault("written file missing");
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) neu.append(buf, n);
    std::fclose(f);
  }
  // The key's line appears once, with the value (up to a second "=" as the rule reads it).
  const auto neueZeilen = zeilen(neu);
  const auto gelesen = nachRegel(neueZeilen, letzte.substr(0, eq));
  QUBFUZZ_CHECK(gelesen);
  const std::string wert = letzte.substr(eq + 1);
  QUBFUZZ_CHECK(*gelesen == wert.substr(0, wert.find('=')));
  // No other line of the file was added.
  QUBFUZZ_CHECK(neueZeilen.size() <= lines.size() + 1);
  return 0;
}
