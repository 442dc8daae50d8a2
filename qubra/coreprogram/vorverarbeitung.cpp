/*
 * Turns the three editor texts into the marked statement lines of temp.pwk. kernprogrammVerbinden
 * wraps each text in its procedure when the header is missing, drops comments, and moves the
 * arguments of the output page's AUSGABE calls into the program's own calls.
 * kernprogrammVorverarbeiten then normalises each raw line with the zeilennormierer helpers,
 * splits it at ';' into statements, assigns slider slots, and prefixes each statement with the
 * marker of its section and editor line number.
 */
#include "qubra/coreprogram/vorverarbeitung.h"

#include <algorithm>

#include "qubra/coreprogram/zeilenmarke.h"
#include "qubra/coreprogram/zeilennormierer.h"

namespace qubra::coreprogram {

namespace {

// Being brace comments, these section lines would vanish in normalisation;
// kernprogrammVorverarbeiten spots them by exact equality to reset its line counter.
constexpr std::string_view AbschnittInit = "{Kern-Erweiterung-Initialisierung}";
constexpr std::string_view AbschnittAusgabe = "{Kern-Erweiterung}";

// Whether a text (comments removed, trimmed, upper-cased) contains the header.
bool hatKopf(const Zeilen& zeilen, std::string_view kopf) {
  for (const auto& z : zeilen)
    if (enthaelt(gross(trimmen(KommentareEntfernen(z))), kopf)) return true;
  return false;
}

// Position of the word AUSGABE in an upper-cased line from `von` on: not part of a longer name.
std::size_t findeAusgabe(std::string_view gross, std::size_t von) {
  constexpr std::string_view wort = "AUSGABE";
  while (true) {
    auto p = gross.find(wort, von);
    if (p == std::string_view::npos) return p;
    const std::size_t e = p + wort.size();
    if ((p == 0 || !istNamenszeichen(gross[p - 1])) &&
        (e >= gross.size() || !istNamenszeichen(gross[e])))
      return p;
    von = p + 1;
  }
}

// Removes the output calls of an extension line; with `sammlung` their arguments are collected.
std::string ausgabenEntfernen(std::string zeile, std::string* sammlung) {
  while (true) {
    // The upper-cased copy is rebuilt after each erase because positions shift, and a call without
    // '(' ends the loop and stays. Example: "ausgabe(a, b);" leaves ";" and appends ",a,b" to
    // sammlung.
    const std::string g = gross(zeile);
    const auto wort = findeAusgabe(g, 0);
    if (wort == std::string::npos) break;
    const auto klammer = g.find('(', wort);
    if (klammer == std::string::npos) break;
    const auto zu = g.find(')', klammer + 1);
    if (sammlung) {
      // A call without ')' clears everything collected so far, and the erase below cuts the line
      // from the word to its end.
      if (zu == std::string::npos) {
        sammlung->clear();
      } else {
        const std::string argumente = zeile.substr(klammer + 1, zu - klammer - 1);
        std::size_t a = 0;
        while (true) {
          const auto k = argumente.find(',', a);
          *sammlung +=
              kette({",", trimmen(argumente.substr(a, k == std::string::npos ? k : k - a))});
          if (k == std::string::npos) break;
          a = k + 1;
        }
      }
    }
    zeile.erase(wort, zu == std::string::npos ? std::string::npos : zu + 1 - wort);
  }
  return zeile;
}

// Appends an extension page, wrapped in its procedure when the user did not write the header.
int erweiterungAnhaengen(Zeilen& ziel, const Zeilen& text, std::string_view kopfGross,
                         const std::string& kopf, std::string* sammlung) {
  Zeilen seite;
  int anfang = 0;
  if (!hatKopf(text, kopfGross)) {
    seite.push_back(kopf);
    seite.insert(seite.end(), text.begin(), text.end());
    seite.push_back("end;");
    anfang = -1;
  } else {
    seite = text;
  }
  // Comments go first, so an AUSGABE inside a comment is neither removed nor collected.
  for (auto& z : seite) ziel.push_back(ausgabenEntfernen(KommentareEntfernen(z), sammlung));
  return anfang;
}

// Removes every blank outside string literals that does not stand between two word characters.
std::string leerzeichenAusduennen(std::string s) {
  bool imText = false;
  std::size_t i = 0;
  while (i < s.size()) {
    // A quote toggles the literal state. Example: "x := 'a b'" becomes "x:='a b'", while "x mod y"
    // keeps both blanks.
    if (s[i] == '\'') imText = !imText;
    if (!imText && s[i] == ' ' &&
        !(i > 0 && i + 1 < s.size() && istWortzeichen(s[i - 1]) && istWortzeichen(s[i + 1]))) {
      s.erase(i, 1);
      continue;
    }
    ++i;
  }
  return s;
}

}  // namespace

std::string schalterzeile(const Editorschalter& s) {
  std::string z = "{P   1}{Editor-Einstellungen=";
  const char buchstaben[] = {'I', 'K', 'S', 'A', 'F'};
  // Example: switches {1,0,1,1,0} give "{P   1}{Editor-Einstellungen=I1K0S1A1F0}", since any
  // non-zero value counts as on.
  for (std::size_t i = 0; i < 5; ++i) {
    z += buchstaben[i];
    z += s[i] ? '1' : '0';
  }
  return z + "}";
}

std::string schalterzeileAus(const Zeilen& pwk) {
  for (const auto& z : pwk) {
    auto m = zeilenmarkeLesen(z);
    if (m && m->nummer == 1 && enthaelt(z, "Editor-Einstellungen")) return z;
  }
  return StandardSchalterzeile;
}

VerbundenerText kernprogrammVerbinden(const Kerntexte& texte) {
  VerbundenerText v;
  Zeilen& z = v.zeilen;
  if (!hatKopf(texte.programm, "PROCEDURE KERN")) {
    z.push_back("procedure kern;begin;");
    z.insert(z.end(), texte.programm.begin(), texte.programm.end());
    z.push_back("end;");
    v.anfangProgramm = -1;
  } else {
    z = texte.programm;
  }

  z.emplace_back(AbschnittInit);
  const std::size_t initZeile = z.size() - 1;
  v.anfangInitialisierung =
      erweiterungAnhaengen(z, texte.initialisierung, "PROCEDURE KERN_INITIALISIERUNG",
                           "procedure KERN_INITIALISIERUNG;begin;", nullptr);

  z.emplace_back(AbschnittAusgabe);
  const std::size_t ausgabeZeile = z.size() - 1;
  std::string sammlung;
  v.anfangAusgabe = erweiterungAnhaengen(z, texte.ausgabe, "PROCEDURE KERN_ERWEITERUNG",
                                         "procedure KERN_ERWEITERUNG;begin;", &sammlung);

  // The program's output statement also outputs what the page "Ausgabe" named.
  for (std::size_t i = 0; i < z.size(); ++i) {
    // The section lines keep their braces here; comment removal would empty them, and the sections
    // could no longer be found.
    if (i == initZeile || i == ausgabeZeile) continue;
    std::string zeile = KommentareEntfernen(z[i]);
    std::size_t von = 0;
    while (true) {
      // Example: with sammlung ",a,b", "ausgabe(x);" becomes "ausgabe(x,a,b);". The search then
      // resumes behind the moved ')', once per AUSGABE word.
      const auto wort = findeAusgabe(gross(zeile), von);
      if (wort == std::string::npos) break;
      const auto zu = zeile.find(')', wort);
      if (zu == std::string::npos) break;
      zeile.insert(zu, sammlung);
      von = zu + sammlung.size() + 1;
    }
    z[i] = zeile;
  }
  return v;
}

std::string SchiebernummerEinsetzen(const std::string& a, Schiebernamen& tabelle) {
  std::string_view wort;
  std::size_t pos = std::string::npos;
  // Only one call per statement is rewritten: the first of the three words, tried in this order,
  // that occurs anywhere in it.
  for (std::string_view w : {"schieber", "schalter", "taster"}) {
    pos = a.find(w);
    if (pos != std::string::npos) {
      wort = w;
      break;
    }
  }
  if (pos == std::string::npos) return a;
  const std::size_t nach = pos + wort.size();
  // The word must be followed by ' ' or '(' and must not be preceded by a digit, '_' or lower-case
  // letter, so "schieberwert" or "myschieber" stay as they are.
  if (nach >= a.size() || (a[nach] != ' ' && a[nach] != '(')) return a;
  if (pos > 0) {
    const char c = a[pos - 1];
    if ((c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z')) return a;
  }
  const auto auf = a.find('(', nach);
  const auto zu = a.find(')', nach);
  if (auf == std::string::npos || zu == std::string::npos || zu < auf) return a;
  std::string argument = trimmen(a.substr(auf + 1, zu - auf - 1));
  // The whole argument is looked at: a second one beyond the cut would be lost.
  if (argument.empty() || enthaelt(argument, ",")) return a;
  // A slot holds at most 20 characters: a longer name takes the slot of its first 20.
  argument.resize(std::min(argument.size(), SchiebernameLaenge));
  int platz = -1;
  for (int i = 0; i < SchieberAnzahl && platz < 0; ++i)
    if (tabelle[static_cast<std::size_t>(i)] == argument) platz = i;
  // A slot already holding the name is reused before a free one is taken; with all 20 slots held
  // by other names, nothing changes.
  for (int i = 0; i < SchieberAnzahl && platz < 0; ++i)
    if (tabelle[static_cast<std::size_t>(i)].empty()) {
      tabelle[static_cast<std::size_t>(i)] = argument;
      platz = i;
    }
  if (platz < 0) return a;
  // Example: "schieber(h);" with an empty table becomes "schieber(1{h});", the name kept inside a
  // brace comment.
  return a.substr(0, pos) + std::string(wort) + "(" + std::to_string(platz + 1) + "{" + argument +
         "})" + a.substr(zu + 1);
}

Vorverarbeitung kernprogrammVorverarbeiten(const Kerntexte& texte, const std::string& ersteZeile) {
  Vorverarbeitung ergebnis;
  const VerbundenerText v = kernprogrammVerbinden(texte);
  const Zeilen& roh = v.zeilen;
  Zeilen& pwk = ergebnis.pwk;
  pwk.reserve(roh.size() + 1);
  pwk.push_back(ersteZeile);

  // The counter is reset at each section line and otherwise counts every raw line, blank or not,
  // so numbers follow the editor lines; std::max lifts the 0 or -1 of wrapper headers and section
  // lines to 1.
  int zaehler = v.anfangProgramm;
  char abschnitt = ' ';
  std::string vorige, aktuelle;
  for (std::size_t i = 0; i < roh.size(); ++i) {
    const std::string& naechsteRoh = roh[i];
    if (naechsteRoh == AbschnittAusgabe) {
      zaehler = v.anfangAusgabe;
      abschnitt = 'X';
    } else if (naechsteRoh == AbschnittInit) {
      zaehler = v.anfangInitialisierung;
      abschnitt = 'I';
    } else {
      ++zaehler;
    }
    const std::string marke = programmMarke(abschnitt, std::max(1, zaehler));
    // vorige is the raw line directly above, even when it is blank; naechste is the raw line
    // below, possibly a section line.
    vorige = std::move(aktuelle);
    aktuelle = naechsteRoh;
    const std::string naechste = i + 1 < roh.size() ? roh[i + 1] : std::string();

    std::string n = KommentareEntfernen(klein(WertzuweisungenUeberpruefen(aktuelle)));
    std::replace(n.begin(), n.end(), '\t', ' ');
    n = trimmen(ZeileKomprimieren(n));
    if (n.empty() || n == ";") continue;
    // Semicolons inside brackets have become commas here, so the split below does not cut argument
    // lists.
    n = leerzeichenAusduennen(BefehlsformatUeberpruefen(n, vorige, naechste).zeile);

    std::string rest = n;
    while (!rest.empty()) {
      const auto semi = rest.find(';');
      std::string stueck = semi == std::string::npos ? rest : rest.substr(0, semi + 1);
      rest = semi == std::string::npos ? std::string() : rest.substr(semi + 1);
      // Each piece keeps its ';'. Example: "var a:real;b:integer;" gives "var a:real;" and "var
      // b:integer;", while a remainder of two characters or fewer gets no "var ".
      if (beginntMit(stueck, "var ") && rest.size() > 2 && !beginntMit(rest, "var "))
        rest = "var " + rest;
      stueck = SchiebernummerEinsetzen(trimmen(stueck), ergebnis.schieber);
      if (!stueck.empty()) pwk.push_back(marke + stueck);
    }
  }
  return ergebnis;
}

Schiebernamen KernprogrammVorverarbeiten(const std::string& tempverzeichnis,
                                         const std::optional<Editorschalter>& schalter,
                                         const std::string& ersteZeile,
                                         const std::function<void()>& folgeschritte) {
  Kerntexte texte;
  texte.programm = zeilenLesen(dateiIn(tempverzeichnis, "temp.pkp")).value_or(Zeilen{});
  texte.initialisierung = zeilenLesen(dateiIn(tempverzeichnis, "tempXI.pkp")).value_or(Zeilen{});
  texte.ausgabe = zeilenLesen(dateiIn(tempverzeichnis, "tempXA.pkp")).value_or(Zeilen{});
  const std::string erste = schalter ? schalterzeile(*schalter) : ersteZeile;
  Vorverarbeitung v = kernprogrammVorverarbeiten(texte, erste);
  // The follow-up steps run only after temp.pwk has been written.
  zeilenSchreiben(dateiIn(tempverzeichnis, "temp.pwk"), v.pwk);
  if (folgeschritte) folgeschritte();
  return v.schieber;
}

}  // namespace qubra::coreprogram
