/*
 * Exercises the analysis pass Vorbereiten. A diagram is built from symbol descriptions and arrows
 * by name, Vorbereiten runs over it, and Ergebnis flattens every error counter, nonzero delay
 * level, ordered function list, used trigger number and measurement-kind list into one string per
 * case. Running Vorbereiten twice on the same diagram must give the same string, so results are
 * reset between runs. Further tests check that the kind lists keep diagram order, and that a
 * 100000-stock ring and a complete graph of function quantities finish.
 */
#include "wirkon/generator/kp_erzeuger.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "wirkon/core/pfeile.h"
#include "wirkon/symbols/ausloese.h"
#include "wirkon/symbols/messwert.h"
#include "wirkon/symbols/symbolklassen.h"

namespace wirkon::generator {
namespace {

using namespace wirkon::core;

struct Sym {
  std::string name;
  TObjektart art;
  TSymbolzustand zustand = szGueltig;
  std::uint8_t farbindex = 1;
  // Copied into the symbol only when it turns out to be a measured value or a trigger, as found by
  // dynamic_cast.
  int extra = 0;  // Messart of a measured value, Ausloesernummer of a trigger
};

struct Diagramm {
  TListeVisuellerObjekte liste;
  std::map<std::string, TSymbol*> nach_name;

  // The symbols end up in the diagram in the order given.
  Diagramm(const std::vector<Sym>& symbole,
           const std::vector<std::pair<std::string, std::string>>& pfeile) {
    // Symbols are inserted last one first; the constructor relies on this to leave them in the
    // order given.
    for (auto it = symbole.rbegin(); it != symbole.rend(); ++it) {
      auto s = symbols::NeuesSymbol(it->art, nullptr, 1, {100, 100}, sgKlein);
      s->Name = it->name;
      s->Zustand = it->zustand;
      s->Farbindex = it->farbindex;
      if (auto* m = dynamic_cast<symbols::TMesswert*>(s.get())) m->Messart = it->extra;
      if (auto* a = dynamic_cast<symbols::TAusloeser*>(s.get())) a->Ausloesernummer = it->extra;
      // A repeated name overwrites the earlier entry, and at() throws for an arrow naming an
      // unknown symbol.
      nach_name[it->name] = s.get();
      liste.Einfuegen(std::move(s));
    }
    for (const auto& [von, nach] : pfeile) Pfeil(nach_name.at(von), nach_name.at(nach));
  }
  void Pfeil(TSymbol* von, TSymbol* nach) {
    // The arrow leaves from the source's centre and is attached to its target with ZielSetzen;
    // arrows are inserted after all symbols.
    auto p = std::make_unique<TPfeil>(von, sgKlein, nullptr, von->Mittelpunkt());
    p->ZielSetzen(nach);
    liste.Einfuegen(std::move(p));
  }
};

std::string Namen(const TListeAufVisuelleObjekte& l) {
  std::string s;
  // Every entry is cast to TSymbol, so the list must hold symbols only.
  for (auto* k = l.Erster; k; k = k->Nachfolger)
    s += (s.empty() ? "" : ",") + static_cast<TSymbol*>(k->Objekt)->Name;
  return s;
}

// Everything Vorbereiten leaves behind, in one line.
std::string Ergebnis(const TKP_Erzeuger& e) {
  std::ostringstream o;
  o << "US" << e.UngueltigeSymbole << " ZB" << e.Zirkelbezuege << " ZL" << e.Zeitlogikfehler
    << " SY" << e.Syntaxfehler << " WU" << e.Wertuebernahmefehler << " E" << int(e.Erzeugbar)
    << " m" << e.MaxVerzoegerung << " |";
  // Only symbols with a nonzero delay level are listed, in list order.
  for (auto* obj = e.Objekte->Erstes; obj; obj = obj->Nachfolger)
    if (auto* s = dynamic_cast<TSymbol*>(obj); s && s->Verzoegerungsstufe != 0)
      o << ' ' << s->Name << '=' << s->Verzoegerungsstufe;
  o << " | F:" << Namen(e.Funktionsgroessenliste) << " | A:";
  // Triggers 1 to 4 give one digit each. In the trigger case, numbers 3, 3, 7 and 0 leave only
  // number 3 marked: 0010.
  for (int n = 1; n <= 4; ++n) o << int(e.AusloeserBenutzt[n]);
  o << " | M:";
  // Kinds 0 to 5 appear only with a non-empty list; kind 9 in the measurement case appears in
  // none.
  for (int a = 0; a < 6; ++a)
    if (e.Messartlisten[a].Anzahl()) o << ' ' << a << '=' << Namen(e.Messartlisten[a]);
  return o.str();
}

constexpr auto K = oaKonstante;
constexpr auto F = oaFunktionsgroesse;
constexpr auto S = oaSammelgroesse;
constexpr auto R = oaVeraenderungsgroesse;
constexpr auto W = oaWertuebernahme;
constexpr auto T = oaText;

TEST(KPErzeuger, VorbereitenCases) {
  struct Fall {
    const char* name;
    std::vector<Sym> symbole;
    std::vector<std::pair<std::string, std::string>> pfeile;
    std::string erwartet;
  };
  // No errors, generation possible, and nothing delayed.
  const std::string ok = "US0 ZB0 ZL0 SY0 WU0 E1 m0 |";
  // The stock in the R-S-R loop raises a time-logic error and levels 1 and 2. Ordering through a
  // hand-over puts F1 before F2, but a stock alone does not reorder them.
  const Fall faelle[] = {
      {"leer", {}, {}, ok + " | F: | A:0000 | M:"},
      {"neues Symbol", {{"K1", K, szNeu, 0}}, {}, "US1 ZB0 ZL0 SY0 WU0 E1 m0 | | F: | A:0000 | M:"},
      {"nur rot gezeichnete zaehlen",
       {{"K1", K, szNameUngueltig, 1},
        {"K2", K, szNameUngueltig, 2},
        {"K3", K, szFormelUngueltig, 0},
        {"K4", K, szStartwertUngueltig, 0},
        {"K5", K, szUngueltig, 0},
        {"T1", T, szNeu, 0}},
       {},
       "US1 ZB0 ZL0 SY2 WU0 E1 m0 | | F: | A:0000 | M:"},
      {"F1 <-> F2",
       {{"F1", F}, {"F2", F}},
       {{"F1", "F2"}, {"F2", "F1"}},
       "US0 ZB2 ZL0 SY0 WU0 E0 m0 | | F:F1,F2 | A:0000 | M:"},
      {"R -> S -> R",
       {{"R", R}, {"S", S}},
       {{"R", "S"}, {"S", "R"}},
       "US0 ZB0 ZL1 SY0 WU0 E0 m2 | R=1 S=2 | F: | A:0000 | M:"},
      {"unvollstaendige Wertuebernahme",
       {{"W", W, szOhneAusgangspfeil, 0}},
       {},
       "US0 ZB0 ZL0 SY0 WU1 E0 m0 | | F: | A:0000 | M:"},
      {"R1 -> R2 -> F",
       {{"R1", R}, {"R2", R}, {"F", F}},
       {{"R1", "R2"}, {"R2", "F"}},
       "US0 ZB0 ZL0 SY0 WU0 E1 m2 | R2=1 F=2 | F:F | A:0000 | M:"},
      {"Rate aus zwei Raten",
       {{"R1", R}, {"R2", R}, {"R3", R}},
       {{"R1", "R3"}, {"R2", "R3"}},
       "US0 ZB0 ZL0 SY0 WU0 E1 m3 | R3=2 | F: | A:0000 | M:"},
      {"F2 aus F1 vor F1", {{"F2", F}, {"F1", F}}, {{"F1", "F2"}}, ok + " | F:F1,F2 | A:0000 | M:"},
      {"F3, F2, F1",
       {{"F3", F}, {"F2", F}, {"F1", F}},
       {{"F1", "F2"}, {"F2", "F3"}},
       ok + " | F:F1,F2,F3 | A:0000 | M:"},
      {"ueber Wertuebernahme (Kette 2)",
       {{"F2", F}, {"W", W}, {"F1", F}},
       {{"F1", "W"}, {"W", "F2"}},
       ok + " | F:F1,F2 | A:0000 | M:"},
      {"ueber Wertuebernahme und Bestand (Kette 3)",
       {{"F2", F}, {"S", S}, {"W", W}, {"F1", F}},
       {{"F1", "W"}, {"W", "S"}, {"S", "F2"}},
       ok + " | F:F1,F2 | A:0000 | M:"},
      {"Bestand ohne Wertuebernahme ordnet nicht",
       {{"F2", F}, {"S", S}, {"F1", F}},
       {{"F1", "S"}, {"S", "F2"}},
       ok + " | F:F2,F1 | A:0000 | M:"},
      {"Ausloeser",
       {{"A1", oaAusloeser, szGueltig, 1, 3},
        {"A2", oaAusloeser, szGueltig, 1, 3},
        {"A3", oaAusloeser, szGueltig, 1, 7},
        {"A4", oaAusloeser, szGueltig, 1, 0}},
       {},
       ok + " | F: | A:0010 | M:"},
      {"Messarten",
       {{"M1", oaMesswert, szGueltig, 1, 3},
        {"M2", oaMesswert, szGueltig, 1, 0},
        {"M3", oaMesswert, szGueltig, 1, 3},
        {"M4", oaMesswert, szGueltig, 1, 9},
        {"M5", oaMesswert, szGueltig, 1, 5}},
       {},
       ok + " | F: | A:0000 | M: 0=M2 3=M1,M3 5=M5"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Diagramm d(f.symbole, f.pfeile);
    TKP_Erzeuger e;
    TKPOptionen optionen;
    // A non-default t0 checks that the options are stored unchanged in e.Optionen.
    optionen.t0Setzen("5");
    e.Vorbereiten(d.liste, optionen);
    EXPECT_EQ(Ergebnis(e), f.erwartet);
    EXPECT_EQ(e.Optionen, optionen);
    // A second run starts afresh (levels are not added up).
    e.Vorbereiten(d.liste, optionen);
    EXPECT_EQ(Ergebnis(e), f.erwartet);
  }
}

TEST(KPErzeuger, KindListsHoldTheDiagramOrder) {
  Diagramm d({{"K1", K},
              {"F1", F},
              {"S1", S},
              {"R1", R},
              {"M1", oaMesswert},
              {"ST1", oaSteuerwert},
              {"W1", W},
              {"A1", oaAusloeser, szGueltig, 1, 1},
              {"T1", T},
              {"K2", K}},
             {});
  TKP_Erzeuger e;
  e.Vorbereiten(d.liste, TKPOptionen());
  EXPECT_EQ(Namen(e.Konstantenliste), "K1,K2");
  EXPECT_EQ(Namen(e.Funktionsgroessenliste), "F1");
  EXPECT_EQ(Namen(e.Sammelgroessenliste), "S1");
  EXPECT_EQ(Namen(e.Veraenderungsgroessenliste), "R1");
  EXPECT_EQ(Namen(e.Messwertliste), "M1");
  EXPECT_EQ(Namen(e.Steuerwertliste), "ST1");
  EXPECT_EQ(Namen(e.Wertuebernahmeliste), "W1");
  EXPECT_EQ(Namen(e.Ausloeserliste), "A1");
}

// Long chains and cycles end without exhausting the call stack.
TEST(KPErzeuger, LongCycleThroughStocks) {
  // A ring of 100000 stocks through one rate; walking it by recursion would need that many frames.
  constexpr int n = 100000;
  std::vector<Sym> symbole{{"R", R}};
  std::vector<std::pair<std::string, std::string>> pfeile;
  for (int i = 0; i < n; ++i) {
    symbole.push_back({"S" + std::to_string(i), S});
    pfeile.emplace_back(i == 0 ? "R" : "S" + std::to_string(i - 1), "S" + std::to_string(i));
  }
  pfeile.emplace_back("S" + std::to_string(n - 1), "R");
  Diagramm d(symbole, pfeile);
  TKP_Erzeuger e;
  e.Vorbereiten(d.liste, TKPOptionen());
  EXPECT_EQ(e.Zeitlogikfehler, 1);
  EXPECT_EQ(e.Erzeugbar, 0);
  EXPECT_EQ(d.nach_name["R"]->Verzoegerungsstufe, 1);
  // Only the rate and the last stock before it get levels (1 and 2), so the maximum stays 2.
  EXPECT_EQ(d.nach_name["S99999"]->Verzoegerungsstufe, 2);
  EXPECT_EQ(e.MaxVerzoegerung, 2);
}

TEST(KPErzeuger, DenseCycleOfFunctionQuantities) {
  constexpr int n = 60;
  std::vector<Sym> symbole;
  std::vector<std::pair<std::string, std::string>> pfeile;
  for (int i = 0; i < n; ++i) symbole.push_back({"F" + std::to_string(i), F});
  // Every ordered pair gets an arrow, 60*59 in all, so each quantity lies on a cycle and is
  // counted once.
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (i != j) pfeile.emplace_back("F" + std::to_string(i), "F" + std::to_string(j));
  Diagramm d(symbole, pfeile);
  TKP_Erzeuger e;
  e.Vorbereiten(d.liste, TKPOptionen());
  EXPECT_EQ(e.Zirkelbezuege, n);
  EXPECT_EQ(e.Funktionsgroessenliste.Anzahl(), static_cast<std::size_t>(n));
  // Quantities that feed each other keep their order.
  EXPECT_EQ(static_cast<TSymbol*>(e.Funktionsgroessenliste.Erster->Objekt)->Name, "F0");
}

}  // namespace
}  // namespace wirkon::generator
