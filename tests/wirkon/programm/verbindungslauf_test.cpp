// The link in the real programs: wirkon headless against a test window of qubra's class, and
// wirkon with the real qubra. Menu items are chosen through the menu test seam.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/types.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/menutest.h"
#include "tests/support/lockholder.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/programm/wirkonprozess.h"

namespace {

namespace msg = platform::messages;
namespace files = platform::files;

constexpr msg::UINT k1124 = msg::WM_USER + 100;
constexpr msg::UINT k1125 = msg::WM_USER + 101;
constexpr msg::UINT k1126 = msg::WM_USER + 102;
const std::string kWarnung = "Es läuft keine Instanz von QUBRA!";

std::string Austausch() { return std::string(std::getenv("QUBRA_WINDIR")) + "/QUBTemp/"; }

int Anzahl(const std::string& text, const std::string& teil) {
  int n = 0;
  for (auto p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
  return n;
}

ino_t Inode(const std::string& pfad) {
  struct stat st {};
  return ::stat(pfad.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The lines of a text with CR LF.
std::vector<std::string> Zeilen(const std::string& text) {
  std::vector<std::string> z;
  for (std::size_t a = 0, e; (e = text.find("\r\n", a)) != std::string::npos; a = e + 2)
    z.push_back(text.substr(a, e - a));
  return z;
}

int Warnungen() {
  return Anzahl(files::readFile(std::getenv("QUB_UI_LOG")).value_or(""), kWarnung);
}

// The state letter and parent of a process from /proc/<pid>/stat ('Z' a zombie); state 0 when
// the process is gone.
struct Prozesszustand {
  char zustand = 0;
  pid_t eltern = 0;
};
Prozesszustand Zustand(pid_t pid) {
  const auto stat = files::readFile("/proc/" + std::to_string(pid) + "/stat");
  const auto ende = stat ? stat->rfind(") ") : std::string::npos;
  if (ende == std::string::npos) return {};
  Prozesszustand z;
  z.zustand = (*stat)[ende + 2];
  z.eltern = static_cast<pid_t>(std::atol(stat->c_str() + ende + 4));
  return z;
}

// The children of a process.
std::vector<pid_t> Kinder(pid_t eltern) {
  std::vector<pid_t> kinder;
  for (const auto& e : std::filesystem::directory_iterator("/proc")) {
    const std::string name = e.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (Zustand(pid).eltern == eltern) kinder.push_back(pid);
  }
  return kinder;
}

// A program folder with wirkon, and with qubra and its libraries too.
std::string Programmordner(bool mitQubra) {
  std::vector<std::string> programme = {"wirkon", "wirkon.png"};
  if (mitQubra) programme.insert(programme.end(), {"qubra", "qubmess.dll", "qubmath.dll"});
  return qubtest::makeProgramFolder("prog", programme);
}

// A window of qubra's class in the test process that records what it is sent.
struct Testqubra {
  msg::HWND handle = 0;
  std::vector<std::pair<msg::UINT, msg::WPARAM>> nachrichten;
  Testqubra() {
    handle = msg::createWindow("Tqubraform", "QUBRA",
                               [this](msg::HWND, msg::UINT m, msg::WPARAM w, msg::LPARAM) {
                                 if (m >= k1124 && m <= k1126) nachrichten.emplace_back(m, w);
                                 return 0;
                               });
  }
  ~Testqubra() { Weg(); }
  void Weg() {
    if (handle) msg::destroyWindow(handle);
    handle = 0;
  }
  int Anzahl(msg::UINT m) const {
    int n = 0;
    for (const auto& [nr, w] : nachrichten) n += nr == m;
    return n;
  }
};

// wirkon from a program folder, with "&Erzeugen und Transfer" and its end.
struct Wirkon : qubtest::Wirkonprozess {
  explicit Wirkon(const std::string& ordner) : Wirkonprozess(ordner + "/wirkon") {}
  // A generation command, done once Var.tmp was written anew.
  void F9(const std::string& titel = "&Erzeugen und Transfer") {
    const auto inode = [] { return Inode(Austausch() + "Var.tmp"); };
    const auto vorher = inode();
    Menue(titel);
    EXPECT_TRUE(qubtest::waitFor([&] { return inode() != vorher && inode() != 0; }));
    // The command is under way; a message that the frame answers from its loop comes back when
    // it is over (a box included).
    msg::sendMessage(rahmen, 0, 0, 0);
  }
};

// The real qubra from a program folder, once its main window is there.
struct Echtesqubra {
  std::optional<platform::process::Process> prozess;
  msg::HWND hauptfenster = 0;
  explicit Echtesqubra(const std::string& ordner) {
    platform::process::StartOptions o;
    o.outputFile = qubtest::scratchDir() + "/qubra.txt";
    prozess = platform::process::start(ordner + "/qubra", {"/S"}, o);
    EXPECT_TRUE(prozess);
    EXPECT_TRUE(qubtest::waitFor([&] {
      hauptfenster = msg::findWindow("Tqubraform");
      return hauptfenster != 0;
    }));
  }
};

class Verbindungslauf : public ::testing::Test {
 protected:
  void SetUp() override { msg::attachToQtEventLoop(); }
};

TEST_F(Verbindungslauf, QubraPresentAtTheStartThenMenuEnd) {
  Testqubra qubra;
  Wirkon w(Programmordner(false));
  ASSERT_TRUE(qubtest::waitFor([&] { return qubra.Anzahl(k1126) == 1; }));
  EXPECT_EQ(qubra.nachrichten[0], std::make_pair(k1126, msg::WPARAM(w.rahmen)));
  // qubra announcing itself twice with its one handle: no second registration.
  msg::sendMessage(w.rahmen, k1125, qubra.handle, 0);
  msg::sendMessage(w.rahmen, k1125, qubra.handle, 0);
  qubtest::runEventsFor(1500);  // the finder ticks in between
  EXPECT_EQ(qubra.Anzahl(k1126), 1);
  // "&Beenden": signed off before the program ends.
  w.Menue("&Beenden");
  EXPECT_EQ(w.Ende(), 0);
  EXPECT_EQ(qubra.nachrichten.back(), std::make_pair(k1126, msg::WPARAM(0)));
}

TEST_F(Verbindungslauf, QubraStartedLaterThenPostedClose) {
  Wirkon w(Programmordner(false));
  Testqubra qubra;
  ASSERT_TRUE(qubtest::waitFor([&] { return qubra.Anzahl(k1126) == 1; }, 5000));
  qubtest::runEventsFor(1500);
  EXPECT_EQ(qubra.Anzahl(k1126), 1);
  ASSERT_TRUE(msg::postMessage(w.rahmen, msg::WM_CLOSE, 0, 0));
  EXPECT_TRUE(qubtest::waitFor([&] { return qubra.Anzahl(k1126) == 2; }));
  EXPECT_EQ(qubra.nachrichten.back(), std::make_pair(k1126, msg::WPARAM(0)));
  EXPECT_EQ(w.Ende(), 0);
}

TEST_F(Verbindungslauf, AQubraGoneSilentlyMakesTheNextTransferWarn) {
  Testqubra qubra;
  Wirkon w(Programmordner(false));
  ASSERT_TRUE(qubtest::waitFor([&] { return qubra.Anzahl(k1126) == 1; }));
  w.F9();
  EXPECT_TRUE(qubtest::waitFor([&] { return qubra.Anzahl(k1124) == 1; }));
  EXPECT_EQ(Warnungen(), 0);
  qubra.Weg();
  w.F9();
  EXPECT_EQ(Warnungen(), 1);
  ::kill(w.prozess->pid(), SIGTERM);
  EXPECT_EQ(w.Ende(), 0);
}

// Both programs: the files reach qubra's temp folder; qubra closed, F9 warns; "Aufruf ..."
// starts qubra, and then F9 warns no more.
TEST_F(Verbindungslauf, WithTheRealQubra) {
  const std::string ordner = Programmordner(true);
  Echtesqubra echt(ordner);
  auto& qubra = echt.prozess;
  const msg::HWND hauptfenster = echt.hauptfenster;
  ASSERT_NE(hauptfenster, 0);
  // The first activation left an empty var.dat; the take-over puts a new one in its place.
  ASSERT_TRUE(qubtest::waitFor([] { return Inode(Austausch() + "var.dat") != 0; }));
  const ino_t varVorher = Inode(Austausch() + "var.dat");
  Wirkon w(ordner);
  w.F9();
  for (const char* n : {"Wirkon.txt", "projekt_.bmp", "Var.tmp"})
    EXPECT_TRUE(files::existsIgnoreCase(Austausch() + n)) << n;
  EXPECT_EQ(Warnungen(), 0);
  // qubra took the program over while the transfer waited: the text, the start values, the
  // previous program, and the diagram under the name of the (absent) project.
  const auto programm = files::readFile(Austausch() + "Wirkon.txt");
  ASSERT_TRUE(programm);
  // While wirkon waits for qubra's answer it serves the test's messages: wait for the last step,
  // the diagram copied to ".wkn" and "projekt_.wkn" removed after it.
  EXPECT_TRUE(qubtest::waitFor([] {
    return files::existsIgnoreCase(Austausch() + ".wkn") &&
           !files::existsIgnoreCase(Austausch() + "projekt_.wkn");
  }));
  EXPECT_EQ(files::readFile(Austausch() + "temp.pkp"), programm);
  EXPECT_NE(Inode(Austausch() + "var.dat"), varVorher);
  // One 200-column line of var.dat per start value of Var.tmp, under the value's name.
  const auto startwerte = Zeilen(files::readFile(Austausch() + "Var.tmp").value_or(""));
  const auto var = Zeilen(files::readFile(Austausch() + "var.dat").value_or(""));
  ASSERT_FALSE(startwerte.empty());
  ASSERT_EQ(var.size(), startwerte.size());
  for (std::size_t i = 0; i < var.size(); ++i) {
    std::string name = startwerte[i].substr(0, startwerte[i].find("||"));
    name.resize(40, ' ');
    EXPECT_EQ(var[i].size(), 200u) << var[i];
    EXPECT_EQ(var[i].substr(0, 40), name);
  }
  EXPECT_TRUE(files::existsIgnoreCase(Austausch() + "kern.alt"));

  ASSERT_TRUE(msg::postMessage(hauptfenster, msg::WM_CLOSE, 0, 0));
  EXPECT_EQ(qubra->wait(qubtest::scaledMs(20000)), 0);
  w.F9();
  EXPECT_EQ(Warnungen(), 1);

  // No qubra: the call warns and starts "qubra /wirkon" from the program folder.
  w.F9("Aufruf QUBRA-Projekt und Erzeugen etc.");
  EXPECT_EQ(Warnungen(), 2);
  msg::HWND neu = 0;
  ASSERT_TRUE(qubtest::waitFor([&] {
    neu = msg::findWindow("Tqubraform");
    return neu != 0;
  }));
  // Started with "/wirkon", qubra takes the waiting program over at its start.
  EXPECT_TRUE(qubtest::waitFor([&] {
    return files::readFile(Austausch() + "temp.pkp") == files::readFile(Austausch() + "Wirkon.txt");
  }));
  // Within a finder tick wirkon knows it; a transfer then no longer warns.
  int versuche = 0;
  EXPECT_TRUE(qubtest::waitFor([&] {
    ++versuche;
    const int vorher = Warnungen();
    w.F9();
    return Warnungen() == vorher;
  }));
  EXPECT_LE(versuche, 5);
  msg::postMessage(neu, msg::WM_CLOSE, 0, 0);
  EXPECT_TRUE(qubtest::waitFor([&] { return msg::findWindow("Tqubraform") == 0; }));
  ::kill(w.prozess->pid(), SIGTERM);
  EXPECT_EQ(w.Ende(), 0);
}

// An exchange folder set in wirkon.ini that leads through another user's folder: wirkon writes
// nothing there, not even after the other user re-points a link, and the hand-over goes through
// qubra's temp folder, where the real qubra takes the program over.
TEST_F(Verbindungslauf, AnExchangeFolderThroughAnotherUsersFolderIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make folders of another user";
  namespace fs = std::filesystem;
  const std::string ordner = Programmordner(true);
  const std::string fremd = qubtest::makeTempDir("fremd"), eigen = qubtest::makeTempDir("eigen");
  const std::string innen = fremd + "/innen", ziel = eigen + "/ziel";
  fs::create_directories(innen);
  fs::create_directories(ziel);
  fs::create_directory_symlink(innen, eigen + "/hinein");
  fs::create_directory_symlink(ziel, fremd + "/umgelenkt");
  ASSERT_EQ(::chmod(fremd.c_str(), 0755), 0);
  ASSERT_EQ(::chown(fremd.c_str(), 65534, 65534), 0);
  struct Fall {
    const char* was;
    std::string eingestellt;
    std::function<void()> nachDemStart;
  } faelle[] = {
      {"a folder of the user in another user's folder", innen + "/", nullptr},
      {"a link of the user into another user's folder", eigen + "/hinein/", nullptr},
      {"a link in another user's folder, re-pointed after the start", fremd + "/umgelenkt/",
       [&] {
         fs::remove(fremd + "/umgelenkt");
         fs::create_directory_symlink(innen, fremd + "/umgelenkt");
       }},
  };
  Echtesqubra echt(ordner);
  ASSERT_NE(echt.hauptfenster, 0);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    qubtest::writeFile(ordner + "/wirkon.ini", "[Pref]\r\nQUBRA_Temp=" + f.eingestellt + "\r\n");
    Wirkon w(ordner);
    // Its settings are read before its loop answers.
    msg::sendMessage(w.rahmen, 0, 0, 0);
    if (f.nachDemStart) f.nachDemStart();
    w.F9();
    // qubra took it over: its text in the temp folder, the diagram copied and removed.
    EXPECT_TRUE(qubtest::waitFor([] {
      return files::existsIgnoreCase(Austausch() + ".wkn") &&
             !files::existsIgnoreCase(Austausch() + "projekt_.wkn");
    }));
    EXPECT_EQ(files::readFile(Austausch() + "temp.pkp"),
              files::readFile(Austausch() + "Wirkon.txt"));
    EXPECT_TRUE(fs::is_empty(innen));
    EXPECT_TRUE(fs::is_empty(ziel));
    ::kill(w.prozess->pid(), SIGTERM);
    EXPECT_EQ(w.Ende(), 0);
    fs::remove(Austausch() + ".wkn");
  }
  ASSERT_TRUE(msg::postMessage(echt.hauptfenster, msg::WM_CLOSE, 0, 0));
  EXPECT_EQ(echt.prozess->wait(qubtest::scaledMs(20000)), 0);
}

// A teacher's part of the case below, run by it as that teacher: qubra and wirkon from the class
// folder; the transfer reaches the teacher's own temp folder, where the teacher's qubra takes it
// over, without a box.
TEST_F(Verbindungslauf, ATeachersTransferInAClassFolder) {
  const char* klasse = std::getenv("QUB_KLASSENORDNER");
  if (!klasse) GTEST_SKIP() << "run by InAClassFolderRootTriedFirstEachTeacherReachesTheirQubra";
  Echtesqubra echt(klasse);
  ASSERT_NE(echt.hauptfenster, 0);
  Wirkon w(klasse);
  msg::sendMessage(w.rahmen, 0, 0, 0);
  w.F9();
  EXPECT_TRUE(qubtest::waitFor([] {
    return files::existsIgnoreCase(Austausch() + ".wkn") &&
           !files::existsIgnoreCase(Austausch() + "projekt_.wkn");
  }));
  EXPECT_EQ(files::readFile(Austausch() + "temp.pkp"), files::readFile(Austausch() + "Wirkon.txt"));
  const std::string boxen = files::readFile(std::getenv("QUB_UI_LOG")).value_or("");
  EXPECT_EQ(Anzahl(boxen, "kann nicht"), 0) << boxen;
  w.Menue("&Beenden");
  EXPECT_EQ(w.Ende(), 0);
  ASSERT_TRUE(msg::postMessage(echt.hauptfenster, msg::WM_CLOSE, 0, 0));
  EXPECT_EQ(echt.prozess->wait(qubtest::scaledMs(20000)), 0);
}

// A class folder that root tried first (qubra and wirkon once, then the folder given to the
// class's group): root's wirkon.ini names root's temp folder, which no teacher may reach. Each
// teacher's transfer goes through that teacher's own temp folder to the teacher's own qubra; the
// configured folder stays as root left it.
TEST_F(Verbindungslauf, InAClassFolderRootTriedFirstEachTeacherReachesTheirQubra) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts as other accounts";
  namespace fs = std::filesystem;
  constexpr gid_t kKlasse = 3000;
  const qubtest::PassableFolder durchgang;
  const std::string klasse = durchgang.path() + "/klasse";
  ASSERT_TRUE(fs::create_directory(klasse));
  ASSERT_EQ(::chmod(klasse.c_str(), 0755), 0);
  // Copies: the group given to the class must not reach the build's own files.
  for (const char* p : {"wirkon", "wirkon.png", "qubra", "qubmess.dll", "qubmath.dll"})
    ASSERT_TRUE(fs::copy_file(qubtest::binDir() + "/" + p, klasse + "/" + p)) << p;
  {
    Echtesqubra echt(klasse);
    ASSERT_NE(echt.hauptfenster, 0);
    ASSERT_TRUE(msg::postMessage(echt.hauptfenster, msg::WM_CLOSE, 0, 0));
    ASSERT_EQ(echt.prozess->wait(qubtest::scaledMs(20000)), 0);
    Wirkon w(klasse);
    w.Menue("&Beenden");
    ASSERT_EQ(w.Ende(), 0);
  }
  const std::string gespeichert = "QUBRA_Temp=" + Austausch() + "\r\n";
  ASSERT_EQ(Anzahl(files::readFile(klasse + "/wirkon.ini").value_or(""), gespeichert), 1);
  for (const auto& e : fs::recursive_directory_iterator(klasse))
    ASSERT_EQ(::lchown(e.path().c_str(), -1, kKlasse), 0) << e.path();
  ASSERT_EQ(::chown(klasse.c_str(), -1, kKlasse), 0);
  ASSERT_EQ(::chmod(klasse.c_str(), 02775), 0);

  const std::string selbst = fs::read_symlink("/proc/self/exe").string();
  const qubtest::EnvSetting ordner("QUB_KLASSENORDNER", klasse);
  for (const char* lehrer : {"2001", "2003"}) {
    SCOPED_TRACE(lehrer);
    platform::process::StartOptions o;
    o.outputFile = qubtest::scratchDir() + "/lehrer" + lehrer + ".txt";
    o.workDir = klasse;
    auto teil = platform::process::start(
        "/usr/bin/setpriv",
        {"--reuid=" + std::string(lehrer), "--regid=3000", "--groups=3000", "--", selbst,
         "--gtest_filter=Verbindungslauf.ATeachersTransferInAClassFolder"},
        o);
    ASSERT_TRUE(teil);
    const auto ende = teil->wait(qubtest::scaledMs(120000));
    if (!ende) teil->kill();
    const std::string ausgabe = files::readFile(o.outputFile).value_or("");
    EXPECT_EQ(ende, 0) << ausgabe;
    EXPECT_EQ(Anzahl(ausgabe, "[       OK ] Verbindungslauf.ATeachersTransferInAClassFolder"), 1)
        << ausgabe;
  }
  EXPECT_EQ(Anzahl(files::readFile(klasse + "/wirkon.ini").value_or(""), gespeichert), 1);
}

// "&Wirkon laden" in qubra starts wirkon from the program folder and waits until it registered;
// wirkon closed by a posted WM_CLOSE signs off and ends, and qubra reaps it: no zombie stays.
TEST_F(Verbindungslauf, QubraStartsWirkon) {
  const std::string ordner = Programmordner(true);
  Echtesqubra echt(ordner);
  auto& qubra = echt.prozess;
  const msg::HWND hauptfenster = echt.hauptfenster;
  ASSERT_NE(hauptfenster, 0);
  const msg::UINT laden =
      msg::registerWindowMessage(platform::ui::menuTestMessageName("&Wirkon laden"));
  // The second time after the sign-off: with wirkon in the program folder the item stays usable.
  for (int mal = 1; mal <= 2; ++mal) {
    SCOPED_TRACE(mal);
    ASSERT_TRUE(qubtest::waitFor([&] { return msg::sendMessage(hauptfenster, laden, 0, 0) == 1; }));
    msg::HWND rahmen = 0;
    ASSERT_TRUE(qubtest::waitFor([&] {
      rahmen = msg::findWindow("THauptfenster");
      return rahmen != 0;
    }));
    // qubra's wait ends with the registration; a message that its loop answers comes back then.
    msg::sendMessage(hauptfenster, 0, 0, 0);
    const std::vector<pid_t> kinder = Kinder(qubra->pid());
    ASSERT_EQ(kinder.size(), 1u);
    ASSERT_TRUE(msg::postMessage(rahmen, msg::WM_CLOSE, 0, 0));
    EXPECT_TRUE(qubtest::waitFor([&] { return msg::findWindow("THauptfenster") == 0; }));
    EXPECT_TRUE(qubtest::waitFor([&] { return Zustand(kinder[0]).zustand == 0; }))
        << "state " << Zustand(kinder[0]).zustand;
  }
  ASSERT_TRUE(msg::postMessage(hauptfenster, msg::WM_CLOSE, 0, 0));
  EXPECT_EQ(qubra->wait(qubtest::scaledMs(20000)), 0);
  EXPECT_EQ(Anzahl(files::readFile(std::getenv("QUB_UI_LOG")).value_or(""), "konnte nicht"), 0);
}

// A registration that comes from an editor which has ended since (killed, no sign-off): qubra
// answers it into the void, stays responsive, and closes without hanging on it.
TEST_F(Verbindungslauf, ARegistrationFromAnEndedEditor) {
  const std::string ordner = Programmordner(true);
  msg::HWND toterRahmen = 0;
  {
    Wirkon w(ordner);
    toterRahmen = w.rahmen;
    ::kill(w.prozess->pid(), SIGKILL);
    w.Ende();
  }
  ASSERT_NE(toterRahmen, 0);
  Echtesqubra echt(ordner);
  auto& qubra = echt.prozess;
  const msg::HWND hauptfenster = echt.hauptfenster;
  ASSERT_NE(hauptfenster, 0);
  ASSERT_TRUE(msg::postMessage(hauptfenster, k1126, toterRahmen, 0));
  // A message that qubra's loop answers comes back: the registration is over.
  msg::sendMessage(hauptfenster, 0, 0, 0);
  EXPECT_TRUE(qubra->running());
  ASSERT_TRUE(msg::postMessage(hauptfenster, msg::WM_CLOSE, 0, 0));
  EXPECT_EQ(qubra->wait(qubtest::scaledMs(20000)), 0);
}

}  // namespace
