// A folder that programs are run from: safe only when no other user can rename or replace it or
// anything above it; held open, so that a folder swapped under its path is noticed, and what is
// run from it comes from the held folder.
#include "platform/files/heldfolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/paths.h"
#include "tests/support/testenv.h"

namespace platform::files {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kOtherUser = 65534;

std::string folder(const std::string& path, unsigned mode, uid_t owner = ::geteuid()) {
  fs::create_directories(path);
  EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
  EXPECT_EQ(::chown(path.c_str(), owner, owner == ::geteuid() ? ::getegid() : owner), 0) << path;
  return path;
}

std::string contentOf(int fd) {
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  return out;
}

TEST(HeldFolder, SafeOnlyWhenNoOtherUserCanSwapItOrAFolderAboveIt) {
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    unsigned parentMode;
    uid_t parentOwner;
    unsigned mode;
    uid_t owner;
    bool safe;
    bool needsRoot;
  } cases[] = {
      {"private folder", 0755, ::geteuid(), 0700, ::geteuid(), true, false},
      {"folder readable by all", 0755, ::geteuid(), 0755, ::geteuid(), true, false},
      {"folder writable by the group", 0755, ::geteuid(), 0770, ::geteuid(), false, false},
      {"folder writable by all", 0755, ::geteuid(), 0777, ::geteuid(), false, false},
      {"in a folder writable by the group", 0775, ::geteuid(), 0700, ::geteuid(), false, false},
      {"in a folder writable by all", 0777, ::geteuid(), 0700, ::geteuid(), false, false},
      {"in a sticky folder writable by all", 01777, ::geteuid(), 0700, ::geteuid(), true, false},
      {"in another user's folder", 0755, kOtherUser, 0700, ::geteuid(), false, true},
      {"in another user's sticky folder", 01777, kOtherUser, 0700, ::geteuid(), false, true},
      {"another user's folder in a sticky one", 01777, 0, 0700, kOtherUser, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !root) continue;
    const std::string parent =
        folder(qubtest::makeTempDir("c" + std::to_string(++n)) + "/p", c.parentMode, c.parentOwner);
    const std::string path = folder(parent + "/QUBTemp", c.mode, c.owner);
    EXPECT_EQ(isSafeFolder(path), c.safe);
    const HeldFolder held(path);
    EXPECT_EQ(held.valid(), c.safe && c.owner == ::geteuid());
    if (held.valid()) {
      EXPECT_TRUE(held.unchanged());
    }
    // The same through a link from a safe place: the way as the kernel resolves it counts.
    const std::string link = qubtest::makeTempDir("l" + std::to_string(n)) + "/link";
    fs::create_directory_symlink(path, link);
    EXPECT_EQ(isSafeFolder(link + "/"), c.safe);
    EXPECT_EQ(HeldFolder(link + "/.").path(), held.path());
    EXPECT_FALSE(HeldFolder(link).valid());  // a link as the last part is not opened
  }
  EXPECT_FALSE(isSafeFolder(qubtest::scratchDir() + "/fehlt"));
  EXPECT_TRUE(isSafeForOwnEntries(folder(qubtest::makeTempDir("s") + "/t", 01777)));
  EXPECT_FALSE(isSafeForOwnEntries(folder(qubtest::makeTempDir("u") + "/t", 0777)));
}

// The path no longer leads to the held folder, or the way to it is no longer safe: noticed; the
// held folder's own files are still what is opened through it.
TEST(HeldFolder, NoticesAFolderSwappedUnderItsPath) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> change;
  } cases[] = {
      {"renamed away and replaced",
       [](const std::string& p) {
         fs::rename(p, p + ".weg");
         folder(p, 0700);
         qubtest::writeFile(p + "/kern.exe", "fremd");
       }},
      {"replaced by a link to another folder",
       [](const std::string& p) {
         fs::rename(p, p + ".weg");
         fs::create_directory_symlink(folder(p + ".anders", 0700), p);
       }},
      {"the folder above opened to all",
       [](const std::string& p) { ::chmod(folderOf(p).c_str(), 0777); }},
      {"opened to all", [](const std::string& p) { ::chmod(p.c_str(), 0777); }},
      {"removed", [](const std::string& p) { fs::remove_all(p); }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path =
        folder(qubtest::makeTempDir("n" + std::to_string(++n)) + "/QUBTemp", 0700);
    qubtest::writeFile(path + "/kern.exe", "eigen");
    const HeldFolder held(path);
    ASSERT_TRUE(held.valid());
    EXPECT_TRUE(held.unchanged());
    c.change(path);
    EXPECT_FALSE(held.unchanged());
    const int fd = held.openOwnFile("kern.exe");
    if (fd >= 0) {
      EXPECT_EQ(contentOf(fd), "eigen");
      ::close(fd);
    }
  }
}

TEST(HeldFolder, OpensOnlyRegularFilesOfTheUserThatNobodyElseCanWrite) {
  const std::string path = folder(qubtest::makeTempDir("o") + "/QUBTemp", 0700);
  qubtest::writeFile(path + "/eigen", "x");
  qubtest::writeFile(path + "/offen", "x");
  ::chmod((path + "/offen").c_str(), 0666);
  qubtest::writeFile(qubtest::scratchDir() + "/ziel", "x");
  fs::create_symlink(qubtest::scratchDir() + "/ziel", path + "/link");
  ASSERT_EQ(::mkfifo((path + "/fifo").c_str(), 0600), 0);
  folder(path + "/ordner", 0700);
  const HeldFolder held(path);
  ASSERT_TRUE(held.valid());
  const int fd = held.openOwnFile("eigen");
  EXPECT_GE(fd, 0);
  if (fd >= 0) {
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  }
  ::close(fd);
  for (const char* name : {"offen", "link", "fifo", "ordner", "fehlt", "", ".", "..", "../o"})
    EXPECT_LT(held.openOwnFile(name), 0) << name;
}

TEST(HeldFolder, CopiesItsOwnFilesAndKeepsThemExecutable) {
  const std::string from = folder(qubtest::makeTempDir("a") + "/QUBTemp", 0700);
  const std::string to = folder(qubtest::makeTempDir("b") + "/QUBTemp", 0700);
  qubtest::writeFile(from + "/kern.pas", "program");
  qubtest::writeFile(from + "/kern.exe", "elf");
  ::chmod((from + "/kern.exe").c_str(), 0755);
  qubtest::writeFile(qubtest::scratchDir() + "/ziel", "x");
  fs::create_symlink(qubtest::scratchDir() + "/ziel", from + "/link");
  qubtest::writeFile(to + "/kern.pas", "alt und laenger");
  const HeldFolder source(from), target(to);
  ASSERT_TRUE(source.valid() && target.valid());
  EXPECT_TRUE(source.copyFilesTo(target));
  EXPECT_EQ(readFile(to + "/kern.pas"), "program");
  EXPECT_EQ(readFile(to + "/kern.exe"), "elf");
  EXPECT_EQ(fs::status(to + "/kern.pas").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(to + "/kern.exe").permissions(), fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(fs::symlink_status(to + "/link")));

  // From a folder that others could write to, nothing is carried over.
  fs::remove(to + "/kern.pas");
  ::chmod(from.c_str(), 0777);
  EXPECT_FALSE(source.copyFilesTo(target));
  EXPECT_FALSE(fs::exists(to + "/kern.pas"));
}

}  // namespace
}  // namespace platform::files
