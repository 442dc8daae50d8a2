// Windows, queues and timers inside one process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "platform/messages/clipboard.h"
#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "platform/messages/window.h"
#include "tests/support/testenv.h"

using namespace platform::messages;

namespace {

struct Recorder {
  std::vector<MSG> got;
  WindowProc proc() {
    return [this](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      got.push_back(MSG{h, m, w, l, 0});
      return static_cast<LRESULT>(w) * 2 + l;
    };
  }
};

TEST(LocalMessages, SendToOwnWindowIsADirectCall) {
  Recorder r;
  const HWND h = createWindow("TLokal", "eins", r.proc());
  ASSERT_GE(h, kFirstHandle);
  ASSERT_LE(h, kLastHandle);
  EXPECT_EQ(sendMessage(h, WM_USER + 5, 20, 3), 43);
  ASSERT_EQ(r.got.size(), 1u);
  EXPECT_EQ(r.got[0].message, WM_USER + 5);
  EXPECT_TRUE(isOwnWindow(h));
  EXPECT_EQ(windowText(h), "eins");
  EXPECT_TRUE(setWindowText(h, "zwei Wörter"));
  EXPECT_EQ(windowText(h), "zwei Wörter");
  EXPECT_EQ(findWindow("tLOKAL", "ZWEI WÖRTER"), h);
}

TEST(LocalMessages, HandlesAreUniqueAndUnknownOnesGiveZero) {
  std::set<HWND> handles;
  for (int i = 0; i < 40; ++i) {
    const HWND h = createWindow("TViele", "", {});
    ASSERT_NE(h, 0);
    EXPECT_TRUE(handles.insert(h).second);
  }
  HWND unknown = kFirstHandle;
  while (handles.count(unknown)) ++unknown;
  EXPECT_EQ(sendMessage(unknown, WM_USER, 1, 1), 0);
  EXPECT_FALSE(postMessage(unknown, WM_USER, 1, 1));
  EXPECT_EQ(sendMessage(0, WM_USER, 1, 1), 0);
  EXPECT_FALSE(isWindow(unknown));
}

TEST(LocalMessages, GetAndPeekWithWindowAndRangeFilters) {
  Recorder a, b;
  const HWND ha = createWindow("TA", "", a.proc());
  const HWND hb = createWindow("TB", "", b.proc());
  ASSERT_TRUE(postMessage(ha, WM_USER + 1, 1, 0));
  ASSERT_TRUE(postMessage(hb, WM_USER + 2, 2, 0));
  ASSERT_TRUE(postMessage(ha, WM_USER + 3, 3, 0));
  EXPECT_TRUE(a.got.empty()) << "posting does not call the window";

  MSG m;
  EXPECT_TRUE(peekMessage(m, hb, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_TRUE(peekMessage(m, hb, 0, 0, PM_NOREMOVE)) << "PM_NOREMOVE leaves it";
  EXPECT_FALSE(peekMessage(m, ha, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  ASSERT_TRUE(getMessage(m, ha, WM_USER + 2, WM_USER + 9));
  EXPECT_EQ(m.wParam, 3u);
  ASSERT_TRUE(getMessage(m));
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(m.hwnd, ha);
  EXPECT_EQ(dispatchMessage(m), 2);
  ASSERT_EQ(a.got.size(), 1u);
  ASSERT_TRUE(peekMessage(m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_FALSE(peekMessage(m, 0, 0, 0, PM_REMOVE));
}

TEST(LocalMessages, QuitComesAfterTheQueuedMessages) {
  const HWND h = createWindow("TQ", "", {});
  postMessage(h, WM_USER, 1, 0);
  postQuitMessage(7);
  MSG m;
  EXPECT_TRUE(getMessage(m));
  EXPECT_EQ(m.message, WM_USER);
  EXPECT_FALSE(getMessage(m, h, WM_USER, WM_USER)) << "WM_QUIT passes every filter";
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(peekMessage(m, 0, 0, 0, PM_REMOVE));
}

TEST(LocalMessages, DestroyWindowSendsWmDestroyAndDropsItsMessages) {
  Recorder r;
  const HWND h = createWindow("TWeg", "", r.proc());
  postMessage(h, WM_USER, 1, 0);
  setTimer(h, 1, 1);
  EXPECT_TRUE(destroyWindow(h));
  ASSERT_EQ(r.got.size(), 1u);
  EXPECT_EQ(r.got[0].message, WM_DESTROY);
  MSG m;
  EXPECT_FALSE(waitMessage(30));
  EXPECT_FALSE(peekMessage(m, 0, 0, 0, PM_REMOVE));
  EXPECT_FALSE(isWindow(h));
  EXPECT_EQ(findWindow("TWeg"), 0);
  EXPECT_FALSE(destroyWindow(h));
  EXPECT_FALSE(postMessage(h, WM_USER, 0, 0));
}

// Between test cases: the windows, timers and queued messages of the process end, and the next
// use opens the transport in the station the environment names now.
TEST(LocalMessages, RestartEndsEverythingAndTakesTheNewStation) {
  Recorder r;
  const HWND h = createWindow("TAlt", "", r.proc());
  ASSERT_NE(h, 0);
  postMessage(h, WM_USER, 0, 0);
  setTimer(h, 3, 1);
  const std::string alt = stationDir();
  const std::string neu = qubtest::makeTempDir("neu");
  ::setenv("XDG_RUNTIME_DIR", neu.c_str(), 1);
  restartTransport();
  EXPECT_EQ(stationDir(), neu + "/qubwin");
  EXPECT_FALSE(isWindow(h));
  EXPECT_EQ(findWindow("TAlt"), 0);
  MSG m;
  EXPECT_FALSE(waitMessage(20));
  EXPECT_FALSE(peekMessage(m, 0, 0, 0, PM_REMOVE));
  EXPECT_TRUE(r.got.empty());
  for (const auto& e : std::filesystem::directory_iterator(alt))
    EXPECT_NE(e.path().filename().string().front(), 'w') << "registration left: " << e.path();
  const HWND n = createWindow("TNeu", "", {});
  EXPECT_NE(n, 0);
  EXPECT_EQ(findWindow("TNeu"), n);
}

TEST(LocalMessages, TimersDeliverWmTimerAndStopWhenKilled) {
  const HWND h = createWindow("TUhr", "", {});
  // Taken before the timer is set, so the timer's own start lies after it.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(setTimer(h, 9, 15), 9u);
  MSG m;
  ASSERT_TRUE(getMessage(m));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.hwnd, h);
  EXPECT_EQ(m.wParam, 9u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(14));
  // A late timer gives one message, not one per missed interval: the loop is busy for four
  // intervals, then the next message comes a whole interval after the late one.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const auto late = std::chrono::steady_clock::now();
  EXPECT_TRUE(peekMessage(m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  ASSERT_TRUE(getMessage(m));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_GE(std::chrono::steady_clock::now() - late, std::chrono::milliseconds(14));
  EXPECT_TRUE(killTimer(h, 9));
  EXPECT_FALSE(killTimer(h, 9));
  EXPECT_FALSE(waitMessage(40));
  // Posted messages come before a due timer.
  setTimer(h, 1, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  postMessage(h, WM_USER, 0, 0);
  ASSERT_TRUE(getMessage(m));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(getMessage(m));
  EXPECT_EQ(m.message, WM_TIMER);
  // Without a window a new id is chosen.
  const UINT id = setTimer(0, 0, 5);
  EXPECT_NE(id, 0u);
  ASSERT_TRUE(getMessage(m, 0, WM_TIMER, WM_TIMER));
  EXPECT_TRUE(killTimer(0, id));
}

TEST(LocalMessages, WaitMessageTimesOutOrReturnsAtOnce) {
  const HWND h = createWindow("TWarte", "", {});
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(waitMessage(30));
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(29));
  postMessage(h, WM_USER, 0, 0);
  t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(waitMessage(5000));
  EXPECT_TRUE(waitMessage(-1));
  EXPECT_LT(std::chrono::steady_clock::now() - t0,
            std::chrono::milliseconds(qubtest::scaledMs(1000)));
}

TEST(LocalMessages, PostFromAnotherThreadWakesTheLoop) {
  const HWND h = createWindow("TFaden", "", {});
  std::thread t([h] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    postMessage(h, WM_USER + 7, 1, 2);
  });
  MSG m;
  ASSERT_TRUE(getMessage(m));
  t.join();
  EXPECT_EQ(m.message, WM_USER + 7);
}

TEST(LocalMessages, ChildWindowsAreNeitherFoundNorBroadcastTo) {
  Recorder top, child;
  const HWND t = createWindow("TRahmen", "", top.proc());
  const HWND c = createWindow("TKind", "", child.proc(), WindowOptions{false});
  EXPECT_EQ(findWindow("TKind"), 0);
  EXPECT_TRUE(isWindow(c));
  EXPECT_TRUE(postMessage(HWND_BROADCAST, WM_USER + 1, 0, 0));
  EXPECT_EQ(sendMessage(HWND_BROADCAST, WM_USER + 2, 0, 0), 0);
  MSG m;
  while (peekMessage(m, 0, 0, 0, PM_REMOVE)) dispatchMessage(m);
  ASSERT_EQ(top.got.size(), 2u);
  EXPECT_EQ(top.got[0].message, WM_USER + 1);
  EXPECT_EQ(top.got[1].message, WM_USER + 2);
  EXPECT_TRUE(child.got.empty());
  EXPECT_EQ(t, findWindow("trahmen"));
}

TEST(LocalMessages, RegistrationsOfEndedProcessesAreRemoved) {
  // A registration left by a process that has ended.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  const std::string path = stationDir() + "/wABCD";
  {
    std::ofstream out(path);
    out << "QW1\n" << child << " 0 1\nTVerwaist\nalt\n";
  }
  EXPECT_FALSE(isWindow(0xABCD));
  EXPECT_FALSE(std::filesystem::exists(path));
  {
    std::ofstream out(path);
    out << "QW1\n" << child << " 0 1\nTVerwaist\nalt\n";
  }
  EXPECT_EQ(findWindow("TVerwaist"), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  // A process that has ended but is not reaped yet counts as ended.
  const pid_t zombie = ::fork();
  if (zombie == 0) ::_exit(0);
  ASSERT_GT(zombie, 0);
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, zombie, &info, WEXITED | WNOWAIT), 0);
  {
    std::ofstream out(path);
    out << "QW1\n" << zombie << " 0 1\nTVerwaist\nalt\n";
  }
  EXPECT_EQ(findWindow("TVerwaist"), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  ::waitpid(zombie, nullptr, 0);
  // A broken file counts as dead too.
  { std::ofstream(path) << "kaputt"; }
  EXPECT_EQ(sendMessage(0xABCD, WM_USER, 0, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(LocalMessages, RegisteredNamesIgnoreCase) {
  const UINT a = registerWindowMessage("Mein_Name");
  EXPECT_GE(a, kFirstRegistered);
  EXPECT_EQ(registerWindowMessage("MEIN_name"), a);
  EXPECT_EQ(registerWindowMessage("größe"), registerWindowMessage("GRÖßE"));
  EXPECT_NE(registerWindowMessage("anderer"), a);
  EXPECT_EQ(registerWindowMessage(""), 0u);
}

// Registrations are written by other processes: one is read only whole, with a pid that
// pid_t holds (a larger one would name another process once cut).
TEST(LocalMessages, RegistrationsAreReadWholeWithAPidOfItsRange) {
  struct Fall {
    const char* text;
    bool gelesen;
  };
  for (const Fall f :
       {Fall{"QW1\n4242 77 1\nTKern\nKern\n", true}, Fall{"QW1\n2147483647 0 0\nK\n\n", true},
        Fall{"QW1\n2147483648 0 1\nK\nT\n", false}, Fall{"QW1\n4294967297 0 1\nK\nT\n", false},
        Fall{"QW1\n999999997200 478 1\nK\nT\n", false}, Fall{"QW1\n0 0 1\nK\nT\n", false},
        Fall{"QW1\n-5 0 1\nK\nT\n", false}, Fall{"QW1\n4242 77 1\nTKern\nKern", false},
        Fall{"QW2\n4242 77 1\nTKern\nKern\n", false}}) {
    SCOPED_TRACE(f.text);
    const auto reg = detail::decodeRegistration(0x4321, f.text);
    ASSERT_EQ(reg.has_value(), f.gelesen);
    if (reg) {
      EXPECT_GT(reg->pid, 0);
    }
  }
  const auto reg = detail::decodeRegistration(0x4321, "QW1\n4242 77 1\nTKern\nKern\n");
  ASSERT_TRUE(reg);
  EXPECT_EQ(reg->pid, 4242);
  EXPECT_EQ(reg->startTime, 77u);
  EXPECT_TRUE(reg->topLevel);
  EXPECT_EQ(reg->className, "TKern");
  EXPECT_EQ(reg->title, "Kern");
}

// Other processes write the table of registered names: a line with a bad number or one outside
// the registered range is passed over, and new names count on from the highest good number. A
// torn last line (its writer died) is cut off: it never gives a number, not even later.
TEST(LocalMessages, RegisteredNamesPassOverDamagedLines) {
  const std::string datei = stationDir() + "/atoms";
  auto lesen = [&datei] {
    std::ifstream f(datei, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  const std::string vorher = lesen();
  {
    std::ofstream(datei, std::ios::binary)
        << "C010 alt\nC0ZZ kaputt\nBFFF klein\nC02 kurz\nC011 neu";
  }
  detail::forgetRegisteredNames();
  EXPECT_EQ(registerWindowMessage("ALT"), 0xC010u);
  EXPECT_EQ(registerWindowMessage("kaputt"), 0xC011u);
  EXPECT_EQ(registerWindowMessage("klein"), 0xC012u);
  detail::forgetRegisteredNames();
  EXPECT_EQ(registerWindowMessage("neu"), 0xC013u);
  EXPECT_EQ(registerWindowMessage("kaputt"), 0xC011u);
  EXPECT_EQ(lesen(),
            "C010 alt\nC0ZZ kaputt\nBFFF klein\nC02 kurz\nC011 kaputt\nC012 klein\nC013 neu\n");
  { std::ofstream(datei, std::ios::binary) << vorher; }
  detail::forgetRegisteredNames();
}

// Other processes write the clipboard file: a header whose block length runs past the file, also
// one that wraps around with the header's size, is an empty clipboard that takes new data.
TEST(LocalMessages, ClipboardLengthPastTheFileIsAnEmptyClipboard) {
  const UINT fmt = registerClipboardFormat("cf_qubra");
  const std::string datei = stationDir() + "/clipboard.shm";
  for (const std::uint64_t laenge : {std::uint64_t{1} << 40, ~std::uint64_t{0} - 31,
                                     ~std::uint64_t{0} - 63, ~std::uint64_t{0}}) {
    SCOPED_TRACE(laenge);
    ASSERT_TRUE(openClipboard(1));
    ASSERT_TRUE(setClipboardData(fmt, "abcdef"));
    ASSERT_TRUE(closeClipboard());
    detail::closeClipboardFile();
    {
      std::fstream f(datei, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(16);  // the header's length
      f.write(reinterpret_cast<const char*>(&laenge), sizeof laenge);
    }
    EXPECT_FALSE(isClipboardFormatAvailable(fmt));
    ASSERT_TRUE(openClipboard(1));
    EXPECT_EQ(getClipboardData(fmt), std::nullopt);
    EXPECT_TRUE(setClipboardData(fmt, "neu"));
    EXPECT_EQ(getClipboardData(fmt), std::optional<std::string>("neu"));
    EXPECT_TRUE(closeClipboard());
  }
}

}  // namespace
