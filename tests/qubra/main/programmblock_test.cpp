// The program block: the file layer's messages as the main program shows them, and a second
// start's hand-over to the running program, in this process and with the real program.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/namedlock.h"
#include "platform/messages/station.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/menutest.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/main/programmblock.h"
#include "tests/qubra/main/uebergabeschritte.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/support/menuseam.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace ui = platform::ui;

class Programmblock : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
  }
  void TearDown() override { ui::Script::deactivate(); }
};

TEST_F(Programmblock, DateimeldungenAlsBoxen) {
  struct {
    Dateimeldung meldung;
    ui::Icon icon;
    ui::Buttons knoepfe;
    std::vector<unsigned> toene;
  } faelle[] = {
      {{Meldungsart::Fehler, "Fehler", "Datei ist beschädigt"},
       ui::Icon::Error,
       ui::Buttons::Ok,
       {}},
      {{Meldungsart::Information, "Information", "neuer", true},
       ui::Icon::Information,
       ui::Buttons::Ok,
       {0}},
      {{Meldungsart::Frage, "Bestätigen", "Datei existiert bereits. Überschreiben?"},
       ui::Icon::Question,
       ui::Buttons::YesNo,
       {}},
  };
  for (const auto& f : faelle) {
    ui::Script::clear();
    DateimeldungAlsBox(f.meldung);
    ASSERT_EQ(ui::Script::boxes().size(), 1u) << f.meldung.text;
    const ui::BoxRecord& box = ui::Script::boxes()[0];
    EXPECT_EQ(box.caption.toStdString(), f.meldung.titel);
    EXPECT_EQ(box.text.toStdString(), f.meldung.text);
    EXPECT_EQ(box.icon, f.icon) << f.meldung.text;
    EXPECT_EQ(box.buttons, f.knoepfe) << f.meldung.text;
    EXPECT_EQ(ui::Script::beeps(), f.toene) << f.meldung.text;
  }
}

TEST_F(Programmblock, FrageGibtDieAntwort) {
  const Dateimeldung frage{Meldungsart::Frage, "Bestätigen", "Überschreiben?"};
  ui::Script::queueAnswer(ui::IDYES);
  EXPECT_TRUE(DateimeldungAlsBox(frage));
  ui::Script::queueAnswer(ui::IDNO);
  EXPECT_FALSE(DateimeldungAlsBox(frage));
}

// The station's box names why its folder was passed over as the temp folder's box does: a link,
// another user's folder, or one that others may write to (there or above it).
TEST_F(Programmblock, StationsmeldungNenntDenGrund) {
  using files::FolderRisk;
  const std::string station = "/lauf/qubwin", cache = "/heim/.cache/qubwin";
  const std::string nicht = " wird aus Sicherheitsgründen nicht benutzt. ";
  const std::string stattdessen = "QUBRA 2002 verwendet stattdessen den Ordner \"" + cache + "\".";
  struct {
    files::FolderCheck grund;
    std::string ordner;
    std::string text;
  } faelle[] = {
      {{FolderRisk::link, station},
       cache,
       "Der Ordner \"/lauf/qubwin\" für die Verbindung der Programme ist eine symbolische "
       "Verknüpfung; er" +
           nicht + stattdessen},
      {{FolderRisk::otherOwner, station},
       cache,
       "Der Ordner \"/lauf/qubwin\" für die Verbindung der Programme gehört einem anderen "
       "Benutzer; er" +
           nicht + stattdessen},
      {{FolderRisk::openToOthers, station},
       cache,
       "Andere Benutzer dürfen in den Ordner \"/lauf/qubwin\" für die Verbindung der Programme "
       "schreiben; er" +
           nicht + stattdessen},
      {{FolderRisk::openToOthers, "/lauf"},
       "",
       "Andere Benutzer dürfen in den Ordner \"/lauf\" über dem Ordner \"/lauf/qubwin\" für die "
       "Verbindung der Programme schreiben; der Ordner für die Verbindung der Programme" +
           nicht + "Ein privater Ordner dafür konnte nicht angelegt werden."},
      {{FolderRisk::otherOwner, "/lauf"},
       cache,
       "Der Ordner \"/lauf\" über dem Ordner \"/lauf/qubwin\" für die Verbindung der Programme "
       "gehört einem anderen Benutzer; der Ordner für die Verbindung der Programme" +
           nicht + stattdessen},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(StationsmeldungText({station, f.grund}, f.ordner, QStringLiteral("QUBRA 2002"))
                  .toStdString(),
              f.text);
  }
}

// A window of the running program's class, as a second start finds it, that notes the messages
// it gets.
struct LaufendesFenster {
  std::vector<platform::messages::UINT> empfangen;
  platform::messages::HWND handle = platform::messages::createWindow(
      "Tqubraform", "",
      [this](platform::messages::HWND, platform::messages::UINT m, platform::messages::WPARAM,
             platform::messages::LPARAM) {
        empfangen.push_back(m);
        return platform::messages::LRESULT{0};
      });
  LaufendesFenster() = default;
  LaufendesFenster(const LaufendesFenster&) = delete;
  LaufendesFenster& operator=(const LaufendesFenster&) = delete;
  ~LaufendesFenster() { platform::messages::destroyWindow(handle); }
};

// A second start hands over when its turn in the queue comes; one whose place could not be taken
// in time at its beginning takes it now. When another holds the turn for longer than the wait, or
// the place could not be taken, a box says why (the cause in words) and neither the key nor the
// message goes out.
TEST_F(Programmblock, UebergabeNurInDerReiheSonstEineBox) {
  namespace msg = platform::messages;
  const std::string programmordner = Programmverzeichnis;
  Programmverzeichnis = qubtest::scratchDir();
  Programmtitel = "QUBRA 2002";
  Netzversion = false;
  LaufendesFenster fenster;
  std::vector<msg::UINT>& empfangen = fenster.empfangen;
  const msg::HWND laufend = fenster.handle;
  ASSERT_NE(laufend, 0);
  const std::string projekt = "/kurs/fall.prj";
  for (const bool spaeterPlatz : {false, true}) {
    SCOPED_TRACE(spaeterPlatz);
    empfangen.clear();
    auto platz = spaeterPlatz ? nullptr : msg::NamedLock::join(kUebergabeSperre);
    ASSERT_TRUE(platz || spaeterPlatz);
    EXPECT_EQ(ProjektUebergeben(platz.get(), spaeterPlatz ? ETIMEDOUT : 0, laufend, projekt,
                                " /WIRKON", 1000),
              0);
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), projekt + " /WIRKON");
    EXPECT_EQ(empfangen, std::vector<msg::UINT>{wm_qubra_projekt_laden});
    EXPECT_TRUE(ui::Script::boxes().empty());
  }
  const auto halter = msg::NamedLock::acquire(kUebergabeSperre);
  ASSERT_TRUE(halter);
  const std::string nicht = " Das Projekt \"/kurs/fall.prj\" wird ihm nicht übergeben.";
  const std::string aufgehalten =
      "Das bereits laufende QUBRA 2002 kann nicht erreicht werden: Die Übergabe wird von einem "
      "anderen Programm aufgehalten.";
  const std::string unerreichbar =
      "Das bereits laufende QUBRA 2002 kann nicht erreicht werden: Die Reihenfolge der "
      "Übergaben lässt sich nicht sichern. Zu viele Dateien sind geöffnet.";
  struct {
    bool platz;
    int fehler;
    std::string projekt;
    std::string text;
  } faelle[] = {
      {true, 0, projekt, aufgehalten + nicht},
      {true, 0, "", aufgehalten},
      {false, ETIMEDOUT, projekt, aufgehalten + nicht},
      {false, EMFILE, projekt, unerreichbar + nicht},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    ui::Script::clear();
    empfangen.clear();
    EinstellungSpeichern("Zu ladendes Projekt", "N/A");
    auto platz = f.platz ? msg::NamedLock::join(kUebergabeSperre) : nullptr;
    EXPECT_EQ(ProjektUebergeben(platz.get(), f.fehler, laufend, f.projekt, "", 50), 1);
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
    EXPECT_EQ(ui::Script::boxes()[0].caption.toStdString(), "QUBRA 2002");
    EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(), f.text);
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
    EXPECT_TRUE(empfangen.empty());
  }
  Programmverzeichnis = programmordner;
}

// A project that cannot be written into the settings key would be found by nobody: the start
// says so and sends nothing, rather than ending as if it had handed it over.
TEST_F(Programmblock, EinUnschreibbarerSchluesselGibtDieBox) {
  namespace msg = platform::messages;
  const std::string programmordner = Programmverzeichnis;
  // A folder in the file's place: no write replaces it, whoever runs the test.
  Programmverzeichnis = qubtest::makeTempDir("unschreibbar");
  qubtest::makeTempDir("unschreibbar/QUBRA.INI");
  Programmtitel = "QUBRA 2002";
  Netzversion = false;
  LaufendesFenster fenster;
  std::vector<msg::UINT>& empfangen = fenster.empfangen;
  const msg::HWND laufend = fenster.handle;
  ASSERT_NE(laufend, 0);
  auto platz = msg::NamedLock::join(kUebergabeSperre);
  ASSERT_TRUE(platz);
  EXPECT_EQ(ProjektUebergeben(platz.get(), 0, laufend, "/kurs/fall.prj", " /WIRKON", 1000), 1);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
            "Die Übergabe an das bereits laufende QUBRA 2002 kann nicht in die Einstellungsdatei "
            "\"" +
                Programmverzeichnis +
                "/QUBRA.INI\" geschrieben werden. Das Projekt \"/kurs/fall.prj\" wird ihm nicht "
                "übergeben.");
  EXPECT_TRUE(empfangen.empty());
  Programmverzeichnis = programmordner;
}

// The running program's connection goes before it answers the hand-over (a stand-in program
// plays it). One that has ended leaves its place to the start, whether it took the key or not,
// also when its connection went a moment before its end; one that lives on without the
// connection opens the project when it took the key, else the box says it was not handed over.
// Either way the key is free again.
TEST_F(Programmblock, EinEmpfaengerOhneVerbindungLebtWeiterOderMachtPlatz) {
  namespace msg = platform::messages;
  namespace process = platform::process;
  const std::string programmordner = Programmverzeichnis;
  Programmverzeichnis = qubtest::makeTempDir("empfaenger");
  Programmtitel = "QUBRA 2002";
  Netzversion = false;
  const std::string projekt = "/kurs/fall.prj";
  const std::string antwortetNicht =
      "Das bereits laufende QUBRA 2002 antwortet nicht. Das Projekt \"/kurs/fall.prj\" wird ihm "
      "nicht übergeben.";
  const struct {
    const char* schluessel;  // "nimmt": takes the key, "laesst": leaves it
    const char* dann;
    int ergebnis;
    bool lebt;
    std::string box;
  } faelle[] = {
      {"nimmt", "antwortet", 0, true, ""},
      {"nimmt", "loslassen", 0, true, ""},
      {"laesst", "loslassen", 1, true, antwortetNicht},
      {"nimmt", "endet", kUebergabeEmpfaengerFort, false, ""},
      {"laesst", "endet", kUebergabeEmpfaengerFort, false, ""},
      {"nimmt", "loslassen_endet", kUebergabeEmpfaengerFort, false, ""},
      {"laesst", "loslassen_endet", kUebergabeEmpfaengerFort, false, ""},
      {"laesst", "beendet", kUebergabeEmpfaengerFort, false, ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.schluessel) + " " + f.dann);
    ui::Script::clear();
    auto empfaenger =
        process::start(UEBERGABEEMPFAENGER,
                       {Programmverzeichnis, std::to_string(::getpid()), f.schluessel, f.dann});
    ASSERT_TRUE(empfaenger);
    // It does not outlive its case: the next one finds its own.
    struct Beenden {
      process::Process& p;
      ~Beenden() {
        p.kill();
        p.wait();
      }
    } beenden{*empfaenger};
    msg::HWND laufend = 0;
    ASSERT_TRUE(qubtest::waitFor([&] { return (laufend = msg::findWindow("Tqubraform")) != 0; }));
    auto platz = msg::NamedLock::join(kUebergabeSperre);
    ASSERT_TRUE(platz);
    EXPECT_EQ(ProjektUebergeben(platz.get(), 0, laufend, projekt, "", qubtest::scaledMs(20000)),
              f.ergebnis);
    EXPECT_EQ(Einstellung("Zu ladendes Projekt", ""), "N/A");
    if (f.box.empty()) {
      EXPECT_TRUE(ui::Script::boxes().empty());
    } else {
      ASSERT_EQ(ui::Script::boxes().size(), 1u);
      EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(), f.box);
    }
    EXPECT_EQ(empfaenger->running(), f.lebt);
    // A program that has ended is found no more, though its registration was left behind.
    EXPECT_EQ(msg::findWindow("Tqubraform") == laufend, f.lebt);
  }
  Programmverzeichnis = programmordner;
}

// The bound of a second start is 60 s; tests shorten it through the environment, and nothing
// else does.
TEST_F(Programmblock, UebergabefristAusDerUmgebung) {
  const struct {
    const char* wert;
    int frist;
  } faelle[] = {
      {nullptr, 60000}, {"", 60000},    {"2500", 2500},   {"0", 60000},
      {"-5", 60000},    {"12x", 60000}, {"99999", 60000},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.wert ? f.wert : "(none)");
    const qubtest::EnvSetting umgebung("QUBRA_UEBERGABEFRIST", f.wert);
    EXPECT_EQ(UebergabeFrist(), f.frist);
  }
}

}  // namespace
}  // namespace qubra

namespace {

namespace files = platform::files;
namespace process = platform::process;
using qubtest::ersteAktivierungAbgeschlossen;
using qubtest::programmOrdner;
using qubtest::unterDenLetztenDateien;

using qubtest::menuepunkt;

using qubtest::AlleBeenden;

}  // namespace

// The running program takes a second start's key, and the start's connection goes before an
// answer came: the program holds the hand-over behind its open dialog, and its connection went
// (the test takes it out of the program's queue and closes it) while the program stands still.
// The program then ends, killed, without opening the project: the start takes its place and opens
// the project itself, with no box. Or the program goes on: the start ends with 0, and the project
// opens in the program once its dialog closes.
TEST(QubraProgram, AStartWhoseProgramTookTheKeyAndLostTheConnectionOpensTheProjectOnce) {
  namespace msg = platform::messages;
  const struct {
    const char* name;
    bool endet;
  } faelle[] = {
      {"the program ends", true},
      {"the program goes on", false},
  };
  int nummer = 0;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string n = std::to_string(++nummer);
    const std::string prog = programmOrdner("fort" + n);
    const std::string projekt = qubtest::makeTempDir("projekte" + n) + "/Fall.prj";
    qubtest::writeFile(projekt, qubtest::Projektbau{}.bauen());
    const auto zuletzt = [&] { return unterDenLetztenDateien(prog, projekt); };
    const auto schluessel = [&] {
      return qubra::EinstellungLesen(prog + "/QUBRA.INI", "Zu ladendes Projekt", "");
    };
    std::vector<process::Process> programme;
    programme.reserve(2);  // references to them stay valid
    AlleBeenden beenden{programme};
    auto instanz = process::start(prog + "/qubra", {"/S"});
    ASSERT_TRUE(instanz);
    programme.push_back(std::move(*instanz));
    process::Process& programm = programme[0];
    msg::HWND h = 0;
    ASSERT_TRUE(qubtest::waitFor([&] { return (h = msg::findWindow("Tqubraform")) != 0; }));
    ASSERT_TRUE(ersteAktivierungAbgeschlossen());
    // A hand-over waits while the open dialog is up.
    ASSERT_TRUE(
        qubtest::waitFor([&] { return msg::sendMessage(h, menuepunkt("&Öffnen..."), 0, 0) == 1; }));
    ASSERT_TRUE(qubtest::waitFor(
        [&] { return msg::sendMessage(h, menuepunkt("Projekt öffnen"), 0, 0) == 1; }));
    ASSERT_TRUE(qubtest::anhalten(programm.pid()));
    const int vorher = qubtest::verbindungenZu(programm.pid());
    // The start's own boxes, apart from those of the program it becomes.
    const std::string log = qubtest::scratchDir() + "/boxes" + n + ".log";
    ::unlink(log.c_str());
    {
      const std::string frist = std::to_string(qubtest::scaledMs(30000));
      const qubtest::EnvSetting umgebung("QUBRA_UEBERGABEFRIST", frist.c_str());
      const qubtest::EnvSetting boxen("QUB_UI_LOG", log.c_str());
      auto start = process::start(prog + "/qubra", {projekt});
      ASSERT_TRUE(start);
      programme.push_back(std::move(*start));
    }
    process::Process& start = programme[1];
    ASSERT_TRUE(qubtest::waitFor(
        [&] { return schluessel() == projekt && qubtest::verbindungenZu(programm.pid()) > vorher; },
        20000));
    qubtest::UebernommeneVerbindung verbindung(programm.pid());
    if (verbindung.verweigert()) GTEST_SKIP() << "another process's descriptors are out of reach";
    ASSERT_EQ(verbindung.absender(), start.pid());
    // The program takes the key through a message of the test's, as through the start's own.
    ASSERT_EQ(::kill(programm.pid(), SIGCONT), 0);
    msg::sendMessage(h, qubra::wm_qubra_projekt_laden, 0, 0);
    EXPECT_EQ(schluessel(), "N/A");
    ASSERT_TRUE(qubtest::anhalten(programm.pid()));
    const int mitDerGenommenen = qubtest::verbindungenZu(programm.pid());
    verbindung.schliessen();
    // The start has found its connection gone: it ends, or it asks the program again.
    ASSERT_TRUE(qubtest::waitFor(
        [&] {
          return !start.running() || qubtest::verbindungenZu(programm.pid()) >= mitDerGenommenen;
        },
        20000));
    if (f.endet) {
      ASSERT_EQ(::kill(programm.pid(), SIGKILL), 0);
      ASSERT_EQ(programm.wait(qubtest::scaledMs(10000)), 128 + SIGKILL);
      ASSERT_TRUE(qubtest::waitFor([&] { return zuletzt() || !start.running(); }, 20000));
      EXPECT_TRUE(start.running()) << "ended with " << start.wait(0).value_or(-1);
      EXPECT_TRUE(zuletzt());
      EXPECT_EQ(files::readFile(log).value_or("").find("bereits laufende"), std::string::npos)
          << files::readFile(log).value_or("");
      EXPECT_EQ(schluessel(), "N/A");
      ASSERT_EQ(::kill(start.pid(), SIGTERM), 0);
      EXPECT_EQ(start.wait(qubtest::scaledMs(10000)), 0);
    } else {
      ASSERT_EQ(::kill(programm.pid(), SIGCONT), 0);
      ASSERT_TRUE(qubtest::waitFor([&] { return !start.running(); }, 20000));
      EXPECT_EQ(start.wait(0), 0);
      EXPECT_EQ(files::readFile(log).value_or(""), "");
      EXPECT_FALSE(zuletzt());
      ASSERT_TRUE(qubtest::waitFor(
          [&] { return msg::sendMessage(h, menuepunkt("Abbrechen"), 0, 0) == 1; }));
      EXPECT_TRUE(qubtest::waitFor(zuletzt, 20000))
          << files::readFile(prog + "/QUBRA.INI").value_or("");
      ASSERT_EQ(::kill(programm.pid(), SIGTERM), 0);
      EXPECT_EQ(programm.wait(qubtest::scaledMs(10000)), 0);
    }
  }
}
