// Round trips between two processes: a raw Unix socket, SendMessage, and an output step
// (a 1536-byte block into the shared clipboard, then SendMessage; the receiver reads the block
// inside its handler, as the main window does). Throughput of one-way sends: raw packets beside
// PostMessage, each batch closed by one round trip so that the peer has read the batch.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/messages/clipboard.h"
#include "platform/messages/namedevent.h"
#include "platform/messages/window.h"

using namespace platform::messages;

namespace {

// Message ids above WM_USER. The server's handler answers kPing with 1 and kGetdata with the byte
// count of the clipboard block; kPosted and any other message get 0.
constexpr UINT kPing = WM_USER + 1;
constexpr UINT kGetdata = WM_USER + 2;
constexpr UINT kPosted = WM_USER + 3;
// One-way sends per timed iteration in both throughput benchmarks.
constexpr int kBatch = 1000;

// Set in main before the benchmarks start: the parent end of the socket pair, this process's
// window, the server's window and the clipboard format.
int gRawFd = -1;
HWND gSelf = 0;
HWND gPeer = 0;
UINT gFormat = 0;

// Echoes packets whose first byte is not 0; packets starting with 0 are one-way.
[[noreturn]] void rawEcho(int fd) {
  // Each packet is 32 bytes, and SOCK_SEQPACKET keeps packet boundaries, so one read returns one
  // packet; a short read or end of file, once the parent closes or is killed, ends the child.
  char buf[32];
  for (;;) {
    if (::read(fd, buf, sizeof buf) != sizeof buf) ::_exit(0);
    if (buf[0] != 0 && ::write(fd, buf, sizeof buf) != sizeof buf) ::_exit(0);
  }
}

// Runs in a forked child: it creates the window, signals the named event so the parent finds the
// window only once it exists, then dispatches messages until the loop ends.
[[noreturn]] void messageServer() {
  const UINT fmt = registerClipboardFormat("cf_qubra");
  // Declared before createWindow so the lambda captures it by reference and sees the handle once
  // the assignment is done; the handler needs it to open the clipboard.
  HWND self = 0;
  self = createWindow("TBenchHaupt", "", [&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
    if (msg == kPing) return 1;
    if (msg == kGetdata) {
      LRESULT size = 0;
      // Returns 0 if the clipboard cannot be opened or holds no data of the format; the sender
      // expects exactly 1536.
      if (openClipboard(self)) {
        if (auto data = getClipboardData(fmt)) size = static_cast<LRESULT>(data->size());
        closeClipboard();
      }
      return size;
    }
    return 0;
  });
  auto ready = NamedEvent::create("bench-ready", true, false);
  ready->set();
  MSG m;
  while (getMessage(m)) dispatchMessage(m);
  ::_exit(0);
}

void BM_RawSocketRoundTrip(benchmark::State& state) {
  // First byte 1 makes the echo child send the packet back.
  char buf[32] = {1};
  for (auto _ : state) {
    if (::write(gRawFd, buf, sizeof buf) != sizeof buf ||
        ::read(gRawFd, buf, sizeof buf) != sizeof buf) {
      state.SkipWithError("socket");
      break;
    }
  }
}
BENCHMARK(BM_RawSocketRoundTrip);

void BM_SendMessageRoundTrip(benchmark::State& state) {
  for (auto _ : state) {
    // Only the kPing handler returns 1, so any other value means the round trip failed.
    if (sendMessage(gPeer, kPing, 0, 0) != 1) {
      state.SkipWithError("send");
      break;
    }
  }
}
BENCHMARK(BM_SendMessageRoundTrip);

void BM_OutputStep(benchmark::State& state) {
  std::string block(1536, '\0');
  for (auto _ : state) {
    // Changes the first byte each time, so every block differs from the last.
    block[0]++;
    if (!openClipboard(gSelf)) {
      state.SkipWithError("clipboard");
      break;
    }
    // The clipboard is closed before the send, so the receiver can open it inside its handler.
    emptyClipboard();
    setClipboardData(gFormat, block);
    closeClipboard();
    if (sendMessage(gPeer, kGetdata, 0, 0) != 1536) {
      state.SkipWithError("getdata");
      break;
    }
  }
}
BENCHMARK(BM_OutputStep);

void BM_RawOneWaySends(benchmark::State& state) {
  // A first byte of 0 is not echoed. A first byte of 1 is echoed, and since the socket keeps
  // order, the echoed ping shows the child has read all 1000 packets before it.
  char oneWay[32] = {0};
  char ping[32] = {1};
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      if (::write(gRawFd, oneWay, sizeof oneWay) != sizeof oneWay) state.SkipWithError("socket");
    }
    if (::write(gRawFd, ping, sizeof ping) != sizeof ping ||
        ::read(gRawFd, ping, sizeof ping) != sizeof ping) {
      state.SkipWithError("socket");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_RawOneWaySends);

void BM_PostMessageThroughput(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      if (!postMessage(gPeer, kPosted, 0, 0)) state.SkipWithError("post");
    }
    if (sendMessage(gPeer, kPing, 0, 0) != 1) {
      state.SkipWithError("send");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PostMessageThroughput);

}  // namespace

int main(int argc, char** argv) {
  // A station of its own, so the benchmark meets no running program.
  std::string dir = std::filesystem::temp_directory_path().string() + "/qubbench-XXXXXX";
  // mkdtemp fills in the XXXXXX in the string's own buffer, so dir holds the real path afterwards.
  if (!::mkdtemp(dir.data())) return 1;
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);

  int sv[2];
  // Each process closes the end it does not use, so the echo child sees end of file once the
  // parent's end is closed.
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv) != 0) return 1;
  const pid_t echo = ::fork();
  if (echo == 0) {
    ::close(sv[0]);
    rawEcho(sv[1]);
  }
  ::close(sv[1]);
  gRawFd = sv[0];

  // Created before the fork, so the server's set() cannot come before the parent starts waiting.
  auto ready = NamedEvent::create("bench-ready", true, false);
  const pid_t server = ::fork();
  if (server == 0) messageServer();
  // Gives up with exit code 1 if the server does not signal within the wait.
  if (!ready || ready->wait(10000) != WaitResult::Signalled) return 1;
  gPeer = findWindow("TBenchHaupt");
  // The window has no handler; it serves as the clipboard owner in openClipboard.
  gSelf = createWindow("TBenchKern", "", {});
  gFormat = registerClipboardFormat("CF_QUBRA");
  if (!gPeer || !gSelf || !gFormat) return 1;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  ::kill(echo, SIGKILL);
  ::kill(server, SIGKILL);
  ::waitpid(echo, nullptr, 0);
  ::waitpid(server, nullptr, 0);
  // The event is released before the runtime directory is removed.
  ready.reset();
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing.
  std::filesystem::remove_all(dir, ec);
  return 0;
}
