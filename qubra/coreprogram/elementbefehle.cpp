/*
 * Rewrites four element and video commands that name several elements in one call into a begin…end
 * block with one underscored call per name, in the lines of the assembled program.
 * elementbefehleErweitern keeps a bit mask per line of the command names it contains. It runs one
 * pass per command in table order, lets erweitern split a matching line, and splices the resulting
 * lines, with fresh masks, in place of it. The first malformed call ends the run with the message
 * of its command.
 */
#include "qubra/coreprogram/elementbefehle.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "qubra/coreprogram/zeilennormierer.h"

namespace qubra::coreprogram {

namespace {

// A command as searched for (lower case, the same spelling written into the expansion) and the
// message returned when its parameter list is malformed.
struct Befehl {
  std::string_view name;
  std::string_view meldung;
};

// The table order is the order of the passes, and command b owns bit 1 << b of a line mask, so the
// table fits in std::uint8_t only up to eight entries.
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

// Expands one occurrence in a line. nullopt: the command is not in the line. An empty result
// vector: malformed parameter list.
std::optional<std::vector<std::string>> erweitern(const std::string& zeile,
                                                  std::string_view befehl) {
  // When the line has a mark, it is put in front of every produced line, so each one keeps the
  // location of the original for messages.
  const auto marke = zeilenmarkeLesen(zeile);
  const std::string markenText = marke ? zeile.substr(0, MarkenLaenge) : std::string();
  const std::string text = KommentareEntfernen(zeile);
  // Matching ignores case; positions found in the upper-cased copy are used in `text`, which holds
  // only while upper-casing keeps the length.
  const std::string g = gross(text);
  const std::string gBefehl = gross(befehl);
  std::size_t pos = 0;
  while (true) {
    pos = g.find(gBefehl, pos);
    if (pos == std::string::npos) return std::nullopt;
    const std::size_t e = pos + gBefehl.size();
    // An occurrence followed by "_" is an already expanded call (element_sichtbar_) and is
    // skipped; a line with only such occurrences yields nullopt, so expanded lines are left alone.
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
    // A quote toggles text mode, so commas and brackets inside quoted element names do not count.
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
  // A call with a single argument has no name list and counts as malformed, like one without a
  // closing bracket.
  if (zu == std::string::npos || argumente.empty()) return fehler;
  // The last argument, the value, is shared by every produced call.
  const std::string letztes = trimmen(text.substr(argAnfang, zu - argAnfang));
  // Every argument but the last must be a quoted name, at least the two quotes long.
  for (const auto& a : argumente)
    if (a.size() < 2 || a.front() != '\'' || a.back() != '\'') return fehler;

  // Example: «x; element_sichtbar('ball','pfeil',s);» gives «x; », «begin»,
  // «element_sichtbar_('ball',s);», «element_sichtbar_('pfeil',s);», «end» and «;», each behind
  // the mark.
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
  // Each line is normalised once to note which commands it may hold; only those lines are
  // looked at again, command by command, as a pass per command would meet them.
  std::array<std::string, Befehle.size()> namenGross;
  for (std::size_t b = 0; b < Befehle.size(); ++b) namenGross[b] = gross(Befehle[b].name);
  // Bit b is set when the upper-case name of command b occurs outside comments, underscored
  // occurrences included.
  auto kandidaten = [&](const std::string& zeile) {
    const std::string g = gross(KommentareEntfernen(zeile));
    std::uint8_t bits = 0;
    for (std::size_t b = 0; b < Befehle.size(); ++b)
      if (g.find(namenGross[b]) != std::string::npos) bits |= static_cast<std::uint8_t>(1u << b);
    return bits;
  };
  std::vector<std::uint8_t> enthaelt;
  enthaelt.reserve(programm.size());
  for (const auto& z : programm) enthaelt.push_back(kandidaten(z));

  for (std::size_t b = 0; b < Befehle.size(); ++b) {
    const Befehl& befehl = Befehle[b];
    for (std::size_t i = 0; i < programm.size(); ++i) {
      // Lines without the bit cannot hold the command and are not parsed.
      if ((enthaelt[i] & (1u << b)) == 0) continue;
      auto ersatz = erweitern(programm[i], befehl.name);
      if (!ersatz) continue;
      if (ersatz->empty()) {
        Meldung m;
        // Lines without a mark are reported at {'P', ' ', 0}.
        m.ort = zeilenmarkeLesen(programm[i]).value_or(Zeilenmarke{'P', ' ', 0});
        m.text = std::string(befehl.meldung);
        return m;
      }
      std::vector<std::uint8_t> neu;
      for (const auto& z : *ersatz) neu.push_back(kandidaten(z));
      const auto stelle = static_cast<std::ptrdiff_t>(i);
      // Line i and its mask are replaced the same way, so enthaelt stays index-aligned with
      // programm for later passes. The loop goes on at i + 1, the «begin» line. The underscored
      // calls yield nullopt, and the trailing rest line is expanded again if it holds a further
      // occurrence.
      programm.erase(programm.begin() + stelle);
      programm.insert(programm.begin() + stelle, std::make_move_iterator(ersatz->begin()),
                      std::make_move_iterator(ersatz->end()));
      enthaelt.erase(enthaelt.begin() + stelle);
      enthaelt.insert(enthaelt.begin() + stelle, neu.begin(), neu.end());
    }
  }
  return std::nullopt;
}

}  // namespace qubra::coreprogram
