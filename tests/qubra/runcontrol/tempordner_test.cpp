// The temp folder: a private fallback when the Windows folder cannot hold it, in the real program
// too.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/runcontrol/tempordner.h"
#include "tests/qubra/base/programstate.h"
#include "tests/support/accesslist.h"
#include "tests/support/accounts.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace msg = platform::messages;
namespace process = platform::process;
namespace ui = platform::ui;

unsigned modus(const std::string& pfad) {
  struct stat st;
  return ::lstat(pfad.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A path that cannot become a folder, not even for root: its parent is a file.
std::string unmoeglich(const std::string& name) {
  const std::string datei = qubtest::makeTempDir(name) + "/datei";
  qubtest::writeFile(datei, "x");
  return datei + "/windows";
}

TEST(Tempordner, WindowsOrdnerWennBeschreibbar) {
  const Tempordnerwahl w = TempordnerWaehlen();
  EXPECT_FALSE(w.ausweich);
  EXPECT_EQ(w.pfad, qubtest::scratchDir() + "/windows/QUBTemp");
  EXPECT_EQ(modus(w.pfad), 0700u);
}

TEST(Tempordner, AusweichIstPrivatUndNieEinFesterName) {
  const std::string lauf = qubtest::makeTempDir("tw/run");
  const std::string heim = qubtest::makeTempDir("tw/home");
  struct Fall {
    const char* was;
    unsigned laufModus;  // mode of $XDG_RUNTIME_DIR
    bool verknuepfung;   // a symbolic link planted at $XDG_RUNTIME_DIR/qubra
    std::string erwartet;
  } faelle[] = {
      {"runtime folder", 0700, false, lauf + "/qubra/QUBTemp"},
      {"runtime folder open to others", 0755, false, heim + "/.cache/qubra/QUBTemp"},
      {"planted link", 0700, true, heim + "/.cache/qubra/QUBTemp"},
  };
  const qubtest::EnvSetting windir("QUBRA_WINDIR", unmoeglich("tw/x"));
  const qubtest::EnvSetting runtime("XDG_RUNTIME_DIR", lauf);
  const qubtest::EnvSetting home("HOME", heim);
  const qubtest::EnvSetting cache("XDG_CACHE_HOME", std::nullopt);
  const std::string fremd = qubtest::makeTempDir("tw/fremd");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    std::filesystem::remove_all(lauf + "/qubra");
    std::filesystem::remove_all(heim + "/.cache");
    ::chmod(lauf.c_str(), f.laufModus);
    if (f.verknuepfung) std::filesystem::create_directory_symlink(fremd, lauf + "/qubra");
    const Tempordnerwahl w = TempordnerWaehlen();
    EXPECT_TRUE(w.ausweich);
    EXPECT_EQ(w.gewollt, std::getenv("QUBRA_WINDIR") + std::string("/QUBTemp"));
    EXPECT_EQ(w.pfad, f.erwartet);
    EXPECT_EQ(modus(w.pfad), 0700u);
    EXPECT_EQ(modus(files::folderOf(w.pfad)), 0700u);
    struct stat st;
    ASSERT_EQ(::lstat(w.pfad.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_TRUE(std::filesystem::is_empty(fremd));  // nothing was made through the link
  }
  ::chmod(lauf.c_str(), 0700);
}

TEST(Tempordner, OhneJedenOrdnerKeinPfad) {
  const qubtest::EnvSetting windir("QUBRA_WINDIR", unmoeglich("tn/a"));
  const qubtest::EnvSetting runtime("XDG_RUNTIME_DIR", unmoeglich("tn/b"));
  const qubtest::EnvSetting cache("XDG_CACHE_HOME", unmoeglich("tn/c"));
  const Tempordnerwahl w = TempordnerWaehlen();
  EXPECT_TRUE(w.pfad.empty());
  EXPECT_EQ(w.gewollt, std::getenv("QUBRA_WINDIR") + std::string("/QUBTemp"));
}

// A Windows folder in which another user could swap QUBTemp for a folder of their own: nothing is
// made in it, the private fallback is used, and the refusal is the one for another user's folder.
TEST(Tempordner, WindowsOrdnerDenAndereAendernKoennenWirdNichtBenutzt) {
  const bool root = ::geteuid() == 0;
  qubtest::Accounts konten;
  konten.ownGroup(true);
  const std::string lauf = std::getenv("XDG_RUNTIME_DIR");
  struct Fall {
    const char* was;
    unsigned obenModus;  // of the folder holding the Windows folder
    unsigned modus;      // of the Windows folder
    uid_t besitzer;      // of the Windows folder
    bool genommen;       // QUBTemp in it is used
  } faelle[] = {
      {"own folder open to all", 0755, 0777, ::geteuid(), false},
      {"own folder open to the group", 0755, 0770, ::geteuid(), false},
      {"own folder in a folder open to all", 0777, 0700, ::geteuid(), false},
      {"own folder in a sticky folder open to all", 01777, 0700, ::geteuid(), true},
      {"another user's folder open to all", 0755, 0777, 65534, false},
  };
  int n = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    if (f.besitzer != ::geteuid() && !root) continue;
    const std::string oben = qubtest::makeTempDir("wa" + std::to_string(++n));
    const std::string windows = oben + "/windows";
    ASSERT_EQ(::mkdir(windows.c_str(), f.modus), 0);
    ASSERT_EQ(::chmod(windows.c_str(), f.modus), 0);
    ASSERT_EQ(::chown(windows.c_str(), f.besitzer, f.besitzer == ::geteuid() ? ::getegid() : 0), 0);
    ASSERT_EQ(::chmod(oben.c_str(), f.obenModus), 0);
    const qubtest::EnvSetting windir("QUBRA_WINDIR", windows);
    const Tempordnerwahl w = TempordnerWaehlen();
    EXPECT_EQ(w.gewollt, windows + "/QUBTemp");
    if (f.genommen) {
      EXPECT_EQ(w.pfad, windows + "/QUBTemp");
      EXPECT_FALSE(w.ausweich || w.fremd);
      EXPECT_TRUE(w.ordner.valid());
      continue;
    }
    EXPECT_TRUE(w.ausweich);
    EXPECT_TRUE(w.fremd);
    EXPECT_EQ(w.pfad, lauf + "/qubra/QUBTemp");
    EXPECT_EQ(w.ordner.path(), w.pfad);
    EXPECT_TRUE(std::filesystem::is_empty(windows));
  }
}

// Folders of the user as they are on school machines, home folders writable by the user's own
// group among them: used when no other user can change them, else refused with a box that names
// the cause; a folder above that others may write to since the start is noticed before the next
// use.
TEST(Tempordner, OrdnerDesBenutzersUndWasAndereDarin) {
  const bool root = ::geteuid() == 0;
  namespace fs = std::filesystem;
  const std::string lauf = std::getenv("XDG_RUNTIME_DIR");
  const std::string ersatz = lauf + "/qubra/QUBTemp";
  struct Fall {
    const char* was;
    unsigned heimModus;
    bool gruppeGeteilt;  // another account is in the home folder's group
    std::function<void(const std::string& windows)> vorher;
    unsigned heimModusDanach;  // 0: unchanged after the start
    bool genommen;
    std::string meldung;  // with <heim>, <temp> and <ersatz>; at the start or before the next use
    bool brauchtRoot = false;
  } faelle[] = {
      {"own home 0700", 0700, true, nullptr, 0, true, ""},
      {"own home 0770, a group of only the user", 0770, false, nullptr, 0, true, ""},
      {"own home 0770, a group another account belongs to", 0770, true, nullptr, 0, false,
       "Andere Benutzer dürfen in den Ordner \"<heim>\" über dem temporären Ordner \"<temp>\" "
       "schreiben; der temporäre Ordner wird aus Sicherheitsgründen nicht benutzt. QUBRA 2002 "
       "verwendet stattdessen den Ordner \"<ersatz>\"."},
      {"own home 0700 with another user in its access list", 0700, false,
       [](const std::string& windows) {
         using E = files::AccessEntry;
         ASSERT_TRUE(qubtest::setAccessList(files::folderOf(windows),
                                            qubtest::accessListBytes({{E::user, 7, 65534}}, 7)));
       },
       0, false,
       "Andere Benutzer dürfen in den Ordner \"<heim>\" über dem temporären Ordner \"<temp>\" "
       "schreiben; der temporäre Ordner wird aus Sicherheitsgründen nicht benutzt. QUBRA 2002 "
       "verwendet stattdessen den Ordner \"<ersatz>\"."},
      {"QUBTemp a link to an own folder", 0700, false,
       [](const std::string& windows) {
         fs::create_directories(windows);
         fs::create_directory_symlink(qubtest::makeTempDir("ziel"), windows + "/QUBTemp");
       },
       0, false,
       "Der temporäre Ordner \"<temp>\" ist eine symbolische Verknüpfung; er wird aus "
       "Sicherheitsgründen nicht benutzt. QUBRA 2002 verwendet stattdessen den Ordner "
       "\"<ersatz>\"."},
      {"QUBTemp of another user", 0700, false,
       [](const std::string& windows) {
         fs::create_directories(windows + "/QUBTemp");
         ASSERT_EQ(::chown((windows + "/QUBTemp").c_str(), 65534, 65534), 0);
       },
       0, false,
       "Der temporäre Ordner \"<temp>\" gehört einem anderen Benutzer; er wird aus "
       "Sicherheitsgründen nicht benutzt. QUBRA 2002 verwendet stattdessen den Ordner "
       "\"<ersatz>\".",
       true},
      {"home opened to all since the start", 0700, true, nullptr, 0777, true,
       "Andere Benutzer dürfen seit dem Start in den Ordner \"<heim>\" über dem temporären "
       "Ordner \"<temp>\" schreiben; der temporäre Ordner wird aus Sicherheitsgründen nicht mehr "
       "benutzt. QUBRA 2002 verwendet stattdessen den Ordner \"<ersatz>\"."},
      {"home opened to the user's own group since the start", 0700, false, nullptr, 0770, true, ""},
  };
  int n = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    if (f.brauchtRoot && !root) continue;
    qubtest::ordnerEinrichten();
    ui::Script::activate();
    ui::Script::clear();
    qubtest::Accounts konten;
    konten.ownGroup(f.gruppeGeteilt);
    const std::string heim = fs::canonical(qubtest::makeTempDir("og" + std::to_string(++n)));
    ASSERT_EQ(::chmod(heim.c_str(), f.heimModus), 0);
    const std::string windows = heim + "/windows", temp = windows + "/QUBTemp";
    if (f.vorher) f.vorher(windows);
    const qubtest::EnvSetting windir("QUBRA_WINDIR", windows);
    std::string meldung = f.meldung;
    for (const auto& [platz, wert] : {std::pair<std::string, std::string>{"<heim>", heim},
                                      {"<temp>", temp},
                                      {"<ersatz>", ersatz}})
      for (auto p = meldung.find(platz); p != std::string::npos; p = meldung.find(platz))
        meldung.replace(p, platz.size(), wert);

    ASSERT_TRUE(TempordnerEinrichten(Tempverzeichnis));
    PfadeSetzen();
    EXPECT_EQ(Tempverzeichnis, f.genommen ? temp : ersatz);
    std::vector<std::string> boxen;
    for (const auto& b : ui::Script::boxes()) boxen.push_back(b.text.toStdString());
    if (!f.genommen) {
      EXPECT_EQ(boxen, std::vector<std::string>{meldung});
      continue;
    }
    EXPECT_TRUE(boxen.empty());
    if (f.heimModusDanach != 0) {
      ASSERT_EQ(::chmod(heim.c_str(), f.heimModusDanach), 0);
    }
    std::string danach;
    EXPECT_TRUE(TempordnerSichern(danach));
    EXPECT_EQ(danach, meldung);
    EXPECT_EQ(Tempverzeichnis, meldung.empty() ? temp : ersatz);
  }
}

// The real program: the fallback is named in a warning, and with no folder at all the error
// names the folder that was set (not some fixed one) and the program ends.
TEST(Tempordner, ProgrammNenntDenOrdner) {
  const std::string prog =
      qubtest::makeProgramFolder("prog", {"qubra", "qubmess.dll", "qubmath.dll"});
  const std::string log = qubtest::scratchDir() + "/boxes.log";
  const std::string windows = unmoeglich("tp/w");
  const qubtest::EnvSetting windir("QUBRA_WINDIR", windows);
  const std::string lauf = std::getenv("XDG_RUNTIME_DIR");
  {
    ::unlink(log.c_str());
    auto p = process::start(prog + "/qubra", {"/MEHRERE", "/S"});
    ASSERT_TRUE(p);
    msg::HWND h = 0;
    ASSERT_TRUE(qubtest::waitFor([&] { return (h = msg::findWindow("Tqubraform")) != 0; }));
    const std::string temp = lauf + "/qubra/QUBTemp";
    // Prepared for compiling at creation, var.dat made at the first activation.
    ASSERT_TRUE(qubtest::waitFor([&] { return files::existsIgnoreCase(temp + "/var.dat"); }));
    EXPECT_EQ(files::readFile(log).value_or(""),
              "3|QUBRA 2002|Der temporäre Ordner \"" + windows +
                  "/QUBTemp\" kann nicht angelegt oder "
                  "beschrieben werden. QUBRA 2002 verwendet stattdessen den Ordner \"" +
                  temp + "\".|1\n");
    EXPECT_EQ(modus(temp), 0700u);
    EXPECT_TRUE(files::existsIgnoreCase(temp + "/qubmess.dll"));
    // The only box: a first start asks nothing about the colour depth, which reads as off.
    EXPECT_NE(files::readFile(prog + "/QUBRA.INI")
                  .value_or("")
                  .find("Automatischer_Farbtiefenwechsel=0\r\n"),
              std::string::npos);
    msg::postMessage(h, msg::WM_CLOSE, 0, 0);
    ASSERT_EQ(p->wait(10000), 0);
  }
  {
    ::unlink(log.c_str());
    const qubtest::EnvSetting runtime("XDG_RUNTIME_DIR", unmoeglich("tp/r"));
    const qubtest::EnvSetting cache("XDG_CACHE_HOME", unmoeglich("tp/c"));
    auto p = process::start(prog + "/qubra", {"/MEHRERE", "/S"});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->wait(10000), 1);
    EXPECT_EQ(
        files::readFile(log).value_or(""),
        "1|QUBRA 2002|Der temporäre Ordner \"" + windows +
            "/QUBTemp\" konnte nicht angelegt "
            "werden. Bitte prüfen Sie die Schreibrechte oder setzen Sie QUBRA_WINDIR auf einen "
            "beschreibbaren Ordner.|1\n");
  }
}

// Folders that another user planted where the program makes its own: each is passed over with
// a message that names it, and nothing is written into it.
TEST(Tempordner, OrdnerEinesAnderenBenutzersWerdenNichtBenutzt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant folders of another user";
  constexpr uid_t kAnderer = 65534;
  const std::string prog =
      qubtest::makeProgramFolder("prog", {"qubra", "qubmess.dll", "qubmath.dll"});
  const std::string log = qubtest::scratchDir() + "/boxes.log";
  const std::string lauf = std::getenv("XDG_RUNTIME_DIR");
  const std::string heim = std::getenv("HOME");
  const auto fremderOrdner = [&](const std::string& pfad, unsigned modus) {
    ASSERT_EQ(::mkdir(pfad.c_str(), 0700), 0) << pfad;
    ASSERT_EQ(::chmod(pfad.c_str(), modus), 0);
    ASSERT_EQ(::chown(pfad.c_str(), kAnderer, kAnderer), 0);
  };
  const std::string fremd = qubtest::makeTempDir("fremd") + "/ordner";
  fremderOrdner(fremd, 0777);
  const std::string w1 = qubtest::makeTempDir("w1"), w2 = qubtest::makeTempDir("w2"),
                    w3 = qubtest::makeTempDir("w3"), w4 = qubtest::makeTempDir("w4") + "/ordner";
  // A Windows folder that another user made for all: QUBTemp in it could be swapped any time.
  fremderOrdner(w4, 0777);
  fremderOrdner(w1 + "/QUBTemp", 0777);
  ASSERT_EQ(::symlink(fremd.c_str(), (w2 + "/QUBTemp").c_str()), 0);
  // A runtime folder that all users share, in which another user took the station's name.
  const std::string geteilt = qubtest::makeTempDir("geteilt");
  ASSERT_EQ(::chmod(geteilt.c_str(), 01777), 0);
  fremderOrdner(geteilt + "/qubwin", 0777);

  const auto tempAbgelehnt = [&lauf](const std::string& ursache) {
    return "1|QUBRA 2002|" + ursache +
           " wird aus Sicherheitsgründen nicht benutzt. QUBRA 2002 verwendet stattdessen den "
           "Ordner \"" +
           lauf + "/qubra/QUBTemp\".|1\n";
  };
  struct Fall {
    const char* was;
    std::string windows, laufzeit;
    std::string gepflanzt;  // stays empty or is never made
    std::string temp;       // the temp folder used
    std::string meldung;
  } faelle[] = {
      {"temp folder of another user", w1, lauf, w1 + "/QUBTemp", lauf + "/qubra/QUBTemp",
       tempAbgelehnt("Der temporäre Ordner \"" + w1 +
                     "/QUBTemp\" gehört einem anderen Benutzer; er")},
      {"temp folder a link to another user's folder", w2, lauf, fremd, lauf + "/qubra/QUBTemp",
       tempAbgelehnt("Der temporäre Ordner \"" + w2 +
                     "/QUBTemp\" ist eine symbolische Verknüpfung; er")},
      {"Windows folder of another user open to all", w4, lauf, w4 + "/QUBTemp",
       lauf + "/qubra/QUBTemp",
       tempAbgelehnt("Der Ordner \"" + w4 + "\" über dem temporären Ordner \"" + w4 +
                     "/QUBTemp\" gehört einem anderen Benutzer; der temporäre Ordner")},
      {"window station of another user", w3, geteilt, geteilt + "/qubwin", w3 + "/QUBTemp",
       "3|QUBRA 2002|Der Ordner \"" + geteilt +
           "/qubwin\" für die Verbindung der Programme gehört einem anderen Benutzer; er wird "
           "aus Sicherheitsgründen nicht benutzt. QUBRA 2002 verwendet stattdessen den Ordner \"" +
           heim + "/.cache/qubwin\".|1\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    ::unlink(log.c_str());
    const qubtest::EnvSetting windir("QUBRA_WINDIR", f.windows);
    const qubtest::EnvSetting runtime("XDG_RUNTIME_DIR", f.laufzeit);
    const qubtest::EnvSetting cache("XDG_CACHE_HOME", std::nullopt);
    auto p = process::start(prog + "/qubra", {"/MEHRERE", "/S"});
    ASSERT_TRUE(p);
    // Prepared for compiling at creation, var.dat made at the first activation.
    EXPECT_TRUE(qubtest::waitFor([&] { return files::existsIgnoreCase(f.temp + "/var.dat"); }));
    p->terminate();
    EXPECT_EQ(p->wait(10000), 0);
    EXPECT_EQ(files::readFile(log).value_or(""), f.meldung);
    EXPECT_TRUE(!std::filesystem::exists(f.gepflanzt) || std::filesystem::is_empty(f.gepflanzt));
  }
}

}  // namespace
}  // namespace qubra
