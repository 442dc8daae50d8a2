#include "qubra/main/qubrain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "platform/messages/clipboard.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/window.h"
#include "platform/text/cp1252.h"
#include "platform/ui/eventloop.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/placement.h"
#include "platform/ui/restore.h"
#include "platform/ui/windowstate.h"
#include "qubra/base/gitter.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/devices/messimport.h"
#include "qubra/files/dateihilfen.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/statusfeld.h"
#include "qubra/main/wirkonverbindung.h"
#include "qubra/project/foeffnen.h"
#include "qubra/project/fspeichern.h"
#include "qubra/project/moduldateien.h"
#include "qubra/project/projektdatei.h"

namespace qubra {

namespace files = platform::files;
namespace ui = platform::ui;

Aufruf Aufrufparameter;
platform::messages::NamedEvent* StartEreignis = nullptr;

namespace {

constexpr const char* kSchalter[] = {"/DEBUG", "/MEHRERE", "/NETZ", "/WIRKON",
                                     "/HTML",  "/S",       "/REPRO"};

bool istSchalter(std::string_view arg) {
  for (const char* s : kSchalter)
    if (platform::cp1252::equalsIgnoreCase(arg, s)) return true;
  return false;
}

std::string ohneWirkon(std::string v, bool* hatte = nullptr) {
  const std::string zusatz = " /WIRKON";
  const auto p = v.find(zusatz);
  if (hatte) *hatte = p != std::string::npos;
  if (p != std::string::npos) v.erase(p, zusatz.size());
  return v;
}

// A colour of QUBRA.INI; one that is no RGB colour (a hand-edited "-1") would stop every
// painting of the element names and marks with a range error, so it reads as the default.
TFarbe FarbeEinstellung(std::string_view key, TFarbe vorgabe) {
  const std::int32_t wert = TextAlsGanzzahl(Einstellung(key, GanzzahlAlsText(vorgabe)));
  return wert >= 0 && wert <= 0xFFFFFF ? static_cast<TFarbe>(wert) : vorgabe;
}

// Where the window's frame goes centred on the free area of its screen, by its client size.
QPoint Mitte(const QWidget& fenster) {
  const QRect s = ui::freeArea(fenster);
  if (s.isEmpty()) return fenster.pos();
  return {s.left() + (s.width() - fenster.width()) / 2,
          s.top() + (s.height() - fenster.height()) / 2};
}

}  // namespace

bool Aufruf::hat(std::string_view schalter) const {
  for (const std::string& a : argumente)
    if (platform::cp1252::equalsIgnoreCase(a, schalter)) return true;
  return false;
}

std::string Aufruf::projekt() const {
  for (const std::string& a : argumente)
    if (!istSchalter(a)) return a;
  return {};
}

void resetQubrain() {
  Aufrufparameter = Aufruf{};
  StartEreignis = nullptr;
  PollAktiv = false;
}
const bool kQubrainZurueckgesetzt = registerReset(&resetQubrain);

Tqubraform::Tqubraform() : lauf_(*this) {
  setWindowTitle(QString::fromStdString(Programmtitel));
  // Every window and dialog of the program shows its icon: the run glyph of the tool bar.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/symbole/media-playback-start.svg")));
  mdi_ = new QMdiArea(this);
  setCentralWidget(mdi_);
  // A project stores the bounds of the normal state, also while the window is maximised.
  platform::ui::keepNormalFrame(*this);
  auto* werkzeuge = addToolBar(QStringLiteral("Werkzeuge"));
  werkzeuge->setObjectName(QStringLiteral("Werkzeugleiste"));
  werkzeuge->setMovable(false);
  // The text field takes the hints of the controls; the picture cells show the project's kind.
  statusfeld_ = new TStatusfeld(this);
  statusfeld_->Projektart = [this] {
    return TProjektart{Sofortstartmodus, MitWirkungsgefuege, WasZuerstLaden};
  };
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addWidget(statusfeld_, 1);
  Menueleiste = new TMenueleiste(this, mdi_);
  Menueleiste->UeberschriftSetzen = [this] { UeberschriftSetzen(); };
  pmAndereFenster = new QMenu(this);
  pmAndereFenster->setObjectName(QStringLiteral("pmAndereFenster"));
  pmEbenenGruppen = new QMenu(this);
  pmEbenenGruppen->setObjectName(QStringLiteral("pmEbenenGruppen"));
  HauptfensterbefehleVerbinden(*this);
  WerkzeugleisteAufbauen();
  FormCreate();
  // The open dialog lives as long as the main window; the project reader takes from it the load
  // order a project leaves to the user.
  Oeffnenform = new Toeffnenform(this);
  Projektdateidienste.LadereihenfolgeGewaehlt = [] {
    return Oeffnenform ? Oeffnenform->Ladereihenfolge() : 1;
  };
  // The save-as dialog likewise, shown by the save-as commands.
  Speichernform = new Tspeichernform(*this);
  // Both start in the same folder.
  for (TDateiauswahlfelder* dialog : {static_cast<TDateiauswahlfelder*>(Oeffnenform),
                                      static_cast<TDateiauswahlfelder*>(Speichernform)}) {
    dialog->Startordner = [this] {
      return Projektpfad.empty() ? std::string() : platform::files::folderOf(Projektpfad);
    };
    dialog->ZuletztGenutzt = [this] {
      return LetzteDateienAnzahl > 0 ? platform::files::folderOf(LetzteDateien[LetzteDateienAnzahl])
                                     : std::string();
    };
  }
}

Tqubraform::~Tqubraform() { FormDestroy(); }

QLabel* Tqubraform::Statuszeile(int panel) const {
  return panel == 0 ? statusfeld_->Text() : nullptr;
}

// Reads the settings; the start-up writes those it keeps back (StartEinstellungenSchreiben), so
// that creating a window changes no file.
void Tqubraform::FormCreate() {
  Projektverzeichnis = Programmverzeichnis;
  // Sees shortcut overrides of every widget (the run's Ctrl+Shift+E).
  qApp->installEventFilter(this);
  // Not off the screen until the first activation centres it: a window manager would keep a corner
  // of it on the screen. The first showing puts it there already (setVisible).

  Entwicklungsmodus = true;
  Bereichsgrenzenfenster = Startwertefenster = Editorfenster = Erweiterungsfenster = nullptr;
  NurReproduktion = Aufrufparameter.hat("/REPRO") ? 1 : 0;
  AktivesAusgabefenster = -1;
  AktuellesAusgabefenster = -1;

  // The menu bar follows the kind that the activated child window reports.
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    if (!w && mdi_->currentSubWindow()) return;  // another top-level window took the focus
    MenueleisteAufbauen(FensterartVon(w));
    UpdateMenuItems();
  });
  MenueleisteAufbauen(FensterartKeines);
  Bildzwischenspeicher = true;

  ZeichnenGesperrt = false;
  ReihenfolgeZaehler = -1;
  MenueaufbauGesperrt = true;
  Ablagenummer = 0;
  for (int i = 1; i <= 4; ++i) GraphenZeichnen[i] = false;
  LetzteBitmapNr = 0;
  LetzteReihenvektorNr = 0;
  ErsteAktivierungErledigt = false;
  Projektpfad.clear();

  handle_ = msg::createWindow("Tqubraform", Programmtitel,
                              [this](msg::HWND, msg::UINT m, msg::WPARAM w, msg::LPARAM l) {
                                return Fensterprozedur(m, w, l);
                              });
  // Core programs left over from an earlier start end now.
  msg::postMessage(msg::HWND_BROADCAST, wm_terminateKern, 0, 0);

  ProjektGeaendert = false;
  Geschwindigkeitsfaktor = platform::Real48::fromDouble(1.0);
  Zwischenablageformat = static_cast<std::uint16_t>(msg::registerClipboardFormat("cf_qubra"));

  LetzteDateienAnzahl = 0;
  for (int n = 1; n <= 5; ++n) {
    const std::string key = "Letzte Datei" + std::to_string(n);
    LetzteDateien[n] = Einstellung(key, "N/A");
    if (LetzteDateien[n] != "N/A") ++LetzteDateienAnzahl;
  }
  Menueleiste->Modell().LetzteDateienZeigen(LetzteDateien, LetzteDateienAnzahl);

  TempverzeichnisVorbereiten();
  TempdateienLoeschen();
  DateiLoeschen(PfadTErr);

  Projektpfad.clear();
  Projektdateiname.clear();
  Ablaufmodus = 255;
  Startmodus = 255;
  VorErstemStart = true;
  KernFenster = 0;
  WirkonFenster = 0;

  WirkonVorhanden = WirkonImProgrammverzeichnis(Programmverzeichnis);
  Menueleiste->Modell().ErstellungFreigaben(WirkonVorhanden);
  Menueleiste->Abgleichen();
  ObenRechts = Einstellung("Position_Oben_Rechts", "0") == "1";
  AblagedialogZeigen = false;
  lauf_.Timer()->setInterval(Timerintervall);

  LageStartwerte = {0, 120, 578, 200, 0};
  LageBereichsgrenzen = {0, 100, 578, 200, 0};
  LageEditor = {20, 10, 378, 310, 0};
  LageErweiterung = {20, 30, 378, 290, 0};
  ErweiterungSeite = 0;

  ProjektGeaendert = false;
  Auswahlmodus = 0;
  ImportZeilenliste.clear();
  MessgeraeteAnbinden();
  MessgeraeteZuruecksetzen();

  Sofortstartmodus = 255;
  MitWirkungsgefuege = false;
  WasZuerstLaden = 0;

  Elementnamenfarbe = FarbeEinstellung("Elementnamen_farbe", 65280);
  Markenfarbe = FarbeEinstellung("Marken_farbe", 16776960);
  CassyAutostartEin = Einstellung("AutoCassyS", "1") == "1";
  CassyUeberUSB = Einstellung("CassySUSB", "1") == "1";
  CassyComPort = TextAlsGanzzahl(Einstellung("CassySComPort", "1"));

  BefehlslisteOffen = false;
  ZeigeBefehle = true;
  ZeigeMessbefehle = false;
  ZeigeVariablen = true;
  CursorProgramm = CursorInitialisierung = CursorAusgabe = 0;
  ProjektFrischGeladen = false;
  GitterZuruecksetzen();
  Ausschneidefenster = nullptr;
  Ausschneideliste.reset();

  // The client size 630 x 356 is the room of the output and input windows, which open at their
  // stored places in it; menu bar, tool bar and status line come on top.
  int rand = statusBar()->sizeHint().height() + menuBar()->sizeHint().height();
  for (const QToolBar* leiste : findChildren<QToolBar*>()) rand += leiste->sizeHint().height();
  setMinimumWidth(KnopfLinks("bscreenshot") + 53);
  resize(630, 356 + rand);
}

void Tqubraform::Andocken() {
  // The splash screen's wait keeps the window off-screen.
  if (!ObenRechts || SplashLaeuft || windowState() != Qt::WindowNoState) return;
  if (const QScreen* s = screen()) {
    const QRect frei = s->availableGeometry();
    move(frei.right() + 1 - frameGeometry().width(), frei.top());
  }
}

void Tqubraform::setVisible(bool visible) {
  // The first showing is at the place the first activation centres the window, before it is mapped
  // and at the size its layout gives it.
  if (visible && !isVisible() && !ErsteAktivierungErledigt) {
    ensurePolished();
    if (layout()) layout()->activate();
    move(Mitte(*this));
  }
  QMainWindow::setVisible(visible);
}

void Tqubraform::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Without a window manager no activation may come; the first show counts as one then.
  if (!ErsteAktivierungErledigt)
    QTimer::singleShot(0, this, [this] {
      if (!ErsteAktivierungErledigt) FormActivate();
    });
}

bool Tqubraform::event(QEvent* event) {
  // Hints of the controls go to panel 0 of the status line.
  if (event->type() == QEvent::StatusTip) {
    statusfeld_->Text()->setText(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void Tqubraform::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  // Minimising pauses a run, restoring or maximising lets it go on.
  if (event->type() == QEvent::WindowStateChange) {
    const bool vorher =
        static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    if (vorher != isMinimized())
      Befehl("Fensterzustand", [this] { lauf_.Minimiert(isMinimized()); });
  }
}

bool SplashFaellig(bool netz, bool erlaubt, const std::string& letzterAufruf, const QDate& heute) {
  if (!erlaubt) return false;
  if (netz) return true;
  // A text without a "." or no valid date is day 0: every day is later.
  QDate letzter;
  if (letzterAufruf.find('.') != std::string::npos)
    letzter = QDate::fromString(QString::fromStdString(letzterAufruf), QStringLiteral("d.M.yyyy"));
  return !letzter.isValid() || heute > letzter;
}

void Tqubraform::FormActivate() {
  if (!ErsteAktivierungErledigt) {
    // The display is true colour; there is no colour depth to switch.
    msg::postMessage(msg::HWND_BROADCAST, wm_wirkon_qubra_fenster, handle_, 0);
    ErsteAktivierungErledigt = true;
    if (Aufrufparameter.hat("/HTML")) ObenRechts = true;
    if (SplashFaellig(Netzversion, !Aufrufparameter.hat("/S"),
                      Netzversion ? std::string() : Einstellung("Letzter_Aufruf", "0"),
                      QDate::currentDate()))
      SplashZeigen();

    // Mostly there since its first showing; a second request would only race with the window
    // manager's framing.
    if (pos() != Mitte(*this)) ui::moveFrame(*this, Mitte(*this));
    EinstellungSpeichern("Letzter_Aufruf",
                         QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString());
    Editiermodus = true;
    DateiLoeschen(PfadMestmp);

    const std::string projekt = Aufrufparameter.projekt();
    if (!projekt.empty()) {
      LetzteDateien[0] = projekt;
      // As every other open: a hand-over that comes while it waits (a question, the model
      // editor) runs after it.
      if (ProjektOeffnen) lauf_.Abgeschirmt([&] { ProjektOeffnen(projekt); });
    }
    // A fresh start works in an empty output window, with its menu bar, the layer window and
    // the caption for it.
    if (projekt.empty() && ErstesAusgabefenster) ErstesAusgabefenster();
    MenueaufbauGesperrt = false;
    if (projekt.empty()) {
      MenueleisteAufbauen(FensterartAusgabe);
      if (EbenenfensterAktualisieren) EbenenfensterAktualisieren();
      if (Menueleiste->UeberschriftSetzen) Menueleiste->UeberschriftSetzen();
    }
    if (Aufrufparameter.hat("/WIRKON") &&
        files::existsIgnoreCase(files::join(Tempverzeichnis, "wirkon.txt")))
      WirkonUebernehmen();
    if (!files::existsIgnoreCase(PfadVarDat)) DateiAnlegen(PfadVarDat);
  }
  UpdateMenuItems(this);
  if (StartEreignis) StartEreignis->set();
}

void Tqubraform::WMProjektLaden() {
  // While the program is being ended from outside the key stays: the answer tells the start to
  // take this program's place once it has ended, and to open its project itself.
  if (aussenEnde_) return;
  // What the second start handed over is taken from the key in one step, so that the next start
  // may write its own as soon as this one has its answer, before this hand-over has run. A start
  // whose bound ends meanwhile takes its key back in one step too: exactly one of the two has it,
  // and a key that a later start wrote meanwhile is that start's, never freed unread.
  const std::string uebergabe = EinstellungNehmen(UebergabeSchluessel(), "N/A");
  // The teacher sees at once where the double-click went while a dialog, a box, a menu or a
  // command holds the hand-over up. One that runs now brings the window forward itself: a second
  // restore from minimised asked for before the manager has shown the window again would be taken
  // for a minimised state that Qt lost, and unsettle the window's state.
  if (lauf_.Beschaeftigt() || ui::modalWaitOpen()) NachVorneHolen();
  // It runs after this answer: its questions wait for the teacher, and the second start and
  // those after it must not. Not inside a wait of run control, nor inside a dialog, box or popup
  // menu (the close's question among them), and after the hand-overs that came first.
  UebergabeVormerken(uebergabe);
}

void Tqubraform::UebergabeVormerken(const std::string& uebergabe, bool alsErste) {
  // An end from outside drops it, as it drops the commands that wait.
  if (aussenEnde_) return;
  if (uebergabe == "N/A") {
    lauf_.Nachricht("Projekt laden", [this] { ProjektUebernehmen("N/A"); });
    return;
  }
  if (alsErste)
    uebergaben_.push_front(uebergabe);
  else
    uebergaben_.push_back(uebergabe);
  // Each message opens the first hand-over that waits; a close may have taken it as its own.
  lauf_.Nachricht("Projekt laden", [this] {
    const std::string naechste = WartendeUebergabeNehmen();
    if (naechste != "N/A") ProjektUebernehmen(naechste);
  });
}

std::string Tqubraform::WartendeUebergabeNehmen() {
  if (uebergaben_.empty()) return "N/A";
  std::string erste = std::move(uebergaben_.front());
  uebergaben_.pop_front();
  return erste;
}

void Tqubraform::NachVorneHolen() {
  // Maximised stays maximised: showNormal() would drop that under a window manager.
  ui::restoreMinimised(*this);
  raise();
  activateWindow();
  // The dialog or box that waits for the teacher comes up with the window, on top of it.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
    modal->raise();
    modal->activateWindow();
  }
}

void Tqubraform::ProjektUebernehmen(const std::string& uebergabe) {
  // A second start brings this window to the front.
  NachVorneHolen();
  // Without a hand-over in the settings file there is nothing to open, and the open project
  // and a running core program stay as they are.
  if (uebergabe == "N/A") return;
  std::string wert = uebergabe;
  FormCloseQuery(wert);  // never allows closing for a hand-over
}

bool Tqubraform::FormCloseQuery() {
  if (Auswahlmodus != 0) return false;
  // A hand-over still in the key makes the close one: taken before anything is asked, as its
  // message would take it, so that a second start giving up meanwhile knows whether it handed
  // its project over.
  const std::string uebergabe = EinstellungNehmen(UebergabeSchluessel(), "N/A");
  // An end from outside is a real close, whatever was handed over.
  if (aussenEnde_) {
    std::string keine = "N/A";
    return FormCloseQuery(keine);
  }
  // It came after the hand-overs that wait to run: it waits behind them, and the close goes on as
  // the first of them, as their message would have.
  if (uebergabe != "N/A") UebergabeVormerken(uebergabe);
  bool erlaubt = false;
  // Nothing that waits runs inside the close, and one that comes meanwhile waits for it: a second
  // question on top of the close's would take the answer meant for the close.
  lauf_.Abgeschirmt([&] {
    std::string genommen = WartendeUebergabeNehmen();
    bool geoeffnet = false;
    erlaubt = FormCloseQuery(genommen, &geoeffnet, true);
    // The second start has ended believing its project handed over, and nothing left in the key
    // would bring it back: a close that ends before the project opened (its question cancelled,
    // a save that failed, a core program that did not end) hands it on as its message would
    // have, with its own question, after this answer and before the hand-overs that came later.
    if (genommen != "N/A" && !geoeffnet) UebergabeVormerken(genommen, true);
  });
  return erlaubt;
}

bool Tqubraform::FormCloseQuery(std::string& wert, bool* geoeffnet, bool spaetereNehmen) {
  if (Auswahlmodus != 0) return false;
  // Edits that only the commit below takes count as changes too: they would be lost unasked.
  bool geaendert = ProjektGeaendert;
  for (TEingabe e :
       {TEingabe::Bereichsgrenzen, TEingabe::Startwerte, TEingabe::Editor, TEingabe::Erweiterung})
    if (const TEingabefenster* f = Eingabefenster(e); f && f->Ungespeichert()) geaendert = true;
  EingabenUebernehmen();
  // Nobody may be there to answer an end from outside.
  if (geaendert && !aussenEnde_) {
    if (!GleicherProjektpfad(ohneWirkon(wert), Projektpfad)) {
      const int antwort = ui::confirmBox(
          this, QString::fromStdString(Programmtitel),
          QStringLiteral("Wollen Sie die Änderungen des aktuellen Projektes speichern ?"),
          ui::Buttons::YesNoCancel);
      // Without a save routine a Yes cannot be honoured: keep the program open.
      if (antwort == ui::IDCANCEL ||
          (antwort == ui::IDYES && !(ProjektSpeichern && ProjektSpeichern()))) {
        ProjektwechselLaeuft = false;
        return false;
      }
    }
  }

  if (wert == "N/A") {
    lauf_.KernprogrammBeenden();
    // A hand-over that came while the question, the save or the core program's end held the
    // close waited for them: the close goes on as if it had come before, and opens it instead.
    if (spaetereNehmen) wert = WartendeUebergabeNehmen();
  }
  bool erlaubt;
  if (wert == "N/A") {
    erlaubt = true;
    ProjektwechselLaeuft = true;
  } else {
    erlaubt = false;
    ProjektwechselLaeuft = false;
    if (KernFenster != 0) {
      lauf_.SofortBeendenSenden();
      lauf_.Warten([this] { return !KernLaeuft; }, 5000);
    }
    if (KernFenster == 0 || !KernLaeuft) {
      bool mitWirkon = false;
      const std::string name = ohneWirkon(wert, &mitWirkon);
      ProjektOeffnenAusUebergabe(name, mitWirkon);
      if (geoeffnet) *geoeffnet = true;
    }
  }

  if (erlaubt) {
    lauf_.StartAufgeben();
    lauf_.KernprogrammBeenden();
    if (WirkonFenster != 0) msg::sendMessage(WirkonFenster, wm_wirkon_qubra_fenster, 0, 0);
    Editiermodus = false;
    ProjektGeaendert = false;
    Projektpfad.clear();
    AlleFensterSchliessen();
  }
  return erlaubt;
}

void Tqubraform::ProjektOeffnenAusUebergabe(const std::string& pfad, bool mitWirkon) {
  ZuletztUebergebenesProjekt = pfad + (mitWirkon ? " /WIRKON" : "");
  if (!GleicherProjektpfad(pfad, Projektpfad)) {
    // The open command takes the project to open next from entry 0.
    LetzteDateien[0] = pfad;
    if (ProjektOeffnen) ProjektOeffnen(pfad);
  }
  if (mitWirkon && files::existsIgnoreCase(files::join(Tempverzeichnis, "wirkon.txt")))
    WirkonUebernehmen();
}

void Tqubraform::AlleFensterSchliessen() {
  // The input windows are committed, not cancelled.
  lauf_.EingabenUebernehmen();
  for (int i = AusgabefensterListe.Anzahl() - 1; i >= 0; --i) {
    auto* w = dynamic_cast<QWidget*>(AusgabefensterListe.Element(i));
    if (!w) continue;
    // The MDI frame is closed, not only the window in it: the frame would stay behind empty,
    // listed in "Fenster" and raised whenever another child closes.
    QWidget* rahmen = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (!rahmen) rahmen = w;
    rahmen->showNormal();
    rahmen->close();
  }
}

void Tqubraform::closeEvent(QCloseEvent* event) {
  // Not inside a wait of run control: closing comes when that has ended.
  if (lauf_.Wartet() && !endeNachgeholt_) {
    event->ignore();
    Befehl(kSchliessen, [this] { EndeNachholen([this] { close(); }); });
    return;
  }
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

void Tqubraform::MessgeraeteAnbinden() {
  Messdienste = &Geraetedienste();
  Ablaufdienste.GeraeteVorbereiten = [](int modus) { return MessgeraeteVorbereiten(modus); };
  Ablaufdienste.GeraeteSchliessen = [] { MessgeraeteSchliessen(); };
  SerielleMessdatenSichern = [] { qubra::SerielleMessdatenSichern(false); };
  Messumgebung.Fehlermeldung = [this](const std::string& text) {
    ui::errorBox(this, QString::fromStdString(Programmtitel), QString::fromStdString(text));
  };
  Messumgebung.StopDruecken = [this] { bstopClick(); };
  // The editor is activated by opening it: it reloads temp.pkp.
  Messumgebung.ProgrammeditorOeffnen = [this] {
    if (Ablaufdienste.EditorOeffnen) Ablaufdienste.EditorOeffnen(false);
  };
  Messumgebung.Projektpfad = [this] { return Projektpfad; };
  Messumgebung.Rueckfrage = [this](const std::string& text) {
    return ui::messageBox(this, QString::fromStdString(Programmtitel), QString::fromStdString(text),
                          ui::Buttons::OkCancel, ui::Icon::Information) == ui::IDOK;
  };
}

void Tqubraform::FormClose() {
  ProjektwechselLaeuft = true;
  AlleFensterSchliessen();
  AusgabefensterListe.AlleEntfernen();
}

void Tqubraform::FormDestroy() {
  if (zerstoert_) return;
  zerstoert_ = true;
  Oeffnenform = nullptr;
  Speichernform = nullptr;
  Projektdateidienste.LadereihenfolgeGewaehlt = nullptr;
  disconnect(mdi_, nullptr, this, nullptr);
  if (handle_) msg::destroyWindow(handle_);
  handle_ = 0;
  // Whatever ended the program, no compile writes into the folder while or after it is emptied.
  lauf_.StartAufgeben();
  TempverzeichnisLeeren();
  ImportZeilenliste.clear();
  Elementablage.AlleFreigeben();
  Ausschneidefenster = nullptr;
  Ausschneideliste.reset();
  // The device layer outlives this window: nothing may call back into it.
  MessgeraeteSchliessen();
  Messumgebung.Fehlermeldung = nullptr;
  Messumgebung.StopDruecken = nullptr;
  Messumgebung.ProgrammeditorOeffnen = nullptr;
  Messumgebung.SerielleMessdatenSchreiben = nullptr;
  Messumgebung.Projektpfad = nullptr;
  Messumgebung.Rueckfrage = nullptr;
}

// The waiting command runs under run control's guard itself: it must not wait for itself again.
void Tqubraform::EndeNachholen(const std::function<void()>& ende) {
  endeNachgeholt_ = true;
  ende();
  endeNachgeholt_ = false;
}

void Tqubraform::mbeendenClick() {
  if (Auswahlmodus == 0 && KernFenster == 0) close();
}

void Tqubraform::AussenBeenden() {
  // Nobody may be there to answer: the dialogs of the commands under way are cancelled, and so
  // is every one they still open, and their waits end. The waiting commands never run; the end
  // comes as soon as the command under way has ended.
  if (!modalEnde_) modalEnde_ = std::make_unique<ui::ModalLoopsEnd>();
  aussenEnde_ = true;
  uebergaben_.clear();
  lauf_.Programmende(kAussenBeenden,
                     [this] { EndeNachholen([this] { AussenBeendenAusfuehren(); }); });
}

void Tqubraform::AussenBeendenAusfuehren() {
  const auto kern = static_cast<msg::HWND>(KernFenster);
  Auswahlmodus = 0;
  ProjektGeaendert = false;
  if (!close()) {
    lauf_.KernprogrammBeenden();
    FormClose();
  }
  // The core program is gone before the temp folder is emptied: a running kern.exe cannot be
  // deleted. One started elsewhere is awaited through its file, ours as a process.
  lauf_.Warten(
      [kern] {
        const int fd = ::open(PfadKernExe.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        return kern == 0 || fd >= 0 || errno != ETXTBSY;
      },
      2000);
  if (KernProzess && KernProzess->running() && !KernProzess->wait(2000)) KernProzess->kill();
  // Not quit(): a window that refuses its close would keep the program.
  QCoreApplication::exit(0);
}

void Tqubraform::TempdateienLoeschen() {
  for (const std::string* p : {&PfadTempPkp, &PfadTempDat, &PfadRangeTmp, &PfadGrafDat, &PfadVarDat,
                               &PfadTempDwk, &PfadTempDw2, &PfadValues, &PfadKernExe})
    DateiLoeschen(*p);
  Modusname.clear();
}

void Tqubraform::TempverzeichnisVorbereiten() {
  coreprogram::Compilerumgebung umgebung;
  umgebung.tempverzeichnis = Tempverzeichnis;
  umgebung.programmverzeichnis = Programmverzeichnis;
  umgebung.compilerVorhanden = CompilerVorhanden;
  umgebung.serielleMessdatenSichern = SerielleMessdatenSichern;
  coreprogram::TempverzeichnisVorbereiten(umgebung, false);
}

void Tqubraform::DateiAnlegen(const std::string& name) {
  if (files::existsIgnoreCase(name)) return;
  files::writeFileAtomic(name, "");
}

}  // namespace qubra
