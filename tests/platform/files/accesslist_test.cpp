// Access lists as the folder checks read them: on an NFSv4 mount the server's list, where the
// file system shows no list at all the group's writing too.
#include "platform/files/accesslist.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/heldfolder.h"
#include "tests/support/accesslist.h"
#include "tests/support/accounts.h"
#include "tests/support/testenv.h"

namespace platform::files {
namespace {

namespace fs = std::filesystem;
using E = Nfs4AccessEntry;

constexpr std::uint32_t kWriteData = 0x2, kAppendData = 0x4, kDeleteChild = 0x40,
                        kWriteAcl = 0x40000;
// Reading: data, attributes, the list; synchronising.
constexpr std::uint32_t kReading = 0x1 | 0x80 | 0x20000 | 0x100000;

// A real folder with this mode, the path without links.
std::string listFolder(const std::string& path, unsigned mode) {
  fs::create_directories(path);
  EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
  return fs::canonical(path).string();
}

// What an NFSv4 server shows for a folder that only its owner may write to.
std::vector<E> ownersAlone() {
  return {{E::allow, 0, 0x1f01ff, "OWNER@"},
          {E::allow, E::identifierGroup, kReading, "GROUP@"},
          {E::allow, 0, kReading, "EVERYONE@"}};
}

// An NFSv4 list with an entry that lets another account write opens the folder, the folder above
// it or the file it applies to, checked now and since the folder was held; the owner's entries,
// the user's private group, entries that an earlier deny takes back, inherited-only and audit
// entries do not.
TEST(AccessList, AnNfs4ListThatLetsAnotherAccountWriteOpensTheFolder) {
  enum Where { atFolder, atParent, atFile };
  struct Case {
    const char* what;
    std::vector<E> list;
    bool open;
    Where where = atFolder;
    bool sharedGroup = false;
    std::string bytes = {};  // in place of the list's
  } cases[] = {
      {"only the owner writes", ownersAlone(), false},
      {"everyone may write", {{E::allow, 0, kWriteData, "EVERYONE@"}}, true},
      {"another user may add folders",
       {{E::allow, 0, kAppendData, "schueler@schule.example"}},
       true},
      {"another user may write above it",
       {{E::allow, 0, kWriteData, "schueler@schule.example"}},
       true,
       atParent},
      {"another user may write the file", {{E::allow, 0, kWriteData, "1001"}}, true, atFile},
      {"a named group may delete entries",
       {{E::allow, E::identifierGroup, kDeleteChild, "kurs@schule.example"}},
       true},
      {"another user may change the list", {{E::allow, 0, kWriteAcl, "1001"}}, true},
      {"the user's private group may write",
       {{E::allow, E::identifierGroup, kWriteData, "GROUP@"}},
       false},
      {"a shared owning group may write",
       {{E::allow, E::identifierGroup, kWriteData, "GROUP@"}},
       true,
       atFolder,
       true},
      {"everyone may only read", {{E::allow, 0, kReading, "EVERYONE@"}}, false},
      {"denied to everyone before",
       {{E::deny, 0, kWriteData | kAppendData | kDeleteChild | kWriteAcl, "EVERYONE@"},
        {E::allow, 0, kWriteData | kAppendData | kDeleteChild | kWriteAcl,
         "schueler@schule.example"}},
       false},
      {"denied to that user before",
       {{E::deny, 0, kWriteData, "1001"}, {E::allow, 0, kWriteData, "1001"}},
       false},
      {"denied to the group of that name, given to the user",
       {{E::deny, E::identifierGroup, kWriteData, "1001"}, {E::allow, 0, kWriteData, "1001"}},
       true},
      {"denied to another user only",
       {{E::deny, 0, kWriteData, "1002"}, {E::allow, 0, kWriteData, "EVERYONE@"}},
       true},
      {"denied only after it was given",
       {{E::allow, 0, kWriteData, "1001"}, {E::deny, 0, kWriteData, "1001"}},
       true},
      {"one right denied, another given",
       {{E::deny, 0, kWriteData, "1001"}, {E::allow, 0, kWriteData | kAppendData, "1001"}},
       true},
      {"given only to entries made inside it",
       {{E::allow, E::inheritOnly | 0x3, kWriteData, "EVERYONE@"}},
       false},
      {"an audit entry", {{E::audit, 0xf, kWriteData, "EVERYONE@"}}, false},
      {"an entry of unknown type",
       {},
       true,
       atFolder,
       false,
       std::string("\0\0\0\1\0\0\0\7", 8) + std::string(12, '\0')},
      {"cut short",
       {},
       true,
       atFolder,
       false,
       qubtest::nfs4AccessListBytes(ownersAlone()).substr(0, 30)},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qubtest::Accounts accounts;
    accounts.ownGroup(c.sharedGroup);
    qubtest::Attributes attributes;
    attributes.byName["system.posix_acl_access"] = {ENOTSUP, {}};
    attributes.byName["system.nfs4_acl"] = {0, qubtest::nfs4AccessListBytes(ownersAlone())};
    const std::string parent =
        listFolder(qubtest::makeTempDir("nfs" + std::to_string(++n)) + "/p", 0755);
    const std::string path = listFolder(parent + "/QUBTemp", 0700);
    qubtest::writeFile(path + "/kern.exe", "eigen");
    ::chmod((path + "/kern.exe").c_str(), 0600);
    const HeldFolder held(path);
    ASSERT_TRUE(held.valid());
    const std::string target = c.where == atFolder   ? path
                               : c.where == atParent ? parent
                                                     : path + "/kern.exe";
    attributes.byFile[{target, "system.nfs4_acl"}] = {
        0, c.bytes.empty() ? qubtest::nfs4AccessListBytes(c.list) : c.bytes};
    const int fd = held.openOwnFile("kern.exe");
    EXPECT_EQ(fd >= 0, !c.open || c.where != atFile);
    if (fd >= 0) ::close(fd);
    if (c.where == atFile) continue;
    const FolderRisk risk = c.open ? FolderRisk::openToOthers : FolderRisk::none;
    for (const FolderCheck& check : {checkFolder(path), held.check()}) {
      EXPECT_EQ(check.risk, risk);
      if (c.open) {
        EXPECT_EQ(check.where, c.where == atFolder ? path : parent);
      }
    }
  }
}

// Where the POSIX list is not kept, the NFSv4 list is read; where neither can be read, writing by
// the group opens a folder or file even when the group is the user's alone: only a file system
// that says "no list" shows that the mode bits are all. A list that fails to read opens it.
TEST(AccessList, WhereNoListCanBeReadWritingByTheGroupOpensIt) {
  struct Case {
    const char* what;
    Attribute posix, nfs4;
    unsigned mode;
    bool open;
  } cases[] = {
      {"no list, the group the user's", {ENODATA, {}}, {ENOTSUP, {}}, 0770, false},
      {"no list of either kind", {ENOTSUP, {}}, {ENOTSUP, {}}, 0770, true},
      {"no NFSv4 list", {ENOTSUP, {}}, {ENODATA, {}}, 0770, true},
      {"no list of either kind, not writable by the group",
       {ENOTSUP, {}},
       {ENOTSUP, {}},
       0700,
       false},
      {"the NFSv4 list read",
       {ENOTSUP, {}},
       {0, qubtest::nfs4AccessListBytes(ownersAlone())},
       0770,
       false},
      {"the POSIX list fails to read", {EIO, {}}, {ENOTSUP, {}}, 0700, true},
      {"the NFSv4 list fails to read", {ENOTSUP, {}}, {EACCES, {}}, 0700, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qubtest::Accounts accounts;
    accounts.ownGroup(false);
    qubtest::Attributes attributes;
    const std::string path =
        listFolder(qubtest::makeTempDir("ohne" + std::to_string(++n)) + "/QUBTemp", 0700);
    qubtest::writeFile(path + "/kern.exe", "eigen");
    ::chmod((path + "/kern.exe").c_str(), c.mode & 0660);
    const HeldFolder held(path);
    ASSERT_TRUE(held.valid());
    for (const std::string& file : {path, path + "/kern.exe"}) {
      attributes.byFile[{file, "system.posix_acl_access"}] = c.posix;
      attributes.byFile[{file, "system.nfs4_acl"}] = c.nfs4;
    }
    ::chmod(path.c_str(), c.mode);
    EXPECT_EQ(checkFolder(path).risk, c.open ? FolderRisk::openToOthers : FolderRisk::none);
    EXPECT_EQ(held.check().risk, c.open ? FolderRisk::openToOthers : FolderRisk::none);
    const int fd = held.openOwnFile("kern.exe");
    EXPECT_EQ(fd < 0, c.open);
    if (fd >= 0) ::close(fd);
  }
}

// A file system that keeps no lists at all (ramfs), mounted in a mount namespace of a child
// process: writing by the user's own group opens a folder on it, as the kernel answers.
TEST(AccessList, AFileSystemWithoutListsCountsWritingByTheGroup) {
  qubtest::Accounts accounts;
  accounts.ownGroup(false);
  const std::string mountPoint = qubtest::makeTempDir("ramfs");
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 2: no namespace of our own; 1 or 3: a folder's or file's writing by the group not seen.
    const auto mapTo = [](const char* file, const std::string& line) {
      const int fd = ::open(file, O_WRONLY);
      const bool ok =
          fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
      if (fd >= 0) ::close(fd);
      return ok;
    };
    if (uid != 0 &&
        (::unshare(CLONE_NEWUSER) != 0 ||
         !mapTo("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
         !mapTo("/proc/self/setgroups", "deny") ||
         !mapTo("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1")))
      ::_exit(2);
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("qubra", mountPoint.c_str(), "ramfs", 0, nullptr) != 0)
      ::_exit(2);
    const std::string path = mountPoint + "/QUBTemp";
    if (::mkdir(path.c_str(), 0700) != 0 || ::chmod(path.c_str(), 0770) != 0) ::_exit(2);
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !othersMayWrite(st, accessListAt(path))) ::_exit(1);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || !othersMayWrite(st, accessListOf(fd))) ::_exit(3);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace of our own";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace platform::files
