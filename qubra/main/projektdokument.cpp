#include "qubra/main/projektdokument.h"

#include "platform/files/paths.h"

namespace qubra {

namespace files = platform::files;

const TDokumentart Projektinfo = {
    "Projekt-Info starten",
    "HTML-Informationsdatei (*.htm)|*.htm|Write-Informationsdatei (*.wri)|*.wri|Alle Dateien "
    "(*.*)|*.*",
    "*.htm",
    {".htm", ".wri"},
    "Es ist ein Fehler beim Laden der Informationsdatei aufgetreten!"};

const TDokumentart Videoclip = {
    "Videoclip starten",
    "MOV-Video (*.mov)|*.mov|AVI-Video (*.avi)|*.avi|Alle Dateien (*.*)|*.*",
    "*.mov",
    {".mov", ".avi"},
    "Es ist ein Fehler beim Laden des Videos aufgetreten!"};

std::string Dokumentbasis(const std::string& projektpfad) {
  const std::string name = files::nameOf(projektpfad);
  const auto punkt = name.find('.');
  if (punkt == std::string::npos) return projektpfad;
  return projektpfad.substr(0, projektpfad.size() - name.size() + punkt);
}

namespace {

// The start code of one file: unchanged when the file is missing or its type has no
// application.
unsigned DokumentdateiStarten(const std::string& datei, const TDokumentdienste& d,
                              unsigned bisher) {
  if (!files::existsIgnoreCase(datei)) return bisher;
  const std::string programm = d.Programm ? d.Programm(datei) : std::string();
  if (programm.empty() || !d.Ausfuehren) return bisher;
  return d.Ausfuehren(programm, files::resolveExisting(datei).value_or(datei));
}

}  // namespace

void ProjektdokumentStarten(const TDokumentart& art, const std::string& projektpfad,
                            const TDokumentdienste& d) {
  if (projektpfad.empty()) return;
  const std::string basis = Dokumentbasis(projektpfad);
  unsigned r = DokumentdateiStarten(basis + art.endungen[0], d, 0);
  if (r < 32) r = DokumentdateiStarten(basis + art.endungen[1], d, r);
  if (r < 32 && !files::existsIgnoreCase(basis + art.endungen[0]) &&
      !files::existsIgnoreCase(basis + art.endungen[1])) {
    const std::optional<std::string> wahl = d.Oeffnen ? d.Oeffnen(art) : std::nullopt;
    r = wahl ? DokumentdateiStarten(*wahl, d, r) : 32;
  }
  if (r < 32 && d.Fehler) d.Fehler(art.fehler);
}

}  // namespace qubra
