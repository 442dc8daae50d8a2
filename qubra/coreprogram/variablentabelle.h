// The generator's variable table: every name the core program assigns or declares, in order of
// registration, with the number of six-byte reals of a declared real array. Name forms: "x"
// implicit real, "x$" implicit string, "x%" implicit integer, "x?" declared by the user, "-"
// cancelled as a duplicate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qubra::coreprogram {

inline constexpr std::size_t VariablentabelleGroesse = 500;

class Variablentabelle {
 public:
  struct Eintrag {
    std::string name;
    std::int32_t anzahl = 1;
  };

  // Registers the trimmed name. A name already held in the same form is not entered again (the
  // later entry would only be cancelled as a duplicate). False when the table holds 500 names.
  bool eintragen(std::string_view name, std::int32_t anzahl = 1);

  // Element count of the entry with exactly that name.
  std::optional<std::int32_t> anzahlVon(std::string_view name) const;

  // Cancels duplicates: a declared name always wins, otherwise the first form seen.
  void doppelteStreichen();

  // Implicit variables left after cancelling, names without suffix, in table order.
  struct Implizite {
    std::vector<std::string> reelle, zeichenketten, ganzzahlige;
  };
  Implizite implizite() const;

  const std::vector<Eintrag>& eintraege() const { return eintraege_; }

 private:
  std::vector<Eintrag> eintraege_;
  std::unordered_map<std::string, std::size_t> index_;
};

// The local declarations of procedure kern: "{P   0}var end_of_locals:boolean;", the implicit
// variables, "{P   0}var begin_of_locals:boolean;" (after doppelteStreichen).
std::vector<std::string> impliziteDeklarationen(const Variablentabelle& tabelle);

}  // namespace qubra::coreprogram
