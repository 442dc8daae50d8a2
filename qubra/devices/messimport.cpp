#include "qubra/devices/messimport.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/text/real48.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/messablagen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"

namespace qubra {

namespace files = platform::files;
namespace msg = platform::messages;
using platform::Real48;

std::uint8_t ImportZustand = 0;
std::int32_t ImportZaehler = 0;
std::int32_t ImportZeile = 0;
std::string ImportTrenner = ",";

namespace {

// The file name of an IMPORT line: the text between the first two "'" after the "(" that
// follows the keyword; empty when any of them is missing.
std::string ImportnameAus(const std::string& rest) {
  const std::size_t klammer = rest.find('(');
  if (klammer == std::string::npos) return {};
  const std::size_t a = rest.find('\'', klammer + 1);
  if (a == std::string::npos) return {};
  const std::size_t b = rest.find('\'', a + 1);
  if (b == std::string::npos) return {};
  return rest.substr(a + 1, b - a - 1);
}

struct TImportpfad {
  std::string Name;      // as the messages show it
  bool Windows = false;  // a name with a drive letter: no such file here
};

// A name without ":" is relative to the open project's folder (or the program folder), also
// when it starts with "\"; one starting with "/" is absolute.
TImportpfad ImportpfadVon(const std::string& name) {
  if (name.find(':') != std::string::npos) return {name, true};
  if (!name.empty() && name[0] == '/') return {name, false};
  const std::string projekt = Messumgebung.Projektpfad ? Messumgebung.Projektpfad() : "";
  const std::string ordner = projekt.empty() ? Programmverzeichnis : files::folderOf(projekt);
  const std::string relativ = !name.empty() && name[0] == '\\' ? name : "\\" + name;
  return {files::toNative(ordner + relativ), false};
}

// The lines of a readable regular file (CP1252; lines end at CR LF, LF or CR); nullopt when
// there is none: a folder, a missing or an unreadable file.
std::optional<std::vector<std::string>> ImportdateiLesen(const TImportpfad& pfad) {
  if (pfad.Windows) return std::nullopt;
  const auto gefunden = files::resolveExisting(pfad.Name);
  std::error_code fehler;
  if (!gefunden || !std::filesystem::is_regular_file(*gefunden, fehler)) return std::nullopt;
  const auto bytes = files::readFile(*gefunden);
  if (!bytes) return std::nullopt;
  std::vector<std::string> zeilen;
  std::size_t pos = 0;
  while (pos < bytes->size()) {
    std::size_t ende = bytes->find_first_of("\r\n", pos);
    if (ende == std::string::npos) ende = bytes->size();
    zeilen.push_back(platform::cp1252::toUtf8(std::string_view(*bytes).substr(pos, ende - pos)));
    if (ende + 1 < bytes->size() && (*bytes)[ende] == '\r' && (*bytes)[ende + 1] == '\n') ++ende;
    pos = ende + 1;
  }
  return zeilen;
}

void ImportAblageWaehlen(TImportAblagen& s, int ablage) {
  AblageAuswaehlen(s, ablage, ImportZustand == 1);
}

void ImportAblagenLeeren() {
  for (TImportAblagen& s : ImportAblagen) {
    s.Auswahl = 0;
    for (auto& a : s.Ablagen) a.Leeren();
  }
}

}  // namespace

bool ImportScan(int modus) {
  ImportZustand = 0;
  const std::int32_t alteSpalten = ImportSpalten;
  if (modus == 0) ImportSpalten = 0;
  for (const std::string& rest : Fundstellen("IMPORT")) {
    const TImportpfad pfad = ImportpfadVon(ImportnameAus(rest));
    if (ImportZustand == 1) {
      ImportZustand = 0;
      FehlerBeiVorbereitung(
          "Es wurde schon eine Meßdaten-Import-Datei angegeben. Bitte überprüfen!");
      return false;
    }
    for (TImportAblagen& s : ImportAblagen) {
      s.Auswahl = 0;
      for (auto& a : s.Ablagen) a.Leseposition = 0;
    }
    auto zeilen = ImportdateiLesen(pfad);
    if (!zeilen) {
      if (modus != 0) {
        ImportZustand = 2;
        continue;
      }
      // The start is refused: the recorded stores stay the project's, with their columns.
      ImportSpalten = alteSpalten;
      FehlerBeiVorbereitung("Die Meßdaten-Import-Datei \"" + pfad.Name +
                            "\" konnte nicht gefunden werden. Bitte überprüfen!");
      return false;
    }
    ImportZustand = 1;
    ImportZeilenliste = std::move(*zeilen);
    ImportZeile = 0;
    const std::string_view erste =
        ImportZeilenliste.empty() ? std::string_view() : ImportZeilenliste.front();
    ImportTrenner = erste.find(';') != std::string_view::npos ? ";" : ",";
    const std::size_t spalten =
        1 + static_cast<std::size_t>(std::count(erste.begin(), erste.end(), ImportTrenner[0]));
    if (spalten > static_cast<std::size_t>(kImportspaltenMax)) {
      ImportZeilenliste.clear();
      ImportZustand = 0;
      ImportSpalten = alteSpalten;
      FehlerBeiVorbereitung("Die Meßdaten-Import-Datei \"" + pfad.Name +
                            "\" hat zu viele Spalten (" + std::to_string(spalten) +
                            " bei maximal " + std::to_string(kImportspaltenMax) +
                            " erlaubten Spalten). Bitte überprüfen!");
      return false;
    }
    const auto neueSpalten = static_cast<std::int32_t>(spalten);
    if (alteSpalten != 0 && neueSpalten != alteSpalten) {
      const bool ok =
          !Messumgebung.Rueckfrage ||
          Messumgebung.Rueckfrage("Die Spaltenanzahl der Meßdaten-Import-Datei \"" + pfad.Name +
                                  "\" hat sich von " + std::to_string(alteSpalten) + " auf " +
                                  std::to_string(neueSpalten) +
                                  " Spalten geändert. Deswegen müssen alle Ablagen gelöscht "
                                  "werden.");
      if (!ok) {
        ImportSpalten = alteSpalten;
        ImportZeilenliste.clear();
        ImportZustand = 0;
        if (Messumgebung.ProgrammeditorOeffnen) Messumgebung.ProgrammeditorOeffnen();
        return false;
      }
      ImportAblagenLeeren();
    }
    ImportSpalten = neueSpalten;
  }
  return true;
}

void ImportAblageVorbereiten(int ablage) {
  if (ImportZustand == 0) {
    FehlerImAblauf(
        "Für die Meßdaten-Import-Datei soll eine Ablage ausgewählt werden, obwohl sie nicht "
        "geladen wurde! Bitte überprüfen.");
    return;
  }
  ablage = std::clamp(ablage, 1, 8);
  const int spalten = std::clamp(ImportSpalten, 0, kImportspaltenMax);
  for (int c = 1; c <= spalten; ++c)
    ImportAblageWaehlen(ImportAblagen[static_cast<std::size_t>(c)], ablage);
}

void ImportZeileWeiterschalten(int wert) {
  if (wert == ImportZaehler)
    ++ImportZeile;
  else
    ++ImportZaehler;
}

void ImportMesswertSenden(int spalte) {
  if (KernFenster == 0) return;
  spalte = std::clamp(spalte, 1, kImportspaltenMax);
  if (ImportZustand == 0) {
    FehlerImAblauf(
        "Aus der Meßdaten-Import-Datei soll ein Meßwert eingelesen werden, obwohl sie nicht "
        "geladen wurde! Bitte überprüfen.");
    return;
  }
  if (spalte > ImportSpalten) {
    FehlerImAblauf("Aus der Meßdaten-Import-Datei soll ein Meßwert von Spalte " +
                   std::to_string(spalte) + " eingelesen werden, obwohl diese Datei nur " +
                   std::to_string(ImportSpalten) + " Spalten hat! Bitte überprüfen.");
    return;
  }
  TImportAblagen& s = ImportAblagen[static_cast<std::size_t>(spalte)];
  if (s.Auswahl == 0) ImportAblageWaehlen(s, 1);
  auto& a = s.Ablagen[s.Auswahl];
  Real48 wert;
  if (ImportZustand == 1) {
    if (ImportZeile >= 0 && static_cast<std::size_t>(ImportZeile) < ImportZeilenliste.size()) {
      const std::string& zeile = ImportZeilenliste[static_cast<std::size_t>(ImportZeile)];
      wert = Real48::fromDouble(TextAlsZahl(TextFeld(ImportTrenner, zeile, spalte)));
    }
    a.Ablegen(wert);
  } else {
    wert = a.Wiedergeben();
  }
  Antworten(wm_kern_getimportvalue_receive, wert.wParam(), static_cast<msg::LPARAM>(wert.lParam()));
}

void ImportZuruecksetzen() {
  ImportZeilenliste.clear();
  ImportZaehler = 0;
  ImportZeile = 0;
  ImportSpalten = 0;
  ImportZustand = 0;
  ImportAblagenLeeren();
}

void resetMessimport() {
  ImportZuruecksetzen();
  ImportTrenner = ",";
}

}  // namespace qubra
