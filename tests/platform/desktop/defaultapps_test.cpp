// The default application of a type: mimeapps.list in its order of precedence, entries that do
// not exist passed over, and the desktop entries' own MimeType lines when no list names one.
#include "platform/desktop/defaultapps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/testenv.h"

namespace platform::desktop {
namespace {

constexpr const char* kTyp = "application/x-qubtest";

// A file to create for one case, its path taken relative to that case's temporary folder.
struct Datei {
  std::string pfad;  // under the case's XDG folder
  std::string inhalt;
};

// Builds a desktop entry with the given Exec value and adds a MimeType line only when typen is
// non-empty; the first case pads Exec with blanks and expects the command trimmed to "a %f".
std::string Eintrag(const std::string& exec, const std::string& typen = "") {
  return "[Desktop Entry]\nType=Application\nName=T\nExec=" + exec + "\n" +
         (typen.empty() ? "" : "MimeType=" + typen + "\n");
}

TEST(DefaultApps, ListenUndEintraegeInIhrerReihenfolge) {
  // Each case lists the files to lay out, the entry path defaultApplication should return and the
  // command defaultApplicationCommand should return; nullopt means none is expected.
  const struct {
    const char* name;
    std::vector<Datei> dateien;
    std::optional<std::string> eintrag;  // relative to the XDG folder
    std::optional<std::string> befehl;
  } faelle[] = {
      {"the user's list",
       {{"config/mimeapps.list", "[Default Applications]\napplication/x-qubtest=a.desktop;\n"},
        {"data/applications/a.desktop", Eintrag("  a %f  ")}},
       "data/applications/a.desktop",
       "a %f"},
      {"a missing entry is passed over",
       {{"config/mimeapps.list",
         "[Default Applications]\napplication/x-qubtest=weg.desktop; b.desktop\n"},
        {"share/applications/b.desktop", Eintrag("b")}},
       "share/applications/b.desktop",
       "b"},
      {"the user's list before the system's",
       {{"config/mimeapps.list", "[Default Applications]\napplication/x-qubtest=a.desktop\n"},
        {"etc/mimeapps.list", "[Default Applications]\napplication/x-qubtest=b.desktop\n"},
        {"data/applications/a.desktop", Eintrag("a")},
        {"data/applications/b.desktop", Eintrag("b")}},
       "data/applications/a.desktop",
       "a"},
      {"another type's line does not count",
       {{"config/mimeapps.list", "[Default Applications]\ntext/html=a.desktop\n"},
        {"data/applications/a.desktop", Eintrag("a")}},
       std::nullopt,
       std::nullopt},
      {"no list: the user's entries first, then by name",
       {{"share/applications/a.desktop", Eintrag("a", "application/x-qubtest;")},
        {"data/applications/z.desktop", Eintrag("z", "text/plain;application/x-qubtest")},
        {"data/applications/y.desktop", Eintrag("y", "application/x-qubtest-nicht")}},
       "data/applications/z.desktop",
       "z"},
      {"an entry without Exec",
       {{"data/applications/a.desktop", "[Desktop Entry]\nMimeType=application/x-qubtest;\n"}},
       "data/applications/a.desktop",
       std::nullopt},
      {"nothing", {}, std::nullopt, std::nullopt},
  };
  int nummer = 0;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each case gets its own numbered folder, so files laid out for an earlier case cannot reach a
    // later one.
    const std::string xdg = qubtest::makeTempDir("xdg" + std::to_string(++nummer));
    // These settings point the user's data and config folders and the system's config folders at
    // subfolders of the case folder; they live for one pass of the loop.
    qubtest::EnvSetting daten("XDG_DATA_HOME", xdg + "/data");
    qubtest::EnvSetting konfig("XDG_CONFIG_HOME", xdg + "/config");
    qubtest::EnvSetting etc("XDG_CONFIG_DIRS", xdg + "/etc");
    // The system's own entries stay out of the case.
    qubtest::EnvSetting share("XDG_DATA_DIRS", xdg + "/share");
    for (const Datei& d : f.dateien) {
      // Parent folders are made first because every path is nested, such as data/applications.
      std::filesystem::create_directories(std::filesystem::path(xdg + "/" + d.pfad).parent_path());
      qubtest::writeFile(xdg + "/" + d.pfad, d.inhalt);
    }
    const auto eintrag = defaultApplication(kTyp);
    // The expected entry is the case's relative path joined to the case folder, because the lookup
    // returns a full path.
    EXPECT_EQ(eintrag,
              f.eintrag ? std::optional<std::string>(xdg + "/" + *f.eintrag) : std::nullopt);
    EXPECT_EQ(defaultApplicationCommand(kTyp), f.befehl);
  }
  EXPECT_EQ(defaultApplication(""), std::nullopt);
}

}  // namespace
}  // namespace platform::desktop
