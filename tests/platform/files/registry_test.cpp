#include "platform/files/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/files/paths.h"
#include "tests/support/accesslist.h"
#include "tests/support/testenv.h"

namespace platform::files {
namespace {

std::string registryPfad() { return qubtest::scratchDir() + "/reg/registry"; }

TEST(Registry, LivesInTheTestsWindowsFolderElseInTheUsersConfiguration) {
  EXPECT_EQ(Registry::defaultPath(), std::string(std::getenv("QUBRA_WINDIR")) + "/registry");
  ::unsetenv("QUBRA_WINDIR");
  ::setenv("XDG_CONFIG_HOME", "/k", 1);
  EXPECT_EQ(Registry::defaultPath(), "/k/qubra/registry");
  ::setenv("XDG_CONFIG_HOME", "relativ", 1);
  ::setenv("HOME", "/h", 1);
  EXPECT_EQ(Registry::defaultPath(), "/h/.config/qubra/registry");
}

TEST(Registry, KeysAndValuesWithoutCaseOtherEntriesKept) {
  Registry r(registryPfad());
  EXPECT_FALSE(r.keyExists("Software\\Wirkon"));
  EXPECT_FALSE(r.readString("Software\\Wirkon", ".ini"));
  ASSERT_TRUE(r.writeString("Software\\Wirkon", ".ini", "wirkon.ini")) << r.error();
  EXPECT_EQ(readFile(registryPfad()), "[Software\\Wirkon]\n.ini=wirkon.ini\n");
  EXPECT_TRUE(r.keyExists("SOFTWARE\\wirkon"));
  EXPECT_EQ(r.readString("software\\WIRKON", ".INI"), "wirkon.ini");

  qubtest::writeFile(registryPfad(),
                     "# fremd\n[Anderes]\nx = 1 \n[software\\wirkon]\n.INI=alt.ini\n");
  ASSERT_TRUE(r.writeString("Software\\Wirkon", ".ini", "neu.ini"));
  ASSERT_TRUE(r.writeString("Software\\Leer", "a", "1"));
  EXPECT_EQ(
      readFile(registryPfad()),
      "# fremd\n[Anderes]\nx = 1 \n[software\\wirkon]\n.ini=neu.ini\n[Software\\Leer]\na=1\n");
  EXPECT_TRUE(r.keyExists("Software\\Leer"));
  EXPECT_FALSE(r.readString("Software\\Leer", ".ini"));
}

// A damaged or unreadable file has no keys; a value that cannot be stored changes nothing.
TEST(Registry, DamagedOrUnreadableFilesHoldNoKey) {
  Registry r(registryPfad());
  qubtest::writeFile(qubtest::makeTempDir("reg") + "/registry",
                     std::string("[Software\\Wirkon]\n.ini=a\0b\n", 25));
  EXPECT_FALSE(r.keyExists("Software\\Wirkon"));
  EXPECT_FALSE(r.readString("Software\\Wirkon", ".ini"));

  Registry ordner(qubtest::makeTempDir("ordner"));
  EXPECT_FALSE(ordner.keyExists("Software\\Wirkon"));
  EXPECT_FALSE(ordner.writeString("Software\\Wirkon", ".ini", "x"));
  EXPECT_FALSE(ordner.error().empty());

  Registry neu(qubtest::scratchDir() + "/n/registry");
  EXPECT_FALSE(neu.writeString("Software\\Wirkon", ".ini", "zwei\nzeilen"));
  EXPECT_FALSE(neu.writeString("Soft]ware", ".ini", "x"));
  EXPECT_FALSE(existsIgnoreCase(neu.path()));
}

// The folder is checked at each use: opened to others since, the file is neither read nor
// written, and it is used again once the folder is closed.
TEST(Registry, NeitherReadNorWrittenWhileOthersMayWriteToItsFolder) {
  Registry r(registryPfad());
  ASSERT_TRUE(r.writeString("Software\\Wirkon", ".ini", "wirkon.ini")) << r.error();
  const std::string folder = folderOf(registryPfad());
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  EXPECT_FALSE(r.keyExists("Software\\Wirkon"));
  EXPECT_FALSE(r.readString("Software\\Wirkon", ".ini"));
  EXPECT_FALSE(r.writeString("Software\\Wirkon", ".ini", "../klausur.txt"));
  EXPECT_FALSE(r.error().empty());
  EXPECT_EQ(readFile(registryPfad()), "[Software\\Wirkon]\n.ini=wirkon.ini\n");
  ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
  EXPECT_EQ(r.readString("Software\\Wirkon", ".ini"), "wirkon.ini");
}

// Whoever may write to the registry's folder could plant its values: such a folder is refused
// (with what is at fault), and the registry in the private fallback folder is used instead. A
// folder that cannot be made is no refusal.
TEST(Registry, UsedOnlyInAFolderNoOtherUserCanChange) {
  const std::string fallback = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/qubra/registry";
  struct Case {
    const char* what;
    // Prepares the registry's folder `windows` in `above`; false: not possible here.
    std::function<bool(const std::string& above, const std::string& windows)> prepare;
    bool used;  // at its place, else the fallback
    FolderRisk risk;
    bool atAbove;  // the fault lies in the folder above
  } cases[] = {
      {"a folder of the user", [](auto&, auto&) { return true; }, true, FolderRisk::none, false},
      {"made when missing", [](auto&, const std::string& w) { return ::rmdir(w.c_str()) == 0; },
       true, FolderRisk::none, false},
      {"open to all by its mode",
       [](auto&, const std::string& w) { return ::chmod(w.c_str(), 0777) == 0; }, false,
       FolderRisk::openToOthers, false},
      {"another account in its access list",
       [](auto&, const std::string& w) {
         using E = AccessEntry;
         return qubtest::setAccessList(w, qubtest::accessListBytes({{E::user, 7, 65534}}, 7));
       },
       false, FolderRisk::openToOthers, false},
      {"a folder above open to all",
       [](const std::string& a, auto&) { return ::chmod(a.c_str(), 0777) == 0; }, false,
       FolderRisk::openToOthers, true},
      {"another user's folder",
       [](auto&, const std::string& w) {
         return ::geteuid() == 0 && ::chown(w.c_str(), 65534, 65534) == 0;
       },
       false, FolderRisk::otherOwner, false},
      {"cannot be made",
       [](auto&, const std::string& w) {
         qubtest::writeFile(w + "-datei", "");
         return ::rmdir(w.c_str()) == 0 && ::symlink((w + "-datei").c_str(), w.c_str()) == 0;
       },
       false, FolderRisk::none, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string above = qubtest::makeTempDir("fall" + std::to_string(++n));
    const std::string windows = above + "/windows";
    ASSERT_EQ(::mkdir(windows.c_str(), 0700), 0);
    if (!c.prepare(above, windows)) {
      ASSERT_TRUE(c.risk == FolderRisk::otherOwner || errno == ENOTSUP) << errno;
      continue;  // needs root, or the file system keeps no access lists
    }
    const RegistryChoice choice = chooseRegistry(windows + "/registry");
    EXPECT_EQ(choice.wanted, windows + "/registry");
    EXPECT_EQ(choice.path, c.used ? choice.wanted : fallback);
    EXPECT_EQ(choice.fallback, !c.used);
    EXPECT_EQ(choice.foreign, c.risk != FolderRisk::none);
    EXPECT_EQ(choice.refusal.risk, c.risk);
    if (choice.foreign) {
      EXPECT_EQ(choice.refusal.where, c.atAbove ? above : windows);
    }
  }
  EXPECT_TRUE(chooseRegistry("").path.empty());
}

}  // namespace
}  // namespace platform::files
