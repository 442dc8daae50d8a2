// The real program: its frame in the window station, its ends from outside, and its
// installation into a prefix.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/messages/types.h"
#include "platform/messages/window.h"
#include "platform/process/winexec.h"
#include "tests/support/testenv.h"
#include "tests/wirkon/programm/wirkonprozess.h"

namespace {

namespace msg = platform::messages;
namespace files = platform::files;
namespace fs = std::filesystem;

constexpr const char kDokument[] = "\x03WKN\x05\x00";  // a header only: the program says so

using Lauf = qubtest::Wirkonprozess;

std::string Boxen() { return files::readFile(std::getenv("QUB_UI_LOG")).value_or(std::string()); }

// SIGTERM ends the program as "&Beenden": it writes its settings, with the document it was
// started with among the recent files.
TEST(Wirkonlauf, ATermSignalEndsItAsTheMenuDoes) {
  const std::string ordner = qubtest::makeProgramFolder("prog", {"wirkon", "wirkon.png"});
  const std::string dokument = qubtest::makeTempDir("modelle") + "/leer.wkn";
  qubtest::writeFile(dokument, std::string(kDokument, 6));
  Lauf lauf(ordner + "/wirkon", {dokument});
  ASSERT_NE(lauf.rahmen, 0);
  ASSERT_EQ(::kill(lauf.prozess->pid(), SIGTERM), 0);
  EXPECT_EQ(lauf.Ende(), 0);
  EXPECT_NE(Boxen().find("Datei ist beschädigt!"), std::string::npos);
  EXPECT_EQ(files::IniFile(ordner + "/wirkon.ini").readValue("Pref", "LS_Info"), "1");
}

// SIGTERM while a box of the start is open and nobody answers it (the document named on the
// command line is damaged, and boxes are shown, not scripted): the box is cancelled, and so is
// any later one of the start, and the program ends as by "&Beenden".
TEST(Wirkonlauf, ATermSignalEndsItWhileABoxOfTheStartIsOpen) {
  const std::string ordner = qubtest::makeProgramFolder("prog", {"wirkon", "wirkon.png"});
  const std::string dokument = qubtest::makeTempDir("modelle") + "/leer.wkn";
  qubtest::writeFile(dokument, std::string(kDokument, 6));
  ::unsetenv("QUB_UI_LOG");
  Lauf lauf(ordner + "/wirkon", {dokument});
  ASSERT_NE(lauf.rahmen, 0);
  ASSERT_EQ(::kill(lauf.prozess->pid(), SIGTERM), 0);
  const std::optional<int> ende = lauf.Ende();
  if (!ende) lauf.prozess->kill();
  EXPECT_EQ(ende, 0);
  EXPECT_EQ(files::IniFile(ordner + "/wirkon.ini").readValue("Pref", "LS_Info"), "1");
}

// SIGTERM with a modified diagram, as at a logout with nobody there to answer (a question would
// be cancelled): the program ends on the one signal without asking about saving, and writes its
// settings; the changes are given up.
TEST(Wirkonlauf, ATermSignalEndsItWithoutAskingAboutAModifiedDiagram) {
  const std::string ordner = qubtest::makeProgramFolder("prog", {"wirkon", "wirkon.png"});
  // The first is the question about the file association, at the start.
  const qubtest::EnvSetting keinerAntwortet("QUB_UI_ANSWERS", "2,2");
  Lauf lauf(ordner + "/wirkon");
  ASSERT_NE(lauf.rahmen, 0);
  lauf.Menue("&Raster verwenden");
  // Answered from its loop once the queued command has run.
  msg::sendMessage(lauf.rahmen, 0, 0, 0);
  ASSERT_EQ(::kill(lauf.prozess->pid(), SIGTERM), 0);
  const std::optional<int> ende = lauf.Ende();
  if (!ende) lauf.prozess->kill();
  EXPECT_EQ(ende, 0);
  EXPECT_EQ(Boxen().find("Änderungen speichern"), std::string::npos) << Boxen();
  EXPECT_TRUE(files::existsIgnoreCase(ordner + "/wirkon.ini"));
}

TEST(Wirkonlauf, APostedCloseEndsIt) {
  const std::string ordner = qubtest::makeProgramFolder("prog", {"wirkon", "wirkon.png"});
  Lauf lauf(ordner + "/wirkon");
  ASSERT_NE(lauf.rahmen, 0);
  ASSERT_TRUE(msg::postMessage(lauf.rahmen, msg::WM_CLOSE, 0, 0));
  EXPECT_EQ(lauf.Ende(), 0);
  EXPECT_TRUE(files::existsIgnoreCase(ordner + "/wirkon.ini"));
}

// Installed into a prefix: the program folder and the desktop's entries; the installed program
// finds itself registered and asks nothing.
TEST(Wirkonlauf, InstalledIntoAPrefix) {
  const std::string prefix = qubtest::makeTempDir("praefix");
  platform::process::StartOptions o;
  o.outputFile = qubtest::scratchDir() + "/installation.txt";
  auto installation = platform::process::start(QUB_CMAKE_COMMAND,
                                               {"--install", QUB_BUILD_DIR, "--prefix", prefix}, o);
  ASSERT_TRUE(installation);
  ASSERT_EQ(installation->wait(qubtest::scaledMs(60000)), 0)
      << files::readFile(o.outputFile).value_or("");
  const std::string programmordner = prefix + "/lib/qubra";
  for (const char* datei :
       {"/lib/qubra/wirkon", "/lib/qubra/wirkon.png", "/share/applications/wirkon.desktop",
        "/share/mime/packages/wirkon.xml"})
    EXPECT_TRUE(fs::is_regular_file(prefix + datei)) << datei;
  const std::string desktop = prefix + "/share/applications/wirkon.desktop";
  const auto eintrag = files::readFile(desktop).value_or("");
  EXPECT_NE(eintrag.find("\nExec=\"" + programmordner + "/wirkon\" %f\n"), std::string::npos);
  EXPECT_NE(eintrag.find("\nIcon=" + programmordner + "/wirkon.png\n"), std::string::npos);
  if (fs::exists("/usr/bin/desktop-file-validate")) {
    const std::string befehl = "desktop-file-validate '" + desktop + "' > '" +
                               qubtest::scratchDir() + "/validate.txt' 2>&1";
    EXPECT_EQ(std::system(befehl.c_str()), 0);
    EXPECT_EQ(files::readFile(qubtest::scratchDir() + "/validate.txt"), "");
  }

  ::setenv("XDG_DATA_DIRS", (prefix + "/share").c_str(), 1);
  Lauf lauf(programmordner + "/wirkon");
  ASSERT_NE(lauf.rahmen, 0);
  ASSERT_EQ(::kill(lauf.prozess->pid(), SIGTERM), 0);
  EXPECT_EQ(lauf.Ende(), 0);
  EXPECT_EQ(Boxen(), "");
  EXPECT_TRUE(fs::is_regular_file(programmordner + "/wirkon.ini"));
}

}  // namespace
