/*
 * Finds the slider calls in the core program text whose variable has no slider element yet, asks
 * the user once about all of them, and passes each new slider to the installed creation callback
 * with a free name and a place in a row. Variables and existing sliders are compared by a
 * lower-case key of their first characters. FehlendeSchieberErzeugen runs search, question, naming
 * and creation in that order and repaints once at the end.
 */
#include "qubra/coreprogram/fehlendeschieber.h"

#include <algorithm>

#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "qubra/coreprogram/zeilennormierer.h"

namespace qubra::coreprogram {

namespace {

// The first 20 characters of a UTF-8 name, lower case: the part a slider slot and a slider
// element keep of it, so that names alike in them are one slider.
std::string Schieberschluessel(const std::string& name) {
  std::size_t ende = 0;
  // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx) and stops at the lead byte
  // of character SchiebernameLaenge + 1, so a multi-byte character is never cut and a shorter name
  // is kept whole.
  for (std::size_t zeichen = 0; ende < name.size(); ++ende) {
    const bool folgebyte = (static_cast<unsigned char>(name[ende]) & 0xC0) == 0x80;
    if (!folgebyte && zeichen++ == SchiebernameLaenge) break;
  }
  return klein(name.substr(0, ende));
}

}  // namespace

std::vector<std::string> FehlendeSchieberSuchen(const std::vector<std::string>& text,
                                                const std::vector<std::string>& vorhandene) {
  std::vector<std::string> bekannt;
  for (const std::string& v : vorhandene) bekannt.push_back(Schieberschluessel(v));
  std::vector<std::string> fehlend;
  for (const std::string& roh : text) {
    const std::string zeile = KommentareEntfernen(KommentareEntfernen(roh));
    const std::string gross_ = gross(zeile);
    // Only the first "SCHIEBER" of a line is looked at, ignoring case; when it neither starts the
    // line nor follows a blank or "=", the whole line is passed over.
    const auto p = gross_.find("SCHIEBER");
    if (p == std::string::npos) continue;
    if (p > 0 && zeile[p - 1] != ' ' && zeile[p - 1] != '=') continue;
    // The argument is bracketed behind the keyword; no brackets, no argument.
    const auto auf = zeile.find('(', p);
    if (auf == std::string::npos) continue;
    const auto zu = zeile.find(')', auf);
    if (zu == std::string::npos) continue;
    // The argument is everything up to the first ")" behind the "(", trimmed and lower-cased.
    const std::string variable = klein(trimmen(zeile.substr(auf + 1, zu - auf - 1)));
    if (variable.empty()) continue;
    const std::string schluessel = Schieberschluessel(variable);
    // A key joins bekannt as soon as its variable is reported, so a variable called in several
    // lines is reported once.
    if (std::find(bekannt.begin(), bekannt.end(), schluessel) != bekannt.end()) continue;
    bekannt.push_back(schluessel);
    fehlend.push_back(variable);
  }
  return fehlend;
}

std::string FehlendeSchieberFrage(const std::vector<std::string>& variablen) {
  std::string liste;
  // Names are joined with ", ", e.g. «a, b».
  for (const std::string& v : variablen) liste += (liste.empty() ? "" : ", ") + v;
  return "Für folgende Variablen waren keine Schieber definiert: " + liste +
         ". Bitte die Eigenschaften der neu erstellten Schieber überprüfen!";
}

std::string SchiebernameVergeben(const std::string& variable,
                                 const std::vector<std::string>& elementnamen) {
  auto frei = [&](const std::string& n) {
    return std::find(elementnamen.begin(), elementnamen.end(), n) == elementnamen.end();
  };
  const std::string name = "Schieber_" + variable;
  if (frei(name)) return name;
  // Names compare exactly, case included; the search ends because only finitely many names are
  // taken.
  for (int n = 2;; ++n) {
    std::string kandidat = name + " " + std::to_string(n);
    if (frei(kandidat)) return kandidat;
  }
}

std::vector<TSchieberanlage> FehlendeSchieberErzeugen(const TSchieberumgebung& u) {
  if (!u.programmVorhanden) return {};
  const std::vector<std::string> fehlend = FehlendeSchieberSuchen(u.text, u.schieber);
  if (fehlend.empty()) return {};
  // Without a question callback the sliders are made without asking; a declined question makes
  // nothing.
  if (u.fragen && !u.fragen(FehlendeSchieberFrage(fehlend))) return {};
  std::vector<std::string> namen = u.elementnamen;
  std::vector<TSchieberanlage> anlagen;
  for (std::size_t k = 0; k < fehlend.size(); ++k) {
    TSchieberanlage a;
    a.variable = fehlend[k];
    a.name = SchiebernameVergeben(a.variable, namen);
    // Each new name joins the list, so two variables whose names would collide get distinct
    // suffixes.
    namen.push_back(a.name);
    // Sliders sit in a row, 150 wide with 10 between them: k = 0 spans 3–153, k = 1 spans 163–313,
    // each from 3 to 60 in height.
    const int x = 3 + 160 * static_cast<int>(k);
    a.links = x;
    a.oben = 3;
    a.rechts = x + 150;
    a.unten = 60;
    if (u.anlegen) u.anlegen(a);
    anlagen.push_back(std::move(a));
  }
  // The windows repaint once after all sliders, not once per slider.
  if (u.neuzeichnen) u.neuzeichnen();
  return anlagen;
}

}  // namespace qubra::coreprogram
