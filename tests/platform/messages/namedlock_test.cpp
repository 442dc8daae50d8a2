// Named locks. Two locks of one name in two threads behave as two processes would (each holds its
// own files); a holder that dies is in crossprocess_test.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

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

int waitingHere() { return qubtest::fileLocksWaitedFor(static_cast<int>(::getpid())); }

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
  EXPECT_TRUE(qubtest::waitFor([] { return waitingHere() == 1; }));
  std::thread third([&] {
    const auto lock = NamedLock::acquire("Reihe");
    took(lock ? 'C' : '-');
  });
  EXPECT_TRUE(qubtest::waitFor([] { return waitingHere() == 2; }));
  // Another name is another lock.
  EXPECT_TRUE(NamedLock::acquire("reihe"));
  EXPECT_TRUE(taken().empty());

  first.reset();
  EXPECT_TRUE(qubtest::waitFor([&] { return !taken().empty(); }));
  EXPECT_EQ(taken(), std::vector<char>{'B'});
  EXPECT_EQ(waitingHere(), 1);
  letSecondGo.set_value();
  third.join();
  second.join();
  EXPECT_EQ(taken(), (std::vector<char>{'B', 'C'}));
}

// However often it is taken, a lock leaves its tail and the last holder's file in the station.
TEST(NamedLock, LeavesNoMoreThanTwoFiles) {
  for (int i = 0; i < 5; ++i) {
    auto a = NamedLock::acquire("Spur");
    ASSERT_TRUE(a);
    std::thread waiter([] { EXPECT_TRUE(NamedLock::acquire("Spur")); });
    EXPECT_TRUE(qubtest::waitFor([] { return waitingHere() == 1; }));
    a.reset();
    waiter.join();
  }
  // "Spur" in hex.
  EXPECT_EQ(stationFiles("lk-53707572").size(), 2u);
}

}  // namespace
