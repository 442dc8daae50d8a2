// A folder that programs are run from: safe only when no other user can rename or replace it or
// anything above it; held open, so that a folder swapped under its path is noticed, and what is
// run from it comes from the held folder.
#include "platform/files/heldfolder.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "tests/support/accesslist.h"
#include "tests/support/accounts.h"
#include "tests/support/testenv.h"

namespace platform::files {
namespace {

namespace fs = std::filesystem;
using qubtest::Accounts;

// A user id that the cases use as "another user": owner of folders in the cases that need root,
// and the named user in access-list entries.
constexpr uid_t kOtherUser = 65534;

// Creates the folder and any missing parents, then sets its mode and owner. The group is the
// effective group when the owner is the running user, otherwise the same number as the owner.
// Giving a folder to another user works only as root, which is why those cases are skipped
// otherwise. Failures are recorded but the test goes on. The path is returned so that calls can be
// nested.
std::string folder(const std::string& path, unsigned mode, uid_t owner = ::geteuid()) {
  fs::create_directories(path);
  EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
  EXPECT_EQ(::chown(path.c_str(), owner, owner == ::geteuid() ? ::getegid() : owner), 0) << path;
  return path;
}

// Reads from the descriptor's current offset until read returns 0 or an error, so an error ends
// the loop silently and yields whatever was read up to then.
std::string contentOf(int fd) {
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  return out;
}

// A group counts as the user only when it is the user's private group and nothing in the account
// files gives it to another account.
TEST(HeldFolder, AGroupIsTheUsersOnlyWhenItIsTheUsersPrivateGroupAlone) {
  // The passwd line gives the running uid the primary group 4242. The group line lists no members,
  // and the group-shadow line has a locked password with no administrators or members. Each case
  // changes one of these.
  const std::string me = std::to_string(::geteuid());
  constexpr gid_t kGroup = 4242;
  const std::string user = "lehrer:x:" + me + ":4242::/home/lehrer:/bin/sh";
  const std::string own = "lehrer:x:4242:";
  const std::string shadow = "lehrer:!::";
  // Group-shadow lines read name:password:administrators:members. An empty gshadow vector stands
  // for a group shadow that cannot be read, which still passes. Setting readable to false makes
  // all account files unreadable, which fails.
  struct Case {
    const char* what;
    std::vector<std::string> passwd, group, gshadow;
    bool onlyUser;
    bool readable = true;
  } cases[] = {
      {"the user's private group", {user}, {own}, {shadow}, true},
      {"the user listed in it", {user}, {"lehrer:x:4242:lehrer"}, {"lehrer:!::lehrer"}, true},
      {"group shadow unreadable", {user}, {own}, {}, true},
      {"group shadow of another group", {user}, {own}, {shadow, "kurs:!::schueler"}, true},
      {"another account listed", {user}, {"lehrer:x:4242:lehrer,schueler"}, {shadow}, false},
      {"a second group line of the id lists another account",
       {user},
       {own, "kurs:x:4242:schueler"},
       {shadow},
       false},
      {"another account a member in the group shadow only",
       {user},
       {own},
       {"lehrer:!::schueler"},
       false},
      {"another account administers it", {user}, {own}, {"lehrer:!:schueler:"}, false},
      {"a password to join it in the group shadow", {user}, {own}, {"lehrer:$6$salz$x::"}, false},
      {"a password to join it in the group line", {user}, {"lehrer:$6$salz$x:4242:"}, {}, false},
      {"a second account with the user's name",
       {user, "lehrer:x:1001:1001::/home/l2:/bin/sh"},
       {own},
       {shadow},
       false},
      {"another account's primary group too",
       {user, "schueler:x:1001:4242::/home/s:/bin/sh"},
       {own},
       {shadow},
       false},
      {"named otherwise than the user", {user}, {"kurs:x:4242:lehrer"}, {}, false},
      {"not the user's primary group",
       {"lehrer:x:" + me + ":100::/home/lehrer:/bin/sh"},
       {own},
       {shadow},
       false},
      {"no such group", {user}, {}, {}, false},
      {"accounts unreadable", {user}, {own}, {shadow}, false, false},
  };
  // Each case installs a fresh Accounts with the case's lines, so no case sees another's, and
  // groupHoldsOnlyUser is expected to judge by these lines alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Accounts accounts;
    accounts.passwd = c.passwd;
    accounts.group = c.group;
    accounts.gshadow = c.gshadow;
    accounts.readable = c.readable;
    EXPECT_EQ(groupHoldsOnlyUser(kGroup), c.onlyUser);
  }
}

// The system's databases know the user and the user's primary group.
TEST(HeldFolder, TheSystemDatabasesKnowTheUser) {
  // Skipped when the running uid has no passwd entry, since there is nothing in the system files
  // to compare with.
  const passwd* pw = ::getpwuid(::geteuid());
  if (!pw) GTEST_SKIP() << "the user has no account";
  const auto accounts = systemAccounts().accounts();
  ASSERT_TRUE(accounts);
  EXPECT_TRUE(std::any_of(accounts->begin(), accounts->end(), [&](const AccountEntry& a) {
    return a.uid == ::geteuid() && a.name == pw->pw_name && a.gid == pw->pw_gid;
  }));
  // The first line returned for the primary group id must carry that id.
  const auto groups = systemAccounts().groups(pw->pw_gid);
  ASSERT_TRUE(groups);
  ASSERT_FALSE(groups->empty());
  EXPECT_EQ(groups->front().gid, pw->pw_gid);
}

// The system's account files with one line added each, in a mount namespace of a child process:
// every line counts, not only the first one of a group id or name.
TEST(HeldFolder, TheSystemAccountFilesCountEveryLine) {
  const passwd* pw = ::getpwuid(::geteuid());
  const group* gr = pw ? ::getgrgid(pw->pw_gid) : nullptr;
  // Each case expects one added line to take the group away from the user, so the unchanged system
  // files must first count it as the user's.
  if (!gr || !groupHoldsOnlyUser(pw->pw_gid))
    GTEST_SKIP() << "the user's group is not the user's private group here";
  const std::string name = pw->pw_name, gid = std::to_string(pw->pw_gid);
  struct Case {
    const char* what;
    const char* file;
    std::string line;
  } cases[] = {
      {"a second group line of the id", "/etc/group", "kurs:x:" + gid + ":nobody"},
      {"another account a member in the group shadow", "/etc/gshadow", name + ":*::nobody"},
      {"a second account with the user's name", "/etc/passwd",
       name + ":x:4711:4711::/nonexistent:/bin/sh"},
      {"another account's primary group", "/etc/passwd",
       "anderer:x:4711:" + gid + "::/nonexistent:/bin/sh"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own temporary folder, numbered by n, so the copies never overlap.
    const std::string copy = qubtest::makeTempDir("konten" + std::to_string(++n)) + "/datei";
    const std::optional<std::string> text = readFile(c.file);
    // A file that cannot be read, as group shadows often are for ordinary users, skips this case
    // and all later ones.
    if (!text) GTEST_SKIP() << c.file << " cannot be read";
    qubtest::writeFile(copy, *text + c.line + "\n");
    // The bind mount happens only in a forked child, so the parent's view of /etc stays untouched.
    // The child ends with _exit, which skips atexit handlers and stdio flushing inherited from the
    // test process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // 2: no namespace of our own (not root); else whether the group still counts as the user's.
      if (::unshare(CLONE_NEWNS) != 0 ||
          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount(copy.c_str(), c.file, nullptr, MS_BIND, nullptr) != 0)
        ::_exit(2);
      ::_exit(groupHoldsOnlyUser(pw->pw_gid) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 2 means the child could not get its own mount namespace. Code 0 means the added
    // line made the group no longer count as the user's, which is what the test expects.
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no mount namespace of our own";
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

TEST(HeldFolder, SafeOnlyWhenNoOtherUserCanSwapItOrAFolderAboveIt) {
  // The three root-only cases are those where some folder belongs to another user.
  const bool root = ::geteuid() == 0;
  const uid_t me = ::geteuid();
  using R = FolderRisk;
  struct Case {
    const char* what;
    unsigned parentMode;
    uid_t parentOwner;
    unsigned mode;
    uid_t owner;
    // This is passed to Accounts::ownGroup. For example, a folder with mode 0770 counts as open to
    // others when this is true and is safe when it is false.
    bool sharedGroup;  // the folders' group has another member
    FolderRisk risk;
    bool atParent;  // the risk lies in the folder above
    bool needsRoot;
  } cases[] = {
      {"private folder", 0755, me, 0700, me, true, R::none, false, false},
      {"folder readable by all", 0755, me, 0755, me, true, R::none, false, false},
      {"folder writable by a group of others too", 0755, me, 0770, me, true, R::openToOthers, false,
       false},
      {"folder writable by the user's own group", 0755, me, 0770, me, false, R::none, false, false},
      {"folder writable by all", 0755, me, 0777, me, false, R::openToOthers, false, false},
      {"in a folder writable by a group of others too", 0775, me, 0700, me, true, R::openToOthers,
       true, false},
      {"in a folder writable by the user's own group", 0775, me, 0700, me, false, R::none, false,
       false},
      {"in a folder writable by all", 0777, me, 0700, me, false, R::openToOthers, true, false},
      {"in a sticky folder writable by all", 01777, me, 0700, me, true, R::none, false, false},
      {"in another user's folder", 0755, kOtherUser, 0700, me, false, R::otherOwner, true, true},
      {"in another user's sticky folder", 01777, kOtherUser, 0700, me, false, R::otherOwner, true,
       true},
      {"another user's folder in a sticky one", 01777, 0, 0700, kOtherUser, false, R::otherOwner,
       false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Root-only cases are skipped with continue, so the remaining cases still run.
    if (c.needsRoot && !root) continue;
    Accounts accounts;
    accounts.ownGroup(c.sharedGroup);
    const bool safe = c.risk == R::none;
    const std::string parent =
        folder(qubtest::makeTempDir("c" + std::to_string(++n)) + "/p", c.parentMode, c.parentOwner);
    const std::string path = folder(parent + "/QUBTemp", c.mode, c.owner);
    // isSafeFolder and checkFolder must agree: safe exactly when the risk is none.
    EXPECT_EQ(isSafeFolder(path), safe);
    const FolderCheck check = checkFolder(path);
    EXPECT_EQ(check.risk, c.risk);
    if (!safe) {
      // The reported place is the canonical path of the folder or of its parent, as atParent says.
      EXPECT_EQ(check.where, fs::canonical(c.atParent ? parent : path).string());
    }
    const HeldFolder held(path);
    // A folder is held only when it is safe and belongs to the running user.
    EXPECT_EQ(held.valid(), safe && c.owner == ::geteuid());
    if (held.valid()) {
      EXPECT_TRUE(held.unchanged());
    }
    // The same through a link from a safe place: the way as the kernel resolves it counts.
    const std::string link = qubtest::makeTempDir("l" + std::to_string(n)) + "/link";
    fs::create_directory_symlink(path, link);
    EXPECT_EQ(isSafeFolder(link + "/"), safe);
    EXPECT_EQ(HeldFolder(link + "/.").path(), held.path());
    EXPECT_FALSE(HeldFolder(link).valid());  // a link as the last part is not opened
  }
  // A missing folder is never safe and reports the risk missing.
  EXPECT_FALSE(isSafeFolder(qubtest::scratchDir() + "/fehlt"));
  EXPECT_EQ(checkFolder(qubtest::scratchDir() + "/fehlt").risk, R::missing);
  // A sticky folder writable by all still allows the user's own entries, because others cannot
  // rename them. The same folder without the sticky bit does not.
  EXPECT_TRUE(isSafeForOwnEntries(folder(qubtest::makeTempDir("s") + "/t", 01777)));
  EXPECT_FALSE(isSafeForOwnEntries(folder(qubtest::makeTempDir("u") + "/t", 0777)));
}

// An access list on a real folder, above it or on a file in it: an entry that lets another user
// or a group of others write (within the mask) opens it to others, at once or since it was held.
TEST(HeldFolder, AnAccessListThatLetsOthersWriteOpensIt) {
  Accounts accounts;
  // The user's group has no other member here, so only the access lists decide.
  accounts.ownGroup(false);
  const uid_t me = ::geteuid();
  using E = AccessEntry;
  enum Where { atFolder, atParent, atFile };
  struct Case {
    const char* what;
    std::vector<E> named;
    // The mask limits every named entry, as POSIX access lists require. For example, entry 7 with
    // mask 5 leaves 5 (read and execute, no write), so the risk is none. File entry 6 with mask 4
    // leaves read only.
    std::uint16_t mask;
    Where where;
    FolderRisk risk;
  } cases[] = {
      {"another user may write", {{E::user, 7, kOtherUser}}, 7, atFolder, FolderRisk::openToOthers},
      {"another user may write above it",
       {{E::user, 7, kOtherUser}},
       7,
       atParent,
       FolderRisk::openToOthers},
      {"another user may write the file",
       {{E::user, 6, kOtherUser}},
       6,
       atFile,
       FolderRisk::openToOthers},
      {"a group of others may write", {{E::group, 7, 4343}}, 7, atFolder, FolderRisk::openToOthers},
      {"another user may only read", {{E::user, 5, kOtherUser}}, 7, atFolder, FolderRisk::none},
      {"the mask takes the writing away",
       {{E::user, 7, kOtherUser}},
       5,
       atFolder,
       FolderRisk::none},
      {"the mask takes the writing of the file away",
       {{E::user, 6, kOtherUser}},
       4,
       atFile,
       FolderRisk::none},
      {"the user named", {{E::user, 7, me}}, 7, atFolder, FolderRisk::none},
      {"the user's private group named",
       {{E::group, 7, ::getegid()}},
       7,
       atFolder,
       FolderRisk::none},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string parent =
        folder(qubtest::makeTempDir("acl" + std::to_string(++n)) + "/p", 0755);
    const std::string path = folder(parent + "/QUBTemp", 0700);
    qubtest::writeFile(path + "/kern.exe", "eigen");
    ::chmod((path + "/kern.exe").c_str(), 0600);
    // The folder is held before its access list is set, so held.check() below must notice a change
    // made after holding.
    const HeldFolder held(path);
    ASSERT_TRUE(held.valid());
    const std::string bytes = qubtest::accessListBytes(c.named, c.mask, 5);
    const std::string target = c.where == atFolder   ? path
                               : c.where == atParent ? parent
                                                     : path + "/kern.exe";
    // Only ENOTSUP, a file system without access lists, skips the test, and it skips all remaining
    // cases with it. Any other failure to set the list fails the test.
    if (!qubtest::setAccessList(target, bytes)) {
      ASSERT_EQ(errno, ENOTSUP) << target;
      GTEST_SKIP() << "the file system keeps no access lists";
    }
    const bool safe = c.risk == FolderRisk::none;
    const int fd = held.openOwnFile("kern.exe");
    // The file opens unless its own access list lets others write. A list on the folder or on the
    // folder above does not stop openOwnFile.
    EXPECT_EQ(fd >= 0, safe || c.where != atFile);
    if (fd >= 0) ::close(fd);
    // File cases end here; the folder checks do not look at a file's access list.
    if (c.where == atFile) continue;
    const std::string where = c.where == atFolder ? held.path() : folderOf(held.path());
    // A fresh check of the path and the check of the already held folder must both report the risk
    // and its place.
    for (const FolderCheck& check : {checkFolder(path), held.check()}) {
      EXPECT_EQ(check.risk, c.risk);
      if (!safe) {
        EXPECT_EQ(check.where, where);
      }
    }
    // A folder that is not safe cannot be held anew.
    EXPECT_EQ(HeldFolder(path).valid(), safe);
  }
}

// The path no longer leads to the held folder, or the way to it is no longer safe: noticed; the
// held folder's own files are still what is opened through it.
TEST(HeldFolder, NoticesAFolderSwappedUnderItsPath) {
  Accounts accounts;
  // The group has another member, so the chmod to 0770 of the folder above counts as opening it to
  // others.
  accounts.ownGroup(true);
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> change;
    FolderRisk risk;
    bool atParent;
  } cases[] = {
      {"renamed away and replaced",
       [](const std::string& p) {
         // The held folder is kept under a new name, and a new folder with a different kern.exe
         // takes its path.
         fs::rename(p, p + ".weg");
         folder(p, 0700);
         qubtest::writeFile(p + "/kern.exe", "fremd");
       },
       FolderRisk::replaced, false},
      {"replaced by a link to another folder",
       [](const std::string& p) {
         fs::rename(p, p + ".weg");
         // The path becomes a link to a separate folder; this is reported as link, not as
         // replaced.
         fs::create_directory_symlink(folder(p + ".anders", 0700), p);
       },
       FolderRisk::link, false},
      {"the folder above opened to all",
       [](const std::string& p) { ::chmod(folderOf(p).c_str(), 0777); }, FolderRisk::openToOthers,
       true},
      {"the folder above opened to a group of others too",
       [](const std::string& p) { ::chmod(folderOf(p).c_str(), 0770); }, FolderRisk::openToOthers,
       true},
      {"opened to all", [](const std::string& p) { ::chmod(p.c_str(), 0777); },
       FolderRisk::openToOthers, false},
      {"removed", [](const std::string& p) { fs::remove_all(p); }, FolderRisk::missing, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh private folder holding kern.exe with the content "eigen".
    const std::string path =
        folder(qubtest::makeTempDir("n" + std::to_string(++n)) + "/QUBTemp", 0700);
    qubtest::writeFile(path + "/kern.exe", "eigen");
    const HeldFolder held(path);
    ASSERT_TRUE(held.valid());
    EXPECT_TRUE(held.unchanged());
    c.change(path);
    // Every change, even only a mode change above, must make unchanged() false.
    EXPECT_FALSE(held.unchanged());
    EXPECT_EQ(held.check().risk, c.risk);
    EXPECT_EQ(held.check().where, c.atParent ? folderOf(held.path()) : held.path());
    // When the file still opens, it must come from the held folder ("eigen"), never from the
    // replacement ("fremd"). In the removed case, or when the change makes the folder unsafe, the
    // open may fail, and that is not checked.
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
  // The folder holds entries that must all be refused: a file writable by all, a link to a file
  // outside, a pipe, and a subfolder.
  folder(path + "/ordner", 0700);
  // Writable by the group: opened when the user alone is in it.
  qubtest::writeFile(path + "/gruppe", "x");
  ::chmod((path + "/gruppe").c_str(), 0660);
  Accounts accounts;
  // The group has no other member, so the group-writable "gruppe" still counts as the user's own.
  accounts.ownGroup(false);
  const HeldFolder held(path);
  ASSERT_TRUE(held.valid());
  const int fd = held.openOwnFile("eigen");
  EXPECT_GE(fd, 0);
  if (fd >= 0) {
    // The descriptor is close-on-exec, so programs started later do not inherit it.
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  }
  ::close(fd);
  // Missing names, empty names, "." and "..", and names with a slash are refused along with the
  // other kinds of entry.
  for (const char* name : {"offen", "link", "fifo", "ordner", "fehlt", "", ".", "..", "../o"})
    EXPECT_LT(held.openOwnFile(name), 0) << name;
  const int own = held.openOwnFile("gruppe");
  EXPECT_GE(own, 0);
  ::close(own);
  // Once the group has another member, the same group-writable file is refused.
  accounts.ownGroup(true);
  EXPECT_LT(held.openOwnFile("gruppe"), 0);
}

TEST(HeldFolder, CopiesItsOwnFilesAndKeepsThemExecutable) {
  const std::string from = folder(qubtest::makeTempDir("a") + "/QUBTemp", 0700);
  const std::string to = folder(qubtest::makeTempDir("b") + "/QUBTemp", 0700);
  qubtest::writeFile(from + "/kern.pas", "program");
  qubtest::writeFile(from + "/kern.exe", "elf");
  ::chmod((from + "/kern.exe").c_str(), 0755);
  qubtest::writeFile(qubtest::scratchDir() + "/ziel", "x");
  fs::create_symlink(qubtest::scratchDir() + "/ziel", from + "/link");
  // The target's kern.pas is longer than the new one, so an exact match afterwards shows the old
  // content was cut off and not left trailing.
  qubtest::writeFile(to + "/kern.pas", "alt und laenger");
  const HeldFolder source(from), target(to);
  ASSERT_TRUE(source.valid() && target.valid());
  EXPECT_TRUE(source.copyFilesTo(target));
  EXPECT_EQ(readFile(to + "/kern.pas"), "program");
  EXPECT_EQ(readFile(to + "/kern.exe"), "elf");
  // Copies get owner permissions only: 0600 for a plain file, and 0700 for one that had an execute
  // bit (0755 in the source). Links are not carried over.
  EXPECT_EQ(fs::status(to + "/kern.pas").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(to + "/kern.exe").permissions(), fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(fs::symlink_status(to + "/link")));

  // From a folder that others could write to, nothing is carried over.
  fs::remove(to + "/kern.pas");
  ::chmod(from.c_str(), 0777);
  // Once the source folder is 0777, copyFilesTo fails and writes nothing, not even the file that
  // was just removed from the target.
  EXPECT_FALSE(source.copyFilesTo(target));
  EXPECT_FALSE(fs::exists(to + "/kern.pas"));
}

}  // namespace
}  // namespace platform::files
