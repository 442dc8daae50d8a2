#include "qubra/coreprogram/elementbefehle.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "qubra/coreprogram/zeilennormierer.h"

namespace qubra::coreprogram {

namespace {

struct Befehl {
  std::string_view name;
  std::string_view meldung;
};

constexpr std::array<Befehl, 4> Befehle = {{
    {"element_sichtbar",
     "Die Parameterliste für den Befehl Element_Sichtbar('', ..., Sichtbar) ist fehlerhaft."},
    {"element_linienfarbe",
     "Die Parameterliste für den Befehl Element_LinienFarbe('', ..., Farbe) ist fehlerhaft."},
    {"element_fuellfarbe",
     "Die Parameterliste für den Befehl Element_FuellFarbe('', ..., Farbe) ist fehlerhaft."},
    {"video_frame",
     "Die Parameterliste für den Befehl Video_Frame('', ..., Frame-Nr.) ist fehlerhaft."},
}};

// A line without its comments, as it is and in upper case: made once per line for all commands.
struct Normiert {
  std::string text;
  std::string gross;
};

Normiert normieren(const std::string& zeile) {
  Normiert n;
  n.text = KommentareEntfernen(zeile);
  n.gross = gross(n.text);
  return n;
}

// Expands one occurrence in a line. nullopt: the command is not in the line. An empty result
// vector: malformed parameter list.
std::optional<std::vector<std::string>> erweitern(const std::string& zeile, const Normiert& n,
                                                  std::string_view befehl,
                                                  const std::string& gBefehl) {
  const auto marke = zeilenmarkeLesen(zeile);
  const std::string markenText = marke ? zeile.substr(0, MarkenLaenge) : std::string();
  const std::string& text = n.text;
  const std::string& g = n.gross;
  std::size_t pos = 0;
  while (true) {
    pos = g.find(gBefehl, pos);
    if (pos == std::string::npos) return std::nullopt;
    const std::size_t e = pos + gBefehl.size();
    if (e >= g.size() || g[e] != '_') break;
    pos = e;
  }
  std::vector<std::string> fehler;
  const std::size_t nachBefehl = pos + befehl.size();
  const auto auf = text.find('(', nachBefehl);
  if (auf == std::string::npos) return fehler;
  // The closing bracket outside quotes; arguments split at "," outside quotes and brackets.
  std::vector<std::string> argumente;
  bool imText = false;
  int tiefe = 0;
  std::size_t zu = std::string::npos, argAnfang = auf + 1;
  for (std::size_t i = auf + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') imText = !imText;
    if (imText) continue;
    if (c == '(' || c == '[') ++tiefe;
    if (c == ']') --tiefe;
    if (c == ')') {
      if (tiefe == 0) {
        zu = i;
        break;
      }
      --tiefe;
    }
    if (c == ',' && tiefe == 0) {
      argumente.push_back(trimmen(text.substr(argAnfang, i - argAnfang)));
      argAnfang = i + 1;
    }
  }
  if (zu == std::string::npos || argumente.empty()) return fehler;
  const std::string letztes = trimmen(text.substr(argAnfang, zu - argAnfang));
  for (const auto& a : argumente)
    if (a.size() < 2 || a.front() != '\'' || a.back() != '\'') return fehler;

  std::vector<std::string> ersatz;
  ersatz.push_back(markenText + text.substr(0, pos));
  ersatz.push_back(markenText + "begin");
  for (const auto& a : argumente)
    ersatz.push_back(markenText + std::string(befehl) + "_(" + a + "," + letztes + ");");
  ersatz.push_back(markenText + "end");
  ersatz.push_back(markenText + text.substr(zu + 1));
  return ersatz;
}

}  // namespace

std::optional<Meldung> elementbefehleErweitern(Zeilen& programm) {
  std::vector<Normiert> normiert;
  normiert.reserve(programm.size());
  for (const auto& z : programm) normiert.push_back(normieren(z));
  // One pass per command over the whole program. A line's replacement lines are looked at next
  // in the same pass (all but the first, which holds the text before the command).
  for (const auto& befehl : Befehle) {
    const std::string gBefehl = gross(befehl.name);
    Zeilen aus;
    std::vector<Normiert> ausNormiert;
    aus.reserve(programm.size());
    ausNormiert.reserve(programm.size());
    std::vector<std::pair<std::string, Normiert>> wartend;  // next to look at: the last one
    std::size_t i = 0;
    for (;;) {
      std::string zeile;
      Normiert n;
      if (!wartend.empty()) {
        zeile = std::move(wartend.back().first);
        n = std::move(wartend.back().second);
        wartend.pop_back();
      } else if (i < programm.size()) {
        zeile = std::move(programm[i]);
        n = std::move(normiert[i]);
        ++i;
      } else {
        break;
      }
      std::optional<std::vector<std::string>> ersatz;
      if (n.gross.find(gBefehl) != std::string::npos)
        ersatz = erweitern(zeile, n, befehl.name, gBefehl);
      if (!ersatz) {
        aus.push_back(std::move(zeile));
        ausNormiert.push_back(std::move(n));
        continue;
      }
      if (ersatz->empty()) {
        Meldung m;
        m.ort = zeilenmarkeLesen(zeile).value_or(Zeilenmarke{'P', ' ', 0});
        m.text = std::string(befehl.meldung);
        // The program as it stood when the fault was found.
        aus.push_back(std::move(zeile));
        for (auto it = wartend.rbegin(); it != wartend.rend(); ++it)
          aus.push_back(std::move(it->first));
        for (; i < programm.size(); ++i) aus.push_back(std::move(programm[i]));
        programm = std::move(aus);
        return m;
      }
      ausNormiert.push_back(normieren(ersatz->front()));
      aus.push_back(std::move(ersatz->front()));
      for (std::size_t k = ersatz->size() - 1; k >= 1; --k) {
        Normiert en = normieren((*ersatz)[k]);
        wartend.emplace_back(std::move((*ersatz)[k]), std::move(en));
      }
    }
    programm = std::move(aus);
    normiert = std::move(ausNormiert);
  }
  return std::nullopt;
}

}  // namespace qubra::coreprogram
