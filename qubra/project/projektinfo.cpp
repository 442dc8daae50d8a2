/*
 * Examines a project file without opening it, and searches folders for such files.
 * ProjektInfoLesen checks in turn that the path is a regular file, that header, size and type name
 * fit and that the container opens, and returns the state of the first check that fails. For a
 * project it then yields the version, some settings-block fields and, when present, the remarks
 * and preview. ProjekteSuchen walks the folders and, given search words, examines each candidate
 * through ProjektInfoLesen and keeps only those whose remarks match.
 */
#include "qubra/project/projektinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/files/folderlock.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/fenstersaetze.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"
#include "qubra/project/projektsatz.h"

namespace qubra {
namespace {

namespace e = einstellung;

// Shorter files count as having no type name.
constexpr std::int64_t kKleinsteProjektgroesse = 39 * 38;

// The container reader reports what it finds in boxes; examining a file must show none.
class StilleMeldungen {
 public:
  // Installs a handler that returns false for every report and keeps the replaced one for the
  // destructor; copying is deleted so that the old handler is put back only once.
  StilleMeldungen()
      : vorher_(DateimeldungAnzeigeSetzen([](const Dateimeldung&) { return false; })) {}
  ~StilleMeldungen() { DateimeldungAnzeigeSetzen(std::move(vorher_)); }
  StilleMeldungen(const StilleMeldungen&) = delete;
  StilleMeldungen& operator=(const StilleMeldungen&) = delete;

 private:
  DateimeldungZeigen vorher_;
};

std::string AsciiGross(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::optional<std::string> KopfLesen(const std::string& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  std::string kopf(TDateikopf::kGroesse, '\0');
  if (!f.read(kopf.data(), static_cast<std::streamsize>(kopf.size()))) return std::nullopt;
  return kopf;
}

// The remarks and, when asked for, the preview that follows them.
void BemerkungenLesen(ContainerLeser& r, const TSatz& s, bool mitVorschau, TProjektinfo& info) {
  const std::int32_t ort = s.I32(e::Bemerkungsposition);
  // A position inside the header, or one the reader cannot reach, leaves the remarks empty; the
  // result stays a valid project.
  if (ort < static_cast<std::int32_t>(TDateikopf::kGroesse) ||
      !r.PositionSetzen(static_cast<std::size_t>(ort)))
    return;
  const auto text = r.DateiLesen();
  if (r.Beschaedigt()) return;
  if (text) info.Bemerkungen = platform::cp1252::toUtf8(*text);
  if (!mitVorschau) return;
  const auto gepackt = r.DateiLesen();
  if (!gepackt) return;
  // A 32-bit picture of the largest preview with its headers; a stream that states more is
  // refused before it is unpacked, and so is a picture whose header states more pixels.
  constexpr std::uint64_t kPixel = std::uint64_t{kVorschaubreiteProjekt} * kGroessteVorschauhoehe;
  TEntpackbudget budget(kPixel * 4 + kBmpKoepfe);
  info.Vorschau = VollstaendigEntpackt(*gepackt, &budget);
  const auto masse = info.Vorschau ? BmpMasse(*info.Vorschau) : std::nullopt;
  // With 200 x 4000 pixels the limit is 3,200,000 bytes of pixels; a bitmap beyond it, or one
  // whose size cannot be read, leaves Vorschau empty.
  if (!masse || masse->Bytes() > kPixel * 4) info.Vorschau.reset();
}

}  // namespace

bool TProjektinfo::ArtVorhanden() const {
  // Any build of version 4.4 or later counts; a result that is no valid project never does.
  return Gueltig() && TSatzversion{Version, Build}.Mindestens(0, 4.4);
}

std::string ProjektinfoVersionstext(const TProjektinfo& info) {
  switch (info.Ergebnis) {
    case TProjektinfoErgebnis::KeineDatei:
      return "QUBRA-Version: Bitte eine Datei auswählen!";
    case TProjektinfoErgebnis::KeinProjekt:
      return "QUBRA-Version: Keine gültige Projekt-Datei!";
    case TProjektinfoErgebnis::Beschaedigt:
      return "QUBRA-Version: Die Projekt-Datei ist beschädigt!";
    case TProjektinfoErgebnis::Projekt:
      break;
  }
  char zahl[64];
  std::snprintf(zahl, sizeof zahl, "%.2f", info.Version);
  return std::string("QUBRA-Version: ") + zahl;
}

TProjektinfo ProjektInfoLesen(const std::string& pfad, bool mitVorschau) {
  TProjektinfo info;
  const auto echt = platform::files::resolveExisting(pfad);
  struct stat st;
  if (!echt || ::stat(echt->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return info;
  const auto kopfbytes = KopfLesen(*echt);
  if (!kopfbytes) {
    // Too short for a header, or unreadable.
    if (::access(echt->c_str(), R_OK) == 0) info.Ergebnis = TProjektinfoErgebnis::KeinProjekt;
    return info;
  }
  const TDateikopf kopf =
      TDateikopf::lesen(reinterpret_cast<const std::uint8_t*>(kopfbytes->data()));
  const std::int64_t groesse = st.st_size;
  // The prefix is checked before the size so that a foreign file counts as no project, not as
  // damaged. The exact type is compared only after the size, so another Qubra type with a wrong
  // size is reported as damaged.
  if (groesse < kKleinsteProjektgroesse || kopf.Typname.bytes().substr(0, 5) != "Qubra") {
    info.Ergebnis = TProjektinfoErgebnis::KeinProjekt;
    return info;
  }
  if (groesse != kopf.Dateigroesse) {
    info.Ergebnis = TProjektinfoErgebnis::Beschaedigt;
    return info;
  }
  if (kopf.Typname.bytes() != platform::cp1252::fromUtf8(typname::Projekt)) {
    info.Ergebnis = TProjektinfoErgebnis::KeinProjekt;
    return info;
  }
  auto inhalt = platform::files::readFile(*echt);
  if (!inhalt) return info;
  const StilleMeldungen still;
  ContainerLeser r;
  // The file may have changed since its size was taken: the reader checks again.
  if (const int c = r.DatenOeffnen(std::move(*inhalt), typname::Projekt); c != ergebnisOk) {
    info.Ergebnis = c == ergebnisBeschaedigt ? TProjektinfoErgebnis::Beschaedigt
                                             : TProjektinfoErgebnis::KeinProjekt;
    return info;
  }
  info.Ergebnis = TProjektinfoErgebnis::Projekt;
  info.Version = r.Version();
  const auto block = r.BlockLesen();
  // Without a settings block, an empty one padded to 893 bytes is read, so every field below reads
  // zero.
  const TSatz s(block.value_or(std::string_view{}), Einstellungsblockgroesse);
  info.Build = s.U16(e::Build);
  info.Sofortstartmodus = s.U8(e::Sofortstartmodus);
  info.MitWirkungsgefuege = s.U8(e::MitWirkungsgefuege) != 0;
  info.WasZuerstLaden = s.U8(e::WasZuerstLaden);
  info.BemerkungenVorhanden = TSatzversion{info.Version, info.Build}.Mindestens(11, 4.9);
  if (info.BemerkungenVorhanden) BemerkungenLesen(r, s, mitVorschau, info);
  return info;
}

std::vector<std::string> SuchwoerterTeilen(const std::string& text) {
  std::vector<std::string> woerter;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t ende = std::min(text.find(' ', i), text.size());
    // Blanks alone split: "  wurf  Ball" gives "WURF" and "BALL", and a tab stays inside a word.
    if (ende > i) woerter.push_back(AsciiGross(text.substr(i, ende - i)));
    i = ende + 1;
  }
  return woerter;
}

bool BemerkungenPassen(const std::string& bemerkungen, const std::vector<std::string>& woerter) {
  std::vector<std::string> rest = woerter;
  std::size_t i = 0;
  // Each word must occur within a single line and is removed once found. The loop stops when no
  // words are left or after the last line, which `i <= size` still reaches, so empty remarks count
  // as one empty line.
  while (!rest.empty() && i <= bemerkungen.size()) {
    const std::size_t ende = std::min(bemerkungen.find('\n', i), bemerkungen.size());
    const std::string zeile = AsciiGross(bemerkungen.substr(i, ende - i));
    std::erase_if(rest, [&](const std::string& w) { return zeile.find(w) != std::string::npos; });
    i = ende + 1;
  }
  return rest.empty();
}

namespace {

// Searches one folder and, when asked, its subfolders; false when the search was ended.
bool OrdnerDurchsuchen(const TProjektsuche& suche, const QDir& wurzel, const QDir& ordner,
                       std::vector<std::string>& treffer) {
  // A file matching several endings, such as ".prj" and ".*", is added once for each of them.
  for (const std::string& endung : suche.Endungen) {
    const QString maske = QString::fromStdString(suche.Maske + endung);
    const QStringList namen =
        ordner.entryList({maske}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : namen) {
      // Asked before each file; false ends the search here and travels up through every recursive
      // call.
      if (suche.Zwischendurch && !suche.Zwischendurch()) return false;
      // The writers' lock of a settings file in the folder is no file of the user's.
      if (platform::files::isFolderLockName(name.toStdString())) continue;
      const QString pfad = ordner.filePath(name);
      if (!suche.Woerter.empty()) {
        // Candidates are examined without their preview; files that are no valid project, carry no
        // remarks or miss a word are skipped.
        const TProjektinfo info = ProjektInfoLesen(pfad.toStdString(), false);
        if (!info.Gueltig() || !info.BemerkungenVorhanden ||
            !BemerkungenPassen(info.Bemerkungen, suche.Woerter))
          continue;
      }
      treffer.push_back(wurzel.relativeFilePath(pfad).toStdString());
    }
  }
  if (!suche.Unterordner) return true;
  // Links to folders are not followed: a link loop would never end.
  const QStringList unter = ordner.entryList(
      QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
  for (const QString& name : unter) {
    QDir u = ordner;
    if (!u.cd(name) || !u.isReadable()) continue;
    if (!OrdnerDurchsuchen(suche, wurzel, u, treffer)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ProjekteSuchen(const TProjektsuche& suche) {
  std::vector<std::string> treffer;
  const QDir wurzel(QString::fromStdString(suche.Ordner));
  if (!wurzel.exists()) return treffer;
  // An ended search still returns the hits found until then, sorted.
  OrdnerDurchsuchen(suche, wurzel, wurzel, treffer);
  std::sort(treffer.begin(), treffer.end(), [](const std::string& a, const std::string& b) {
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b),
                            Qt::CaseInsensitive) < 0;
  });
  // Removes neighbouring repeats, such as those that several matching endings add.
  treffer.erase(std::unique(treffer.begin(), treffer.end()), treffer.end());
  return treffer;
}

}  // namespace qubra
