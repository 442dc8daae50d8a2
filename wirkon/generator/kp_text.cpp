/*
 * Text helpers for the generated program. A slider start value is recognised by its "Schieber("
 * prefix; zero is tested only on valid numbers; trigger keys become Pascal character constants;
 * document text is forced onto one line.
 */
#include "wirkon/generator/kp_text.h"

#include <cstdlib>

#include "wirkon/core/syntax.h"

namespace wirkon::generator {

bool StartwertIstSchieber(std::string_view startwert) { return startwert.starts_with("Schieber("); }

bool IstZahlNull(std::string_view text) {
  // Slider calls and invalid numbers are never zero. strtod runs only after the syntax check, so
  // "0.0" gives true.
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
