// Named locks. Two locks of one name in two threads behave as two processes would (each holds its
// own files); a holder or a waiter that dies is in crossprocess_test.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/messages/namedlock.h"
#include "platform/messages/station.h"
#include "tests/support/testenv.h"

using namespace platform::messages;

namespace {

// The files of the station whose names start with `prefix`.
std::vector<std::string> stationFiles(const std::string& prefix) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(stationDir().c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string(e->d_name).rfind(prefix, 0) == 0) names.emplace_back(e->d_name);
    ::closedir(d);
  }
  return names;
}

// The names of the places of the lock whose files start with `stem` (its name in hex).
std::vector<std::string> places(const std::string& stem) {
  std::vector<std::string> names;
  for (const std::string& n : stationFiles(stem + "."))
    if (n != stem + ".tail") names.push_back(n);
  return names;
}

// How many places of the lock with `stem` this process waits for (each waiter watches the place
// before its own).
int waitingHere(const std::string& stem) {
  int n = 0;
  for (const std::string& p : places(stem))
    n += qubtest::watchesFile(static_cast<int>(::getpid()), stationDir() + "/" + p);
  return n;
}

constexpr const char* kReihe = "lk-5265696865";  // "Reihe" in hex

// Whoever asks while the lock is held waits; when it is let go, the one who asked first gets it,
// and the next still waits until that one lets go too.
TEST(NamedLock, OneHolderAtATimeInTheOrderAsked) {
  auto first = NamedLock::acquire("Reihe");
  ASSERT_TRUE(first);
  std::mutex mutex;
  std::vector<char> holders;
  const auto took = [&](char who) {
    std::lock_guard guard(mutex);
    holders.push_back(who);
  };
  const auto taken = [&] {
    std::lock_guard guard(mutex);
    return holders;
  };
  std::promise<void> letSecondGo;
  std::thread second([&, go = letSecondGo.get_future()] {
    const auto lock = NamedLock::acquire("Reihe");
    took(lock ? 'B' : '-');
    go.wait();
  });
  EXPECT_TRUE(qubtest::waitFor([] { return waitingHere(kReihe) == 1; }));
  std::thread third([&] {
    const auto lock = NamedLock::acquire("Reihe");
    took(lock ? 'C' : '-');
  });
  EXPECT_TRUE(qubtest::waitFor([] { return waitingHere(kReihe) == 2; }));
  // Another name is another lock.
  EXPECT_TRUE(NamedLock::acquire("reihe"));
  EXPECT_TRUE(taken().empty());

  first.reset();
  EXPECT_TRUE(qubtest::waitFor([&] { return !taken().empty(); }));
  EXPECT_EQ(taken(), std::vector<char>{'B'});
  EXPECT_EQ(waitingHere(kReihe), 1);
  letSecondGo.set_value();
  third.join();
  second.join();
  EXPECT_EQ(taken(), (std::vector<char>{'B', 'C'}));
}

// However often it is taken, a lock leaves only its tail in the station once it is let go.
TEST(NamedLock, LeavesOnlyItsTail) {
  constexpr const char* kSpur = "lk-53707572";  // "Spur" in hex
  for (int i = 0; i < 5; ++i) {
    auto a = NamedLock::acquire("Spur");
    ASSERT_TRUE(a);
    std::thread waiter([] { EXPECT_TRUE(NamedLock::acquire("Spur")); });
    EXPECT_TRUE(qubtest::waitFor([&] { return waitingHere(kSpur) == 1; }));
    a.reset();
    waiter.join();
  }
  EXPECT_EQ(stationFiles(kSpur), std::vector<std::string>{std::string(kSpur) + ".tail"});
}

// A place is taken at once, whoever holds; the turn comes only when the holder lets go, and a
// bounded wait for it ends without it, keeping the place. A place left before its turn lets the
// one after it wait for the holder still: nobody gets past a holder but by its end.
TEST(NamedLock, APlaceLeftBeforeItsTurnLetsNobodyPastTheHolder) {
  auto first = NamedLock::acquire("Reihe");
  ASSERT_TRUE(first);
  auto second = NamedLock::join("Reihe");
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->held());
  EXPECT_EQ(second->wait(0), NamedLock::Turn::TimedOut);
  EXPECT_EQ(second->wait(20), NamedLock::Turn::TimedOut);
  std::atomic<bool> taken{false};
  std::thread third([&] { taken = NamedLock::acquire("Reihe") != nullptr; });
  ASSERT_TRUE(qubtest::waitFor([] { return places(kReihe).size() == 3; }));
  second.reset();
  // The third goes past the place left to the holder's and waits there.
  EXPECT_TRUE(qubtest::waitFor(
      [&] { return taken || (places(kReihe).size() == 2 && waitingHere(kReihe) == 1); }));
  EXPECT_FALSE(taken);
  first.reset();
  third.join();
  EXPECT_TRUE(taken);
}

// This process's descriptors used up but `free` of them, while it lives.
class FewDescriptors {
 public:
  explicit FewDescriptors(int free) {
    ::getrlimit(RLIMIT_NOFILE, &before_);
    rlimit few = before_;
    few.rlim_cur = std::min<rlim_t>(before_.rlim_cur, 256);
    ::setrlimit(RLIMIT_NOFILE, &few);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) used_.push_back(fd);
    full_ = errno == EMFILE;
    for (int i = 0; i < free && !used_.empty(); ++i) {
      ::close(used_.back());
      used_.pop_back();
    }
  }
  ~FewDescriptors() {
    for (const int fd : used_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &before_);
  }
  bool full() const { return full_; }

 private:
  rlimit before_{};
  std::vector<int> used_;
  bool full_ = false;
};

// Taking a place or waiting for the turn that fails for want of a descriptor says so with its
// errno and holds nothing; nobody gets past the holder. With one descriptor left the place cannot
// be made, with two it is made but the watch on the holder's place cannot be set up.
TEST(NamedLock, APlaceOrTurnThatCannotBeHadIsReported) {
  auto holder = NamedLock::acquire("Voll");
  ASSERT_TRUE(holder);
  for (const int free : {1, 2}) {
    SCOPED_TRACE(free);
    int joinError = 0, waitError = 0;
    NamedLock::Turn turn = NamedLock::Turn::Failed;
    bool held = true, acquired = true, full = false;
    {
      const FewDescriptors few(free);
      full = few.full();
      auto place = NamedLock::join("Voll", &joinError);
      if (place) turn = place->wait(-1, &waitError);
      held = place && place->held();
      place.reset();
      acquired = NamedLock::acquire("Voll") != nullptr;
    }
    ASSERT_TRUE(full);
    EXPECT_EQ(turn, NamedLock::Turn::Failed);
    EXPECT_FALSE(held);
    EXPECT_FALSE(acquired);
    EXPECT_EQ(free == 1 ? joinError : waitError, EMFILE);
    auto next = NamedLock::join("Voll");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->wait(0), NamedLock::Turn::TimedOut);
  }
}

}  // namespace
