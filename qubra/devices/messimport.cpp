#include "qubra/devices/messimport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/files/openfile.h"
#include "platform/files/paths.h"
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
TImportzeilen ImportZeilenliste;

void TImportzeilen::clear() {
  std::string().swap(text_);
  std::vector<Block>().swap(bloecke_);
  anzahl_ = 0;
}

std::size_t TImportzeilen::Speicherbedarf() const {
  return text_.capacity() + bloecke_.size() * kBlockzeilen * sizeof(std::uint32_t) +
         bloecke_.capacity() * sizeof(Block);
}

bool TImportzeilen::ZeileBeenden(std::size_t grenze) {
  if (anzahl_ % kBlockzeilen == 0) {
    // The index grows by doubling, in steps of our own, so that its size is known beforehand.
    const std::size_t index = bloecke_.size() < bloecke_.capacity()
                                  ? bloecke_.capacity()
                                  : std::max<std::size_t>(16, 2 * bloecke_.capacity());
    const std::size_t danach = text_.capacity() +
                               (bloecke_.size() + 1) * kBlockzeilen * sizeof(std::uint32_t) +
                               index * sizeof(Block);
    if (danach > grenze) return false;
    bloecke_.reserve(index);
    bloecke_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(kBlockzeilen));
  }
  bloecke_[anzahl_ / kBlockzeilen][anzahl_ % kBlockzeilen] =
      static_cast<std::uint32_t>(text_.size());
  ++anzahl_;
  return true;
}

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

// The most bytes the lines of an import file may hold: the file's size (the text's buffer) and
// the offsets of its lines. Its rows are all kept, the stores record the first 65535 of them.
constexpr std::size_t kImportbytesMax = std::size_t{256} << 20;
static_assert(kImportbytesMax < UINT32_MAX, "line offsets are 32 bits");

struct TImportdatei {
  TImportzeilen Zeilen;
  bool ZuGross = false;  // its lines would hold more than kImportbytesMax bytes
};

// Splits the bytes read piece by piece into lines (CP1252; a line ends at CR LF, LF or CR).
class TZeilenteiler {
 public:
  explicit TZeilenteiler(TImportzeilen& zeilen) : zeilen_(zeilen) {}
  // False when the lines reached the bound; they are then incomplete.
  bool Weiter(std::string_view stueck) {
    while (!stueck.empty()) {
      if (nachCr_ && stueck.front() == '\n') stueck.remove_prefix(1);
      nachCr_ = false;
      const std::size_t ende = stueck.find_first_of("\r\n");
      const std::string_view text = stueck.substr(0, ende);
      if (!text.empty()) {
        zeilen_.TextAnhaengen(text);
        begonnen_ = true;
      }
      if (ende == std::string_view::npos) return true;
      nachCr_ = stueck[ende] == '\r';
      if (!ZeileBeenden()) return false;
      stueck.remove_prefix(ende + 1);
    }
    return true;
  }
  // The file's end: a last line without a line end.
  bool Ende() { return !begonnen_ || ZeileBeenden(); }

 private:
  bool ZeileBeenden() {
    begonnen_ = false;
    return zeilen_.ZeileBeenden(kImportbytesMax);
  }

  TImportzeilen& zeilen_;
  bool begonnen_ = false;
  bool nachCr_ = false;
};

// The lines of a readable regular file, read piece by piece; nullopt when there is none: a
// folder, a missing or an unreadable file. A file over kImportbytesMax is not read; the text's
// buffer takes the file's size, and what the file gains while it is read is left out.
std::optional<TImportdatei> ImportdateiLesen(const TImportpfad& pfad) {
  if (pfad.Windows) return std::nullopt;
  const files::OpenFile offen(pfad.Name);
  if (!offen.isOpen()) return std::nullopt;
  std::optional<TImportdatei> datei;
  datei.emplace();
  const std::uint64_t groesse = offen.size();
  if (groesse > kImportbytesMax) {
    datei->ZuGross = true;
    return datei;
  }
  datei->Zeilen.reserve(static_cast<std::size_t>(groesse));
  TZeilenteiler teiler(datei->Zeilen);
  std::array<char, 65536> puffer;
  std::uint64_t gelesen = 0;
  for (;;) {
    // No more than the size seen at the open: a file that grows meanwhile is read as it was.
    const std::optional<std::size_t> n =
        gelesen == groesse ? std::optional<std::size_t>(0)
                           : offen.readAt(gelesen, puffer.data(),
                                          static_cast<std::size_t>(std::min<std::uint64_t>(
                                              puffer.size(), groesse - gelesen)));
    if (!n) return std::nullopt;
    gelesen += *n;
    const bool imRahmen =
        *n == 0 ? teiler.Ende() : teiler.Weiter(std::string_view(puffer.data(), *n));
    if (!imRahmen) {
      datei->Zeilen.clear();
      datei->ZuGross = true;
      return datei;
    }
    if (*n == 0) return datei;
  }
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
    // The lines of an earlier preparation go first: the two files are never held at once.
    ImportZeilenliste.clear();
    auto datei = ImportdateiLesen(pfad);
    if (!datei) {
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
    if (datei->ZuGross) {
      ImportSpalten = alteSpalten;
      FehlerBeiVorbereitung("Die Meßdaten-Import-Datei \"" + pfad.Name +
                            "\" ist zu groß (mehr als " +
                            std::to_string(kImportbytesMax / 1000000) +
                            " MB Dateigröße, wobei jede Zeile 4 Bytes mehr zählt). Bitte "
                            "überprüfen!");
      return false;
    }
    ImportZustand = 1;
    ImportZeilenliste = std::move(datei->Zeilen);
    ImportZeile = 0;
    const std::string_view erste =
        ImportZeilenliste.empty() ? std::string_view() : ImportZeilenliste[0];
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
      // A number is ASCII: the CP1252 field is read as it stands.
      const std::string_view zeile = ImportZeilenliste[static_cast<std::size_t>(ImportZeile)];
      wert = Real48::fromDouble(TextAlsZahl(ImportFeld(ImportTrenner[0], zeile, spalte)));
    }
    a.Ablegen(wert);
  } else {
    wert = a.Wiedergeben();
  }
  Antworten(wm_kern_getimportvalue_receive, wert.wParam(), static_cast<msg::LPARAM>(wert.lParam()));
}

std::string_view ImportFeld(char trenner, std::string_view zeile, int spalte) {
  return TextFeldBereich(std::string_view(&trenner, 1), zeile, spalte).substr(0, kImportfeldMax);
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
