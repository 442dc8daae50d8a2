/*
 * Starts the project's companion document or video clip. ProjektdokumentStarten builds file names
 * from the project path and each kind's two extensions and tries them in order through the
 * TDokumentdienste callbacks. It offers a file the user picks only when neither file exists.
 * Dokumentdienste fills those callbacks from the desktop and the main window.
 * DokumentbefehleVerbinden wires four menu actions to them and reads the project path each time
 * one is triggered.
 */
#include "qubra/main/projektdokument.h"

#include <QAction>
#include <QStringList>

#include "platform/desktop/shellopen.h"
#include "platform/files/paths.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"

namespace qubra {

namespace files = platform::files;

// Tried as .htm, then .wri; the filter is "description|pattern" pairs, which Dialogfilter reads.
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

// An empty path is returned unchanged rather than passed to DateinameVorschlag.
std::string Dokumentbasis(const std::string& projektpfad) {
  return projektpfad.empty() ? projektpfad : DateinameVorschlag(projektpfad, "");
}

namespace {

// The start code of one file: unchanged when the file is missing or its type has no
// application.
unsigned DokumentdateiStarten(const std::string& datei, const TDokumentdienste& d,
                              unsigned bisher) {
  // A missing file, or a missing Programm or Ausfuehren callback, returns `bisher`, so the
  // caller's earlier code still decides.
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
  // Codes below 32 count as failure. If the first file does not start (for example, a missing .htm
  // leaves 0), the second extension is tried.
  unsigned r = DokumentdateiStarten(basis + art.endungen[0], d, 0);
  if (r < 32) r = DokumentdateiStarten(basis + art.endungen[1], d, r);
  // The dialog is offered only when neither file exists. A file that exists but does not start
  // goes straight to the error box.
  if (r < 32 && !files::existsIgnoreCase(basis + art.endungen[0]) &&
      !files::existsIgnoreCase(basis + art.endungen[1])) {
    const std::optional<std::string> wahl = d.Oeffnen ? d.Oeffnen(art) : std::nullopt;
    // A cancelled dialog sets 32, which passes the error check below, so cancelling shows no box.
    r = wahl ? DokumentdateiStarten(*wahl, d, r) : 32;
  }
  if (r < 32 && d.Fehler) d.Fehler(art.fehler);
}

namespace {

// "Text (*.txt)|*.txt|..." as Qt writes it: the descriptions, which carry their patterns.
QString Dialogfilter(const char* filter) {
  // Only the even-indexed parts are kept. For Projektinfo this gives "HTML-Informationsdatei
  // (*.htm);;Write-Informationsdatei (*.wri);;Alle Dateien (*.*)".
  const QStringList teile = QString::fromUtf8(filter).split(QLatin1Char('|'));
  QStringList beschreibungen;
  for (qsizetype i = 0; i < teile.size(); i += 2) beschreibungen << teile[i];
  return beschreibungen.join(QStringLiteral(";;"));
}

}  // namespace

TDokumentdienste Dokumentdienste(Tqubraform& form) {
  TDokumentdienste d;
  d.Programm = [](const std::string& datei) { return platform::desktop::findExecutable(datei); };
  // The program that Programm finds is ignored here. It only decides, in DokumentdateiStarten,
  // whether the file is opened at all.
  d.Ausfuehren = [](const std::string&, const std::string& datei) {
    return platform::desktop::openWithDefault(datei);
  };
  d.Oeffnen = [&form](const TDokumentart& art) -> std::optional<std::string> {
    platform::ui::OpenFileCall aufruf;
    aufruf.caption = QString::fromUtf8(art.titel);
    aufruf.filter = Dialogfilter(art.filter);
    aufruf.initialFile = QString::fromStdString(files::join(form.Projektverzeichnis, art.muster));
    const std::optional<QString> wahl = platform::ui::openFileDialog(&form, aufruf);
    if (!wahl) return std::nullopt;
    return wahl->toStdString();
  };
  d.Fehler = [&form](const std::string& text) {
    platform::ui::errorBox(&form, QString::fromStdString(Programmtitel),
                           QString::fromStdString(text));
  };
  return d;
}

void DokumentbefehleVerbinden(Tqubraform& form) {
  if (!form.Menueleiste) return;
  const std::pair<const char*, const TDokumentart*> punkte[] = {
      {"mProjektInfostarten", &Projektinfo},
      {"mProjektInfostarten_runtime", &Projektinfo},
      {"mVideoclipstarten", &Videoclip},
      {"mVideoclipstarten_runtime", &Videoclip},
  };
  for (const auto& [name, art] : punkte)
    if (QAction* a = form.Menueleiste->Aktion(name))
      QObject::connect(a, &QAction::triggered, &form, [&form, art = art] {
        ProjektdokumentStarten(*art, form.Projektpfad, Dokumentdienste(form));
      });
}

}  // namespace qubra
