#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "platform/files/atomicfile.h"
#include "platform/files/folderlock.h"
#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/files/registry.h"
#include "tests/support/dateirechte.h"
#include "tests/support/testenv.h"

using namespace platform::files;

namespace {
// The entries of a folder, but the lock that writers of its settings files keep there.
std::size_t entries(const std::string& dir) {
  std::size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir))
    n += !isFolderLockName(e.path().filename().string());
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

// A name the user chose is written exactly: a file whose name differs only in case is another
// file and keeps its bytes.
TEST(AtomicFile, ANameAsWrittenLeavesOtherSpellings) {
  const std::string dir = qubtest::makeTempDir("wie-geschrieben");
  qubtest::writeFile(dir + "/Fall.prj", "anderes");
  ASSERT_TRUE(writeFileAtomic(dir + "/fall.prj", "neu", nullptr, Durability::Durable,
                              TargetName::AsWritten));
  AtomicFile f(dir + "/FALL.PRJ", Durability::Scratch, TargetName::AsWritten);
  ASSERT_TRUE(f.write("gross") && f.commit());
  EXPECT_EQ(readFile(dir + "/Fall.prj"), "anderes");
  EXPECT_EQ(readFile(dir + "/fall.prj"), "neu");
  EXPECT_EQ(readFile(dir + "/FALL.PRJ"), "gross");
  EXPECT_EQ(entries(dir), 3u);
}

// A file shared through its group (0664, the class's group) is replaced by every writer of the
// platform with its mode and group kept, as a new file (another inode) and not rewritten in place;
// a new file takes the umask, or the mode asked for a new one.
TEST(AtomicFile, AReplacedFileKeepsItsModeAndGroup) {
  const qubtest::Umaske umaske(022);
  const struct {
    const char* was;
    std::function<bool(const std::string&)> schreiben;
    mode_t neu;  // the mode of the file written first
  } faelle[] = {
      {"writeFileAtomic", [](const std::string& p) { return writeFileAtomic(p, "[a]\nb=1\n"); },
       0644},
      {"scratch",
       [](const std::string& p) {
         return writeFileAtomic(p, "[a]\nb=1\n", nullptr, Durability::Scratch);
       },
       0644},
      {"AtomicFile",
       [](const std::string& p) {
         AtomicFile f(p);
         f.setModeIfNew(0755);
         return f.write("[a]\nb=1\n") && f.commit();
       },
       0755},
      {"settings file", [](const std::string& p) { return IniFile(p).writeValue("a", "b", "2"); },
       0644},
      {"registry", [](const std::string& p) { return Registry(p).writeString("a", "b", "3"); },
       0644},
  };
  const std::string dir = qubtest::makeTempDir("geteilt");
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string pfad = dir + "/" + f.was + ".ini";
    std::filesystem::remove(pfad);
    ASSERT_TRUE(f.schreiben(pfad));
    EXPECT_EQ(qubtest::rechteVon(pfad).modus, f.neu);
    const qubtest::Rechte vorher = qubtest::gemeinsamMachen(pfad);
    ASSERT_EQ(vorher.modus, 0664u);
    ASSERT_TRUE(f.schreiben(pfad));
    const qubtest::Rechte nachher = qubtest::rechteVon(pfad);
    EXPECT_EQ(nachher.modus, 0664u);
    EXPECT_EQ(nachher.gruppe, vorher.gruppe);
    EXPECT_NE(nachher.inode, vorher.inode);
  }
  EXPECT_EQ(entries(dir), std::size(faelle));
}

// The mode asked for with setMode holds whether the file is new or replaces one, read-only as it
// may be; setModeIfNew leaves a replaced file's mode.
TEST(AtomicFile, SetModeAlsoHoldsForAReplacedFile) {
  const qubtest::Umaske umaske(022);
  const std::string dir = qubtest::makeTempDir("modus");
  const struct {
    const char* was;
    bool immer;     // setMode, else setModeIfNew
    mode_t vorher;  // 0: no file there
    mode_t nachher;
  } faelle[] = {
      {"new, setMode", true, 0, 0700},
      {"read-only file replaced, setMode", true, 0444, 0700},
      {"read-only file replaced, setModeIfNew", false, 0444, 0444},
      {"new, setModeIfNew", false, 0, 0700},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string pfad = dir + "/f";
    std::filesystem::remove(pfad);
    if (f.vorher != 0) {
      qubtest::writeFile(pfad, "alt");
      ASSERT_EQ(::chmod(pfad.c_str(), f.vorher), 0);
    }
    AtomicFile datei(pfad, Durability::Scratch);
    if (f.immer)
      datei.setMode(0700);
    else
      datei.setModeIfNew(0700);
    ASSERT_TRUE(datei.write("neu") && datei.commit());
    EXPECT_EQ(readFile(pfad), "neu");
    EXPECT_EQ(qubtest::rechteVon(pfad).modus, f.nachher);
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
