/*
 * Writes, reads and applies the sections of the project container: core program, range limits,
 * graph data, measured data, and the COM and mouse stores. Each section has three steps.
 * `...Schreiben` embeds temp files or blocks. `...Lesen` fills memory and reports damage without
 * touching any file. `...Anwenden` writes the result back to the temp files, so a damaged
 * container can be refused before anything is overwritten. The core program travels as one text
 * joining the program and the two extension parts, and is split apart again on apply.
 */
#include "qubra/project/abschnitte.h"

#include <algorithm>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "qubra/devices/messcom.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"

namespace qubra {

namespace {

namespace files = platform::files;
namespace cp = coreprogram;

std::string Text(const std::vector<std::string>& zeilen) {
  std::string t;
  // Every line, the last included, ends in CR LF.
  for (const std::string& z : zeilen) t.append(z).append("\r\n");
  return t;
}

// Lines von..bis-1 lose their first `zeichen` characters, and shorter lines become empty. Example:
// "////a" with 4 gives "a".
std::vector<std::string> Abgeschnitten(const std::vector<std::string>& z, std::size_t von,
                                       std::size_t bis, std::size_t zeichen) {
  std::vector<std::string> r;
  for (std::size_t i = von; i < bis && i < z.size(); ++i)
    r.push_back(z[i].substr(std::min(zeichen, z[i].size())));
  return r;
}

}  // namespace

// An absent embedded file becomes `nullopt`, which `Herausschreiben` skips; false means damage
// only.
bool EingebettetLesen(ContainerLeser& datei, TEingebettet& aus) {
  const auto d = datei.DateiLesen();
  if (datei.Beschaedigt()) return false;
  // Copied into an owned string, so `aus` does not depend on the reader afterwards.
  aus = d ? std::optional<std::string>(std::string(*d)) : std::nullopt;
  return true;
}

bool BildLesen(ContainerLeser& datei, TEingebettet& aus) {
  // A picture over the picture limit is kept, not shown: the file is not damaged by it.
  return EingebettetLesen(datei, aus) && (!aus || GepacktesBildZulaessig(*aus));
}

void Herausschreiben(const TEingebettet& d, const std::string& pfad) {
  // An absent file leaves the file on disk as it was.
  if (d) files::writeFileAtomic(pfad, *d, nullptr, files::Durability::Scratch);
}

std::string EditorEinstellungszeile(const std::vector<std::string>& pwk) {
  std::string zeile = cp::StandardSchalterzeile;
  for (const std::string& z : pwk) {
    // The last heading line before the stop wins; without one, the standard switch line is kept.
    if (cp::enthaelt(z, "Editor-Einstellungen")) zeile = z;
    // The stop test comes after the assignment, so a stopping line that holds the heading still
    // counts. Columns 3..6 are compared as text with "   1".
    if (cp::spalten(z, 3, 6) > "   1") break;
  }
  return zeile;
}

// ---- Core program ----

std::string KernprogrammVerbinden() {
  const auto programm = cp::zeilenLesen(PfadTempPkp);
  // Without the program file the section's text block is empty.
  if (!programm) return {};
  std::vector<std::string> z = *programm;
  z.push_back("//");
  z.push_back("//Kern-Erweiterung von " + platform::cp1252::fromUtf8(Programmtitel));
  z.push_back("////Kern-Erweiterung-Initialisierung");
  // An absent extension file counts as no lines. Initialisation lines get "////" and output lines
  // "//"; `KernprogrammTrennen` strips 4 and 2 characters.
  for (const std::string& s : cp::zeilenLesen(PfadTempXIPkp).value_or(cp::Zeilen{}))
    z.push_back("////" + s);
  z.push_back("//");
  z.push_back("////Kern-Erweiterung-Ausgabe");
  for (const std::string& s : cp::zeilenLesen(PfadTempXAPkp).value_or(cp::Zeilen{}))
    z.push_back("//" + s);
  return Text(z);
}

// Example: [P0, P1, "//", "//Kern-Erweiterung von X", "////Kern-Erweiterung-Initialisierung",
// "////a", "//", "////Kern-Erweiterung-Ausgabe", "//b"]. This gives i 3, so the program is P0, P1.
// It gives j 7, so initialisation is "a" and output is "b". Headings are compared in upper case.
TKernprogrammteile KernprogrammTrennen(std::string_view text) {
  const cp::Zeilen z = cp::zeilenTeilen(text);
  TKernprogrammteile t;
  auto beginntMit = [&z](std::size_t i, std::string_view kopf) {
    return cp::gross(z[i].substr(0, kopf.size())) == kopf;
  };
  std::size_t i = 0;
  while (i < z.size() && !beginntMit(i, "//KERN-ERWEITERUNG")) ++i;
  // Without the heading the whole text is the program. Both parts stay unset, and applying leaves
  // their files alone.
  if (i == z.size()) {
    t.Programm = z;
    return t;
  }
  // The "//" line in front of the heading goes with it (none when the heading comes first).
  t.Programm.assign(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(i == 0 ? 0 : i - 1));
  std::size_t j = i + 1;
  while (j < z.size() && !beginntMit(j, "////KERN-ERWEITERUNG-AUSGABE")) ++j;
  if (j < z.size()) {
    // i + 2 skips both headings, and j - 1 drops the "//" in front of the output heading.
    t.Initialisierung = Abgeschnitten(z, i + 2, j == 0 ? 0 : j - 1, 4);
    t.Ausgabe = Abgeschnitten(z, j + 1, z.size(), 2);
  } else {
    // Without the output heading everything after the first heading is output, and initialisation
    // stays unset.
    t.Ausgabe = Abgeschnitten(z, i + 1, z.size(), 2);
  }
  return t;
}

void KernprogrammAbschnittSchreiben(ContainerSchreiber& datei) {
  // The joined text is the first embedded file (tempX.tmp in the temp folder of old).
  datei.BlockSchreiben(KernprogrammVerbinden());
  // The order text, pwk, var.dat must match the order in `KernprogrammAbschnittLesen`.
  datei.DateiEinbetten(PfadTempPwk);
  datei.DateiEinbetten(PfadVarDat);
}

bool KernprogrammAbschnittLesen(ContainerLeser& datei, TKernprogrammAbschnitt& aus) {
  // Stops at the first damaged part; the parts read so far stay in `aus`.
  return EingebettetLesen(datei, aus.Text) && EingebettetLesen(datei, aus.Pwk) &&
         EingebettetLesen(datei, aus.VarDat);
}

void KernprogrammAbschnittAnwenden(const TKernprogrammAbschnitt& a, const TSatzversion& v) {
  if (a.Text) {
    const TKernprogrammteile t = KernprogrammTrennen(*a.Text);
    if (t.Initialisierung) cp::zeilenSchreiben(PfadTempXIPkp, *t.Initialisierung);
    if (t.Ausgabe) cp::zeilenSchreiben(PfadTempXAPkp, *t.Ausgabe);
    // The program file is rewritten whenever a text is present; the extension files only when
    // their part was found.
    cp::zeilenSchreiben(PfadTempPkp, t.Programm);
  }
  Herausschreiben(a.Pwk, PfadTempPwk);
  Herausschreiben(a.VarDat, PfadVarDat);
  // Before the extension had two parts temp.pwk is built anew from the texts.
  if (!v.Mindestens(2, 4.9)) {
    const std::string zeile =
        EditorEinstellungszeile(cp::zeilenLesen(PfadTempPwk).value_or(cp::Zeilen{}));
    cp::KernprogrammVorverarbeiten(Tempverzeichnis, std::nullopt, zeile);
  }
}

// ---- Range limits, graph data, measured data ----

void BereichsgrenzenAbschnittSchreiben(ContainerSchreiber& datei) {
  datei.DateiEinbetten(PfadTempDat);
  datei.DateiEinbetten(PfadTempDwk);
}

bool BereichsgrenzenAbschnittLesen(ContainerLeser& datei, TBereichsgrenzenAbschnitt& aus) {
  // Same order as `BereichsgrenzenAbschnittSchreiben`.
  return EingebettetLesen(datei, aus.TempDat) && EingebettetLesen(datei, aus.TempDwk);
}

void BereichsgrenzenAbschnittAnwenden(const TBereichsgrenzenAbschnitt& a) {
  Herausschreiben(a.TempDat, PfadTempDat);
  Herausschreiben(a.TempDwk, PfadTempDwk);
}

void GraphendatenAbschnittSchreiben(ContainerSchreiber& datei) {
  datei.DateiEinbetten(PfadGrafDat);
}

bool GraphendatenAbschnittLesen(ContainerLeser& datei, TEingebettet& aus) {
  return EingebettetLesen(datei, aus);
}

void GraphendatenAbschnittAnwenden(const TEingebettet& grafDat, bool anhaengen) {
  if (!grafDat) return;
  if (!anhaengen) {
    files::writeFileAtomic(PfadGrafDat, *grafDat, nullptr, files::Durability::Scratch);
    return;
  }
  // Appending puts the embedded data after the current graph data; an unreadable file counts as
  // empty.
  files::writeFileAtomic(PfadGrafDat, files::readFile(PfadGrafDat).value_or("") + *grafDat, nullptr,
                         files::Durability::Scratch);
}

void MessdatenAbschnittSchreiben(ContainerSchreiber& datei) { datei.DateiEinbetten(PfadMestmp); }

bool MessdatenAbschnittLesen(ContainerLeser& datei, TEingebettet& aus) {
  return EingebettetLesen(datei, aus);
}

void MessdatenAbschnittAnwenden(const TEingebettet& mestmp) {
  // Deleted first, so an absent embedded file leaves no old measured data behind.
  DateiLoeschen(PfadMestmp);
  Herausschreiben(mestmp, PfadMestmp);
}

// ---- Stores ----

namespace {

// Directory layout: build number at 0, and at 2 the number of stores with a count. Then one `I32`
// count per store at 4 + 4 x (8 x (p-1) + (a-1)). Example: p 2, a 3 gives offset 44. After the
// directory comes one block per store with a count, in the same p/a order.
template <class Ablagen, class Wertschreiber>
void AblagenSchreiben(ContainerSchreiber& datei, const Ablagen& alle, std::size_t groesse,
                      Wertschreiber wert) {
  TSatz v(Ablagenverzeichnisgroesse);
  v.U16(0, Buildnummer);
  std::uint16_t belegt = 0;
  for (std::size_t p = 1; p <= 4; ++p)
    for (std::size_t a = 1; a <= 8; ++a) {
      const std::int32_t n = GespeicherteAnzahl(alle[p].Ablagen[a]);
      v.I32(4 + 4 * (8 * (p - 1) + (a - 1)), n);
      belegt = static_cast<std::uint16_t>(belegt + (n > 0));
    }
  v.U16(2, belegt);
  datei.BlockSchreiben(v.Bytes());
  for (std::size_t p = 1; p <= 4; ++p)
    for (std::size_t a = 1; a <= 8; ++a) {
      const auto& ablage = alle[p].Ablagen[a];
      if (GespeicherteAnzahl(ablage) > 0) datei.BlockSchreiben(AblagenBytes(ablage, groesse, wert));
    }
}

// Reads and checks the directory and every store block: a directory shorter than its layout,
// a count outside 0..65535, a non-empty number below the stores with a count, or a block
// missing or shorter than count x slot is damage. Further blocks the number names are skipped.
bool AblagenLesen(ContainerLeser& datei, std::size_t groesse, TAblagensatz& aus) {
  const auto verzeichnis = datei.BlockLesen();
  if (datei.Beschaedigt() || !verzeichnis || verzeichnis->size() < Ablagenverzeichnisgroesse)
    return false;
  const TSatz v(*verzeichnis, Ablagenverzeichnisgroesse);
  int belegt = 0;
  for (std::size_t p = 0; p < 4; ++p)
    for (std::size_t a = 0; a < 8; ++a) {
      const std::int32_t n = v.I32(4 + 4 * (8 * p + a));
      // Counts are kept even when the stored number is larger; a negative count fails at once.
      if (n < 0 || n > kAblagegroesse) return false;
      aus[p].Anzahl[a] = n;
      belegt += n > 0;
    }
  int rest = v.U16(2);
  // `rest` counts the blocks still to read after the directory.
  if (rest < belegt) return false;
  for (std::size_t p = 0; p < 4; ++p)
    for (std::size_t a = 0; a < 8; ++a) {
      const auto n = static_cast<std::size_t>(aus[p].Anzahl[a]);
      if (n == 0) continue;
      const auto b = datei.BlockLesen();
      if (datei.Beschaedigt() || !b || b->size() < n * groesse) return false;
      // Only count x slot bytes are kept; any surplus in the block is dropped.
      aus[p].Werte[a] = std::string(b->substr(0, n * groesse));
      --rest;
    }
  // Surplus blocks are read and discarded so the reader ends positioned after this section.
  for (; rest > 0; --rest) {
    datei.BlockLesen();
    if (datei.Beschaedigt()) return false;
  }
  return true;
}

template <class Ablagen, class Wertleser>
void AblagenAnwenden(const TAblagensatz& s, Ablagen& alle, std::size_t groesse, Wertleser wert) {
  // The read set is indexed from 0 and the stores from 1, hence `p - 1`.
  for (std::size_t p = 1; p <= 4; ++p) GruppeAnwenden(&s[p - 1], alle[p].Ablagen, groesse, wert);
}

}  // namespace

void ComWertSchreiben(std::uint8_t* p, const platform::Real48& wert) { wert.write(p); }

// x at offset 0 and y at offset 4; `MausAblagenAnwenden` reads them from the same offsets.
void MausWertSchreiben(std::uint8_t* p, const TMausbewegung& wert) {
  Int32Nach(p, wert.x);
  Int32Nach(p + 4, wert.y);
}

void ComAblagenSchreiben(ContainerSchreiber& datei) {
  AblagenSchreiben(datei, ComAblagen, ComWertgroesse, ComWertSchreiben);
}

void MausAblagenSchreiben(ContainerSchreiber& datei) {
  AblagenSchreiben(datei, MausAblagen, MausWertgroesse, MausWertSchreiben);
}

bool ComAblagenLesen(ContainerLeser& datei, TAblagensatz& aus) {
  return AblagenLesen(datei, ComWertgroesse, aus);
}

bool MausAblagenLesen(ContainerLeser& datei, TAblagensatz& aus) {
  return AblagenLesen(datei, MausWertgroesse, aus);
}

void ComAblagenAnwenden(const TAblagensatz& s) {
  // Through the real type: a value is kept in its normal form.
  AblagenAnwenden(s, ComAblagen, ComWertgroesse, [](const std::uint8_t* p) {
    return platform::Real48::fromDouble(platform::Real48::fromBytes(p).toDouble());
  });
}

void MausAblagenAnwenden(const TAblagensatz& s) {
  AblagenAnwenden(s, MausAblagen, MausWertgroesse, [](const std::uint8_t* p) {
    return TMausbewegung{Int32Von(p), Int32Von(p + 4)};
  });
}

}  // namespace qubra
