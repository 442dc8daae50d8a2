/*
 * Carries the generated core program and its companion files from the editor to qubra through
 * files in the exchange folder. Pruefen prepares the generator and fills the consistency dialog.
 * ErzeugenUndTransfer and ErzeugenMitInformation decide from its counts whether to transfer at
 * once or to ask first. KernprogrammUebertragen writes the program text, the project copy, the
 * diagram bitmap and the start values in that order, then notifies the link. AufrufQubraProjekt
 * transfers first and then starts qubra, with the project file found beside the document when
 * there is one. Text bound for the files is converted to code page 1252 with CRLF line ends.
 */
#include "wirkon/programm/uebergabe.h"

#include <QDialog>
#include <QLabel>

#include <algorithm>
#include <filesystem>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "platform/text/cp1252.h"
#include "platform/ui/messagebox.h"
#include "wirkon/editor/diagrammbild.h"
#include "wirkon/editor/editordatei.h"
#include "wirkon/editor/editorfenster.h"
#include "wirkon/files/files.h"
#include "wirkon/generator/konsistenzdialog.h"
#include "wirkon/generator/kperzeugtdialog.h"
#include "wirkon/generator/textfenster.h"
#include "wirkon/programm/haupt.h"
#include "wirkon/programm/programmstart.h"
#include "wirkon/programm/verbindung.h"
#include "wirkon/symbols/konstant.h"
#include "wirkon/symbols/sammelgr.h"

namespace wirkon::programm {

namespace dateien = platform::files;
namespace ui = platform::ui;

namespace {

// A field of Var.tmp stays on its line: a pasted line break becomes a blank.
std::string Feld(std::string s) {
  // Both CR and LF become a blank, so "a\r\nb" turns into "a  b" and the line count of Var.tmp is
  // kept.
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return s;
}

std::string Zeile(const std::string& name, const std::string& beschreibung,
                  const std::string& wert) {
  // For example, "x", "Länge" and "3" give "x||Länge||3".
  return Feld(name) + "||" + Feld(beschreibung) + "||" + Feld(wert);
}

}  // namespace

TAustauschpfade AustauschpfadeBilden(const std::string& ordner) {
  // No folder: no paths, so that nothing is written beside the program.
  if (ordner.empty()) return {};
  return {ordner + "Wirkon.txt", ordner + "Var.tmp", ordner + "projekt_.wkn",
          ordner + "projekt_.bmp"};
}

generator::TZeilen Startwertzeilen(const generator::TKP_Erzeuger& e) {
  generator::TZeilen z;
  const auto& o = e.Optionen;
  // With start values switched off, no lines are produced, and Var.tmp is still written, empty.
  if (!o.Startwerte()) return z;
  z.push_back("dt||Zeitschritt||" + o.dt());
  z.push_back("t0||Anfangszeit||" + o.t0());
  z.push_back("tEnde||Abbruchzeit||" + o.tEnde());
  z.push_back("mdat__ablage||benutzte Ablage||" + o.Ablage());
  // The n_ausgabe line appears only when AusgabeNurAlle() is exactly 1. These fixed lines do not
  // pass through Feld.
  if (o.AusgabeNurAlle() == 1)
    z.push_back("n_ausgabe||Durchläufe ohne Ausgabe||" + o.Zeitschritte());
  for (auto* k = e.Konstantenliste.Erster; k; k = k->Nachfolger) {
    const auto* c = dynamic_cast<const symbols::TKonstante*>(k->Objekt);
    // Only constants whose value kind is waZahl are listed, with their formula as the value.
    if (c && c->Wertart == symbols::waZahl) z.push_back(Zeile(c->Name, c->Beschreibung, c->Formel));
  }
  for (auto* k = e.Sammelgroessenliste.Erster; k; k = k->Nachfolger) {
    const auto* s = dynamic_cast<const symbols::TSammelGroesse*>(k->Objekt);
    // rfind with position 0 tests for a prefix, so any collected quantity whose start value begins
    // with "Schieber(" is left out.
    if (s && s->Startwert.rfind("Schieber(", 0) != 0)
      z.push_back(Zeile(s->Name, s->Beschreibung, s->Startwert));
  }
  return z;
}

std::string AlsAustauschtext(const generator::TZeilen& zeilen) {
  std::string text;
  // Each line is converted from UTF-8 to code page 1252 and ended with CRLF.
  for (const std::string& z : zeilen) text += platform::cp1252::fromUtf8(z) + "\r\n";
  return text;
}

std::string ProjektZumDokument(const std::string& dokument) {
  // Looks in the document's folder for the document's name with the .prj extension, ignoring case.
  // For "/d/Anlage.wkn", "ANLAGE.PRJ" is accepted unless "Anlage.prj" also exists. Non-regular
  // files are skipped. The result is empty when nothing matches or the folder cannot be read.
  const std::string gesucht = dateien::nameOf(dateien::changeExtension(dokument, ".prj"));
  const std::string ordner = dateien::folderOf(dokument);
  std::error_code ec;
  std::string gefunden;
  for (const auto& e : std::filesystem::directory_iterator(ordner.empty() ? "." : ordner, ec)) {
    const std::string name = e.path().filename().string();
    if (!platform::cp1252::equalsIgnoreCase(platform::cp1252::fromUtf8(name),
                                            platform::cp1252::fromUtf8(gesucht)) ||
        !e.is_regular_file(ec))
      continue;
    // The exact spelling wins over another one.
    if (gefunden.empty() || name == gesucht) gefunden = e.path().string();
  }
  return gefunden;
}

namespace {

bool Geschrieben(bool ok, const std::string& pfad, const std::string& fehler) {
  // On failure, a box names the path and the error text. The flag is passed through unchanged.
  if (!ok)
    ui::errorBox(nullptr, kFehlerTitel,
                 QStringLiteral("Datei %1 kann nicht erstellt werden (%2).")
                     .arg(QString::fromStdString(pfad), QString::fromStdString(fehler)));
  return ok;
}

}  // namespace

bool TUebergabe::Schreiben(const std::string& pfad, const std::string& inhalt) {
  std::string fehler;
  // The whole content goes through an atomic write.
  return Geschrieben(dateien::writeFileAtomic(pfad, inhalt, &fehler), pfad, fehler);
}

void TUebergabe::ProjektdateiSchreiben(const std::string& pfad) {
  files::TWKN_File schreiber;
  // ProjektSchreiber is optional; when it is unset, the writer's own file sink is used.
  if (ProjektSchreiber) schreiber.setFileSinkFactory(ProjektSchreiber);
  schreiber.Vorbereiten(pfad, 5);
  // The exchange copy carries no frames (nor author and description).
  p_.Datei().Schreiben(schreiber, false);
  const QString text = [&] {
    // Only the three listed statuses produce a box; any other status is silent. Failures here do
    // not stop the transfer.
    switch (schreiber.Status()) {
      case files::dsNichtAngelegt:
        return QStringLiteral(
            "Fehler beim Anlegen der temporären .WKN-Datei; möglicherweise ist der Pfad in "
            "dastemporäre Verzeichnis falsch gesetzt oder der Datenträger schreibgeschützt!");
      case files::dsSchreibfehler:
        return QStringLiteral(
            "Fehler beim Schreiben der temporären .WKN-Datei; möglicherweise ist auf dem "
            "Datenträgerkein freier Platz mehr vorhanden oder Pfad zu dem temporären Verzeichnis "
            "falsch gesetzt!");
      case files::dsVersionNichtSchreibbar:
        return QStringLiteral(
            "Interner Fehler (Dateien dieser Versionsnummer können nicht geschrieben werden).");
      default:
        return QString();
    }
  }();
  if (!text.isEmpty()) ui::errorBox(nullptr, kFehlerTitel, text);
}

void TUebergabe::Neuzeichnen() {
  p_.Editorfenster->Logik().Neuzeichnen();
  p_.Editorfenster->Anzeigen();
}

// The program text is written first, and a failure there stops everything. The project copy is
// then written, and the bitmap after it. The editor is redrawn in any case. Start values follow
// only when the bitmap was written, and qubra is notified only when every file except the project
// copy succeeded.
bool TUebergabe::KernprogrammUebertragen() {
  // The held folder is checked first, so the paths used below lead to it.
  p_.AustauschordnerSichern();
  generator::TZeilen zeilen;
  p_.Erzeuger.Erzeugen(zeilen);
  if (p_.Ausgabeziel) p_.Ausgabeziel->ZeilenSetzen(zeilen);
  if (!Schreiben(p_.Austauschpfade.Kernprogramm, AlsAustauschtext(zeilen))) return false;
  ProjektdateiSchreiben(p_.Austauschpfade.Projekt);
  std::string fehler;
  const auto& logik = p_.Editorfenster->Logik();
  const bool bild =
      Geschrieben(editor::BitmapSchreiben(editor::Diagrammbild(*logik.Diagramm, logik.Bild.image()),
                                          p_.Austauschpfade.Bild, &fehler),
                  p_.Austauschpfade.Bild, fehler);
  Neuzeichnen();
  if (!bild) return false;
  if (!Schreiben(p_.Austauschpfade.Startwerte, AlsAustauschtext(Startwertzeilen(p_.Erzeuger))))
    return false;
  p_.Verbindung->KernprogrammMelden();
  return true;
}

void TUebergabe::Pruefen(bool mitInformation) {
  auto& d = *p_.KonsistenzDialog;
  p_.Erzeuger.Vorbereiten(*p_.Editorfenster->Logik().Diagramm, p_.Datei().Optionen);
  d.Uebernehmen(p_.Erzeuger);
  const bool fehlerfrei = p_.Erzeuger.Syntaxfehler == 0 && p_.Erzeuger.UngueltigeSymbole == 0;
  QString urteil;
  // Erzeugbar other than 1 gives "hier nicht möglich.". Syntax errors or invalid symbols give
  // "möglich, aber ohne Gewähr.". A clean check gives "möglich." only with information, and an
  // empty label without it.
  if (p_.Erzeuger.Erzeugbar != 1)
    urteil = QStringLiteral("hier nicht möglich.");
  else if (!fehlerfrei)
    urteil = QStringLiteral("möglich, aber ohne Gewähr.");
  else if (mitInformation)
    urteil = QStringLiteral("möglich.");
  d.EKPMoeglichLabel->setText(urteil);
}

namespace {

int Zeigen(const std::function<int(QDialog&)>& seam, QDialog& d) {
  // A set DialogZeigen hook replaces the modal exec and supplies the result code.
  return seam ? seam(d) : d.exec();
}

}  // namespace

void TUebergabe::ErzeugenUndTransfer() {
  Pruefen(false);
  const auto& e = p_.Erzeuger;
  // A clean check transfers without asking. Otherwise the consistency dialog decides, and only a
  // result of 1 transfers.
  if (e.Erzeugbar == 1 && e.Syntaxfehler == 0 && e.UngueltigeSymbole == 0) {
    // qubra raises itself when it takes the program over.
    const bool gesendet = p_.Verbindung->Registriert();
    if (KernprogrammUebertragen() && !gesendet)
      ui::warningBox(nullptr, QStringLiteral("Warnung"),
                     QStringLiteral("Fehler: Es läuft keine Instanz von QUBRA! Das Kernprogramm "
                                    "wurde nicht übertragen..."));
  } else if (Zeigen(DialogZeigen, *p_.KonsistenzDialog) == 1) {
    KernprogrammUebertragen();
  }
  Neuzeichnen();
}

void TUebergabe::ErzeugenMitInformation() {
  Pruefen(true);
  // With information, the dialog is always shown. The line count dialog follows only after a
  // successful transfer.
  if (Zeigen(DialogZeigen, *p_.KonsistenzDialog) == 1 && KernprogrammUebertragen()) {
    p_.KPErzeugtDialog->Zeilenanzahl =
        p_.Ausgabeziel ? static_cast<int>(p_.Ausgabeziel->Zeilen().size()) : 0;
    Zeigen(DialogZeigen, *p_.KPErzeugtDialog);
  }
  Neuzeichnen();
}

void TUebergabe::AufrufQubraProjekt() {
  // The transfer runs first, whatever its outcome, and registration is read again afterwards.
  ErzeugenUndTransfer();
  const std::string projekt =
      ProjektZumDokument(p_.Datei().Dokumentordner + p_.Datei().Dokumentname);
  const bool vorhanden = !projekt.empty();
  const std::string qubra = dateien::join(p_.Start().Programmordner, "qubra");
  const auto starten = [&](std::vector<std::string> argumente) {
    // A set ProgrammStarten hook replaces the real process start.
    if (ProgrammStarten)
      ProgrammStarten(qubra, argumente);
    else
      platform::process::start(qubra, argumente);
  };
  // With a project, qubra is started with it and "/wirkon". Without one, qubra is started with
  // "/wirkon" only when no instance is registered.
  if (vorhanden)
    starten({projekt, "/wirkon"});
  else if (!p_.Verbindung->Registriert())
    starten({"/wirkon"});
}

}  // namespace wirkon::programm
