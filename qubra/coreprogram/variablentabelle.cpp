/*
 * Keeps variable names in order of first registration with a name-to-position index, cancels
 * duplicates by overwriting them with "-", and sorts the rest by their last character into real,
 * string and integer declarations.
 */
#include "qubra/coreprogram/variablentabelle.h"

#include "qubra/coreprogram/textzeilen.h"

namespace qubra::coreprogram {

namespace {

bool istEndung(char c) { return c == '$' || c == '%' || c == '?'; }

std::string grundname(const std::string& name) {
  if (!name.empty() && istEndung(name.back())) return name.substr(0, name.size() - 1);
  return name;
}

}  // namespace

bool Variablentabelle::eintragen(std::string_view roh, std::int32_t anzahl) {
  std::string name = trimmen(roh);
  // A name already present counts as success and keeps its first anzahl.
  if (index_.count(name)) return true;
  // Once VariablentabelleGroesse names exist, new ones are refused with false.
  if (eintraege_.size() >= VariablentabelleGroesse) return false;
  index_.emplace(name, eintraege_.size());
  eintraege_.push_back({std::move(name), anzahl});
  return true;
}

std::optional<std::int32_t> Variablentabelle::anzahlVon(std::string_view name) const {
  auto it = index_.find(std::string(name));
  if (it == index_.end()) return std::nullopt;
  return eintraege_[it->second].anzahl;
}

// Later entries equal to the base name, or to it with '$' or '%', become "-"; a later base plus
// '?' cancels entry i itself. E.g. [x, x$, y, y?]: x$ becomes "-", y becomes "-", and y? stays but
// is never declared.
void Variablentabelle::doppelteStreichen() {
  for (std::size_t i = 0; i < eintraege_.size(); ++i) {
    if (eintraege_[i].name == "-") continue;
    const std::string basis = grundname(eintraege_[i].name);
    const std::string mitDollar = kette({basis, "$"}), mitProzent = kette({basis, "%"}),
                      deklariert = kette({basis, "?"});
    bool selbstStreichen = false;
    for (std::size_t j = i + 1; j < eintraege_.size(); ++j) {
      std::string& n = eintraege_[j].name;
      if (n == basis || n == mitDollar || n == mitProzent)
        n.assign(1, '-');
      else if (n == deklariert)
        selbstStreichen = true;
    }
    if (selbstStreichen) eintraege_[i].name.assign(1, '-');
  }
  // Cancelled entries keep their slots, but the rebuilt index leaves them out, so anzahlVon no
  // longer finds them.
  index_.clear();
  for (std::size_t i = 0; i < eintraege_.size(); ++i)
    if (eintraege_[i].name != "-") index_.emplace(eintraege_[i].name, i);
}

Variablentabelle::Implizite Variablentabelle::implizite() const {
  Implizite r;
  for (const auto& e : eintraege_) {
    if (e.name.empty() || e.name == "-") continue;
    switch (e.name.back()) {
      case '?':
        break;
      case '$':
        r.zeichenketten.push_back(grundname(e.name));
        break;
      case '%':
        r.ganzzahlige.push_back(grundname(e.name));
        break;
      default:
        r.reelle.push_back(e.name);
    }
  }
  return r;
}

std::vector<std::string> impliziteDeklarationen(const Variablentabelle& tabelle) {
  std::vector<std::string> z;
  z.emplace_back("{P   0}var end_of_locals:boolean;");
  const auto imp = tabelle.implizite();
  if (!imp.reelle.empty() || !imp.zeichenketten.empty() || !imp.ganzzahlige.empty()) {
    z.emplace_back("{P   0}var");
    auto gruppe = [&z](const std::vector<std::string>& namen, const char* typ) {
      // Each kind is one comma list, one name per line, the last closed by its type: reals a, b
      // give "{P   0}a," and "{P   0}b:real;".
      for (std::size_t i = 0; i < namen.size(); ++i)
        z.push_back("{P   0}" + namen[i] + (i + 1 < namen.size() ? std::string(",") : typ));
    };
    gruppe(imp.reelle, ":real;");
    gruppe(imp.zeichenketten, ":string;");
    gruppe(imp.ganzzahlige, ":integer;");
  }
  z.emplace_back("{P   0}var begin_of_locals:boolean;");
  return z;
}

}  // namespace qubra::coreprogram
