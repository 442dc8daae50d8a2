/*
 * Converts graph assignments between graf.dat's fixed-width CP1252 lines and the dialog's UTF-8
 * rows, and works out the autoscale marks of range limits. Reading and writing use the same
 * layout: x in columns 1..20, y in 21..40, type in 41..60, colour name in 61..80 and colour number
 * in 101..120. GrafverwendungAus rebuilds the use-flag array from the edited rows.
 * GrafautoskalierungErmitteln collects the graph's enabled assignments and asks
 * GrafbereichszeilenFuer which range rows name their variables.
 */
#include "qubra/dialogs/grafzuweisungen.h"

#include <algorithm>

#include "platform/text/cp1252.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/graphenfenster.h"

namespace qubra {

namespace cp = platform::cp1252;

const std::array<const char*, 8> Grafentypen = {"Punkte",    "Kreuze",   "Stäbe",  "Kreise",
                                                "Rechtecke", "Dreiecke", "Linien", "L. m. P."};

namespace {

// Columns a..b of a line, trimmed, A-Z lower-cased, as UTF-8.
std::string Grafspalte(std::string_view zeile, std::size_t a, std::size_t b) {
  return cp::toUtf8(InKleinbuchstaben(Spalten(zeile, a, b)));
}

// Pads with spaces to at least `breite` characters. Longer text is kept whole, not cut.
std::string Aufgefuellt(std::string text, std::size_t breite) {
  if (text.size() < breite) text.resize(breite, ' ');
  return text;
}

// Variable names are compared through this key: LeerzeichenEntfernen applied, then upper-cased.
std::string Grossname(std::string_view utf8) {
  return InGrossbuchstaben(LeerzeichenEntfernen(utf8));
}

}  // namespace

std::vector<TGrafzeile> GrafzeilenLesen(std::string_view text,
                                        const std::array<std::uint8_t, 21>& verwenden) {
  std::vector<TGrafzeile> zeilen;
  const auto linien = TextzeilenVon(text);
  // Line n pairs with verwenden[n], so index 0 is never used. At most Grafzuweisungen lines are
  // read, which keeps n at or below 20.
  const int anzahl = std::min<int>(static_cast<int>(linien.size()), Grafzuweisungen);
  for (int n = 1; n <= anzahl; ++n) {
    const std::string_view linie = linien[static_cast<std::size_t>(n - 1)];
    TGrafzeile z;
    z.x = Grafspalte(linie, 1, 20);
    z.y = Grafspalte(linie, 21, 40);
    // A line blank in both name columns adds no row. The rows after it move up but keep the use
    // flag of their own line number.
    if (z.x.empty() && z.y.empty()) continue;
    // If only one name is missing, it becomes the constant marker.
    if (z.x.empty()) z.x = Konstante;
    if (z.y.empty()) z.y = Konstante;
    z.verwenden = verwenden[static_cast<std::size_t>(n)] != 0;
    z.typ = Grafspalte(linie, 41, 60);
    // A number in columns 101..120 is taken as the colour directly. Only when that column is blank
    // is the name looked up, and a name absent from Palettennamen falls back to palette index 0.
    const std::string nummer = Spalten(linie, 101, 120);
    if (!nummer.empty()) {
      z.farbe = static_cast<TFarbe>(TextAlsGanzzahl(nummer));
    } else {
      const std::string name = Grafspalte(linie, 61, 80);
      const auto* ende = std::end(Palettennamen);
      const auto* p = std::find(std::begin(Palettennamen), ende, name);
      z.farbe = PalettenFarbe(p == ende ? 0 : static_cast<int>(p - std::begin(Palettennamen)));
    }
    zeilen.push_back(std::move(z));
  }
  return zeilen;
}

std::vector<std::string> GrafzeilenSchreiben(const std::vector<TGrafzeile>& zeilen) {
  std::vector<std::string> linien;
  // The constant marker is written as blank columns, so reading the line back yields Konstante
  // again through the empty-column rule.
  auto name = [](const std::string& n) { return n == Konstante ? std::string() : cp::fromUtf8(n); };
  for (const TGrafzeile& z : zeilen) {
    const std::string x = name(z.x), y = name(z.y);
    if (x.empty() && y.empty()) {
      linien.emplace_back();
      continue;
    }
    std::string l = Aufgefuellt(x, 20);
    l = Aufgefuellt(l + y, 40);
    l = Aufgefuellt(l + cp::fromUtf8(z.typ), 60);
    const int index = PalettenIndex(z.farbe);
    // A palette index of 8 or more writes the name of entry 0. The exact colour still goes into
    // columns 101..120, which reading prefers over the name.
    l = Aufgefuellt(l + cp::fromUtf8(Palettennamen[index < 8 ? index : 0]), 80);
    // Columns 81..100 stay blank.
    l = Aufgefuellt(l, 100);
    linien.push_back(Aufgefuellt(l + std::to_string(z.farbe), 120));
  }
  return linien;
}

std::array<std::uint8_t, 21> GrafverwendungAus(const std::vector<TGrafzeile>& zeilen) {
  std::array<std::uint8_t, 21> v{};
  // Row i sets flag i + 1. Rows past 20 are ignored, and flag 0 stays 0.
  const std::size_t n = std::min<std::size_t>(zeilen.size(), Grafzuweisungen);
  for (std::size_t i = 0; i < n; ++i)
    if (zeilen[i].x != Konstante) v[i + 1] = zeilen[i].verwenden ? 1 : 0;
  return v;
}

std::vector<int> GrafbereichszeilenFuer(const TGraphenfenster& graph,
                                        const std::array<std::uint8_t, 21>& aktiv,
                                        const TGrafautoskalierung& achsen,
                                        const TBereichsgrenzenliste& liste, int zeilen) {
  std::vector<int> treffer;
  // Clamping keeps every row index r within 1..MaxBereichsvariablen.
  zeilen = std::clamp(zeilen, 0, MaxBereichsvariablen);
  for (int r = 1; r <= zeilen; ++r) {
    const std::string name = Grossname(liste.Variable[static_cast<std::size_t>(r)]);
    if (name.empty()) continue;
    for (int k = 1; k <= Grafzuweisungen; ++k) {
      if (!aktiv[static_cast<std::size_t>(k)]) continue;
      const TGraphenzuweisung& z = graph.Zuweisungen[static_cast<std::size_t>(k)];
      // Each range row is added once, at the first enabled assignment that matches on a requested
      // axis; the break then moves on to the next row.
      if ((achsen.x && Grossname(z.XName) == name) || (achsen.y && Grossname(z.YName) == name)) {
        treffer.push_back(r);
        break;
      }
    }
  }
  return treffer;
}

TGrafautoskalierung GrafautoskalierungErmitteln(const TGraphenfenster& graph,
                                                const TBereichsgrenzenliste& liste, int zeilen) {
  std::array<std::uint8_t, 21> aktiv{};
  bool eine = false;
  for (int k = 1; k <= Grafzuweisungen; ++k) {
    aktiv[static_cast<std::size_t>(k)] = graph.Zuweisungen[static_cast<std::size_t>(k)].Aktiv;
    eine = eine || aktiv[static_cast<std::size_t>(k)] != 0;
  }
  TGrafautoskalierung a;
  // Without any enabled assignment, both axes stay false.
  if (!eine) return a;
  // Also true when no range row names a variable of that axis. For example, if rows 2 and 5 match
  // x, x is marked only when both rows' flags carry autoscale.
  auto alleMarkiert = [&](TGrafautoskalierung achse) {
    for (int r : GrafbereichszeilenFuer(graph, aktiv, achse, liste, zeilen))
      if (!FlagAutoScale(liste.Flags[static_cast<std::size_t>(r)])) return false;
    return true;
  };
  a.x = alleMarkiert({true, false});
  a.y = alleMarkiert({false, true});
  return a;
}

}  // namespace qubra
