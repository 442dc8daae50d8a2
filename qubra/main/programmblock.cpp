#include "qubra/main/programmblock.h"

#include <QApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/files/paths.h"
#include "platform/files/windowsfolder.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/namedlock.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/station.h"
#include "platform/messages/window.h"
#include "platform/text/cp1252.h"
#include "platform/ui/captionfit.h"
#include "platform/ui/exitsignals.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/textedits.h"
#include "platform/ui/translations.h"
#include "platform/ui/uifont.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/dialogs/bmpdialog.h"
#include "qubra/dialogs/eigenschaftenform.h"
#include "qubra/dialogs/fqubeig.h"
#include "qubra/dialogs/waszuerstladen.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/editors/varwindow.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/gedit.h"
#include "qubra/project/moduldateien.h"
#include "qubra/project/projektdatei.h"
#include "qubra/runcontrol/tempordner.h"

namespace qubra {

namespace files = platform::files;
namespace ui = platform::ui;

bool DateimeldungAlsBox(const Dateimeldung& m) {
  const QString titel = QString::fromStdString(m.titel);
  const QString text = QString::fromStdString(m.text);
  if (m.mitTon) ui::messageBeep(0);
  switch (m.art) {
    case Meldungsart::Fehler:
      ui::errorBox(nullptr, titel, text);
      return false;
    case Meldungsart::Information:
      ui::informationBox(nullptr, titel, text);
      return false;
    case Meldungsart::Frage:
      return ui::confirmBox(nullptr, titel, text, ui::Buttons::YesNo) == ui::IDYES;
  }
  return false;
}

QString StationsmeldungText(const msg::StationRefusal& abgelehnt, const std::string& ordner,
                            const QString& titel) {
  const QString anfang = QString::fromStdString(Ablehnungsgrund(
                             Ordnerart::Station, abgelehnt.folder, abgelehnt.cause, false)) +
                         QLatin1Char(' ');
  if (ordner.empty())
    return anfang + QStringLiteral("Ein privater Ordner dafür konnte nicht angelegt werden.");
  return anfang + QStringLiteral("%1 verwendet stattdessen den Ordner \"%2\".")
                      .arg(titel, QString::fromStdString(ordner));
}

void ProgrammteileAnbinden(Tqubraform& form) {
  BereichsgrenzenfensterAnbinden(form);
  EditorenAnbinden(form);
  StartwerteAnbinden(form);
  AusgabefensterAnbinden(form);
  DialogeAnbinden(form);
  EinstellungenAnbinden(form, form);
  ModuldateienAnbinden();
  Projektdateidienste.LadereihenfolgeFragen = &WasZuerstLadenFragen;
  form.SplashscreenZeigen = [&form] { SplashscreenZeigen([&form] { form.SplashLaeuft = false; }); };
  form.ErstesAusgabefenster = [&form] { NeuesAusgabefenster(form); };
}

void StartEinstellungenSchreiben() {
  EinstellungSpeichern("QubraDir", "");
  EinstellungSpeichern(UebergabeSchluessel(), "N/A");
  for (int n = 1; n <= 5; ++n) {
    const std::string key = "Letzte Datei" + std::to_string(n);
    EinstellungSpeichern(key, Einstellung(key, "N/A"));
  }
}

void FarbtiefeEinstellungenLesen() {
  // The display is never switched on Linux, so the question about it is not asked: the
  // switch reads as off until the settings dialog sets it.
  const std::string farbtiefeWechsel = Einstellung("Automatischer_Farbtiefenwechsel", "0");
  FarbtiefeAutomatisch = farbtiefeWechsel == "1";
  const std::string farbtiefe = Einstellung("Farbtiefe", "16");
  Farbtiefe = TextAlsGanzzahl(farbtiefe);
  EinstellungSpeichern("Automatischer_Farbtiefenwechsel", farbtiefeWechsel);
  EinstellungSpeichern("Farbtiefe", farbtiefe);
}

namespace {

// A relative project path names a file in the folder this start was made in: the running
// instance that takes it over, and this one once it has changed its folder, work elsewhere.
void ProjektpfadVervollstaendigen(Aufruf& aufruf) {
  const std::string projekt = aufruf.projekt();
  if (projekt.empty()) return;
  std::error_code fehler;
  const std::filesystem::path absolut = std::filesystem::absolute(projekt, fehler);
  if (fehler) return;
  for (std::string& a : aufruf.argumente)
    if (a == projekt) {
      a = absolut.lexically_normal().string();
      return;
    }
}

using Uhr = std::chrono::steady_clock;

// The milliseconds left until `frist`, at least 0.
int RestBis(Uhr::time_point frist) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(frist - Uhr::now()).count();
  return static_cast<int>(std::max<decltype(ms)>(ms, 0));
}

// Whether the running program, whose connection went before it answered, has ended or ends
// before `frist`. A program closes its connections while it ends, a moment before its window
// reads as gone; one that lives on may have let go of the connection alone. A program that lives
// answers a message that asks nothing; one that does not answer it is watched until it has ended,
// or the bound is up and it counts as running.
bool EmpfaengerBeendet(msg::HWND laufend, Uhr::time_point frist) {
  if (!msg::isWindow(laufend)) return true;
  msg::LRESULT antwort = 0;
  msg::SendOutcome ausgang = msg::SendOutcome::Answered;
  msg::sendMessageTimeout(laufend, msg::WM_NULL, 0, 0, RestBis(frist), antwort, &ausgang);
  if (ausgang == msg::SendOutcome::Answered) return false;
  return msg::waitForWindowEnd(laufend, RestBis(frist));
}

}  // namespace

int UebergabeFrist() {
  if (const char* wert = std::getenv("QUBRA_UEBERGABEFRIST"); wert && *wert) {
    char* ende = nullptr;
    const long ms = std::strtol(wert, &ende, 10);
    if (*ende == '\0' && ms > 0 && ms <= kUebergabeWartezeitMs) return static_cast<int>(ms);
  }
  return kUebergabeWartezeitMs;
}

QString Systemfehlertext(int fehler) {
  switch (fehler) {
    case EMFILE:
    case ENFILE:
      return QStringLiteral("Zu viele Dateien sind geöffnet.");
    case ENOSPC:
      return QStringLiteral("Auf dem Datenträger ist kein Platz mehr.");
    case EDQUOT:
      return QStringLiteral("Der Speicherplatz des Benutzers ist erschöpft.");
    case EACCES:
    case EPERM:
      return QStringLiteral("Der Zugriff wurde verweigert.");
    case EROFS:
      return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
      return QStringLiteral("Ein Ordner oder eine Datei fehlt.");
    case ENOMEM:
      return QStringLiteral("Der Arbeitsspeicher reicht nicht aus.");
    case EIO:
      return QStringLiteral("Beim Lesen oder Schreiben ist ein Fehler aufgetreten.");
    default:
      return QString::fromLocal8Bit(std::strerror(fehler));
  }
}

int ProjektUebergeben(msg::NamedLock* platz, int platzFehler, msg::HWND laufend,
                      const std::string& projekt, const std::string& zusatz, int wartezeitMs) {
  const Uhr::time_point frist = Uhr::now() + std::chrono::milliseconds(std::max(wartezeitMs, 0));
  const auto rest = [frist] { return RestBis(frist); };
  const QString titel = QString::fromStdString(Programmtitel);
  const auto aufgeben = [&](const QString& grund) {
    QString text = grund;
    if (!projekt.empty())
      text += QStringLiteral(" Das Projekt \"%1\" wird ihm nicht übergeben.")
                  .arg(QString::fromStdString(projekt));
    ui::errorBox(nullptr, titel, text);
    return 1;
  };
  // One hand-over at a time, in the order the starts began: the running instance reads the key
  // while it answers the message, so no other start may write it until then.
  int fehler = platzFehler;
  std::unique_ptr<msg::NamedLock> spaeterPlatz;
  if (!platz && platzFehler == ETIMEDOUT) {
    spaeterPlatz = msg::NamedLock::join(kUebergabeSperre, &fehler, rest());
    platz = spaeterPlatz.get();
  }
  msg::NamedLock::Turn zug = msg::NamedLock::Turn::Failed;
  if (platz)
    zug = platz->wait(rest(), &fehler);
  else if (fehler == ETIMEDOUT)
    zug = msg::NamedLock::Turn::TimedOut;
  if (zug == msg::NamedLock::Turn::TimedOut)
    return aufgeben(QStringLiteral("Das bereits laufende %1 kann nicht erreicht werden: Die "
                                   "Übergabe wird von einem anderen Programm aufgehalten.")
                        .arg(titel));
  if (zug != msg::NamedLock::Turn::Held)
    return aufgeben(QStringLiteral("Das bereits laufende %1 kann nicht erreicht werden: Die "
                                   "Reihenfolge der Übergaben lässt sich nicht sichern. %2")
                        .arg(titel, Systemfehlertext(fehler)));
  const std::string wert = projekt + zusatz;
  const bool schreiben = !projekt.empty() && !Netzversion;
  // A key that is not there is found by nobody: the running program would open nothing.
  if (schreiben && !EinstellungSchreiben(Einstellungsdateiname(), UebergabeSchluessel(), wert))
    return aufgeben(QStringLiteral("Die Übergabe an das bereits laufende %1 kann nicht in die "
                                   "Einstellungsdatei \"%2\" geschrieben werden.")
                        .arg(titel, QString::fromStdString(Einstellungsdateiname())));
  msg::LRESULT antwort = 0;
  msg::SendOutcome ausgang = msg::SendOutcome::Answered;
  msg::sendMessageTimeout(laufend, wm_qubra_projekt_laden, 0, 0, rest(), antwort, &ausgang);
  if (ausgang != msg::SendOutcome::Answered) {
    // The running program takes the key in one step with the same lock: when it took it before
    // this take-back, it opens the project, however late its answer, and the start has handed
    // it over. Otherwise it finds no project should it answer later, and the box says so.
    const bool genommen = schreiben && EinstellungTauschen(UebergabeSchluessel(), wert, "N/A") ==
                                           Einstellungstausch::Anders;
    // A program that ended before it answered opens nothing, whether it took the key or not: the
    // start may take its place. One that lives on without the connection opens what it took.
    if (ausgang == msg::SendOutcome::Lost && EmpfaengerBeendet(laufend, frist))
      return kUebergabeEmpfaengerFort;
    if (genommen) return 0;
    return aufgeben(QStringLiteral("Das bereits laufende %1 antwortet nicht.").arg(titel));
  }
  if (antwort == kProjektLadenBeimEnde) {
    // The program is being ended from outside and opens nothing more: the key goes back, and the
    // start takes its place once it has ended (within the bound, as it takes about a second).
    if (schreiben) EinstellungTauschen(UebergabeSchluessel(), wert, "N/A");
    if (msg::waitForWindowEnd(laufend, rest())) return kUebergabeEmpfaengerFort;
    return aufgeben(QStringLiteral("Das bereits laufende %1 wird beendet.").arg(titel));
  }
  return 0;
}

int QubraProgramm(int argc, char** argv, void (*anbinden)(Tqubraform&)) {
  // The place in the queue of hand-overs first of all: second starts hand over in the order they
  // began, however long each one's start-up takes.
  // Every wait of a second start ends within one bound, counted from here.
  const int frist = UebergabeFrist();
  const Uhr::time_point ende = Uhr::now() + std::chrono::milliseconds(frist);
  const auto rest = [ende] { return RestBis(ende); };
  int platzFehler = 0;
  std::unique_ptr<msg::NamedLock> platz =
      msg::NamedLock::join(kUebergabeSperre, &platzFehler, std::min(kPlatzWartezeitMs, frist));
  QApplication app(argc, argv);
  ui::installGermanTranslation(app);
  ui::keepCaptionsWhole(app);
  ui::hintApplicationFontFully(app);
  ui::selectEditsOnFocus(app);
  ui::Script::activateFromEnvironment();
  DateimeldungAnzeigeSetzen(DateimeldungAlsBox);
  Aufrufparameter.argumente.clear();
  for (int i = 1; i < argc; ++i) Aufrufparameter.argumente.emplace_back(argv[i]);

  // Sockets of killed processes would only be tried and refused later.
  msg::removeStaleSockets();

  // Wait until a first instance has finished its first activation.
  std::unique_ptr<msg::NamedEvent> startEreignis =
      msg::NamedEvent::create("QUBRA_Start_Event", false, true);
  if (startEreignis) startEreignis->wait(std::min(10000, rest()));
  StartEreignis = startEreignis.get();

  // Look for a running instance.
  const bool mehrfachstartErlaubt =
      Aufrufparameter.hat("/DEBUG") || Aufrufparameter.hat("/MEHRERE");
  msg::HWND laufendeInstanz = msg::findWindow("Tqubraform");
  if (mehrfachstartErlaubt) laufendeInstanz = 0;
  if (laufendeInstanz == 0) {
    // Nothing to hand over: the starts after this one wait only for those before it.
    platz.reset();
  } else if (startEreignis) {
    // The queue orders the hand-overs from here; holding the event until this start ends would
    // keep the start before it in the queue waiting at the event.
    startEreignis->set();
  }

  // Title and program folder.
  Programmtitel = "QUBRA 2002";
  QApplication::setApplicationName(QString::fromStdString(Programmtitel));
  Programmverzeichnis = QCoreApplication::applicationDirPath().toStdString();
  const QString titel = QString::fromStdString(Programmtitel);

  // A project path with a line break is refused before anything is written.
  if (!ProjektpfadZulaessig(Aufrufparameter.projekt())) {
    if (startEreignis) startEreignis->set();
    return 1;
  }
  ProjektpfadVervollstaendigen(Aufrufparameter);

  // The core program's runtime libraries must lie beside the program.
  for (const char* dll : {"qubmess.dll", "qubmath.dll"}) {
    if (!files::existsIgnoreCase(files::join(Programmverzeichnis, dll))) {
      ui::errorBox(
          nullptr, titel,
          QStringLiteral("Die für %1 notwendige Datei \"%2\" konnte nicht gefunden werden. "
                         "Bitte installieren Sie %1 neu.")
              .arg(titel, QString::fromLatin1(dll)));
      if (startEreignis) startEreignis->set();
      return 1;
    }
  }

  // The temp folder (a private fallback when the Windows folder cannot hold it).
  if (!TempordnerEinrichten(Tempverzeichnis)) {
    if (startEreignis) startEreignis->set();
    return 1;
  }

  // Network mode and whether a compiler is there.
  Netzversion = Einstellung("Netz", "0") == "1";
  EinstellungSpeichern("TempDir", Tempverzeichnis);
  // Compiling needs our driver beside the program and Free Pascal on the machine.
  CompilerVorhanden = coreprogram::CompilerPruefen(Programmverzeichnis);
  if (Aufrufparameter.hat("/NETZ") && !Netzversion) {
    const int antwort = ui::confirmBox(
        nullptr, titel,
        QStringLiteral("Der Parameter \"/Netz\" wird von dieser QUBRA-Version nicht mehr "
                       "unterstützt. Stattdessen wird dieser Eintrag jetzt in der QUBRA.ini-Datei "
                       "gespeichert. Soll %1 ab jetzt immer in der Netzversion starten?")
            .arg(titel));
    if (antwort == ui::IDYES) {
      EinstellungSchreiben(Einstellungsdateiname(), "Netz", "1");
      Netzversion = true;
    }
  }

  // Hand the project over to the running instance and end; a start whose instance ended before
  // it answered takes the instance's place.
  const std::string startprojekt = Aufrufparameter.projekt();
  if (laufendeInstanz != 0) {
    std::string wirkonZusatz;
    for (const std::string& a : Aufrufparameter.argumente)
      wirkonZusatz = platform::cp1252::equalsIgnoreCase(a, "/WIRKON") ? " /WIRKON" : "";
    for (;;) {
      const int ergebnis = ProjektUebergeben(platz.get(), platzFehler, laufendeInstanz,
                                             startprojekt, wirkonZusatz, rest());
      if (ergebnis != kUebergabeEmpfaengerFort) {
        if (startEreignis) startEreignis->set();
        return ergebnis;
      }
      // The running program ended before it answered. Which start takes its place is settled
      // as between first starts: the one that passes the start event and finds no window keeps
      // the event until its first activation, and the others then hand over to it.
      if (startEreignis) startEreignis->wait(std::min(10000, rest()));
      laufendeInstanz = msg::findWindow("Tqubraform");
      if (laufendeInstanz == 0) break;
      if (startEreignis) startEreignis->set();
    }
    // Nothing to hand over any more: the starts after this one hand over to this one.
    platz.reset();
  }

  // A window station folder that another user could change was passed over.
  if (const msg::StationRefusal fremd = msg::refusedStation(); !fremd.folder.empty())
    ui::warningBox(nullptr, titel, StationsmeldungText(fremd, msg::stationDir(), titel));

  // Paths, the output-value tables and the colour depth.
  Timerintervall = 50;
  PfadeSetzen();
  TAusgabeWerte ausgabewerte(true);
  TAusgabeWerte ausgabeverzeichnis(false);
  Ausgabewerte = &ausgabewerte;
  Ausgabeverzeichnis = &ausgabeverzeichnis;
  FarbtiefeEinstellungenLesen();

  // Create the forms and run the message loop.
  StartEinstellungenSchreiben();
  msg::attachToQtEventLoop();
  int result = 0;
  {
    // Handled until the window's destruction has emptied the temp folder: a second signal
    // meanwhile ends the program at once and empties the folder itself.
    Tqubraform* fenster = nullptr;
    const ui::ExitSignals signalende([&fenster](int) {
      if (fenster) fenster->AussenBeenden();
    });
    Tqubraform form;
    fenster = &form;
    if (anbinden) anbinden(form);
    form.show();
    result = app.exec();
    fenster = nullptr;
  }
  msg::detachFromQtEventLoop();
  StartEreignis = nullptr;
  Ausgabewerte = Ausgabeverzeichnis = nullptr;
  return result;
}

}  // namespace qubra
