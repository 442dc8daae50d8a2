// The main window `Tqubraform`: an MDI frame that owns the output windows, receives the core
// program's messages and runs the program's life cycle from creation to shutdown.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/messages/types.h"
#include "platform/process/winexec.h"
#include "platform/text/real48.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/messdienste.h"
#include "qubra/base/nachrichten.h"
#include "qubra/dialogs/einstellungsfenster.h"
#include "qubra/frame/hauptfenster.h"
#include "qubra/project/projektfenster.h"
#include "qubra/runcontrol/laufsteuerung.h"

class QMdiArea;
class QTimer;
class QLabel;
class QSlider;
class QToolButton;
class QDate;
class QKeyEvent;
class QMenu;

namespace platform::messages {
class NamedEvent;
}
namespace platform::ui {
class ModalLoopsEnd;
}

namespace qubra {

namespace msg = platform::messages;
class TMenueleiste;
class Tgedit;
class TStatusfeld;
struct TWerkzeugknopf;

// Arguments of the command line as the program block and the main window read them.
struct Aufruf {
  std::vector<std::string> argumente;  // without the program name
  // Whether some argument equals the switch, compared without case.
  bool hat(std::string_view schalter) const;
  // The project: the first argument that is no known switch; empty when none.
  std::string projekt() const;
};
extern Aufruf Aufrufparameter;

// Whether the first activation shows the splash screen: when allowed ("/S" not given), in network
// mode always, else when today is later than the last start ("Letzter_Aufruf", "dd.MM.yyyy").
bool SplashFaellig(bool netz, bool erlaubt, const std::string& letzterAufruf, const QDate& heute);

// The run-start event of the program block, signalled at every activation of the main window.
extern platform::messages::NamedEvent* StartEreignis;

class Tqubraform : public TProjektfenster, private TLauffenster, public TEinstellungsfenster {
  // The state and decisions of runs; declared first, since fields below refer into it.
  TLaufsteuerung lauf_;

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
  // Ended from outside (SIGTERM, SIGHUP): the close path without questions that nobody may be
  // there to answer, never refused; the core program is stopped, then the application quits.
  // The commands waiting to run are dropped, and so are the hand-overs of second starts that
  // wait: none opens in place of the end. Those still to come are told so (their starts take the
  // program's place once it has ended). A command under way is cut short: its dialogs are
  // cancelled and its waits end.
  void AussenBeenden();
  // The commands a close request and an end from outside wait under while run control waits;
  // apart, so that neither takes the other's place.
  static constexpr const char* kSchliessen = "Schliessen";
  static constexpr const char* kAussenBeenden = "Aussen beenden";
  // A close request or an end from outside waits to run.
  bool EndeVorgemerkt() const {
    return lauf_.Vorgemerkt(kSchliessen) || lauf_.Vorgemerkt(kAussenBeenden);
  }
  // Runs a close request or an end from outside that waited.
  void EndeNachholen(const std::function<void()>& ende);

  void TempdateienLoeschen();
  // Prepares the temp folder for compiling (runtime libraries, compiler driver, command files);
  // at creation and by the open and new-project commands.
  void TempverzeichnisVorbereiten();
  void AlleFensterSchliessen();
  static void DateiAnlegen(const std::string& name);

  // Message methods. Keys and input commits join them with the windows they act on.
  void WMProjektLaden();
  void WMGetdata();
  void WMStartmess(msg::WPARAM kernfenster) { lauf_.WMStartmess(kernfenster); }
  void WMEndmess() { lauf_.WMEndmess(); }
  void WMAblaufbuttonBlinken(msg::WPARAM wParam, msg::LPARAM lParam) {
    lauf_.WMAblaufbuttonBlinken(wParam, lParam);
  }
  void WMCleargraf();
  void WMRschieber(msg::WPARAM schieber);
  void WMNeugraf();
  // The device messages go on to the measurement services with their parameters.
  void GeraetenachrichtWeitergeben(msg::UINT message, msg::WPARAM wParam, msg::LPARAM lParam);
  void WMPiepenPause();
  void WMAutoskalieren();
  // A run-control key code (low 16 bits), from the core program or the key handler.
  void WMTaste(msg::WPARAM taste);
  // Presses OK on the open input windows: program editor, extension, start values, range limits.
  void WMEingabenBestaetigen();
  // Keys that no child window took and those an output window passes on (qubrain_ablauf.cpp):
  // during a run the run-control keys steer it, a typed CP1252 character goes to the core
  // program, and Ctrl+Shift+E on release stops the run for editing.
  void FormKeyDown(QKeyEvent* taste) override;
  void FormKeyPress(const QString& zeichen) override;
  void FormKeyUp(QKeyEvent* taste) override;
  // Line and fill colour, graph clearing, visibility and video frame of one element; a command
  // that does not fit the element ends the run after its box.
  void WMElementbefehl(msg::UINT message, msg::WPARAM wParam, msg::LPARAM lParam);
  void WMStempeln(msg::WPARAM art);
  void WMVideoIntervall(msg::LPARAM ms);
  // The model-editor link (qubrain_wirkon.cpp): registration (1126), a handed-over program
  // (1124), starting the editor and taking its program over.
  void WMWirkonFenster(msg::WPARAM fenster);
  void WMWirkonKernprogramm();
  void WirkonStarten() override;
  void WirkonUebernehmen();
  // The animation step of every output window in list order.
  void Animationsschritte();

  // Run control (qubrain_ablauf.cpp): thin entries into the run logic. The commands of the
  // controls run through its guard, so none starts inside another one's wait.
  TLaufsteuerung& Lauf() override { return lauf_; }
  void mstart_originalClick() {
    Befehl("mstart_original", [this] { lauf_.Starten(0); });
  }
  void mstart_modellClick() {
    Befehl("mstart_modell", [this] { lauf_.Starten(1); });
  }
  void mstart_reproduktionClick() {
    Befehl("mstart_reproduktion", [this] { lauf_.Starten(2); });
  }
  void Starten(int modus) { lauf_.Starten(modus); }
  // The mode switch and its two directions (qubrain_modus.cpp); the project commands call the
  // directions inside their own command.
  void mmodusClick();
  void ZumSofortstartModus() { lauf_.ZumSofortstartModus(); }
  void ZumEntwicklungsModus() { lauf_.ZumEntwicklungsModus(); }
  void mErneutstartenClick() override {
    Befehl("mErneutstarten", [this] { lauf_.mErneutstartenClick(); });
  }
  void boriginalClick() {
    Befehl("boriginal", [this] { lauf_.ModusknopfClick(0); });
  }
  void breproduktionClick() {
    Befehl("breproduktion", [this] { lauf_.ModusknopfClick(2); });
  }
  void bmodellClick() {
    Befehl("bmodell", [this] { lauf_.ModusknopfClick(1); });
  }
  void bstopClick() {
    Befehl("bstop", [this] { lauf_.bstopClick(); });
  }
  void bstartClick() {
    Befehl("bstart", [this] { lauf_.bstartClick(); });
  }
  void bpauseClick() {
    Befehl("bpause", [this] { lauf_.bpauseClick(); });
  }
  void beinzelschrittClick() {
    Befehl("beinzelschritt", [this] { lauf_.beinzelschrittClick(); });
  }
  void sgeschwindigkeitChange();
  void blinktimerTimer() { lauf_.blinktimerTimer(); }
  bool Schnellstart(int modus, bool& dateienBereit) {
    return lauf_.Schnellstart(modus, dateienBereit);
  }
  bool CompilerergebnisAuswerten() { return lauf_.CompilerergebnisAuswerten(); }
  bool EingabenUebernehmen() { return lauf_.EingabenUebernehmen(); }
  bool KernEndenFragen() { return lauf_.KernEndenFragen(); }
  void ElementlisteSchreiben() { lauf_.ElementlisteSchreiben(); }
  void SchieberNamenLesen() { lauf_.SchieberNamenLesen(); }
  bool SchieberPruefen() { return lauf_.SchieberPruefen(); }
  void SchieberFreigeben(bool laufknopfUnten) { lauf_.SchieberFreigeben(laufknopfUnten); }
  void StartknopfPruefen() { lauf_.StartknopfPruefen(); }
  void AblaufanzeigeSetzen(bool wert) { lauf_.AblaufanzeigeSetzen(wert); }
  // The start poll of t.err (Timer, every 50 ms).
  void TimerTimer() { lauf_.TimerTimer(); }
  // State of a run-control button as the menu state holds it.
  bool KnopfUnten(const char* name) const override { return lauf_.KnopfUnten(name); }
  void KnopfSetzen(const char* name, bool unten) override { lauf_.KnopfSetzen(name, unten); }
  void KnopfFreigeben(const char* name, bool frei) { lauf_.KnopfFreigeben(name, frei); }
  // The output windows that take part in runs, in list order.
  std::vector<TAusgabefensterAblauf*> AblaufFenster() const override;
  TAblaufdienste& Ablaufdienste = lauf_.Ablaufdienste;
  // Exact floating-point error handling of the core program (program settings).
  bool& GenaueFehlerbehandlung = lauf_.GenaueFehlerbehandlung;

  // Menu bar for the kind of the active child window, and the item states (qubrain_menues.cpp).
  void MenueleisteAufbauen(std::uint8_t art) override;
  void UpdateMenuItems(QObject* sender = nullptr) override;

  // Window management (qubrain_fenster.cpp): the output windows' stacking order and its
  // restoring, the tool bar's window and layer buttons with their popups, the caption.
  void mAusgabefensterReihenfolgeaendernClick();
  void mAusgabefensterReihenfolgewiederherstellenClick();
  void bAndereFensterClick();
  void bAusgabefensterVorherClick();
  void bAusgabefensterNachherClick();
  void bEbenenGruppenClick();
  void bEbenenGruppeHochClick();
  void bEbenenGruppeRunterClick();
  // Shows the output window at this list position, restored when minimised.
  void AusgabefensterGewaehlt(int tag);
  std::string Ueberschrift() const;
  void UeberschriftSetzen();
  QMenu* pmAndereFenster = nullptr;
  QMenu* pmEbenenGruppen = nullptr;
  // Every resize and move docks the window when it is set to stay top right.
  void FormResize();
  // Where a tool button's left edge stands in the main window when the whole bar is shown.
  int KnopfLinks(const char* knopf) const;
  // At the first activation: the main window waits off-screen and disabled until the splash
  // screen clears `SplashLaeuft`.
  void SplashZeigen();
  bool SplashLaeuft = false;
  // Filled by the dialogs' binding: shows the splash screen without waiting.
  std::function<void()> SplashscreenZeigen;

  // Fields of the form (those the windows share lie in THauptfenster, those of the settings block
  // and the project's path in TProjektfenster).
  std::uint16_t Zwischenablageformat = 0;
  msg::HWND WirkonFenster = 0;
  std::string& Modusname = lauf_.Modusname;
  std::array<std::string, 6> LetzteDateien;  // 1..5 recent projects, 0 the project to open next
  int LetzteDateienAnzahl = 0;
  bool ObenRechts = false;
  // Docking as the settings dialog sets it.
  bool StetsRechtsOben() const override { return ObenRechts; }
  void StetsRechtsObenSetzen(bool wert) override { ObenRechts = wert; }
  void Andocken() override;
  std::uint8_t Fensterart = 1;
  bool& KernLaeuft = lauf_.KernLaeuft;
  bool& StartAbgebrochen = lauf_.StartAbgebrochen;
  std::int32_t& Startzaehler = lauf_.Startzaehler;
  bool& Blinkphase = lauf_.Blinkphase;
  std::string& Ablaufbild = lauf_.Ablaufbild;
  QToolButton* bstart = nullptr;
  QToolButton* bpause = nullptr;
  QToolButton* beinzelschritt = nullptr;
  QToolButton* bstop = nullptr;
  QToolButton* boriginal = nullptr;
  QToolButton* breproduktion = nullptr;
  QToolButton* bmodell = nullptr;
  QToolButton* berneutstarten = nullptr;
  QLabel* lfaktor = nullptr;
  QLabel* lgeschwindigkeit = nullptr;
  QTimer* const StopTimer = lauf_.StopTimer();
  QTimer* const blinktimer = lauf_.blinktimer();
  std::optional<platform::process::Process>& KernProzess = lauf_.KernProzess;
  bool ErsteAktivierungErledigt = false;
  platform::Real48& Geschwindigkeitsfaktor = lauf_.Geschwindigkeitsfaktor;
  // The project a hand-over asked for, whether it was opened or not (the open command reads
  // LetzteDateien[0]).
  std::string ZuletztUebergebenesProjekt;
  // Filled by the project-file commands: saving the open project, and opening a project by name.
  std::function<bool()> ProjektSpeichern;
  std::function<void(const std::string&)> ProjektOeffnen;
  // Filled by the output windows' binding: the empty output window of a start without a project.
  std::function<void()> ErstesAusgabefenster;
  // Milliseconds of the clock that limits the wait for the editor's registration.
  std::function<std::int64_t()> WirkonUhr;
  // Filled by the device layer: saves the serial measured data before the temp folder is
  // cleaned up.
  std::function<void()> SerielleMessdatenSichern;
  // The measurement services the device messages reach (the device layer's, set at creation).
  TMessdienste* Messdienste = nullptr;

  QMdiArea* mdiArea() const override { return mdi_; }
  QTimer* Timer() { return lauf_.Timer(); }
  // The status line's text field (panel 0); the picture cells have no label of their own.
  QLabel* Statuszeile(int panel) const;
  TStatusfeld* Statusfeld() const { return statusfeld_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void setVisible(bool visible) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // Brings the window to the front, from minimised back to the state it had before; a modal
  // dialog or box that is open stays on top of it and takes the focus.
  void NachVorneHolen();
  msg::LRESULT Fensterprozedur(msg::UINT message, msg::WPARAM wParam, msg::LPARAM lParam);
  // The tool bar in its order, with the run-control buttons and the speed track bar amid it.
  void WerkzeugleisteAufbauen();
  void AblaufsteuerungAufbauen();
  // A tool button runs the menu item it stands for; its own state follows the menu model.
  void WerkzeugknopfClick(const TWerkzeugknopf& knopf);
  // Pops a menu up below a tool button, one pixel above its bottom edge.
  void KnopfmenueZeigen(const char* knopf, QMenu* menue);
  std::vector<Tgedit*> Ausgabefenster() const;
  // A user command of a control, through the run logic's guard.
  bool Befehl(std::string_view steuerelement, std::function<void()> aktion) {
    return lauf_.Befehl(steuerelement, std::move(aktion));
  }

  // What the run logic needs of this window (qubrain_ablauf.cpp).
  msg::HWND Hauptfenster() const override { return handle_; }
  void Freigeben(bool frei) override { setEnabled(frei); }
  bool Freigegeben() const override { return isEnabled(); }
  void Aktivieren() override { activateWindow(); }
  bool Minimiert() const override { return isMinimized(); }
  bool ImEntwicklungsmodus() const override { return Entwicklungsmodus; }
  void FrischGeladenVergessen() override { ProjektFrischGeladen = false; }
  int Geschwindigkeitsposition() const override;
  void Statustext(const std::string& text) override;
  void MenuesAktualisieren() override { UpdateMenuItems(); }
  TMenuemodell& Menuemodell() override;
  void MenuesAbgleichen() override;
  void KnopfZeigen(const std::string& name) override;
  void Hinweis(const std::string& name, const std::string& hinweis) override;
  int Meldung(const std::string& text, platform::ui::Buttons knoepfe,
              platform::ui::Icon symbol) override;
  void Warnung() override;
  TAusgabefensterAblauf* AktivesAblauffenster() const override;
  TEingabefenster* Eingabefenster(TEingabe welches) const override;
  void EntwicklungsmodusSetzen(bool entwicklung) override { Entwicklungsmodus = entwicklung; }
  void ModusZeigen() override;
  void StartwerteBearbeiten() override;

  // The measurement services: the run's preparation and end, the device messages and the error
  // paths through this window.
  void MessgeraeteAnbinden();
  // The hand-over of a second start, outside any wait of run control: `uebergabe` is what its
  // message took from the settings key.
  void ProjektUebernehmen(const std::string& uebergabe);
  // FormCloseQuery with the hand-over `uebergabe` ("N/A": none, a real close), already taken
  // from the settings key; `geoeffnet` is set once the hand-over has gone to the open command.
  // With `spaetereNehmen` (a close) a real close takes the first hand-over that waits once its
  // question is answered, into `uebergabe`.
  bool FormCloseQuery(std::string& uebergabe, bool* geoeffnet = nullptr,
                      bool spaetereNehmen = false);
  // Queues a hand-over that a message or a close took from the settings key: last, or first
  // (`alsErste`) when a close gives back the one it took; its message opens the first that waits.
  void UebergabeVormerken(const std::string& uebergabe, bool alsErste = false);
  // The first hand-over that waits, taken out; "N/A" when none does.
  std::string WartendeUebergabeNehmen();
  void ProjektOeffnenAusUebergabe(const std::string& pfad, bool mitWirkon);
  // The end from outside itself, once no command is under way.
  void AussenBeendenAusfuehren();

  msg::HWND handle_ = 0;
  QMdiArea* mdi_ = nullptr;
  TStatusfeld* statusfeld_ = nullptr;
  bool zerstoert_ = false;
  // A waiting close request or end from outside runs now.
  bool endeNachgeholt_ = false;
  // The program is being ended from outside: the close asks nothing and opens no hand-over.
  bool aussenEnde_ = false;
  // Hand-overs taken from the settings key that wait to run, in the order they came.
  std::deque<std::string> uebergaben_;
  // Cancels every modal dialog once the program is being ended from outside.
  std::unique_ptr<platform::ui::ModalLoopsEnd> modalEnde_;
};

// Connects the main window's commands that exist to their items (qubrain_menues.cpp).
void HauptfensterbefehleVerbinden(Tqubraform& form);
// The mode switch's items and the run logic's way back to the development mode
// (qubrain_modus.cpp).
void ModusbefehleVerbinden(Tqubraform& form);

// The globals of the main window's unit back to their start values (the start event and the
// main window are not owned here).
void resetQubrain();

}  // namespace qubra
