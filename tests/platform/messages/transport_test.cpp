// The socket side: malformed frames, the station's protection.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "platform/messages/window.h"
#include "platform/messages/wire.h"
#include "tests/support/accesslist.h"
#include "tests/support/accounts.h"
#include "tests/support/testenv.h"

using namespace platform::messages;
using platform::messages::detail::Frame;

namespace {

// Connects a raw seqpacket socket to this process's own station socket, named p plus its pid; -1
// when nothing listens there.
int connectToSelf() {
  const std::string path = stationDir() + "/p" + std::to_string(::getpid());
  int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Lets this process serve its socket, then tells whether the raw connection was closed.
bool closedByReceiver(int fd) {
  MSG m;
  // PM_NOREMOVE lets this process serve its socket without taking any message off its queue.
  peekMessage(m, 0, 0, 0, PM_NOREMOVE);
  pollfd p{fd, POLLIN, 0};
  // Waits up to 2 s; only a recv of 0 bytes, the receiver having closed the connection, gives
  // true, while data or a timeout gives false.
  if (::poll(&p, 1, 2000) != 1) return false;
  char buf[64];
  return ::recv(fd, buf, sizeof buf, MSG_DONTWAIT) == 0;
}

TEST(Transport, StationIsPrivate) {
  // A folder left open to others is closed before use.
  const std::string planned = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/qubwin";
  // An existing folder open to others (chmod undoes the umask) must come out of stationDir at 0700
  // and still be used.
  ASSERT_EQ(::mkdir(planned.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(planned.c_str(), 0755), 0);
  ASSERT_EQ(stationDir(), planned);
  struct stat st {};
  ASSERT_EQ(::stat(stationDir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(Transport, AStationBehindALinkIsPassedOverForTheUsersCache) {
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string cache = std::string(std::getenv("HOME")) + "/.cache/qubwin";
  ASSERT_EQ(::unsetenv("XDG_CACHE_HOME"), 0);
  ASSERT_EQ(::mkdir((runtime + "/fremd").c_str(), 0700), 0);
  // Only the link is wrong here: it points at a folder of the user's own, yet the station falls
  // back to the cache and refusedStation names the link with FolderRisk::link.
  ASSERT_EQ(::symlink((runtime + "/fremd").c_str(), (runtime + "/qubwin").c_str()), 0);
  EXPECT_EQ(stationDir(), cache);
  EXPECT_EQ(refusedStation().folder, runtime + "/qubwin");
  EXPECT_EQ(refusedStation().cause.risk, platform::files::FolderRisk::link);
  const HWND h = createWindow("TX", "", {});
  EXPECT_NE(h, 0);
  EXPECT_NE(registerWindowMessage("x"), 0u);
  struct stat st {};
  // The window's registration file must lie in the cache station, so the fallback is used for real
  // files and not only reported.
  EXPECT_EQ(::lstat(detail::registrationPath(h).c_str(), &st), 0);
  EXPECT_EQ(detail::registrationPath(h).rfind(cache + "/", 0), 0u);
  // rmdir succeeds only on an empty folder, which shows nothing was created through the link.
  EXPECT_EQ(::rmdir((runtime + "/fremd").c_str()), 0) << "nothing was made behind the link";
  destroyWindow(h);
}

TEST(Transport, AStationFolderOfAnotherUserIsPassedOver) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant a folder of another user";
  // A runtime folder shared by all, in which another user made the station's name first.
  const std::string geteilt = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/geteilt";
  // 01777 makes the shared folder writable by all with the sticky bit set.
  ASSERT_EQ(::mkdir(geteilt.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(geteilt.c_str(), 01777), 0);
  const std::string fremd = geteilt + "/qubwin";
  struct Fall {
    const char* was;
    unsigned modus;
  } faelle[] = {{"open to all", 0777}, {"private", 0700}};
  qubtest::EnvSetting runtime("XDG_RUNTIME_DIR", geteilt.c_str());
  qubtest::EnvSetting cache("XDG_CACHE_HOME", nullptr);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    ::rmdir(fremd.c_str());
    ASSERT_EQ(::mkdir(fremd.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(fremd.c_str(), f.modus), 0);
    // Handing the folder to another uid needs root; with both a mode open to all and a private
    // one, the refusal must rest on the owner alone.
    ASSERT_EQ(::chown(fremd.c_str(), 65534, 65534), 0);
    StationRefusal abgelehnt;
    EXPECT_EQ(detail::computeStationDir(&abgelehnt),
              std::string(std::getenv("HOME")) + "/.cache/qubwin");
    EXPECT_EQ(abgelehnt.folder, fremd);
    EXPECT_EQ(abgelehnt.cause.risk, platform::files::FolderRisk::otherOwner);
    struct stat st {};
    ASSERT_EQ(::lstat(fremd.c_str(), &st), 0);
    // The other user's folder must keep its mode and owner: computeStationDir may not change a
    // folder it does not own.
    EXPECT_EQ(st.st_mode & 07777, f.modus);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(::rmdir(fremd.c_str()), 0) << "nothing was made in the other user's folder";
  }
}

TEST(Transport, WithoutRuntimeFolderTheStationIsInTheUsersCache) {
  // Another user may have taken any name in /tmp; the fallback lies where only we create.
  const std::string home = std::getenv("HOME");
  const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string tooLong = runtime + "/" + std::string(100, 'r');
  qubtest::EnvSetting cacheHome("XDG_CACHE_HOME", nullptr);
  // An unset, an empty and a too-long XDG_RUNTIME_DIR each fall back to the cache; with 100 more
  // characters the station's socket paths would not fit sun_path.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", tooLong.c_str()}) {
    qubtest::EnvSetting env("XDG_RUNTIME_DIR", xdg);
    EXPECT_EQ(detail::computeStationDir(), home + "/.cache/qubwin");
  }
  struct stat st {};
  // The fallback folder is created at mode 0700.
  ASSERT_EQ(::lstat((home + "/.cache/qubwin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A cache folder open to others, or a link in place of the station, is refused.
  qubtest::EnvSetting noRuntime("XDG_RUNTIME_DIR", nullptr);
  std::string offen = home + "/offenXXXXXX";
  ASSERT_NE(::mkdtemp(offen.data()), nullptr);
  ASSERT_EQ(::chmod(offen.c_str(), 0777), 0);
  {
    qubtest::EnvSetting cache("XDG_CACHE_HOME", offen.c_str());
    // With no runtime folder and the cache folder open to all, the result is empty: no station at
    // all.
    EXPECT_EQ(detail::computeStationDir(), "");
  }
  // A cache folder its group may write is the user's where the user is the group's only member.
  std::string gruppe = home + "/gruppeXXXXXX";
  ASSERT_NE(::mkdtemp(gruppe.data()), nullptr);
  ASSERT_EQ(::chmod(gruppe.c_str(), 0770), 0);
  // The same 0770 folder is refused when its group is shared and accepted as the user's when the
  // user is its only member.
  for (const bool geteilt : {false, true}) {
    SCOPED_TRACE(geteilt ? "group shared" : "group of the user alone");
    qubtest::Accounts konten;
    konten.ownGroup(geteilt);
    ASSERT_EQ(::chown(gruppe.c_str(), ::geteuid(), ::getegid()), 0);
    qubtest::EnvSetting cache("XDG_CACHE_HOME", gruppe.c_str());
    EXPECT_EQ(detail::computeStationDir(), geteilt ? "" : gruppe + "/qubwin");
  }
  std::string eigen = home + "/eigenXXXXXX";
  ASSERT_NE(::mkdtemp(eigen.data()), nullptr);
  // The folder `eigen` itself is private, but its qubwin entry is a link to the open folder, and a
  // link in the station's place is refused.
  ASSERT_EQ(::symlink(offen.c_str(), (eigen + "/qubwin").c_str()), 0);
  qubtest::EnvSetting cache("XDG_CACHE_HOME", eigen.c_str());
  EXPECT_EQ(detail::computeStationDir(), "");
}

// A station folder that others could rename, through the mode of the folder that holds it or an
// access list entry of another user on it, is refused with its cause; the cache is the fallback
// only when it is safe itself.
TEST(Transport, AStationOthersCouldRenameIsRefusedWithItsCause) {
  using platform::files::FolderRisk;
  struct Fall {
    const char* was;
    bool laufzeitOffen;  // the runtime folder (else none) is writable by all
    bool cacheListe;     // the cache folder lets another user write through its access list
  } faelle[] = {
      {"runtime folder open to all", true, false},
      {"cache with another user in its access list", false, true},
  };
  int n = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string lauf = qubtest::makeTempDir("lauf" + std::to_string(++n));
    const std::string cache = qubtest::makeTempDir("cache" + std::to_string(n));
    ASSERT_EQ(::chmod(lauf.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(cache.c_str(), 0700), 0);
    using E = platform::files::AccessEntry;
    // Where the file system keeps no access lists the test is skipped instead of failed.
    if (f.cacheListe &&
        !qubtest::setAccessList(cache, qubtest::accessListBytes({{E::user, 7, 65534}}, 7)))
      GTEST_SKIP() << "the file system keeps no access lists";
    qubtest::EnvSetting runtime("XDG_RUNTIME_DIR", f.laufzeitOffen ? lauf.c_str() : nullptr);
    qubtest::EnvSetting cacheHome("XDG_CACHE_HOME", cache.c_str());
    // `offen` is the folder that makes the station unsafe, the runtime folder in the first case
    // and the cache in the second; the refusal must name the station inside it, and the folder
    // itself as the cause's `where`.
    const std::string offen = f.laufzeitOffen ? lauf : cache;
    StationRefusal abgelehnt;
    // With the runtime station refused, the private cache is the fallback; with the cache refused
    // as well nothing is left and the result is empty.
    EXPECT_EQ(detail::computeStationDir(&abgelehnt), f.cacheListe ? "" : cache + "/qubwin");
    EXPECT_EQ(abgelehnt.folder, offen + "/qubwin");
    EXPECT_EQ(abgelehnt.cause.risk, FolderRisk::openToOthers);
    EXPECT_EQ(abgelehnt.cause.where, offen);
    struct stat st {};
    // lstat must fail there: the refused station was never created.
    EXPECT_NE(::lstat((offen + "/qubwin").c_str(), &st), 0) << "nothing was made there";
  }
}

TEST(Transport, SocketIsOnlyForTheUser) {
  // With umask 0 during createWindow, the 0600 mode checked below comes from the code itself and
  // not from the process's umask.
  const mode_t old = ::umask(0);
  const HWND h = createWindow("TModus", "", {});
  ::umask(old);
  ASSERT_NE(h, 0);
  struct stat st {};
  ASSERT_EQ(::stat((stationDir() + "/p" + std::to_string(::getpid())).c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  destroyWindow(h);
}

TEST(Transport, MalformedFramesCloseTheConnectionOnly) {
  int calls = 0;
  // The procedure counts its calls and returns wParam + 1, so an answer of 42 with one call proves
  // the good frame was dispatched once.
  const HWND h = createWindow("TRoh", "", [&](HWND, UINT, WPARAM w, LPARAM) -> LRESULT {
    ++calls;
    return static_cast<LRESULT>(w) + 1;
  });
  ASSERT_NE(h, 0);

  Frame good;
  good.kind = detail::kSend;
  good.seq = 5;
  good.hwnd = h;
  good.message = WM_USER;
  good.wParam = 41;

  auto bytesOf = [](Frame f) { return std::string(reinterpret_cast<const char*>(&f), sizeof f); };
  Frame badMagic = good, badKind = good, badHandle = good, strayReply = good;
  badMagic.magic = 0x12345678;
  badKind.kind = 99;
  badHandle.hwnd = 0x12345;          // no handle
  strayReply.kind = detail::kReply;  // answers nothing we asked
  // A frame too short, one 8 bytes too long, a wrong magic, an unknown kind, a handle that names
  // no window and a reply to nothing asked: each must close only its own connection.
  const std::string bad[] = {"kurz",
                             std::string(sizeof(Frame) + 8, 'x'),
                             bytesOf(badMagic),
                             bytesOf(badKind),
                             bytesOf(badHandle),
                             bytesOf(strayReply)};
  // Each bad input gets a connection of its own, since the receiver closes the one it arrived on.
  for (const std::string& bytes : bad) {
    int fd = connectToSelf();
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    EXPECT_TRUE(closedByReceiver(fd)) << bytes.size();
    ::close(fd);
  }
  // None of the bad frames may reach the window procedure.
  EXPECT_EQ(calls, 0);

  // A good frame still gets its answer.
  int fd = connectToSelf();
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::send(fd, &good, sizeof good, 0), static_cast<ssize_t>(sizeof good));
  MSG m;
  // This peek lets the process serve the good frame and send its reply before the blocking recv
  // below.
  peekMessage(m, 0, 0, 0, PM_NOREMOVE);
  Frame reply;
  ASSERT_EQ(::recv(fd, &reply, sizeof reply, 0), static_cast<ssize_t>(sizeof reply));
  EXPECT_EQ(reply.kind, detail::kReply);
  EXPECT_EQ(reply.seq, 5u);
  // 41 + 1 from the window procedure, carried back with the request's seq 5.
  EXPECT_EQ(reply.result, 42);
  EXPECT_EQ(calls, 1);
  ::close(fd);
}

}  // namespace
