// The main window in this process, and the real program started as first and second instance.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "platform/files/folderlock.h"
#include "platform/files/paths.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/captionfit.h"
#include "platform/ui/eventloop.h"
#include "platform/ui/menutest.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/gitter.h"
#include "qubra/base/qubglob.h"
#include "qubra/devices/cassyeinstellungen.h"
#include "qubra/devices/devicedialog.h"
#include "qubra/devices/qubraeingebegeraet.h"
#include "qubra/dialogs/autofunktionenform.h"
#include "qubra/dialogs/bemerkungenform.h"
#include "qubra/dialogs/bmpdialog.h"
#include "qubra/dialogs/farbdialog.h"
#include "qubra/dialogs/fausgopt.h"
#include "qubra/dialogs/feigengraph.h"
#include "qubra/dialogs/gitterform.h"
#include "qubra/dialogs/hauptinfo.h"
#include "qubra/dialogs/startdialog.h"
#include "qubra/dialogs/waszuerstladen.h"
#include "qubra/elements/grundformen.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/frame/stempeldialog.h"
#include "qubra/main/programmblock.h"
#include "qubra/main/qubrain.h"
#include "qubra/main/statusfeld.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/gedit.h"
#include "qubra/output/instrumentdialoge.h"
#include "qubra/output/variablenbefehle.h"
#include "qubra/project/foeffnen.h"
#include "qubra/project/projektdatei.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/main/neuesausgabefenster.h"
#include "tests/qubra/main/uebergabeschritte.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/qubra/runcontrol/laufattrappen.h"
#include "tests/support/lockholder.h"
#include "tests/support/menuseam.h"
#include "tests/support/testenv.h"
#include "tests/support/textfit.h"

using namespace qubra;
namespace files = platform::files;
namespace process = platform::process;
namespace ui = platform::ui;

namespace {

const std::vector<std::string> kProgramm = {"qubra", "qubmess.dll", "qubmath.dll"};

using qubtest::ersteAktivierungAbgeschlossen;
using qubtest::programmOrdner;
using qubtest::unterDenLetztenDateien;

// Whatever fails, the program does not outlive the test.
struct AmEndeBeenden {
  process::Process& p;
  ~AmEndeBeenden() {
    if (p.running()) p.kill();
  }
};

// A second start of `programm` for `projekt` under a bound of 2 s gives up after it with status 1
// and the box that begins with `meldung`: nothing is handed over.
void ZweiterStartGibtNachDerFristAuf(const std::string& programm, const std::string& projekt,
                                     const std::string& meldung) {
  const qubtest::EnvSetting frist("QUBRA_UEBERGABEFRIST", "2000");
  auto zweiter = process::start(programm, {projekt});
  ASSERT_TRUE(zweiter);
  AmEndeBeenden beenden{*zweiter};
  QElapsedTimer uhr;
  uhr.start();
  ASSERT_TRUE(qubtest::waitFor([&] { return !zweiter->running(); }, 30000));
  EXPECT_GE(uhr.elapsed(), 1900);
  EXPECT_EQ(zweiter->wait(0), 1);
  EXPECT_EQ(
      files::readFile(qubtest::scratchDir() + "/boxes.log").value_or(""),
      "1|QUBRA 2002|" + meldung + " Das Projekt \"" + projekt + "\" wird ihm nicht übergeben.|1\n");
}

std::vector<std::string> dateienIn(const std::string& dir) {
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Whether a start waits at the start event now (it watches the event's state).
bool amStartereignis(int pid) {
  return qubtest::watchesFile(
      pid, platform::messages::stationDir() + "/" +
               platform::messages::detail::namedObjectStem("ev-", "QUBRA_Start_Event") + ".state");
}

// Whether a start waits for its turn to hand over (it watches the place before its own).
bool wartetAufUebergabe(int pid) {
  const std::string stamm = platform::messages::detail::namedObjectStem("lk-", kUebergabeSperre);
  for (const std::string& name : dateienIn(platform::messages::stationDir()))
    if (name.rfind(stamm + ".", 0) == 0 && name != stamm + ".tail" &&
        qubtest::watchesFile(pid, platform::messages::stationDir() + "/" + name))
      return true;
  return false;
}

using qubtest::AlleBeenden;

// The main window as the program block sets it up, in this process.
class Qubraform : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    Programmverzeichnis = programmOrdner("prog");
    Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
    PfadeSetzen();
    platform::messages::attachToQtEventLoop();
  }
  void TearDown() override { platform::messages::detachFromQtEventLoop(); }
};

}  // namespace

TEST(Aufruf, SwitchesAndProject) {
  struct {
    std::vector<std::string> args;
    std::string projekt;
    bool wirkon;
  } cases[] = {
      {{"/home/a/p.prj"}, "/home/a/p.prj", false},
      {{"/wirkon", "p.prj"}, "p.prj", true},  // the first argument that is no switch
      {{"/DEBUG"}, "", false},
      {{"3d.prj", "/Wirkon"}, "3d.prj", true},
      {{}, "", false},
  };
  for (auto& c : cases) {
    Aufruf a{c.args};
    EXPECT_EQ(a.projekt(), c.projekt);
    EXPECT_EQ(a.hat("/WIRKON"), c.wirkon);
  }
}

TEST_F(Qubraform, CreationPreparesStateAndSettings) {
  qubtest::writeFile(PfadValues, "old");
  qubtest::writeFile(PfadTErr, "old");
  qubtest::writeFile(
      Programmverzeichnis + "/QUBRA.INI",
      "[QUBRA]\r\nLetzte Datei2=/p/b.prj\r\nLetzte Datei1=/p/a.prj\r\nCassySComPort=3\r\n"
      "Zu ladendes Projekt=/x.prj\r\n");
  const auto ini = files::readFile(Programmverzeichnis + "/QUBRA.INI");
  Tqubraform form;
  // Creating the window reads the settings; the start-up writes them back.
  EXPECT_EQ(files::readFile(Programmverzeichnis + "/QUBRA.INI"), ini);
  StartEinstellungenSchreiben();
  EXPECT_EQ(form.LetzteDateienAnzahl, 2);
  EXPECT_EQ(form.LetzteDateien[2], "/p/b.prj");
  EXPECT_EQ(form.LetzteDateien[3], "N/A");
  EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
  EXPECT_EQ(Einstellung("Letzte Datei5", ""), "N/A");  // written back
  EXPECT_EQ(Ablaufmodus, 255);
  EXPECT_FALSE(files::existsIgnoreCase(PfadValues));
  EXPECT_FALSE(files::existsIgnoreCase(PfadTErr));
  EXPECT_NE(form.Handle(), 0);
  EXPECT_EQ(platform::messages::findWindow("TQUBRAFORM"), form.Handle());
  EXPECT_GE(form.Zwischenablageformat, 0xC000);
  form.FormActivate();
  EXPECT_TRUE(form.ErsteAktivierungErledigt);
  EXPECT_TRUE(files::existsIgnoreCase(PfadVarDat));
  EXPECT_FALSE(Einstellung("Letzter_Aufruf", "0").empty());
}

// The open dialog is made once with the main window; the project reader takes from it the load
// order the user chose there.
TEST_F(Qubraform, TheOpenDialogComesWithTheWindowAndAnswersTheReader) {
  {
    Tqubraform form;
    ASSERT_NE(Oeffnenform, nullptr);
    EXPECT_EQ(Oeffnenform->parentWidget(), &form);
    // Its start: the project's folder, else the folder of the project used last.
    const std::string projekte = qubtest::makeTempDir("projekte");
    const std::string zuletzt = qubtest::makeTempDir("zuletzt");
    EXPECT_EQ(Oeffnenform->Startordner(), "");
    EXPECT_EQ(Oeffnenform->ZuletztGenutzt(), "");
    form.LetzteDateien[1] = zuletzt + "/alt.prj";
    form.LetzteDateien[2] = zuletzt + "/neu.prj";
    form.LetzteDateienAnzahl = 2;
    EXPECT_EQ(Oeffnenform->ZuletztGenutzt(), zuletzt);
    form.Projektpfad = projekte + "/Wurf.prj";
    EXPECT_EQ(Oeffnenform->Startordner(), projekte);
    ASSERT_TRUE(Projektdateidienste.LadereihenfolgeGewaehlt);
    struct Fall {
      bool qubraZuerst, wirkonZuerst;
      int reihenfolge;
    };
    for (const Fall f : {Fall{false, false, 1}, Fall{true, false, 1}, Fall{false, true, 2}}) {
      Oeffnenform->rqubra_zuerst_laden->setChecked(f.qubraZuerst);
      Oeffnenform->rwirkon_zuerst_laden->setChecked(f.wirkonZuerst);
      EXPECT_EQ(Projektdateidienste.LadereihenfolgeGewaehlt(), f.reihenfolge);
    }
  }
  EXPECT_EQ(Oeffnenform, nullptr);
  EXPECT_FALSE(Projektdateidienste.LadereihenfolgeGewaehlt);
}

// The status line at the window's first size: panel 0 shows a hint whole in the width left
// by the picture cells, which are as high as their 16-pixel pictures. Every window of the
// program shows its icon.
TEST_F(Qubraform, StatusLineAndIconAtTheFirstSize) {
  Tqubraform form;
  form.show();
  ASSERT_TRUE(qubtest::waitFor([&] { return form.ErsteAktivierungErledigt; }));
  QLabel* text = form.Statuszeile(0);
  ASSERT_NE(text, nullptr);
  text->setText(QStringLiteral("Kernprogramm erzeugen und an QUBRA übergeben"));
  QApplication::processEvents();
  EXPECT_EQ(qubtest::clippedTexts(*form.statusBar()), std::vector<std::string>{});
  EXPECT_EQ(text->width(), form.Statusfeld()->width() - 40);
  EXPECT_GE(form.Statusfeld()->height(), 3 + 16 + 3);
  EXPECT_EQ(form.Statuszeile(1), nullptr);

  const QIcon symbol = QApplication::windowIcon();
  ASSERT_FALSE(symbol.pixmap(32).isNull());
  EXPECT_EQ(form.windowIcon().cacheKey(), symbol.cacheKey());
  QDialog dialog(&form);
  EXPECT_EQ(dialog.windowIcon().cacheKey(), symbol.cacheKey());
}

// A start without a project works in one empty output window with its menu bar;
// "&Neues Ausgabefenster" adds another. Both are in the window menu and take elements.
TEST_F(Qubraform, FreshStartShowsOneEmptyOutputWindow) {
  {
    Aufrufparameter.argumente = {"/S"};  // no splash screen to wait for
    Tqubraform form;
    ProgrammteileAnbinden(form);
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(qubtest::waitFor([&] { return form.ErsteAktivierungErledigt; }));
    ASSERT_EQ(form.AusgabefensterListe.Anzahl(), 1);
    auto* erstes = dynamic_cast<Tgedit*>(form.AusgabefensterListe.Element(0));
    ASSERT_NE(erstes, nullptr);
    EXPECT_EQ(erstes->Elementanzahl(), 0);
    EXPECT_TRUE(erstes->isVisible());
    EXPECT_EQ(form.Fensterart, FensterartAusgabe);
    EXPECT_TRUE(form.Menueleiste->Modell().InLeiste("mAnimation_Ausgaben"));
    EXPECT_EQ(form.AktivesAusgabefenster, 0);

    // The new window's options dialog opens; OK keeps the window as it is.
    Tgedit* optionen = qubtest::NeuesAusgabefensterMitOk(form);
    EXPECT_NE(optionen, nullptr);
    EXPECT_EQ(optionen, form.AusgabefensterListe.Element(1));
    ASSERT_EQ(form.AusgabefensterListe.Anzahl(), 2);
    auto* zweites = dynamic_cast<Tgedit*>(form.AusgabefensterListe.Element(1));
    ASSERT_NE(zweites, nullptr);
    EXPECT_TRUE(zweites->isVisible());
    EXPECT_EQ(zweites->Titel(), "Ausgaben 2");
    EXPECT_TRUE(form.Menueleiste->Modell().Punkt("mBildzwischenspeicher").checked);

    QMenu* fenster = form.Menueleiste->Menue("mfenster");
    emit fenster->aboutToShow();
    int gelistet = 0;
    for (const QAction* a : fenster->actions())
      for (const Tgedit* f : {erstes, zweites})
        if (a->text().endsWith(f->windowTitle())) ++gelistet;
    EXPECT_EQ(gelistet, 2);

    // An element of the first window, copied into the second.
    erstes->Elemente().Hinzufuegen(
        new TRechteckelement({10, 10}, {50, 40}, FarbeSchwarz, FarbeWeiss, true, erstes));
    erstes->ElementeKopieren();
    zweites->ElementeEinfuegen();
    EXPECT_EQ(erstes->Elementanzahl(), 1);
    EXPECT_EQ(zweites->Elementanzahl(), 1);
    form.AusgabefensterListe.AlleEntfernen();
  }
  AnimationselementGlobaleZuruecksetzen();
}

TEST_F(Qubraform, NetworkModeWritesNoSettings) {
  const std::string ini = "[QUBRA]\r\nNetz=1\r\n";
  qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", ini);
  Netzversion = true;
  {
    Tqubraform form;
    form.FormActivate();
  }
  EXPECT_EQ(files::readFile(Programmverzeichnis + "/QUBRA.INI"), ini);
  Netzversion = false;
}

TEST_F(Qubraform, CancelOnAModifiedProjectKeepsItOpen) {
  Tqubraform form;
  form.Projektpfad = "/p/a.prj";
  ProjektGeaendert = true;
  ui::Script::queueAnswer(ui::IDCANCEL);
  EXPECT_FALSE(form.close());
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Wollen Sie die Änderungen des aktuellen Projektes speichern ?");
  EXPECT_TRUE(ProjektGeaendert);
  EXPECT_EQ(form.Projektpfad, "/p/a.prj");
  // No: closes without saving.
  ui::Script::queueAnswer(ui::IDNO);
  EXPECT_TRUE(form.FormCloseQuery());
  EXPECT_FALSE(ProjektGeaendert);
}

// A project handed over by a second start is the open one only when its path is the same as
// written: one that differs in case is another project, asked about and opened.
TEST_F(Qubraform, AHandedOverPathIsTheOpenProjectOnlyAsWritten) {
  Tqubraform form;
  std::vector<std::string> geoeffnet;
  form.ProjektOeffnen = [&](const std::string& pfad) { geoeffnet.push_back(pfad); };
  const struct {
    const char* uebergabe;
    bool anderes;
  } faelle[] = {
      {"/p/Fall.prj", false}, {"/p/Fall.prj /WIRKON", false}, {"/p/fall.prj", true},
      {"/P/Fall.prj", true},  {"/p/FALL.PRJ /WIRKON", true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.uebergabe);
    ui::Script::clear();
    geoeffnet.clear();
    form.Projektpfad = "/p/Fall.prj";
    ProjektGeaendert = true;
    EinstellungSpeichern("Zu ladendes Projekt", f.uebergabe);
    ui::Script::queueAnswer(ui::IDNO);
    form.WMProjektLaden();
    // The question comes after the answer to the second start.
    EXPECT_TRUE(ui::Script::boxes().empty());
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
    ASSERT_TRUE(qubtest::waitFor([&] { return !form.Lauf().Vorgemerkt("Projekt laden"); }));
    EXPECT_EQ(ui::Script::boxes().size(), f.anderes ? 1u : 0u);
    const std::string pfad = std::string(f.uebergabe).substr(0, 11);
    EXPECT_EQ(geoeffnet, f.anderes ? std::vector<std::string>{pfad} : std::vector<std::string>{});
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
  }
  ProjektGeaendert = false;
}

// Hand-overs of second starts that arrive while another one is under way: each opens its own
// project, in the order they came, and the settings key is free again at the end.
TEST_F(Qubraform, HandOversDuringAnotherOneOpenEachProjectInOrder) {
  enum class Weg {
    BeideWaehrendEinesBefehls,
    WaehrendDieErsteAusDerReiheLaeuft,
    WaehrendDesKernendes,
    DasselbeWaehrendEsOeffnet
  };
  const struct {
    const char* name;
    Weg weg;
  } faelle[] = {
      {"both during a command", Weg::BeideWaehrendEinesBefehls},
      {"the second while the queued first one runs", Weg::WaehrendDieErsteAusDerReiheLaeuft},
      {"the second while the first waits for its core program to end", Weg::WaehrendDesKernendes},
      {"the same project again, written while it opens and arriving after",
       Weg::DasselbeWaehrendEsOeffnet},
  };
  const std::string erstes = "/p/Erstes.prj", zweites = "/p/Zweites.prj";
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EinstellungSpeichern("Zu ladendes Projekt", "N/A");
    Tqubraform form;
    const std::string& danach = f.weg == Weg::DasselbeWaehrendEsOeffnet ? erstes : zweites;
    // A second start writes its project, then sends its message and waits for the answer.
    int gesendet = 0;
    const auto senden = [&] {
      platform::messages::sendMessage(form.Handle(), wm_qubra_projekt_laden, 0, 0);
      ++gesendet;
    };
    const auto uebergeben = [&](const std::string& projekt) {
      EinstellungSpeichern("Zu ladendes Projekt", projekt);
      senden();
    };
    std::vector<std::string> geoeffnet;
    form.ProjektOeffnen = [&](const std::string& pfad) {
      geoeffnet.push_back(pfad);
      if (f.weg == Weg::WaehrendDieErsteAusDerReiheLaeuft && pfad == erstes) uebergeben(zweites);
      if (f.weg == Weg::DasselbeWaehrendEsOeffnet && geoeffnet.size() == 1) {
        EinstellungSpeichern("Zu ladendes Projekt", danach);
        QTimer::singleShot(0, &form, senden);
      }
    };
    // A core program that takes the stop and ends on the next turn of the event loop, when the
    // second start has handed its project over.
    qubtest::Kernfenster kern;
    kern.antwort = [&](platform::messages::UINT m) {
      if (m != wm_fastterminateKern) return;
      QTimer::singleShot(0, &form, [&] {
        uebergeben(zweites);
        form.KernLaeuft = false;
        KernFenster = 0;
      });
    };
    switch (f.weg) {
      case Weg::BeideWaehrendEinesBefehls:
        form.Lauf().Befehl("Test", [&] {
          uebergeben(erstes);
          uebergeben(zweites);
        });
        break;
      case Weg::WaehrendDieErsteAusDerReiheLaeuft:
        form.Lauf().Befehl("Test", [&] { uebergeben(erstes); });
        break;
      case Weg::WaehrendDesKernendes:
        KernFenster = kern.handle;
        form.KernLaeuft = true;
        uebergeben(erstes);
        break;
      case Weg::DasselbeWaehrendEsOeffnet:
        uebergeben(erstes);
        break;
    }
    ASSERT_TRUE(qubtest::waitFor([&] {
      return gesendet == 2 && !form.Lauf().Vorgemerkt("Projekt laden") && !form.Lauf().Wartet();
    }));
    EXPECT_EQ(geoeffnet, (std::vector<std::string>{erstes, danach}));
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
    KernFenster = 0;
  }
}

// Both help items answer with the same note: no help is installed.
TEST_F(Qubraform, HilfepunkteZeigenDenHinweis) {
  Tqubraform form;
  for (const char* punkt : {"mindex", "mHilfeverwenden"}) {
    ui::Script::clear();
    form.Menueleiste->Aktion(punkt)->trigger();
    ASSERT_EQ(ui::Script::boxes().size(), 1u) << punkt;
    EXPECT_EQ(ui::Script::boxes()[0].text,
              QString::fromStdString("Leider ist momentan für " + Programmtitel +
                                     " noch keine aktuelle Hilfe verfügbar."));
    EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Information);
  }
}

TEST_F(Qubraform, PickModeRefusesClosing) {
  Tqubraform form;
  form.Auswahlmodus = 1;
  EXPECT_FALSE(form.FormCloseQuery());
}

// An end from outside while run control waits cancels the open modal dialogs; cancelling one of
// them destroys the other here, and the end still only waits for the command to finish.
TEST_F(Qubraform, AnEndFromOutsideCancelsDialogsThatDestroyEachOther) {
  Tqubraform form;
  QPointer<QDialog> a = new QDialog(&form), b = new QDialog(&form);
  QObject::connect(a, &QDialog::rejected, [&b] { delete b; });
  QObject::connect(b, &QDialog::rejected, [&a] { delete a; });
  for (QDialog* d : {a.data(), b.data()}) {
    d->setModal(true);
    d->show();
  }
  bool beendet = false;
  QTimer::singleShot(0, &form, [&] {
    form.AussenBeenden();
    beendet = true;
  });
  EXPECT_TRUE(form.Lauf().Warten([&] { return beendet; }, 5000));
  // Whichever was cancelled first destroyed the other.
  ASSERT_EQ(a.isNull() + b.isNull(), 1);
  const QDialog* rest = a ? a.data() : b.data();
  EXPECT_FALSE(rest->isVisible());
  EXPECT_EQ(rest->result(), QDialog::Rejected);
  EXPECT_TRUE(form.EndeVorgemerkt());
}

TEST_F(Qubraform, RealSecondInstanceHandsItsProjectOver) {
  Tqubraform form;
  const std::string projekt = qubtest::scratchDir() + "/Mein Projekt.prj";
  for (const auto& args : std::vector<std::vector<std::string>>{{projekt, "/WIRKON"}, {projekt}}) {
    auto second = process::start(Programmverzeichnis + "/qubra", args);
    ASSERT_TRUE(second);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(qubtest::waitFor([&] { return !second->running(); }, 20000));
    // It did not wait for a first instance (10 s); starting alone may take seconds when loaded.
    EXPECT_LT(clock.elapsed(), 9000);
    EXPECT_EQ(second->wait(0), 0);
    EXPECT_EQ(form.LetzteDateien[0], projekt);
    EXPECT_EQ(form.ZuletztUebergebenesProjekt, projekt + (args.size() == 2 ? " /WIRKON" : ""));
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
  }
  // A second start without a project only brings the window to the front.
  form.LetzteDateien[0].clear();
  auto third = process::start(Programmverzeichnis + "/qubra", {});
  ASSERT_TRUE(qubtest::waitFor([&] { return !third->running(); }, 5000));
  EXPECT_TRUE(form.LetzteDateien[0].empty());
}

// Three second starts while the instance reads none of its messages (busy, as while a project
// loads; its activations meanwhile let each start past the start event): each project opens
// once, in the order the starts came, and the settings key is free at the end.
TEST_F(Qubraform, SecondStartsWhileTheInstanceIsBusyOpenEachProjectOnceInOrder) {
  Tqubraform form;
  std::vector<std::string> geoeffnet;
  form.ProjektOeffnen = [&](const std::string& pfad) { geoeffnet.push_back(pfad); };
  const auto startEreignis =
      platform::messages::NamedEvent::create("QUBRA_Start_Event", false, true);
  ASSERT_TRUE(startEreignis);
  std::vector<std::string> projekte;
  std::vector<process::Process> starts;
  AlleBeenden beenden{starts};
  platform::messages::detachFromQtEventLoop();
  for (const char* name : {"p1", "p2", "p3"}) {
    projekte.push_back(qubtest::scratchDir() + "/" + name + ".prj");
    startEreignis->set();
    auto start = process::start(Programmverzeichnis + "/qubra", {projekte.back()});
    ASSERT_TRUE(start);
    starts.push_back(std::move(*start));
    // It has written its project and waits for the answer, or waits for its turn to write.
    const int pid = starts.back().pid();
    ASSERT_TRUE(qubtest::waitFor([&] {
      return Einstellung("Zu ladendes Projekt", "") == projekte.back() || wartetAufUebergabe(pid);
    })) << name;
  }
  platform::messages::attachToQtEventLoop();
  for (process::Process& start : starts) {
    ASSERT_TRUE(qubtest::waitFor([&] { return !start.running(); }, 20000));
    EXPECT_EQ(start.wait(0), 0);
  }
  ASSERT_TRUE(qubtest::waitFor([&] { return !form.Lauf().Vorgemerkt("Projekt laden"); }));
  EXPECT_EQ(geoeffnet, projekte);
  EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
}

// Two second starts hand over in the order they began, however long each one's start-up takes:
// the first is held at the start event while the second gets past it and through its start-up.
TEST_F(Qubraform, SecondStartsHandOverInTheOrderTheyBegan) {
  Tqubraform form;
  std::vector<std::string> geoeffnet;
  form.ProjektOeffnen = [&](const std::string& pfad) { geoeffnet.push_back(pfad); };
  const auto startEreignis =
      platform::messages::NamedEvent::create("QUBRA_Start_Event", false, false);
  ASSERT_TRUE(startEreignis);
  std::vector<std::string> projekte;
  std::vector<process::Process> starts;
  AlleBeenden beenden{starts};
  for (const char* name : {"p1", "p2"}) {
    projekte.push_back(qubtest::scratchDir() + "/" + name + ".prj");
    auto start = process::start(Programmverzeichnis + "/qubra", {projekte.back()});
    ASSERT_TRUE(start);
    starts.push_back(std::move(*start));
    const int pid = starts.back().pid();
    ASSERT_TRUE(qubtest::waitFor([&] { return amStartereignis(pid); })) << name;
  }
  ::kill(starts[0].pid(), SIGSTOP);
  startEreignis->set();
  // The second has handed over, or waits for the first to.
  const int zweiter = starts[1].pid();
  EXPECT_TRUE(
      qubtest::waitFor([&] { return !starts[1].running() || wartetAufUebergabe(zweiter); }, 20000));
  ::kill(starts[0].pid(), SIGCONT);
  for (process::Process& start : starts) {
    ASSERT_TRUE(qubtest::waitFor([&] { return !start.running(); }, 20000));
    EXPECT_EQ(start.wait(0), 0);
  }
  ASSERT_TRUE(qubtest::waitFor([&] { return !form.Lauf().Vorgemerkt("Projekt laden"); }));
  EXPECT_EQ(geoeffnet, projekte);
  EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
}

// A hand-over whose project opens with a dialog that waits for the teacher (here: the open
// dialog of a missing project) has its answer at once: a second start meanwhile hands over
// without a box and without waiting for the teacher, and its project opens once the dialog has
// closed.
TEST_F(Qubraform, AHandOverWhileAnotherOnesDialogIsOpenIsAnsweredAtOnce) {
  Tqubraform form;
  const qubtest::EnvSetting frist("QUBRA_UEBERGABEFRIST", "20000");
  const std::string erstes = qubtest::scratchDir() + "/Erstes.prj";
  const std::string zweites = qubtest::scratchDir() + "/Zweites.prj";
  std::vector<process::Process> starts;
  AlleBeenden beenden{starts};
  std::vector<std::string> geoeffnet;
  bool zweiterFertig = false;
  form.ProjektOeffnen = [&](const std::string& pfad) {
    geoeffnet.push_back(pfad);
    if (pfad != erstes) return;
    // The dialog is open until the second start has ended (or the test has given up).
    auto zweiter = process::start(Programmverzeichnis + "/qubra", {zweites});
    ASSERT_TRUE(zweiter);
    starts.push_back(std::move(*zweiter));
    zweiterFertig = qubtest::waitFor([&] { return !starts.back().running(); }, 15000);
    EXPECT_EQ(geoeffnet, std::vector<std::string>{erstes}) << "nothing opens inside the dialog";
  };
  auto erster = process::start(Programmverzeichnis + "/qubra", {erstes});
  ASSERT_TRUE(erster);
  starts.push_back(std::move(*erster));
  ASSERT_TRUE(qubtest::waitFor([&] { return geoeffnet.size() == 2; }, 30000));
  EXPECT_TRUE(zweiterFertig);
  EXPECT_EQ(geoeffnet, (std::vector<std::string>{erstes, zweites}));
  for (process::Process& start : starts) {
    ASSERT_TRUE(qubtest::waitFor([&] { return !start.running(); }));
    EXPECT_EQ(start.wait(0), 0);
  }
  EXPECT_EQ(files::readFile(qubtest::scratchDir() + "/boxes.log").value_or(""), "");
  EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
}

// A second start whose place in the queue of hand-overs cannot be taken (another process holds
// the queue's tail) gives up after its bound with a box: nothing is handed over.
TEST_F(Qubraform, AHeldQueueGivesTheSecondStartItsBoxAfterTheBound) {
  Tqubraform form;
  const std::string projekt = qubtest::scratchDir() + "/Fall.prj";
  const std::string schwanz = platform::messages::stationDir() + "/" +
                              platform::messages::detail::namedObjectStem("lk-", kUebergabeSperre) +
                              ".tail";
  const int fd = ::open(schwanz.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  struct Schliessen {
    int fd;
    ~Schliessen() { ::close(fd); }
  } schliessen{fd};
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EinstellungSpeichern("Zu ladendes Projekt", "N/A");
  ASSERT_NO_FATAL_FAILURE(ZweiterStartGibtNachDerFristAuf(
      Programmverzeichnis + "/qubra", projekt,
      "Das bereits laufende QUBRA 2002 kann nicht erreicht werden: Die Übergabe wird von einem "
      "anderen Programm aufgehalten."));
  EXPECT_TRUE(form.LetzteDateien[0].empty());
  EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
}

// The instance takes the key as one step: when, between its look at the key and its free, the
// start that wrote it takes it back and the next start writes its own (here the settings file
// shows the first start's key to the first look and the next one's to every later one), the
// instance takes the next start's key and opens that project. The project taken back is not
// opened, and the next start's key is not freed unread.
TEST_F(Qubraform, AHandOverTakesTheKeyAsItStandsWhenItIsFreed) {
  Tqubraform form;
  std::vector<std::string> geoeffnet;
  form.ProjektOeffnen = [&](const std::string& pfad) { geoeffnet.push_back(pfad); };
  const std::string kopf = "[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n";
  {
    qubtest::Wechseldatei datei(Programmverzeichnis + "/QUBRA.INI",
                                kopf + "Zu ladendes Projekt=/p/Erstes.prj\r\n",
                                kopf + "Zu ladendes Projekt=/p/Zweites.prj\r\n");
    ASSERT_TRUE(datei.bereit());
    form.WMProjektLaden();
    EXPECT_GE(datei.leser(), 2);
  }
  ASSERT_TRUE(qubtest::waitFor([&] { return !form.Lauf().Vorgemerkt("Projekt laden"); }));
  EXPECT_EQ(geoeffnet, std::vector<std::string>{"/p/Zweites.prj"});
  EXPECT_EQ(files::readFile(Programmverzeichnis + "/QUBRA.INI"),
            kopf + "Zu ladendes Projekt=N/A\r\n");
}

// A close that finds a hand-over in the key takes it before it asks whether to save: a second
// start whose bound ends while the question is open (here: while the project is saved) finds its
// key taken, and the project opens; one that took its key back before the close leaves a real
// close, and nothing opens. Exactly one of the two has the project.
TEST_F(Qubraform, ACloseTakesAHandOverBeforeItAsks) {
  const struct {
    const char* name;
    bool vorher;
  } faelle[] = {
      {"the start takes its key back while the question is open", false},
      {"the start took its key back before the close", true},
  };
  const std::string projekt = "/p/Erstes.prj";
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    ui::Script::clear();
    Tqubraform form;
    std::vector<std::string> geoeffnet;
    form.ProjektOeffnen = [&](const std::string& pfad) { geoeffnet.push_back(pfad); };
    form.Projektpfad = "/p/Offen.prj";
    ProjektGeaendert = true;
    EinstellungSpeichern("Zu ladendes Projekt", projekt);
    std::optional<Einstellungstausch> zurueck;
    const auto zuruecknehmen = [&] {
      zurueck = EinstellungTauschen("Zu ladendes Projekt", projekt, "N/A");
    };
    if (f.vorher) zuruecknehmen();
    form.ProjektSpeichern = [&] {
      if (!zurueck) zuruecknehmen();
      return true;
    };
    ui::Script::queueAnswer(ui::IDYES);
    const bool geschlossen = form.FormCloseQuery();
    ASSERT_TRUE(zurueck.has_value());
    const bool zurueckgenommen = *zurueck == Einstellungstausch::Getauscht;
    EXPECT_EQ(zurueckgenommen, f.vorher);
    EXPECT_EQ(geoeffnet,
              zurueckgenommen ? std::vector<std::string>{} : std::vector<std::string>{projekt});
    EXPECT_EQ(geschlossen, zurueckgenommen);
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
  }
  ProjektGeaendert = false;
}

// A close that took a hand-over and then ends before the project opened (its question cancelled,
// a save that failed) leaves the window open and opens the project as the hand-over's message
// would have: after the close, with its own question, and after a hand-over that came first.
TEST_F(Qubraform, ACloseThatEndsBeforeTheTakenProjectOpenedHandsItOn) {
  const struct {
    const char* name;
    int antwort;
    bool speichernGelingt;
    bool eineDavor;
  } faelle[] = {
      {"the question cancelled", ui::IDCANCEL, true, false},
      {"a Yes whose save fails", ui::IDYES, false, false},
      {"the question cancelled behind a hand-over that came first", ui::IDCANCEL, true, true},
  };
  const std::string erstes = "/p/Erstes.prj", zweites = "/p/Zweites.prj";
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    ui::Script::clear();
    Tqubraform form;
    std::vector<std::string> geoeffnet;
    form.ProjektOeffnen = [&](const std::string& pfad) { geoeffnet.push_back(pfad); };
    int gespeichert = 0;
    form.ProjektSpeichern = [&] {
      ++gespeichert;
      return f.speichernGelingt;
    };
    form.Projektpfad = "/p/Offen.prj";
    ProjektGeaendert = true;
    if (f.eineDavor) {
      EinstellungSpeichern("Zu ladendes Projekt", erstes);
      form.WMProjektLaden();
    }
    EinstellungSpeichern("Zu ladendes Projekt", zweites);
    ui::Script::queueAnswer(f.antwort);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(gespeichert, f.antwort == ui::IDYES ? 1 : 0);
    EXPECT_TRUE(geoeffnet.empty());
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
    // Each hand-over asks its own question; kept unsaved, the project stays changed.
    for (int i = f.eineDavor ? 2 : 1; i > 0; --i) ui::Script::queueAnswer(ui::IDNO);
    ASSERT_TRUE(qubtest::waitFor([&] { return !form.Lauf().Vorgemerkt("Projekt laden"); }));
    const std::vector<std::string> erwartet =
        f.eineDavor ? std::vector<std::string>{erstes, zweites} : std::vector<std::string>{zweites};
    EXPECT_EQ(geoeffnet, erwartet);
    EXPECT_EQ(ui::Script::boxes().size(), f.eineDavor ? 3u : 2u);
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
    EXPECT_EQ(form.Projektpfad, "/p/Offen.prj");
  }
  ProjektGeaendert = false;
}

// A hand-over that still waits to run when a close begins (here: its message came, and no event
// has been processed since) came before the close: the close answered "Nein" opens it in place
// of closing, and then the hand-over that the close found in the key, with its own question.
TEST_F(Qubraform, ACloseGoesOnAsTheHandOverThatWaits) {
  Tqubraform form;
  std::vector<std::string> geoeffnet;
  form.ProjektOeffnen = [&](const std::string& pfad) { geoeffnet.push_back(pfad); };
  form.Projektpfad = "/p/Offen.prj";
  ProjektGeaendert = true;
  EinstellungSpeichern("Zu ladendes Projekt", "/p/Erstes.prj");
  form.WMProjektLaden();
  EinstellungSpeichern("Zu ladendes Projekt", "/p/Zweites.prj");
  ui::Script::queueAnswer(ui::IDNO);
  ui::Script::queueAnswer(ui::IDNO);
  EXPECT_FALSE(form.close());
  EXPECT_EQ(geoeffnet, std::vector<std::string>{"/p/Erstes.prj"});
  ASSERT_TRUE(qubtest::waitFor([&] { return !form.Lauf().Vorgemerkt("Projekt laden"); }));
  EXPECT_EQ(geoeffnet, (std::vector<std::string>{"/p/Erstes.prj", "/p/Zweites.prj"}));
  EXPECT_EQ(ui::Script::boxes().size(), 2u);
  EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
  ProjektGeaendert = false;
}

// The command line's project opens at the first activation; a hand-over that comes while that
// open waits (here for events, as for the model editor) runs after it.
TEST_F(Qubraform, AHandOverDuringTheStartsOpenRunsAfterIt) {
  struct Zurueck {
    std::vector<std::string> vorher = Aufrufparameter.argumente;
    ~Zurueck() { Aufrufparameter.argumente = vorher; }
  } zurueck;
  Aufrufparameter.argumente = {"/p/Start.prj", "/S"};
  Tqubraform form;
  std::vector<std::string> reihe;
  QTimer weiter;
  weiter.setSingleShot(true);
  form.ProjektOeffnen = [&](const std::string& pfad) {
    reihe.push_back(pfad);
    if (pfad != "/p/Start.prj") return;
    EinstellungSpeichern("Zu ladendes Projekt", "/p/Zweites.prj");
    form.WMProjektLaden();
    // After the hand-over's own turn, had it one.
    weiter.start(0);
    ui::processEventsUntil([&] { return !weiter.isActive(); });
    reihe.push_back("the start's open ends");
  };
  form.FormActivate();
  ASSERT_TRUE(qubtest::waitFor([&] { return !form.Lauf().Vorgemerkt("Projekt laden"); }));
  EXPECT_EQ(reihe,
            (std::vector<std::string>{"/p/Start.prj", "the start's open ends", "/p/Zweites.prj"}));
}

// A second start whose answer comes after its bound (the instance reads none of its messages
// meanwhile): when the instance took its key before the bound ended, the project opens and the
// start ends with 0, without a box; when it did not, the start takes its key back and its box
// says so, and the late answer opens nothing. Either way a start after it hands over as usual.
TEST_F(Qubraform, ASecondStartWhoseAnswerComesLateHasHandedOverWhenItsKeyWasTaken) {
  const struct {
    const char* name;
    bool genommen;
  } faelle[] = {
      {"the instance took the key before the bound ended", true},
      {"the bound ended first", false},
  };
  const std::string log = qubtest::scratchDir() + "/boxes.log";
  int nummer = 0;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string n = std::to_string(++nummer);
    const std::string erstes = qubtest::scratchDir() + "/Erstes" + n + ".prj";
    const std::string zweites = qubtest::scratchDir() + "/Zweites" + n + ".prj";
    ::unlink(log.c_str());
    EinstellungSpeichern("Zu ladendes Projekt", "N/A");
    Tqubraform form;
    std::vector<std::string> geoeffnet;
    form.ProjektOeffnen = [&](const std::string& pfad) { geoeffnet.push_back(pfad); };
    std::vector<process::Process> starts;
    AlleBeenden beenden{starts};
    platform::messages::detachFromQtEventLoop();
    {
      const std::string frist = std::to_string(qubtest::scaledMs(5000));
      const qubtest::EnvSetting umgebung("QUBRA_UEBERGABEFRIST", frist.c_str());
      auto start = process::start(Programmverzeichnis + "/qubra", {erstes});
      ASSERT_TRUE(start);
      starts.push_back(std::move(*start));
    }
    // It has written its key and waits for the answer.
    ASSERT_TRUE(
        qubtest::waitFor([&] { return Einstellung("Zu ladendes Projekt", "") == erstes; }, 20000));
    if (f.genommen) form.WMProjektLaden();
    ASSERT_TRUE(qubtest::waitFor([&] { return !starts[0].running(); }, 30000));
    platform::messages::attachToQtEventLoop();
    EXPECT_EQ(starts[0].wait(0), f.genommen ? 0 : 1);
    EXPECT_EQ(files::readFile(log).value_or(""),
              f.genommen ? std::string()
                         : "1|QUBRA 2002|Das bereits laufende QUBRA 2002 antwortet nicht. Das "
                           "Projekt \"" +
                               erstes + "\" wird ihm nicht übergeben.|1\n");

    auto start = process::start(Programmverzeichnis + "/qubra", {zweites});
    ASSERT_TRUE(start);
    starts.push_back(std::move(*start));
    ASSERT_TRUE(qubtest::waitFor([&] { return !starts[1].running(); }, 20000));
    EXPECT_EQ(starts[1].wait(0), 0);
    const std::vector<std::string> erwartet =
        f.genommen ? std::vector<std::string>{erstes, zweites} : std::vector<std::string>{zweites};
    ASSERT_TRUE(qubtest::waitFor([&] {
      return geoeffnet.size() >= erwartet.size() && !form.Lauf().Vorgemerkt("Projekt laden");
    }));
    EXPECT_EQ(geoeffnet, erwartet);
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
  }
}

// A relative project path given to a second start in another folder names the project there,
// not in the running instance's folder.
TEST_F(Qubraform, ARelativeProjectPathIsHandedOverAsOneInTheSecondStartsFolder) {
  Tqubraform form;
  // As the system names it: the start finds its folder so.
  const std::string ordner = std::filesystem::canonical(qubtest::makeTempDir("anderswo"));
  for (const char* relativ : {"kurs/fall.prj", "./kurs/../kurs/fall.prj"}) {
    SCOPED_TRACE(relativ);
    form.LetzteDateien[0].clear();
    process::StartOptions optionen;
    optionen.workDir = ordner;
    auto second = process::start(Programmverzeichnis + "/qubra", {relativ}, optionen);
    ASSERT_TRUE(second);
    ASSERT_TRUE(qubtest::waitFor([&] { return !second->running(); }, 20000));
    EXPECT_EQ(second->wait(0), 0);
    EXPECT_EQ(form.LetzteDateien[0], ordner + "/kurs/fall.prj");
  }
}

TEST(QubraProgram, StartsOnceLeavesTheTempFolderEmptyAndAllowsMehrere) {
  const std::string prog = programmOrdner("prog");
  const std::string temp = qubtest::scratchDir() + "/windows/QUBTemp";
  auto first = process::start(prog + "/qubra", {"/S"});
  ASSERT_TRUE(first);
  platform::messages::HWND h1 = 0;
  ASSERT_TRUE(
      qubtest::waitFor([&] { return (h1 = platform::messages::findWindow("Tqubraform")) != 0; }));
  // The first activation has created var.dat; the creation copied the runtime libraries (no
  // compiler driver in this program folder, so no command files).
  ASSERT_TRUE(qubtest::waitFor([&] { return files::existsIgnoreCase(temp + "/var.dat"); }));
  auto inhalt = dateienIn(temp);
  std::sort(inhalt.begin(), inhalt.end());
  EXPECT_EQ(inhalt, (std::vector<std::string>{"qubmath.dll", "qubmess.dll", "var.dat"}));

  auto second = process::start(prog + "/qubra", {"/MEHRERE", "/S"});
  ASSERT_TRUE(second);
  platform::messages::postMessage(h1, platform::messages::WM_CLOSE, 0, 0);
  ASSERT_TRUE(qubtest::waitFor([&] { return !first->running(); }));
  EXPECT_EQ(first->wait(0), 0);
  // The second instance runs on with a window of its own.
  platform::messages::HWND h2 = 0;
  ASSERT_TRUE(
      qubtest::waitFor([&] { return (h2 = platform::messages::findWindow("Tqubraform")) != 0; }));
  EXPECT_NE(h2, h1);
  EXPECT_TRUE(second->running());
  platform::messages::postMessage(h2, platform::messages::WM_CLOSE, 0, 0);
  ASSERT_TRUE(qubtest::waitFor([&] { return !second->running(); }));
  EXPECT_TRUE(dateienIn(temp).empty());
}

// A second start to an instance that does not answer (stopped) gives up after its bound with a
// box; the project it wrote is taken back, so that the instance, should it go on, opens nothing.
TEST(QubraProgram, AStoppedInstanceGivesTheSecondStartItsBoxAfterTheBound) {
  const std::string prog = programmOrdner("prog");
  auto first = process::start(prog + "/qubra", {"/S"});
  ASSERT_TRUE(first);
  AmEndeBeenden ersterEndet{*first};
  ASSERT_TRUE(qubtest::waitFor([&] { return platform::messages::findWindow("Tqubraform") != 0; }));
  ASSERT_TRUE(ersteAktivierungAbgeschlossen());
  ASSERT_EQ(::kill(first->pid(), SIGSTOP), 0);
  const std::string projekt = qubtest::scratchDir() + "/Fall.prj";
  ASSERT_NO_FATAL_FAILURE(ZweiterStartGibtNachDerFristAuf(
      prog + "/qubra", projekt, "Das bereits laufende QUBRA 2002 antwortet nicht."));
  const std::string ini = files::readFile(prog + "/QUBRA.INI").value_or("");
  EXPECT_NE(ini.find("Zu ladendes Projekt=N/A\r\n"), std::string::npos) << ini;
  ::kill(first->pid(), SIGCONT);
}

namespace {

// A program folder of its own and two projects to hand over to its program.
struct ZweiProjekte {
  ZweiProjekte(const std::string& programm, const std::string& projekte)
      : prog(programmOrdner(programm)),
        erstes(qubtest::makeTempDir(projekte) + "/Erstes.prj"),
        zweites(std::filesystem::path(erstes).parent_path().string() + "/Zweites.prj") {
    for (const std::string& projekt : {erstes, zweites})
      qubtest::writeFile(projekt, qubtest::Projektbau{}.bauen());
  }
  bool zuletzt(const std::string& projekt) const { return unterDenLetztenDateien(prog, projekt); }
  std::string schluessel() const {
    return EinstellungLesen(prog + "/QUBRA.INI", "Zu ladendes Projekt", "");
  }
  std::string prog, erstes, zweites;
};

}  // namespace

// A second start gives up after its bound while the running program is stopped. When the program
// took its key (a hand-over message of the test's takes it, as the late message of an earlier
// start would) before the start's own message went out, and the program is stopped again before
// it could answer that one, the project opens and the start ends with 0, without a box. When it
// did not, the start takes its key back and its box says so, and the program, once resumed,
// opens nothing. A start after it hands its project over as usual.
TEST(QubraProgram, AStartThatGivesUpHasHandedOverExactlyWhenTheProgramTookItsKey) {
  const struct {
    const char* name;
    bool genommen;
  } faelle[] = {
      {"the program took the key before the bound ended", true},
      {"the bound ended first", false},
  };
  const int frist = qubtest::scaledMs(5000);
  int nummer = 0;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string n = std::to_string(++nummer);
    const ZweiProjekte z("spaet" + n, "projekte" + n);
    const std::string& prog = z.prog;
    const std::string& erstes = z.erstes;
    const std::string& zweites = z.zweites;
    const auto zuletzt = [&](const std::string& projekt) { return z.zuletzt(projekt); };
    const auto schluessel = [&] { return z.schluessel(); };
    // The start's own boxes, apart from those of the running program.
    const std::string log = qubtest::scratchDir() + "/boxes" + n + ".log";
    auto instanz = process::start(prog + "/qubra", {"/S"});
    ASSERT_TRUE(instanz);
    std::vector<process::Process> starts;
    starts.push_back(std::move(*instanz));
    AlleBeenden beenden{starts};
    const int programm = starts[0].pid();
    platform::messages::HWND h = 0;
    ASSERT_TRUE(
        qubtest::waitFor([&] { return (h = platform::messages::findWindow("Tqubraform")) != 0; }));
    ASSERT_TRUE(ersteAktivierungAbgeschlossen());
    ASSERT_TRUE(qubtest::anhalten(programm));
    // The start's message waits in its connect until the program takes the connections before
    // it: however quick the start, it has not sent when its key is seen.
    std::optional<qubtest::VolleVerbindungsschlange> voll;
    if (f.genommen) {
      voll.emplace(programm);
      ASSERT_TRUE(voll->voll());
    }
    {
      const std::string wert = std::to_string(frist);
      const qubtest::EnvSetting umgebung("QUBRA_UEBERGABEFRIST", wert.c_str());
      const qubtest::EnvSetting boxen("QUB_UI_LOG", log.c_str());
      auto start = process::start(prog + "/qubra", {erstes});
      ASSERT_TRUE(start);
      starts.push_back(std::move(*start));
    }
    process::Process& erster = starts[1];
    ASSERT_TRUE(qubtest::waitFor([&] { return schluessel() == erstes; }, 20000));
    if (f.genommen) {
      // The program takes the key through the test's message alone, and is stopped again before
      // the start can send its own: that one's wait ends without an answer.
      ASSERT_TRUE(qubtest::anhalten(erster.pid()));
      ASSERT_EQ(::kill(programm, SIGCONT), 0);
      platform::messages::sendMessage(h, wm_qubra_projekt_laden, 0, 0);
      voll.reset();
      EXPECT_EQ(schluessel(), "N/A");
      EXPECT_TRUE(qubtest::waitFor([&] { return zuletzt(erstes); }, 20000));
      ASSERT_TRUE(qubtest::anhalten(programm));
      ASSERT_EQ(::kill(erster.pid(), SIGCONT), 0);
    }
    ASSERT_TRUE(qubtest::waitFor([&] { return !erster.running(); }, 30000));
    EXPECT_EQ(erster.wait(0), f.genommen ? 0 : 1);
    EXPECT_EQ(files::readFile(log).value_or(""),
              f.genommen ? std::string()
                         : "1|QUBRA 2002|Das bereits laufende QUBRA 2002 antwortet nicht. Das "
                           "Projekt \"" +
                               erstes + "\" wird ihm nicht übergeben.|1\n");
    ASSERT_EQ(::kill(programm, SIGCONT), 0);

    auto start = process::start(prog + "/qubra", {zweites});
    ASSERT_TRUE(start);
    starts.push_back(std::move(*start));
    ASSERT_TRUE(qubtest::waitFor([&] { return !starts[2].running(); }, 20000));
    EXPECT_EQ(starts[2].wait(0), 0);
    EXPECT_TRUE(qubtest::waitFor([&] { return zuletzt(zweites); }, 20000))
        << files::readFile(prog + "/QUBRA.INI").value_or("");
    EXPECT_EQ(zuletzt(erstes), f.genommen);
    EXPECT_EQ(schluessel(), "N/A");
    ASSERT_EQ(::kill(programm, SIGTERM), 0);
    EXPECT_EQ(starts[0].wait(10000), 0);
  }
}

using qubtest::verbindungenZu;

// The running program is killed after a second start found it and wrote its key, before it could
// answer (it is stopped meanwhile, and the start too, once its message waits in its connect or
// once it went out), while another start that found it too waits for its turn. The first start
// then takes the program's place: it opens its project itself, with no box, and the other one
// hands its project over to it.
TEST(QubraProgram, AStartWhoseProgramIsKilledBeforeItAnswersOpensTheProjectItself) {
  const struct {
    const char* name;
    bool voll;
  } faelle[] = {
      {"the message waits in the connect", true},
      {"the message went out", false},
  };
  int nummer = 0;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string n = std::to_string(++nummer);
    const ZweiProjekte z("fort" + n, "fortprojekte" + n);
    const std::string& prog = z.prog;
    const std::string& erstes = z.erstes;
    const std::string& zweites = z.zweites;
    const auto zuletzt = [&](const std::string& projekt) { return z.zuletzt(projekt); };
    const auto schluessel = [&] { return z.schluessel(); };
    auto instanz = process::start(prog + "/qubra", {"/S"});
    ASSERT_TRUE(instanz);
    std::vector<process::Process> starts;
    starts.reserve(3);  // references to the starts stay valid
    starts.push_back(std::move(*instanz));
    AlleBeenden beenden{starts};
    const int programm = starts[0].pid();
    ASSERT_TRUE(
        qubtest::waitFor([&] { return platform::messages::findWindow("Tqubraform") != 0; }));
    ASSERT_TRUE(ersteAktivierungAbgeschlossen());
    ASSERT_TRUE(qubtest::anhalten(programm));
    std::optional<qubtest::VolleVerbindungsschlange> voll;
    if (f.voll) {
      voll.emplace(programm);
      ASSERT_TRUE(voll->voll());
    }
    const int vorher = verbindungenZu(programm);
    // Each start's own boxes, apart from the running program's.
    const auto starten = [&](const std::string& projekt, const std::string& log) {
      const std::string frist = std::to_string(qubtest::scaledMs(30000));
      const qubtest::EnvSetting umgebung("QUBRA_UEBERGABEFRIST", frist.c_str());
      const qubtest::EnvSetting boxen("QUB_UI_LOG", log.c_str());
      auto start = process::start(prog + "/qubra", {projekt});
      if (start) starts.push_back(std::move(*start));
      return start.has_value();
    };
    const std::string log1 = qubtest::scratchDir() + "/boxes" + n + "a.log";
    const std::string log2 = qubtest::scratchDir() + "/boxes" + n + "b.log";
    ASSERT_TRUE(starten(erstes, log1));
    process::Process& erster = starts[1];
    ASSERT_TRUE(qubtest::waitFor(
        [&] { return schluessel() == erstes && (f.voll || verbindungenZu(programm) > vorher); },
        20000));
    ASSERT_TRUE(qubtest::anhalten(erster.pid()));
    ASSERT_TRUE(starten(zweites, log2));
    process::Process& zweiter = starts[2];
    ASSERT_TRUE(qubtest::waitFor([&] { return wartetAufUebergabe(zweiter.pid()); }, 20000));
    ASSERT_EQ(::kill(programm, SIGKILL), 0);
    ASSERT_EQ(starts[0].wait(qubtest::scaledMs(10000)), 128 + SIGKILL);
    voll.reset();
    ASSERT_EQ(::kill(erster.pid(), SIGCONT), 0);

    ASSERT_TRUE(qubtest::waitFor([&] { return zuletzt(erstes) || !erster.running(); }, 20000));
    EXPECT_TRUE(erster.running()) << "ended with " << erster.wait(0).value_or(-1);
    EXPECT_TRUE(zuletzt(erstes));
    ASSERT_TRUE(qubtest::waitFor([&] { return !zweiter.running(); }, 40000));
    EXPECT_EQ(zweiter.wait(0), 0);
    EXPECT_TRUE(qubtest::waitFor([&] { return zuletzt(zweites); }, 20000))
        << files::readFile(prog + "/QUBRA.INI").value_or("");
    EXPECT_TRUE(erster.running());
    // No box of a hand-over; the first start's later ones are those of the running program.
    EXPECT_EQ(files::readFile(log1).value_or("").find("bereits laufende"), std::string::npos)
        << files::readFile(log1).value_or("");
    EXPECT_EQ(files::readFile(log2).value_or(""), "");
    EXPECT_EQ(schluessel(), "N/A");
    ASSERT_EQ(::kill(erster.pid(), SIGTERM), 0);
    EXPECT_EQ(erster.wait(10000), 0);
  }
}

TEST(QubraProgram, MissingRuntimeLibraryEndsWithItsMessage) {
  const std::string prog = qubtest::makeProgramFolder("ohne", {"qubra", "qubmath.dll"});
  const std::string log = qubtest::scratchDir() + "/boxes.log";
  auto p = process::start(prog + "/qubra", {});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->wait(10000), 1);
  EXPECT_EQ(
      files::readFile(log),
      "1|QUBRA 2002|Die für QUBRA 2002 notwendige Datei \"qubmess.dll\" konnte nicht gefunden "
      "werden. Bitte installieren Sie QUBRA 2002 neu.|1\n");
  EXPECT_EQ(platform::messages::findWindow("Tqubraform"), 0);
}

// The real program opens the project its command line names: it becomes the newest recent file.
TEST(QubraProgram, OpensTheProjectOfItsCommandLine) {
  const std::string prog = programmOrdner("mitprojekt");
  const std::string projekt = qubtest::scratchDir() + "/Versuch.prj";
  qubtest::writeFile(projekt, qubtest::Projektbau{}.bauen());
  auto p = process::start(prog + "/qubra", {projekt, "/S"});
  ASSERT_TRUE(p);
  platform::messages::HWND h = 0;
  ASSERT_TRUE(
      qubtest::waitFor([&] { return (h = platform::messages::findWindow("Tqubraform")) != 0; }));
  const auto eingetragen = [&] {
    return files::readFile(prog + "/QUBRA.INI").value_or("").find("Letzte Datei1=" + projekt) !=
           std::string::npos;
  };
  EXPECT_TRUE(qubtest::waitFor(eingetragen, 20000))
      << files::readFile(prog + "/QUBRA.INI").value_or("");
  platform::messages::postMessage(h, platform::messages::WM_CLOSE, 0, 0);
  ASSERT_TRUE(qubtest::waitFor([&] { return !p->running(); }, 20000));
}

// A start of the real program while another process holds whatever it can open of the program
// folder and its files: another account that may only read the folder holds up none of the
// start's settings writes, and a program of the user that does not let go (stopped) costs the
// start its lock's patience once, not once for each of its writes. The start has done its writes
// when the project it opens is the newest recent file.
TEST(QubraProgram, WhatOthersHoldOfTheProgramFolderHoldsUpAStartAtMostOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts as another account";
  const struct Fall {
    const char* was;
    bool fremd;  // another account, else a stopped program of the user
  } faelle[] = {{"another account", true}, {"a stopped program of the user", false}};
  const qint64 geduld = files::kFolderLockPatience.count();
  qubtest::PassableFolder durchgang;
  const std::string projekt = qubtest::scratchDir() + "/Versuch.prj";
  qubtest::writeFile(projekt, qubtest::Projektbau{}.bauen());
  int nummer = 0;
  // A program folder of mode 755 whose settings file only its owner may write, as the programs
  // leave it with the writers' lock in it.
  const auto programmordner = [&](std::string& prog) {
    prog = durchgang.path() + "/prog" + std::to_string(++nummer);
    ASSERT_EQ(::mkdir(prog.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(prog.c_str(), 0755), 0);
    for (const std::string& datei : kProgramm) {
      std::error_code ec;
      std::filesystem::create_hard_link(qubtest::binDir() + "/" + datei, prog + "/" + datei, ec);
      if (ec) std::filesystem::copy_file(qubtest::binDir() + "/" + datei, prog + "/" + datei, ec);
      ASSERT_FALSE(ec) << datei << ": " << ec.message();
    }
    qubtest::writeFile(prog + "/QUBRA.INI", "[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
    ASSERT_EQ(::chmod((prog + "/QUBRA.INI").c_str(), 0644), 0);
    { const files::FolderLock erste(prog); }
  };
  // A start of the program of `prog` until it has done its writes, then closed; how long they
  // took in `dauer`.
  const auto starten = [&](const std::string& prog, qint64& dauer) {
    QElapsedTimer uhr;
    uhr.start();
    auto p = process::start(prog + "/qubra", {projekt, "/S"});
    ASSERT_TRUE(p);
    const AmEndeBeenden beenden{*p};
    const auto eingetragen = [&] {
      return files::readFile(prog + "/QUBRA.INI").value_or("").find("Letzte Datei1=" + projekt) !=
             std::string::npos;
    };
    // Long enough for the waits of every write, to measure them where they happen.
    ASSERT_TRUE(qubtest::waitFor(eingetragen, 180000));
    dauer = uhr.elapsed();
    // Every key the start writes is there.
    const std::string ini = files::readFile(prog + "/QUBRA.INI").value_or("");
    for (const char* schluessel : {"TempDir=", "QubraDir=", "Farbtiefe=", "Letzter_Aufruf="})
      EXPECT_NE(ini.find(std::string("\r\n") + schluessel), std::string::npos) << schluessel << "\n"
                                                                               << ini;
    platform::messages::HWND h = 0;
    ASSERT_TRUE(
        qubtest::waitFor([&] { return (h = platform::messages::findWindow("Tqubraform")) != 0; }));
    platform::messages::postMessage(h, platform::messages::WM_CLOSE, 0, 0);
    ASSERT_TRUE(qubtest::waitFor([&] { return !p->running(); }, 20000));
  };
  // What a start takes here and now with nobody else at the folder. A wait of the lock's
  // patience on top of that lies clearly beyond the bound: the margin is half of it, and as much
  // again as the undisturbed start, for a machine that is busy.
  std::string ungestoert;
  ASSERT_NO_FATAL_FAILURE(programmordner(ungestoert));
  qint64 ohneHalter = 0;
  ASSERT_NO_FATAL_FAILURE(starten(ungestoert, ohneHalter));
  const qint64 grenze = 2 * ohneHalter + geduld / 2;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    std::string prog;
    ASSERT_NO_FATAL_FAILURE(programmordner(prog));
    qubtest::LockHolder halter(prog, f.fremd ? qubtest::kOtherAccount : ::geteuid(),
                               f.fremd ? qubtest::kOtherAccount : ::getegid());
    ASSERT_TRUE(halter.holds(prog));
    ASSERT_TRUE(halter.holds(prog + "/QUBRA.INI"));
    if (!f.fremd) {
      ASSERT_EQ(::kill(halter.pid(), SIGSTOP), 0);
    }
    qint64 dauer = 0;
    ASSERT_NO_FATAL_FAILURE(starten(prog, dauer));
    EXPECT_LT(dauer, grenze + (f.fremd ? 0 : geduld)) << "undisturbed: " << ohneHalter << " ms";
    if (!f.fremd) {
      EXPECT_GE(dauer, geduld);
    }
  }
}

// A relative project path on the command line names the project in the start's folder; it is
// kept so, whatever folder the program works in later.
TEST(QubraProgram, OpensARelativeProjectOfItsCommandLineFromItsFolder) {
  const std::string prog = programmOrdner("relativ");
  const std::string ordner = std::filesystem::canonical(qubtest::makeTempDir("start"));
  qubtest::makeTempDir("start/kurs");
  qubtest::writeFile(ordner + "/kurs/Versuch.prj", qubtest::Projektbau{}.bauen());
  process::StartOptions optionen;
  optionen.workDir = ordner;
  auto p = process::start(prog + "/qubra", {"kurs/Versuch.prj", "/S"}, optionen);
  ASSERT_TRUE(p);
  const AmEndeBeenden beenden{*p};
  const auto eingetragen = [&] {
    return files::readFile(prog + "/QUBRA.INI")
               .value_or("")
               .find("Letzte Datei1=" + ordner + "/kurs/Versuch.prj\r\n") != std::string::npos;
  };
  EXPECT_TRUE(qubtest::waitFor(eingetragen, 20000))
      << files::readFile(prog + "/QUBRA.INI").value_or("");
  platform::messages::HWND h = 0;
  ASSERT_TRUE(
      qubtest::waitFor([&] { return (h = platform::messages::findWindow("Tqubraform")) != 0; }));
  platform::messages::postMessage(h, platform::messages::WM_CLOSE, 0, 0);
  ASSERT_TRUE(qubtest::waitFor([&] { return !p->running(); }, 20000));
}

// A project whose model editor loads first: the real program starts the editor (a stand-in that
// records its arguments) with the project's diagram from the temp folder.
TEST(QubraProgram, ProjectWithTheModelEditorFirstStartsItWithItsDiagram) {
  const std::string prog = programmOrdner("mitwirkon");
  const std::string temp = qubtest::scratchDir() + "/windows/QUBTemp";
  const std::string aufgezeichnet = qubtest::scratchDir() + "/wirkonargumente";
  qubtest::writeFile(prog + "/wirkon", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" +
                                           aufgezeichnet + ".tmp'\nmv '" + aufgezeichnet +
                                           ".tmp' '" + aufgezeichnet + "'\n");
  std::filesystem::permissions(prog + "/wirkon", std::filesystem::perms::owner_all);
  qubtest::Projektbau bau;
  bau.einstellungen.U8(einstellung::MitWirkungsgefuege, 1);
  bau.einstellungen.U8(einstellung::WasZuerstLaden, 1);
  const std::string projekt = qubtest::scratchDir() + "/Modell.prv";
  qubtest::writeFile(projekt, bau.bauen());
  auto p = process::start(prog + "/qubra", {projekt, "/S"});
  ASSERT_TRUE(p);
  const AmEndeBeenden beenden{*p};
  EXPECT_TRUE(qubtest::waitFor([&] { return std::filesystem::exists(aufgezeichnet); }, 20000));
  EXPECT_EQ(files::readFile(aufgezeichnet), "1\n" + temp + "/Modell.wkn\n");
  EXPECT_EQ(files::readFile(temp + "/Modell.wkn"), "WKN");
  // The open has ended when the project is the newest recent file.
  EXPECT_TRUE(qubtest::waitFor(
      [&] {
        return files::readFile(prog + "/QUBRA.INI").value_or("").find("Letzte Datei1=" + projekt) !=
               std::string::npos;
      },
      20000));
  platform::messages::HWND h = 0;
  ASSERT_TRUE(
      qubtest::waitFor([&] { return (h = platform::messages::findWindow("Tqubraform")) != 0; }));
  platform::messages::postMessage(h, platform::messages::WM_CLOSE, 0, 0);
  ASSERT_TRUE(qubtest::waitFor([&] { return !p->running(); }, 20000));
}

// A close request while the open of a project waits for its model editor (a stand-in that never
// registers) ends the program at once, as at any other time: WM_CLOSE, which takes the close
// box's path, and SIGTERM.
TEST(QubraProgram, ACloseRequestWhileWaitingForTheModelEditorEndsTheProgram) {
  qubtest::Projektbau bau;
  bau.einstellungen.U8(einstellung::MitWirkungsgefuege, 1);
  bau.einstellungen.U8(einstellung::WasZuerstLaden, 1);
  const std::string projekt = qubtest::scratchDir() + "/Wartet.prv";
  qubtest::writeFile(projekt, bau.bauen());
  for (const bool signal : {false, true}) {
    SCOPED_TRACE(signal ? "SIGTERM" : "WM_CLOSE");
    const std::string prog = programmOrdner(signal ? "wartet_signal" : "wartet_close");
    const std::string pidDatei = qubtest::scratchDir() + (signal ? "/pid_signal" : "/pid_close");
    qubtest::writeFile(prog + "/wirkon", "#!/bin/sh\necho $$ > '" + pidDatei + ".tmp'\nmv '" +
                                             pidDatei + ".tmp' '" + pidDatei +
                                             "'\nexec sleep 600\n");
    std::filesystem::permissions(prog + "/wirkon", std::filesystem::perms::owner_all);
    auto p = process::start(prog + "/qubra", {projekt, "/S"});
    ASSERT_TRUE(p);
    // Neither the program nor the stand-in outlives the case, whatever fails.
    struct Aufraeumen {
      process::Process& qubra;
      std::string pidDatei;
      ~Aufraeumen() {
        if (qubra.running()) qubra.kill();
        if (const auto pid = files::readFile(pidDatei))
          ::kill(static_cast<pid_t>(std::stol(*pid)), SIGKILL);
      }
    } aufraeumen{*p, pidDatei};
    ASSERT_TRUE(qubtest::waitFor([&] { return std::filesystem::exists(pidDatei); }, 20000));
    platform::messages::HWND h = 0;
    ASSERT_TRUE(
        qubtest::waitFor([&] { return (h = platform::messages::findWindow("Tqubraform")) != 0; }));
    if (signal)
      ASSERT_EQ(::kill(p->pid(), SIGTERM), 0);
    else
      platform::messages::postMessage(h, platform::messages::WM_CLOSE, 0, 0);
    // Well before the wait's own limit of 30 seconds.
    EXPECT_EQ(p->wait(10000), 0);
  }
}

// A second start hands its project over while a modal dialog of the main window is open: once
// the dialog closes, by its cancel button or by OK, the hand-over runs (its project opens), the
// window answers, and SIGTERM ends the program; SIGTERM while the dialog is still open ends it
// as well.
TEST(QubraProgram, AHandOverDuringAModalDialogRunsWhenTheDialogCloses) {
  struct Fall {
    const char* name;
    const char* menuepunkt;
    const char* titel;
    // Clicked in turn (a list entry first where OK needs one); none: SIGTERM with the dialog open.
    std::vector<const char*> knoepfe;
  };
  const Fall faelle[] = {
      {"open, cancel", "&Öffnen...", "Projekt öffnen", {"Abbrechen"}},
      {"open, OK", "&Öffnen...", "Projekt öffnen", {"Versuch.prj", "OK"}},
      {"open, SIGTERM", "&Öffnen...", "Projekt öffnen", {}},
      {"save as, cancel", "Speichern &unter...", "Projekt speichern unter", {"Abbrechen"}},
      {"save as, OK", "Speichern &unter...", "Projekt speichern unter", {"OK"}},
      {"save as, SIGTERM", "Speichern &unter...", "Projekt speichern unter", {}},
      {"settings, cancel", "QUBRA-Einstellungen...", "QUBRA-Einstellungen", {"Abbruch"}},
      {"settings, OK", "QUBRA-Einstellungen...", "QUBRA-Einstellungen", {"OK"}},
      {"settings, SIGTERM", "QUBRA-Einstellungen...", "QUBRA-Einstellungen", {}},
  };
  int nummer = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string ordner = qubtest::makeTempDir("projekte" + std::to_string(++nummer));
    const std::string erstes = ordner + "/Versuch.prj";
    const std::string zweites = ordner + "/Zweites.prj";
    // Large enough for the open dialog to take it as a project.
    qubtest::Projektbau bau;
    bau.bemerkungen = std::string(2000, 'B');
    qubtest::writeFile(erstes, bau.bauen());
    qubtest::writeFile(zweites, bau.bauen());
    const std::string prog = programmOrdner("uebergabe" + std::to_string(nummer));
    const auto zuletzt = [&](const std::string& projekt) {
      return unterDenLetztenDateien(prog, projekt);
    };
    auto p = process::start(prog + "/qubra", {erstes, "/S"});
    ASSERT_TRUE(p);
    // The program does not outlive the case, whatever fails: the next case must not find its
    // window.
    struct Aufraeumen {
      process::Process& qubra;
      ~Aufraeumen() {
        if (!qubra.running()) return;
        qubra.kill();
        qubra.wait(10000);
      }
    } aufraeumen{*p};
    platform::messages::HWND h = 0;
    ASSERT_TRUE(
        qubtest::waitFor([&] { return (h = platform::messages::findWindow("Tqubraform")) != 0; }));
    ASSERT_TRUE(qubtest::waitFor([&] { return zuletzt(erstes); }, 20000));
    ASSERT_EQ(platform::messages::sendMessage(h, qubtest::menuepunkt(f.menuepunkt), 0, 0), 1);
    ASSERT_TRUE(qubtest::waitFor([&] {
      return platform::messages::sendMessage(h, qubtest::menuepunkt(f.titel), 0, 0) == 1;
    }));

    auto zweiter = process::start(prog + "/qubra", {zweites});
    ASSERT_TRUE(zweiter);
    ASSERT_TRUE(qubtest::waitFor([&] { return !zweiter->running(); }, 20000));
    EXPECT_EQ(zweiter->wait(0), 0);
    if (f.knoepfe.empty()) {
      ASSERT_EQ(::kill(p->pid(), SIGTERM), 0);
      EXPECT_EQ(p->wait(10000), 0);
      continue;
    }
    for (const char* knopf : f.knoepfe)
      ASSERT_TRUE(qubtest::waitFor([&] {
        return platform::messages::sendMessage(h, qubtest::menuepunkt(knopf), 0, 0) == 1;
      })) << knopf;

    EXPECT_TRUE(qubtest::waitFor([&] { return zuletzt(zweites); }, 20000))
        << files::readFile(qubtest::scratchDir() + "/boxes.log").value_or("")
        << files::readFile(prog + "/QUBRA.INI").value_or("");
    platform::messages::LRESULT antwort = -1;
    EXPECT_TRUE(platform::messages::sendMessageTimeout(h, qubtest::menuepunkt(f.titel), 0, 0,
                                                       qubtest::scaledMs(5000), antwort));
    EXPECT_EQ(antwort, 0);  // the dialog has closed
    ASSERT_EQ(::kill(p->pid(), SIGTERM), 0);
    EXPECT_EQ(p->wait(10000), 0);
  }
}

// Second starts made at once while the instance shows its open dialog each hand their project
// over, though every start rewrites the settings file while another one hands over: once the
// dialog closes, each project has been opened (it is among the recent files).
TEST(QubraProgram, SecondStartsAtOnceDuringADialogAllOpenTheirProjects) {
  const std::string prog = programmOrdner("zugleich");
  const std::string ordner = qubtest::makeTempDir("projekte");
  qubtest::Projektbau bau;
  bau.bemerkungen = std::string(2000, 'B');
  // As many as the recent files hold.
  std::vector<std::string> projekte;
  for (int n = 1; n <= 5; ++n) {
    projekte.push_back(ordner + "/P" + std::to_string(n) + ".prj");
    qubtest::writeFile(projekte.back(), bau.bauen());
  }
  auto instanz = process::start(prog + "/qubra", {"/S"});
  ASSERT_TRUE(instanz);
  std::vector<process::Process> starts;
  starts.push_back(std::move(*instanz));
  AlleBeenden beenden{starts};
  platform::messages::HWND h = 0;
  ASSERT_TRUE(
      qubtest::waitFor([&] { return (h = platform::messages::findWindow("Tqubraform")) != 0; }));
  ASSERT_TRUE(qubtest::waitFor([&] {
    return platform::messages::sendMessage(h, qubtest::menuepunkt("&Öffnen..."), 0, 0) == 1;
  }));
  ASSERT_TRUE(qubtest::waitFor([&] {
    return platform::messages::sendMessage(h, qubtest::menuepunkt("Projekt öffnen"), 0, 0) == 1;
  }));

  for (const std::string& projekt : projekte) {
    auto start = process::start(prog + "/qubra", {projekt});
    ASSERT_TRUE(start);
    starts.push_back(std::move(*start));
  }
  for (std::size_t i = 1; i < starts.size(); ++i) {
    ASSERT_TRUE(qubtest::waitFor([&] { return !starts[i].running(); }, 30000)) << projekte[i - 1];
    EXPECT_EQ(starts[i].wait(0), 0) << projekte[i - 1];
  }
  ASSERT_TRUE(qubtest::waitFor([&] {
    return platform::messages::sendMessage(h, qubtest::menuepunkt("Abbrechen"), 0, 0) == 1;
  }));
  for (const std::string& projekt : projekte)
    EXPECT_TRUE(qubtest::waitFor([&] { return unterDenLetztenDateien(prog, projekt); }, 20000))
        << projekt << "\n"
        << files::readFile(prog + "/QUBRA.INI").value_or("");
  ASSERT_EQ(::kill(starts[0].pid(), SIGTERM), 0);
  EXPECT_EQ(starts[0].wait(10000), 0);
}

// A new main window starts with the grid defaults, whatever the grid held before.
TEST_F(Qubraform, GridDefaultsAtStart) {
  Gitter = TGitter{true, false, 3, 1, 2, 0};
  Tqubraform form;
  EXPECT_FALSE(Gitter.Anzeigen);
  EXPECT_TRUE(Gitter.VorElementen);
  EXPECT_EQ(Gitter.Weite, 10);
  EXPECT_EQ(Gitter.UrsprungX, 0);
  EXPECT_EQ(Gitter.UrsprungY, 0);
  EXPECT_EQ(Gitter.Farbe, RGBFarbe(192, 192, 192));
}

// The program's dialogs show their whole captions: each is at least as wide as its caption needs
// once it shows and its own show handling is done.
TEST_F(Qubraform, DialogeZeigenIhrenGanzenTitel) {
  Tqubraform form;
  using Bau = std::function<QDialog*(Tqubraform&)>;
  const std::pair<const char*, Bau> dialoge[] = {
      {"Tautofunktionenform", [](Tqubraform& f) { return new Tautofunktionenform(&f); }},
      {"TProjektBemerkungenForm", [](Tqubraform& f) { return new TProjektBemerkungenForm(f); }},
      {"Tbmpdialog", [](Tqubraform& f) { return new Tbmpdialog(&f); }},
      {"TFarbdialog", [](Tqubraform& f) { return new TFarbdialog(&f); }},
      {"Td_ausgabefenster", [](Tqubraform& f) { return new Td_ausgabefenster(f); }},
      {"Tgrapheneigenschaftenform", [](Tqubraform& f) { return new Tgrapheneigenschaftenform(f); }},
      {"Tgitterform", [](Tqubraform& f) { return new Tgitterform(f); }},
      {"Thaupt_info", [](Tqubraform& f) { return new Thaupt_info(f); }},
      {"Tstartdialog", [](Tqubraform& f) { return new Tstartdialog(f); }},
      {"Twas_zuerst_ladenform", [](Tqubraform& f) { return new Twas_zuerst_ladenform(f); }},
      {"Td_stempeln", [](Tqubraform& f) { return new Td_stempeln(&f); }},
      {"Tdlg_zeigerinstrument", [](Tqubraform& f) { return new Tdlg_zeigerinstrument(&f); }},
      {"Tdlg_balkendarstellung", [](Tqubraform& f) { return new Tdlg_balkendarstellung(&f); }},
      {"Tdlg_grossanzeige", [](Tqubraform& f) { return new Tdlg_grossanzeige(&f); }},
      {"Tdlg_schieberart", [](Tqubraform& f) { return new Tdlg_schieberart(0, &f); }},
      {"Tnew_var", [](Tqubraform& f) { return new Tnew_var(&f); }},
      {"Tfdel_var", [](Tqubraform& f) { return new Tfdel_var(&f); }},
      {"Tfedit_var", [](Tqubraform& f) { return new Tfedit_var(&f); }},
      {"Trenameset", [](Tqubraform& f) { return new Trenameset(&f); }},
      {"Tinfo_dialog", [](Tqubraform& f) { return new Tinfo_dialog(&f); }},
      {"TCassySEinstellungenForm", [](Tqubraform& f) { return new TCassySEinstellungenForm(&f); }},
      {"TDeviceDialog", [](Tqubraform& f) { return new TDeviceDialog(&f); }},
      {"TQubraEingebegeraetForm", [](Tqubraform& f) { return new TQubraEingebegeraetForm(&f); }},
  };
  for (const auto& [name, bau] : dialoge) {
    SCOPED_TRACE(name);
    std::unique_ptr<QDialog> d(bau(form));
    d->show();
    QApplication::processEvents();
    EXPECT_GE(d->width(), ui::captionWidth(*d)) << d->windowTitle().toStdString();
    d->hide();
  }
}
