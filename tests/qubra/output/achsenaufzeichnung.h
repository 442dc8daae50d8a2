/*
 * Test double for the axes' drawing surface: instead of painting, it records every line and text
 * the axes draw, with position, colour, alignment and boldness, in call order. Text widths are 6
 * pixels per character, so layout that depends on them has fixed, checkable numbers.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qubra/output/graphenachsen.h"

namespace qubtest {

// Records what the axes draw; a text is 6 pixels per character wide.
struct Achsenaufzeichnung : qubra::TAchsenleinwand {
  struct Linie_ {
    qubra::TPunkt von, bis;
    qubra::TFarbe farbe;
  };
  struct Text_ {
    std::int32_t x, y;
    unsigned ausrichtung;
    qubra::TFarbe farbe;
    bool fett;
    std::string text;
  };
  void Linie(qubra::TPunkt von, qubra::TPunkt bis, qubra::TFarbe farbe) override {
    linien.push_back({von, bis, farbe});
  }
  void Text(std::int32_t x, std::int32_t y, unsigned ausrichtung, qubra::TFarbe farbe, bool fett,
            const std::string& text) override {
    texte.push_back({x, y, ausrichtung, farbe, fett, text});
  }
  // The bold flag does not change the width; "12.5" is 24 pixels wide.
  std::int32_t Textbreite(bool, const std::string& text) override {
    return 6 * static_cast<std::int32_t>(text.size());
  }
  // The texts drawn not bold, in drawing order.
  std::vector<std::string> Zahlen() const {
    std::vector<std::string> z;
    for (const auto& t : texte)
      if (!t.fett) z.push_back(t.text);
    return z;
  }
  // The bold texts in drawing order, with their position and alignment kept.
  std::vector<Text_> Namen() const {
    std::vector<Text_> n;
    for (const auto& t : texte)
      if (t.fett) n.push_back(t);
    return n;
  }
  std::vector<Linie_> linien;
  std::vector<Text_> texte;
};

}  // namespace qubtest
