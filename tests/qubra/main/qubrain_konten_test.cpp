// Two teachers of a class run the real program from one shared program folder, each as its own
// account: each one's second starts hand their projects to that teacher's own program only.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/folderlock.h"
#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "qubra/project/projektsatz.h"
#include "tests/qubra/main/uebergabeschritte.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/support/lockholder.h"
#include "tests/support/testenv.h"

namespace files = platform::files;
namespace process = platform::process;

namespace {

constexpr uid_t kLehrerA = 2001, kLehrerB = 2003;
constexpr gid_t kKlasse = 3000;

// How the class folder came to be shared.
enum class Einrichtung {
  RootZuerst,    // root started the program there first, then gave the folder to the class
  LehrerAZuerst  // teacher A owns the folder and gave it to the class
};

const char* Name(Einrichtung e) {
  return e == Einrichtung::RootZuerst ? "set up by root first" : "set up by teacher A first";
}

::testing::AssertionResult Gehoert(const std::string& pfad, uid_t uid, gid_t gid, mode_t modus) {
  if (::chown(pfad.c_str(), uid, gid) != 0 || ::chmod(pfad.c_str(), modus) != 0)
    return ::testing::AssertionFailure() << "cannot give " << pfad;
  return ::testing::AssertionSuccess();
}

// A teacher of the class: its own private folder holds its projects, its Windows folder, its
// window station and the logs of the boxes of its program and of its second starts.
struct Lehrer {
  uid_t uid = 0;
  std::string heim;
  std::string projekt(const std::string& name) const { return heim + "/" + name + ".prv"; }
  std::string programmboxen() const { return heim + "/programm.log"; }
  std::string startboxen() const { return heim + "/starts.log"; }
};

using qubtest::AlleBeenden;

// A class's program folder with the real program, shared by two teachers. Every project opens
// with its model editor first, whose stand-in in the folder notes, for each project a program
// opens, the program's account and the project's name: which program opened which project, and
// how often.
class Klassenordner {
 public:
  explicit Klassenordner(Einrichtung einrichtung) {
    const std::string& basis = durchgang_.path();
    prog_ = basis + "/klasse";
    protokoll_ = basis + "/geoeffnet";
    ok_ = Einrichten(einrichtung);
  }

  bool ok() const { return ok_; }
  const std::string& prog() const { return prog_; }
  const Lehrer& a() const { return a_; }
  const Lehrer& b() const { return b_; }

  // A start of the program of the class folder as `l`, boxes logged into `boxen`.
  process::Process Starten(const Lehrer& l, const std::string& boxen,
                           const std::vector<std::string>& argumente) {
    const std::string u = std::to_string(l.uid);
    std::vector<std::string> args = {"--reuid=" + u,
                                     "--regid=" + u,
                                     "--groups=" + std::to_string(kKlasse),
                                     "--",
                                     "/usr/bin/env",
                                     "HOME=" + l.heim,
                                     "XDG_RUNTIME_DIR=" + l.heim + "/run",
                                     "QUBRA_WINDIR=" + l.heim + "/windows",
                                     "XDG_CONFIG_HOME=" + l.heim + "/.config",
                                     "XDG_CACHE_HOME=" + l.heim + "/.cache",
                                     "XDG_DATA_HOME=" + l.heim + "/.local/share",
                                     "QUB_UI_LOG=" + boxen,
                                     prog_ + "/qubra"};
    args.insert(args.end(), argumente.begin(), argumente.end());
    auto p = process::start("/usr/bin/setpriv", args);
    if (!p) {
      ADD_FAILURE() << "setpriv did not start";
      return process::Process();
    }
    return std::move(*p);
  }

  // The projects each account's programs opened so far, in the order they opened them.
  std::map<uid_t, std::vector<std::string>> Geoeffnet() const {
    std::map<uid_t, std::vector<std::string>> geoeffnet;
    std::istringstream zeilen(files::readFile(protokoll_).value_or(""));
    uid_t uid = 0;
    std::string name;
    while (zeilen >> uid >> name) geoeffnet[uid].push_back(name.substr(0, name.rfind('.')));
    return geoeffnet;
  }
  bool HatGeoeffnet(const Lehrer& l, const std::string& projekt) const {
    const auto g = Geoeffnet();
    const auto it = g.find(l.uid);
    return it != g.end() && std::count(it->second.begin(), it->second.end(), projekt) > 0;
  }

  // The teacher's program, started with its first project, once it has opened it and answered
  // a second start: its first activation is over and it is idle.
  ::testing::AssertionResult ProgrammStarten(const Lehrer& l, const std::string& erstes,
                                             std::vector<process::Process>& prozesse) {
    prozesse.push_back(Starten(l, l.programmboxen(), {l.projekt(erstes), "/S"}));
    if (!qubtest::waitFor([&] { return HatGeoeffnet(l, erstes); }, 20000))
      return ::testing::AssertionFailure() << l.uid << " did not open " << erstes;
    return Uebergeben(l, "", prozesse);
  }

  // A second start of the teacher for `projekt` (none when empty), until it ended with 0.
  ::testing::AssertionResult Uebergeben(const Lehrer& l, const std::string& projekt,
                                        std::vector<process::Process>& prozesse) {
    prozesse.push_back(Starten(l, l.startboxen(),
                               projekt.empty() ? std::vector<std::string>{}
                                               : std::vector<std::string>{l.projekt(projekt)}));
    return Beendet(prozesse.back(), projekt);
  }

  static ::testing::AssertionResult Beendet(process::Process& p, const std::string& was) {
    if (!qubtest::waitFor([&] { return !p.running(); }, 30000))
      return ::testing::AssertionFailure() << "the start for \"" << was << "\" did not end";
    const auto status = p.wait(0);
    if (status != 0)
      return ::testing::AssertionFailure()
             << "the start for \"" << was << "\" ended with " << status.value_or(-1);
    return ::testing::AssertionSuccess();
  }

  // Whether some key of the settings file holds `projekt` now.
  bool ImSchluessel(const std::string& projekt) const {
    return files::readFile(prog_ + "/QUBRA.INI").value_or("").find("=" + projekt + "\r\n") !=
           std::string::npos;
  }

 private:
  bool Einrichten(Einrichtung einrichtung) {
    if (durchgang_.path().empty()) return false;
    if (::mkdir(prog_.c_str(), 0755) != 0) return false;
    for (const char* datei : {"qubra", "qubmess.dll", "qubmath.dll"}) {
      std::error_code ec;
      std::filesystem::copy_file(qubtest::binDir() + "/" + datei, prog_ + "/" + datei, ec);
      if (ec || ::chmod((prog_ + "/" + datei).c_str(), 0755) != 0) return false;
    }
    // The model editor's stand-in: one line per project opened, appended in one write.
    qubtest::writeFile(
        prog_ + "/wirkon",
        "#!/bin/sh\nzeile=\"$(id -u) ${1##*/}\"\necho \"$zeile\" >> '" + protokoll_ + "'\n");
    qubtest::writeFile(protokoll_, "");
    if (::chmod((prog_ + "/wirkon").c_str(), 0755) != 0 || ::chmod(protokoll_.c_str(), 0666) != 0)
      return false;
    const std::string ini = prog_ + "/QUBRA.INI";
    qubtest::writeFile(ini, "[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
    if (einrichtung == Einrichtung::RootZuerst) {
      // Root's settings and lock file, then the folder given to the class.
      { const files::FolderLock erste(prog_); }
      if (!Gehoert(prog_, 0, kKlasse, 02775)) return false;
    } else if (!Gehoert(ini, kLehrerA, kKlasse, 0664) ||
               !Gehoert(prog_, kLehrerA, kKlasse, 02775)) {
      return false;
    }
    return LehrerEinrichten(a_, kLehrerA) && LehrerEinrichten(b_, kLehrerB);
  }

  bool LehrerEinrichten(Lehrer& l, uid_t uid) {
    l.uid = uid;
    l.heim = durchgang_.path() + "/heim" + std::to_string(uid);
    for (const std::string& ordner : {l.heim, l.heim + "/run", l.heim + "/windows"})
      if (::mkdir(ordner.c_str(), 0700) != 0 || !Gehoert(ordner, uid, uid, 0700)) return false;
    qubtest::Projektbau bau;
    bau.einstellungen.U8(qubra::einstellung::MitWirkungsgefuege, 1);
    bau.einstellungen.U8(qubra::einstellung::WasZuerstLaden, 1);
    const std::string inhalt = bau.bauen();
    const char kennung = uid == kLehrerA ? 'a' : 'b';
    for (int n = 0; n <= 9; ++n) {
      const std::string projekt = l.projekt(std::string(1, kennung) + std::to_string(n));
      qubtest::writeFile(projekt, inhalt);
      if (!Gehoert(projekt, uid, uid, 0600)) return false;
    }
    return true;
  }

  qubtest::PassableFolder durchgang_;
  std::string prog_, protokoll_;
  Lehrer a_, b_;
  bool ok_ = false;
};

using Liste = std::vector<std::string>;

// What one account's programs opened.
Liste Von(const std::map<uid_t, Liste>& geoeffnet, const Lehrer& l) {
  const auto it = geoeffnet.find(l.uid);
  return it == geoeffnet.end() ? Liste{} : it->second;
}

// No start gave a box, and every hand-over key of the folder is free.
void OhneBoxUndFrei(const Klassenordner& k) {
  for (const Lehrer* l : {&k.a(), &k.b()})
    EXPECT_EQ(files::readFile(l->startboxen()).value_or(""), "") << l->uid;
  std::istringstream ini(files::readFile(k.prog() + "/QUBRA.INI").value_or(""));
  std::string zeile;
  while (std::getline(ini, zeile)) {
    if (zeile.rfind("Zu ladendes Projekt", 0) == 0) {
      EXPECT_EQ(zeile.substr(zeile.find('=')), "=N/A\r") << zeile;
    }
  }
}

::testing::AssertionResult Ende(process::Process& programm) {
  if (::kill(programm.pid(), SIGTERM) != 0) return ::testing::AssertionFailure() << "gone";
  if (programm.wait(qubtest::scaledMs(10000)) != 0)
    return ::testing::AssertionFailure() << "did not end with 0";
  return ::testing::AssertionSuccess();
}

enum class Tat { Uebergabe, Erststart, Schliessen };

// One teacher's second start is held between its key and its message (its program is stopped)
// while the other teacher hands a project over, makes a first start or closes its program: the
// held project opens in its teacher's program once, and the other teacher's projects only in
// that one's. Both the folder's owner and another account are held and act.
TEST(QubraProgram, AHandOverOfOneTeacherOutlastsWhatAnotherTeacherDoesMeanwhile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts as other accounts";
  const struct Fall {
    const char* was;
    Einrichtung einrichtung;
    bool aGehalten;  // teacher A's start is held, teacher B acts; else the other way round
    Tat tat;
  } faelle[] = {
      {"another teacher hands over", Einrichtung::RootZuerst, true, Tat::Uebergabe},
      {"the folder's owner hands over", Einrichtung::LehrerAZuerst, false, Tat::Uebergabe},
      {"another teacher's first start", Einrichtung::LehrerAZuerst, true, Tat::Erststart},
      {"the folder's owner's first start", Einrichtung::LehrerAZuerst, false, Tat::Erststart},
      {"another teacher's program closes", Einrichtung::RootZuerst, true, Tat::Schliessen},
      {"the folder's owner's program closes", Einrichtung::LehrerAZuerst, false, Tat::Schliessen},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.was) + ", " + Name(f.einrichtung));
    Klassenordner k(f.einrichtung);
    ASSERT_TRUE(k.ok());
    const Lehrer& gehalten = f.aGehalten ? k.a() : k.b();
    const Lehrer& anderer = f.aGehalten ? k.b() : k.a();
    const std::string g = f.aGehalten ? "a" : "b", o = f.aGehalten ? "b" : "a";
    std::vector<process::Process> prozesse;
    AlleBeenden beenden{prozesse};
    ASSERT_TRUE(k.ProgrammStarten(gehalten, g + "0", prozesse));
    const pid_t gehaltenesProgramm = prozesse.front().pid();
    std::size_t andererProgramm = 0;
    if (f.tat != Tat::Erststart) {
      andererProgramm = prozesse.size();
      ASSERT_TRUE(k.ProgrammStarten(anderer, o + "0", prozesse));
    }

    // The held start has written its key; its message waits for the stopped program.
    ASSERT_TRUE(qubtest::anhalten(gehaltenesProgramm));
    prozesse.push_back(k.Starten(gehalten, gehalten.startboxen(), {gehalten.projekt(g + "1")}));
    const std::size_t gehaltenerStart = prozesse.size() - 1;
    ASSERT_TRUE(qubtest::waitFor([&] { return k.ImSchluessel(gehalten.projekt(g + "1")); }, 20000));

    Liste andereErwartet = {o + "0"};
    switch (f.tat) {
      case Tat::Uebergabe:
        ASSERT_TRUE(k.Uebergeben(anderer, o + "1", prozesse));
        ASSERT_TRUE(qubtest::waitFor([&] { return k.HatGeoeffnet(anderer, o + "1"); }, 20000));
        andereErwartet.push_back(o + "1");
        break;
      case Tat::Erststart:
        andererProgramm = prozesse.size();
        ASSERT_TRUE(k.ProgrammStarten(anderer, o + "0", prozesse));
        break;
      case Tat::Schliessen:
        ASSERT_TRUE(Ende(prozesse[andererProgramm]));
        break;
    }

    ASSERT_EQ(::kill(gehaltenesProgramm, SIGCONT), 0);
    ASSERT_TRUE(Klassenordner::Beendet(prozesse[gehaltenerStart], g + "1"));
    EXPECT_TRUE(qubtest::waitFor([&] { return k.HatGeoeffnet(gehalten, g + "1"); }, 20000))
        << files::readFile(k.prog() + "/QUBRA.INI").value_or("");
    // A last hand-over of each running program: what it opens after it is over.
    ASSERT_TRUE(k.Uebergeben(gehalten, g + "9", prozesse));
    ASSERT_TRUE(qubtest::waitFor([&] { return k.HatGeoeffnet(gehalten, g + "9"); }, 20000));
    if (f.tat != Tat::Schliessen) {
      ASSERT_TRUE(k.Uebergeben(anderer, o + "9", prozesse));
      ASSERT_TRUE(qubtest::waitFor([&] { return k.HatGeoeffnet(anderer, o + "9"); }, 20000));
      andereErwartet.push_back(o + "9");
    }
    const auto geoeffnet = k.Geoeffnet();
    EXPECT_EQ(Von(geoeffnet, gehalten), (Liste{g + "0", g + "1", g + "9"}));
    EXPECT_EQ(Von(geoeffnet, anderer), andereErwartet);
    OhneBoxUndFrei(k);
    EXPECT_TRUE(Ende(prozesse.front()));
    if (f.tat != Tat::Schliessen) {
      EXPECT_TRUE(Ende(prozesse[andererProgramm]));
    }
  }
}

// Teacher A makes several second starts quickly while teacher B hands its own projects over:
// every project opens exactly once, in its own teacher's program.
TEST(QubraProgram, TwoTeachersHandingOverAtOnceEachOpenTheirOwnProjectsOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts as other accounts";
  for (const Einrichtung einrichtung : {Einrichtung::RootZuerst, Einrichtung::LehrerAZuerst}) {
    SCOPED_TRACE(Name(einrichtung));
    Klassenordner k(einrichtung);
    ASSERT_TRUE(k.ok());
    std::vector<process::Process> prozesse;
    AlleBeenden beenden{prozesse};
    const std::size_t programmA = prozesse.size();
    ASSERT_TRUE(k.ProgrammStarten(k.a(), "a0", prozesse));
    const std::size_t programmB = prozesse.size();
    ASSERT_TRUE(k.ProgrammStarten(k.b(), "b0", prozesse));

    // One after the other without waiting, B's among A's.
    const std::vector<std::pair<const Lehrer*, std::string>> folge = {
        {&k.a(), "a1"}, {&k.b(), "b1"}, {&k.a(), "a2"}, {&k.a(), "a3"}, {&k.b(), "b2"},
        {&k.a(), "a4"}, {&k.a(), "a5"}, {&k.b(), "b3"}, {&k.a(), "a6"}};
    const std::size_t erster = prozesse.size();
    for (const auto& [l, projekt] : folge)
      prozesse.push_back(k.Starten(*l, l->startboxen(), {l->projekt(projekt)}));
    for (std::size_t i = 0; i < folge.size(); ++i)
      EXPECT_TRUE(Klassenordner::Beendet(prozesse[erster + i], folge[i].second));
    for (const auto& schritt : folge)
      EXPECT_TRUE(
          qubtest::waitFor([&] { return k.HatGeoeffnet(*schritt.first, schritt.second); }, 20000))
          << schritt.second << " in " << schritt.first->uid;
    // A last hand-over of each: what it opens after it is over.
    for (const Lehrer* l : {&k.a(), &k.b()}) {
      const std::string letztes = l == &k.a() ? "a9" : "b9";
      ASSERT_TRUE(k.Uebergeben(*l, letztes, prozesse));
      ASSERT_TRUE(qubtest::waitFor([&] { return k.HatGeoeffnet(*l, letztes); }, 20000));
    }
    const auto geoeffnet = k.Geoeffnet();
    // Each teacher's in the order its starts took their turns, which need not be the order they
    // were made in.
    for (const auto& [l, erwartet] : {std::pair{&k.a(), Liste{"a1", "a2", "a3", "a4", "a5", "a6"}},
                                      std::pair{&k.b(), Liste{"b1", "b2", "b3"}}}) {
      Liste von = Von(geoeffnet, *l);
      ASSERT_EQ(von.size(), erwartet.size() + 2) << l->uid;
      EXPECT_EQ(von.front(), erwartet.front().substr(0, 1) + "0");
      EXPECT_EQ(von.back(), erwartet.front().substr(0, 1) + "9");
      Liste mitte(von.begin() + 1, von.end() - 1);
      std::sort(mitte.begin(), mitte.end());
      EXPECT_EQ(mitte, erwartet) << l->uid;
    }
    OhneBoxUndFrei(k);
    EXPECT_TRUE(Ende(prozesse[programmA]));
    EXPECT_TRUE(Ende(prozesse[programmB]));
  }
}

}  // namespace
