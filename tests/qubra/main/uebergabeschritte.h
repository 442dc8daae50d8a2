// Holds a hand-over between two programs at a chosen step, whatever the speed of either: a file
// that reads differently to its next reader, a process stopped for sure, a process whose queue of
// connections is full, so that a connect to it waits, and a connection taken out of a process's
// queue, so that the test holds it in the process's place.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files/paths.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/stationfiles.h"
#include "platform/process/winexec.h"
#include "tests/support/testenv.h"

namespace qubtest {

// A program folder of the real program of its own, whose program asks nothing at its start.
inline std::string programmOrdner(const std::string& name) {
  const std::string dir = makeProgramFolder(name, {"qubra", "qubmess.dll", "qubmath.dll"});
  writeFile(dir + "/QUBRA.INI", "[QUBRA]\r\nAutomatischer_Farbtiefenwechsel=0\r\n");
  return dir;
}

// Whether the program of folder `prog` has opened `projekt`: it is among its recent files.
inline bool unterDenLetztenDateien(const std::string& prog, const std::string& projekt) {
  const std::string ini = platform::files::readFile(prog + "/QUBRA.INI").value_or("");
  for (int n = 1; n <= 5; ++n)
    if (ini.find("Letzte Datei" + std::to_string(n) + "=" + projekt + "\r\n") != std::string::npos)
      return true;
  return false;
}

// Waits until the running program has finished its first activation: it then sets the start
// event that second starts wait for, after it created var.dat. Call it once its window is found,
// when its own wait at the start is over; the wait takes the event, so it is set again.
inline ::testing::AssertionResult ersteAktivierungAbgeschlossen() {
  const auto ereignis = platform::messages::NamedEvent::create("QUBRA_Start_Event", false, false);
  if (!ereignis) return ::testing::AssertionFailure() << "no start event";
  if (ereignis->wait(scaledMs(20000)) != platform::messages::WaitResult::Signalled)
    return ::testing::AssertionFailure() << "the first activation did not end";
  ereignis->set();
  return ::testing::AssertionSuccess();
}

// Ends every program a case started, whatever fails: none of them outlives it, stopped or not.
struct AlleBeenden {
  std::vector<platform::process::Process>& prozesse;
  ~AlleBeenden() {
    for (platform::process::Process& p : prozesse)
      if (p.running()) {
        ::kill(p.pid(), SIGCONT);
        p.kill();
        p.wait(10000);
      }
  }
};

// Stands in a file's place as a named pipe: its first reader reads `zuerst`, every later one
// `danach`, each reader the whole text. A program that looks at the file and then changes it thus
// finds at its second look what another program wrote in between, however quick it is. Once the
// program has put a file of its own in the pipe's place, that file is what is read.
class Wechseldatei {
 public:
  Wechseldatei(const std::string& pfad, std::string zuerst, std::string danach)
      : zuerst_(std::move(zuerst)), danach_(std::move(danach)) {
    ::unlink(pfad.c_str());
    if (::mkfifo(pfad.c_str(), 0600) != 0) return;
    // The pipe stays reachable through this descriptor after it lost its name.
    pipe_ = ::open(pfad.c_str(), O_PATH | O_CLOEXEC);
    beobachter_ = ::inotify_init1(IN_CLOEXEC);
    if (pipe_ < 0 || beobachter_ < 0 ||
        ::inotify_add_watch(beobachter_, pfad.c_str(), IN_CLOSE_NOWRITE) < 0)
      return;
    faden_ = std::thread([this] { bedienen(); });
  }
  ~Wechseldatei() {
    if (faden_.joinable()) {
      ende_ = true;
      // A reader that stays wakes the server waiting for one; one that closes, the server waiting
      // for the last reader's close.
      const int bleibt = ::open(name().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      const int schliesst = ::open(name().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (schliesst >= 0) ::close(schliesst);
      faden_.join();
      if (bleibt >= 0) ::close(bleibt);
    }
    if (beobachter_ >= 0) ::close(beobachter_);
    if (pipe_ >= 0) ::close(pipe_);
  }
  Wechseldatei(const Wechseldatei&) = delete;
  Wechseldatei& operator=(const Wechseldatei&) = delete;

  bool bereit() const { return faden_.joinable(); }
  int leser() const { return leser_; }

 private:
  std::string name() const { return "/proc/self/fd/" + std::to_string(pipe_); }
  void bedienen() {
    while (!ende_) {
      // Waits for a reader.
      const int fd = ::open(name().c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0 || ende_) {
        if (fd >= 0) ::close(fd);
        return;
      }
      const std::string& text = leser_ == 0 ? zuerst_ : danach_;
      const bool geschrieben =
          ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      ::close(fd);
      if (!geschrieben) return;
      ++leser_;
      // The next text is for the next reader only: this one reads until it closes the pipe.
      char ereignisse[sizeof(inotify_event) + NAME_MAX + 1];
      if (::read(beobachter_, ereignisse, sizeof ereignisse) <= 0) return;
    }
  }

  std::string zuerst_, danach_;
  int pipe_ = -1;
  int beobachter_ = -1;
  std::atomic<bool> ende_{false};
  std::atomic<int> leser_{0};
  std::thread faden_;
};

// Stops a process and waits until it is stopped.
inline ::testing::AssertionResult anhalten(int pid) {
  if (::kill(pid, SIGSTOP) != 0) return ::testing::AssertionFailure() << "no such process";
  const auto angehalten = [pid] {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return false;
    const auto ende = stat.rfind(')');
    return ende != std::string::npos && ende + 2 < stat.size() &&
           (stat[ende + 2] == 'T' || stat[ende + 2] == 't');
  };
  if (!qubtest::waitFor(angehalten)) return ::testing::AssertionFailure() << "not stopped";
  return ::testing::AssertionSuccess();
}

// Fills the queue of connections that a stopped process has not taken yet: until it takes them,
// another process's connect to it waits, and its message cannot go out.
class VolleVerbindungsschlange {
 public:
  explicit VolleVerbindungsschlange(int pid) {
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const std::string pfad = platform::messages::detail::socketPath(pid);
    if (pfad.size() >= sizeof adresse.sun_path) return;
    std::memcpy(adresse.sun_path, pfad.c_str(), pfad.size() + 1);
    for (;;) {
      const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (fd < 0) return;
      if (::connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0) {
        fds_.push_back(fd);
        continue;
      }
      const int fehler = errno;
      ::close(fd);
      voll_ = fehler == EAGAIN && !fds_.empty();
      return;
    }
  }
  ~VolleVerbindungsschlange() {
    for (const int fd : fds_) ::close(fd);
  }
  VolleVerbindungsschlange(const VolleVerbindungsschlange&) = delete;
  VolleVerbindungsschlange& operator=(const VolleVerbindungsschlange&) = delete;

  bool voll() const { return voll_; }

 private:
  std::vector<int> fds_;
  bool voll_ = false;
};

// How many connections to process `pid` are made, taken or not.
inline int verbindungenZu(int pid) {
  const std::string pfad = platform::messages::detail::socketPath(pid);
  std::ifstream in("/proc/net/unix");
  std::string zeile;
  int anzahl = 0;
  std::getline(in, zeile);  // the header
  while (std::getline(in, zeile)) {
    // Num RefCount Protocol Flags Type St Inode Path; St 02: made, not yet taken; 03: taken.
    std::istringstream felder(zeile);
    std::string num, ref, protokoll, flags, typ, st, inode, weg;
    if (felder >> num >> ref >> protokoll >> flags >> typ >> st >> inode >> weg && weg == pfad &&
        (st == "02" || st == "03"))
      ++anzahl;
  }
  return anzahl;
}

// Takes the first connection that process `pid` has not taken yet out of its queue, through a
// copy of its listening socket: the test holds it in the process's place, with what was sent on
// it, until it closes it. The sender then finds its connection gone while the process lives on.
class UebernommeneVerbindung {
 public:
  explicit UebernommeneVerbindung(int pid) {
    const int prozess = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (prozess < 0) return;
    const std::string pfad = platform::messages::detail::socketPath(pid);
    DIR* ordner = ::opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    while (ordner && fd_ < 0) {
      const dirent* e = ::readdir(ordner);
      if (!e) break;
      if (e->d_name[0] == '.') continue;
      const int kopie =
          static_cast<int>(::syscall(SYS_pidfd_getfd, prozess, std::atoi(e->d_name), 0));
      if (kopie < 0) {
        if (errno == EPERM) verweigert_ = true;
        continue;
      }
      if (hoert(kopie, pfad)) {
        fd_ = ::accept4(kopie, nullptr, nullptr, SOCK_CLOEXEC);
        ucred absender{};
        socklen_t laenge = sizeof absender;
        if (fd_ >= 0 && ::getsockopt(fd_, SOL_SOCKET, SO_PEERCRED, &absender, &laenge) == 0)
          absender_ = absender.pid;
      }
      ::close(kopie);
    }
    if (ordner) ::closedir(ordner);
    ::close(prozess);
  }
  ~UebernommeneVerbindung() { schliessen(); }
  UebernommeneVerbindung(const UebernommeneVerbindung&) = delete;
  UebernommeneVerbindung& operator=(const UebernommeneVerbindung&) = delete;

  // The process that made the connection; 0 when none was taken.
  int absender() const { return absender_; }
  // Copies of another process's descriptors are refused to this one.
  bool verweigert() const { return verweigert_; }
  void schliessen() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  // Whether `fd` is the socket on which the process listens at `pfad`.
  static bool hoert(int fd, const std::string& pfad) {
    int hoertZu = 0;
    socklen_t laenge = sizeof hoertZu;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &hoertZu, &laenge) != 0 || !hoertZu)
      return false;
    sockaddr_un adresse{};
    socklen_t adresslaenge = sizeof adresse;
    return ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresse), &adresslaenge) == 0 &&
           adresse.sun_family == AF_UNIX && pfad == adresse.sun_path;
  }

  int fd_ = -1;
  int absender_ = 0;
  bool verweigert_ = false;
};

}  // namespace qubtest
