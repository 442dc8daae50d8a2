// Opening a file with its type's application: the type found from the file, the case of its
// name ignored, and xdg-open started with the file as one argument whatever it holds.
#include "platform/desktop/shellopen.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "tests/support/testenv.h"

namespace platform::desktop {
namespace {

// XDG folders of the case's own, with one application for HTML files.
struct Schreibtisch {
  std::string xdg = qubtest::makeTempDir("schreibtisch");
  qubtest::EnvSetting daten{"XDG_DATA_HOME", xdg + "/data"};
  qubtest::EnvSetting konfig{"XDG_CONFIG_HOME", xdg + "/config"};
  qubtest::EnvSetting share{"XDG_DATA_DIRS", xdg + "/share"};
  std::string eintrag = xdg + "/data/applications/betrachter.desktop";
  Schreibtisch() {
    std::filesystem::create_directories(xdg + "/data/applications");
    // The system's entries stay out, its type database stays in.
    std::filesystem::create_directories(xdg + "/share");
    for (const char* mime : {"/usr/local/share/mime", "/usr/share/mime"})
      if (std::filesystem::exists(mime)) {
        std::filesystem::create_directory_symlink(mime, xdg + "/share/mime");
        break;
      }
    std::filesystem::create_directories(xdg + "/config");
    qubtest::writeFile(eintrag, "[Desktop Entry]\nType=Application\nName=B\nExec=betrachter %f\n");
    qubtest::writeFile(xdg + "/config/mimeapps.list",
                       "[Default Applications]\ntext/html=betrachter.desktop;\n");
  }
};

TEST(ShellOpen, DasProgrammNachDemTypDerDatei) {
  Schreibtisch s;
  const std::string ordner = qubtest::makeTempDir("kurs.neu");
  qubtest::writeFile(ordner + "/Versuch.htm", "<html></html>");
  qubtest::writeFile(ordner + "/Versuch.wri", "");
  const std::pair<std::string, std::string> faelle[] = {
      {"Versuch.htm", s.eintrag},
      {"VERSUCH.HTM", s.eintrag},  // names are found without regard to case
      {"Versuch.wri", ""},         // a type without an application
      {"fehlt.htm", ""},           // no file
  };
  for (const auto& [datei, programm] : faelle)
    EXPECT_EQ(findExecutable(ordner + "/" + datei), programm) << datei;
}

TEST(ShellOpen, XdgOpenBekommtDieDateiAlsEinArgument) {
  const std::string bin = qubtest::makeTempDir("bin");
  const std::string protokoll = bin + "/aufrufe";
  // Records its arguments, one a line, once they are complete.
  qubtest::writeFile(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + protokoll +
                                            ".tmp\" && /bin/mv \"" + protokoll + ".tmp\" \"" +
                                            protokoll + "\"\n");
  ::chmod((bin + "/xdg-open").c_str(), 0755);
  const std::string leer = qubtest::makeTempDir("leer");
  const std::string datei = qubtest::makeTempDir("mit Blank") + "/a \"b\" $c.htm";
  {
    qubtest::EnvSetting pfad("PATH", bin);
    EXPECT_EQ(openWithDefault(datei), process::kStarted);
    ASSERT_TRUE(qubtest::waitFor([&] { return std::filesystem::exists(protokoll); }));
    EXPECT_EQ(files::readFile(protokoll), "1\n" + datei + "\n");
  }
  // Without xdg-open nothing starts.
  qubtest::EnvSetting pfad("PATH", leer);
  EXPECT_EQ(openWithDefault(datei), process::kFileNotFound);
}

}  // namespace
}  // namespace platform::desktop
