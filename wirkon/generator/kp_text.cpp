#include "wirkon/generator/kp_text.h"

#include <cctype>
#include <cstdlib>

#include "wirkon/core/syntax.h"

namespace wirkon::generator {

bool StartwertIstSchieber(std::string_view startwert) { return startwert.starts_with("Schieber("); }

std::optional<long long> AlsGanzzahl(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negativ = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negativ = text[i++] == '-';
  if (i == n) return std::nullopt;
  long long wert = 0;
  for (; i < n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    wert = wert * 10 + (text[i] - '0');
    if (wert > 0x7FFFFFFFLL) return std::nullopt;  // beyond a Longint
  }
  return negativ ? -wert : wert;
}

long long Kanalnummer(std::string_view kanal) { return AlsGanzzahl(kanal).value_or(1); }

bool IstZahlNull(std::string_view text) {
  if (StartwertIstSchieber(text) || !core::IstGueltigeZahl(text)) return false;
  const std::string t(text);
  return std::strtod(t.c_str(), nullptr) == 0.0;
}

std::string TastenKonstante(std::string_view taste) {
  if (taste == "'") return "#39";
  if (taste == "{") return "#123";
  if (taste == ";") return "#59";
  return "'" + std::string(taste) + "'";
}

std::string Einzeilig(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return text;
}

}  // namespace wirkon::generator
