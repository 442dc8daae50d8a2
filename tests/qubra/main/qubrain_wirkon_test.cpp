// The main window's side of the model-editor link, against a window of this test that plays the
// editor's frame and sends the real messages.
#include <gtest/gtest.h>

#include <QApplication>

#include <csignal>
#include <filesystem>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/ui/messagebox.h"
#include "qubra/coreprogram/editorfenster.h"
#include "qubra/main/menueleiste.h"
#include "qubra/main/menuezustand.h"
#include "qubra/main/qubglob.h"
#include "qubra/main/qubrain.h"
#include "qubra/project/moduldateien.h"
#include "tests/support/testenv.h"

using namespace qubra;
namespace files = platform::files;
namespace msg = platform::messages;
namespace ui = platform::ui;

namespace {

std::string feld(std::string text) {
  text.resize(40, ' ');
  return text;
}

// The editor's frame: records what the main window sends it.
struct Editorattrappe {
  std::vector<std::pair<msg::UINT, msg::WPARAM>> empfangen;
  msg::HWND hwnd = msg::createWindow("THauptfenster", "Wirkon",
                                     [this](msg::HWND, msg::UINT m, msg::WPARAM w, msg::LPARAM) {
                                       empfangen.emplace_back(m, w);
                                       return msg::LRESULT{0};
                                     });
  ~Editorattrappe() { msg::destroyWindow(hwnd); }
  int anzahl(msg::UINT m, msg::WPARAM w) const {
    return static_cast<int>(std::count(empfangen.begin(), empfangen.end(), std::pair{m, w}));
  }
};

class Wirkonverbindung : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Script::activate();
    ui::Script::clear();
    Programmverzeichnis =
        qubtest::makeProgramFolder("prog", {"qubra", "qubmess.dll", "qubmath.dll"});
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI",
                       "[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
    Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
    PfadeSetzen();
    msg::attachToQtEventLoop();
  }
  void TearDown() override { msg::detachFromQtEventLoop(); }

  bool editorpunkteFrei(Tqubraform& form) {
    TMenuemodell& m = form.Menueleiste->Modell();
    bool alle = true, keiner = true;
    for (int k = 1; k <= 4; ++k)
      for (const std::string& n :
           {"mWirkonladen" + std::to_string(k), "mexterneskernprg" + std::to_string(k)}) {
        alle = alle && m.Punkt(n).enabled;
        keiner = keiner && !m.Punkt(n).enabled;
      }
    EXPECT_TRUE(alle || keiner);
    return alle;
  }
};

}  // namespace

TEST_F(Wirkonverbindung, RegistrationIsAnsweredOncePerHandle) {
  Tqubraform form;
  Editorattrappe editor;
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, editor.hwnd, 0);
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, editor.hwnd, 0);
  EXPECT_EQ(form.WirkonFenster, editor.hwnd);
  EXPECT_EQ(editor.anzahl(wm_wirkon_qubra_fenster, form.Handle()), 1);
  EXPECT_EQ(editor.empfangen.size(), 1u);
}

TEST_F(Wirkonverbindung, SignOffFollowsWhetherTheEditorIsInstalled) {
  for (const bool installiert : {false, true}) {
    SCOPED_TRACE(installiert);
    const std::string programm = Programmverzeichnis + "/wirkon";
    if (installiert)
      qubtest::writeFile(programm, "");
    else
      std::filesystem::remove(programm);
    Tqubraform form;
    EXPECT_EQ(editorpunkteFrei(form), installiert);
    Editorattrappe editor;
    msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, editor.hwnd, 0);
    EXPECT_TRUE(editorpunkteFrei(form));  // a registered editor can be used
    msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, 0, 0);
    EXPECT_EQ(form.WirkonFenster, 0);
    EXPECT_EQ(editorpunkteFrei(form), installiert);
  }
}

TEST_F(Wirkonverbindung, ClosingSignsTheMainWindowOff) {
  Editorattrappe editor;
  {
    Tqubraform form;
    msg::sendMessage(form.Handle(), wm_qubra_wirkon_fenster, editor.hwnd, 0);
    EXPECT_TRUE(form.close());
  }
  EXPECT_EQ(editor.anzahl(wm_wirkon_qubra_fenster, 0), 1);
}

TEST_F(Wirkonverbindung, ImmediateStartAnsweredNoChangesNothing) {
  Tqubraform form;
  form.Entwicklungsmodus = false;
  bool umgeschaltet = false;
  form.Ablaufdienste.ZumEntwicklungsModus = [&] { umgeschaltet = true; };
  qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", "neu\r\n");
  qubtest::writeFile(PfadTempPkp, "alt\r\n");
  qubtest::writeFile(Tempverzeichnis + "/Var.tmp", "dt||Zeitschritt||0.01\r\n");
  qubtest::writeFile(PfadVarDat, "");
  ui::Script::queueAnswer(ui::IDNO);
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_TRUE(ui::Script::boxes()[0].text.contains(QStringLiteral("Sofortstart-Modus")));
  EXPECT_FALSE(umgeschaltet);
  EXPECT_EQ(files::readFile(PfadTempPkp), "alt\r\n");
  EXPECT_EQ(files::readFile(PfadVarDat), "");
  EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/kern.alt"));
}

TEST_F(Wirkonverbindung, MissingProgramIsReported) {
  Tqubraform form;
  qubtest::writeFile(PfadTempPkp, "alt\r\n");
  msg::sendMessage(form.Handle(), wm_qubra_wirkon_kernprogramm, 0, 0);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            QStringLiteral("Es ist kein externes Kernprogramm verfügbar."));
  EXPECT_EQ(files::readFile(PfadTempPkp), "alt\r\n");
}

TEST_F(Wirkonverbindung, HandedOverProgramReplacesTheProject) {
  Tqubraform form;
  EditorenAnbinden(form);
  ModuldateienAnbinden();
  form.Projektpfad = "/projekte/fall.prj";
  const std::string alt = "{alt}\r\n";
  qubtest::writeFile(PfadTempPkp, alt);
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
  EXPECT_EQ(files::readFile(PfadVarDat),
            feld("dt") + feld("Zeitschritt") + feld("0.01") + feld("0.01") + feld("0.01") + "\r\n");
  const auto dat = files::readFile(PfadTempDat);
  ASSERT_TRUE(dat);
  EXPECT_NE(dat->find(feld("t") + feld("t0").substr(0, 20) + feld("tEnde").substr(0, 20)),
            std::string::npos);
  EXPECT_EQ(files::readFile(Tempverzeichnis + "/fall.wkn"), "WKN5");
  EXPECT_FALSE(files::existsIgnoreCase(Tempverzeichnis + "/projekt_.wkn"));
  EXPECT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/projekt_.bmp"));
  EXPECT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/Wirkon.txt"));
  // kern.alt holds the program from before: reading it back restores it.
  ASSERT_TRUE(files::existsIgnoreCase(Tempverzeichnis + "/kern.alt"));
  EXPECT_EQ(KernprogrammdateiLesen(Tempverzeichnis + "/kern.alt"), 1);
  EXPECT_EQ(files::readFile(PfadTempPkp), alt);
}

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
  ASSERT_TRUE(qubtest::waitFor([&] { return std::filesystem::exists(pidDatei); }));
  const auto pid = files::readFile(pidDatei);
  ASSERT_TRUE(pid);
  ::kill(static_cast<pid_t>(std::stol(*pid)), SIGTERM);
}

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
