// What the program editor and the extension editor do without widgets: the entries of the
// command lists and what a chosen entry inserts, find and replace on the text, and the heights
// of the three lists of the command panel. Texts are CP1252: one byte is one character, as
// one character is one position in the editor.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qubra::coreprogram {

// The entries of the three lists, in their order (UTF-8).
const std::vector<std::string>& NormaleBefehle();
const std::vector<std::string>& Messbefehle();
const std::vector<std::string>& Variablenliste();

// What a chosen entry inserts: a command up to and including its first "(" (all of it when it
// has none), a variable or constant whole.
std::string Einfuegetext(std::string_view eintrag, bool istBefehl);

struct Suchoptionen {
  bool grossKlein = false;  // match case
  bool ganzesWort = false;  // whole words only
};

// The first hit of `muster` in `text` at or after `von`; nullopt for none or an empty pattern.
std::optional<std::size_t> TextSuchen(std::string_view text, std::string_view muster,
                                      std::size_t von, const Suchoptionen& o);

// Replaces every hit from the start, each search continuing behind the inserted text (so
// «a» by «aa» ends). The number of replacements.
int AllesErsetzen(std::string& text, std::string_view muster, std::string_view ersatz,
                  const Suchoptionen& o);

// Heights of the command list, the measurement list and the variable list of the command
// panel; H the client height, n the entry counts and h the item heights, in this order.
struct Listenhoehen {
  int befehle = 0, messbefehle = 0, variablen = 0;
};
Listenhoehen ListenhoehenBerechnen(int H, const std::array<bool, 3>& offen,
                                   const std::array<int, 3>& n, const std::array<int, 3>& h);

}  // namespace qubra::coreprogram
