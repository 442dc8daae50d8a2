#include "platform/files/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/files/paths.h"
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

}  // namespace
}  // namespace platform::files
