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
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/inifile.h"
#include "tests/support/lockholder.h"
#include "tests/support/testenv.h"

namespace platform::files {
namespace {

using namespace std::chrono;

// Another process of the user that takes the folder's lock, as a program does while it writes,
// waiting for it at most `geduld`, and holds it until it is told to let go (a byte on its pipe)
// or is ended. Unless told not to, its constructor returns once it holds the lock.
class Halter {
 public:
  explicit Halter(const std::string& ordner, milliseconds geduld = milliseconds(0),
                  bool abwarten = true) {
    EXPECT_EQ(::pipe(bereit_), 0);
    EXPECT_EQ(::pipe(los_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(los_[1]);
      const FolderLock sperre(ordner, geduld);
      if (!sperre.held()) ::_exit(1);
      char c = 1;
      if (::write(bereit_[1], &c, 1) != 1) ::_exit(1);
      if (::read(los_[0], &c, 1) < 0) ::_exit(1);
      ::_exit(0);
    }
    ::close(bereit_[1]);
    ::close(los_[0]);
    if (abwarten) {
      EXPECT_TRUE(haelt());
    }
  }
  ~Halter() {
    loslassen();
    if (bereit_[0] >= 0) ::close(bereit_[0]);
  }
  pid_t pid() const { return pid_; }
  // Whether it took the lock (waits for its word unless it was started without waiting).
  bool haelt() {
    if (!gemeldet_) {
      char c = 0;
      gemeldet_ = ::read(bereit_[0], &c, 1) == 1;
    }
    return gemeldet_;
  }
  // Whether it said it took the lock, without waiting.
  bool hatGemeldet() {
    const int flags = ::fcntl(bereit_[0], F_GETFL);
    ::fcntl(bereit_[0], F_SETFL, flags | O_NONBLOCK);
    const bool ja = haelt();
    ::fcntl(bereit_[0], F_SETFL, flags);
    return ja;
  }
  // Once this returns, the holder has ended and its lock is free.
  void loslassen() {
    // A byte, not the end of the pipe: holders started later hold a copy of its end.
    if (los_[1] >= 0 && ::write(los_[1], "x", 1) != 1) ADD_FAILURE() << "no word to the holder";
    if (los_[1] >= 0) ::close(los_[1]);
    los_[1] = -1;
    int status = 0;
    if (pid_ > 0) ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int bereit_[2] = {-1, -1};
  int los_[2] = {-1, -1};
  bool gemeldet_ = false;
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

// Whether the process `pid` has the file `st` open.
bool oeffnet(pid_t pid, const struct stat& st) {
  std::error_code ec;
  for (const auto& e :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    struct stat offen {};
    if (::stat(e.path().c_str(), &offen) == 0 && offen.st_dev == st.st_dev &&
        offen.st_ino == st.st_ino)
      return true;
  }
  return false;
}

// A program that waited for the lock while another writer put a new lock file under its name
// takes the new one: it never holds the old file while another holds the one the name leads to.
TEST(FolderLock, AWaiterWhoseNameWasGivenANewFileTakesThatOne) {
  const std::string ordner = qubtest::makeTempDir("neu");
  const std::string name = folderLockFile(ordner);
  Halter alt(ordner);
  struct stat altes {};
  ASSERT_EQ(::stat(name.c_str(), &altes), 0);
  Halter warter(ordner, minutes(1), false);
  ASSERT_TRUE(qubtest::waitFor([&] { return oeffnet(warter.pid(), altes); }));

  ASSERT_EQ(::rename(name.c_str(), (ordner + "/alt").c_str()), 0);
  Halter neu(ordner);
  struct stat neues {};
  ASSERT_EQ(::stat(name.c_str(), &neues), 0);
  alt.loslassen();
  ASSERT_TRUE(
      qubtest::waitFor([&] { return warter.hatGemeldet() || oeffnet(warter.pid(), neues); }));
  EXPECT_FALSE(warter.hatGemeldet());
  neu.loslassen();
  EXPECT_TRUE(warter.haelt());
}

// What a group member planted under the lock's name of a class folder.
enum class Pflanze { nichts, datei, link, fifo, leererOrdner, vollerOrdner };

// Four programs of a teacher write their keys at once into the settings file of a class's program
// folder (set-group-ID, the class's group may write), whether root wrote it first before the
// folder was given to the class (its lock file then is root's alone) or after, and whatever a
// member of the class planted under the lock's name: every key is kept. A name the teacher may
// not replace (a folder with files, another member's file in a sticky folder) is left as it is;
// everything else gives way to a lock file that the class can take.
TEST(FolderLock, TeachersOfAClassFolderLoseNoKeyWhateverLiesUnderTheLockName) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts as other accounts";
  constexpr uid_t kLehrer = qubtest::kOtherAccount, kSchueler = qubtest::kOtherAccount - 1;
  constexpr gid_t kKurs = 4711;
  constexpr int kProzesse = 4, kSchluessel = 6;
  struct Fall {
    const char* was;
    bool rootZuerst;  // root wrote the settings before the folder was the class's
    Pflanze pflanze;
    bool sticky = false;
  };
  const Fall faelle[] = {
      {"root first", true, Pflanze::nichts},
      {"root first, another member's file", true, Pflanze::datei},
      {"root first, a link", true, Pflanze::link},
      {"root first, a fifo", true, Pflanze::fifo},
      {"root first, an empty folder", true, Pflanze::leererOrdner},
      {"root first, a folder with a file", true, Pflanze::vollerOrdner},
      {"the class's first", false, Pflanze::nichts},
      {"the class's first, another member's file", false, Pflanze::datei},
      {"the class's first, a link", false, Pflanze::link},
      {"the class's first, a fifo", false, Pflanze::fifo},
      {"the class's first, an empty folder", false, Pflanze::leererOrdner},
      {"the class's first, a folder with a file", false, Pflanze::vollerOrdner},
      // Root's settings file could not be replaced by the teacher there: the teacher's are new.
      {"sticky, another member's file", false, Pflanze::datei, true},
  };
  qubtest::PassableFolder durchgang;
  // The teacher's own runtime folder, for a lock of its programs alone.
  const std::string privat = durchgang.path() + "/lauf";
  ASSERT_EQ(::mkdir(privat.c_str(), 0700), 0);
  ASSERT_EQ(::chown(privat.c_str(), kLehrer, kLehrer), 0);
  const auto ordnerVon = [&](const Fall& f) {
    return durchgang.path() + "/p" + std::to_string(&f - faelle);
  };
  struct stat gepflanzt[std::size(faelle)] = {};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string ordner = ordnerVon(f);
    const std::string ini = ordner + "/QUBRA.INI";
    const std::string name = folderLockFile(ordner);
    ASSERT_EQ(::mkdir(ordner.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(ordner.c_str(), 0755), 0);
    const auto derKlasse = [&] {
      return ::chown(ordner.c_str(), 0, kKurs) == 0 &&
             ::chmod(ordner.c_str(), f.sticky ? 03775 : 02775) == 0;
    };
    if (!f.rootZuerst) {
      ASSERT_TRUE(derKlasse());
    }
    if (!f.sticky) {
      ASSERT_TRUE(IniFile(ini).writeValue("Devices", "root", "1"));
    }
    if (f.rootZuerst) {
      ASSERT_TRUE(derKlasse());
    }

    // A member plants its entry in place of the writers' lock file.
    if (f.pflanze != Pflanze::nichts) ::unlink(name.c_str());
    switch (f.pflanze) {
      case Pflanze::nichts:
        break;
      case Pflanze::datei: {
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        break;
      }
      case Pflanze::link:
        ASSERT_EQ(::symlink("QUBRA.INI", name.c_str()), 0);
        break;
      case Pflanze::fifo:
        ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
        break;
      case Pflanze::leererOrdner:
        ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
        break;
      case Pflanze::vollerOrdner:
        ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
        qubtest::writeFile(name + "/notiz", "x");
        break;
    }
    if (f.pflanze != Pflanze::nichts) {
      ASSERT_EQ(::lchown(name.c_str(), kSchueler, kKurs), 0);
      ASSERT_EQ(::lstat(name.c_str(), &gepflanzt[&f - faelle]), 0);
    }
  }

  // The writers of all folders at once: each folder's four are its case, and the cases together
  // take the time of one.
  ASSERT_NO_FATAL_FAILURE(
      qubtest::inProcesses(static_cast<int>(std::size(faelle)) * kProzesse, [&](int i) {
        const std::string ini = ordnerVon(faelle[i / kProzesse]) + "/QUBRA.INI";
        const int p = i % kProzesse;
        const gid_t kurs = kKurs;
        if (::setgroups(1, &kurs) != 0 || ::setresgid(kLehrer, kLehrer, kLehrer) != 0 ||
            ::setresuid(kLehrer, kLehrer, kLehrer) != 0 ||
            ::setenv("XDG_RUNTIME_DIR", privat.c_str(), 1) != 0)
          return false;
        for (int k = 0; k < kSchluessel; ++k)
          if (!IniFile(ini).writeValue("Devices", "p" + std::to_string(p) + "k" + std::to_string(k),
                                       "1"))
            return false;
        return true;
      }));

  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string ordner = ordnerVon(f);
    const std::string name = folderLockFile(ordner);
    EXPECT_EQ(IniFile(ordner + "/QUBRA.INI").keys("Devices").size(),
              static_cast<std::size_t>(kProzesse * kSchluessel + (f.sticky ? 0 : 1)));
    struct stat jetzt {};
    ASSERT_EQ(::lstat(name.c_str(), &jetzt), 0);
    if (f.sticky || f.pflanze == Pflanze::vollerOrdner) {
      const struct stat& vorher = gepflanzt[&f - faelle];
      EXPECT_EQ(jetzt.st_ino, vorher.st_ino);
      EXPECT_EQ(jetzt.st_mode, vorher.st_mode) << std::oct << jetzt.st_mode;
      EXPECT_EQ(jetzt.st_uid, kSchueler);
    } else {
      EXPECT_TRUE(S_ISREG(jetzt.st_mode)) << std::oct << jetzt.st_mode;
      EXPECT_EQ(jetzt.st_gid, kKurs);
      EXPECT_EQ(jetzt.st_mode & 07777, 0660u) << std::oct << jetzt.st_mode;
    }
    // No file on its way under the lock's name is left behind.
    std::vector<std::string> namen;
    for (const auto& e : std::filesystem::directory_iterator(ordner))
      namen.push_back(e.path().filename().string());
    std::sort(namen.begin(), namen.end());
    EXPECT_EQ(namen, (std::vector<std::string>{".folder.lock", "QUBRA.INI"}));
  }
}

}  // namespace
}  // namespace platform::files
