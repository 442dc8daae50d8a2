#include "qubra/runcontrol/laufsteuerung.h"

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/messages/window.h"
#include "platform/text/cp1252.h"
#include "platform/ui/eventloop.h"
#include "platform/ui/exitsignals.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/kernvorlage.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace files = platform::files;
namespace msg = platform::messages;
namespace process = platform::process;
namespace ui = platform::ui;

bool PollAktiv = false;

namespace {

const char* const kModusknopf[3] = {"boriginal", "bmodell", "breproduktion"};
const char* const kStartpunkt[3] = {"mstart_original", "mstart_modell", "mstart_reproduktion"};
const char* const kModusname[3] = {"Original", "Modell", "Reproduktion"};

// Copies the previous run's three files into a storage slot, whole or not at all: each copy
// goes to a temporary name beside its target, and the three are renamed only once all of them
// were written. Gives the reason of a failure, empty on success.
std::string copyRunIntoSlot(const std::string (&quellen)[3], const std::string (&ziele)[3]) {
  std::string quelle[3], ziel[3];
  for (int i = 0; i < 3; ++i) {
    quelle[i] = files::resolveExisting(quellen[i]).value_or(std::string());
    std::error_code ec;
    if (quelle[i].empty() || !std::filesystem::is_regular_file(quelle[i], ec))
      return "\"" + files::nameOf(quellen[i]) + "\" fehlt";
    ziel[i] = files::resolveExisting(ziele[i]).value_or(ziele[i]);
    // A folder in a target's place would fail only at the rename, after others were replaced.
    if (std::filesystem::exists(ziel[i], ec) && !std::filesystem::is_regular_file(ziel[i], ec))
      return "\"" + files::nameOf(ziel[i]) + "\" ist keine Datei";
  }
  std::unique_ptr<files::AtomicFile> kopien[3];
  for (int i = 0; i < 3; ++i) {
    kopien[i] = std::make_unique<files::AtomicFile>(ziel[i]);
    const auto inhalt = files::readFile(quelle[i]);
    if (!inhalt) return "\"" + files::nameOf(ziel[i]) + "\": Lesefehler";
    if (!kopien[i]->write(*inhalt))
      return "\"" + files::nameOf(ziel[i]) + "\": " + kopien[i]->error();
  }
  for (int i = 0; i < 3; ++i) {
    if (kopien[i]->commit()) continue;
    // Renamed ones would make a slot of two runs: the slot is dropped instead.
    for (int j = 0; j < i; ++j) ::unlink(ziel[j].c_str());
    return "\"" + files::nameOf(ziel[i]) + "\": " + kopien[i]->error();
  }
  return {};
}

// Bytes as the file holds them (the messages are CP1252 already).
void meldungSchreiben(const std::string& pfad, const std::string& text) {
  files::writeFileAtomic(pfad, text + "\r\n");
}

}  // namespace

// Marks a command, a wait or a handler that may process events: user commands that arrive
// meanwhile are held back, and the poll does not run.
class TLaufsteuerung::Aktion {
 public:
  explicit Aktion(TLaufsteuerung& l) : l_(l) { ++l_.tiefe_; }
  ~Aktion() {
    if (--l_.tiefe_ == 0 && (!l_.wartend_.empty() || l_.ende_)) l_.nachholen_.start();
  }
  Aktion(const Aktion&) = delete;
  Aktion& operator=(const Aktion&) = delete;

 private:
  TLaufsteuerung& l_;
};

TLaufsteuerung::TLaufsteuerung(TLauffenster& fenster) : fenster_(fenster) {
  CompilerStarten = [this] {
    CompilerProzess.emplace();
    return TempordnerPruefen() && TempdateienPruefen(true) &&
           coreprogram::CompilerStarten(Tempverzeichnis, &*CompilerProzess);
  };
  timer_.setInterval(Timerintervall);
  QObject::connect(&timer_, &QTimer::timeout, [this] { TimerTimer(); });
  // One fallback per stop: a timer left repeating would end every later run as well.
  stopTimer_.setSingleShot(true);
  stopTimer_.setInterval(Stopfrist);
  QObject::connect(&stopTimer_, &QTimer::timeout, [this] {
    // No answer to the stop: the core program is ended here.
    if (KernProzess && KernProzess->running()) KernProzess->kill();
    WMEndmess();
  });
  blinktimer_.setInterval(300);
  QObject::connect(&blinktimer_, &QTimer::timeout, [this] { blinktimerTimer(); });
  prozesswaechter_.setInterval(250);
  QObject::connect(&prozesswaechter_, &QTimer::timeout, [this] { ProzessPruefen(); });
  nachholen_.setSingleShot(true);
  nachholen_.setInterval(0);
  QObject::connect(&nachholen_, &QTimer::timeout, [this] { Nachholen(); });
  modalwaechter_ = std::make_unique<ui::ModalWaitsWatch>([this] {
    if (!wartend_.empty()) nachholen_.start();
  });
}

TLaufsteuerung::~TLaufsteuerung() {
  // Nothing closing from here on brings back a queue that is going.
  modalwaechter_.reset();
  CompilerLoslassen();
}

void TLaufsteuerung::CompilerBeobachten() {
  if (!CompilerProzess || CompilerProzess->pid() <= 0) return;
  compilerEnde_ = CompilerProzess->endDescriptor();
  // Without the watch its end is found when it is asked for, and nothing holds its group.
  if (compilerEnde_ < 0) return;
  ui::ExitSignals::setGroupToEnd(CompilerProzess->pid());
  compilerwaechter_ = std::make_unique<QSocketNotifier>(compilerEnde_, QSocketNotifier::Read);
  QObject::connect(compilerwaechter_.get(), &QSocketNotifier::activated,
                   [this] { CompilerLoslassen(); });
}

void TLaufsteuerung::CompilerLoslassen() {
  if (!compilerwaechter_) return;
  // The group's number is ours only until its leader is reaped.
  ui::ExitSignals::setGroupToEnd(0);
  compilerwaechter_->setEnabled(false);
  // It may be the one whose signal runs this.
  compilerwaechter_.release()->deleteLater();
  ::close(compilerEnde_);
  compilerEnde_ = -1;
  // Reaped now when it has ended: no zombie stays behind.
  if (CompilerProzess && CompilerProzess->pid() > 0) CompilerProzess->wait(0);
}

void TLaufsteuerung::CompilerBeenden() {
  if (!CompilerProzess || CompilerProzess->pid() <= 0) return;
  // The driver, the compiler and the linker are gone before the temp folder is emptied: what
  // they write would stay behind.
  if (compilerwaechter_ && CompilerProzess->killGroup())
    process::waitForGroupEnd(CompilerProzess->pid(), Stopfrist);
  CompilerLoslassen();
  CompilerProzess->wait(Stopfrist);
}

int TLaufsteuerung::Meldung(const std::string& text, ui::Buttons k, ui::Icon s) {
  return fenster_.Meldung(text, k, s);
}

// ---- The guard ----

bool TLaufsteuerung::SteuerelementFrei(std::string_view name) const {
  const TMenuemodell& m = fenster_.Menuemodell();
  const auto& knoepfe = m.Knoepfe();
  if (const auto k = knoepfe.find(name); k != knoepfe.end()) return k->second.enabled;
  // A command of no control (a message from outside) is never disabled.
  const TMenuepunkt* p = m.PunktSuchen(name);
  return !p || p->enabled;
}

bool TLaufsteuerung::Befehl(std::string_view steuerelement, std::function<void()> aktion) {
  if (endet_) return false;
  if (Beschaeftigt()) {
    // A disabled control refuses now; one click of a control is enough while it waits.
    if (!SteuerelementFrei(steuerelement)) return false;
    for (const Wartend& w : wartend_)
      if (w.steuerelement == steuerelement) return false;
    // A command running from the queue that asks for itself again is refused: queued, it would
    // run for ever.
    if (nachgeholt_ && *nachgeholt_ == steuerelement) return false;
    wartend_.push_back({std::string(steuerelement), std::move(aktion)});
    return false;
  }
  Aktion a(*this);
  aktion();
  return true;
}

bool TLaufsteuerung::Nachricht(std::string_view name, std::function<void()> aktion) {
  if (endet_) return false;
  wartend_.push_back({std::string(name), std::move(aktion)});
  if (!Beschaeftigt()) nachholen_.start();
  return true;
}

void TLaufsteuerung::Abgeschirmt(const std::function<void()>& aktion) {
  Aktion a(*this);
  aktion();
}

bool TLaufsteuerung::Vorgemerkt(std::string_view steuerelement) const {
  if (ende_ && ende_->steuerelement == steuerelement) return true;
  return std::any_of(wartend_.begin(), wartend_.end(),
                     [&](const Wartend& w) { return w.steuerelement == steuerelement; });
}

void TLaufsteuerung::Programmende(std::string_view name, std::function<void()> ende) {
  if (endet_) return;
  endet_ = true;
  wartend_.clear();
  StartAufgeben();
  ende_ = Wartend{std::string(name), std::move(ende)};
  if (!Wartet()) EndeAusfuehren();
}

void TLaufsteuerung::StartAufgeben() {
  // A start that waits for its compile would launch the core program into the end.
  timer_.stop();
  StartAbgebrochen = true;
  CompilerBeenden();
}

void TLaufsteuerung::EndeAusfuehren() {
  Wartend ende = std::move(*ende_);
  ende_.reset();
  Aktion a(*this);
  // Cleared also when the end throws: the waits after it are no longer its own.
  struct Laeuft {
    bool& flag;
    ~Laeuft() { flag = false; }
  } laeuft{endeLaeuft_ = true};
  ende.aktion();
}

void TLaufsteuerung::Nachholen() {
  // The end waits for no start: only for the command under way.
  if (ende_) {
    if (!Wartet()) EndeAusfuehren();
    return;
  }
  // A dialog, box or popup menu that waits for the user runs this loop: what waits would run
  // inside it and put its own questions on top (the watch brings it back once it has closed).
  if (ui::modalWaitOpen()) return;
  while (!wartend_.empty() && !Beschaeftigt() && !ui::modalWaitOpen()) {
    Wartend w = std::move(wartend_.front());
    wartend_.pop_front();
    if (!SteuerelementFrei(w.steuerelement)) continue;
    Aktion a(*this);
    // Cleared also when the command throws: the name lives only in this loop.
    struct Nachgeholt {
      const std::string*& zeiger;
      ~Nachgeholt() { zeiger = nullptr; }
    } nachgeholt{nachgeholt_ = &w.steuerelement};
    w.aktion();
  }
}

bool TLaufsteuerung::Warten(const std::function<bool()>& fertig, int ms) {
  // Once the program ends, only the end itself waits: the commands it cut short go on as if
  // their time were up.
  const auto aufgegeben = [this] { return endet_ && !endeLaeuft_; };
  if (aufgegeben()) return fertig();
  Aktion a(*this);
  return ui::processEventsUntil([&] { return fertig() || aufgegeben(); }, ms) && fertig();
}

void TLaufsteuerung::NachrichtenVerarbeiten() {
  Aktion a(*this);
  QCoreApplication::processEvents();
}

void TLaufsteuerung::StartAusstehendSetzen(bool ausstehend) {
  startAusstehend_ = ausstehend;
  if (!ausstehend && !wartend_.empty()) nachholen_.start();
}

void TLaufsteuerung::StartBeenden() {
  StartAusstehendSetzen(false);
  fenster_.Freigeben(true);
  fenster_.Statustext("");
  fenster_.MenuesAktualisieren();
}

// ---- Buttons ----

bool TLaufsteuerung::KnopfUnten(std::string_view name) const {
  const auto& knoepfe = fenster_.Menuemodell().Knoepfe();
  const auto k = knoepfe.find(name);
  return k != knoepfe.end() && k->second.down;
}

void TLaufsteuerung::KnopfSetzen(std::string_view name, bool unten) {
  fenster_.Menuemodell().Knopf(name).down = unten;
  fenster_.KnopfZeigen(std::string(name));
}

void TLaufsteuerung::KnopfFreigeben(std::string_view name, bool frei) {
  fenster_.Menuemodell().Knopf(name).enabled = frei;
  fenster_.KnopfZeigen(std::string(name));
}

// ---- Start ----

void TLaufsteuerung::Starten(int m) {
  if (m < 0 || m > 2) return;
  Aktion aktion(*this);
  // Before the start writes anything into the temp folder.
  if (!TempordnerPruefen()) return;
  for (int i = 0; i < 3; ++i) KnopfSetzen(kModusknopf[i], i == m);
  if (Ablaufdienste.ElementuebersichtVerbergen) Ablaufdienste.ElementuebersichtVerbergen();
  if (m == 0 || m == 1) fenster_.Freigeben(false);

  EingabenUebernehmen();

  if (KernFenster != 0 || KernLaeuft) {
    LaufendenKernBeenden();
    fenster_.MenuesAktualisieren();
    if (KernFenster != 0) {
      fenster_.Freigeben(true);
      return;
    }
  }

  TMenuemodell& modell = fenster_.Menuemodell();
  KnopfFreigeben("berneutstarten", false);
  for (int i = 0; i < 3; ++i) {
    modell.Punkt(kStartpunkt[i]).enabled = false;
    KnopfFreigeben(kModusknopf[i], false);
  }
  fenster_.MenuesAbgleichen();
  StartAbgebrochen = false;
  kompilierungGestartet_ = false;

  if (m == 2) {
    EingabenUebernehmen();
    Geschwindigkeitsfaktor = platform::Real48::fromDouble(
        GeschwindigkeitsfaktorAus(fenster_.Geschwindigkeitsposition()));
  }

  bool dateienBereit = false;
  if (!Schnellstart(m, dateienBereit)) Uebersetzen(m, dateienBereit);

  if (Startmodus != 255) modell.Punkt("mErneutstarten").enabled = true;
  if (Ablaufmodus == 255) fenster_.Statustext("");
  // A start that launched nothing and waits for nothing leaves the main window as it was
  // before: usable, with the idle status line and menus.
  if (!timer_.isActive() && !(KernProzess && KernProzess->running())) StartBeenden();
  fenster_.MenuesAbgleichen();
}

void TLaufsteuerung::Uebersetzen(int m, bool dateienBereit) {
  if (m == 0 || m == 1) {
    fenster_.Statustext("Kernprogramm wird umgesetzt, Ablauf als " + std::string(kModusname[m]) +
                        " - Bitte warten...");
    EingabenUebernehmen();
  }
  if (!KernprogrammdateienVorhanden()) {
    fenster_.Warnung();
    fenster_.Freigeben(true);
    return;
  }
  if (!KernEndenFragen()) {
    fenster_.Freigeben(true);
    return;
  }
  if (m == 2)
    fenster_.Statustext("Kernprogramm wird umgesetzt, Ablauf als Reproduktion - Bitte warten...");
  SchieberNamenLesen();
  if (dateienBereit)
    for (TAusgabefensterAblauf* f : fenster_.AblaufFenster()) {
      f->GraphenNeuerAbschnitt();
      f->LaeuftSetzen(false);
      f->StartAnzeigeVorbereiten();
    }
  Modusname = kModusname[m];
  Startmodus = static_cast<std::uint8_t>(m);
  // A kern.exe that came with the project is never started: its program text is compiled here.
  if (Ablaufmodus == 255 || KernExeAusDatei) {
    if (!CompilerVorhanden) {
      fenster_.Freigeben(true);
      Meldung(
          "Das Kernprogramm muss vor dem Start auf diesem Rechner compiliert werden, aber der "
          "Compiler \"fpc\" (Free Pascal) ist nicht vorhanden. Das Projekt kann deshalb nicht "
          "gestartet werden.");
      return;
    }
    kompilierungGestartet_ = KompilierungStarten();
    // Without a compile under way nothing would ever finish the start.
    if (!kompilierungGestartet_) {
      fenster_.Freigeben(true);
      return;
    }
  }
  Ablaufmodus = static_cast<std::uint8_t>(m);
  // From here the start waits for the compiler: commands wait for it too.
  StartAusstehendSetzen(true);
  NachrichtenVerarbeiten();
  PollAktiv = false;
  timer_.start();
}

bool TLaufsteuerung::KompilierungStarten() {
  if (!TempordnerPruefen()) return false;
  static const coreprogram::Kernvorlage vorlage;
  coreprogram::Generatorumgebung u;
  u.tempverzeichnis = Tempverzeichnis;
  u.vorlage = &vorlage;
  u.genaueFehlerbehandlung = GenaueFehlerbehandlung;
  u.meldungZeigen = [this](const coreprogram::Meldung& meldung) {
    GeneratormeldungZeigen(meldung);
  };
  u.compilerStarten = [this] {
    CompilerLoslassen();
    if (!CompilerStarten || !CompilerStarten()) return false;
    CompilerBeobachten();
    return true;
  };
  return coreprogram::KernprogrammUmsetzen(u, true);
}

bool TLaufsteuerung::Kompilieren() {
  Aktion aktion(*this);
  kompilierungGestartet_ = false;
  if (!CompilerVorhanden || !KernprogrammdateienVorhanden()) {
    Ablaufmodus = 255;
    return false;
  }
  kompilierungGestartet_ = KompilierungStarten();
  if (!kompilierungGestartet_) {
    Ablaufmodus = 255;
    return false;
  }
  // What KompilierungAbwarten waits for: a compile for the run mode that a saved project keeps.
  Ablaufmodus = 2;
  if (KompilierungAbwarten()) return true;
  Ablaufmodus = 255;
  return false;
}

void TLaufsteuerung::GeneratormeldungZeigen(const coreprogram::Meldung& meldung) {
  fenster_.Freigeben(true);
  if (meldung.ort.art == 'V') {
    if (Ablaufdienste.StartwerteOeffnen) Ablaufdienste.StartwerteOeffnen(meldung.ort.nummer);
  } else if (Ablaufdienste.MeldungAnEditorzeile) {
    Ablaufdienste.MeldungAnEditorzeile(meldung.ort.abschnitt, meldung.ort.nummer, meldung.text);
    return;
  } else if (Ablaufdienste.EditorOeffnen) {
    Ablaufdienste.EditorOeffnen(meldung.ort.abschnitt != ' ');
  }
  Meldung(meldung.text);
}

bool TLaufsteuerung::Schnellstart(int m, bool& dateienBereit) {
  ElementlisteSchreiben();
  if ((Ablaufdienste.DoppelteVariablenPruefen && !Ablaufdienste.DoppelteVariablenPruefen()) ||
      (Ablaufdienste.GeraeteVorbereiten && !Ablaufdienste.GeraeteVorbereiten(m))) {
    Ablaufmodus = 255;
    fenster_.Freigeben(true);
    fenster_.MenuesAktualisieren();
    return true;
  }
  if (!files::existsIgnoreCase(PfadTempPkp)) {
    if (m == 0 && Ablaufdienste.GeraeteSchliessen) Ablaufdienste.GeraeteSchliessen();
    Ablaufmodus = 255;
    fenster_.Freigeben(true);
    Meldung(
        "Das Kernprogramm konnte nicht compiliert werden! Das Projekt kann deswegen nicht "
        "gestartet werden.");
    fenster_.MenuesAktualisieren();
    return true;
  }
  dateienBereit = true;
  EingabenUebernehmen();
  if (m != Ablaufmodus) return false;
  if (Modusname.empty()) return false;
  if (KernExeAusDatei) return false;
  if (!KernEndenFragen()) return true;
  NachrichtenVerarbeiten();
  if (!files::existsIgnoreCase(PfadKernExe)) {
    fenster_.Freigeben(true);
    return true;
  }
  SchieberNamenLesen();
  for (TAusgabefensterAblauf* f : fenster_.AblaufFenster()) {
    f->GraphenNeuerAbschnitt();
    f->LaeuftSetzen(false);
    f->StartAnzeigeVorbereiten();
  }
  dateienBereit = false;
  Startmodus = static_cast<std::uint8_t>(m);
  if (KernExeStarten(m)) Ablaufmodus = static_cast<std::uint8_t>(m);
  return true;
}

void TLaufsteuerung::TimerTimer() {
  if (StartAbgebrochen) {
    timer_.stop();
    return;
  }
  // Never inside a command, a wait or itself: the next tick comes soon enough.
  if (tiefe_ > 0) return;
  Aktion aktion(*this);
  PollAktiv = true;
  // Without a compile of its own the start reuses kern.exe at once: the report of the last
  // compile is gone with the end of the last run.
  if (!kompilierungGestartet_ || CompilerergebnisAuswerten()) {
    timer_.stop();
    fenster_.Freigeben(true);
    fenster_.Aktivieren();
    // The names were read at the start command, which cleared the bindings: bind them now, so
    // that slider 1 of this run takes the focus (the start message binds them again).
    SchieberBinden();
    ErstenSchieberFokussieren();
    if (KernExeStarten(Ablaufmodus))
      NachrichtenVerarbeiten();
    else
      StartBeenden();
  }
  PollAktiv = false;
}

void TLaufsteuerung::ErstenSchieberFokussieren() {
  if (!Schiebertabelle[1].Element) return;
  for (TAusgabefensterAblauf* f : fenster_.AblaufFenster())
    f->SchieberFokussieren(Schiebertabelle[1].Element);
}

bool TLaufsteuerung::TempordnerPruefen() {
  std::string meldung;
  const bool nutzbar = TempordnerSichern(meldung);
  if (!meldung.empty()) Meldung(meldung, ui::Buttons::Ok, ui::Icon::Error);
  return nutzbar;
}

bool TLaufsteuerung::TempdateienPruefen(bool mitTreiber) {
  const std::string meldung = TempdateiMeldung(mitTreiber);
  if (meldung.empty()) return true;
  Meldung(meldung);
  return false;
}

bool TLaufsteuerung::KernExeStarten(int modus) {
  if (KernExeAusDatei || !TempordnerPruefen() || !TempdateienPruefen(false)) return false;
  // A core program of an earlier run that is still there (it took the end but did not go) is
  // ended first: it would go on sending into the new run.
  if (KernProzess && KernProzess->running()) {
    KernProzess->kill();
    KernProzess->wait(Stopfrist);
  }
  process::StartOptions o;
  o.outputFile = coreprogram::dateiIn(Tempverzeichnis, "kern.log");
  const std::string pfad = files::resolveExisting(PfadKernExe).value_or(PfadKernExe);
  // Run from the held folder's own entry, so that nothing renamed since the check is started.
  o.programFd = GehaltenerTempordner().openOwnFile(files::nameOf(pfad));
  if (o.programFd < 0) return false;
  auto p = process::start(
      pfad,
      KernArgumente(fenster_.Hauptfenster(), modus, fenster_.Geschwindigkeitsposition(),
                    StartwerteSindZahlen(), CassyAutostart != 0),
      o);
  ::close(o.programFd);
  if (!p) return false;
  KernProzess = std::move(*p);
  // A repeated signal that ends this program at once ends it too: it would compute on unseen.
  ui::ExitSignals::setChildToEnd(KernProzess->pid());
  // The end message counts from the start message on; a stop fallback armed for an earlier
  // run never ends this one.
  endeErwartet_ = false;
  stopTimer_.stop();
  // Until its start message the run is still starting.
  StartAusstehendSetzen(true);
  prozesswaechter_.start();
  return true;
}

void TLaufsteuerung::ProzessPruefen() {
  if (!KernProzess) {
    prozesswaechter_.stop();
    return;
  }
  if (KernProzess->running()) return;
  KernProzess.reset();
  ui::ExitSignals::setChildToEnd(0);
  prozesswaechter_.stop();
  // A core program that is gone without its end message (killed, crashed) ends the run here.
  if (KernFenster != 0 || KernLaeuft) {
    WMEndmess();
  } else if (!timer_.isActive()) {
    // Gone before its start message.
    StartAusstehendSetzen(false);
    if (!fenster_.Freigegeben()) {
      fenster_.Freigeben(true);
      fenster_.MenuesAktualisieren();
    }
  }
}

bool TLaufsteuerung::CompilerergebnisAuswerten() {
  const Compilerergebnis r = CompilerergebnisLesen(coreprogram::zeilenLesen(PfadTErr));
  if (r.stand == Compilerergebnis::Stand::Offen) return false;
  if (r.stand == Compilerergebnis::Stand::Fehlerfrei) {
    // kern.exe is now this machine's own, from the project's program text.
    KernExeAusDatei = false;
    return true;
  }
  Aktion aktion(*this);
  timer_.stop();
  fenster_.Freigeben(true);
  auto zurEntwicklung = [this] {
    Ablaufmodus = 255;
    if (!fenster_.ImEntwicklungsmodus() && Ablaufdienste.ZumEntwicklungsModus)
      Ablaufdienste.ZumEntwicklungsModus();
  };
  const std::string k = std::to_string(r.zeile);
  switch (r.quelle) {
    case 'P':
      meldungSchreiben(PfadEditorMsg, r.meldung);
      zurEntwicklung();
      StartBeenden();
      if (Ablaufdienste.EditorOeffnen) {
        Ablaufdienste.EditorOeffnen(r.erweiterung);
      } else if (!r.laufzeitfehler) {
        // No editor shows editor.msg: its text goes to the user in a box.
        std::string text = platform::cp1252::toUtf8(r.meldung);
        for (char& c : text)
          if (c == '\r') c = '\n';
        Meldung(text);
      }
      break;
    case 'R':
      meldungSchreiben(PfadRangeMsg, r.meldung);
      zurEntwicklung();
      StartBeenden();
      if (Ablaufdienste.BereichsgrenzenOeffnen) Ablaufdienste.BereichsgrenzenOeffnen();
      if (r.zeile != 0)
        Meldung("Die " + k + ". Zeile der Bereichsgrenzen ist fehlerhaft! Bitte korrigieren.");
      break;
    case 'V':
      meldungSchreiben(PfadVarMsg, r.meldung);
      zurEntwicklung();
      StartBeenden();
      if (Ablaufdienste.StartwerteOeffnen) Ablaufdienste.StartwerteOeffnen(r.zeile);
      Meldung("Der neue Wert in der " + k +
              ". Zeile der Startwerte ist fehlerhaft! Bitte korrigieren.");
      break;
    default:
      StartBeenden();
      Meldung("Es ist ein allgemeiner Fehler aufgetreten.");
      break;
  }
  if (r.modusnameLoeschen) Modusname.clear();
  return false;
}

bool TLaufsteuerung::KompilierungAbwarten() {
  if (Ablaufmodus == 255) return false;
  // A start that reuses kern.exe compiles nothing.
  if (!kompilierungGestartet_) return true;
  auto berichtDa = [] { return files::resolveExisting(PfadTErr).has_value(); };
  // A watched driver counts as running until the watch has let it go.
  auto treiberAus = [this] {
    return CompilerProzess && CompilerProzess->pid() > 0 && !compilerwaechter_ &&
           !CompilerProzess->running();
  };
  // Short rounds, so that the driver's end is seen without any event to wake the wait.
  // The program's end gives the compile up: its report would come too late for anyone.
  while (!Warten([&] { return berichtDa() || treiberAus(); }, Timerintervall) && !endet_) {
  }
  // The report is renamed into place before the driver ends.
  if (berichtDa()) return CompilerergebnisAuswerten();
  Aktion aktion(*this);
  timer_.stop();
  Ablaufmodus = 255;
  StartBeenden();
  return false;
}

bool TLaufsteuerung::EingabenUebernehmen() {
  bool alleZu = true;
  for (TEingabe e :
       {TEingabe::Bereichsgrenzen, TEingabe::Startwerte, TEingabe::Editor, TEingabe::Erweiterung})
    if (TEingabefenster* f = fenster_.Eingabefenster(e)) {
      f->OkDruecken();
      alleZu = Warten([this, e] { return fenster_.Eingabefenster(e) == nullptr; }, Eingabefrist) &&
               alleZu;
    }
  std::error_code ec;
  std::filesystem::current_path(Programmverzeichnis, ec);
  return alleZu;
}

bool TLaufsteuerung::KernEndenFragen() {
  if (KernFenster == 0) return true;
  if (Meldung("Kernprogramm läuft noch. Soll es beendet werden, um ein neues zu starten?",
              ui::Buttons::YesNo, ui::Icon::Question) != ui::IDYES)
    return false;
  VerbliebenenKernBeenden();
  // The start that asked goes on: the end of the old run must not cancel it.
  StartAbgebrochen = false;
  return true;
}

void TLaufsteuerung::ElementlisteSchreiben() {
  std::vector<const TAusgabefensterAblauf*> fenster;
  for (TAusgabefensterAblauf* f : fenster_.AblaufFenster()) fenster.push_back(f);
  coreprogram::zeilenSchreiben(coreprogram::dateiIn(Tempverzeichnis, "elemente.tmp"),
                               ElementlisteZeilen(fenster));
}

void TLaufsteuerung::SchieberNamenLesen() {
  for (auto& e : Schiebertabelle) e = {};
  const auto pwk = coreprogram::zeilenLesen(PfadTempPwk);
  if (!pwk) return;
  const auto namen = SchiebernamenAus(*pwk);
  for (int s = 1; s <= 20; ++s) Schiebertabelle[s].Name = namen[s - 1];
}

void TLaufsteuerung::SchieberBinden() {
  for (auto& e : Schiebertabelle) e.Element = nullptr;
  TAusgabefensterAblauf* aktiv = fenster_.AktivesAblauffenster();
  if (!aktiv) return;
  for (const auto& [name, element] : aktiv->Schieberelemente())
    for (int s = 1; s <= 20; ++s)
      if (!Schiebertabelle[s].Name.empty() &&
          platform::cp1252::equalsIgnoreCase(Schiebertabelle[s].Name, name))
        Schiebertabelle[s].Element = element;
}

bool TLaufsteuerung::SchieberPruefen() {
  SchieberBinden();
  // Without an output window there is nothing to bind and nothing to show.
  if (!fenster_.AktivesAblauffenster()) return true;
  std::string fehlende;
  for (int s = 1; s <= 20; ++s)
    if (!Schiebertabelle[s].Name.empty() && !Schiebertabelle[s].Element)
      fehlende += " \"" + Schiebertabelle[s].Name + "\"  ";
  if (fehlende.empty()) return true;
  return Meldung("Im aktuellen Ausgabefenster fehlen folgende Schieber: " + fehlende +
                     "\nBeim Programmlauf werden diese Schieber durch den Wert 0 ersetzt.",
                 ui::Buttons::OkCancel, ui::Icon::Error) == ui::IDOK;
}

void TLaufsteuerung::SchieberFreigeben(bool laufknopfUnten) {
  if (ProjektwechselLaeuft) return;
  for (TAusgabefensterAblauf* f : fenster_.AblaufFenster()) f->SchieberFreigeben(laufknopfUnten);
}

void TLaufsteuerung::StartknopfPruefen() {
  const auto pwk = coreprogram::zeilenLesen(PfadTempPwk).value_or(Zeilen{});
  if (StartknopfDruecken(pwk)) {
    KernSenden(wm_kern_startknopf, 1);
    KnopfSetzen("bstart", true);
  } else {
    KnopfSetzen("bstart", false);
  }
  SchieberFreigeben(KnopfUnten("bstart"));
}

void TLaufsteuerung::AblaufanzeigeSetzen(bool wert) {
  for (TAusgabefensterAblauf* f : fenster_.AblaufFenster()) f->LaeuftSetzen(wert);
}

// ---- Start and end messages ----

void TLaufsteuerung::WMStartmess(msg::WPARAM kernfenster) {
  Aktion aktion(*this);
  StartAusstehendSetzen(false);
  Startzaehler = 0;
  endeErwartet_ = true;
  for (TAusgabefensterAblauf* f : fenster_.AblaufFenster()) f->ErstellungAbbrechen();
  KernFenster = kernfenster & 0xFFFF;
  const auto kern = static_cast<msg::HWND>(KernFenster);
  if (Ablaufmodus == 2)
    KernSenden(wm_kerngeschwindigkeit,
               static_cast<msg::WPARAM>(fenster_.Geschwindigkeitsposition()));
  fenster_.Statustext("Start des Programmes als " + Modusname);
  if (Ausgabewerte) Ausgabewerte->NeuLaden();

  auto ablehnen = [&] {
    SendenMitFrist(kern, wm_terminateKern);
    KernFenster = 0;
    fenster_.MenuesAktualisieren();
    fenster_.Freigeben(true);
  };
  const std::int32_t ablageVorher = Ablagenummer;
  bool weitergezaehlt = false;
  if (AblageRollierend && Ablagenummer >= 1) {
    weitergezaehlt = true;
    if (++Ablagenummer == 5) Ablagenummer = 1;
  }
  const bool mitDialog = AblagedialogZeigen && DateiVorhandenOderGesperrt(PfadValues) &&
                         DateiVorhandenOderGesperrt(PfadTempDwk) &&
                         DateiVorhandenOderGesperrt(PfadGrafDat);
  if (mitDialog) {
    const bool ok = !Ablaufdienste.StartdialogZeigen || Ablaufdienste.StartdialogZeigen();
    if (!ok || !SchieberPruefen()) {
      if (weitergezaehlt && --Ablagenummer == 0) Ablagenummer = 4;
      ablehnen();
      return;
    }
    GraphenZeichnen[0] = true;
    if (Ablagenummer >= 1 && Ablagenummer <= 4) {
      const int k = Ablagenummer;
      const std::string grund = copyRunIntoSlot({PfadValues, PfadTempDw2, PfadGrafDat},
                                                {PfadVal[k], PfadDat[k], PfadLst[k]});
      if (!grund.empty()) {
        // Nothing of the previous run is lost: "values" stays, the start is refused.
        Meldung("Der letzte Durchlauf konnte nicht in Ablage " + std::to_string(k) +
                " gerettet werden (" + grund + "). Das Kernprogramm wird nicht gestartet.");
        Ablagenummer = ablageVorher;
        ablehnen();
        return;
      }
    }
  } else {
    for (int i = 1; i <= 4; ++i) GraphenZeichnen[i] = false;
    if (!SchieberPruefen()) {
      ablehnen();
      return;
    }
    GraphenZeichnen[0] = true;
  }

  WerteDateiLeeren();
  WerteDateiFehlerGemeldet = false;
  for (TAusgabefensterAblauf* f : fenster_.AblaufFenster()) f->GraphenNeuerAbschnitt();

  if (Ablaufmodus <= 2) fenster_.Menuemodell().Punkt(kStartpunkt[Ablaufmodus]).enabled = true;
  if (!mitDialog && (Ablaufmodus == 0 || Ablaufmodus == 1))
    KnopfFreigeben("sgeschwindigkeit", false);

  KnopfFreigeben("bstart", true);
  StartknopfPruefen();
  for (const char* b : {"bpause", "bstop", "beinzelschritt"}) KnopfFreigeben(b, true);
  fenster_.MenuesAktualisieren();
  msg::postMessage(kern, wm_KernStarten, 0, 0);

  fenster_.Freigeben(true);
  DateiKopieren(PfadTempDwk, PfadTempDw2);
  // Every window is prepared, also one left in run mode by an opened project or the last run:
  // the bindings hold addresses only valid for this run. Edit mode is held meanwhile and direct
  // painting of the elements held back.
  Editiermodus = true;
  ElementzeichnenAussetzen = true;
  for (TAusgabefensterAblauf* f : fenster_.AblaufFenster()) f->FuerAblaufVorbereiten();
  ElementzeichnenAussetzen = false;
  Editiermodus = false;

  Ausgabeanzahl = coreprogram::AusgabevariablenZaehlen(Tempverzeichnis);
  Wertezeilenfelder = coreprogram::Ausgabefelder(Tempverzeichnis);
  VorErstemStart = false;
  fenster_.MenuesAktualisieren();
  KernLaeuft = true;

  if (fenster_.Minimiert()) {
    KnopfSetzen("bpause", true);
    // Posted behind wm_KernStarten: sent, it would be taken before the run begins, and the
    // start would set the program running again while the button shows it paused.
    msg::postMessage(kern, wm_kernpause, 0, 0);
  }
}

void TLaufsteuerung::Endmeldung() {
  // Only the core program of this run ends it: a late message of an earlier one, while the
  // next one is still starting, would close its devices and release the start early.
  if (endeErwartet_ && (KernFenster != 0 || KernLaeuft)) WMEndmess();
}

void TLaufsteuerung::WMEndmess() {
  Aktion aktion(*this);
  endeErwartet_ = false;
  stopTimer_.stop();
  WMAblaufbuttonBlinken(2, 1);
  SchieberFreigeben(false);
  StartAbgebrochen = true;

  if (KernFenster != 0) {
    const auto kern = static_cast<msg::HWND>(KernFenster);
    KernFenster = 0;
    SendenMitFrist(kern, wm_terminateKern);
  }
  KernFenster = 0;
  if (Ablaufdienste.GeraeteSchliessen) Ablaufdienste.GeraeteSchliessen();

  if (!ProjektwechselLaeuft) {
    Editiermodus = false;
    for (TAusgabefensterAblauf* f : fenster_.AblaufFenster()) f->EditiermodusVerlassen();
  }
  fenster_.FrischGeladenVergessen();
  CompilerergebnisAuswerten();
  fenster_.MenuesAktualisieren();
  if (!ProjektwechselLaeuft && Ablaufdienste.BereichsgrenzenAutoskalieren)
    Ablaufdienste.BereichsgrenzenAutoskalieren();
  KernLaeuft = false;
  StartAusstehendSetzen(false);
  // The controls show the idle state.
  fenster_.MenuesAktualisieren();
  fenster_.Freigeben(true);
}

// ---- Stop ----

bool TLaufsteuerung::KernSenden(msg::UINT nachricht, msg::WPARAM w) {
  if (KernFenster == 0) return true;
  // A core program that never reads its messages must not hold the main window: after the
  // fallback time the main window goes on (its answer is dropped).
  Aktion aktion(*this);
  msg::LRESULT ergebnis = 0;
  return msg::sendMessageTimeout(static_cast<msg::HWND>(KernFenster), nachricht, w, 0, Stopfrist,
                                 ergebnis);
}

void TLaufsteuerung::SendenMitFrist(msg::HWND ziel, msg::UINT nachricht) {
  if (ziel == 0) return;
  Aktion aktion(*this);
  msg::LRESULT ergebnis = 0;
  if (msg::sendMessageTimeout(ziel, nachricht, 0, 0, Stopfrist, ergebnis)) return;
  // Not taken within the fallback time: the core program hangs, so it is ended.
  if (KernProzess && KernProzess->running()) KernProzess->kill();
}

void TLaufsteuerung::SofortBeendenSenden() {
  SendenMitFrist(static_cast<msg::HWND>(KernFenster), wm_fastterminateKern);
}

void TLaufsteuerung::KernprogrammBeenden() {
  if (KernFenster == 0) return;
  VerbliebenenKernBeenden();
}

void TLaufsteuerung::VerbliebenenKernBeenden() {
  SofortBeendenSenden();
  // Its end message normally ends the run inside the send; without it (a core program that
  // hung and was ended, or one not of ours) the end is run here, so that nothing of this run
  // (open devices, an expected end message, an armed stop fallback) reaches the next one.
  if (endeErwartet_ && (KernFenster != 0 || KernLaeuft)) WMEndmess();
  KernFenster = 0;
  KernLaeuft = false;
}

void TLaufsteuerung::LaufendenKernBeenden() {
  if (KernFenster == 0) {
    // Nobody can answer: the run is over on this side.
    if (KernLaeuft) WMEndmess();
    return;
  }
  stopTimer_.start(Stopfrist);
  SofortBeendenSenden();
  Warten([this] { return !KernLaeuft; }, Stopfrist + 1000);
  if (KernLaeuft || KernFenster != 0) WMEndmess();
}

void TLaufsteuerung::bstopClick() {
  CassyDauermessung = false;
  KnopfSetzen("bpause", false);
  KnopfSetzen("bstop", false);
  LaufendenKernBeenden();
  fenster_.MenuesAktualisieren();
  KernFenster = 0;
}

void TLaufsteuerung::mErneutstartenClick() {
  if (KernFenster != 0 || KernLaeuft) {
    LaufendenKernBeenden();
    fenster_.MenuesAktualisieren();
    if (KernFenster != 0) return;
  }
  for (int i = 0; i < 3; ++i)
    if (KnopfUnten(kModusknopf[i])) {
      Starten(i);
      return;
    }
}

void TLaufsteuerung::ModusknopfClick(int m) {
  for (int i = 0; i < 3; ++i) KnopfSetzen(kModusknopf[i], i == m);
  if (KernFenster != 0 || KernLaeuft) Starten(m);
}

// ---- Run interaction ----

void TLaufsteuerung::bstartClick() {
  if (!KnopfUnten("bstart")) {
    KnopfSetzen("bstart", true);  // a click cannot release it
    return;
  }
  KernSenden(wm_kern_startknopf, 1);
  WMAblaufbuttonBlinken(0, 0);
  fenster_.MenuesAktualisieren();
  SchieberFreigeben(true);
}

void TLaufsteuerung::bpauseClick() { KernSenden(wm_kernpause); }

void TLaufsteuerung::beinzelschrittClick() {
  KernSenden(wm_kerneinzelschritt);
  KnopfSetzen("beinzelschritt", false);
  KnopfSetzen("bpause", true);
}

void TLaufsteuerung::sgeschwindigkeitChange() {
  KernSenden(wm_kerngeschwindigkeit, static_cast<msg::WPARAM>(fenster_.Geschwindigkeitsposition()));
}

void TLaufsteuerung::WMAblaufbuttonBlinken(msg::WPARAM w, msg::LPARAM l) {
  if (w == 1) {
    blinktimer_.start();
    KnopfSetzen("bstart", false);
    fenster_.Hinweis("bstart", l == 1             ? "Ablauf rücksetzen|"
                               : Startzaehler > 0 ? "Ablauf neu starten|"
                                                  : "Ablauf starten|");
    ++Startzaehler;
  } else {
    Blinkphase = false;
    blinktimer_.stop();
    Ablaufbild = "ABLAUF_NORMAL";
    fenster_.KnopfZeigen("bstart");
    fenster_.Hinweis("bstart", "Ablauf-Steuerung|");
  }
  if (w == 0 || l == 0) SchieberFreigeben(KnopfUnten("bstart"));
}

void TLaufsteuerung::WMTaste(int taste) {
  switch (taste) {
    case 13:
      if (!SteuerelementFrei("bstart")) return;
      KnopfSetzen("bstart", !KnopfUnten("bstart"));
      bstartClick();
      return;
    case 16:
      if (!SteuerelementFrei("beinzelschritt")) return;
      KnopfSetzen("beinzelschritt", true);
      beinzelschrittClick();
      return;
    case 27:
      if (!SteuerelementFrei("bstop")) return;
      // Esc ends a continuous CASSY-S measurement alone, not the run.
      if (CassyDauermessung) {
        CassyDauermessung = false;
        return;
      }
      KnopfSetzen("bstop", true);
      bstopClick();
      return;
    case 32:
      if (!SteuerelementFrei("bpause")) return;
      KnopfSetzen("bpause", !KnopfUnten("bpause"));
      bpauseClick();
      return;
    default:
      return;
  }
}

void TLaufsteuerung::Minimiert(bool minimiert) {
  if (KernFenster == 0 || KnopfUnten("bpause") == minimiert) return;
  KnopfSetzen("bpause", minimiert);
  bpauseClick();
}

void TLaufsteuerung::blinktimerTimer() {
  Ablaufbild = Blinkphase ? "ABLAUF_NORMAL" : "ABLAUF_WARTEN";
  Blinkphase = !Blinkphase;
  fenster_.KnopfZeigen("bstart");
}

}  // namespace qubra
