// Frames from a peer on the raw socket, served by windows whose handlers destroy windows, send
// to each other, post, and pump the transport again from inside a handler (nesting).
// Input: packets of 32 bytes (a frame; a shorter last piece is sent as it is). A frame's low
// handle bits pick one of the harness's windows, so the fuzzer reaches them.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/messages/station.h"
#include "platform/messages/window.h"
#include "platform/messages/wire.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace platform::messages;
using detail::Frame;

namespace {

HWND gFenster[3];
int gTiefe = 0;

LRESULT proc(HWND self, UINT msg, WPARAM w, LPARAM l) {
  if (gTiefe > 8) return 1;
  ++gTiefe;
  LRESULT r = 0;
  const HWND ziel = gFenster[w % 3];
  switch (msg % 6) {
    case 0:
      destroyWindow(ziel);
      break;
    case 1: {  // a modal loop inside the handler serves the socket again
      MSG m;
      if (peekMessage(m, 0, 0, 0, PM_REMOVE)) dispatchMessage(m);
      break;
    }
    case 2:
      r = sendMessage(ziel, msg + 1, w / 3, l);
      break;
    case 3:
      postMessage(ziel, msg + 1, w / 3, l);
      break;
    case 4:
      destroyWindow(self);
      r = sendMessage(self, msg, w, l);  // to a window that is gone
      break;
    default:
      r = l;
      break;
  }
  --gTiefe;
  return r;
}

int verbinden() {
  const std::string pfad = stationDir() + "/p" + std::to_string(::getpid());
  int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, pfad.c_str(), sizeof addr.sun_path - 1);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
    qubfuzz::fault("connect");
  return fd;
}

void bedienen() {
  MSG m;
  for (int i = 0; i < 64 && peekMessage(m, 0, 0, 0, PM_REMOVE); ++i) dispatchMessage(m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool bereit = [] {
    qubfuzz::scratch();
    return !stationDir().empty();
  }();
  if (!bereit) qubfuzz::fault("no window station");
  for (HWND& h : gFenster) h = createWindow("TFuzz", "", proc);
  if (gFenster[0] == 0) qubfuzz::fault("no window");

  const int fd = verbinden();
  for (std::size_t pos = 0; pos < size; pos += sizeof(Frame)) {
    const std::size_t n = std::min(sizeof(Frame), size - pos);
    char paket[sizeof(Frame)];
    std::memcpy(paket, data + pos, n);
    if (n == sizeof(Frame)) {
      Frame f;
      std::memcpy(&f, paket, sizeof f);
      if (f.hwnd < 3) f.hwnd = gFenster[f.hwnd];
      if (f.magic % 4 == 0) f.magic = detail::kFrameMagic;
      std::memcpy(paket, &f, sizeof f);
    }
    if (::send(fd, paket, n, MSG_NOSIGNAL) < 0) break;  // closed by the receiver, or full
    if (pos % (8 * sizeof(Frame)) == 0) bedienen();
  }
  bedienen();
  // Take what was answered; then the peer goes away.
  char antwort[64];
  while (::recv(fd, antwort, sizeof antwort, MSG_DONTWAIT) > 0) {
  }
  ::close(fd);
  bedienen();
  for (HWND h : gFenster) destroyWindow(h);
  MSG m;
  while (peekMessage(m, 0, 0, 0, PM_REMOVE)) {
  }
  return 0;
}
