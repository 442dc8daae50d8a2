// Named locks. Two locks of one name in two threads behave as two processes would (each holds its
// own files); a holder or a waiter that dies is in crossprocess_test.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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
#include "tests/platform/messages/fewdescriptors.h"
#include "tests/support/testenv.h"

using namespace platform::messages;
using qubtest::FewDescriptors;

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
constexpr const char* kVoll = "lk-566f6c6c";     // "Voll" in hex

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

// Taking a place that fails for want of a descriptor says so with its errno and holds nothing;
// nobody gets past the holder.
TEST(NamedLock, APlaceThatCannotBeHadIsReported) {
  auto holder = NamedLock::acquire("Voll");
  ASSERT_TRUE(holder);
  int joinError = 0;
  bool placed = true, acquired = true, full = false;
  {
    const FewDescriptors few(1);
    full = few.full();
    placed = NamedLock::join("Voll", &joinError) != nullptr;
    acquired = NamedLock::acquire("Voll") != nullptr;
  }
  ASSERT_TRUE(full);
  EXPECT_FALSE(placed);
  EXPECT_FALSE(acquired);
  EXPECT_EQ(joinError, EMFILE);
  auto next = NamedLock::join("Voll");
  ASSERT_TRUE(next);
  EXPECT_EQ(next->wait(0), NamedLock::Turn::TimedOut);
}

// With no inotify instance to be had (here: no descriptor left for one once the place is taken)
// the turn still comes: a bounded wait ends without it while the holder holds, and it comes
// once the holder lets go.
TEST(NamedLock, TheTurnComesWithoutAWatch) {
  auto holder = NamedLock::acquire("Voll");
  ASSERT_TRUE(holder);
  NamedLock::Turn whileHeld = NamedLock::Turn::Failed, afterwards = NamedLock::Turn::Failed;
  bool full = false;
  int error = 0;
  {
    const FewDescriptors few(2);
    full = few.full();
    auto place = NamedLock::join("Voll", &error);
    ASSERT_TRUE(place) << error;
    whileHeld = place->wait(30, &error);
    holder.reset();
    afterwards = place->wait(qubtest::scaledMs(10000), &error);
  }
  ASSERT_TRUE(full);
  EXPECT_EQ(whileHeld, NamedLock::Turn::TimedOut) << error;
  EXPECT_EQ(afterwards, NamedLock::Turn::Held) << error;
}

// Taking a place waits only as long as allowed while another holds the queue's tail (one stopped
// while it took its place, or any process that locks the file): then nothing is queued and the
// time is named; once the tail is free, places are taken again.
TEST(NamedLock, APlaceWaitsForAHeldTailOnlyAsLongAsAllowed) {
  ASSERT_TRUE(NamedLock::acquire("Voll"));  // makes the tail
  const std::string tail = stationDir() + "/" + std::string(kVoll) + ".tail";
  const int fd = ::open(tail.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  for (const int timeoutMs : {0, 50}) {
    int error = 0;
    EXPECT_FALSE(NamedLock::join("Voll", &error, timeoutMs)) << timeoutMs;
    EXPECT_EQ(error, ETIMEDOUT) << timeoutMs;
  }
  EXPECT_TRUE(places(kVoll).empty());
  ::close(fd);
  auto place = NamedLock::join("Voll", nullptr, 50);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->wait(0), NamedLock::Turn::Held);
}

}  // namespace
