// Run control without a main window: the run logic against a window stand-in and a core-program
// window of the test's own. The start message with its slider check, the run-control button and
// its blinking, the mode buttons, starts without a program, the compiler's report, the end of
// a compile error, and commands that arrive during a wait.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/eventloop.h"
#include "platform/ui/filedialogs.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/runcontrol/laufsteuerung.h"
#include "qubra/runcontrol/tempordner.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/runcontrol/laufattrappen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace msg = platform::messages;
namespace ui = platform::ui;

using qubtest::Element;
using qubtest::Fenster;
using qubtest::Kernfenster;

// The main window as run control sees it; its menu state follows the run as the main window's
// does. The status line is only what run control writes.
struct Hauptform : TLauffenster {
  TMenuemodell modell;
  const TLaufsteuerung* lauf = nullptr;
  bool frei = true;
  std::string status;
  std::map<std::string, std::string> hinweise;
  int position = 20;
  Fenster* fenster = nullptr;

  msg::HWND Hauptfenster() const override { return 0x1234; }
  void Freigeben(bool f) override { frei = f; }
  bool Freigegeben() const override { return frei; }
  int Geschwindigkeitsposition() const override { return position; }
  void Statustext(const std::string& text) override { status = text; }
  void MenuesAktualisieren() override {
    TMenuelage l;
    l.kernLaeuft = (lauf && lauf->KernLaeuft) || KernFenster != 0;
    l.compilerVorhanden = CompilerVorhanden;
    l.ablaufmodus = Ablaufmodus;
    modell.UpdateMenuItems(l);
  }
  TMenuemodell& Menuemodell() override { return modell; }
  void MenuesAbgleichen() override {}
  void Hinweis(const std::string& name, const std::string& hinweis) override {
    hinweise[name] = hinweis;
  }
  int Meldung(const std::string& text, ui::Buttons k, ui::Icon s) override {
    return ui::messageBox(nullptr, QStringLiteral("QUBRA"), QString::fromStdString(text), k, s);
  }
  std::vector<TAusgabefensterAblauf*> AblaufFenster() const override {
    return fenster ? std::vector<TAusgabefensterAblauf*>{fenster}
                   : std::vector<TAusgabefensterAblauf*>{};
  }
  TAusgabefensterAblauf* AktivesAblauffenster() const override { return fenster; }
  std::map<TEingabe, TEingabefenster*> eingaben;
  TEingabefenster* Eingabefenster(TEingabe e) const override {
    const auto i = eingaben.find(e);
    return i == eingaben.end() ? nullptr : i->second;
  }
};

// An input window whose OK records itself and closes on the next turn of the event loop, or,
// refusing, stays open (a failed save).
struct Eingabe : TEingabefenster {
  Hauptform* form = nullptr;
  TEingabe art{};
  bool weigert = false;
  std::vector<TEingabe>* reihe = nullptr;
  void OkDruecken() override {
    reihe->push_back(art);
    if (!weigert) QTimer::singleShot(0, [f = form, a = art] { f->eingaben.erase(a); });
  }
};

// Runs `schritt` with each modal window or popup menu that shows, once its own loop runs.
class Zeigewaechter : public QObject {
 public:
  explicit Zeigewaechter(std::function<void(QWidget*)> schritt) : schritt_(std::move(schritt)) {
    qApp->installEventFilter(this);
  }
  ~Zeigewaechter() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (w->isWindow() && (w->isModal() || w->windowType() == Qt::Popup))
      qubtest::runAfterEarlierTimers(this, [this, p = QPointer<QWidget>(w)] {
        if (p) schritt_(p);
      });
    return false;
  }

 private:
  std::function<void(QWidget*)> schritt_;
};

void Schliessen(QWidget* w) {
  if (auto* d = qobject_cast<QDialog*>(w))
    d->reject();
  else
    w->close();
}

class Laufsteuerung : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    qubtest::ordnerEinrichten();
    CompilerVorhanden = true;
    ProjektwechselLaeuft = false;
    Ablaufmodus = 255;
    Startmodus = 255;
    KernFenster = 0;
    Ablagenummer = 0;
    AblageRollierend = false;
    AblagedialogZeigen = false;
    for (auto& e : Schiebertabelle) e = {};
    msg::attachToQtEventLoop();
    fenster_.fenster = &ausgabe_;
    lauf_ = std::make_unique<TLaufsteuerung>(fenster_);
    fenster_.lauf = lauf_.get();
    fenster_.MenuesAktualisieren();
    auto& d = lauf_->Ablaufdienste;
    d.GeraeteSchliessen = [this] { ++geschlossen_; };
    d.BereichsgrenzenAutoskalieren = [this] { ++autoskaliert_; };
    d.ElementuebersichtVerbergen = [this] { ++starts_; };
    lauf_->CompilerStarten = [this] {
      ++kompiliert_;
      return true;
    };
  }
  void TearDown() override {
    if (lauf_->KernProzess && lauf_->KernProzess->running()) {
      lauf_->KernProzess->kill();
      lauf_->KernProzess->wait();
    }
    lauf_.reset();
    KernFenster = 0;
    msg::detachFromQtEventLoop();
  }

  // A user command as the main window passes it on.
  void befehl(const char* steuerelement, std::function<void()> aktion) {
    lauf_->Befehl(steuerelement, std::move(aktion));
  }
  void stop() {
    befehl("bstop", [this] { lauf_->bstopClick(); });
  }
  void pause() {
    befehl("bpause", [this] { lauf_->bpauseClick(); });
  }
  void start(int m) {
    static const char* punkt[] = {"mstart_original", "mstart_modell", "mstart_reproduktion"};
    befehl(punkt[m], [this, m] { lauf_->Starten(m); });
  }
  void erneut() {
    befehl("mErneutstarten", [this] { lauf_->mErneutstartenClick(); });
  }
  void modusknopf(int m) {
    static const char* knopf[] = {"boriginal", "bmodell", "breproduktion"};
    befehl(knopf[m], [this, m] { lauf_->ModusknopfClick(m); });
  }
  // A program that generates; the compile is the test's (`kompiliert_`).
  void programm() {
    coreprogram::zeilenSchreiben(PfadTempPkp, {"x = 1", "Ausgabe(x)"});
    coreprogram::zeilenSchreiben(PfadTempPwk, {"{P   1}{Editor-Einstellungen=I1K1S1A1F1}",
                                               "{P   1}x:=1", "{P   2}ausgabe(x)"});
    coreprogram::zeilenSchreiben(PfadTempDwk, {"Standard", "x"});
  }
  // A compiled program for mode 1 whose kern.exe only waits (it never announces a window), so
  // the next start of mode 1 is a quick start. kern.exe must be a real executable: it is run
  // from the temp folder's held descriptor, which closes on exec, so a script in its place
  // could not be read by its interpreter and would end at once. It is a shell that runs the
  // script named by its first argument (the main window's handle) from the program folder.
  void kernExeBereit() {
    programm();
    for (const char* dll : {"qubmess.dll", "qubmath.dll"})
      qubtest::writeFile(Tempverzeichnis + "/" + dll, "");
    std::filesystem::copy_file("/bin/sh", PfadKernExe,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(PfadKernExe, std::filesystem::perms::owner_all);
    qubtest::writeFile(Programmverzeichnis + "/" + std::to_string(fenster_.Hauptfenster()),
                       "exec sleep 30\n");
    Ablaufmodus = 1;
    lauf_->Modusname = "Modell";
  }
  bool knopfFrei(const char* name) { return fenster_.modell.Knopf(name).enabled; }
  bool punktFrei(const char* name) { return fenster_.modell.Punkt(name).enabled; }
  // The idle menu state: every start command can be given, the run controls cannot.
  void leerlaufPruefen() {
    for (const char* p :
         {"mstart_original", "mstart_modell", "mstart_reproduktion", "mErneutstarten"})
      EXPECT_TRUE(punktFrei(p)) << p;
    for (const char* k : {"boriginal", "bmodell", "breproduktion", "berneutstarten"})
      EXPECT_TRUE(knopfFrei(k)) << k;
    for (const char* k : {"bstop", "bpause", "beinzelschritt"}) EXPECT_FALSE(knopfFrei(k)) << k;
  }

  Hauptform fenster_;
  Fenster ausgabe_;
  Element geschw_;
  Kernfenster kern_;
  std::unique_ptr<TLaufsteuerung> lauf_;
  int geschlossen_ = 0, autoskaliert_ = 0, starts_ = 0, kompiliert_ = 0;
};

TEST_F(Laufsteuerung, StartmeldungBindetSchieberUndStartetDenKern) {
  coreprogram::zeilenSchreiben(PfadTempPwk, {"{P   1}v:=schieber(1{geschw})",
                                             "{P   2}h:=schieber(2{h})", "{P   3}ausgabe(v,h)"});
  ausgabe_.schieber = {{"GESCHW", &geschw_}};
  lauf_->SchieberNamenLesen();
  AblageRollierend = true;
  Ablagenummer = 4;
  Ablaufmodus = 2;
  lauf_->Modusname = "Reproduktion";
  ui::Script::queueAnswer(ui::IDOK);
  lauf_->WMStartmess(kern_.handle);

  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Im aktuellen Ausgabefenster fehlen folgende Schieber:  \"h\"  \n"
            "Beim Programmlauf werden diese Schieber durch den Wert 0 ersetzt.");
  EXPECT_EQ(Schiebertabelle[1].Element, &geschw_);
  EXPECT_EQ(Schiebertabelle[2].Element, nullptr);
  EXPECT_EQ(Ablagenummer, 1);
  EXPECT_TRUE(lauf_->KernLaeuft);
  EXPECT_EQ(KernFenster, static_cast<std::uint32_t>(kern_.handle));
  EXPECT_EQ(fenster_.status, "Start des Programmes als Reproduktion");
  // Mode 2 hands the track-bar position over; a program without run-control commands gets
  // the run-control button pressed.
  ASSERT_GE(kern_.nachrichten.size(), 2u);
  EXPECT_EQ(kern_.nachrichten[0],
            std::make_tuple(wm_kerngeschwindigkeit, msg::WPARAM{20}, msg::LPARAM{0}));
  EXPECT_EQ(kern_.nachrichten[1],
            std::make_tuple(wm_kern_startknopf, msg::WPARAM{1}, msg::LPARAM{0}));
  EXPECT_TRUE(lauf_->KnopfUnten("bstart"));
  EXPECT_EQ(ausgabe_.freigaben, std::vector<bool>{true});
  EXPECT_EQ(ausgabe_.abschnitte, 1);
  EXPECT_TRUE(knopfFrei("bstop"));
  EXPECT_TRUE(knopfFrei("sgeschwindigkeit"));
  ASSERT_TRUE(qubtest::waitFor([&] { return kern_.anzahl(wm_KernStarten) == 1; }));

  // The speed follows the track bar while the program runs.
  fenster_.position = 25;
  lauf_->sgeschwindigkeitChange();
  EXPECT_EQ(kern_.nachrichten.back(),
            std::make_tuple(wm_kerngeschwindigkeit, msg::WPARAM{25}, msg::LPARAM{0}));

  lauf_->WMEndmess();
  EXPECT_EQ(kern_.anzahl(wm_terminateKern), 1);
  EXPECT_FALSE(lauf_->KernLaeuft);
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_EQ(ausgabe_.freigaben.back(), false);
  EXPECT_FALSE(knopfFrei("bstop"));
  EXPECT_EQ(geschlossen_, 1);
  EXPECT_EQ(autoskaliert_, 1);

  // Cancel at the question ends the core program that has just started.
  ui::Script::clear();
  ui::Script::queueAnswer(ui::IDCANCEL);
  Ablaufmodus = 1;
  lauf_->WMStartmess(kern_.handle);
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(kern_.anzahl(wm_terminateKern), 2);
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_FALSE(lauf_->KernLaeuft);
  EXPECT_EQ(Ablagenummer, 2);  // without the start dialog a refused start keeps the slot counted on
  qubtest::runEventsFor(50);
  EXPECT_EQ(kern_.anzahl(wm_KernStarten), 1);
}

// The start dialog (a stand-in here: the answer and the slot it leaves) decides about the slot
// that keeps the previous run; the slot is filled whole or not at all.
TEST_F(Laufsteuerung, StartdialogLegtDenLetztenDurchlaufAb) {
  namespace fs = std::filesystem;
  auto lies = [](const std::string& p) { return platform::files::readFile(p).value_or("<fehlt>"); };
  struct Fall {
    const char* name;
    std::int32_t ablageVorher;
    bool rollierend;
    bool ok;
    std::int32_t gewaehlt;  // the slot the dialog leaves on OK
    std::function<void()> vorbereiten;
    bool laeuft;
    std::int32_t ablageNachher;
    std::function<void()> pruefen;
  };
  const std::string alt = "alter Durchlauf";
  const Fall faelle[] = {
      {"OK mit Ablage 1: die drei Dateien des letzten Laufs", 0, false, true, 1, [] {}, true, 1,
       [&] {
         EXPECT_EQ(lies(PfadVal[1]), "werte");
         EXPECT_EQ(lies(PfadDat[1]), "grenzen");
         EXPECT_EQ(lies(PfadLst[1]), "graf");
         EXPECT_EQ(lies(PfadValues), "");
       }},
      {"OK ersetzt eine Ablage mit Namen anderer Schreibung", 2, true, true, 3,
       [&] {
         for (const char* n : {"VAL_3", "Dat_3", "lst_3"})
           qubtest::writeFile(Tempverzeichnis + "/" + n, alt);
       },
       true, 3,
       [&] {
         EXPECT_EQ(lies(Tempverzeichnis + "/VAL_3"), "werte");
         EXPECT_EQ(lies(Tempverzeichnis + "/Dat_3"), "grenzen");
         EXPECT_EQ(lies(PfadLst[3]), "graf");
         EXPECT_FALSE(fs::exists(PfadVal[3]));
       }},
      {"OK mit nicht ablegen: keine Ablage", 0, true, true, 0, [] {}, true, 0,
       [&] {
         for (int i = 1; i <= 4; ++i) EXPECT_FALSE(AblageBelegt(i)) << i;
       }},
      {"Abbruch nach dem Rollen von 4 auf 1: 4 bleibt, values unberuehrt", 4, true, false, 0, [] {},
       false, 4,
       [&] {
         EXPECT_EQ(lies(PfadValues), "werte");
         EXPECT_FALSE(AblageBelegt(1));
       }},
      {"Ordner an Stelle von dat_2: Meldung, Ablage 2 und values wie vorher", 1, true, true, 2,
       [&] {
         qubtest::writeFile(PfadVal[2], alt);
         qubtest::writeFile(PfadLst[2], alt);
         fs::create_directory(PfadDat[2]);
       },
       false, 1,
       [&] {
         ASSERT_EQ(ui::Script::boxes().size(), 1u);
         EXPECT_EQ(ui::Script::boxes()[0].text,
                   "Der letzte Durchlauf konnte nicht in Ablage 2 gerettet werden (\"dat_2\" ist "
                   "keine Datei). Das Kernprogramm wird nicht gestartet.");
         EXPECT_EQ(lies(PfadVal[2]), alt);
         EXPECT_EQ(lies(PfadLst[2]), alt);
         EXPECT_TRUE(fs::is_directory(PfadDat[2]));
         EXPECT_EQ(lies(PfadValues), "werte");
         // No temporary copy is left behind.
         for (const auto& e : fs::directory_iterator(Tempverzeichnis))
           EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
       }},
      {"temp.dw2 fehlt: Meldung, nichts abgelegt", 0, false, true, 4,
       [&] { fs::remove(PfadTempDw2); }, false, 0,
       [&] {
         ASSERT_EQ(ui::Script::boxes().size(), 1u);
         EXPECT_TRUE(ui::Script::boxes()[0].text.contains(QStringLiteral("\"temp.dw2\" fehlt")));
         for (const std::string* p : {&PfadVal[4], &PfadDat[4], &PfadLst[4]})
           EXPECT_FALSE(fs::exists(*p)) << *p;
         EXPECT_EQ(lies(PfadValues), "werte");
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    qubtest::ordnerEinrichten();
    fs::remove_all(Tempverzeichnis);
    fs::create_directories(Tempverzeichnis);
    ui::Script::clear();
    programm();
    qubtest::writeFile(PfadValues, "werte");
    qubtest::writeFile(PfadTempDw2, "grenzen");
    qubtest::writeFile(PfadGrafDat, "graf");
    f.vorbereiten();
    Ablaufmodus = 1;
    AblagedialogZeigen = true;
    AblageRollierend = f.rollierend;
    Ablagenummer = f.ablageVorher;
    int gezeigt = 0;
    lauf_->Ablaufdienste.StartdialogZeigen = [&] {
      ++gezeigt;
      if (f.ok) Ablagenummer = f.gewaehlt;
      return f.ok;
    };
    const int beendet = kern_.anzahl(wm_terminateKern);
    lauf_->WMStartmess(kern_.handle);
    EXPECT_EQ(gezeigt, 1);
    EXPECT_EQ(lauf_->KernLaeuft, f.laeuft);
    EXPECT_EQ(kern_.anzahl(wm_terminateKern) - beendet, f.laeuft ? 0 : 1);
    EXPECT_EQ(Ablagenummer, f.ablageNachher);
    f.pruefen();
    if (lauf_->KernLaeuft) lauf_->WMEndmess();
    EXPECT_EQ(KernFenster, 0u);
  }
}

TEST_F(Laufsteuerung, ProgrammMitAblaufbefehlenWartetAufDenStartknopf) {
  coreprogram::zeilenSchreiben(PfadTempPwk,
                               {"{P   1}repeat until ablauf_start", "{P   2}ausgabe(x)"});
  lauf_->SchieberNamenLesen();
  Ablaufmodus = 1;
  lauf_->WMStartmess(kern_.handle);
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(kern_.anzahl(wm_kern_startknopf), 0);
  EXPECT_FALSE(lauf_->KnopfUnten("bstart"));
  // Modes 0 and 1 are not paced by the track bar.
  EXPECT_FALSE(knopfFrei("sgeschwindigkeit"));

  // The program asks for the button: it blinks with the hint of the request.
  lauf_->WMAblaufbuttonBlinken(1, 0);
  EXPECT_TRUE(lauf_->blinktimer()->isActive());
  EXPECT_EQ(fenster_.hinweise["bstart"], "Ablauf starten|");
  lauf_->WMAblaufbuttonBlinken(1, 0);
  EXPECT_EQ(fenster_.hinweise["bstart"], "Ablauf neu starten|");
  lauf_->WMAblaufbuttonBlinken(1, 1);
  EXPECT_EQ(fenster_.hinweise["bstart"], "Ablauf rücksetzen|");
  EXPECT_EQ(lauf_->Startzaehler, 3);
  lauf_->blinktimerTimer();
  EXPECT_EQ(lauf_->Ablaufbild, "ABLAUF_WARTEN");
  lauf_->blinktimerTimer();
  EXPECT_EQ(lauf_->Ablaufbild, "ABLAUF_NORMAL");

  // A click presses the button down.
  fenster_.modell.Knopf("bstart").down = true;
  lauf_->bstartClick();
  EXPECT_TRUE(lauf_->KnopfUnten("bstart"));
  EXPECT_EQ(kern_.nachrichten.back(),
            std::make_tuple(wm_kern_startknopf, msg::WPARAM{1}, msg::LPARAM{0}));
  EXPECT_FALSE(lauf_->blinktimer()->isActive());
  EXPECT_EQ(fenster_.hinweise["bstart"], "Ablauf-Steuerung|");
  // A click cannot release it.
  fenster_.modell.Knopf("bstart").down = false;
  lauf_->bstartClick();
  EXPECT_TRUE(lauf_->KnopfUnten("bstart"));
  EXPECT_EQ(kern_.anzahl(wm_kern_startknopf), 1);
  lauf_->WMEndmess();
}

// The start counts the output variables over every output statement, while the rows of
// "values" keep the fields of the output record.
TEST_F(Laufsteuerung, StartmeldungZaehltDieAusgabevariablen) {
  coreprogram::zeilenSchreiben(PfadTempPwk, {"{P   1}{Editor-Einstellungen=I1K1S1A1F1}",
                                             "{P   2}ausgabe(x,v);", "{P   3}ausgabe(x,v);"});
  coreprogram::zeilenSchreiben(PfadTempDwk, {"Standard", "x", "v"});
  lauf_->SchieberNamenLesen();
  Ablaufmodus = 1;
  lauf_->WMStartmess(kern_.handle);
  EXPECT_TRUE(lauf_->KernLaeuft);
  // Each variable counts once, however many output statements name it.
  EXPECT_EQ(Ausgabeanzahl, 2);
  EXPECT_EQ(Wertezeilenfelder, 2);
  lauf_->WMEndmess();
}

TEST_F(Laufsteuerung, ModusknoepfeUndStartOhneProgramm) {
  fenster_.modell.Knopf("breproduktion").down = true;
  modusknopf(1);  // idle: only selects the mode
  EXPECT_TRUE(lauf_->KnopfUnten("bmodell"));
  EXPECT_FALSE(lauf_->KnopfUnten("breproduktion"));
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_FALSE(lauf_->Timer()->isActive());

  // "Projekt aktivieren" starts the selected mode; without temp.pkp nothing can be compiled.
  erneut();
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Das Kernprogramm konnte nicht compiliert werden! Das Projekt kann deswegen nicht "
            "gestartet werden.");
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_TRUE(fenster_.frei);
  EXPECT_FALSE(lauf_->Timer()->isActive());
  EXPECT_FALSE(lauf_->KernProzess);
  EXPECT_TRUE(knopfFrei("bmodell"));
  EXPECT_FALSE(lauf_->Beschaeftigt());
  // The element list was written for the core program even so.
  EXPECT_EQ(coreprogram::zeilenLesen(Tempverzeichnis + "/elemente.tmp"),
            std::optional<coreprogram::Zeilen>(coreprogram::Zeilen{"Ausgabefenster__", ""}));
}

// The report of the compiler leads to the window that holds the faulty line.
TEST_F(Laufsteuerung, CompilerberichtOeffnetDasFensterDerFehlerzeile) {
  std::vector<std::string> geoeffnet;
  auto& d = lauf_->Ablaufdienste;
  d.EditorOeffnen = [&](bool x) { geoeffnet.push_back(x ? "erweiterung" : "editor"); };
  d.BereichsgrenzenOeffnen = [&] { geoeffnet.push_back("bereichsgrenzen"); };
  d.StartwerteOeffnen = [&](int k) { geoeffnet.push_back("startwerte " + std::to_string(k)); };
  struct Fall {
    std::string terr;
    std::string fenster;
    std::string datei, inhalt;
    QString box;
  } faelle[] = {
      {"x\r\nkern.pas(9,3) Error: Type mismatch\r\n{R   5}  a:=b;\r\n", "bereichsgrenzen",
       "range.msg", "Error: Type mismatch\r\n",
       "Die 5. Zeile der Bereichsgrenzen ist fehlerhaft! Bitte korrigieren."},
      {"x\r\nError: bad\r\n{V   3}x:=;\r\n", "startwerte 3", "var.msg",
       "Unvollst\xE4ndige Variablendefinition in den Startwerten!\r\n   3 . Variable: Error: "
       "bad\r\n",
       "Der neue Wert in der 3. Zeile der Startwerte ist fehlerhaft! Bitte korrigieren."},
      {"x\r\nError: y\r\n{PI  7}ab\r\n         ^\r\n", "erweiterung", "editor.msg",
       "{I  7}Error: y: \rab<<-?->>\r\n", QString()},
      {"x\r\nError: z\r\nohne Marke\r\n", "", "", "", "Es ist ein allgemeiner Fehler aufgetreten."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.terr);
    geoeffnet.clear();
    ui::Script::clear();
    Ablaufmodus = 1;
    lauf_->Modusname = "Modell";
    qubtest::writeFile(PfadTErr, f.terr);
    EXPECT_FALSE(lauf_->CompilerergebnisAuswerten());
    EXPECT_EQ(geoeffnet,
              f.fenster.empty() ? std::vector<std::string>{} : std::vector<std::string>{f.fenster});
    if (!f.datei.empty()) {
      EXPECT_EQ(Ablaufmodus, 255);
      std::ifstream in(Tempverzeichnis + "/" + f.datei, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), f.inhalt);
    }
    EXPECT_TRUE(lauf_->Modusname.empty());
    ASSERT_EQ(ui::Script::boxes().size(), f.box.isEmpty() ? 0u : 1u);
    if (!f.box.isEmpty()) {
      EXPECT_EQ(ui::Script::boxes()[0].text, f.box);
    }
  }
  qubtest::writeFile(PfadTErr, "tpcw\r\nfertig\r\n");
  EXPECT_TRUE(lauf_->CompilerergebnisAuswerten());
}

// Starts that cannot get as far as a compile leave the main window usable and poll nothing.
TEST_F(Laufsteuerung, StartOhneUebersetzungBleibtBedienbar) {
  coreprogram::zeilenSchreiben(PfadTempPkp, {"x = (1", "Ausgabe(x)"});
  coreprogram::zeilenSchreiben(PfadTempPwk, {"{P   1}{Editor-Einstellungen=I1K1S1A1F1}",
                                             "{P   1}x:=(1", "{P   2}ausgabe(x)"});
  coreprogram::zeilenSchreiben(PfadTempDwk, {"Standard", "x"});
  std::vector<bool> editor;
  lauf_->Ablaufdienste.EditorOeffnen = [&](bool x) { editor.push_back(x); };
  // The generator finds the open bracket: its message, at the program editor.
  start(1);
  EXPECT_TRUE(fenster_.frei);
  EXPECT_FALSE(lauf_->Timer()->isActive());
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_EQ(editor, std::vector<bool>{false});
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  EXPECT_EQ(kompiliert_, 0);
  EXPECT_EQ(fenster_.status, "");
  leerlaufPruefen();

  // A sound program, but the compiler does not start.
  ui::Script::clear();
  programm();
  lauf_->CompilerStarten = [] { return false; };
  start(0);
  EXPECT_TRUE(fenster_.frei);
  EXPECT_FALSE(lauf_->Timer()->isActive());
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_TRUE(lauf_->KnopfUnten("boriginal"));
  EXPECT_EQ(fenster_.status, "");
  EXPECT_FALSE(lauf_->Beschaeftigt());
  leerlaufPruefen();
}

// A compile error without a program editor: the window is usable again, the status line and
// the menus show the idle state, and the compiler's message is in a box.
TEST_F(Laufsteuerung, UebersetzungsfehlerEndetMitMeldungImLeerlauf) {
  programm();
  start(1);
  ASSERT_TRUE(lauf_->Timer()->isActive());
  EXPECT_EQ(kompiliert_, 1);
  EXPECT_FALSE(fenster_.frei);
  EXPECT_EQ(fenster_.status, "Kernprogramm wird umgesetzt, Ablauf als Modell - Bitte warten...");
  EXPECT_FALSE(punktFrei("mstart_modell"));
  EXPECT_FALSE(knopfFrei("bmodell"));

  // What the compiler reports for "x = x +" in line 1.
  qubtest::writeFile(PfadTErr,
                     "tpcw\r\nkern.pas(31,9) Error: Illegal expression\r\n{P   1}x:=x+;\r\n"
                     "            ^\r\n");
  ASSERT_TRUE(qubtest::waitFor([&] { return !lauf_->Timer()->isActive(); }));
  EXPECT_TRUE(fenster_.frei);
  EXPECT_EQ(fenster_.status, "");
  leerlaufPruefen();
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_FALSE(lauf_->Beschaeftigt());
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  EXPECT_EQ(ui::Script::boxes()[0].text, "{   1}Error: Illegal expression: \nx:=x+<<-?->>;");
  EXPECT_EQ(platform::files::readFile(PfadEditorMsg),
            std::optional<std::string>("{   1}Error: Illegal expression: \rx:=x+<<-?->>;\r\n"));
}

// The wait for a start's compile ends with the driver's report, or with the driver's end when
// it wrote none; only a clean report leaves the mode set.
TEST_F(Laufsteuerung, KompilierungAbwartenEndetMitBerichtOderTreiber) {
  struct Fall {
    std::string bericht;  // empty: the driver ends without one
    bool fertig;
    int boxen;
  };
  const Fall faelle[] = {
      {"tpcw\r\n", true, 0},
      {"tpcw\r\nkern.pas(31,9) Error: Illegal expression\r\n{P   1}x:=x+;\r\n      ^\r\n", false,
       1},
      {"", false, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.bericht);
    ui::Script::clear();
    Ablaufmodus = 255;
    std::filesystem::remove(PfadTErr);
    programm();
    // Each case from a run control of its own: a finished start would go on to kern.exe.
    lauf_ = std::make_unique<TLaufsteuerung>(fenster_);
    fenster_.lauf = lauf_.get();
    lauf_->CompilerStarten = [&] {
      const std::string neu = PfadTErr + ".neu";
      qubtest::writeFile(neu, f.bericht);
      const std::string skript = f.bericht.empty() ? "exit 0" : "mv \"$0\" \"$1\"";
      lauf_->CompilerProzess = platform::process::start("/bin/sh", {"-c", skript, neu, PfadTErr});
      return lauf_->CompilerProzess.has_value();
    };
    start(1);
    ASSERT_TRUE(lauf_->Timer()->isActive());
    EXPECT_EQ(lauf_->KompilierungAbwarten(), f.fertig);
    EXPECT_EQ(Ablaufmodus, f.fertig ? 1 : 255);
    EXPECT_EQ(lauf_->Timer()->isActive(), f.fertig);
    EXPECT_EQ(static_cast<int>(ui::Script::boxes().size()), f.boxen);
    if (!f.fertig) {
      EXPECT_TRUE(fenster_.frei);
      leerlaufPruefen();
    }
  }
  // Nothing compiled: nothing to wait for.
  Ablaufmodus = 255;
  EXPECT_FALSE(lauf_->KompilierungAbwarten());
}

// ---- The temp folder swapped under the running program ----

// Puts a folder of its own under the temp folder's name (the old one renamed away), with a
// compiler driver, a command file and a core program that leave `marke` when they run. As
// another user (a child process with that user's id) when `benutzer` is not this one.
void TempordnerVertauschen(const std::string& temp, const std::string& marke, uid_t benutzer) {
  const std::string weg = temp + ".weg", skript = "#!/bin/sh\ntouch '" + marke + "'\n";
  const std::string namen[] = {temp + "/tpcw.exe", temp + "/kern.exe", temp + "/tpcstart.bat"};
  const auto vertauschen = [&]() -> bool {
    if (::rename(temp.c_str(), weg.c_str()) != 0 || ::mkdir(temp.c_str(), 0777) != 0 ||
        ::chmod(temp.c_str(), 0777) != 0)
      return false;
    for (const std::string& name : namen) {
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0777);
      if (fd < 0 ||
          ::write(fd, skript.data(), skript.size()) != static_cast<ssize_t>(skript.size()))
        return false;
      ::close(fd);
    }
    return true;
  };
  if (benutzer == ::geteuid()) {
    ASSERT_TRUE(vertauschen());
    return;
  }
  // Only calls that are safe in the child of a process with threads.
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0)
    ::_exit(::setresgid(benutzer, benutzer, benutzer) == 0 &&
                    ::setresuid(benutzer, benutzer, benutzer) == 0 && vertauschen()
                ? 0
                : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(kind, &status, 0), kind);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The temp folder is swapped after the start: by another user, whom a Windows folder that became
// open to all lets rename QUBTemp, or by anyone else who can. The next "Start als Modell" notices
// it before it writes or runs anything there: it goes on in the private fallback folder with
// the files of the folder held since the start, and the box names both folders. The planted
// driver and core program never run, and nothing is written into the planted folder.
TEST_F(Laufsteuerung, VertauschterTempordnerWirdVorDemNaechstenLaufErkannt) {
  namespace fs = std::filesystem;
  const bool root = ::geteuid() == 0;
  struct Fall {
    const char* was;
    bool andererBenutzer;
    bool kernFertig;  // the core program was compiled: the start runs kern.exe at once
  } faelle[] = {
      {"own folder put in, start with compile", false, false},
      {"own folder put in, start of the compiled program", false, true},
      {"another user's folder put in, start with compile", true, false},
      {"another user's folder put in, start of the compiled program", true, true},
  };
  // The other user must reach the Windows folder: the test's folders lie in a folder under /tmp
  // that all may pass through, not in the case's private one.
  struct Durchgang {
    std::string pfad = "/tmp/qubtest-tausch-XXXXXX";
    Durchgang() {
      if (::mkdtemp(pfad.data())) ::chmod(pfad.c_str(), 0711);
    }
    ~Durchgang() {
      std::error_code ec;
      fs::remove_all(pfad, ec);
    }
  } durchgang;
  int n = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    if (f.andererBenutzer && !root) continue;
    ui::Script::clear();
    const std::string oben = durchgang.pfad + "/vt" + std::to_string(++n);
    fs::create_directories(oben);
    const std::string lauf = qubtest::makeTempDir("vt" + std::to_string(n) + "/run");
    ::chmod(lauf.c_str(), 0700);
    const qubtest::EnvSetting windir("QUBRA_WINDIR", oben + "/windows");
    const qubtest::EnvSetting runtime("XDG_RUNTIME_DIR", lauf);
    ASSERT_TRUE(TempordnerEinrichten(Tempverzeichnis));
    PfadeSetzen();
    const std::string alt = Tempverzeichnis, neu = lauf + "/qubra/QUBTemp";
    ASSERT_EQ(alt, oben + "/windows/QUBTemp");
    programm();
    const std::string eigeneMarke = oben + "/eigener-kern";
    if (f.kernFertig) {
      // Our core program: a shell that runs the script named by its first argument (the main
      // window's handle) from the program folder, which records what executable it is.
      fs::copy_file("/bin/sh", PfadKernExe);
      ::chmod(PfadKernExe.c_str(), 0700);
      for (const char* dll : {"qubmess.dll", "qubmath.dll"})
        qubtest::writeFile(alt + "/" + dll, "");
      qubtest::writeFile(Programmverzeichnis + "/4660", "readlink /proc/$$/exe > '" + eigeneMarke +
                                                            ".neu' && mv '" + eigeneMarke +
                                                            ".neu' '" + eigeneMarke + "'\n");
      fs::current_path(Programmverzeichnis);
      Ablaufmodus = 1;
    } else {
      Ablaufmodus = 255;
    }
    lauf_ = std::make_unique<TLaufsteuerung>(fenster_);
    fenster_.lauf = lauf_.get();
    lauf_->Modusname = f.kernFertig ? "Modell" : "";
    std::vector<std::string> kompiliertIn;
    lauf_->CompilerStarten = [&] {
      kompiliertIn.push_back(Tempverzeichnis);
      return true;
    };

    const std::string marke = oben + "/gepflanzt-lief";
    if (f.andererBenutzer) ::chmod((oben + "/windows").c_str(), 0777);
    TempordnerVertauschen(alt, marke, f.andererBenutzer ? 65534 : ::geteuid());
    std::vector<std::string> gepflanzt;
    for (const auto& e : fs::directory_iterator(alt)) gepflanzt.push_back(e.path().string());
    start(1);

    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
    EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
              "Der temporäre Ordner \"" + alt +
                  "\" wurde seit dem Start durch einen anderen Ordner ersetzt; er wird aus "
                  "Sicherheitsgründen nicht mehr benutzt. " +
                  Programmtitel + " verwendet stattdessen den Ordner \"" + neu + "\".");
    EXPECT_EQ(Tempverzeichnis, neu);
    EXPECT_EQ(PfadKernExe, neu + "/kern.exe");
    // The program's files came along from the held folder.
    EXPECT_EQ(coreprogram::zeilenLesen(neu + "/temp.pkp"),
              std::optional<coreprogram::Zeilen>({"x = 1", "Ausgabe(x)"}));
    if (f.kernFertig) {
      ASSERT_TRUE(qubtest::waitFor([&] { return fs::exists(eigeneMarke); }));
      EXPECT_EQ(platform::files::readFile(eigeneMarke), neu + "/kern.exe\n");
      EXPECT_TRUE(kompiliertIn.empty());
    } else {
      EXPECT_EQ(kompiliertIn, std::vector<std::string>{neu});
      EXPECT_TRUE(fs::exists(neu + "/kern.pas"));
    }
    std::vector<std::string> danach;
    for (const auto& e : fs::directory_iterator(alt)) danach.push_back(e.path().string());
    std::sort(gepflanzt.begin(), gepflanzt.end());
    std::sort(danach.begin(), danach.end());
    EXPECT_EQ(danach, gepflanzt);
    EXPECT_FALSE(fs::exists(marke));
  }
}

// ---- Commands during waits ----

// Stop, a start and pause during the fallback wait of a stop that the core program does not
// take: the stop ends the run once; the start runs after it; pause, disabled by then, not at all.
// Committing presses OK in one order and waits for each window to close; a window that stays
// open is reported, the others are still committed.
TEST_F(Laufsteuerung, EingabenUebernehmenMeldetOffeneFenster) {
  using E = TEingabe;
  struct Fall {
    std::vector<E> offen;
    std::vector<E> weigern;
    bool alleZu;
  };
  const std::vector<Fall> faelle = {
      {{}, {}, true},
      {{E::Erweiterung, E::Editor, E::Startwerte, E::Bereichsgrenzen}, {}, true},
      {{E::Startwerte, E::Editor}, {}, true},
      {{E::Bereichsgrenzen, E::Startwerte, E::Editor}, {E::Startwerte}, false},
      {{E::Editor, E::Erweiterung}, {E::Erweiterung}, false},
  };
  lauf_->Eingabefrist = 50;
  const std::vector<E> ordnung = {E::Bereichsgrenzen, E::Startwerte, E::Editor, E::Erweiterung};
  for (const Fall& f : faelle) {
    std::vector<E> reihe;
    std::map<E, Eingabe> fenster;
    for (E e : f.offen) {
      Eingabe& w = fenster[e];
      w.form = &fenster_;
      w.art = e;
      w.reihe = &reihe;
      w.weigert = std::find(f.weigern.begin(), f.weigern.end(), e) != f.weigern.end();
      fenster_.eingaben[e] = &w;
    }
    std::filesystem::current_path(Tempverzeichnis);
    EXPECT_EQ(lauf_->EingabenUebernehmen(), f.alleZu) << f.offen.size();
    std::vector<E> erwartet;
    for (E e : ordnung)
      if (fenster.count(e)) erwartet.push_back(e);
    EXPECT_EQ(reihe, erwartet);
    EXPECT_EQ(fenster_.eingaben.size(), f.weigern.size());
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(),
                                            platform::files::toNative(Programmverzeichnis)));
    fenster_.eingaben.clear();
  }
}

TEST_F(Laufsteuerung, BefehleWaehrendDerStopfrist) {
  lauf_->Stopfrist = 300;
  Ablaufmodus = 1;
  lauf_->WMStartmess(kern_.handle);
  ASSERT_TRUE(lauf_->KernLaeuft);
  bool drinnenGeprueft = false;
  QTimer::singleShot(50, [&] {
    stop();
    start(1);
    pause();
    EXPECT_TRUE(lauf_->KernLaeuft);
    EXPECT_EQ(kern_.anzahl(wm_fastterminateKern), 1);
    EXPECT_EQ(starts_, 0);
    drinnenGeprueft = true;
  });
  stop();
  EXPECT_TRUE(drinnenGeprueft);
  EXPECT_FALSE(lauf_->KernLaeuft);
  EXPECT_EQ(geschlossen_, 1);
  EXPECT_EQ(autoskaliert_, 1);
  EXPECT_EQ(starts_, 0);
  // The start that waited runs now (without a program it ends with its message).
  ASSERT_TRUE(qubtest::waitFor([&] { return starts_ == 1; }));
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
  qubtest::runEventsFor(50);
  EXPECT_EQ(starts_, 1);
  EXPECT_EQ(kern_.anzahl(wm_fastterminateKern), 1);
  EXPECT_EQ(kern_.anzahl(wm_kernpause), 0);
  EXPECT_EQ(geschlossen_, 1);
  EXPECT_FALSE(lauf_->Beschaeftigt());
}

// Commands while the compiler runs in mode Reproduktion (the window stays enabled): the start
// items and mode buttons are disabled and refuse; "Projekt aktivieren" waits for the start to
// end and then starts once.
TEST_F(Laufsteuerung, BefehleWaehrendDerUebersetzung) {
  programm();
  start(2);
  ASSERT_TRUE(lauf_->Timer()->isActive());
  EXPECT_TRUE(fenster_.frei);
  EXPECT_TRUE(lauf_->Beschaeftigt());
  start(2);
  start(1);
  modusknopf(1);
  erneut();
  erneut();
  qubtest::runEventsFor(200);
  EXPECT_EQ(kompiliert_, 1);
  EXPECT_EQ(starts_, 1);
  EXPECT_TRUE(lauf_->KnopfUnten("breproduktion"));

  qubtest::writeFile(PfadTErr,
                     "tpcw\r\nkern.pas(31,9) Error: Illegal expression\r\n{P   1}x:=x+;\r\n"
                     "            ^\r\n");
  // The error ends the first start; then "Projekt aktivieren" starts the mode once, compiling.
  ASSERT_TRUE(qubtest::waitFor([&] { return starts_ == 2; }));
  EXPECT_EQ(kompiliert_, 2);
  qubtest::runEventsFor(200);
  EXPECT_EQ(starts_, 2);
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
}

// Commands while the main window waits for the core program to take the pause: the core
// program's own message is served at once; stop runs after the pause, a second pause not at all.
TEST_F(Laufsteuerung, BefehleWaehrendDerPause) {
  Ablaufmodus = 1;
  lauf_->WMStartmess(kern_.handle);
  bool drinnen = false;
  kern_.antwort = [&](msg::UINT m) {
    if (m == wm_kernpause && !drinnen) {
      drinnen = true;
      stop();
      pause();
      lauf_->WMAblaufbuttonBlinken(1, 0);  // the core program asks for the run button meanwhile
      EXPECT_TRUE(lauf_->blinktimer()->isActive());
      EXPECT_TRUE(lauf_->KernLaeuft);
      EXPECT_EQ(kern_.anzahl(wm_fastterminateKern), 0);
    }
    if (m == wm_fastterminateKern) lauf_->Endmeldung();  // it takes the stop
  };
  fenster_.modell.Knopf("bpause").down = true;
  pause();
  EXPECT_TRUE(drinnen);
  ASSERT_TRUE(qubtest::waitFor([&] { return !lauf_->KernLaeuft; }));
  qubtest::runEventsFor(50);
  EXPECT_EQ(kern_.anzahl(wm_kernpause), 1);
  EXPECT_EQ(kern_.anzahl(wm_fastterminateKern), 1);
  EXPECT_EQ(geschlossen_, 1);
  EXPECT_EQ(autoskaliert_, 1);
  EXPECT_FALSE(lauf_->Beschaeftigt());
}

TEST_F(Laufsteuerung, TastenUndMinimierenSteuernDenLauf) {
  Ablaufmodus = 1;
  lauf_->WMStartmess(kern_.handle);
  kern_.antwort = [&](msg::UINT m) {
    if (m == wm_fastterminateKern) lauf_->Endmeldung();
  };
  auto unten = [&](const char* k) { return fenster_.modell.Knopf(k).down; };
  // Minimising pauses once, restoring goes on once.
  lauf_->Minimiert(true);
  lauf_->Minimiert(true);
  EXPECT_EQ(kern_.anzahl(wm_kernpause), 1);
  EXPECT_TRUE(unten("bpause"));
  lauf_->Minimiert(false);
  EXPECT_EQ(kern_.anzahl(wm_kernpause), 2);
  EXPECT_FALSE(unten("bpause"));
  // Space toggles the pause, Shift steps and leaves it paused.
  lauf_->WMTaste(32);
  EXPECT_EQ(kern_.anzahl(wm_kernpause), 3);
  EXPECT_TRUE(unten("bpause"));
  lauf_->WMTaste(32);
  EXPECT_FALSE(unten("bpause"));
  lauf_->WMTaste(16);
  EXPECT_EQ(kern_.anzahl(wm_kerneinzelschritt), 1);
  EXPECT_TRUE(unten("bpause"));
  EXPECT_FALSE(unten("beinzelschritt"));
  // Enter works the run-control button: down, it sends the start.
  fenster_.modell.Knopf("bstart").enabled = true;
  fenster_.modell.Knopf("bstart").down = false;
  const int starts = kern_.anzahl(wm_kern_startknopf);
  lauf_->WMTaste(13);
  EXPECT_TRUE(unten("bstart"));
  EXPECT_EQ(kern_.anzahl(wm_kern_startknopf), starts + 1);
  lauf_->WMTaste(99);
  // Esc during a continuous CASSY-S measurement ends only that.
  CassyDauermessung = true;
  lauf_->WMTaste(27);
  EXPECT_FALSE(CassyDauermessung);
  EXPECT_EQ(kern_.anzahl(wm_fastterminateKern), 0);
  EXPECT_NE(KernFenster, 0u);
  lauf_->WMTaste(27);
  ASSERT_TRUE(qubtest::waitFor([&] { return !lauf_->KernLaeuft; }));
  EXPECT_EQ(kern_.anzahl(wm_fastterminateKern), 1);
  // Without a run the keys and the window state do nothing.
  const auto gesendet = kern_.nachrichten.size();
  for (int t : {13, 16, 27, 32}) lauf_->WMTaste(t);
  lauf_->Minimiert(true);
  EXPECT_EQ(kern_.nachrichten.size(), gesendet);
}

// A core program that takes the end command of closing or of a new start but sends no end
// message back still has its run ended: devices closed, no end message waited for, and the
// start that asked goes on.
TEST_F(Laufsteuerung, EndeOhneEndmeldungBeendetDenLauf) {
  struct Fall {
    const char* name;
    std::function<bool()> beenden;
    bool startGehtWeiter;
  };
  const Fall faelle[] = {
      {"closing",
       [&] {
         lauf_->KernprogrammBeenden();
         return true;
       },
       false},
      {"a new start asks",
       [&] {
         ui::Script::queueAnswer(ui::IDYES);
         return lauf_->KernEndenFragen();
       },
       true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    geschlossen_ = 0;
    Ablaufmodus = 1;
    lauf_->WMStartmess(kern_.handle);
    ASSERT_TRUE(lauf_->KernLaeuft);
    EXPECT_TRUE(f.beenden());
    EXPECT_FALSE(lauf_->KernLaeuft);
    EXPECT_EQ(KernFenster, 0u);
    EXPECT_EQ(geschlossen_, 1);
    EXPECT_EQ(lauf_->StartAbgebrochen, !f.startGehtWeiter);
    leerlaufPruefen();
    // Its end message, late, ends nothing more.
    lauf_->Endmeldung();
    EXPECT_EQ(geschlossen_, 1);
  }
}

// A core program that took the end of its run but still runs is ended before the next one
// starts; the next one runs.
TEST_F(Laufsteuerung, VerbliebenerKernEndetVorDemNaechstenStart) {
  kernExeBereit();
  auto alt = platform::process::start("/bin/sleep", {"30"});
  ASSERT_TRUE(alt);
  const pid_t altPid = alt->pid();
  lauf_->KernProzess = std::move(*alt);
  lauf_->WMStartmess(kern_.handle);
  lauf_->Endmeldung();
  ASSERT_FALSE(lauf_->KernLaeuft);
  start(1);
  ASSERT_TRUE(lauf_->KernProzess);
  EXPECT_NE(lauf_->KernProzess->pid(), altPid);
  EXPECT_TRUE(lauf_->KernProzess->running());
  EXPECT_NE(::kill(altPid, 0), 0);
}

// A late end message of the last run's core program, while the next one starts and has not
// announced its window yet, leaves the start alone: its devices stay open, commands still wait.
TEST_F(Laufsteuerung, SpaeteEndmeldungLaesstDenNaechstenStartInRuhe) {
  kernExeBereit();
  lauf_->WMStartmess(kern_.handle);
  lauf_->Endmeldung();
  ASSERT_FALSE(lauf_->KernLaeuft);
  geschlossen_ = 0;
  start(1);
  ASSERT_TRUE(lauf_->KernProzess && lauf_->KernProzess->running());
  ASSERT_TRUE(lauf_->Beschaeftigt());
  lauf_->Endmeldung();
  EXPECT_TRUE(lauf_->Beschaeftigt());
  EXPECT_FALSE(lauf_->StartAbgebrochen);
  EXPECT_EQ(geschlossen_, 0);
  EXPECT_EQ(kern_.anzahl(wm_terminateKern), 1);
}

// A message handler that waits while run control is busy, as the hand-over of a second start
// does, and that asks for itself again when it runs from the queue (under the guard there too):
// it runs once, the queue empties, and the next hand-over during a later wait runs as well.
TEST_F(Laufsteuerung, EinNachgeholterBefehlStelltSichNichtErneutAn) {
  int laeufe = 0;
  std::function<void()> uebergabe = [&] {
    // Bounded, so that a queue that runs it again and again fails instead of hanging.
    if (lauf_->Wartet() && laeufe < 1000) {
      befehl("Projekt laden", [&] {
        ++laeufe;
        uebergabe();
      });
      return;
    }
  };
  for (int runde = 1; runde <= 2; ++runde) {
    SCOPED_TRACE(runde);
    bool fertig = false;
    QTimer::singleShot(0, [&] {
      uebergabe();
      fertig = true;
    });
    ASSERT_TRUE(lauf_->Warten([&] { return fertig; }, 5000));
    EXPECT_TRUE(lauf_->Vorgemerkt("Projekt laden"));
    ASSERT_TRUE(qubtest::waitFor([&] { return !lauf_->Vorgemerkt("Projekt laden"); }));
    EXPECT_EQ(laeufe, runde);
    EXPECT_FALSE(lauf_->Beschaeftigt());
  }
}

// The program's end while a command waits: the commands and messages that wait behind it are
// dropped and later ones refused; the command's waits end at once, also those it begins after
// the end was asked for; the end runs once the command has ended, and its own waits are kept.
TEST_F(Laufsteuerung, ProgrammendeVerwirftWartendeBefehleUndKuerztWartenAb) {
  std::vector<std::string> reihe;
  bool spaeterAngenommen = true;
  qint64 ersteWartezeit = -1, zweiteWartezeit = -1, eigeneWartezeit = -1;
  const auto warten = [&](int ms) {
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_FALSE(lauf_->Warten([] { return false; }, ms));
    return uhr.elapsed();
  };
  befehl("mneu", [&] {
    QTimer::singleShot(0, [&] {
      befehl("moeffnen", [&] { reihe.push_back("moeffnen"); });
      lauf_->Nachricht("Projekt laden", [&] { reihe.push_back("Projekt laden"); });
      lauf_->Programmende("Ende", [&] {
        reihe.push_back("Ende");
        eigeneWartezeit = warten(100);
      });
      EXPECT_TRUE(lauf_->Vorgemerkt("Ende"));
      EXPECT_FALSE(lauf_->Vorgemerkt("moeffnen"));
      spaeterAngenommen =
          lauf_->Befehl("mspeichern", [&] { reihe.push_back("mspeichern"); }) ||
          lauf_->Vorgemerkt("mspeichern") ||
          lauf_->Nachricht("Projekt laden", [&] { reihe.push_back("Projekt laden"); });
    });
    ersteWartezeit = warten(qubtest::scaledMs(10000));
    zweiteWartezeit = warten(qubtest::scaledMs(10000));
    reihe.push_back("mneu");
  });
  EXPECT_LT(ersteWartezeit, qubtest::scaledMs(5000));
  EXPECT_LT(zweiteWartezeit, qubtest::scaledMs(5000));
  EXPECT_FALSE(spaeterAngenommen);
  ASSERT_TRUE(qubtest::waitFor([&] { return !lauf_->Vorgemerkt("Ende"); }));
  qubtest::runEventsFor(50);
  EXPECT_EQ(reihe, (std::vector<std::string>{"mneu", "Ende"}));
  EXPECT_GE(eigeneWartezeit, 100);
  // Ended it stays: with nothing under way, a command, a message and a second end are refused
  // (each would run at once).
  int danach = 0;
  EXPECT_FALSE(lauf_->Befehl("mspeichern", [&] { ++danach; }));
  EXPECT_FALSE(lauf_->Nachricht("Projekt laden", [&] { ++danach; }));
  lauf_->Programmende("Ende", [&] { ++danach; });
  EXPECT_FALSE(lauf_->Beschaeftigt());
  EXPECT_EQ(danach, 0);
  EXPECT_FALSE(lauf_->Vorgemerkt("Ende"));
}

// The end waits for no start: while a compile is under way it runs at once, the start is given
// up (its poll stops), and the command that waited for the start never runs.
TEST_F(Laufsteuerung, ProgrammendeWartetAufKeinenStart) {
  programm();
  start(2);
  ASSERT_TRUE(lauf_->Timer()->isActive());
  erneut();
  int enden = 0;
  lauf_->Programmende("Ende", [&] { ++enden; });
  EXPECT_EQ(enden, 1);
  EXPECT_FALSE(lauf_->Timer()->isActive());
  EXPECT_TRUE(lauf_->StartAbgebrochen);
  qubtest::writeFile(PfadTErr, "tpcw\r\n");
  qubtest::runEventsFor(200);
  EXPECT_EQ(kompiliert_, 1);
  EXPECT_EQ(starts_, 1);
  EXPECT_FALSE(lauf_->KernProzess);
}

// A wait for a compile that has not reported ends when the program ends: the start is over.
TEST_F(Laufsteuerung, ProgrammendeBeendetDasWartenAufDieKompilierung) {
  programm();
  start(1);
  ASSERT_TRUE(lauf_->Timer()->isActive());
  int enden = 0;
  QObject kontext;
  QTimer::singleShot(0, &kontext, [&] { lauf_->Programmende("Ende", [&] { ++enden; }); });
  // Without the end only a report would end the wait.
  QTimer::singleShot(qubtest::scaledMs(10000), &kontext,
                     [] { qubtest::writeFile(PfadTErr, "tpcw\r\n"); });
  QElapsedTimer uhr;
  uhr.start();
  EXPECT_FALSE(lauf_->KompilierungAbwarten());
  EXPECT_LT(uhr.elapsed(), qubtest::scaledMs(5000));
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_TRUE(fenster_.frei);
  EXPECT_TRUE(qubtest::waitFor([&] { return enden == 1; }));
}

// Nothing that waits runs inside a dialog, box or popup menu that waits for the user outside
// any command: a message that comes while one is open runs once it has closed and the code that
// opened it has its answer; a box inside a dialog that closes first does not let it run inside
// the dialog.
TEST_F(Laufsteuerung, NachrichtenWartenAufModaleDialogeUndMenues) {
  ui::Script::deactivate();
  struct ScriptZurueck {
    ~ScriptZurueck() { ui::Script::activate(); }
  } zurueck;
  struct Fall {
    const char* name;
    // Opens the wait and sets `geantwortet` once the code that opened it has its answer.
    std::function<void(bool& geantwortet)> oeffnen;
    bool boxDarin = false;  // the dialog opens a box, and the message comes while that is open
  };
  const Fall faelle[] = {
      {"a box",
       [](bool& g) {
         ui::messageBox(nullptr, QStringLiteral("QUBRA"), QStringLiteral("Meldung"));
         g = true;
       }},
      {"a dialog run by exec",
       [](bool& g) {
         QDialog d;
         d.exec();
         g = true;
       }},
      {"an open-file dialog",
       [](bool& g) {
         ui::OpenFileCall aufruf;
         aufruf.caption = QStringLiteral("Öffnen");
         ui::openFileDialog(nullptr, aufruf);
         g = true;
       }},
      {"a save-file dialog",
       [](bool& g) {
         ui::SaveFileCall aufruf;
         aufruf.caption = QStringLiteral("Speichern");
         ui::saveFileDialog(nullptr, aufruf);
         g = true;
       }},
      {"a popup menu",
       [](bool& g) {
         QMenu m;
         m.addAction(QStringLiteral("Eintrag"));
         m.exec(QPoint(10, 10));
         g = true;
       }},
      {"a window-modal dialog without a loop of its own",
       [](bool& g) {
         QWidget fenster;
         fenster.show();
         QDialog d(&fenster);
         QObject::connect(&d, &QDialog::finished, [&g] { g = true; });
         d.open();
         ui::processEventsUntil([&] { return !d.isVisible(); });
       }},
      {"a box inside a dialog",
       [](bool& g) {
         QDialog d;
         d.exec();
         g = true;
       },
       true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::vector<std::string> reihe;
    bool geantwortet = false;
    int gezeigt = 0;
    Zeigewaechter waechter([&](QWidget* w) {
      if (f.boxDarin && ++gezeigt == 1) {
        ui::messageBox(w, QStringLiteral("QUBRA"), QStringLiteral("Darin"));
        qubtest::runAfterEarlierTimers(w, [w] { Schliessen(w); });
        return;
      }
      lauf_->Nachricht("Projekt laden", [&] {
        const bool offen = QApplication::activeModalWidget() || QApplication::activePopupWidget();
        reihe.push_back(geantwortet && !offen ? "after the answer" : "inside");
      });
      qubtest::runAfterEarlierTimers(w, [w] { Schliessen(w); });
    });
    bool fertig = false;
    QTimer::singleShot(0, [&] {
      f.oeffnen(geantwortet);
      fertig = true;
    });
    ASSERT_TRUE(qubtest::waitFor([&] { return fertig && !reihe.empty(); }));
    EXPECT_EQ(reihe, std::vector<std::string>{"after the answer"});
    EXPECT_FALSE(lauf_->Vorgemerkt("Projekt laden"));
  }
}

// What runs shielded runs at once, and a message that comes meanwhile waits until it has
// ended, also when it processes events outside any wait of run control.
TEST_F(Laufsteuerung, AbgeschirmtLaeuftOhneWartendes) {
  std::vector<std::string> reihe;
  QObject halter;
  bool geweckt = false;
  lauf_->Abgeschirmt([&] {
    reihe.push_back("shielded");
    lauf_->Nachricht("Projekt laden", [&] { reihe.push_back("message"); });
    qubtest::runAfterEarlierTimers(&halter, [&] { geweckt = true; });
    ui::processEventsUntilFlag(geweckt);
    reihe.push_back("shielded, end");
  });
  ASSERT_TRUE(qubtest::waitFor([&] { return !lauf_->Vorgemerkt("Projekt laden"); }));
  EXPECT_EQ(reihe, (std::vector<std::string>{"shielded", "shielded, end", "message"}));
}

}  // namespace
}  // namespace qubra
