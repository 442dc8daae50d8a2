/*
 * Turns the core program's files and the track-bar position into values that the main window
 * applies. CompilerergebnisLesen reads t.err into a result: nothing yet, no error, or an error
 * with its source letter, its message and, for range limits and start values, a line number. The
 * temp.pwk functions scan that file's lines, and ElementlisteZeilen builds the lines of
 * elemente.tmp. The speed functions turn the track-bar position into a factor, a label and
 * kern.exe's arguments.
 */
#include "qubra/runcontrol/ablaufsteuerung.h"

#include <algorithm>
#include <cmath>

#include "platform/text/cp1252.h"
#include "qubra/base/lvutils.h"
#include "qubra/coreprogram/zeilenmarke.h"

namespace qubra {

namespace {

// Characters `von` to `bis` (1-based) as far as they exist.
std::string zeichen(const std::string& s, std::size_t von, std::size_t bis) {
  // The range is 1-based and inclusive, and is cut at the end: ("abcdef", 3, 10) gives "cdef", and
  // a start of 0 or past the end gives "".
  if (von < 1 || von > s.size() || bis < von) return {};
  return s.substr(von - 1, std::min(bis, s.size()) - von + 1);
}

// The text from "Error" on; the whole text when it has no "Error".
std::string abError(const std::string& s) {
  const auto p = s.find("Error");
  return p == std::string::npos ? s : s.substr(p);
}

int markenzahl(const std::string& feld) {
  return coreprogram::markenfeldLesen(coreprogram::trimmen(feld)).value_or(0);
}

}  // namespace

Compilerergebnis CompilerergebnisLesen(const std::optional<Zeilen>& terr) {
  Compilerergebnis r;
  if (!terr) return r;
  const Zeilen& z = *terr;
  if (z.size() <= 2) {
    r.stand = Compilerergebnis::Stand::Fehlerfrei;
    return r;
  }
  r.stand = Compilerergebnis::Stand::Fehler;
  const std::string& meldung = z[1];
  const std::string& zeile = z[2];
  const std::string zeiger = z.size() > 3 ? z[3] : std::string();
  r.quelle = zeile.size() >= 2 ? zeile[1] : '\0';
  r.laufzeitfehler = meldung.find("Target address") != std::string::npos;
  switch (r.quelle) {
    case 'P': {
      r.erweiterung = zeile.size() >= 3 && (zeile[2] == 'X' || zeile[2] == 'I');
      if (r.laufzeitfehler) {
        r.meldung = zeichen(zeile, 2, 7);
        break;
      }
      std::string text = zeichen(zeile, 1, 7) + abError(meldung) + ": \r";
      const auto b = static_cast<long>(std::min(zeiger.find_first_not_of(' '), zeiger.size()));
      std::string quelltext = zeile.size() > 7 ? zeile.substr(7) : std::string();
      // The first 7 columns of the location line are its prefix, so a mark at column b points at
      // quelltext[b - 7]. With b = 9, the marker goes before quelltext[2], which is zeile[9]. A
      // mark at column 6 counts as the first character; an earlier mark, or no mark line, adds no
      // marker.
      const long stelle = b + 1 - 7;
      if (stelle >= 0) {
        // Insert before the character under the compiler's mark.
        const auto p = static_cast<std::size_t>(
                           std::clamp(stelle, 1L, static_cast<long>(quelltext.size()) + 1)) -
                       1;
        quelltext.insert(p, "<<-?->>");
      }
      text += quelltext;
      // Drops the second character, the source letter that zeichen(zeile, 1, 7) put into the text.
      if (text.size() > 1) text.erase(1, 1);
      r.meldung = text;
      break;
    }
    case 'R':
      r.meldung = abError(meldung);
      r.zeile = markenzahl(zeichen(zeile, 3, 6));
      break;
    case 'V':
      r.meldung =
          platform::cp1252::fromUtf8("Unvollständige Variablendefinition in den Startwerten!") +
          "\r\n" + zeichen(zeile, 3, 6) + " . Variable: " + abError(meldung);
      r.zeile = markenzahl(zeichen(zeile, 3, 6));
      break;
    default:
      break;
  }
  // Cleared after any compile error except one whose location line holds "P  00"; a run-time error
  // always keeps the mode name.
  r.modusnameLoeschen = !r.laufzeitfehler && zeile.find("P  00") == std::string::npos;
  return r;
}

std::array<std::string, 20> SchiebernamenAus(const Zeilen& pwk) {
  std::array<std::string, 20> namen;
  for (const std::string& zeile : pwk) {
    std::size_t best = std::string::npos, laenge = 0;
    // Only the first occurrence of each call name in a line is looked at. An occurrence preceded
    // by a digit or lower-case letter belongs to a longer name and is skipped, and the earliest
    // accepted call wins.
    for (std::string_view aufruf : {"schieber(", "schalter(", "taster("}) {
      const auto p = zeile.find(aufruf);
      if (p == std::string::npos) continue;
      if (p > 0) {
        const unsigned char vor = static_cast<unsigned char>(zeile[p - 1]);
        if ((vor >= '0' && vor <= '9') || (vor >= 'a' && vor <= 'z')) continue;
      }
      if (p < best) {
        best = p;
        laenge = aufruf.size();
      }
    }
    if (best == std::string::npos) continue;
    const std::string rest = zeile.substr(best + laenge);
    const auto auf = rest.find('{');
    if (auf == std::string::npos) continue;
    const auto zu = rest.find('}', auf);
    const auto nummer = ZahlLesen(coreprogram::trimmen(rest.substr(0, auf)));
    // Only whole numbers from 1 to 20 name a slot: "schieber(3 {Tempo})" sets index 2 to "Tempo",
    // and a later line with the same number overwrites it. Without a closing brace, the name runs
    // to the end of the line.
    if (!nummer || *nummer != std::floor(*nummer) || *nummer < 1 || *nummer > 20) continue;
    const std::string name =
        zu == std::string::npos ? rest.substr(auf + 1) : rest.substr(auf + 1, zu - auf - 1);
    namen[static_cast<std::size_t>(*nummer) - 1] = name.substr(0, 20);
  }
  return namen;
}

bool StartknopfDruecken(const Zeilen& pwk) {
  for (const std::string& zeile : pwk) {
    const std::string g = coreprogram::gross(zeile);
    if (g.find("START__") != std::string::npos || g.find("ABLAUF") != std::string::npos)
      return false;
  }
  return true;
}

Zeilen ElementlisteZeilen(const std::vector<const TAusgabefensterAblauf*>& fenster) {
  Zeilen z;
  const auto gross = [](const std::string& s) {
    return platform::cp1252::fromUtf8(InGrossbuchstaben(s));
  };
  for (const TAusgabefensterAblauf* f : fenster) {
    if (!f) continue;
    z.push_back("Ausgabefenster__");
    z.push_back(gross(f->Titel()));
    for (const std::string& name : f->Elementnamen()) z.push_back(gross(name));
  }
  return z;
}

double GeschwindigkeitsfaktorAus(int position) {
  // Position 20 gives 1, 30 gives 0.1 and 0 gives 100, so a higher position means a smaller
  // factor.
  return 1.0 / (std::pow(10.0, position / 10.0) / 100.0);
}

std::string GeschwindigkeitText(int position) {
  // Shows the factor's reciprocal, with positions below 1 taken as 1: position 20 shows 1 with two
  // decimals, and position 40 shows 100 with none.
  const double f = std::pow(10.0, std::max(position, 1) / 10.0) / 100.0;
  return ZahlAlsText(f, f >= 100 ? 0 : f >= 10 ? 1 : 2);
}

std::vector<std::string> KernArgumente(std::uint32_t hauptfenster, int modus, int position,
                                       bool startwerteSindZahlen, bool cassyAutostart) {
  return {std::to_string(hauptfenster & 0xFFFF), std::to_string(modus),
          ZahlAlsText(GeschwindigkeitsfaktorAus(position), 255), startwerteSindZahlen ? "1" : "0",
          cassyAutostart ? "1" : "0"};
}

}  // namespace qubra
