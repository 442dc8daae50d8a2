// Both programs installed into a staging folder (DESTDIR) for a prefix: the program folder, the
// links, the desktop entries, the MIME types of projects and model documents, and the installed
// qubra compiling and running a core program.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/types.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/text/real48.h"
#include "platform/ui/menutest.h"
#include "tests/support/testenv.h"

namespace {

namespace files = platform::files;
namespace msg = platform::messages;
namespace process = platform::process;
namespace fs = std::filesystem;

constexpr char kPrefix[] = "/opt/qubra-probe";
constexpr msg::UINT kWirkonKernprogramm = msg::WM_USER + 100;

bool Vorhanden(const char* programm) {
  for (const char* ordner : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
    if (fs::exists(std::string(ordner) + programm)) return true;
  return false;
}

// Runs a program to its end; its exit code (-1 when it did not start) and its output.
struct Ergebnis {
  int code = -1;
  std::string ausgabe;
};
Ergebnis Ausfuehren(const std::string& programm, const std::vector<std::string>& argumente) {
  static int nummer = 0;
  process::StartOptions o;
  o.outputFile = qubtest::scratchDir() + "/ausgabe" + std::to_string(++nummer) + ".txt";
  auto p = process::start(programm, argumente, o);
  Ergebnis e;
  if (!p) return e;
  e.code = p->wait(qubtest::scaledMs(60000)).value_or(-1);
  e.ausgabe = files::readFile(o.outputFile).value_or("");
  return e;
}

// The whole build installed once per case into its own staging folder.
class Installation : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* werkzeug : {"fpc", "desktop-file-validate", "update-mime-database"})
      if (!Vorhanden(werkzeug)) GTEST_SKIP() << werkzeug << " is not installed";
    ziel_ = qubtest::makeTempDir("ziel");
    qubtest::EnvSetting destdir("DESTDIR", ziel_.c_str());
    const Ergebnis e =
        Ausfuehren(QUB_CMAKE_COMMAND, {"--install", QUB_BUILD_DIR, "--prefix", kPrefix});
    ASSERT_EQ(e.code, 0) << e.ausgabe;
    wurzel_ = ziel_ + kPrefix;
  }
  std::string Pfad(const std::string& teil) const { return wurzel_ + "/" + teil; }

  std::string ziel_;
  std::string wurzel_;  // the prefix inside the staging folder
};

TEST_F(Installation, PutsBothProgramsAndTheirFilesIntoOneProgramFolder) {
  for (const char* datei :
       {"lib/qubra/qubra", "lib/qubra/wirkon", "lib/qubra/qubmess.dll", "lib/qubra/qubmath.dll",
        "lib/qubra/tpcw.exe", "lib/qubra/qubbox", "lib/qubra/qubra.svg", "lib/qubra/wirkon.png",
        "lib/qubra/wintypes.ppu", "lib/qubra/winprocs.ppu", "lib/qubra/wobjects.ppu",
        "lib/qubra/pqubmes.ppu", "lib/qubra/qub_math.ppu", "lib/qubra/winprocs.o",
        "share/applications/qubra.desktop", "share/applications/wirkon.desktop",
        "share/mime/packages/qubra.xml", "share/mime/packages/wirkon.xml"})
    EXPECT_TRUE(fs::is_regular_file(Pfad(datei))) << datei;
  // The links in bin lead into the program folder, relative, so the staging folder holds.
  for (const char* programm : {"qubra", "wirkon"}) {
    const std::string verweis = Pfad(std::string("bin/") + programm);
    ASSERT_TRUE(fs::is_symlink(verweis)) << verweis;
    EXPECT_EQ(fs::read_symlink(verweis), fs::path("../lib/qubra") / programm);
    EXPECT_TRUE(fs::equivalent(verweis, Pfad(std::string("lib/qubra/") + programm)));
  }
  // The units name the installed program folder for the box helper, not the build's.
  const std::string einheit = files::readFile(Pfad("lib/qubra/winprocs.o")).value_or("");
  EXPECT_NE(einheit.find(std::string(kPrefix) + "/lib/qubra"), std::string::npos);
  EXPECT_EQ(einheit.find(qubtest::binDir() + "/qubbox"), std::string::npos);

  const std::string eintrag =
      files::readFile(Pfad("share/applications/qubra.desktop")).value_or("");
  EXPECT_NE(eintrag.find(std::string("\nExec=\"") + kPrefix + "/lib/qubra/qubra\" %f\n"),
            std::string::npos)
      << eintrag;
  EXPECT_NE(eintrag.find(std::string("\nIcon=") + kPrefix + "/lib/qubra/qubra.svg\n"),
            std::string::npos);
  for (const char* name : {"qubra.desktop", "wirkon.desktop"}) {
    const Ergebnis e = Ausfuehren("/usr/bin/desktop-file-validate",
                                  {Pfad(std::string("share/applications/") + name)});
    EXPECT_EQ(e.code, 0) << name;
    EXPECT_EQ(e.ausgabe, "") << name;
  }
}

// The header of a project file: the type name as string[25], the version 4.93, size, blocks.
std::string Projektkopf() {
  std::string kopf(38, '\0');
  const std::string typ = "Qubra-Projekt";
  kopf[0] = static_cast<char>(typ.size());
  kopf.replace(1, typ.size(), typ);
  const unsigned char version[] = {0x83, 0x29, 0x5C, 0x8F, 0xC2, 0x1D};
  for (int i = 0; i < 6; ++i) kopf[26 + i] = static_cast<char>(version[i]);
  kopf[32] = 38;
  return kopf;
}

TEST_F(Installation, TheMimeTypesNameProjectsByContentAndModelsByName) {
  const Ergebnis db = Ausfuehren("/usr/bin/update-mime-database", {Pfad("share/mime")});
  ASSERT_EQ(db.code, 0) << db.ausgabe;
  const std::string ordner = qubtest::makeTempDir("dateien");
  struct Fall {
    const char* name;
    std::string inhalt;
    const char* typ;
  };
  const std::string projekt = Projektkopf();
  // A type name that only begins like the project's is another file type of the container.
  std::string messdaten = projekt;
  messdaten[0] = 14;
  messdaten.replace(1, 14, "Qubra-Projekte");
  const Fall faelle[] = {
      {"Versuch.prj", projekt, "application/x-qubra-projekt"},
      {"Versuch.prv", projekt, "application/x-qubra-projekt-wirkon"},
      {"Versuch", projekt, "application/x-qubra-projekt"},  // renamed: by its content
      {"Versuch.kopie", projekt, "application/x-qubra-projekt"},
      {"Anders", messdaten, "application/octet-stream"},
      {"Notiz", "Qubra-Projekt\n", "text/plain"},
      {"Modell.wkn", std::string("\x03WKN\x05\x00", 6), "application/x-wirkon"},
  };
  std::vector<std::string> argumente;
  for (const Fall& f : faelle) {
    qubtest::writeFile(ordner + "/" + f.name, f.inhalt);
    argumente.push_back(ordner + "/" + f.name);
  }
  // Only the installed types and the system's: the case's own data folders are empty.
  qubtest::EnvSetting daten("XDG_DATA_DIRS", (Pfad("share") + ":/usr/share").c_str());
  const Ergebnis e = Ausfuehren(QUB_MIMEART, argumente);
  ASSERT_EQ(e.code, 0) << e.ausgabe;
  std::string erwartet;
  for (const Fall& f : faelle) erwartet += std::string(f.typ) + "\n";
  EXPECT_EQ(e.ausgabe, erwartet);
}

// As the model editor hands a program over: the time runs in steps of dt.
const std::string kProgramm =
    "t:=0;\r\n"
    "n:=0;\r\n"
    "repeat\r\n"
    "  n:=n+1;\r\n"
    "  t:=t+dt;\r\n"
    "  Ausgabe(t, dt)\r\n"
    "until n=5;\r\n";

// The rows of the values file: the step number and two values each.
std::vector<std::vector<double>> Werte(const std::string& pfad) {
  const std::string v = files::readFile(pfad).value_or("");
  std::vector<std::vector<double>> zeilen;
  for (std::size_t p = 0; p + 18 <= v.size(); p += 18) {
    std::vector<double> z;
    for (int i = 0; i < 3; ++i)
      z.push_back(platform::Real48::fromBytes(reinterpret_cast<const std::uint8_t*>(
                                                  v.data() + p + 6 * static_cast<std::size_t>(i)))
                      .toDouble());
    zeilen.push_back(z);
  }
  return zeilen;
}

TEST_F(Installation, TheInstalledQubraCompilesAndRunsACoreProgram) {
  const std::string temp = std::string(std::getenv("QUBRA_WINDIR")) + "/QUBTemp";
  fs::create_directories(temp);
  fs::permissions(temp, fs::perms::owner_all);
  qubtest::writeFile(temp + "/Wirkon.txt", kProgramm);
  qubtest::writeFile(temp + "/Var.tmp", "dt||Zeitschritt||0.25\r\n");

  msg::attachToQtEventLoop();
  process::StartOptions o;
  o.outputFile = qubtest::scratchDir() + "/qubra.txt";
  // Through the link in bin, without splash screen, taking the waiting program over.
  auto qubra = process::start(Pfad("bin/qubra"), {"/S", "/WIRKON"}, o);
  ASSERT_TRUE(qubra);
  struct Ende {
    process::Process& p;
    ~Ende() {
      if (p.running()) p.kill();
      msg::detachFromQtEventLoop();
    }
  } ende{*qubra};
  msg::HWND fenster = 0;
  ASSERT_TRUE(qubtest::waitFor([&] { return (fenster = msg::findWindow("Tqubraform")) != 0; }))
      << files::readFile(o.outputFile).value_or("");
  ASSERT_TRUE(qubtest::waitFor([&] {
    return files::readFile(temp + "/temp.pkp") == std::optional<std::string>(kProgramm);
  }));

  const msg::UINT start =
      msg::registerWindowMessage(platform::ui::menuTestMessageName("Start als &Original"));
  ASSERT_TRUE(qubtest::waitFor([&] { return msg::sendMessage(fenster, start, 0, 0) == 1; }));
  // Compiled in the temp folder and run: five steps of the program's values.
  ASSERT_TRUE(qubtest::waitFor([&] { return Werte(temp + "/values").size() == 5; }, 60000))
      << files::readFile(temp + "/t.err").value_or("")
      << files::readFile(o.outputFile).value_or("");
  EXPECT_TRUE(files::existsIgnoreCase(temp + "/kern.exe"));
  const auto zeilen = Werte(temp + "/values");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(zeilen[i][1], 0.25 * (i + 1)) << i;
    EXPECT_EQ(zeilen[i][2], 0.25) << i;
  }
  EXPECT_EQ(files::readFile(std::getenv("QUB_UI_LOG")).value_or(""), "");

  ASSERT_TRUE(msg::postMessage(fenster, msg::WM_CLOSE, 0, 0));
  EXPECT_TRUE(qubtest::waitFor([&] { return !qubra->running(); }, 20000));
  EXPECT_EQ(qubra->wait(0), 0);
}

}  // namespace
