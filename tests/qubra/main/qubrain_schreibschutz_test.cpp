// The real program as a teacher's ordinary account with a project from a CD (0444 in a 0555
// folder): its save fails at the project alone, save-as writes it into the teacher's folder, a
// project of the same name opened later is saved in place, and an end from outside leaves the
// temp folder empty. Run by root, the case runs itself again as the account.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/qtpump.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "platform/ui/menutest.h"
#include "qubra/base/qubglob.h"
#include "qubra/project/projektsatz.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/support/dateirechte.h"
#include "tests/support/kontozugriff.h"
#include "tests/support/menuseam.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace msg = platform::messages;
namespace process = platform::process;

const char* const kFall = "AProjectFromACdIsSavedElsewhereAndTheTempFolderIsLeftEmpty";

using qubtest::doppelklick;
using qubtest::menuepunkt;

// The seam's message until the program has taken it (an item, a dialog or an entry named so is
// there).
bool senden(msg::HWND fenster, msg::UINT nachricht) {
  return qubtest::waitFor([&] { return msg::sendMessage(fenster, nachricht, 0, 0) == 1; });
}

// The texts of the boxes the program logged, each with its answer ("text|answer").
std::vector<std::string> boxen() {
  std::vector<std::string> t;
  std::istringstream log(files::readFile(std::getenv("QUB_UI_LOG")).value_or(""));
  for (std::string zeile; std::getline(log, zeile);)
    t.push_back(zeile.substr(zeile.find('|', zeile.find('|') + 1) + 1));
  return t;
}

std::string inhalt(const std::string& ordner) {
  std::string namen;
  std::error_code fehler;
  for (std::filesystem::recursive_directory_iterator i(ordner, fehler), e; !fehler && i != e;
       i.increment(fehler))
    namen += i->path().string().substr(ordner.size() + 1) + " ";
  return namen;
}

// Until the file at `pfad` is another than `inode` (a save replaces the file whole).
bool ersetzt(const std::string& pfad, ino_t inode) {
  return qubtest::waitFor([&] { return qubtest::rechteVon(pfad).inode != inode; });
}

// The case as the account: root runs the test program again under it, this case alone.
::testing::AssertionResult AlsKontoAusfuehren() {
  const std::string selbst = std::filesystem::read_symlink("/proc/self/exe").string();
  process::StartOptions o;
  o.outputFile = qubtest::scratchDir() + "/konto.txt";
  const std::string konto = std::to_string(qubtest::kGewoehnlichesKonto);
  auto teil = process::start("/usr/bin/setpriv",
                             {"--reuid=" + konto, "--regid=" + konto, "--clear-groups", "--",
                              selbst, std::string("--gtest_filter=QubraProgram.") + kFall},
                             o);
  if (!teil) return ::testing::AssertionFailure() << "setpriv did not start";
  const auto ende = teil->wait(qubtest::scaledMs(120000));
  if (!ende) teil->kill();
  const std::string ausgabe = files::readFile(o.outputFile).value_or("");
  if (ende != 0 ||
      ausgabe.find(std::string("[       OK ] QubraProgram.") + kFall) == std::string::npos)
    return ::testing::AssertionFailure() << ausgabe;
  return ::testing::AssertionSuccess();
}

TEST(QubraProgram, AProjectFromACdIsSavedElsewhereAndTheTempFolderIsLeftEmpty) {
  if (::geteuid() == 0) {
    EXPECT_TRUE(AlsKontoAusfuehren());
    return;
  }
  msg::attachToQtEventLoop();
  Programmverzeichnis = qubtest::makeProgramFolder("prog", {"qubra", "qubmess.dll", "qubmath.dll"});
  qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\n");
  Tempverzeichnis = qubtest::makeTempDir("windows/QUBTemp");
  const std::string kopien = Tempverzeichnis + "/" + kProjektkopieordner;
  // An ordinary project (no immediate start, which would compile at once).
  qubtest::Projektbau bau;
  bau.einstellungen.U8(einstellung::Sofortstartmodus, 255);
  const std::string projekt = bau.bauen();
  // The CD; the teacher's own folder, which holds an older copy of the project; another folder
  // with a project of the same name.
  const std::string cd = qubtest::makeTempDir("cd"), eigene = qubtest::makeTempDir("eigene"),
                    andere = qubtest::makeTempDir("andere");
  for (const std::string& ordner : {cd, eigene, andere})
    qubtest::writeFile(ordner + "/pa.prj", projekt);
  const qubtest::Schreibschutz schutz({cd, cd + "/pa.prj"});
  const auto offen = [&](const std::string& pfad) {
    return qubtest::waitFor(
        [&] {
          return files::readFile(Programmverzeichnis + "/QUBRA.INI")
                     .value_or("")
                     .find("=" + pfad + "\r\n") != std::string::npos;
        },
        20000);
  };

  std::optional<process::Process> qubra =
      process::start(Programmverzeichnis + "/qubra", {cd + "/pa.prj", "/S"});
  ASSERT_TRUE(qubra);
  struct Beenden {
    std::optional<process::Process>& p;
    ~Beenden() {
      if (p && p->running()) {
        p->kill();
        p->wait(10000);
      }
    }
  } beenden{qubra};
  msg::HWND fenster = 0;
  ASSERT_TRUE(qubtest::waitFor([&] { return (fenster = msg::findWindow("Tqubraform")) != 0; }));
  ASSERT_TRUE(offen(cd + "/pa.prj"));
  // The copy that the open read is gone.
  EXPECT_EQ(inhalt(kopien), "");

  // "&Speichern" cannot write the CD: one box, then save-as, into the teacher's folder under the
  // same name.
  ASSERT_TRUE(senden(fenster, menuepunkt("&Speichern")));
  ASSERT_TRUE(senden(fenster, menuepunkt("Projekt speichern unter")));
  EXPECT_EQ(boxen(), std::vector<std::string>{"Das Projekt kann nicht gespeichert werden, weil "
                                              "nicht genügend Platz vorhanden oder der "
                                              "Datenträger nicht beschreibbar ist!|1"});
  const ino_t aelter = qubtest::rechteVon(eigene + "/pa.prj").inode;
  ASSERT_TRUE(senden(fenster, doppelklick("[..]")));
  ASSERT_TRUE(senden(fenster, doppelklick("eigene")));
  ASSERT_TRUE(senden(fenster, menuepunkt("pa.prj")));
  ASSERT_TRUE(senden(fenster, menuepunkt("OK")));
  if (!ersetzt(eigene + "/pa.prj", aelter)) {
    ADD_FAILURE() << "save-as did not write " << eigene << "/pa.prj";
    senden(fenster, menuepunkt("Abbrechen"));
  }
  EXPECT_TRUE(offen(eigene + "/pa.prj"));

  // Another project of that name, handed over by a second start, is saved in place.
  auto zweiter = process::start(Programmverzeichnis + "/qubra", {andere + "/pa.prj"});
  ASSERT_TRUE(zweiter);
  EXPECT_EQ(zweiter->wait(qubtest::scaledMs(20000)), 0);
  ASSERT_TRUE(offen(andere + "/pa.prj"));
  const ino_t vorher = qubtest::rechteVon(andere + "/pa.prj").inode;
  ASSERT_TRUE(senden(fenster, menuepunkt("&Speichern")));
  if (!ersetzt(andere + "/pa.prj", vorher)) {
    ADD_FAILURE() << "save did not write " << andere << "/pa.prj";
    senden(fenster, menuepunkt("Abbrechen"));
  }
  EXPECT_EQ(boxen(),
            (std::vector<std::string>{
                "Das Projekt kann nicht gespeichert werden, weil nicht genügend Platz vorhanden "
                "oder der Datenträger nicht beschreibbar ist!|1",
                "Die Datei \"" + eigene + "/pa.prj\" existiert bereits. Überschreiben?|6"}));

  // Ended from outside, as at logout: the temp folder is left empty.
  ASSERT_EQ(::kill(qubra->pid(), SIGTERM), 0);
  EXPECT_EQ(qubra->wait(qubtest::scaledMs(15000)), 0);
  EXPECT_EQ(inhalt(Tempverzeichnis), "");
  msg::detachFromQtEventLoop();
}

}  // namespace
}  // namespace qubra
