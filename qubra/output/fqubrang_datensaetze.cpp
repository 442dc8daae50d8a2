#include "qubra/output/fqubrang_datensaetze.h"

#include <QString>

#include <algorithm>
#include <vector>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/output/fqubrang.h"

namespace qubra {

namespace cp = platform::cp1252;
namespace files = platform::files;
namespace ui = platform::ui;
using Zeilen = std::vector<std::string>;

namespace {

void fehler(const std::string& text) {
  ui::errorBox(static_cast<QWidget*>(qubraform()), QString::fromStdString(Programmtitel),
               QString::fromStdString(text));
}

std::optional<Zeilen> bereichsdateiOeffnen() {
  auto dat = coreprogram::kurzzeilenLesen(PfadTempDat);
  if (!dat) fehler("Die Datei " + PfadTempDat + " kann nicht geöffnet werden!");
  return dat;
}

// Clamped, so a stray value still picks one of the three sets; e.g. 0 gives set 1.
int aktiverSatz() { return std::clamp(Bereichsgrenzenstand.AktiverDatensatz, 1, 3); }

std::string anfang20(const std::string& z) {
  // This is the key for matching lines between temp.dat and a data-set file; a line shorter than
  // 20 characters counts whole.
  return z.substr(0, std::min<std::size_t>(20, z.size()));
}

bool leer(const std::string& z) {
  // An empty string also counts as blank.
  return std::all_of(z.begin(), z.end(), [](char c) { return c == ' '; });
}

}  // namespace

TDatensatzanzeige DatensatzanzeigeBerechnen(const std::array<std::string, 4>& namen, int aktiv) {
  TDatensatzanzeige a;
  for (int n = 1; n <= 3; ++n) {
    const auto i = static_cast<std::size_t>(n);
    // The "&" marks the digit as the menu accelerator.
    a.Wechseln[i] = "&" + std::to_string(n) + ": " + namen[i];
    a.Ziel[i] = std::string(10, ' ') + a.Wechseln[i];
    // Frei is false only for the active set, so an aktiv outside 1..3 frees all three, while the
    // heading still shows the clamped set.
    a.Frei[i] = n != aktiv;
  }
  const int s = std::clamp(aktiv, 1, 3);
  a.Ueberschrift = "Bereichsgrenzenliste, Datensatz " + std::to_string(s) + ": " +
                   namen[static_cast<std::size_t>(s)];
  return a;
}

bool DatensatzUebertragen(int ziel, bool kopieren) {
  auto dat = bereichsdateiOeffnen();
  if (!dat) return false;
  const int a = aktiverSatz();
  // Nothing is done for the active set or a set outside 1..3. This counts as success and nothing
  // is written.
  if (ziel < 1 || ziel > 3 || ziel == a) return true;
  // The three name lines form a group like every variable's three lines.
  auto uebertragen = [&](std::size_t quelle, std::size_t zielzeile) {
    // Pairs past the end are skipped, so a short last group stays as it is.
    if (quelle >= dat->size() || zielzeile >= dat->size()) return;
    if (kopieren)
      (*dat)[zielzeile] = (*dat)[quelle];
    else
      std::swap((*dat)[quelle], (*dat)[zielzeile]);
  };
  const auto ai = static_cast<std::size_t>(a - 1), zi = static_cast<std::size_t>(ziel - 1);
  uebertragen(ai, zi);
  // Groups start at index 4, after the three names and the active-set line, which is never moved.
  for (std::size_t g = 4; g < dat->size(); g += 3) uebertragen(g + ai, g + zi);
  return BereichsdateiErsetzen(PfadTempDat, *dat);
}

std::optional<std::string> DatensatzdateiInfo(const std::string& pfad) {
  auto zeilen = coreprogram::kurzzeilenLesen(pfad);
  if (!zeilen) return std::nullopt;
  // An empty file gives an empty information line.
  std::string info = zeilen->empty() ? std::string() : zeilen->front();
  // Control bytes, tabs included, become blanks, so the line shows in one row.
  for (char& c : info)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return cp::toUtf8(info);
}

bool DatensatzdateiEinlesen(const std::string& pfad) {
  const auto datei = coreprogram::kurzzeilenLesen(pfad);
  if (!datei) {
    fehler("Die Datei " + pfad + " kann nicht geöffnet werden!");
    return false;
  }
  auto dat = bereichsdateiOeffnen();
  if (!dat) return false;
  bool geaendert = false;
  // Starts at the active set's line of the first group and steps one group at a time.
  for (std::size_t i = 4 + static_cast<std::size_t>(aktiverSatz() - 1); i < dat->size(); i += 3) {
    std::string& z = (*dat)[i];
    // A blank line holds no variable; it must not take a blank line of the file.
    if (leer(z)) continue;
    const std::string name = anfang20(z);
    const auto treffer = std::find_if(datei->begin(), datei->end(),
                                      [&](const std::string& d) { return anfang20(d) == name; });
    // Only the first file line with the same key counts. A line that is already equal is skipped,
    // so a file that changes nothing leaves temp.dat unwritten.
    if (treffer == datei->end() || *treffer == z) continue;
    z = *treffer;
    geaendert = true;
  }
  // Writes only when some line changed; with no change it returns true.
  return !geaendert || BereichsdateiErsetzen(PfadTempDat, *dat);
}

bool DatensatzdateiSchreiben(const std::string& pfad, std::string_view infoUtf8) {
  auto dat = bereichsdateiOeffnen();
  if (!dat) return false;
  // The information line is made one line and cut before the CP1252 conversion. Then the active
  // set's line of each variable follows, every line ending in CRLF.
  std::string text = cp::fromUtf8(InfotextEinzeilig(infoUtf8)) + "\r\n";
  for (std::size_t i = 4 + static_cast<std::size_t>(aktiverSatz() - 1); i < dat->size(); i += 3)
    text += (*dat)[i] + "\r\n";
  std::string grund;
  // A durable write under exactly the chosen name. A failure's reason, when given, goes into the
  // error box.
  if (files::writeFileAtomic(pfad, text, &grund, files::Durability::Durable,
                             files::TargetName::AsWritten))
    return true;
  fehler("Die Datei " + pfad + " kann nicht geschrieben werden" +
         (grund.empty() ? std::string() : " (" + grund + ")") + ".");
  return false;
}

std::string DatensatzdateiVorschlag(std::string_view projektdateiname) {
  return DateinameVorschlag(projektdateiname, ".dat");
}

std::string DatensatzdateiNameErgaenzen(std::string_view pfad) {
  // Only the last path component is checked, e.g. "a.b/daten" becomes "a.b/daten.dat" while
  // "daten.txt" stays.
  if (files::nameOf(pfad).find('.') != std::string::npos) return std::string(pfad);
  return std::string(pfad) + ".dat";
}

std::string InfotextEinzeilig(std::string_view utf8) {
  std::string s;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' || utf8[i] == '\n') {
      // A CRLF pair becomes one blank; a lone CR or LF becomes one blank each.
      if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
      s += ' ';
    } else {
      s += utf8[i];
    }
  }
  std::string c = cp::fromUtf8(s);
  // Cut in CP1252 bytes at Kurzzeilenlaenge, so a multi-byte UTF-8 character counts once and is
  // not split by the cut.
  if (c.size() > coreprogram::Kurzzeilenlaenge) c.resize(coreprogram::Kurzzeilenlaenge);
  return cp::toUtf8(c);
}

}  // namespace qubra
