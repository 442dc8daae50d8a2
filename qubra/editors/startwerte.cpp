/*
 * Converts var.dat between its fixed-width CP1252 lines and rows of five trimmed UTF-8 cells,
 * picks the editing mode, and carries out the start-values window's file work on that data.
 * Erzeugen copies var.dat to start.alt and fixes the mode. Laden fills Zeilen and Anzahl, and
 * Speichern writes Zeilen back and then the work list. Uebernehmen saves and finds the variables
 * again, and in the numbers-only mode it restores start.alt when the saved values fail the number
 * check. Neu and the copy buttons change Zeilen in place, so the caller must redraw afterwards.
 */
#include "qubra/editors/startwerte.h"

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/variablenscanner.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/output/fqubrang.h"

namespace qubra {

namespace files = platform::files;
namespace cp1252 = platform::cp1252;

namespace {

// A cell is one line of text: a tab, NUL or line break inside it would shift columns or rows.
std::string ohneSteuerzeichen(std::string s) {
  // Every byte below 0x20 becomes a blank, including tab, CR, LF and NUL. CP1252 has one byte per
  // character, so byte positions stay column positions.
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return s;
}

// Cut and padded to exactly one column of CP1252 characters.
std::string spalte(std::string_view utf8) {
  std::string s = ohneSteuerzeichen(cp1252::fromUtf8(utf8));
  // One byte is one CP1252 character, so the column is exactly 40 characters wide: "x" gets 39
  // trailing blanks, and a 45-character text loses its last 5.
  s.resize(StartwerteSpaltenbreite, ' ');
  return s;
}

// Uses the path that resolveExisting finds when it finds one, else PfadVarDat as written, so
// reading, writing and deleting all act on the same file.
std::string varDatZiel() { return files::resolveExisting(PfadVarDat).value_or(PfadVarDat); }

}  // namespace

std::vector<TStartwertzeile> StartwerteAusText(std::string_view text) {
  std::vector<TStartwertzeile> r;
  for (const std::string& zeile : coreprogram::zeilenTeilen(text)) {
    // Blank as the generator counts: blanks only.
    if (coreprogram::trimmen(zeile).empty()) continue;
    // Cells left unfilled stay empty strings.
    TStartwertzeile z;
    for (int s = 0; s < StartwerteSpalten; ++s) {
      // Column s starts at byte s*40: for a 90-byte line, column 2 is bytes 80 to 89 (substr stops
      // at the end), and columns 3 and 4 start past the end and stay empty.
      const std::size_t von = static_cast<std::size_t>(s) * StartwerteSpaltenbreite;
      const std::string_view feld =
          von < zeile.size() ? std::string_view(zeile).substr(von, StartwerteSpaltenbreite)
                             : std::string_view();
      // Control characters become blanks before trimming, so a tab at a cell's edge is trimmed
      // away. The conversion to UTF-8 comes last.
      z[static_cast<std::size_t>(s)] =
          cp1252::toUtf8(coreprogram::trimmen(ohneSteuerzeichen(std::string(feld))));
    }
    r.push_back(std::move(z));
  }
  return r;
}

std::string StartwerteAlsText(const std::vector<TStartwertzeile>& zeilen) {
  std::string text;
  for (const TStartwertzeile& z : zeilen) {
    std::string zeile;
    for (int s = 0; s < StartwerteSpalten; ++s) {
      const std::string& zelle = z[static_cast<std::size_t>(s)];
      // Only values are number texts: "b[1,2]" and "Masse, in kg" keep their commas.
      zeile += s >= SpalteVorgabe ? spalte(ZahltextNormieren(zelle)) : spalte(zelle);
    }
    // A row whose five cells are empty, such as an unused row added by Neu, gives 200 blanks and
    // is not written. Reading skips such lines as well, so numbering stays aligned.
    if (coreprogram::trimmen(zeile).empty()) continue;
    text += zeile;
    // The last line also ends with CR LF.
    text += "\r\n";
  }
  return text;
}

TStartwertemodus StartwertemodusErmitteln(bool entwicklungsmodus, bool compilerVorhanden) {
  // Development mode with a compiler wins whatever the values hold. Otherwise only
  // StartwerteSindZahlen separates the numbers-only mode from the locked one.
  if (entwicklungsmodus && compilerVorhanden) return TStartwertemodus::Editierbar;
  if (StartwerteSindZahlen()) return TStartwertemodus::NurZahlen;
  return TStartwertemodus::Gesperrt;
}

std::string StartwerteUeberschrift(TStartwertemodus modus) {
  switch (modus) {
    case TStartwertemodus::Editierbar:
      return "Startwerte (editierbar)";
    case TStartwertemodus::NurZahlen:
      return "Startwerte (nur Zahlen editierbar)";
    case TStartwertemodus::Gesperrt:
      break;
  }
  // Gesperrt arrives here through the break.
  return "Startwerte (nicht editierbar)";
}

std::string StartAltPfad() { return files::join(Tempverzeichnis, "start.alt"); }

void TStartwerteBearbeitung::Erzeugen(bool entwicklungsmodus, bool compilerVorhanden) {
  // start.alt is made only when var.dat exists, and Uebernehmen's fallback and sicherungZurueck
  // both depend on that.
  if (files::existsIgnoreCase(PfadVarDat)) DateiKopieren(varDatZiel(), StartAltPfad());
  Modus = StartwertemodusErmitteln(entwicklungsmodus, compilerVorhanden);
  // Edited start values are compiled in: the next start compiles.
  if (Modus == TStartwertemodus::Editierbar) Ablaufmodus = 255;
}

void TStartwerteBearbeitung::Laden() {
  // A missing or unreadable var.dat reads as empty text, which gives no rows.
  Zeilen = StartwerteAusText(files::readFile(varDatZiel()).value_or(""));
  // Anzahl is taken before the placeholder below is added, so an empty file gives Anzahl 0 with
  // one row.
  Anzahl = static_cast<int>(Zeilen.size());
  for (TStartwertzeile& z : Zeilen)
    if (z[SpalteNeuerWert].empty()) z[SpalteNeuerWert] = z[SpalteVorgabe];
  if (Zeilen.empty()) Zeilen.emplace_back();
}

bool TStartwerteBearbeitung::Speichern() {
  std::string fehler;
  // On failure nothing after this runs, so the work list and the project flag stay untouched.
  if (!files::writeFileAtomic(varDatZiel(), StartwerteAlsText(Zeilen), &fehler)) {
    if (Fehler)
      Fehler("Die Datei \"" + PfadVarDat + "\" konnte nicht geschrieben werden" +
             (fehler.empty() ? std::string() : " (" + fehler + ")") +
             ". Die Startwerte bleiben im vorigen Stand.");
    return false;
  }
  // The work list is written only once var.dat has been replaced.
  ArbeitslisteSchreiben();
  return true;
}

TStartwerteBearbeitung::Ergebnis TStartwerteBearbeitung::Uebernehmen() {
  // A failed save returns before any variables are found again.
  if (!Speichern()) return Ergebnis::Fehlgeschlagen;
  AusgabevariablenErmitteln();
  coreprogram::KernvariablenErmitteln(Tempverzeichnis);
  if (Modus == TStartwertemodus::NurZahlen && !StartwerteSindZahlen()) {
    if (Information)
      Information(
          "Die Startwerte enthalten neben reinen Zahlen auch Formeln und/oder Variablenbezüge. "
          "Zum Bearbeiten der Startwerte im Sofortstart-Modus sind allerdings nur Zahlen "
          "erlaubt. Startwerte jetzt ändern?");
    if (files::existsIgnoreCase(StartAltPfad()))
      sicherungZurueck();
    else
      // Created without var.dat: the state of creation had no start values, and a formula
      // must not stay behind in the numbers-only mode.
      DateiLoeschen(varDatZiel());
    // Zeilen is read again from the restored or deleted file, and an absent file leaves the single
    // placeholder row.
    Laden();
    AusgabevariablenErmitteln();
    return Ergebnis::Zurueckgesetzt;
  }
  // The project is marked changed only when a commit is kept.
  ProjektGeaendert = true;
  return Ergebnis::Uebernommen;
}

// Without start.alt (no var.dat at creation) the edits stay.
void TStartwerteBearbeitung::sicherungZurueck() {
  // The copy goes from the path found for start.alt back onto var.dat's path.
  if (files::existsIgnoreCase(StartAltPfad()))
    DateiKopieren(files::resolveExisting(StartAltPfad()).value_or(StartAltPfad()), varDatZiel());
}

void TStartwerteBearbeitung::Zuruecksetzen() {
  sicherungZurueck();
  Laden();
  AusgabevariablenErmitteln();
}

void TStartwerteBearbeitung::SicherungLoeschen() { DateiLoeschen(StartAltPfad()); }

bool TStartwerteBearbeitung::Neu() {
  // An empty var.dat leaves one placeholder row with Anzahl 0, and the first Neu puts that row
  // into use instead of adding one. Example: size 1 and Anzahl 0 become Anzahl 1 and return false;
  // the next call gives size 2 and Anzahl 2.
  if (Anzahl == 0 && !Zeilen.empty()) {
    Anzahl = 1;
    return false;
  }
  Zeilen.emplace_back();
  Anzahl = static_cast<int>(Zeilen.size());
  return true;
}

void TStartwerteBearbeitung::kopieren(int spalte) {
  // This overwrites Neuer W. in every row, including a placeholder row that is not in use.
  for (TStartwertzeile& z : Zeilen) z[SpalteNeuerWert] = z[static_cast<std::size_t>(spalte)];
}

bool TStartwerteBearbeitung::Editierbar(int spalte) const {
  switch (Modus) {
    case TStartwertemodus::Editierbar:
      return true;
    case TStartwertemodus::NurZahlen:
      // In the numbers-only mode, only column 4 (Neuer W.) passes.
      return spalte == SpalteNeuerWert;
    case TStartwertemodus::Gesperrt:
      break;
  }
  return false;
}

}  // namespace qubra
