// A large document for the editor's benchmark: symbols of every kind at random places, arrows
// with up to three corners between them, and picture frames without pictures.
#pragma once

#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "wirkon/boxes/boxes.h"
#include "wirkon/core/pfeile.h"
#include "wirkon/symbols/symbolklassen.h"

namespace wirkon::editor::test {

// Fills d with symbole symbols, pfeile arrows and rahmenzahl frames; d takes ownership of each
// symbol and arrow through Einfuegen. Arrow ends are drawn from the non-text symbols, so callers
// pass at least one symbol of another kind than oaText.
inline void GrossesDiagramm(core::TListeVisuellerObjekte& d, boxes::TBoxList& rahmen, int symbole,
                            int pfeile, int rahmenzahl) {
  static constexpr core::TObjektart kArten[] = {core::oaKonstante,
                                                core::oaFunktionsgroesse,
                                                core::oaSammelgroesse,
                                                core::oaVeraenderungsgroesse,
                                                core::oaMesswert,
                                                core::oaSteuerwert,
                                                core::oaWertuebernahme,
                                                core::oaAusloeser,
                                                core::oaText};
  // A fixed seed gives the same diagram on every run, so benchmark runs stay comparable.
  std::mt19937 zufall(7);
  std::uniform_int_distribution<int> x(20, 900), y(30, 700), ecken(0, 3);
  std::vector<core::TSymbol*> ziele;
  for (int i = 0; i < symbole; ++i) {
    // Kinds cycle through the table, so i = 9 starts over with oaKonstante; the size cycles
    // through three values by i % 3.
    const auto art = kArten[i % std::size(kArten)];
    auto s = symbols::NeuesSymbol(art, nullptr, i + 1, {x(zufall), y(zufall)},
                                  static_cast<core::TSymbolgroesse>(i % 3));
    // Text symbols take no arrows; the raw pointer is kept before d takes ownership.
    if (art != core::oaText) ziele.push_back(s.get());
    d.Einfuegen(std::move(s));
  }
  // Covers every index of ziele, so source and target may be the same symbol.
  std::uniform_int_distribution<std::size_t> wahl(0, ziele.size() - 1);
  for (int i = 0; i < pfeile; ++i) {
    auto* quelle = ziele[wahl(zufall)];
    // Each arrow starts at its source's centre before corners are added.
    auto p = std::make_unique<core::TPfeil>(quelle, static_cast<core::TSymbolgroesse>(i % 3),
                                            nullptr, quelle->Mittelpunkt());
    // Zero to three corners, each at a random point in the same range as the symbols.
    for (int e = ecken(zufall); e > 0; --e) p->EckpunktAnhaengen({x(zufall), y(zufall)});
    // The target is set after the corners, so it closes the arrow.
    p->ZielSetzen(ziele[wahl(zufall)]);
    d.Einfuegen(std::move(p));
  }
  // The first pair grows by 10 per frame and the second's first value by 150, so frame 2 gets
  // {140, 90} and {360, 500}.
  for (int i = 0; i < rahmenzahl; ++i)
    rahmen.RahmenErzeugen(nullptr, {120 + 10 * i, 90}, {60 + 150 * i, 500});
}

}  // namespace wirkon::editor::test
