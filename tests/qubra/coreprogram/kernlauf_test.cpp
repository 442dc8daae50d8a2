// Real core programs: generated from core-program text with the template, compiled by fpc into
// kern.exe and run against a main window in this process (headless), which receives the output
// steps through the message protocol.
#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/kernvorlage.h"
#include "qubra/main/ausgabewerte.h"
#include "qubra/main/qubglob.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra::coreprogram {
namespace {

namespace files = platform::files;
namespace process = platform::process;
namespace ui = platform::ui;
namespace msg = platform::messages;
using platform::Real48;

// Reads the whole file in binary mode; a file that cannot be opened yields an empty string rather
// than an error.
std::string lesen(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Asks the shell whether fpc is on the PATH: `command -v` exits with 0 only when it finds the
// command.
bool fpcVorhanden() { return std::system("command -v fpc >/dev/null 2>&1") == 0; }

// The main window with its program and temp folders, as the program block sets it up.
class KernLauf : public ::testing::Test {
 protected:
  // Skips before any folder is made when fpc is missing. PfadeSetzen is called only after
  // Programmverzeichnis and Tempverzeichnis are assigned, and the message pump is attached last.
  void SetUp() override {
    if (!fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
    ui::Script::activate();
    ui::Script::clear();
    Programmverzeichnis = qubtest::makeProgramFolder("prog", {"qubra", "qubmess.dll", "qubmath.dll"});
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
    Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
    PfadeSetzen();
    msg::attachToQtEventLoop();
  }
  // Kills a kern.exe that is still running before the pump is detached. Ausgabewerte is reset
  // because it points into ausgabewerte_, which the fixture destroys after this.
  void TearDown() override {
    if (kern_ && kern_->running()) kern_->kill();
    msg::detachFromQtEventLoop();
    Ausgabewerte = nullptr;
  }

  std::string temp(std::string_view name) const { return Tempverzeichnis + "/" + std::string(name); }

  // Generates and compiles kern.exe; the compiler's output when it failed.
  std::string bauen(const Zeilen& programm, const std::vector<std::string>& variablen,
                    const Zeilen& init = {}, const Zeilen& ausgabe = {}) {
    // temp.dwk and temp.dw2 get the same content. The two DLLs are copied into the temp folder,
    // overwriting copies left by an earlier run.
    zeilenSchreiben(temp("temp.pwk"), qubtest::pwkAus(programm, init, ausgabe));
    zeilenSchreiben(temp("temp.dwk"), qubtest::dwkMit(variablen));
    zeilenSchreiben(temp("temp.dw2"), qubtest::dwkMit(variablen));
    for (const char* dll : {"qubmess.dll", "qubmath.dll"})
      std::filesystem::copy_file(qubtest::binDir() + "/" + dll, temp(dll),
                                 std::filesystem::copy_options::overwrite_existing);
    Kernvorlage vorlage;
    Generatorumgebung u;
    u.tempverzeichnis = Tempverzeichnis;
    u.vorlage = &vorlage;
    // Any message the generator would show becomes a test failure.
    u.meldungZeigen = [](const Meldung& m) { ADD_FAILURE() << m.text; };
    bool uebersetzt = false;
    // Runs fpc synchronously in Turbo-Pascal mode, with units from binDir, unit output in the temp
    // folder and kern.exe as target. Success is kept in uebersetzt, and the callback returns true
    // either way, so a compile error surfaces only through the returned log.
    u.compilerStarten = [&] {
      const std::string befehl = "fpc -Mtp -O1 -gl -Xs- -dVER15 -vew '-Fu" + qubtest::binDir() +
                                 "' '-FU" + Tempverzeichnis + "' '-o" + temp("kern.exe") + "' '" +
                                 temp("kern.pas") + "' > '" + temp("fpc.log") + "' 2>&1";
      uebersetzt = std::system(befehl.c_str()) == 0;
      return true;
    };
    EXPECT_TRUE(KernprogrammUmsetzen(u, true));
    // Setting KERN_DEBUG copies the whole temp folder to /tmp/kerndebug so the generated files can
    // be inspected.
    if (std::getenv("KERN_DEBUG")) std::system(("cp -r " + Tempverzeichnis + " /tmp/kerndebug").c_str());
    // An empty result means kern.exe was built; otherwise the fpc log is followed by the generated
    // kern.pas.
    if (uebersetzt) return {};
    return lesen(temp("fpc.log")) + "\n--- kern.pas ---\n" + lesen(temp("kern.pas"));
  }

  // Starts kern.exe for the form in mode `modus`.
  void starten(Tqubraform& form, int modus = 1, const std::string& faktor = "1") {
    // Each run gets a fresh TAusgabeWerte, owned by the fixture and published through the global
    // Ausgabewerte.
    ausgabewerte_ = std::make_unique<TAusgabeWerte>(true);
    Ausgabewerte = ausgabewerte_.get();
    process::StartOptions o;
    o.outputFile = temp("kern.log");
    // kern.exe receives the form's window handle, the mode, the factor and two zeros as arguments;
    // its output goes to kern.log.
    kern_ = process::start(temp("kern.exe"),
                           {std::to_string(form.Handle()), std::to_string(modus), faktor, "0", "0"}, o);
    ASSERT_TRUE(kern_);
  }

  // Waits until the run has ended on both sides.
  bool endeAbwarten(Tqubraform& form, int ms = 8000) {
    // The run counts as ended only when all three hold: the form no longer flags a running core,
    // KernFenster is 0 and the process has exited.
    return qubtest::waitFor([&] { return !form.KernLaeuft && KernFenster == 0 && !kern_->running(); }, ms);
  }

  // Splits the values file into records of breite+1 six-byte Real48 numbers; for breite 3 a record
  // is 24 bytes. A trailing partial record is dropped.
  std::vector<std::vector<double>> werteZeilen(int breite) const {
    const std::string v = lesen(PfadValues);
    std::vector<std::vector<double>> zeilen;
    const std::size_t groesse = 6 * static_cast<std::size_t>(breite + 1);
    for (std::size_t p = 0; p + groesse <= v.size(); p += groesse) {
      std::vector<double> z;
      for (int i = 0; i <= breite; ++i)
        z.push_back(Real48::fromBytes(reinterpret_cast<const std::uint8_t*>(v.data() + p + 6 * i)).toDouble());
      zeilen.push_back(z);
    }
    return zeilen;
  }

  std::unique_ptr<TAusgabeWerte> ausgabewerte_;
  std::optional<process::Process> kern_;
};

// The core program integrates a falling body with explicit Euler steps. The expected values replay
// the same arithmetic in double and round each value through Real48, so they can be compared
// exactly; after step 1, t = 0.01, v = 0.0981 and y = 0.000981.
TEST_F(KernLauf, FallenderKoerperLiefertHundertSchritte) {
  Tqubraform form;
  const std::string fehler = bauen({"g = 9.81", "dt = 0.01", "t = 0; y = 0; v = 0",
                                    "for i = 1 to 100 do", "begin", "  t = t + dt",
                                    "  v = v + g*dt", "  y = y + v*dt", "  Ausgabe(t, y, v)", "end"},
                                   {"t", "y", "v"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  starten(form);
  ASSERT_TRUE(endeAbwarten(form)) << lesen(temp("kern.log"));
  EXPECT_EQ(kern_->wait(0), 0);
  const auto zeilen = werteZeilen(3);
  // One record per Ausgabe call, so 100 loop passes give 100 records.
  ASSERT_EQ(zeilen.size(), 100u) << lesen(temp("kern.log"));
  double t = 0, y = 0, v = 0;
  for (int i = 0; i < 100; ++i) {
    t = t + 0.01;
    v = v + 9.81 * 0.01;
    y = y + v * 0.01;
    EXPECT_EQ(zeilen[i][1], Real48::fromDouble(t).toDouble()) << i;
    EXPECT_EQ(zeilen[i][2], Real48::fromDouble(y).toDouble()) << i;
    EXPECT_EQ(zeilen[i][3], Real48::fromDouble(v).toDouble()) << i;
  }
  // After the run, Datenzeile[2] must hold the final y.
  EXPECT_EQ(Datenzeile[2], Real48::fromDouble(y));
  EXPECT_FALSE(files::existsIgnoreCase(temp("t.err")));
}

}  // namespace
}  // namespace qubra::coreprogram
