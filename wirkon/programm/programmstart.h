// The program block of wirkon: the application's title and services, the forms created once
// each in their fixed order, the settings read at the start and written at the end, the check
// of the document type, and the document named on the command line.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/registry.h"
#include "wirkon/generator/kp_erzeuger.h"
#include "wirkon/programm/dateityp.h"
#include "wirkon/programm/einstellungen.h"
#include "wirkon/programm/uebergabe.h"

namespace wirkon::boxes {
class TBoxDiag;
}
namespace wirkon::dialoge {
class TKonstantenbearbeiten;
}
namespace wirkon::editor {
class TEditordatei;
class TEditorfenster;
}  // namespace wirkon::editor
namespace wirkon::generator {
class TKPOptionenDialog;
class TKonsistenzDialog;
class TKPErzeugtDialog;
class TTextfenster;
}  // namespace wirkon::generator

class QAction;
class QMdiSubWindow;
class QWidget;

namespace wirkon::programm {

class TExpertenDialg;
class THauptfenster;
class TQOptDia;
class TQubraVerbindung;

struct TStartwerte {
  std::string Programmordner;          // the executable's folder, links resolved, without "/"
  std::string Programmdatei;           // the executable itself
  std::vector<std::string> Argumente;  // the command line after the program's name
  // The registry at its usual place; read and written only when its folder is safe
  // (RegistrierungWaehlen), else the private one.
  std::string Registrierung = platform::files::Registry::defaultPath();
};

class TProgramm {
 public:
  // Creates every form in its order; needs the application object.
  explicit TProgramm(TStartwerte start);
  ~TProgramm();
  TProgramm(const TProgramm&) = delete;
  TProgramm& operator=(const TProgramm&) = delete;

  // Program end: the registry value and the INI file; on a failure the box. False then.
  bool EinstellungenSichern();

  // The text window's lines become the target of the next generation.
  void TextfensterZuordnen();
  // Show the editor window or the text window (menus "&Editor" and "&Anzeigen").
  void EditorZeigen();
  void TextfensterZeigen();

  // The editor's document: its name, folder, dates, options and keywords, and the settings
  // that the document commands keep.
  editor::TEditordatei& Datei() const;

  // The exchange paths from the exchange folder in use (GenutzterAustauschordner), which is held
  // from here on; qubra's temp folder is made when it is the folder and does not exist yet.
  void AustauschpfadeSetzen();
  // Before each hand-over: the held exchange folder is still what its path leads to, and no
  // other user can change it; otherwise qubra's choice takes its place. A folder that was not
  // there at the choice is chosen anew.
  void AustauschordnerSichern();

  const TStartwerte& Start() const { return start_; }
  TEinstellungen Einstellungen;
  platform::files::Registry Registrierung;  // as chosen when the editor window is created
  TDateitypEintraege Dateityp;
  generator::TKP_Erzeuger Erzeuger;
  TAustauschpfade Austauschpfade;
  platform::files::HeldFolder GehaltenerAustauschordner;
  // The forms by caption (or class where they have none), in the order they were created.
  std::vector<QString> Formen;

  THauptfenster* Hauptfenster = nullptr;
  std::unique_ptr<generator::TKPOptionenDialog> KPOptionenDialog;
  std::unique_ptr<generator::TKonsistenzDialog> KonsistenzDialog;
  std::unique_ptr<generator::TKPErzeugtDialog> KPErzeugtDialog;
  generator::TTextfenster* Textfenster = nullptr;
  QMdiSubWindow* TextfensterRahmen = nullptr;
  editor::TEditorfenster* Editorfenster = nullptr;
  QMdiSubWindow* EditorRahmen = nullptr;
  std::unique_ptr<boxes::TBoxDiag> RahmenDialog;
  std::unique_ptr<TQOptDia> QOptDia;
  std::unique_ptr<dialoge::TKonstantenbearbeiten> Konstantenbearbeiten;
  std::unique_ptr<TExpertenDialg> ExpertenDialog;
  // "abwärtskomartibel speichern" of the expert dialog; nothing else reads it.
  bool AbwaertskompatibelSpeichern = false;
  std::unique_ptr<TQubraVerbindung> Verbindung;
  std::unique_ptr<TUebergabe> Uebergabe;
  // The link's menu items of the editor window: "&Kernprogramm" and "&Optionen" / "QUBRA".
  QAction* AktErzeugen = nullptr;
  QAction* AktErzeugenInfo = nullptr;
  QAction* AktAufruf = nullptr;
  QAction* AktAnzeigen = nullptr;
  QAction* AktQubraOptionen = nullptr;
  // Where the next generation writes (the text window once assigned).
  generator::TTextfenster* Ausgabeziel = nullptr;

 private:
  void EditorfensterErstellen(std::string kommandozeilendatei);
  void DokumentAnbinden();
  void MenueAnbinden();
  void Erstellt(QWidget* form);
  TStartwerte start_;
  std::unique_ptr<THauptfenster> hauptfenster_;
};

// The caption of the boxes: the class library's by box kind.
inline const QString kFehlerTitel = QStringLiteral("Fehler");
inline const QString kInformationTitel = QStringLiteral("Information");

// The whole program: application, forms, message loop, settings at the end.
int WirkonProgramm(int argc, char** argv);

}  // namespace wirkon::programm
