// Generated model programs through the main program's core-program pipeline: written as
// temp.pkp (CP1252), preprocessed, generated with the template, compiled by fpc into kern.exe
// and run headless against a small main window of the test's own that answers slider requests
// and collects the output steps.
#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/files/paths.h"
#include "platform/messages/clipboard.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/text/cp1252.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/kernvorlage.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/coreprogram/vorverarbeitung.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/generator/vollmodell.h"

namespace wirkon::generator::test {
namespace {

namespace files = platform::files;
namespace msg = platform::messages;
namespace process = platform::process;
using platform::Real48;
using qubra::coreprogram::Zeilen;

using qubtest::lesen;

// A var.dat line: variable, description, default, last and new value in 40 columns each.
std::string Startwertzeile(const std::string& variable, const std::string& wert) {
  // Each of the five fields is padded or cut to exactly 40 characters, so every line is 200
  // characters long and the last and new value stay blank. For example, ("dt", "0.1") gives "dt"
  // and 38 spaces, "Beschreibung" and 28, "0.1" and 37, then 80 spaces.
  std::string z;
  for (const auto& f :
       {variable, std::string("Beschreibung"), wert, std::string(), std::string()}) {
    std::string s = f;
    s.resize(40, ' ');
    z += s;
  }
  return z;
}

// An output-variable line of temp.dwk.
std::string Ausgabezeile(const std::string& name) {
  // The name is cut or padded to exactly 20 bytes and followed by 20 blank columns, the fixed
  // range text and 80 blanks. Lauf passes the CP1252 form, so an umlaut takes one column.
  std::string kopf = name.substr(0, 20);
  kopf.resize(20, ' ');
  return kopf + std::string(20, ' ') + "-1.0000000000000000 1.00000000000000000 " +
         std::string(80, ' ');
}

// Records the output steps; answers every slider with 0.5.
struct Hauptfenster {
  // kern stays 0 until wm_qubra_startmess arrives. All later replies go to that handle.
  msg::HWND kern = 0;
  msg::HWND handle = 0;
  // Each data request adds one block, in arrival order. If the clipboard cannot be opened, that
  // step is dropped. If it opens but holds no data in the format, an empty block is stored.
  std::vector<std::string> bloecke;
  // Set by the end message. Lauf waits for this flag and for the process to exit.
  bool beendet = false;

  Hauptfenster() {
    // The window procedure captures this, so the window must be destroyed before the object is;
    // the destructor takes care of that. Messages reach it through the Qt event loop attached in
    // SetUp.
    handle = msg::createWindow(
        "TestHaupt", "",
        [this](msg::HWND, msg::UINT m, msg::WPARAM w, msg::LPARAM) -> msg::LRESULT {
          // Every slider request gets the same answer: 0.5 as a 6-byte real, split across wParam
          // and lParam.
          const Real48 schieber = Real48::fromDouble(0.5);
          switch (m) {
            // wParam carries the core program's window handle. It is stored before wm_KernStarten
            // is posted back to it.
            case qubra::wm_qubra_startmess:
              kern = static_cast<msg::HWND>(w);
              msg::postMessage(kern, qubra::wm_KernStarten, 0, 0);
              break;
            case qubra::wm_qubra_rschieber:
              msg::postMessage(kern, qubra::wm_qubra_gschieber, schieber.wParam(),
                               static_cast<msg::LPARAM>(schieber.lParam()));
              break;
            // Each data request reads one step's bytes from the clipboard under the format
            // registered by the name cf_qubra.
            case qubra::wm_qubra_getdata: {
              const msg::UINT format = msg::registerClipboardFormat("cf_qubra");
              if (msg::openClipboard(handle)) {
                bloecke.push_back(msg::getClipboardData(format).value_or(""));
                msg::closeClipboard();
              }
              break;
            }
            // sendMessage delivers the terminate request before this handler returns, unlike the
            // posted replies above.
            case qubra::wm_qubra_endmess:
              beendet = true;
              msg::sendMessage(kern, qubra::wm_terminateKern, 0, 0);
              break;
            default:
              break;
          }
          return 0;
        });
  }
  // Destroying the window stops the callbacks that use this object.
  ~Hauptfenster() { msg::destroyWindow(handle); }

  // Step i's value of output variable j (0 is t).
  double Wert(std::size_t i, std::size_t j) const {
    // A block holds one 6-byte real per output variable, in output-list order, so column j starts
    // at byte 6*j. For t, R, dR, the value of dR is bytes 12 to 17. The caller checks that the
    // block is long enough.
    return Real48::fromBytes(reinterpret_cast<const std::uint8_t*>(bloecke[i].data() + 6 * j))
        .toDouble();
  }
};

// fehler names the first stage that failed. schritte has one row per block. pwk keeps the
// preprocessed temp.pwk so tests can search the generated Pascal text.
struct Ergebnis {
  std::string fehler;              // empty when it compiled and ran
  std::vector<std::string> namen;  // the output list
  std::vector<std::vector<double>> schritte;
  Zeilen pwk;
};

class KPErzeuger : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without fpc the whole fixture is skipped. The scripted message boxes are switched on and
    // emptied before the form is built.
    if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
    VisobjKlassenRegistrieren();
    SymbolklassenRegistrieren();
    platform::ui::Script::activate();
    platform::ui::Script::clear();
    qubtest::laufumgebungEinrichten("[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
    // The Qt loop is attached before the form exists. TearDown reverses this order: it releases
    // the form, then detaches.
    msg::attachToQtEventLoop();
    form_ = std::make_unique<qubra::Tqubraform>();  // prepares the temp folder
  }
  void TearDown() override {
    form_.reset();
    msg::detachFromQtEventLoop();
  }

  std::string temp(const std::string& name) const { return qubra::Tempverzeichnis + "/" + name; }

  // The program as the main program receives it (temp.pkp), with var.dat when `startwerte`
  // holds lines; compiled and run to its end in mode Modell.
  Ergebnis Lauf(const TZeilen& programm, const std::vector<std::string>& startwerte = {}) {
    Ergebnis e;
    std::string pkp;
    for (const auto& z : programm) {
      pkp += platform::cp1252::fromUtf8(z) + "\r\n";
      // The text after "Ausgabe(" up to the first ')' is split at commas. For example,
      // "Ausgabe(t,R,dR);" gives t, R, dR. Names are not trimmed, and the list is cleared first,
      // so if several lines contain the call, the last one wins.
      if (z.find("Ausgabe(") != std::string::npos) {
        std::string liste = z.substr(z.find("Ausgabe(") + 8);
        liste = liste.substr(0, liste.find(')'));
        e.namen.clear();
        std::stringstream s(liste);
        for (std::string n; std::getline(s, n, ',');) e.namen.push_back(n);
      }
    }
    // Stale files from an earlier run are removed, so the existence checks below only see this
    // run. Failures to remove missing files are ignored.
    for (const char* alt : {"kern.exe", "t.err", "var.dat"}) std::remove(temp(alt).c_str());
    qubtest::writeFile(temp("temp.pkp"), pkp);
    // temp.dwk and temp.dw2 get the same lines: "Standard", then one output line per name.
    Zeilen dwk{"Standard"};
    for (const auto& n : e.namen) dwk.push_back(Ausgabezeile(platform::cp1252::fromUtf8(n)));
    qubra::coreprogram::zeilenSchreiben(temp("temp.dwk"), dwk);
    qubra::coreprogram::zeilenSchreiben(temp("temp.dw2"), dwk);
    // Without start values, var.dat stays deleted, so the program only sees the values in its
    // text.
    if (!startwerte.empty()) qubra::coreprogram::zeilenSchreiben(temp("var.dat"), startwerte);
    qubra::coreprogram::KernprogrammVorverarbeiten(qubra::Tempverzeichnis, std::nullopt,
                                                   qubra::coreprogram::StandardSchalterzeile);
    // If preprocessing wrote no temp.pwk, pwk is left empty instead of failing.
    e.pwk = qubra::coreprogram::zeilenLesen(temp("temp.pwk")).value_or(Zeilen{});
    qubra::coreprogram::Kernvorlage vorlage;
    qubra::coreprogram::Generatorumgebung u;
    u.tempverzeichnis = qubra::Tempverzeichnis;
    u.vorlage = &vorlage;
    std::string meldung;
    // Only the last message is kept, and it becomes the generator error text.
    u.meldungZeigen = [&](const qubra::coreprogram::Meldung& m) { meldung = m.text; };
    u.compilerStarten = [] { return qubra::coreprogram::CompilerStarten(qubra::Tempverzeichnis); };
    if (!qubra::coreprogram::KernprogrammUmsetzen(u, true)) {
      e.fehler = "generator: " + meldung;
      return e;
    }
    // Compilation is done when t.err appears, after at most 60 s. A report of more than two lines,
    // or a missing kern.exe, counts as a compile failure, and the whole report becomes the error.
    if (!qubtest::waitFor([&] { return files::existsIgnoreCase(temp("t.err")); }, 60000)) {
      e.fehler = "no t.err";
      return e;
    }
    const auto bericht = qubra::coreprogram::zeilenLesen(temp("t.err")).value_or(Zeilen{});
    if (bericht.size() > 2 || !files::existsIgnoreCase(temp("kern.exe"))) {
      for (const auto& z : bericht) e.fehler += z + "\n";
      return e;
    }
    // The window must exist before kern.exe starts, because its handle is the first argument.
    Hauptfenster haupt;
    process::StartOptions o;
    // Output of the run goes to kern.log, which is shown if the run does not end.
    o.outputFile = temp("kern.log");
    auto kern =
        process::start(temp("kern.exe"), {std::to_string(haupt.handle), "1", "1", "0", "0"}, o);
    if (!kern) {
      e.fehler = "kern.exe did not start";
      return e;
    }
    // The run must both send its end message and exit within 20 s. Otherwise it is killed.
    if (!qubtest::waitFor([&] { return haupt.beendet && !kern->running(); }, 20000)) {
      kern->kill();
      e.fehler = "the run did not end: " + lesen(temp("kern.log"));
      return e;
    }
    for (std::size_t i = 0; i < haupt.bloecke.size(); ++i) {
      std::vector<double> zeile;
      // Columns are limited by both the output list and the block size. A 12-byte block with three
      // names gives a row of two values.
      for (std::size_t j = 0; j < e.namen.size() && 6 * j + 6 <= haupt.bloecke[i].size(); ++j)
        zeile.push_back(haupt.Wert(i, j));
      e.schritte.push_back(zeile);
    }
    return e;
  }

  std::unique_ptr<qubra::Tqubraform> form_;
};

// The index is the integration byte passed to Optionen: 0, 1 or 2.
const char* kMethoden[] = {"Euler", "EV", "RK"};

// K1 = 3 feeds S1 from 5: S1 = 5 + 3k at t = k*dt, with the start values in the text.
TEST_F(KPErzeuger, KonstanteSummiertInJederMethode) {
  // All nine pairs of integration (i) and differentiation (d) byte values are run.
  for (int i = 0; i < 3; ++i)
    for (int d = 0; d < 3; ++d) {
      Modell m;
      auto* k = m.Konstante("K1", "3");
      auto* s = m.Sammel("S1", "K1", "5");
      m.Pfeil(k, s);
      TKPOptionen o = Optionen(i, d);
      o.StartwerteSetzen(0);
      o.tEndeSetzen("2");
      const auto e = Lauf(m.Erzeugen(o));
      const std::string was = std::string(kMethoden[i]) + " " + std::to_string(d);
      ASSERT_TRUE(e.fehler.empty()) << was << "\n" << e.fehler;
      // With tEnde 2 and a step of 0.1, at least 20 steps are expected.
      ASSERT_GE(e.schritte.size(), 20u) << was;
      for (const auto& z : e.schritte) {
        // t is rounded to a step count because summed steps drift. For example, t =
        // 0.30000000000000004 gives k = 3, so S1 is expected to be 14.
        const double schritt = std::round(z[0] / 0.1);
        EXPECT_NEAR(z[1], 5 + 3 * schritt, 1e-6) << was << " t=" << z[0];
      }
    }
}

// R = t*t: its difference dR is close to 2*t*dt at t = 5.
TEST_F(KPErzeuger, DifferenzEinerQuadratischenRate) {
  for (int d = 0; d < 3; ++d) {
    Modell m;
    auto* r = m.Rate("R", "t*t");
    // Setting this flag adds dR to the output list, which is why the names are t, R, dR.
    r->AbgeleitetenAusgeben = 1;
    TKPOptionen o = Optionen(0, d);
    o.StartwerteSetzen(0);
    o.tEndeSetzen("6");
    const auto e = Lauf(m.Erzeugen(o));
    ASSERT_TRUE(e.fehler.empty()) << d << "\n" << e.fehler;
    ASSERT_EQ(e.namen, (std::vector<std::string>{"t", "R", "dR"}));
    bool gefunden = false;
    for (const auto& z : e.schritte)
      if (std::abs(z[0] - 5) < 1e-6) {
        gefunden = true;
        // The tolerance is 5 % of 1.0, so dR must lie between 0.95 and 1.05.
        EXPECT_NEAR(z[2], 2 * 5 * 0.1, 0.05 * 2 * 5 * 0.1) << d;
      }
    EXPECT_TRUE(gefunden) << d;
  }
}

// The diagram with every kind under each method: once with the start values handed over
// through var.dat, and for two methods with the start values in the text.
TEST_F(KPErzeuger, VollmodellInJederVariante) {
  for (const auto& v : kVarianten) {
    Modell m;
    Vollmodell(m);
    const TKPOptionen o = OptionenFuer(v);
    const auto programm = m.Erzeugen(o);
    std::vector<std::string> startwerte;
    // Only variants whose options say so get var.dat lines: dt, t0, tEnde, the storage and output
    // settings, and the start values of K1 and S1.
    if (o.Startwerte())
      startwerte = {Startwertzeile("dt", "0.1"),       Startwertzeile("t0", "0"),
                    Startwertzeile("tEnde", "3"),      Startwertzeile("mdat__ablage", "1"),
                    Startwertzeile("n_ausgabe", "10"), Startwertzeile("K1", "3"),
                    Startwertzeile("S1", "0")};
    const auto e = Lauf(programm, startwerte);
    ASSERT_TRUE(e.fehler.empty()) << v.datei << "\n" << e.fehler;
    EXPECT_FALSE(e.schritte.empty()) << v.datei;
  }
}

// Keys that cannot stand between quotes reach the program as character codes.
TEST_F(KPErzeuger, AusloesertastenDurchDenVorverarbeiter) {
  Modell m;
  auto* k = m.Konstante("K1", "3");
  auto* s = m.Sammel("S1", "0");
  int n = 0;
  for (const char* taste : {"'", "{", ";", "a"}) {
    ++n;
    // The number n ties takeover Wn to trigger An. Each takeover is wired K1 → Wn → S1.
    auto* w = m.Uebernahme("W" + std::to_string(n), n);
    m.Ausloeser("A" + std::to_string(n), taste, n);
    m.Pfeil(k, w);
    m.Pfeil(w, s);
  }
  TKPOptionen o;
  o.StartwerteSetzen(0);
  o.tEndeSetzen("0.5");
  const auto e = Lauf(m.Erzeugen(o));
  ASSERT_TRUE(e.fehler.empty()) << e.fehler;
  std::string pwk;
  for (const auto& z : e.pwk) pwk += z + "\n";
  // The quote, brace and semicolon keys appear as #codes of their characters, while the letter
  // stays quoted.
  for (const char* zeile :
       {"if taste=#39 then ausloeser1%:=1;", "if taste=#123 then ausloeser2%:=1;",
        "if taste=#59 then ausloeser3%:=1;", "if taste='a'then ausloeser4%:=1;"})
    EXPECT_NE(pwk.find(zeile), std::string::npos) << zeile << "\n" << pwk;
}

// Umlauts in names are mapped by the preprocessor; a sharp s is not.
TEST_F(KPErzeuger, NamenMitUmlauten) {
  Modell m;
  auto* k = m.Konstante("Käse", "3");
  auto* s = m.Sammel("Höhe", "Käse", "5");
  m.Pfeil(k, s);
  TKPOptionen o;
  o.StartwerteSetzen(0);
  o.tEndeSetzen("0.5");
  const auto e = Lauf(m.Erzeugen(o));
  ASSERT_TRUE(e.fehler.empty()) << e.fehler;
  ASSERT_FALSE(e.schritte.empty());
  // Same check as the constant test, on the last step: S1 = 5 + 3k.
  EXPECT_NEAR(e.schritte.back()[1], 5 + 3 * std::round(e.schritte.back()[0] / 0.1), 1e-6);

  Modell mit;
  // A sharp s in a name reaches fpc unmapped, so the report must contain "Error".
  mit.Sammel("Maß", "1", "0");
  const auto f = Lauf(mit.Erzeugen(o));
  // The pipeline maps no sharp s: the program does not compile.
  EXPECT_NE(f.fehler.find("Error"), std::string::npos) << f.fehler;
}

}  // namespace
}  // namespace wirkon::generator::test
