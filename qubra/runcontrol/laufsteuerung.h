// The state and the decisions of a run of the core program, without widgets: the mode, the
// start commands with the quick start and the poll of the compiler's report, the start and end
// messages, stop with its fallback, pause and single step, the storage slot and the run-control
// button. The main window implements `TLauffenster` and keeps thin entries that call this class.
//
// Waits that process events (a closing input window, the end of a stopped run, the message after
// a compile has been started) run inside a command. A user command that arrives while another
// command or a start is under way does not run inside it: it runs once that has ended, and not
// at all when its control is disabled by then. Messages of the core program are served at once.
// Nothing that waits runs inside a modal dialog, box or popup menu either: it runs once that has
// closed and the code that opened it has its answer.
#pragma once

#include <QSocketNotifier>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages/types.h"
#include "platform/process/winexec.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/runcontrol/ablaufsteuerung.h"

namespace platform::ui {
class ModalWaitsWatch;
}

namespace qubra {

class TMenuemodell;
namespace coreprogram {
struct Meldung;
}

// The poll of t.err is running.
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
  // Opens the editor of a program line (section ' ', 'I' or 'X'; line from 1) and shows the
  // message there. Without it the editor is opened and the message shown in a box.
  std::function<void(char abschnitt, int zeile, const std::string& text)> MeldungAnEditorzeile;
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

// The input windows whose OK a start presses.
enum class TEingabe { Bereichsgrenzen, Startwerte, Editor, Erweiterung };

// What run control needs of the main window.
class TLauffenster {
 public:
  virtual ~TLauffenster() = default;
  // The window's handle in the message transport (kern.exe's command line).
  virtual platform::messages::HWND Hauptfenster() const = 0;
  virtual void Freigeben(bool frei) = 0;
  virtual bool Freigegeben() const = 0;
  // Brings the window to the front with the focus.
  virtual void Aktivieren() {}
  virtual bool Minimiert() const { return false; }
  // Development mode (true) or immediate-start mode.
  virtual bool ImEntwicklungsmodus() const { return true; }
  // The end of a run: a project is no longer freshly opened.
  virtual void FrischGeladenVergessen() {}
  // Position of the speed track bar (10 to 30).
  virtual int Geschwindigkeitsposition() const { return 20; }
  // Panel 0 of the status line; empty clears it.
  virtual void Statustext(const std::string& text) = 0;
  // The menu state from the run state (UpdateMenuItems).
  virtual void MenuesAktualisieren() = 0;
  virtual TMenuemodell& Menuemodell() = 0;
  // The widgets follow the menu model: all of it, or one control.
  virtual void MenuesAbgleichen() = 0;
  virtual void KnopfZeigen(const std::string& /*name*/) {}
  // The hint of a control ("tooltip|status text").
  virtual void Hinweis(const std::string& /*name*/, const std::string& /*hinweis*/) {}
  // A message box of the main window; gives the answer code.
  virtual int Meldung(const std::string& text, platform::ui::Buttons knoepfe,
                      platform::ui::Icon symbol) = 0;
  virtual void Warnung() {}
  // The output windows that take part in runs, in list order, and the active one (or none).
  virtual std::vector<TAusgabefensterAblauf*> AblaufFenster() const = 0;
  virtual TAusgabefensterAblauf* AktivesAblauffenster() const = 0;
  // An open input window; nullptr when it is closed.
  virtual TEingabefenster* Eingabefenster(TEingabe /*welches*/) const { return nullptr; }
  // The mode changes; the start values open for editing.
  virtual void EntwicklungsmodusSetzen(bool /*entwicklung*/) {}
  // The menu bar of the mode for the active child window, the mode button's glyph and hint, and
  // the item states.
  virtual void ModusZeigen() {}
  virtual void StartwerteBearbeiten() {}
};

class TLaufsteuerung {
 public:
  explicit TLaufsteuerung(TLauffenster& fenster);
  ~TLaufsteuerung();
  TLaufsteuerung(const TLaufsteuerung&) = delete;
  TLaufsteuerung& operator=(const TLaufsteuerung&) = delete;

  // ---- Fields of the main window kept here ----
  // "Original", "Modell" or "Reproduktion" of the last start; empty: the next start compiles.
  std::string Modusname;
  bool KernLaeuft = false;
  bool StartAbgebrochen = false;
  std::int32_t Startzaehler = 0;
  bool Blinkphase = false;
  // The glyph resource the run-control button shows ("ABLAUF_NORMAL" or "ABLAUF_WARTEN").
  std::string Ablaufbild = "ABLAUF_NORMAL";
  // The kern.exe this window started (none when it was started elsewhere).
  std::optional<platform::process::Process> KernProzess;
  platform::Real48 Geschwindigkeitsfaktor = platform::Real48::fromDouble(1.0);
  // Exact floating-point error handling of the core program (program settings).
  bool GenaueFehlerbehandlung = true;
  TAblaufdienste Ablaufdienste;
  // A failed write of "values" was reported in this run.
  bool WerteDateiFehlerGemeldet = false;
  // How long the main window waits for a core program to take a message or the stop.
  int Stopfrist = 2000;
  // How long a commit waits for each input window to close after its OK.
  int Eingabefrist = 5000;
  // Starts the compile of kern.pas in the temp folder; false when it could not start.
  std::function<bool()> CompilerStarten;
  // The process of the last compile that CompilerStarten began, when it is known.
  std::optional<platform::process::Process> CompilerProzess;

  QTimer* Timer() { return &timer_; }
  QTimer* StopTimer() { return &stopTimer_; }
  QTimer* blinktimer() { return &blinktimer_; }

  // ---- The guard ----
  // Runs a user command of the control `steuerelement` (a menu item or tool button): at once
  // when nothing is under way, else once the running command or start has ended, provided the
  // control is still enabled then; refused while a command of that control waits or runs from
  // the queue. True when it ran at once.
  bool Befehl(std::string_view steuerelement, std::function<void()> aktion);
  // Runs a message from another program that must not run inside a wait (a second start's
  // hand-over) under the same guard, after the message's handling has ended, so that its sender
  // has its answer before any dialog of it opens: queued behind the waiting commands, and run
  // from the event loop once nothing is under way. None is refused but by the program's end, also
  // not while one of its name runs from the queue: each carries what it was sent. False when
  // refused.
  bool Nachricht(std::string_view name, std::function<void()> aktion);
  // Runs `aktion` at once under the guard, whatever is under way: no command or message that
  // waits, nor one that arrives meanwhile, runs inside it (the close with its question and save).
  void Abgeschirmt(const std::function<void()>& aktion);
  // A command of the control `steuerelement` waits to run (the program's end included).
  bool Vorgemerkt(std::string_view steuerelement) const;
  // The program ends (from outside): the waiting commands are dropped, later ones and messages
  // refused, a start under way is given up, and the waits of the commands under way return at
  // once, as when their time is up. `ende` (named `name` while it waits) runs at once when no
  // command is under way, else as soon as it has ended, and its own waits are kept.
  void Programmende(std::string_view name, std::function<void()> ende);
  // The program closes: a start that waits for its compile is given up, and the compile ends
  // with the compiler and linker below it, so that nothing of it runs on or writes into the temp
  // folder once that is emptied.
  void StartAufgeben();
  // A command, a wait, or a start that has not reached its core program yet is under way.
  bool Beschaeftigt() const { return tiefe_ > 0 || startAusstehend_; }
  // A command, a wait or a handler that may process events is running.
  bool Wartet() const { return tiefe_ > 0; }
  // Processes events until `fertig` holds or `ms` passed (true when it held). User commands
  // wait meanwhile; the core program's messages and the timers are served.
  bool Warten(const std::function<bool()>& fertig, int ms);
  // Dispatches the events waiting now, under the same guard.
  void NachrichtenVerarbeiten();

  // ---- Run control ----
  void Starten(int modus);
  void mErneutstartenClick();
  void ModusknopfClick(int modus);
  void bstopClick();
  void bstartClick();
  void bpauseClick();
  void beinzelschrittClick();
  void sgeschwindigkeitChange();
  void blinktimerTimer();
  // A run-control key (13 Enter, 16 Shift, 27 Esc, 32 Space) works its control when enabled.
  void WMTaste(int taste);
  // The main window was minimised (true) or restored: a running core program pauses or goes on.
  void Minimiert(bool minimiert);
  bool Schnellstart(int modus, bool& dateienBereit);
  bool CompilerergebnisAuswerten();
  // Waits for the compile that a start began and evaluates its report (no poll runs inside the
  // wait). True when a core program is ready to run; false with Ablaufmodus 255 when the start
  // compiled nothing, the compile failed (reported as the report's evaluation does) or the
  // driver ended without a report.
  bool KompilierungAbwarten();
  // Generates and compiles the core program without running it and waits for the report as
  // KompilierungAbwarten does. True with Ablaufmodus 2 when kern.exe is ready; false with
  // Ablaufmodus 255 when nothing could be compiled (the generator's or the report's evaluation
  // has told the user why) or the compiler is missing.
  bool Kompilieren();
  // Presses OK on the open input windows (range limits, start values, program editor,
  // extension), each followed by a wait until it has closed, and makes the program folder the
  // current directory. False when a window is still open: its OK was refused (a failed save).
  bool EingabenUebernehmen();
  bool KernEndenFragen();
  void ElementlisteSchreiben();
  void SchieberNamenLesen();
  // The slots' elements: the active output window's slider elements of the slots' names.
  void SchieberBinden();
  bool SchieberPruefen();
  // The control of the element bound to slider 1 takes the focus when it is shown.
  void ErstenSchieberFokussieren();
  void SchieberFreigeben(bool laufknopfUnten);
  void StartknopfPruefen();
  void AblaufanzeigeSetzen(bool wert);
  void TimerTimer();
  void WMStartmess(platform::messages::WPARAM kernfenster);
  void WMEndmess();
  // The core program's end message: a run ends once, so it is dropped when the end was
  // handled already (the process was found gone, or the stop's fallback ran), and when no run
  // is under way (a late message of an earlier core program while the next one starts).
  void Endmeldung();
  void WMAblaufbuttonBlinken(platform::messages::WPARAM wParam, platform::messages::LPARAM lParam);
  // Closing: a running core program is told to end, its run is ended, and it is forgotten.
  void KernprogrammBeenden();
  // Sends the stop to the core program; one that does not take it within the fallback time is
  // ended, so the main window never waits on it for longer.
  void SofortBeendenSenden();
  // Sends to the core program, waiting at most the fallback time; false when it did not answer.
  bool KernSenden(platform::messages::UINT nachricht, platform::messages::WPARAM w = 0);

  // ---- Mode switch (moduswechsel.cpp) ----
  // The mode command: from the development mode to the immediate-start mode (asking first when
  // the start values are not plain numbers), or back.
  void ModusWechseln();
  // Compiles unless a compiled core program exists, then runs the project; a program that does
  // not compile keeps the development mode.
  void ZumSofortstartModus();
  // Ends a running core program and returns to the development mode.
  void ZumEntwicklungsModus();

  // State of a run-control button as the menu state holds it.
  bool KnopfUnten(std::string_view name) const;
  void KnopfSetzen(std::string_view name, bool unten);
  void KnopfFreigeben(std::string_view name, bool frei);

 private:
  class Aktion;
  // The compile path of a start: generate, compile, and let the poll finish the start.
  void Uebersetzen(int modus, bool dateienBereit);
  // Writes kern.pas and starts the compiler on it; true when the compiler was started.
  bool KompilierungStarten();
  void StartAusstehendSetzen(bool ausstehend);
  // Sends the stop and waits until the run has ended (at most the fallback time).
  void LaufendenKernBeenden();
  // Sends the stop without waiting, runs the end of the run when the core program's answer
  // did not, and forgets the core program.
  void VerbliebenenKernBeenden();
  // Starts kern.exe hidden with the command line of the mode; true when it started.
  bool KernExeStarten(int modus);
  // The temp folder is still the one held and safe, or the private fallback took its place (a
  // box names both); false when no temp folder is left.
  bool TempordnerPruefen();
  // The files that compiling (`mitTreiber`) or starting needs in the temp folder; a box names a
  // missing one (a second instance may have emptied the folder).
  bool TempdateienPruefen(bool mitTreiber);
  void ProzessPruefen();
  void GeneratormeldungZeigen(const coreprogram::Meldung& meldung);
  // As KernSenden to `ziel`; a core program of ours that does not answer in time is ended.
  void SendenMitFrist(platform::messages::HWND ziel, platform::messages::UINT nachricht);
  // The start has come to an end without a core program: the status line and the menus show
  // the idle state again.
  void StartBeenden();
  bool SteuerelementFrei(std::string_view name) const;
  void Nachholen();
  // Runs the program's end that waited.
  void EndeAusfuehren();
  int Meldung(const std::string& text, platform::ui::Buttons k = platform::ui::Buttons::Ok,
              platform::ui::Icon s = platform::ui::Icon::Error);

  // The compile: watched from its start, so that its process is reaped as soon as it ends, and
  // an end at once takes it along until then; ended with the program.
  void CompilerBeobachten();
  void CompilerLoslassen();
  void CompilerBeenden();

  TLauffenster& fenster_;
  std::unique_ptr<QSocketNotifier> compilerwaechter_;
  int compilerEnde_ = -1;
  QTimer timer_, stopTimer_, blinktimer_, prozesswaechter_, nachholen_;
  // Brings the queue back once a modal dialog or popup menu that held it has closed.
  std::unique_ptr<platform::ui::ModalWaitsWatch> modalwaechter_;
  int tiefe_ = 0;
  bool startAusstehend_ = false;
  bool kompilierungGestartet_ = false;
  // An end message is still expected: no end was handled since the last start message.
  bool endeErwartet_ = false;
  struct Wartend {
    std::string steuerelement;
    std::function<void()> aktion;
  };
  std::deque<Wartend> wartend_;
  // The program's end, once it was asked for; it waits in `ende_` until no command is under way.
  bool endet_ = false;
  bool endeLaeuft_ = false;
  std::optional<Wartend> ende_;
  // The control of the command that runs from the queue now, nullptr when none does.
  const std::string* nachgeholt_ = nullptr;
};

}  // namespace qubra
