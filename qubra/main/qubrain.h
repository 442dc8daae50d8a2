// The main window `Tqubraform`: an MDI frame that owns the output windows, receives the core
// program's messages and runs the program's life cycle from creation to shutdown.
#pragma once

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/messages/types.h"
#include "platform/process/winexec.h"
#include "platform/text/real48.h"
#include "qubra/main/lvutils.h"
#include "qubra/main/nachrichten.h"

class QMdiArea;
class QTimer;
class QLabel;
class QSlider;
class QToolButton;

namespace platform::messages {
class NamedEvent;
}

namespace qubra {

namespace msg = platform::messages;
class TMenueleiste;
class TAusgabefensterAblauf;
namespace coreprogram {
struct Meldung;
}

// The poll of t.err is running (guards it against re-entry).
extern bool PollAktiv;

// What run control calls in the windows and devices of other units. An empty entry does
// nothing (checks pass).
struct TAblaufdienste {
  // The range limits hold no variable twice (with its own message); false stops the start.
  std::function<bool()> DoppelteVariablenPruefen;
  // The devices named in the core program are ready for the mode (own messages).
  std::function<bool(int modus)> GeraeteVorbereiten;
  std::function<void()> GeraeteSchliessen;
  // Opens the program editor (or the extension editor), which then shows editor.msg.
  std::function<void(bool erweiterung)> EditorOeffnen;
  // Opens the range-limits window, which then shows range.msg.
  std::function<void()> BereichsgrenzenOeffnen;
  // Opens the start-values window with column 4 of the row selected.
  std::function<void(int zeile)> StartwerteOeffnen;
  // Back from the immediate-start mode to the development mode.
  std::function<void()> ZumEntwicklungsModus;
  // The start dialog for the storage slots: false when cancelled.
  std::function<bool()> StartdialogZeigen;
  // Recomputes the range-limit rows marked for autoscaling from "values" and stores them.
  std::function<void()> BereichsgrenzenAutoskalieren;
  // The same on the core program's request (wm_qubra_autoskalieren): always stored.
  std::function<void()> BereichsgrenzenAutoskalierenAufAnfrage;
  // Shows or hides the element overview.
  std::function<void()> ElementuebersichtVerbergen;
};

// Arguments of the command line as the program block and the main window read them.
struct Aufruf {
  std::vector<std::string> argumente;  // without the program name
  // Whether some argument equals the switch, compared without case.
  bool hat(std::string_view schalter) const;
  // The project: the first argument that is no known switch; empty when none.
  std::string projekt() const;
};
extern Aufruf Aufrufparameter;

// The run-start event of the program block, signalled at every activation of the main window.
extern platform::messages::NamedEvent* StartEreignis;

class Tqubraform : public QMainWindow {
 public:
  Tqubraform();
  ~Tqubraform() override;

  // The window's handle in the message transport.
  msg::HWND Handle() const { return handle_; }

  // Life cycle (run by the constructor, activation, closing and destruction).
  void FormCreate();
  void FormActivate();
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();
  void mbeendenClick();

  void TempdateienLoeschen();
  // Prepares the temp folder for compiling (runtime libraries, compiler driver, command files);
  // at creation and by the open and new-project commands.
  void TempverzeichnisVorbereiten();
  void AlleFensterSchliessen();
  static void DateiAnlegen(const std::string& name);

  // Message methods. The element commands, keys, stamping, input
  // commits and autoscaling join them with the windows they act on.
  void WMProjektLaden();
  void WMGetdata();
  void WMStartmess(msg::WPARAM kernfenster);
  void WMEndmess();
  void WMAblaufbuttonBlinken(msg::WPARAM wParam, msg::LPARAM lParam);
  void WMCleargraf();
  void WMRschieber(msg::WPARAM schieber);
  void WMNeugraf();
  void WMMesswertAnfrage(msg::UINT message, msg::WPARAM wParam, msg::LPARAM lParam);
  void WMPiepenPause();
  void WMAutoskalieren();
  // Sends a reply that carries a six-byte real to the core program.
  void RealAntwortSenden(msg::UINT message, platform::Real48 wert);


  // Run control (qubrain_ablauf.cpp).
  void mstart_originalClick() { Starten(0); }
  void mstart_modellClick() { Starten(1); }
  void mstart_reproduktionClick() { Starten(2); }
  void Starten(int modus);
  void mErneutstartenClick();
  void boriginalClick() { ModusknopfClick(0); }
  void breproduktionClick() { ModusknopfClick(2); }
  void bmodellClick() { ModusknopfClick(1); }
  void bstopClick();
  void bstartClick();
  void bpauseClick();
  void beinzelschrittClick();
  void sgeschwindigkeitChange();
  void blinktimerTimer();
  bool Schnellstart(int modus, bool& dateienBereit);
  bool CompilerergebnisAuswerten();
  void EingabenUebernehmen();
  bool KernEndenFragen();
  void ElementlisteSchreiben();
  void SchieberNamenLesen();
  bool SchieberPruefen();
  void SchieberFreigeben(bool laufknopfUnten);
  void StartknopfPruefen();
  void AblaufanzeigeSetzen(bool wert);
  // The start poll of t.err (Timer, every 50 ms).
  void TimerTimer();
  // State of a run-control button as the menu state holds it.
  bool KnopfUnten(const char* name) const;
  void KnopfSetzen(const char* name, bool unten);
  void KnopfFreigeben(const char* name, bool frei);
  // The output windows that take part in runs, in list order.
  std::vector<TAusgabefensterAblauf*> AblaufFenster() const;
  TAblaufdienste Ablaufdienste;
  // Exact floating-point error handling of the core program (program settings).
  bool GenaueFehlerbehandlung = true;

  // Menu bar for the kind of the active child window, and the item states (menueleiste.cpp).
  void MenueleisteAufbauen(std::uint8_t art);
  void UpdateMenuItems(QObject* sender = nullptr);
  TMenueleiste* Menueleiste = nullptr;

  // Fields of the form.
  TObjektliste AusgabefensterListe;  // holds windows it does not own
  std::int32_t AktivesAusgabefenster = -1;
  std::int32_t AktuellesAusgabefenster = -1;
  bool Bildzwischenspeicher = true;
  std::uint16_t Zwischenablageformat = 0;
  msg::HWND WirkonFenster = 0;
  std::string Modusname;
  std::string Projektdateiname;
  std::string Projektpfad;
  std::array<std::string, 6> LetzteDateien;  // 1..5 recent projects, 0 the project to open next
  int LetzteDateienAnzahl = 0;
  std::string Projektverzeichnis;
  QWidget* Bereichsgrenzenfenster = nullptr;
  QWidget* Startwertefenster = nullptr;
  QWidget* Editorfenster = nullptr;
  QWidget* Erweiterungsfenster = nullptr;
  bool ObenRechts = false;
  bool Entwicklungsmodus = true;
  std::uint8_t Fensterart = 1;
  bool GitterAnzeigen = false;
  std::uint8_t Sofortstartmodus = 255;
  bool MitWirkungsgefuege = false;
  std::uint8_t WasZuerstLaden = 0;
  TFarbe Elementnamenfarbe = 65280;
  TFarbe Markenfarbe = 16776960;
  bool BefehlslisteOffen = false;
  bool ZeigeBefehle = true;
  bool ZeigeMessbefehle = false;
  bool ZeigeVariablen = true;
  std::int32_t CursorProgramm = 0;
  std::int32_t CursorInitialisierung = 0;
  std::int32_t CursorAusgabe = 0;
  TObjektliste Elementablage;
  bool ProjektFrischGeladen = false;
  std::uint8_t Auswahlmodus = 0;
  QWidget* Ausschneidefenster = nullptr;
  TObjektliste* Ausschneideliste = nullptr;
  bool KernLaeuft = false;
  bool StartAbgebrochen = false;
  std::int32_t Startzaehler = 0;
  bool Blinkphase = false;
  // The glyph resource the run-control button shows ("ABLAUF_NORMAL" or "ABLAUF_WARTEN").
  std::string Ablaufbild = "ABLAUF_NORMAL";
  QToolButton* bstart = nullptr;
  QToolButton* bpause = nullptr;
  QToolButton* beinzelschritt = nullptr;
  QToolButton* bstop = nullptr;
  QToolButton* boriginal = nullptr;
  QToolButton* breproduktion = nullptr;
  QToolButton* bmodell = nullptr;
  QToolButton* berneutstarten = nullptr;
  QSlider* sgeschwindigkeit = nullptr;
  QLabel* lfaktor = nullptr;
  QLabel* lgeschwindigkeit = nullptr;
  QTimer* StopTimer = nullptr;
  QTimer* blinktimer = nullptr;
  // The kern.exe this window started (none when it was started elsewhere).
  std::optional<platform::process::Process> KernProzess;
  bool ErsteAktivierungErledigt = false;
  platform::Real48 Geschwindigkeitsfaktor = platform::Real48::fromDouble(1.0);
  // The project a hand-over asked for, whether it was opened or not (the open command reads
  // LetzteDateien[0]).
  std::string ZuletztUebergebenesProjekt;
  // Filled by the project-file commands: saving the open project, and opening a project by name.
  std::function<bool()> ProjektSpeichern;
  std::function<void(const std::string&)> ProjektOeffnen;
  // Filled by the device layer: saves the serial measured data before the temp folder is
  // cleaned up.
  std::function<void()> SerielleMessdatenSichern;

  QMdiArea* mdiArea() const { return mdi_; }
  QTimer* Timer() const { return timer_; }
  QLabel* Statuszeile(int panel) const;

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  msg::LRESULT Fensterprozedur(msg::UINT message, msg::WPARAM wParam, msg::LPARAM lParam);
  bool WerteDateiFehlerGemeldet = false;
  void KernprogrammBeenden();
  void AblaufsteuerungAufbauen();
  void ModusknopfClick(int modus);
  // Starts kern.exe hidden with the command line of the mode; true when it started.
  bool KernExeStarten(int modus);
  // Sends the stop to the core program; a core program that does not take it within the
  // fallback time is ended, so the main window never waits on it for longer.
  void SofortBeendenSenden();
  // Sends the stop and waits until the run has ended (at most the fallback time).
  void LaufendenKernBeenden();
  void ProzessPruefen();
  void GeneratormeldungZeigen(const coreprogram::Meldung& meldung);
  // Sends to the core program, waiting at most the fallback time; false when it did not answer.
  bool KernSenden(msg::UINT nachricht, msg::WPARAM w = 0);
  // As above to `ziel`; a core program of ours that does not answer in time is ended.
  void SendenMitFrist(msg::HWND ziel, msg::UINT nachricht);
  bool kompilierungGestartet_ = false;
  bool endeBehandelt_ = false;
  QTimer* prozesswaechter_ = nullptr;
  void ProjektOeffnenAusUebergabe(const std::string& pfad, bool mitWirkon);

  msg::HWND handle_ = 0;
  QMdiArea* mdi_ = nullptr;
  QTimer* timer_ = nullptr;
  std::vector<QLabel*> panels_;
  bool zerstoert_ = false;
  bool schliessenErlaubt_ = false;
};

// The main window of this process (nullptr before it is created and after it is destroyed).
Tqubraform* qubraform();

}  // namespace qubra
