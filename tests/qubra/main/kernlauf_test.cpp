// Real core programs: generated from core-program text with the template, compiled by fpc into
// kern.exe and run against a main window in this process (headless), which receives the output
// steps through the message protocol.
#include <gtest/gtest.h>

#include <QApplication>

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <thread>
#include <tuple>

#include "platform/files/paths.h"
#include "platform/messages/clipboard.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/kernvorlage.h"
#include "qubra/main/qubrain.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/support/testenv.h"

namespace qubra::coreprogram {
namespace {

namespace files = platform::files;
namespace process = platform::process;
namespace ui = platform::ui;
namespace msg = platform::messages;
using platform::Real48;

using qubtest::lesen;

// The template's message constants are the main window's numbers.
TEST(Kernvorlage, NachrichtenkonstantenWieImHauptfenster) {
  const std::map<std::string, msg::UINT> erwartet = {
      {"wm_qubra_getdata", wm_qubra_getdata},
      {"wm_qubra_startmess", wm_qubra_startmess},
      {"wm_qubra_endmess", wm_qubra_endmess},
      {"wm_qubra_cleargraf", wm_qubra_cleargraf},
      {"wm_qubra_rschieber", wm_qubra_rschieber},
      {"wm_qubra_neugraf", wm_qubra_neugraf},
      {"wm_terminateKern", wm_terminateKern},
      {"wm_pause", wm_pause},
      {"wm_KernStarten", wm_KernStarten},
      {"wm_fastterminateKern", wm_fastterminateKern},
      {"wm_qubra_gschieber", wm_qubra_gschieber},
      {"wm_kernpause", wm_kernpause},
      {"wm_kerneinzelschritt", wm_kerneinzelschritt},
      {"wm_kerngeschwindigkeit", wm_kerngeschwindigkeit},
      {"wm_qubra_taste", wm_qubra_taste},
      {"wm_qubra_stempeln", wm_qubra_stempeln},
      {"wm_kern_startknopf", wm_kern_startknopf},
      {"wm_qubra_initcomdevice", wm_qubra_initcomdevice},
      {"wm_qubra_getcomvalue", wm_qubra_getcomvalue},
      {"wm_kern_getcomvalue_receive", wm_kern_getcomvalue_receive},
      {"wm_qubra_setzelinienfarbe", wm_qubra_setzelinienfarbe},
      {"wm_qubra_cleargraf_einen", wm_qubra_cleargraf_einen},
      {"wm_kern_taste_gedrueckt", wm_kern_taste_gedrueckt},
      {"wm_kern_vorb_seriell", wm_kern_vorb_seriell},
      {"wm_qubra_ablaufbutton_blinken", wm_qubra_ablaufbutton_blinken},
      {"wm_qubra_getimportvalue", wm_qubra_getimportvalue},
      {"wm_kern_getimportvalue_receive", wm_kern_getimportvalue_receive},
      {"wm_kern_vorb_import", wm_kern_vorb_import},
      {"wm_kern_neue_zeile_import", wm_kern_neue_zeile_import},
      {"wm_qubra_setzesichtbar", wm_qubra_setzesichtbar},
      {"wm_qubra_setzefuellfarbe", wm_qubra_setzefuellfarbe},
      {"wm_qubra_autoskalieren", wm_qubra_autoskalieren},
      {"wm_qubra_maussichtbar", wm_qubra_maussichtbar},
      {"wm_qubra_VideoIntervall", wm_qubra_VideoIntervall},
      {"wm_qubra_setzeVideoFrame", wm_qubra_setzeVideoFrame},
      {"wm_qubra_InitSeriellMaus", wm_qubra_InitSeriellMaus},
      {"wm_kern_Vorb_SeriellMaus", wm_kern_Vorb_SeriellMaus},
      {"wm_qubra_GetSeriellMausValue", wm_qubra_GetSeriellMausValue},
      {"wm_kern_GetSeriellMausValue_Receive", wm_kern_GetSeriellMausValue_Receive},
      {"wm_qubra_SetSeriellMausInterval", wm_qubra_SetSeriellMausInterval},
      {"wm_qubra_InitCassy", wm_qubra_InitCassy},
      {"wm_kern_Vorb_Cassy", wm_kern_Vorb_Cassy},
      {"wm_qubra_SetCassyValue", wm_qubra_SetCassyValue},
      {"wm_qubra_GetCassyValue", wm_qubra_GetCassyValue},
      {"wm_kern_GetCassyValue_Receive", wm_kern_GetCassyValue_Receive},
      {"wm_qubra_Cassy_m_bereich", wm_qubra_Cassy_m_bereich},
      {"wm_qubra_SetCassyInterval", wm_qubra_SetCassyInterval},
      {"wm_qubra_SetReproCassy", wm_qubra_SetReproCassy},
      {"wm_qubra_SetAnzahlMessungenCassy", wm_qubra_SetAnzahlMessungenCassy},
      {"wm_qubra_SetTriggerCassy", wm_qubra_SetTriggerCassy}};
  std::map<std::string, msg::UINT> gefunden;
  std::vector<std::string> markiert;
  for (const auto& zeile : Kernvorlage().nachDemAusgabesatz()) {
    const auto gleich = zeile.find(" = wm_user + ");
    if (gleich == std::string::npos) continue;
    std::string name = zeile.substr(0, gleich);
    if (name.rfind("{R   0}", 0) == 0) {
      name = name.substr(7);
      markiert.push_back(trimmen(name));
    }
    gefunden[trimmen(name)] =
        WM_USER + static_cast<msg::UINT>(std::stoi(zeile.substr(gleich + 13)));
  }
  EXPECT_EQ(gefunden, erwartet);
  EXPECT_EQ(markiert, (std::vector<std::string>{"wm_qubra_getdata", "wm_qubra_startmess",
                                                "wm_qubra_endmess"}));
}

// The main window with its program and temp folders, as the program block sets it up.
class Kernprogramm : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qubtest::fpcVorhanden()) GTEST_SKIP() << "fpc is not installed";
    ui::Script::activate();
    ui::Script::clear();
    qubtest::laufumgebungEinrichten("[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
    msg::attachToQtEventLoop();
  }
  void TearDown() override {
    if (kern_ && kern_->running()) kern_->kill();
    msg::detachFromQtEventLoop();
    Ausgabewerte = nullptr;
  }

  std::string temp(std::string_view name) const {
    return Tempverzeichnis + "/" + std::string(name);
  }

  // Generates kern.pas and compiles it through tpcstart.bat (the temp folder was prepared by the
  // main window's creation); the report when the compile failed.
  std::string bauen(const Zeilen& programm, const std::vector<std::string>& variablen,
                    const Zeilen& init = {}, const Zeilen& ausgabe = {}) {
    zeilenSchreiben(temp("temp.pwk"), qubtest::pwkAus(programm, init, ausgabe));
    zeilenSchreiben(temp("temp.dwk"), qubtest::dwkMit(variablen));
    zeilenSchreiben(temp("temp.dw2"), qubtest::dwkMit(variablen));
    Kernvorlage vorlage;
    Generatorumgebung u;
    u.tempverzeichnis = Tempverzeichnis;
    u.vorlage = &vorlage;
    u.meldungZeigen = [](const Meldung& m) { ADD_FAILURE() << m.text; };
    u.compilerStarten = [] { return CompilerStarten(Tempverzeichnis); };
    if (!KernprogrammUmsetzen(u, true)) return "the compiler did not start";
    if (!qubtest::waitFor([&] { return files::existsIgnoreCase(temp("t.err")); }, 60000))
      return "no t.err";
    const auto bericht = zeilenLesen(temp("t.err")).value_or(Zeilen{});
    if (bericht.size() <= 2 && files::existsIgnoreCase(temp("kern.exe"))) return {};
    return qubtest::text(bericht) + "\n--- kern.pas ---\n" + lesen(temp("kern.pas"));
  }

  // Starts kern.exe for the form in mode `modus`.
  void starten(Tqubraform& form, int modus = 1, const std::string& faktor = "1") {
    ausgabewerte_ = std::make_unique<TAusgabeWerte>(true);
    Ausgabewerte = ausgabewerte_.get();
    process::StartOptions o;
    o.outputFile = temp("kern.log");
    kern_ =
        process::start(temp("kern.exe"),
                       {std::to_string(form.Handle()), std::to_string(modus), faktor, "0", "0"}, o);
    ASSERT_TRUE(kern_);
  }

  // Waits until the run has ended on both sides.
  bool endeAbwarten(Tqubraform& form, int ms = 30000) {
    return qubtest::waitFor(
        [&] { return !form.KernLaeuft && KernFenster == 0 && !kern_->running(); }, ms);
  }

  static std::vector<std::vector<double>> werteZeilen(int breite) {
    return qubtest::werteZeilen(breite);
  }

  std::unique_ptr<TAusgabeWerte> ausgabewerte_;
  std::optional<process::Process> kern_;
};

TEST_F(Kernprogramm, FallenderKoerperLiefertHundertSchritte) {
  Tqubraform form;
  const std::string fehler =
      bauen({"g = 9.81", "dt = 0.01", "t = 0; y = 0; v = 0", "for i = 1 to 100 do", "begin",
             "  t = t + dt", "  v = v + g*dt", "  y = y + v*dt", "  Ausgabe(t, y, v)", "end"},
            {"t", "y", "v"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  starten(form);
  ASSERT_TRUE(endeAbwarten(form)) << lesen(temp("kern.log"));
  EXPECT_EQ(kern_->wait(0), 0);
  const auto zeilen = werteZeilen(3);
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
  EXPECT_EQ(Datenzeile[2], Real48::fromDouble(y));
  EXPECT_FALSE(files::existsIgnoreCase(temp("t.err")));
}

// A main window of the test's own that records what the core program asks and answers with
// chosen values, so that the packing of every reply is checked with values other than 0.
struct Testhauptfenster {
  Real48 schieberwert = Real48::fromDouble(0.1);
  Real48 comwert = Real48::fromDouble(-1234.5678);
  Real48 importwert = Real48::fromDouble(3.0e-7);
  Real48 cassywert = Real48::fromDouble(17.25);
  msg::HWND kern = 0;
  msg::HWND handle = 0;
  std::vector<std::string> bloecke;
  std::vector<std::pair<msg::UINT, std::pair<msg::WPARAM, msg::LPARAM>>> nachrichten;
  std::vector<msg::WPARAM> schieberAnfragen;
  bool comAntwortGesendet = false;
  bool beendet = false;

  Testhauptfenster() {
    handle = msg::createWindow(
        "TestHaupt", "",
        [this](msg::HWND, msg::UINT m, msg::WPARAM w, msg::LPARAM l) -> msg::LRESULT {
          switch (m) {
            case wm_qubra_startmess:
              kern = static_cast<msg::HWND>(w);
              msg::postMessage(kern, wm_KernStarten, 0, 0);
              break;
            case wm_qubra_rschieber:
              schieberAnfragen.push_back(w);
              msg::postMessage(kern, wm_qubra_gschieber, schieberwert.wParam(),
                               static_cast<msg::LPARAM>(schieberwert.lParam()));
              break;
            case wm_qubra_getcomvalue:
              comAntwortGesendet =
                  msg::sendMessage(kern, wm_kern_getcomvalue_receive, comwert.wParam(),
                                   static_cast<msg::LPARAM>(comwert.lParam())) == 0;
              nachrichten.push_back({m, {w, l}});
              break;
            case wm_qubra_getimportvalue:
              msg::sendMessage(kern, wm_kern_getimportvalue_receive, importwert.wParam(),
                               static_cast<msg::LPARAM>(importwert.lParam()));
              nachrichten.push_back({m, {w, l}});
              break;
            case wm_qubra_GetCassyValue:
              msg::sendMessage(kern, wm_kern_GetCassyValue_Receive, cassywert.wParam(),
                               static_cast<msg::LPARAM>(cassywert.lParam()));
              nachrichten.push_back({m, {w, l}});
              break;
            case wm_qubra_GetSeriellMausValue:
              msg::sendMessage(kern, wm_kern_GetSeriellMausValue_Receive,
                               static_cast<std::uint16_t>(-5), 7);
              nachrichten.push_back({m, {w, l}});
              break;
            case wm_qubra_getdata: {
              const msg::UINT format = msg::registerClipboardFormat("cf_qubra");
              if (msg::openClipboard(handle)) {
                bloecke.push_back(msg::getClipboardData(format).value_or(""));
                msg::closeClipboard();
              }
              break;
            }
            case wm_qubra_endmess:
              beendet = true;
              msg::sendMessage(kern, wm_terminateKern, 0, 0);
              break;
            default:
              nachrichten.push_back({m, {w, l}});
          }
          return 0;
        });
  }
  ~Testhauptfenster() { msg::destroyWindow(handle); }
  int anzahl(msg::UINT m) const {
    return static_cast<int>(std::count_if(nachrichten.begin(), nachrichten.end(),
                                          [m](auto& n) { return n.first == m; }));
  }
};

TEST_F(Kernprogramm, AntwortenKommenExaktAn) {
  Tqubraform form;  // prepares the temp folder
  const std::string fehler =
      bauen({"s = Schieber(geschw)", "c = Mes_W_Seriell(2)", "k = Schalter(k)",
             "Element_LinienFarbe('Pfeil', 'Kugel', 3)", "Element_Sichtbar('Fehlt', 1)",
             "Stempeln(stempeln_neu)", "ablauf_zeigen", "dt = 0.02", "m = Mes_W_Import(3)",
             "cassy_s", "trigger(2.5, 'fallend')", "mes_p(2)", "q = mes_wp(2)", "maus_seriell(2)",
             "mes_p(1)", "mx = mes_wp(1)", "my = mes_wp(2)", "Ausgabe(s, c, k, m, q, mx, my)"},
            {"s", "c", "k", "m", "q", "mx", "my"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  qubtest::writeFile(temp("elemente.tmp"),
                     "Ausgabefenster__\r\nFENSTER "
                     "1\r\nBALL\r\nPFEIL\r\nAusgabefenster__\r\nFENSTER 2\r\nKUGEL\r\n");
  Testhauptfenster haupt;
  process::StartOptions o;
  o.outputFile = temp("kern.log");
  kern_ = process::start(temp("kern.exe"), {std::to_string(haupt.handle), "1", "1", "0", "0"}, o);
  ASSERT_TRUE(kern_);
  ASSERT_TRUE(qubtest::waitFor([&] { return haupt.beendet && !kern_->running(); }))
      << lesen(temp("kern.log"));
  EXPECT_EQ(kern_->wait(0), 0);

  EXPECT_EQ(haupt.schieberAnfragen, (std::vector<msg::WPARAM>{1, 2}));
  EXPECT_TRUE(haupt.comAntwortGesendet);
  ASSERT_EQ(haupt.bloecke.size(), 1u);
  ASSERT_EQ(haupt.bloecke[0].size(), 42u);
  const auto* b = reinterpret_cast<const std::uint8_t*>(haupt.bloecke[0].data());
  EXPECT_EQ(Real48::fromBytes(b), haupt.schieberwert);  // the slider value, unchanged
  EXPECT_EQ(Real48::fromBytes(b + 6),
            haupt.comwert);  // the reply arrived before the request returned
  EXPECT_EQ(Real48::fromBytes(b + 12).toDouble(), 0.0);  // a switch below 1 is off
  EXPECT_EQ(Real48::fromBytes(b + 18), haupt.importwert);
  EXPECT_EQ(Real48::fromBytes(b + 24), haupt.cassywert);
  EXPECT_EQ(Real48::fromBytes(b + 30).toDouble(), -5.0);  // mouse x as sent
  EXPECT_EQ(Real48::fromBytes(b + 36).toDouble(), -7.0);  // mouse y negated

  // 'Pfeil' is element 1 of window 0, 'Kugel' element 0 of window 1; 'Fehlt' only beeps.
  std::vector<std::pair<msg::WPARAM, msg::LPARAM>> farben;
  for (auto& [m, wl] : haupt.nachrichten)
    if (m == wm_qubra_setzelinienfarbe) farben.push_back(wl);
  EXPECT_EQ(farben, (std::vector<std::pair<msg::WPARAM, msg::LPARAM>>{{1, 3}, {256, 3}}));
  EXPECT_EQ(haupt.anzahl(wm_qubra_setzesichtbar), 0);
  EXPECT_EQ(haupt.anzahl(wm_qubra_piepen_pause), 1);
  EXPECT_EQ(haupt.anzahl(wm_qubra_stempeln), 1);
  EXPECT_EQ(haupt.anzahl(wm_qubra_getcomvalue), 1);
  using Nachricht = std::pair<msg::UINT, std::pair<msg::WPARAM, msg::LPARAM>>;
  auto hat = [&](Nachricht n) {
    return std::find(haupt.nachrichten.begin(), haupt.nachrichten.end(), n) !=
           haupt.nachrichten.end();
  };
  EXPECT_TRUE(hat({wm_qubra_stempeln, {2, 0}}));
  EXPECT_TRUE(hat({wm_qubra_ablaufbutton_blinken, {1, 1}}));
  // With dt in the program and no interval of its own, each step gives dt as video interval.
  EXPECT_TRUE(hat({wm_qubra_VideoIntervall, {2, 20}}));
  EXPECT_TRUE(hat({wm_qubra_getimportvalue, {3, 0}}));
  EXPECT_TRUE(hat({wm_qubra_InitCassy, {0, 0}}));
  EXPECT_TRUE(hat({wm_qubra_SetTriggerCassy, {2, 2500}}));
  EXPECT_TRUE(hat({wm_qubra_SetCassyValue, {0, 2}}));
  EXPECT_TRUE(hat({wm_qubra_GetCassyValue, {0, 2}}));
  EXPECT_TRUE(hat({wm_qubra_InitSeriellMaus, {2, 0}}));
  EXPECT_EQ(haupt.anzahl(wm_qubra_GetSeriellMausValue), 1);
}

TEST_F(Kernprogramm, OhneHauptfensterEndetDerKern) {
  Tqubraform form;
  const std::string fehler = bauen({"x = 1", "Ausgabe(x)"}, {"x"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  auto p = process::start(temp("kern.exe"), {"65000", "1", "1", "0", "0"});
  ASSERT_TRUE(p);
  EXPECT_EQ(p->wait(qubtest::scaledMs(20000)), 0);
}

TEST_F(Kernprogramm, StartwerteZurLaufzeitGelesen) {
  Tqubraform form;
  zeilenSchreiben(temp("var.dat"), {qubtest::startwertzeile("a", "2", "", "7"),
                                    qubtest::startwertzeile("b", "3", "", "")});
  const std::string fehler = bauen({"Startwerte", "Ausgabe(a, b)"}, {"a", "b"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  // Compiled in: a = 7, b = 3. Read at run time (flag 1): the values of var.dat as it is now.
  for (const auto& [flag, a, b] : {std::tuple{"0", 7.0, 3.0}, std::tuple{"1", 9.5, -4.0}}) {
    zeilenSchreiben(temp("var.dat"), {qubtest::startwertzeile("a", "2", "", "9.5"), "",
                                      qubtest::startwertzeile("b", "3", "-4", "")});
    ausgabewerte_ = std::make_unique<TAusgabeWerte>(true);
    Ausgabewerte = ausgabewerte_.get();
    kern_ = process::start(temp("kern.exe"), {std::to_string(form.Handle()), "1", "1", flag, "0"});
    ASSERT_TRUE(kern_);
    ASSERT_TRUE(endeAbwarten(form));
    const auto zeilen = werteZeilen(2);
    ASSERT_EQ(zeilen.size(), 1u) << flag;
    EXPECT_EQ(zeilen[0][1], a) << flag;
    EXPECT_EQ(zeilen[0][2], b) << flag;
  }
}

// Every part of the template ends up in one kern.pas that compiles: the fixed parts and the
// start-value functions (present with var.dat), in the template's order.
TEST_F(Kernprogramm, JederVorlagenteilWirdUebersetzt) {
  Tqubraform form;
  zeilenSchreiben(temp("var.dat"), {qubtest::startwertzeile("a", "2", "", "7")});
  const std::string fehler =
      bauen({"dt = 0.5", "Startwerte", "t = t + dt", "Ausgabe(a, t)"}, {"a", "t"}, {"t = 0"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  const Zeilen pas = zeilenLesen(temp("kern.pas")).value_or(Zeilen{});
  const Kernvorlage v;
  auto stelle = pas.begin();
  for (const Zeilen& teil : {v.vorDemAusgabesatz(), v.nachDemAusgabesatz(), v.bibliothek(),
                             v.methodenBisKern(), v.startwertFunktionen(), v.rest()}) {
    ASSERT_FALSE(teil.empty());
    stelle = std::search(stelle, pas.end(), teil.begin(), teil.end());
    ASSERT_NE(stelle, pas.end()) << teil.front();
    stelle += static_cast<std::ptrdiff_t>(teil.size());
  }
}

// The run clock (the runtime's Systemzeit) and the pacing of output steps: without a loop time
// the modes Original and Reproduktion pace each step while the run-control button is on, the
// speed factor of the command line counts only in Reproduktion, and Modell is not paced.
// The program starts when the run-control button is pressed.
TEST_F(Kernprogramm, TaktUndLaufuhr) {
  Tqubraform form;
  const std::string fehler = bauen({"repeat until ablauf_start", "for i = 1 to 8 do", "begin",
                                    "  z = Systemzeit", "  Ausgabe(z)", "end"},
                                   {"z"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  // The steps between the rows, in ms of the run clock (rows of equal time are not appended).
  auto schritte = [&](int modus, const std::string& faktor, int geschwindigkeit = 0) {
    starten(form, modus, faktor);
    EXPECT_TRUE(qubtest::waitFor([&] { return KernFenster != 0; }));
    if (geschwindigkeit != 0)
      msg::sendMessage(static_cast<msg::HWND>(KernFenster), wm_kerngeschwindigkeit, geschwindigkeit,
                       0);
    // The program waits for the run-control button.
    msg::sendMessage(static_cast<msg::HWND>(KernFenster), wm_kern_startknopf, 1, 0);
    EXPECT_TRUE(endeAbwarten(form));
    const auto z = werteZeilen(1);
    EXPECT_FALSE(z.empty());
    std::vector<double> d;
    for (std::size_t i = 1; i < z.size(); ++i) d.push_back(z[i][1] - z[i - 1][1]);
    return d;
  };
  // The mean of the last five steps: the pace, a lower bound.
  auto mittel = [](const std::vector<double>& d) {
    return d.size() < 5 ? 0.0 : std::accumulate(d.end() - 5, d.end(), 0.0) / 5.0;
  };
  // The shortest step: one step shorter than a pace shows that this pace is not applied (an
  // upper bound on every step would only measure how loaded the machine is). No step at all:
  // every row fell into one millisecond, so nothing was paced.
  auto kuerzester = [](const std::vector<double>& d) {
    return d.empty() ? 0.0 : *std::min_element(d.begin(), d.end());
  };
  EXPECT_GE(mittel(schritte(2, "4")), 39.0);
  const auto original = schritte(0, "4");
  EXPECT_GE(mittel(original), 9.0);
  EXPECT_LT(kuerzester(original), 40.0);  // the factor is for Reproduktion only
  // Modell is not paced, not even at a speed whose pace would be 100 ms.
  EXPECT_LT(kuerzester(schritte(1, "4", 10)), 99.0);
  // The speed track bar at 10: the factor becomes 1 / (10^1 / 100) = 10.
  EXPECT_GE(mittel(schritte(2, "1", 10)), 99.0);
}

TEST_F(Kernprogramm, PauseZaehltNichtZurLaufzeit) {
  Tqubraform form;
  const std::string fehler =
      bauen({"repeat", "  z = Systemzeit", "  Ausgabe(z)", "  schleifenzeit(0.005)", "until false"},
            {"z"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  starten(form, 0);
  ASSERT_TRUE(qubtest::waitFor([&] { return werteZeilen(1).size() >= 3; }));
  const auto kern = static_cast<msg::HWND>(KernFenster);
  msg::sendMessage(kern, wm_kernpause, 0, 0);
  qubtest::runEventsFor(qubtest::scaledMs(400));
  msg::sendMessage(kern, wm_kernpause, 0, 0);
  const std::size_t vorher = werteZeilen(1).size();
  ASSERT_TRUE(qubtest::waitFor([&] { return werteZeilen(1).size() >= vorher + 3; }));
  msg::sendMessage(kern, wm_fastterminateKern, 0, 0);
  const auto z = werteZeilen(1);
  double groessterSchritt = 0;
  for (std::size_t i = 1; i < z.size(); ++i)
    groessterSchritt = std::max(groessterSchritt, z[i][1] - z[i - 1][1]);
  EXPECT_LT(groessterSchritt, qubtest::scaledMs(300));
  // Every step keeps its loop time except the one the pause cut: its wait ended while the
  // clock stood still, so it may be as short as the pause came early.
  EXPECT_GE(z.back()[1] - z.front()[1], 5.0 * static_cast<double>(z.size() - 2) - 1);
}

// A core program whose main window is gone ends by itself at its next output step.
TEST_F(Kernprogramm, OhneHauptfensterEndetDerLaufendeKern) {
  Tqubraform form;
  const std::string fehler =
      bauen({"n = 0", "repeat", "  n = n + 1", "  Ausgabe(n)", "until false"}, {"n"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  auto haupt = std::make_unique<Testhauptfenster>();
  kern_ = process::start(temp("kern.exe"), {std::to_string(haupt->handle), "1", "1", "0", "0"});
  ASSERT_TRUE(kern_);
  ASSERT_TRUE(qubtest::waitFor([&] { return haupt->bloecke.size() >= 3; }));
  haupt.reset();
  // Served meanwhile: a send of the core program may still be on its way to the window.
  EXPECT_TRUE(qubtest::waitFor([&] { return !kern_->running(); }, 20000));
  EXPECT_EQ(kern_->wait(0), 0);
}

TEST_F(Kernprogramm, SchieberDesHauptfenstersOhneElementGibtNull) {
  Tqubraform form;
  const std::string fehler = bauen({"x = 5", "Ausgabe(x)", "x = Schieber(x)", "Ausgabe(x)"}, {"x"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  starten(form);
  ASSERT_TRUE(endeAbwarten(form)) << lesen(temp("kern.log"));
  const auto zeilen = werteZeilen(1);
  ASSERT_EQ(zeilen.size(), 2u);
  EXPECT_EQ(zeilen[0][1], 5.0);
  EXPECT_EQ(zeilen[1][1], 0.0);
}

// A run that never ends by itself: paused, stepped, resumed and stopped from the main side.
TEST_F(Kernprogramm, PauseEinzelschrittUndStop) {
  Tqubraform form;
  const std::string fehler =
      bauen({"n = 0", "repeat", "  n = n + 1", "  Ausgabe(n)", "until false"}, {"n"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  starten(form);
  auto zeilen = [&] { return werteZeilen(1).size(); };
  ASSERT_TRUE(qubtest::waitFor([&] { return zeilen() >= 5; })) << lesen(temp("kern.log"));
  const auto kern = static_cast<msg::HWND>(KernFenster);
  msg::sendMessage(kern, wm_kernpause, 0, 0);
  const std::size_t angehalten = zeilen();
  // Held: no further step arrives (at most the one that was under way).
  qubtest::runEventsFor(200);
  EXPECT_LE(zeilen(), angehalten + 1);
  const std::size_t vorher = zeilen();
  msg::sendMessage(kern, wm_kerneinzelschritt, 0, 0);
  ASSERT_TRUE(qubtest::waitFor([&] { return zeilen() == vorher + 1; }));
  qubtest::runEventsFor(100);
  EXPECT_EQ(zeilen(), vorher + 1);
  msg::sendMessage(kern, wm_kernpause, 0, 0);  // runs on
  ASSERT_TRUE(qubtest::waitFor([&] { return zeilen() > vorher + 10; }));
  // Stop: the core program ends the run with its end message from inside the stop message.
  msg::sendMessage(kern, wm_fastterminateKern, 0, 0);
  EXPECT_FALSE(form.KernLaeuft);
  EXPECT_EQ(KernFenster, 0u);
  ASSERT_TRUE(qubtest::waitFor([&] { return !kern_->running(); }));
  EXPECT_EQ(kern_->wait(0), 0);
  // The values are the counter 1, 2, 3, ... without a gap.
  const auto w = werteZeilen(1);
  for (std::size_t i = 0; i < w.size(); ++i) ASSERT_EQ(w[i][1], static_cast<double>(i + 1)) << i;
}

// A core program that loops without output serves no message; when it is killed, a request the
// main side is waiting on returns 0.
TEST_F(Kernprogramm, GetoeteterKernLaesstDieHauptseiteNichtWarten) {
  Tqubraform form;
  const std::string fehler =
      bauen({"n = 0", "Ausgabe(n)", "repeat", "  n = n + 1", "until false"}, {"n"});
  ASSERT_TRUE(fehler.empty()) << fehler;
  starten(form);
  ASSERT_TRUE(qubtest::waitFor([&] {
    return KernFenster != 0 && files::existsIgnoreCase(PfadValues) && Datenzeile[0] == Real48() &&
           form.KernLaeuft;
  }));
  const auto kern = static_cast<msg::HWND>(KernFenster);
  const pid_t pid = kern_->pid();
  std::thread toeten([pid] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(pid, SIGKILL);
  });
  QElapsedTimer uhr;
  uhr.start();
  EXPECT_EQ(msg::sendMessage(kern, wm_kernpause, 0, 0), 0);
  EXPECT_LT(uhr.elapsed(), qubtest::scaledMs(5000));
  toeten.join();
  EXPECT_EQ(kern_->wait(5000), 128 + SIGKILL);
  EXPECT_FALSE(msg::isWindow(kern));
}

TEST_F(Kernprogramm, LaufzeitfehlerZeigtSeineMeldungUndSchreibtDieSuche) {
  struct Fall {
    Zeilen programm;
    int code;
    std::string text;   // up to the address
    std::string rest;   // after it
    std::string zeile;  // of kern.pas
  } faelle[] = {
      {{"x = 1", "y = 0", "z = x / y", "Ausgabe(z)"},
       200,
       "Laufzeitfehler 200 (Division durch 0) an Adresse 1:",
       ".",
       "{P   3}z:=x/y;"},
      {{"i% = 0", "j% = 5 div i%", "Ausgabe(j)"},
       200,
       "Laufzeitfehler 200 (Division durch 0) an Adresse 1:",
       ".",
       "{P   2}j :=5 div i ;"},
      {{"x = 1e300", "z = x * x", "Ausgabe(z)"},
       205,
       "Laufzeitfehler 205 (Gleitkommaüberlauf) an Adresse 1:",
       ".\\n\\nEventuell die \"ungenaue Fehlerbehandlung\" unter\\nDatei -> QUBRA-Einstellungen "
       "einschalten.",
       "{P   2}z:=x*x;"},
  };
  Tqubraform form;
  const std::string log = qubtest::scratchDir() + "/boxes.log";
  for (const auto& f : faelle) {
    std::filesystem::remove(log);
    const std::string fehler = bauen(f.programm, {"z", "j"});
    ASSERT_TRUE(fehler.empty()) << fehler;
    starten(form);
    ASSERT_TRUE(endeAbwarten(form)) << lesen(temp("kern.log"));
    EXPECT_EQ(kern_->wait(0), f.code);
    // The box, logged by the helper program as "icon|caption|text|answer".
    const std::string box = lesen(log);
    const std::string kopf = "3|Fehler im Kernprogramm|" + f.text;
    ASSERT_EQ(box.rfind(kopf, 0), 0u) << box;
    const std::string ende = f.rest + "|1\n";
    ASSERT_GT(box.size(), kopf.size() + ende.size()) << box;
    ASSERT_EQ(box.substr(box.size() - ende.size()), ende) << box;
    const std::string adresse = box.substr(kopf.size(), box.size() - ende.size() - kopf.size());
    EXPECT_EQ(adresse.find_first_not_of("0123456789abcdef"), std::string::npos) << adresse;
    EXPECT_NE(adresse[0], '0');
    // The error search names the address for the compiler driver.
    const std::string such = lesen(temp("tpcsuch.bat"));
    EXPECT_EQ(such, "'" + Tempverzeichnis + "/tpcw.exe' /f1:" + adresse + " '" + Tempverzeichnis +
                        "/kern.pas' /q '>" + Tempverzeichnis + "/t.err'\n");
    // Its run has named the failing line of kern.pas, with the line marker of the program line.
    const auto bericht = zeilenLesen(temp("t.err")).value_or(Zeilen{});
    ASSERT_GE(bericht.size(), 3u) << qubtest::text(bericht);
    EXPECT_NE(bericht[1].find("Target address"), std::string::npos) << bericht[1];
    EXPECT_EQ(bericht[2], f.zeile);
  }
}

}  // namespace
}  // namespace qubra::coreprogram
