#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/files/atomicfile.h"
#include "platform/files/paths.h"
#include "tests/support/testenv.h"

using namespace platform::files;

namespace {
std::size_t entries(const std::string& dir) {
  std::size_t n = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}
}  // namespace

TEST(AtomicFile, ReplacesWhole) {
  for (const Durability d : {Durability::Durable, Durability::Scratch}) {
    SCOPED_TRACE(static_cast<int>(d));
    const std::string dir = qubtest::makeTempDir(d == Durability::Durable ? "a" : "a-scratch");
    qubtest::writeFile(dir + "/QUBRA.INI", "old");
    ::chmod((dir + "/QUBRA.INI").c_str(), 0640);
    // An existing name, in other case.
    ASSERT_TRUE(writeFileAtomic(dir + "/qubra.ini", "new content", nullptr, d));
    EXPECT_EQ(readFile(dir + "/QUBRA.INI"), "new content");
    struct stat st;
    ::stat((dir + "/QUBRA.INI").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entries(dir), 1u);
  }
}

TEST(AtomicFile, FailureHalfWayKeepsTheOldContent) {
  const std::string dir = qubtest::makeTempDir("b");
  qubtest::writeFile(dir + "/values", "good old data");
  {
    AtomicFile file(dir + "/values");
    ASSERT_TRUE(file.ok());
    ASSERT_TRUE(file.write("half of the new"));
    // The writer gives up here (an error in the producer): no commit.
  }
  EXPECT_EQ(readFile(dir + "/values"), "good old data");
  EXPECT_EQ(entries(dir), 1u);  // no temporary left behind
}

TEST(AtomicFile, FailuresAreReportedAndChangeNothing) {
  AtomicFile missingFolder(qubtest::scratchDir() + "/no/such/folder/f");
  EXPECT_FALSE(missingFolder.ok());
  EXPECT_FALSE(missingFolder.write("x"));
  EXPECT_FALSE(missingFolder.commit());
  EXPECT_FALSE(missingFolder.error().empty());

  const std::string dir = qubtest::makeTempDir("c");
  qubtest::writeFile(dir + "/f", "keep");
  AtomicFile discarded(dir + "/f");
  ASSERT_TRUE(discarded.write("x"));
  discarded.discard();
  EXPECT_FALSE(discarded.commit());
  EXPECT_EQ(readFile(dir + "/f"), "keep");
}

// The temporary file's name is longer than the target's: a target name near the limit leaves no
// room for it. This fails for root too, unlike a read-only folder.
TEST(AtomicFile, ATemporaryFileThatCannotBeMadeFailsAndKeepsTheTarget) {
  const std::string ziel = qubtest::makeTempDir("lang") + "/" + std::string(250, 'n');
  qubtest::writeFile(ziel, "keep");
  std::string error;
  EXPECT_FALSE(writeFileAtomic(ziel, "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(readFile(ziel), "keep");
}

TEST(AtomicFile, UnwritableFolderFails) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  const std::string dir = qubtest::makeTempDir("ro");
  qubtest::writeFile(dir + "/f", "keep");
  ::chmod(dir.c_str(), 0500);
  std::string error;
  EXPECT_FALSE(writeFileAtomic(dir + "/f", "new", &error));
  EXPECT_FALSE(error.empty());
  ::chmod(dir.c_str(), 0700);
  EXPECT_EQ(readFile(dir + "/f"), "keep");
}
