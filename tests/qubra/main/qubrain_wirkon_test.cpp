// The main window's side of the model-editor link, against a window of this test that plays the
// editor's frame and sends the real messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QTextCursor>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/qubglob.h"
#include "qubra/editors/editorfenster.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/moduldateien.h"
#include "qubra/runcontrol/tempordner.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/runcontrol/tempordnertausch.h"
#include "tests/support/accesslist.h"
#include "tests/support/testenv.h"

using namespace qubra;
namespace files = platform::files;
namespace msg = platform::messages;
namespace ui = platform::ui;

namespace {

// Pads text with blanks on the right, or cuts it, to exactly 40 characters; the expected
// fixed-width fields of var.dat and temp.dat are built from it. For example, feld("dt") is "dt"
// followed by 38 blanks.
std::string feld(std::string text) {
  text.resize(40, ' ');
  return text;
}

// The editor's frame: records what the main window sends it.
struct Editorattrappe {
  // Every message the window received, as the pair of message id and wParam, in arrival order;
  // lParam is not kept.
  std::vector<std::pair<msg::UINT, msg::WPARAM>> empfangen;
  // The window is made as a member initializer, so it exists as soon as the object does. Its
  // procedure writes into this object's empfangen through the captured this, so the window must
  // not outlive the object.
  msg::HWND hwnd = msg::createWindow("THauptfenster", "Wirkon",
                                     [this](msg::HWND, msg::UINT m, msg::WPARAM w, msg::LPARAM) {
                                       empfangen.emplace_back(m, w);
                                       return msg::LRESULT{0};
                                     });
  // Destroying the window here stops all recording before empfangen is torn down.
  ~Editorattrappe() { msg::destroyWindow(hwnd); }
  // Counts exact pairs, so anzahl(wm_wirkon_qubra_fenster, 0) and anzahl(wm_wirkon_qubra_fenster,
  // form.Handle()) are counted apart even though both use the same message id.
  int anzahl(msg::UINT m, msg::WPARAM w) const {
    return static_cast<int>(std::count(empfangen.begin(), empfangen.end(), std::pair{m, w}));
  }
};

class Wirkonverbindung : public ::testing::Test {
 protected:
  // The program folder gets qubra and the two DLLs but no wirkon, so the editor counts as not
  // installed unless a test writes that file itself.
  void SetUp() override {
    // Boxes are answered from the script, and clearing starts each test with no queued answers and
    // no recorded boxes.
    ui::Script::activate();
    ui::Script::clear();
    Programmverzeichnis =
        qubtest::makeProgramFolder("prog", {"qubra", "qubmess.dll", "qubmath.dll"});
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI",
                       "[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
    Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
    // Runs only after both folders exist, because the tests then work with PfadTempPkp, PfadVarDat
    // and PfadTempDat next to Tempverzeichnis.
    PfadeSetzen();
    // Sent messages reach the windows through the Qt event loop while attached; TearDown detaches
    // again.
    msg::attachToQtEventLoop();
  }
  void TearDown() override { msg::detachFromQtEventLoop(); }

  // Reads the eight editor items, mWirkonladen1..4 and mexterneskernprg1..4, and returns their
  // common enabled state. A mix of enabled and disabled items fails the test, and the function
  // then returns false.
  bool editorpunkteFrei(Tqubraform& form) {
    TMenuemodell& m = form.Menueleiste->Modell();
    bool alle = true, keiner = true;
    for (int k = 1; k <= 4; ++k)
      for (const std::string& n :
           {"mWirkonladen" + std::to_string(k), "mexterneskernprg" + std::to_string(k)}) {
        alle = alle && m.Punkt(n).enabled;
        keiner = keiner && !m.Punkt(n).enabled;
      }
    // Either all eight items are on or none is; a partly enabled menu fails here.
    EXPECT_TRUE(alle || keiner);
    // The tool button follows the items (no project open).
    EXPECT_EQ(m.Knopf("bwirkonladen").enabled, alle);
    return alle;
  }
};

}  // namespace

// Registering the same handle twice: the form keeps it and answers with its own handle exactly
// once.
TEST_F(Wirkonverbindung, RegistrationIsAnsweredOncePerHandle) {
  Tqubraform form;
  Editorattrappe editor;
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, editor.hwnd, 0);
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, editor.hwnd, 0);
  EXPECT_EQ(form.WirkonFenster, editor.hwnd);
  EXPECT_EQ(editor.anzahl(wm_wirkon_qubra_fenster, form.Handle()), 1);
  // The size of 1 shows that the second registration caused no message of any kind.
  EXPECT_EQ(editor.empfangen.size(), 1u);
}

// Runs once with the wirkon file absent and once with it present. Before registration the items
// follow whether the file exists; a registered editor enables them either way; signing off with
// handle 0 clears WirkonFenster and brings back the state set by the file.
TEST_F(Wirkonverbindung, SignOffFollowsWhetherTheEditorIsInstalled) {
  for (const bool installiert : {false, true}) {
    SCOPED_TRACE(installiert);
    const std::string programm = Programmverzeichnis + "/wirkon";
    // An empty file named wirkon is enough for the items to count as installed.
    if (installiert)
      qubtest::writeFile(programm, "");
    else
      std::filesystem::remove(programm);
    Tqubraform form;
    form.UpdateMenuItems();  // as the first activation does
    EXPECT_EQ(editorpunkteFrei(form), installiert);
    Editorattrappe editor;
    msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, editor.hwnd, 0);
    EXPECT_TRUE(editorpunkteFrei(form));  // a registered editor can be used
    // A wParam of 0 is the sign-off.
    msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, 0, 0);
    EXPECT_EQ(form.WirkonFenster, 0);
    EXPECT_EQ(editorpunkteFrei(form), installiert);
  }
}

// The editor frame outlives the form, so the message sent while the form is closed and destroyed
// is still recorded.
TEST_F(Wirkonverbindung, ClosingSignsTheMainWindowOff) {
  Editorattrappe editor;
  {
    Tqubraform form;
    msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, editor.hwnd, 0);
    // Closing must not be refused while an editor is registered.
    EXPECT_TRUE(form.close());
  }
  // The sign-off carries 0 in place of the form's handle and arrives exactly once.
  EXPECT_EQ(editor.anzahl(wm_wirkon_qubra_fenster, 0), 1);
}

// Three cases are covered. IDNO means no switch and nothing taken. IDYES with a switch that turns
// the development mode on means the program is taken. IDYES with a switch that leaves the mode off
// means nothing is taken, and Ablaufmodus stays 1.
TEST_F(Wirkonverbindung, ImmediateStartAsksForTheDevelopmentMode) {
  // A switch that an input window refuses (its OK kept it open) keeps the program.
  struct {
    int antwort;
    bool schaltet;
    bool uebernommen;
  } faelle[] = {{ui::IDNO, true, false}, {ui::IDYES, true, true}, {ui::IDYES, false, false}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.antwort);
    ui::Script::clear();
    Tqubraform form;
    form.Entwicklungsmodus = false;
    int umgeschaltet = 0;
    // Takes the place of the real switch: it counts its calls and sets Entwicklungsmodus as the
    // case says, so the take-over can see whether the switch held.
    form.Ablaufdienste.ZumEntwicklungsModus = [&] {
      ++umgeschaltet;
      form.Entwicklungsmodus = f.schaltet;
    };
    qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", "neu\r\n");
    qubtest::writeFile(PfadTempPkp, "alt\r\n");
    qubtest::writeFile(Tempverzeichnis + "/Var.tmp", "dt||Zeitschritt||0.01\r\n");
    qubtest::writeFile(Tempverzeichnis + "/projekt_.wkn", "WKN5");
    qubtest::writeFile(PfadVarDat, "");
    // Removing .wkn first means its presence afterwards can only come from renaming projekt_.wkn;
    // with no project path the new name is the bare extension.
    std::filesystem::remove(Tempverzeichnis + "/.wkn");
    // With Ablaufmodus 1 the take-over asks first, and the one box shown must mention
    // Sofortstart-Modus.
    Ablaufmodus = 1;
    ui::Script::queueAnswer(f.antwort);
    msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_TRUE(ui::Script::boxes()[0].text.contains(QStringLiteral("Sofortstart-Modus")));
    // The switch is called only after a yes.
    EXPECT_EQ(umgeschaltet, f.antwort == ui::IDYES ? 1 : 0);
    EXPECT_EQ(files::readFile(PfadTempPkp), f.uebernommen ? "neu\r\n" : "alt\r\n");
    // The start values follow the switch to the development mode.
    EXPECT_EQ(files::readFile(PfadVarDat), f.uebernommen
                                               ? feld("dt") + feld("Zeitschritt") + feld("0.01") +
                                                     feld("0.01") + feld("0.01") + "\r\n"
                                               : "");
    EXPECT_EQ(files::existsIgnoreCase(Tempverzeichnis + "/.wkn"), f.uebernommen);
    EXPECT_EQ(files::existsIgnoreCase(Tempverzeichnis + "/projekt_.wkn"), !f.uebernommen);
    EXPECT_EQ(Ablaufmodus, f.uebernommen ? 255 : 1);
  }
}

// With no wirkon program in the folder the take-over stops at the box. temp.pkp, var.dat and the
// diagram stay as they were, and no kern.alt is written.
TEST_F(Wirkonverbindung, MissingProgramIsReported) {
  Tqubraform form;
  EditorenAnbinden(form);
  ModuldateienAnbinden();
  qubtest::writeFile(PfadTempPkp, "alt\r\n");
  qubtest::writeFile(PfadVarDat, "altvar\r\n");
  // The other files without the program: none of them is taken.
  qubtest::writeFile(Tempverzeichnis + "/Var.tmp", "dt||Zeitschritt||0.01\r\n");
  qubtest::writeFile(Tempverzeichnis + "/projekt_.wkn", "WKN5");
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            QStringLiteral("Es ist kein externes Kernprogramm verfügbar."));
  EXPECT_EQ(files::readFile(PfadTempPkp), "alt\r\n");
  EXPECT_EQ(files::readFile(PfadVarDat), "altvar\r\n");
  EXPECT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/projekt_.wkn"));
  EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/kern.alt"));
}

TEST_F(Wirkonverbindung, HandedOverProgramReplacesTheProject) {
  Tqubraform form;
  EditorenAnbinden(form);
  ModuldateienAnbinden();
  form.Projektpfad = "/projekte/fall.prj";
  const std::string alt = "{alt}\r\n";
  qubtest::writeFile(PfadTempPkp, alt);
  // The t line has its two 20-character fields filled with zeros and ones, so the rewrite to the
  // t0 and tEnde labels shows.
  const std::string zeileT = feld("t") + std::string(20, '0') + std::string(20, '1');
  qubtest::writeFile(PfadTempDat, "Kopf\r\n" + zeileT + "\r\n");
  // The four files as the editor writes them, names in its own case.
  const std::string programm =
      "t := t + dt; { Gr\xF6\xDF"
      "e " +
      std::string(200, 'x') + " }\r\n";
  qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", programm);
  qubtest::writeFile(Tempverzeichnis + "/projekt_.wkn", "WKN5");
  qubtest::writeFile(Tempverzeichnis + "/projekt_.bmp", "BM");
  qubtest::writeFile(Tempverzeichnis + "/Var.tmp", "dt||Zeitschritt||0.01\r\n");
  Editorattrappe editor;
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, editor.hwnd, 0);
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);

  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(files::readFile(PfadTempPkp), programm);
  // Each Var.tmp line "name||text||value" becomes five 40-wide fields: name, text, and the value
  // three times, which is 200 characters plus CRLF.
  EXPECT_EQ(files::readFile(PfadVarDat),
            feld("dt") + feld("Zeitschritt") + feld("0.01") + feld("0.01") + feld("0.01") + "\r\n");
  const auto dat = files::readFile(PfadTempDat);
  ASSERT_TRUE(dat);
  // The rewritten line is feld("t"), then "t0" padded to 20, then "tEnde" padded to 20.
  EXPECT_NE(dat->find(feld("t") + feld("t0").substr(0, 20) + feld("tEnde").substr(0, 20)),
            std::string::npos);
  EXPECT_EQ(files::readFile(Tempverzeichnis + "/fall.wkn"), "WKN5");
  EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/projekt_.wkn"));
  EXPECT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/projekt_.bmp"));
  EXPECT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/Wirkon.txt"));
  // kern.alt holds the program from before: reading it back restores it.
  ASSERT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/kern.alt"));
  // Reading kern.alt back returns 1 and puts the old program into temp.pkp again.
  EXPECT_EQ(KernprogrammdateiLesen(Tempverzeichnis + "/kern.alt"), 1);
  EXPECT_EQ(files::readFile(PfadTempPkp), alt);
}

// The names Wirkon.txt and projekt_.wkn are found whatever their case. With no Projektpfad the
// diagram becomes ".wkn".
TEST_F(Wirkonverbindung, WithoutProjectTheDiagramKeepsTheBareExtension) {
  Tqubraform form;
  qubtest::writeFile(Tempverzeichnis + "/WIRKON.TXT", "neu\r\n");
  qubtest::writeFile(Tempverzeichnis + "/Projekt_.WKN", "WKN5");
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
  EXPECT_EQ(files::readFile(PfadTempPkp), "neu\r\n");
  EXPECT_EQ(files::readFile(Tempverzeichnis + "/.wkn"), "WKN5");
  EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/projekt_.wkn"));
  // No Var.tmp: no start values.
  EXPECT_FALSE(files::existsIgnoreCase(PfadVarDat));
}

// Both scripts must end in the same box and leave WirkonFenster at 0. The script that never
// registers writes its pid through a .tmp file and mv, so the pid file appears complete, then
// sleeps.
TEST_F(Wirkonverbindung, StartWaitEndsWithAMessage) {
  // A program in the editor's place that exits at once, and one that never registers (it leaves
  // its process id, so that the test can end it).
  const std::string pidDatei = qubtest::makeTempDir("wirkon_pid") + "/pid";
  for (const std::string& skript : {std::string("#!/bin/sh\nexit 0\n"),
                                    "#!/bin/sh\necho $$ > '" + pidDatei + ".tmp'\nmv '" + pidDatei +
                                        ".tmp' '" + pidDatei + "'\nexec sleep 600\n"}) {
    SCOPED_TRACE(skript);
    ui::Script::clear();
    const std::string programm = Programmverzeichnis + "/wirkon";
    qubtest::writeFile(programm, skript);
    // owner_all includes the execute bit, so the script can be started.
    std::filesystem::permissions(programm, std::filesystem::perms::owner_all);
    Tqubraform form;
    std::int64_t uhr = 0;
    // Every reading advances the clock: the limit comes after a few turns.
    form.WirkonUhr = [&uhr] { return uhr += 5000; };
    form.WirkonStarten();
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    EXPECT_EQ(ui::Script::boxes()[0].text, QStringLiteral("Wirkon konnte nicht gestartet werden."));
    EXPECT_EQ(form.WirkonFenster, 0);
  }
  // The sleeping script is ended by its pid so that it does not keep running after the test.
  ASSERT_TRUE(qubtest::waitFor([&] { return std::filesystem::exists(pidDatei); }));
  const auto pid = files::readFile(pidDatei);
  ASSERT_TRUE(pid);
  ::kill(static_cast<pid_t>(std::stol(*pid)), SIGTERM);
}

// Even with no temp.pkp before the take-over, kern.alt is still created.
TEST_F(Wirkonverbindung, AFreshMainWindowTakesTheProgramOver) {
  // Nothing compiled or edited yet: there is no temp.pkp to keep, kern.alt still comes.
  Tqubraform form;
  EditorenAnbinden(form);
  ModuldateienAnbinden();
  ASSERT_FALSE(files::existsIgnoreCase(PfadTempPkp));
  qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", "neu\r\n");
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(files::readFile(PfadTempPkp), "neu\r\n");
  EXPECT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/kern.alt"));
}

// A write that fails half-way (the file size limit of the process) keeps the previous file and
// says so; the steps behind a failed program copy do not run.
TEST_F(Wirkonverbindung, AFailedWriteKeepsThePreviousFile) {
  // The file size limit, in bytes, for the take-over's writes only; each case makes exactly one
  // target file exceed it.
  constexpr rlim_t kGrenze = 2000;
  std::string lang;
  // 30 lines of 118 characters make 3540 bytes, so the copy into temp.pkp exceeds 2000.
  for (int i = 0; i < 30; ++i) lang += "x := x + 1; { " + std::string(100, 'a') + " }\r\n";
  std::string vieleStartwerte;
  // 20 start values give 20 var.dat lines of 202 characters, 4040 bytes in all.
  for (int i = 0; i < 20; ++i) vieleStartwerte += "v" + std::to_string(i) + "||Wert||1\r\n";
  // 82 bytes for the t line plus 20 lines of 202 bytes make 4122 bytes; rewriting temp.dat goes
  // over the limit.
  std::string grosseTempDat = feld("t") + std::string(40, ' ') + "\r\n";
  for (int i = 0; i < 20; ++i) grosseTempDat += std::string(200, 'g') + "\r\n";
  struct {
    const char* datei;
    std::string programm, startwerte, tempDat;
  } faelle[] = {
      {"temp.pkp", lang, "dt||Zeitschritt||0.01\r\n", feld("t") + "\r\n"},
      {"var.dat", "neu\r\n", vieleStartwerte, feld("t") + "\r\n"},
      {"temp.dat", "neu\r\n", "dt||Zeitschritt||0.01\r\n", grosseTempDat},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.datei);
    ui::Script::clear();
    Tqubraform form;
    qubtest::writeFile(PfadTempPkp, "alt\r\n");
    qubtest::writeFile(PfadVarDat, "altvar\r\n");
    // These set-up writes happen before the limit is lowered, so they always succeed.
    qubtest::writeFile(PfadTempDat, f.tempDat);
    qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", f.programm);
    qubtest::writeFile(Tempverzeichnis + "/Var.tmp", f.startwerte);
    qubtest::writeFile(Tempverzeichnis + "/projekt_.wkn", "WKN5");
    {
      struct rlimit vorher {};
      ::getrlimit(RLIMIT_FSIZE, &vorher);
      struct rlimit grenze = vorher;
      grenze.rlim_cur = kGrenze;
      // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
      // test process.
      auto* signalVorher = std::signal(SIGXFSZ, SIG_IGN);
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &grenze), 0);
      msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
      ::setrlimit(RLIMIT_FSIZE, &vorher);
      std::signal(SIGXFSZ, signalVorher);
    }
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    const QString text = ui::Script::boxes()[0].text;
    // The box names the file that failed and says the previous one is kept.
    EXPECT_TRUE(text.contains(QString::fromLatin1(f.datei))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("bleibt erhalten"))) << text.toStdString();
    const std::string datei = f.datei;
    // Only a failed temp.pkp keeps "alt"; in the other cases the new program was already copied.
    EXPECT_EQ(files::readFile(PfadTempPkp), datei == "temp.pkp" ? "alt\r\n" : f.programm);
    // var.dat stays "altvar" when its own write failed or when an earlier step stopped the
    // take-over; after a failed temp.dat it has been rewritten.
    EXPECT_EQ(files::readFile(PfadVarDat) == "altvar\r\n", datei != "temp.dat");
    EXPECT_EQ(files::readFile(PfadTempDat), f.tempDat);
    // Only a failed program copy ends the take-over before the diagram.
    EXPECT_EQ(files::existsIgnoreCase(Tempverzeichnis + "/projekt_.wkn"), datei == "temp.pkp");
    // No half-written file stays behind.
    for (const auto& e : std::filesystem::directory_iterator(Tempverzeichnis)) {
      const std::string n = e.path().filename().string();
      EXPECT_TRUE(n.find(".tmp") == std::string::npos || n == "Var.tmp") << n;
    }
  }
}

// "/WIRKON" with a project handed over to the running main window: the project is opened, then
// the waiting program taken over, its diagram under the new project's name.
TEST_F(Wirkonverbindung, HandOverWithWirkonTakesTheProgramOver) {
  Tqubraform form;
  // Opening a project only records its path here, so the diagram name can follow the handed-over
  // project.
  form.ProjektOeffnen = [&form](const std::string& pfad) { form.Projektpfad = pfad; };
  const std::string ordner = qubtest::makeTempDir("Meine Projekte");
  for (const bool mitWirkon : {true, false}) {
    SCOPED_TRACE(mitWirkon);
    const std::string name = mitWirkon ? "mit" : "ohne";
    // The folder name contains a blank, so the path must reach the running window as one argument.
    const std::string projekt = ordner + "/" + name + ".prj";
    qubtest::writeFile(PfadTempPkp, "alt\r\n");
    qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", "neu\r\n");
    qubtest::writeFile(Tempverzeichnis + "/projekt_.wkn", "WKN5");
    std::vector<std::string> argumente{projekt};
    if (mitWirkon) argumente.push_back("/wirkon");
    // A second qubra process hands its arguments to the running form and must then exit with code
    // 0; "/wirkon" is added only in the first pass.
    auto zweiter = platform::process::start(Programmverzeichnis + "/qubra", argumente);
    ASSERT_TRUE(zweiter);
    ASSERT_TRUE(qubtest::waitFor([&] { return !zweiter->running(); }, 20000));
    EXPECT_EQ(zweiter->wait(0), 0);
    ASSERT_TRUE(qubtest::waitFor([&] { return form.Projektpfad == projekt; }));
    EXPECT_EQ(files::readFile(PfadTempPkp), mitWirkon ? "neu\r\n" : "alt\r\n");
    // With /wirkon the diagram is renamed after the project, for example mit.wkn; without it
    // projekt_.wkn stays.
    EXPECT_EQ(files::existsIgnoreCase(Tempverzeichnis + "/" + name + ".wkn"), mitWirkon);
    EXPECT_EQ(files::existsIgnoreCase(Tempverzeichnis + "/projekt_.wkn"), !mitWirkon);
  }
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// The editor gets the project's diagram as one argument, blanks and umlauts in the path.
TEST_F(Wirkonverbindung, TheEditorIsStartedWithTheProjectsDiagram) {
  // A blank and a two-byte UTF-8 character in the folder name test that the path is passed as a
  // single argument.
  const std::string ordner = qubtest::makeTempDir("Mein Ordner \xC3\xA4");
  qubtest::writeFile(ordner + "/fall.wkn", "WKN5");
  const std::string aufgezeichnet = qubtest::scratchDir() + "/argumente";
  const std::string programm = Programmverzeichnis + "/wirkon";
  // The script prints the argument count and then each argument on its own line. It writes through
  // a .tmp file and mv, so the wait below never reads half a file.
  qubtest::writeFile(programm, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + aufgezeichnet +
                                   ".tmp'\nmv '" + aufgezeichnet + ".tmp' '" + aufgezeichnet +
                                   "'\n");
  std::filesystem::permissions(programm, std::filesystem::perms::owner_all);
  struct {
    bool gefuege;
    std::string dokument;
  } faelle[] = {{false, ordner + "/fall.wkn"}, {true, Tempverzeichnis + "/fall.wkn"}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.gefuege);
    // Removed before each case, so the wait only sees this run's record.
    std::filesystem::remove(aufgezeichnet);
    ui::Script::clear();
    Tqubraform form;
    form.Projektpfad = ordner + "/fall.prj";
    form.MitWirkungsgefuege = f.gefuege;
    std::int64_t uhr = 0;
    form.WirkonUhr = [&uhr] { return uhr += 5000; };
    form.WirkonStarten();
    ASSERT_TRUE(qubtest::waitFor([&] { return std::filesystem::exists(aufgezeichnet); }));
    // "1" on the first line shows exactly one argument was passed.
    EXPECT_EQ(files::readFile(aufgezeichnet), "1\n" + f.dokument + "\n");
  }
}

// With the program editor open, active or behind another window, the take-over shows the new
// program there, caret at the start; the editor's own text was saved before kern.alt kept it.
TEST_F(Wirkonverbindung, TheOpenEditorShowsTheNewProgram) {
  // An editable editor is needed for the text to be changed and committed.
  CompilerVorhanden = true;  // an editable editor
  for (const bool aktiv : {true, false}) {
    SCOPED_TRACE(aktiv);
    Tqubraform form;
    EditorenAnbinden(form);
    ModuldateienAnbinden();
    qubtest::writeFile(PfadTempPkp, "alt\r\n");
    TEditorfenster* e = ProgrammeditorOeffnen(form);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->Text(0)->toPlainText(), QStringLiteral("alt"));
    // Edited in the editor, caret behind the edit.
    e->Text(0)->setPlainText(QStringLiteral("bearbeitet\nzweite Zeile"));
    e->Text(0)->moveCursor(QTextCursor::End);
    // Marking the text modified means the take-over has unsaved edits to keep; they end up in
    // kern.alt.
    e->Text(0)->document()->setModified(true);
    if (!aktiv) {
      // Opening another window covers the editor, so the take-over has to bring it forward itself.
      ASSERT_NE(ErweiterungOeffnen(form), nullptr);
      ASSERT_NE(form.mdiArea()->activeSubWindow(), e->Unterfenster());
    }
    qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", "neu\r\nzweite\r\n");
    msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
    EXPECT_TRUE(ui::Script::boxes().empty());
    // The same editor object is still in use; it is not replaced by a new one.
    ASSERT_EQ(form.Editorfenster.data(), e);
    EXPECT_EQ(form.mdiArea()->activeSubWindow(), e->Unterfenster());
    // temp.pkp's CRLF line ends show up as plain line breaks in the editor.
    EXPECT_EQ(e->Text(0)->toPlainText(), QStringLiteral("neu\nzweite"));
    EXPECT_EQ(e->Text(0)->textCursor().position(), 0);
    EXPECT_EQ(form.CursorProgramm, 0);
    // A later commit of the editor keeps the new program; kern.alt holds the edited text.
    EXPECT_TRUE(e->Fokusverlust());
    EXPECT_EQ(files::readFile(PfadTempPkp), "neu\r\nzweite\r\n");
    EXPECT_EQ(KernprogrammdateiLesen(Tempverzeichnis + "/kern.alt"), 1);
    // The edited text was saved with CRLF line ends before kern.alt kept it.
    EXPECT_EQ(files::readFile(PfadTempPkp), "bearbeitet\r\nzweite Zeile\r\n");
  }
}

// kern.alt that cannot be written: said, and the project keeps its program.
TEST_F(Wirkonverbindung, WithoutKernAltNothingChanges) {
  Tqubraform form;
  ModuldateienAnbinden();
  qubtest::writeFile(PfadTempPkp, "alt\r\n");
  // A non-empty directory named kern.alt means no file of that name can be written.
  std::filesystem::create_directory(Tempverzeichnis + "/kern.alt");
  qubtest::writeFile(Tempverzeichnis + "/kern.alt/inhalt", "");
  qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", "neu\r\n");
  qubtest::writeFile(Tempverzeichnis + "/Var.tmp", "dt||Zeitschritt||0.01\r\n");
  qubtest::writeFile(Tempverzeichnis + "/projekt_.wkn", "WKN5");
  qubtest::writeFile(PfadVarDat, "altvar\r\n");
  // The file layer says it through the program's message function.
  std::vector<std::string> meldungen;
  // The setter returns the previous message function, which is put back after the message; the
  // function here only collects texts.
  const DateimeldungZeigen vorher = DateimeldungAnzeigeSetzen([&](const Dateimeldung& m) {
    meldungen.push_back(m.text);
    return false;
  });
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
  DateimeldungAnzeigeSetzen(vorher);
  ASSERT_EQ(meldungen.size(), 1u);
  EXPECT_EQ(meldungen[0], "Datei ist schreibgeschützt");
  // The report comes only through the message function, with no box, and the files below keep
  // their old contents.
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(files::readFile(PfadTempPkp), "alt\r\n");
  EXPECT_EQ(files::readFile(PfadVarDat), "altvar\r\n");
  EXPECT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/projekt_.wkn"));
}

// A temp folder swapped since it was held: the take-over refuses it with the temp folder's box,
// writes nothing into what the path leads to now, and does not take the program on offer there.
TEST_F(Wirkonverbindung, ASwappedTempFolderIsRefused) {
  int n = 0;
  // One pass for each kind of swap, each with a new held temp folder, so a pass does not see
  // folders from earlier passes.
  for (const qubtest::Tempordnertausch& f : qubtest::Tempordnertausche()) {
    SCOPED_TRACE(f.was);
    ui::Script::clear();
    const std::string temp = qubtest::GehaltenerTempordnerNeu("tausch" + std::to_string(++n));
    Tqubraform form;
    EditorenAnbinden(form);
    ModuldateienAnbinden();
    qubtest::writeFile(PfadTempPkp, "alt\r\n");
    // After the swap the path leads to something other than the folder that was held.
    f.tauschen(temp);
    // The program on offer in what the path leads to now.
    qubtest::writeFile(temp + "/Wirkon.txt", "fremd\r\n");
    // The snapshot is taken after Wirkon.txt is planted, so any write, rename or removal there
    // makes the later comparison fail.
    const auto dort = qubtest::Ordnerinhalt(temp);
    msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
    ASSERT_EQ(ui::Script::boxes().size(), 1u);
    const std::string text = ui::Script::boxes()[0].text.toStdString();
    // The box must name the reason for this kind of swap and show the error icon.
    EXPECT_NE(text.find(f.grund), std::string::npos) << text;
    EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
    EXPECT_NE(Tempverzeichnis, temp);
    // The offered program "fremd" must not reach temp.pkp.
    EXPECT_NE(files::readFile(PfadTempPkp), "fremd\r\n");
    EXPECT_EQ(qubtest::Ordnerinhalt(temp), dort) << "nothing was written there";
  }
}
