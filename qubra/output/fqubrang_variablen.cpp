/*
 * Edits the variable groups of temp.dat and tidies temp.dat and graf.dat. A self-defined variable
 * is recognised by a "=" in the name field (columns 1–20) of a group's set-3 line; a long formula
 * continues from column 161. Each edit reads temp.dat again, changes the lines of the matching
 * groups and writes the file with BereichsdateiErsetzen. BereichsdateienBereinigen rebuilds the
 * list from the core program's output variables, clears graf.dat's curve names that the new list
 * lacks, and hands both files to dateienErsetzen, which commits only once every file has been
 * written.
 */
#include "qubra/output/fqubrang_variablen.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/fqubrang.h"

namespace qubra {

namespace cp = platform::cp1252;
namespace files = platform::files;
namespace ui = platform::ui;
using coreprogram::gross;
using coreprogram::spalten;
using coreprogram::trimmen;
using Zeilen = std::vector<std::string>;

// Empty here; AusgabefensterAnbinden in gedit.cpp sets it.
std::function<void(THauptfenster&, const TBekannteVariablen&)> AusgabefensterBereinigen;

namespace {

void fehlerZeigen(const std::string& textUtf8) {
  ui::errorBox(static_cast<QWidget*>(qubraform()), QString::fromStdString(Programmtitel),
               QString::fromStdString(textUtf8));
}

std::string gepolstert(std::string s, std::size_t breite) {
  // Never shortens: a longer string comes back as it is.
  if (s.size() < breite) s.append(breite - s.size(), ' ');
  return s;
}

std::string textAnfang(std::string_view s, std::size_t n) {
  // n may be npos when vorGleich finds no "="; the whole string is then kept.
  return std::string(s.substr(0, std::min(n, s.size())));
}

// The first 20 characters, padded: what the tidy-up compares lines by.
std::string schluessel20(std::string_view z) { return gepolstert(textAnfang(z, 20), 20); }

// A self-defined variable has its "=" in the name field (a label may hold one too).
bool selbstdefiniert(std::string_view z) {
  return spalten(z, 1, 20).find('=') != std::string::npos;
}

// Without a "=", the whole line comes back.
std::string vorGleich(std::string_view z) { return textAnfang(z, z.find('=')); }

// temp.dat's lines: none when it is missing, nullopt (after an error box) when it cannot be read.
std::optional<Zeilen> bereichszeilen() {
  // A missing file is not an error: callers start from an empty list.
  if (!files::existsIgnoreCase(PfadTempDat)) return Zeilen{};
  auto zeilen = coreprogram::kurzzeilenLesen(PfadTempDat);
  if (!zeilen) fehlerZeigen("Die Datei " + PfadTempDat + " kann nicht geöffnet werden!");
  return zeilen;
}

// The set-3 line of every variable.
template <class F>
void dritteZeilen(const Zeilen& zeilen, F f) {
  // Index 6 is the third line of the first group; its first line is index 4.
  for (std::size_t i = 6; i < zeilen.size(); i += 3) f(zeilen[i]);
}

// A self-defined line whose name (before its "=") is `name`, trimmed first when `getrimmt`.
bool zeileVon(std::string_view z, const std::string& name, bool getrimmt) {
  // With getrimmt, e.g. "  A =x" names "A". Untrimmed the name is "  A ", and it must match
  // exactly.
  return selbstdefiniert(z) && (getrimmt ? trimmen(vorGleich(z)) : vorGleich(z)) == name;
}

// The lists name a variable by the set-3 line of its group of three, so only the lines of a
// group so named are that variable's: a line of the name in another group belongs to that
// group's variable. The program writes a group's three lines alike; other files need not.
template <class F>
void gruppenVon(const Zeilen& zeilen, const std::string& name, bool getrimmt, F f) {
  // Only complete groups are visited; a trailing group shorter than three lines is skipped.
  for (std::size_t i = 4; i + 3 <= zeilen.size(); i += 3)
    if (zeileVon(zeilen[i + 2], name, getrimmt)) f(i);
}

std::string crlfText(const Zeilen& zeilen) {
  std::string text;
  for (const auto& z : zeilen) {
    text += z;
    text += "\r\n";
  }
  return text;
}

// Every file is written beside itself first; only when all were written are they renamed over
// the old ones, so that a failed write changes none of them.
bool dateienErsetzen(const std::vector<std::pair<std::string, Zeilen>>& dateien) {
  // Every written file stays open here until all writes have succeeded; only then does the commit
  // loop run.
  std::vector<std::unique_ptr<files::AtomicFile>> offen;
  auto gescheitert = [](const std::string& pfad, const std::string& grund) {
    fehlerZeigen("Die Datei \"" + pfad + "\" konnte nicht geschrieben werden" +
                 (grund.empty() ? std::string() : " (" + grund + ")") +
                 ". Die Variablenliste bleibt unverändert.");
    return false;
  };
  for (const auto& [pfad, zeilen] : dateien) {
    // Writes to the file that resolveExisting finds for the path, or to the path as given when it
    // finds none.
    auto f = std::make_unique<files::AtomicFile>(files::resolveExisting(pfad).value_or(pfad));
    if (!f->ok() || !f->write(crlfText(zeilen))) return gescheitert(pfad, f->error());
    offen.push_back(std::move(f));
  }
  // Commits follow the order of dateien; BereichsdateienBereinigen puts temp.dat first.
  for (std::size_t i = 0; i < offen.size(); ++i)
    if (!offen[i]->commit()) return gescheitert(dateien[i].first, offen[i]->error());
  return true;
}

// Type and colour names share their positions across the three languages; the index links them.
constexpr std::array<std::string_view, 8> TypenDeutsch = {
    "Linien", "L. m. P.", "Punkte", "Dreiecke", "Rechtecke", "Kreuze", "Staebe", "Kreise"};
constexpr std::array<std::string_view, 8> TypenEnglisch = {
    "Lines", "L. w. P.", "Points", "Triangles", "Rectangles", "Crosse", "Sticks", "Circle"};
constexpr std::array<std::string_view, 8> TypenFranzoesisch = {
    "Lignes", "L. a. P.", "Points", "Triangles", "Rectangles", "Croix", "Barres", "Cercles"};
// CP1252, as in the file.
constexpr std::array<std::string_view, 8> FarbenDeutsch = {
    "schwarz", "rot", "blau", "gelb", "gr\xFCn", "turquois", "violett", "wei\xDF"};
constexpr std::array<std::string_view, 8> FarbenEnglisch = {
    "black", "red", "blue", "yellow", "green", "turquoise", "violet", "white"};
constexpr std::array<std::string_view, 8> FarbenFranzoesisch = {
    "noir", "rouge", "bleu", "jaune", "vert", "turquois", "violet", "blanc"};

using Namensliste = std::array<std::string_view, 8>;

// Searches German, then English, then French, and returns the German entry at the match's index.
// E.g. "Points" is at position 2 in the English list and yields "Punkte". Unknown or empty text
// yields the first German entry.
std::string deutscherName(std::string_view feld, const Namensliste& de, const Namensliste& en,
                          const Namensliste& fr) {
  const std::string t = trimmen(feld);
  for (const Namensliste* l : {&de, &en, &fr})
    for (std::size_t i = 0; i < l->size(); ++i)
      if ((*l)[i] == t) return std::string(de[i]);
  return std::string(de[0]);
}

}  // namespace

// ---- Self-defined variables ----

bool VariablenhoechstzahlErreicht() {
  const auto zeilen = coreprogram::kurzzeilenLesen(PfadTempDat);
  // Each variable takes three lines after the four header lines, so index letzte−1 is the last
  // line of the last variable allowed.
  const std::size_t letzte = 4 + 3 * static_cast<std::size_t>(MaxBereichsvariablen);
  // A missing or unreadable file counts as not full.
  return zeilen && zeilen->size() >= letzte && !trimmen((*zeilen)[letzte - 1]).empty();
}

bool VariablennameVergeben(std::string_view nameUtf8) {
  const auto zeilen = coreprogram::kurzzeilenLesen(PfadTempDat);
  if (!zeilen) return false;
  // The new name is cut to 20 CP1252 bytes, like the name field, then trimmed and compared in
  // upper case.
  const std::string neu = gross(trimmen(textAnfang(cp::fromUtf8(nameUtf8), 20)));
  bool vergeben = false;
  // The field is trimmed before and after the cut at "=", so "  ab = x" compares as "AB".
  dritteZeilen(*zeilen, [&](const std::string& z) {
    if (gross(trimmen(vorGleich(trimmen(spalten(z, 1, 20))))) == neu) vergeben = true;
  });
  return vergeben;
}

bool SelbstdefinierteVariableAnhaengen(std::string_view nameUtf8, std::string_view formelUtf8) {
  auto zeilen = bereichszeilen();
  if (!zeilen) return false;
  // A missing file gets the default header: three set names and active set 1.
  if (zeilen->empty()) *zeilen = {"Standard", "Alternative 1", "Alternative 2", "1"};
  // A short last group is completed first, so the new group starts on a group boundary.
  BereichszeilenVervollstaendigen(*zeilen);
  // Padded to at least 20 characters, so the split below always has a full name field.
  const std::string text =
      gepolstert(trimmen(cp::fromUtf8(nameUtf8)) + "=" + trimmen(cp::fromUtf8(formelUtf8)), 20);
  // The first 20 characters fill columns 1–20 and columns 21–160 are blank; the rest of a long
  // name=formula follows from column 161. E.g. 25 characters put 5 of them at columns 161–165.
  const std::string zeile = gepolstert(text.substr(0, 20), 160) + text.substr(20);
  // The same line goes into all three sets.
  for (int s = 0; s < 3; ++s) zeilen->push_back(zeile);
  return BereichsdateiErsetzen(PfadTempDat, *zeilen);
}

std::vector<std::string> SelbstdefinierteVariablen(bool getrimmt) {
  std::vector<std::string> namen;
  const auto zeilen = coreprogram::kurzzeilenLesen(PfadTempDat);
  if (!zeilen) return namen;
  dritteZeilen(*zeilen, [&](const std::string& z) {
    // Only the set-3 line decides, so a group is listed once even if its other lines differ.
    if (!selbstdefiniert(z)) return;
    const std::string name = vorGleich(z);
    namen.push_back(cp::toUtf8(getrimmt ? trimmen(name) : name));
  });
  return namen;
}

std::string SelbstdefinierteFormel(std::string_view nameUtf8) {
  const auto zeilen = coreprogram::kurzzeilenLesen(PfadTempDat);
  if (!zeilen) return {};
  const std::string name = trimmen(cp::fromUtf8(nameUtf8));
  std::string formel;
  // The group's lines of the name are visited in order; a later matching line overwrites formel,
  // so the last one wins.
  gruppenVon(*zeilen, name, true, [&](std::size_t i) {
    for (std::size_t k = i; k < i + 3; ++k) {
      const std::string& z = (*zeilen)[k];
      if (!zeileVon(z, name, true)) continue;
      const std::string kopf = spalten(z, 1, 20);
      // This is the text after "=" in the name field plus the continuation in columns 161–250.
      // With "=" at column 20 the first part is empty.
      formel = trimmen(kopf.substr(kopf.find('=') + 1)) + trimmen(spalten(z, 161, 250));
    }
  });
  return cp::toUtf8(formel);
}

bool SelbstdefinierteFormelErsetzen(std::string_view nameUtf8, std::string_view formelUtf8) {
  auto zeilen = bereichszeilen();
  if (!zeilen) return false;
  const std::string name = trimmen(cp::fromUtf8(nameUtf8));
  // Padded to 20 characters, so substr(0, 20) and substr(20) are valid for a short entry.
  const std::string text = gepolstert(name + "=" + trimmen(cp::fromUtf8(formelUtf8)), 20);
  gruppenVon(*zeilen, name, true, [&](std::size_t i) {
    for (std::size_t k = i; k < i + 3; ++k) {
      std::string& z = (*zeilen)[k];
      // Columns 21–160 are kept, padded to 140 characters so the continuation still starts at
      // column 161.
      if (zeileVon(z, name, true))
        z = text.substr(0, 20) + gepolstert(spalten(z, 21, 160), 140) + text.substr(20);
    }
  });
  return BereichsdateiErsetzen(PfadTempDat, *zeilen);
}

bool SelbstdefinierteVariableEntfernen(std::string_view nameUtf8) {
  auto zeilen = bereichszeilen();
  if (!zeilen) return false;
  // Not trimmed: a name is removed only when it matches exactly, as the untrimmed list shows it.
  const std::string name = cp::fromUtf8(nameUtf8);
  const std::size_t n = zeilen->size();
  // The header, up to four lines, is always kept.
  Zeilen neu(zeilen->begin(),
             zeilen->begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(n, 4)));
  for (std::size_t i = 4; i < n; i += 3) {
    const auto anfang = zeilen->begin() + static_cast<std::ptrdiff_t>(i);
    const auto ende = zeilen->begin() + static_cast<std::ptrdiff_t>(std::min(i + 3, n));
    // An incomplete trailing group, and each group whose set-3 line names another variable, is
    // copied unchanged.
    if (ende - anfang < 3 || !zeileVon(*(anfang + 2), name, false)) {
      neu.insert(neu.end(), anfang, ende);
      continue;
    }
    // The whole group goes, unless it holds a line of another variable: then it keeps its place
    // and that line, and its lines of the name become empty.
    const bool fremd = std::any_of(anfang, ende, [&](const std::string& z) {
      return !zeileVon(z, name, false) && !trimmen(z).empty();
    });
    // The group is dropped whole, since no line of another variable is in it.
    if (!fremd) continue;
    // The group keeps all three lines, so the groups after it stay aligned to their sets.
    for (auto z = anfang; z != ende; ++z) neu.push_back(zeileVon(*z, name, false) ? "" : *z);
  }
  return BereichsdateiErsetzen(PfadTempDat, neu);
}

// ---- Tidy-up ----

TGrafdefinition GrafdateiLesen(const Zeilen& zeilen) {
  TGrafdefinition g;
  for (int i = 1; i <= TGrafdefinition::Kurven; ++i) {
    const auto k = static_cast<std::size_t>(i);
    // These are the defaults for curves beyond the file's lines.
    g.Typ[k] = TypenDeutsch[0];
    g.Farbe[k] = FarbenDeutsch[0];
    // Curve k reads line k; a missing line leaves the names empty.
    if (k > zeilen.size()) continue;
    const std::string& z = zeilen[k - 1];
    g.XName[k] = trimmen(spalten(z, 1, 20));
    g.YName[k] = trimmen(spalten(z, 21, 40));
    g.Typ[k] = deutscherName(spalten(z, 41, 60), TypenDeutsch, TypenEnglisch, TypenFranzoesisch);
    g.Farbe[k] =
        deutscherName(spalten(z, 61, 80), FarbenDeutsch, FarbenEnglisch, FarbenFranzoesisch);
  }
  return g;
}

Zeilen GrafdateiSchreiben(const TGrafdefinition& g) {
  Zeilen zeilen;
  // The placeholder for a constant is written as an empty name.
  auto name = [](const std::string& n) { return n == "[ konstant ]" ? std::string() : n; };
  for (int i = 1; i <= TGrafdefinition::Kurven; ++i) {
    const auto k = static_cast<std::size_t>(i);
    std::string z = gepolstert(name(g.XName[k]), 20);
    z = gepolstert(z + name(g.YName[k]), 40);
    // A curve with neither name left is dropped, so the curves after it move up a line.
    if (trimmen(z).empty()) continue;
    z = gepolstert(z + g.Typ[k], 60);
    zeilen.push_back(gepolstert(z + g.Farbe[k], 80));
  }
  return zeilen;
}

TBekannteVariablen::TBekannteVariablen(const Zeilen& datZeilen) {
  const int aktiv =
      std::clamp(TextAlsGanzzahl(trimmen(datZeilen.size() > 3 ? datZeilen[3] : "")), 1, 3);
  // Blank rows hold no variable and are skipped; at most MaxBereichsvariablen names are kept.
  for (std::size_t i = 4 + static_cast<std::size_t>(aktiv - 1);
       i < datZeilen.size() && namen_.size() < MaxBereichsvariablen; i += 3) {
    if (trimmen(datZeilen[i]).empty()) continue;
    namen_.push_back(
        gross(VariablennameAbtrennen(cp::toUtf8(trimmen(spalten(datZeilen[i], 1, 20))))));
  }
}

bool TBekannteVariablen::Bekannt(std::string_view nameUtf8) const {
  const std::string n = gross(VariablennameAbtrennen(nameUtf8));
  // An empty name never counts as known.
  return !n.empty() && std::find(namen_.begin(), namen_.end(), n) != namen_.end();
}

Zeilen BereichslisteBereinigt(const Zeilen& alt, const std::vector<std::string>& ausgabevariablen) {
  Zeilen neu = {"Standard", "Alternative 1", "Alternative 2", "1"};
  // The old header lines replace the defaults wherever the old list has them.
  for (std::size_t i = 0; i < 4 && i < alt.size(); ++i) neu[i] = alt[i];
  // A short last group lends its first line.
  Zeilen voll = alt;
  BereichszeilenVervollstaendigen(voll);
  // Counts the complete groups after completion.
  const std::size_t gruppen = (voll.size() - 4) / 3;
  // Line s of old variable k.
  auto altZeile = [&](std::size_t k, std::size_t s) -> const std::string& {
    return voll[4 + 3 * k + s];
  };
  std::size_t anzahl = 0;
  for (const std::string& name : ausgabevariablen) {
    // Output variables beyond MaxBereichsvariablen are dropped.
    if (anzahl++ >= MaxBereichsvariablen) break;
    // As the discovery appends a new variable: its name in 101 columns.
    const std::string frisch = gepolstert(textAnfang(name, 101), 101);
    // Groups match by the first 20 columns of a line, padded, so trailing blanks do not matter.
    const std::string schluessel = schluessel20(frisch);
    // The first old group whose first line matches wins.
    std::size_t k = 0;
    while (k < gruppen && schluessel20(altZeile(k, 0)) != schluessel) ++k;
    // Each line comes from the old group only if it too carries the name; otherwise the fresh line
    // stands in.
    for (std::size_t s = 0; s < 3; ++s)
      neu.push_back(k < gruppen && schluessel20(altZeile(k, s)) == schluessel ? altZeile(k, s)
                                                                              : frisch);
  }
  // Self-defined groups are recognised by their first line and follow the output variables in
  // their old order.
  for (std::size_t k = 0; k < gruppen; ++k)
    if (selbstdefiniert(altZeile(k, 0)))
      for (std::size_t s = 0; s < 3; ++s) neu.push_back(altZeile(k, s));
  return neu;
}

std::optional<TBekannteVariablen> BereichsdateienBereinigen() {
  const auto alt = bereichszeilen();
  if (!alt) return std::nullopt;
  // A core program that cannot be read has not lost its variables.
  Zeilen pwk;
  // A missing temp.pwk reads as empty. An unreadable one stops the tidy-up before anything is
  // written.
  if (files::existsIgnoreCase(PfadTempPwk)) {
    auto p = coreprogram::kurzzeilenLesen(PfadTempPwk);
    if (!p) {
      fehlerZeigen("Die Datei " + PfadTempPwk + " kann nicht geöffnet werden!");
      return std::nullopt;
    }
    pwk = std::move(*p);
  }
  std::vector<std::pair<std::string, Zeilen>> dateien;
  dateien.emplace_back(PfadTempDat, BereichslisteBereinigt(*alt, AusgabevariablenFinden(pwk)));
  // The known names come from the new list, so graf.dat is checked against what will be written.
  TBekannteVariablen bekannt(dateien.front().second);
  if (files::existsIgnoreCase(PfadGrafDat)) {
    const auto graf = coreprogram::kurzzeilenLesen(PfadGrafDat);
    if (!graf) {
      fehlerZeigen("Die Datei " + PfadGrafDat + " kann nicht geöffnet werden!");
      return std::nullopt;
    }
    TGrafdefinition g = GrafdateiLesen(*graf);
    // A name missing from the new list is cleared; GrafdateiSchreiben then drops a curve left with
    // no name.
    for (int i = 1; i <= TGrafdefinition::Kurven; ++i)
      for (auto* n : {&g.XName[static_cast<std::size_t>(i)], &g.YName[static_cast<std::size_t>(i)]})
        if (!bekannt.Bekannt(cp::toUtf8(*n))) n->clear();
    dateien.emplace_back(PfadGrafDat, GrafdateiSchreiben(g));
  }
  // Both files are replaced together; if that fails, no known names are returned.
  if (!dateienErsetzen(dateien)) return std::nullopt;
  return bekannt;
}

}  // namespace qubra
