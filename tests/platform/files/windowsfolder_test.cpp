// The temp folder both programs choose: QUBTemp in the Windows folder only when it is a private
// folder of the user; a folder that another user planted there is passed over and left alone.
#include "platform/files/windowsfolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/testenv.h"

namespace platform::files {
namespace {

namespace fs = std::filesystem;

// Another user, who plants folders and links when the test runs as root.
constexpr uid_t kAndererBenutzer = 65534;

struct stat Status(const std::string& pfad) {
  struct stat st {};
  EXPECT_EQ(::lstat(pfad.c_str(), &st), 0) << pfad;
  return st;
}

TEST(WindowsFolder, PlantedTempFoldersArePassedOverAndLeftAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant folders of another user";
  const std::string windows = windowsFolder();
  ASSERT_FALSE(windows.empty());
  const std::string qubtemp = windows + "/QUBTemp";
  const std::string fremd = qubtest::makeTempDir("fremd");
  ASSERT_EQ(::chown(fremd.c_str(), kAndererBenutzer, kAndererBenutzer), 0);
  ASSERT_EQ(::chmod(fremd.c_str(), 0777), 0);
  const std::string eigen = qubtest::makeTempDir("eigen");
  struct Fall {
    const char* was;
    unsigned modus;    // of a folder made at QUBTemp
    uid_t besitzer;    // its owner
    const char* ziel;  // else a link to this folder
    bool genommen;     // QUBTemp in the Windows folder is used
    FolderRisk grund;  // why it is not
  } faelle[] = {
      {"another user's folder open to all", 0777, kAndererBenutzer, nullptr, false,
       FolderRisk::otherOwner},
      {"another user's private folder", 0700, kAndererBenutzer, nullptr, false,
       FolderRisk::otherOwner},
      {"link to another user's folder", 0, 0, "fremd", false, FolderRisk::link},
      {"link to a folder of the user", 0, 0, "eigen", false, FolderRisk::link},
      {"the user's folder open to all", 0777, 0, nullptr, true, FolderRisk::none},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    fs::remove_all(qubtemp);
    const std::string ziel = f.ziel == nullptr                ? ""
                             : std::string(f.ziel) == "fremd" ? fremd
                                                              : eigen;
    if (f.ziel) {
      fs::create_directory_symlink(ziel, qubtemp);
    } else {
      ASSERT_EQ(::mkdir(qubtemp.c_str(), 0700), 0);
      ASSERT_EQ(::chmod(qubtemp.c_str(), f.modus), 0);
      ASSERT_EQ(::chown(qubtemp.c_str(), f.besitzer, f.besitzer), 0);
    }
    const TempFolderChoice c = chooseTempFolder();
    EXPECT_EQ(c.wanted, qubtemp);
    if (f.genommen) {
      EXPECT_EQ(c.path, qubtemp);
      EXPECT_FALSE(c.fallback || c.foreign);
      EXPECT_EQ(Status(qubtemp).st_mode & 07777, 0700u);
      continue;
    }
    EXPECT_TRUE(c.fallback);
    EXPECT_TRUE(c.foreign);
    EXPECT_EQ(c.refusal.risk, f.grund);
    EXPECT_EQ(c.refusal.where, qubtemp);
    ASSERT_FALSE(c.path.empty());
    EXPECT_NE(c.path, qubtemp);
    const struct stat st = Status(c.path);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    // The planted folder is as it was: no mode changed, nothing written into it.
    const std::string gepflanzt = f.ziel ? ziel : qubtemp;
    EXPECT_TRUE(fs::is_empty(gepflanzt));
    if (!f.ziel) {
      EXPECT_EQ(Status(qubtemp).st_mode & 07777, f.modus);
      EXPECT_EQ(Status(qubtemp).st_uid, f.besitzer);
    }
  }
  EXPECT_EQ(Status(fremd).st_mode & 07777, 0777u);
}

}  // namespace
}  // namespace platform::files
