#include "platform/files/folderlock.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/lockholder.h"
#include "tests/support/testenv.h"

namespace platform::files {
namespace {

using namespace std::chrono;

// Another process of the user that holds the folder's lock, as a program does while it writes,
// until it is told to let go (a byte on its pipe) or is ended.
class Halter {
 public:
  explicit Halter(const std::string& ordner) {
    int bereit[2];
    EXPECT_EQ(::pipe(bereit), 0);
    EXPECT_EQ(::pipe(los_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(los_[1]);
      const FolderLock sperre(ordner, milliseconds(0));
      if (!sperre.held()) ::_exit(1);
      char c = 1;
      if (::write(bereit[1], &c, 1) != 1) ::_exit(1);
      if (::read(los_[0], &c, 1) < 0) ::_exit(1);
      ::_exit(0);
    }
    ::close(bereit[1]);
    char c = 0;
    EXPECT_EQ(::read(bereit[0], &c, 1), 1);
    ::close(bereit[0]);
    ::close(los_[0]);
  }
  ~Halter() { loslassen(); }
  // Once this returns, the holder has ended and its lock is free.
  void loslassen() {
    if (los_[1] >= 0) ::close(los_[1]);
    los_[1] = -1;
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int los_[2] = {-1, -1};
};

// A holder that does not let go keeps nobody waiting past the patience; one that lets go hands
// the lock on.
TEST(FolderLock, AHolderThatDoesNotLetGoKeepsNobodyWaiting) {
  const std::string ordner = qubtest::makeTempDir("gesperrt");
  {
    Halter halter(ordner);
    const auto vorher = steady_clock::now();
    const FolderLock sperre(ordner, milliseconds(150));
    EXPECT_FALSE(sperre.held());
    EXPECT_GE(steady_clock::now() - vorher, milliseconds(150));

    halter.loslassen();
    const FolderLock danach(ordner, minutes(1));
    EXPECT_TRUE(danach.held());
  }
  const FolderLock frei(ordner, milliseconds(0));
  EXPECT_TRUE(frei.held());
}

// A holder that does not let go (a stopped program) costs a process the patience once: after it
// ran out, later takes of that lock only look whether it is free. The first that finds it free
// takes it, and the next holder is waited for as long as before.
TEST(FolderLock, AHolderThatDoesNotLetGoCostsThePatienceOnce) {
  constexpr milliseconds kGeduld(300);
  constexpr int kMal = 10;
  const std::string ordner = qubtest::makeTempDir("haengt");
  Halter halter(ordner);
  const auto vorher = steady_clock::now();
  for (int i = 0; i < kMal; ++i) {
    const FolderLock sperre(ordner, kGeduld);
    EXPECT_FALSE(sperre.held()) << i;
  }
  const auto dauer = steady_clock::now() - vorher;
  EXPECT_GE(dauer, kGeduld);
  // Widened for a busy machine, but never as long as a wait of the patience on each take.
  EXPECT_LT(dauer,
            std::min(milliseconds(qubtest::scaledMs(3 * kGeduld.count())), (kMal - 1) * kGeduld));

  halter.loslassen();
  {
    const FolderLock danach(ordner, milliseconds(0));
    EXPECT_TRUE(danach.held());
  }
  Halter naechster(ordner);
  const auto wieder = steady_clock::now();
  const FolderLock sperre(ordner, kGeduld);
  EXPECT_FALSE(sperre.held());
  EXPECT_GE(steady_clock::now() - wieder, kGeduld);
}

// Runs `was` in a process of the account `uid` with the group `gid` and the further `gruppen`;
// its result.
bool alsKonto(uid_t uid, gid_t gid, const std::vector<gid_t>& gruppen,
              const std::function<bool()>& was) {
  const pid_t kind = ::fork();
  if (kind == 0)
    ::_exit(::setgroups(gruppen.size(), gruppen.data()) == 0 && ::setresgid(gid, gid, gid) == 0 &&
                    ::setresuid(uid, uid, uid) == 0 && was()
                ? 0
                : 1);
  int status = 0;
  return kind > 0 && ::waitpid(kind, &status, 0) == kind && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Only who may write the folder, and so the settings file in it, can take its lock: the folder's
// owner, and its group where the folder lets the group write. An account that may only read the
// folder can open nothing of the lock, so it holds nothing that a writer waits for.
TEST(FolderLock, OnlyWhoMayWriteTheFolderCanTakeIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts as other accounts";
  constexpr uid_t kLehrer = qubtest::kOtherAccount, kSchueler = qubtest::kOtherAccount - 1;
  constexpr gid_t kKurs = 4711;
  struct Konto {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> gruppen;
  };
  const Konto lehrer{kLehrer, kLehrer, {kKurs}}, root{0, 0, {}};
  struct Fall {
    const char* was;
    mode_t modus;
    gid_t gruppe;
    Konto macher;   // takes the lock first
    Konto anderer;  // then holds what it can
    bool nimmt;     // the other one holds the lock
  };
  const Fall faelle[] = {
      {"another account that may read the folder",
       0755,
       kLehrer,
       lehrer,
       {kSchueler, kSchueler, {}},
       false},
      {"a member of a group that may only read",
       0755,
       kKurs,
       lehrer,
       {kSchueler, kKurs, {}},
       false},
      {"a member of a group that may write, set-group-ID folder",
       02775,
       kKurs,
       lehrer,
       {kSchueler, kKurs, {}},
       true},
      {"a member of a group that may write", 0775, kKurs, lehrer, {kSchueler, kKurs, {}}, true},
      {"the folder's owner, after root made the lock", 0755, kLehrer, root, lehrer, true},
  };
  qubtest::PassableFolder durchgang;
  int n = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string ordner = durchgang.path() + "/p" + std::to_string(++n);
    ASSERT_EQ(::mkdir(ordner.c_str(), 0700), 0);
    ASSERT_EQ(::chown(ordner.c_str(), kLehrer, f.gruppe), 0);
    ASSERT_EQ(::chmod(ordner.c_str(), f.modus), 0);
    ASSERT_TRUE(alsKonto(f.macher.uid, f.macher.gid, f.macher.gruppen,
                         [&] { return FolderLock(ordner, milliseconds(0)).held(); }));
    qubtest::LockHolder anderer(ordner, f.anderer.uid, f.anderer.gid);
    EXPECT_TRUE(anderer.holds(ordner));
    const FolderLock sperre(ordner, milliseconds(0));
    EXPECT_EQ(sperre.held(), !f.nimmt);
    // Nothing of the lock is open to accounts outside the folder's owner and group.
    struct stat st {};
    ASSERT_EQ(::stat(folderLockFile(ordner).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07, 0u) << std::oct << st.st_mode;
  }
}

// A file planted under the lock's name as a hard link to another file of the taker's is not
// handed to the folder's owner, nor opened up to its group.
TEST(FolderLock, AFileLinkedInUnderItsNameKeepsItsOwnerAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts as other accounts";
  qubtest::PassableFolder durchgang;
  const std::string ordner = durchgang.path() + "/fremd";
  ASSERT_EQ(::mkdir(ordner.c_str(), 0775), 0);
  ASSERT_EQ(::chown(ordner.c_str(), qubtest::kOtherAccount, qubtest::kOtherAccount), 0);
  const std::string eigenes = durchgang.path() + "/eigenes";
  const int fd = ::open(eigenes.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_EQ(::link(eigenes.c_str(), folderLockFile(ordner).c_str()), 0);
  { const FolderLock sperre(ordner, milliseconds(0)); }
  struct stat st {};
  ASSERT_EQ(::stat(eigenes.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(st.st_gid, 0u);
  EXPECT_EQ(st.st_mode & 07777, 0600u) << std::oct << st.st_mode;
}

}  // namespace
}  // namespace platform::files
