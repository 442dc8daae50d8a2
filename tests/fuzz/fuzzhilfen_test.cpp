// The device's end of a terminal pair as the harnesses play it: a signal that interrupts a wait
// (libFuzzer's timer does so, more often on a loaded machine) must not end a write or a read.
#include "tests/fuzz/fuzzhilfen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace {

std::atomic<int> gSignale{0};

// The harness's end (non-blocking, as the harnesses open it) and the link's end in raw mode,
// blocking, so that the test reads and writes it whole.
class Terminalpaar {
 public:
  Terminalpaar() {
    geraet_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(geraet_, 0);
    EXPECT_EQ(::grantpt(geraet_), 0);
    EXPECT_EQ(::unlockpt(geraet_), 0);
    link_ = ::open(::ptsname(geraet_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(link_, 0);
    termios t{};
    EXPECT_EQ(::tcgetattr(link_, &t), 0);
    ::cfmakeraw(&t);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    EXPECT_EQ(::tcsetattr(link_, TCSANOW, &t), 0);
  }
  Terminalpaar(const Terminalpaar&) = delete;
  Terminalpaar& operator=(const Terminalpaar&) = delete;
  ~Terminalpaar() {
    ::close(link_);
    ::close(geraet_);
  }

  int geraet() const { return geraet_; }

  // The terminal takes no bytes from the harness's end, as while its buffer is full; and again.
  void anhalten() { EXPECT_EQ(::tcflow(geraet_, TCOOFF), 0); }
  void weiter() { EXPECT_EQ(::tcflow(geraet_, TCOON), 0); }
  std::string lesen(std::size_t anzahl) {
    std::string bytes(anzahl, '\0');
    for (std::size_t da = 0; da < anzahl;) {
      const ssize_t n = ::read(link_, bytes.data() + da, anzahl - da);
      if (n <= 0) return bytes.substr(0, da);
      da += static_cast<std::size_t>(n);
    }
    return bytes;
  }
  void schreiben(const std::string& bytes) {
    ASSERT_EQ(::write(link_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

 private:
  int geraet_ = -1;
  int link_ = -1;
};

// A handler without SA_RESTART, as libFuzzer sets its timer's: an interrupted call fails with
// EINTR. The one before comes back at the end.
class Unterbrechung {
 public:
  Unterbrechung() {
    gSignale = 0;
    struct sigaction neu {};
    neu.sa_handler = [](int) { ++gSignale; };
    sigemptyset(&neu.sa_mask);
    neu.sa_flags = 0;
    EXPECT_EQ(::sigaction(SIGALRM, &neu, &alt_), 0);
  }
  ~Unterbrechung() { ::sigaction(SIGALRM, &alt_, nullptr); }

 private:
  struct sigaction alt_ {};
};

// Whether the thread sleeps in poll now (its current system call, from /proc).
bool schlaeftInPoll(pid_t faden) {
  std::ifstream f("/proc/self/task/" + std::to_string(faden) + "/syscall");
  long nummer = -1;
  if (!(f >> nummer)) return false;
#ifdef SYS_poll
  if (nummer == SYS_poll) return true;
#endif
  return nummer == SYS_ppoll;
}

// Runs `aufruf` on this thread; another thread interrupts it with SIGALRM once it sleeps in poll,
// then does `danach` (what the call waits for).
void unterbrochen(const std::function<void()>& aufruf, const std::function<void()>& danach) {
  Unterbrechung unterbrechung;
  const pid_t ich = static_cast<pid_t>(::syscall(SYS_gettid));
  const pthread_t faden = ::pthread_self();
  std::atomic<bool> zurueck{false};
  std::thread anderer([&] {
    // Ends early when the call came back without waiting.
    while (!schlaeftInPoll(ich)) {
      if (zurueck) return;
      std::this_thread::yield();
    }
    ::pthread_kill(faden, SIGALRM);
    while (gSignale == 0) std::this_thread::yield();
    danach();
  });
  aufruf();
  zurueck = true;
  anderer.join();
  EXPECT_EQ(gSignale.load(), 1);
}

TEST(Fuzzhilfen, AWriteInterruptedWhileTheTerminalTakesNothingGoesOnWhenItTakesBytes) {
  Terminalpaar paar;
  paar.anhalten();
  const std::string eingang = "ESC\x1b abc";
  bool ok = false;
  unterbrochen([&] { ok = qubfuzz::sendAll(paar.geraet(), eingang); }, [&] { paar.weiter(); });
  ASSERT_TRUE(ok);
  EXPECT_EQ(paar.lesen(eingang.size()), eingang);
}

TEST(Fuzzhilfen, AReadInterruptedBeforeTheBytesCameTakesThemWhenTheyCome) {
  Terminalpaar paar;
  const std::string ausgang = "\x1b\x01\x02 answer";
  std::string gelesen;
  unterbrochen([&] { gelesen = qubfuzz::receive(paar.geraet(), ausgang.size()); },
               [&] { paar.schreiben(ausgang); });
  EXPECT_EQ(gelesen, ausgang);
}

}  // namespace
