// comsim multimeter | comsim maus <packets> <dx> <dy>
// Plays a serial instrument on a new pseudo-terminal. Prints the terminal's path as the first
// line of standard output, waits until a program has opened and set up that terminal (raw mode),
// then:
//   multimeter  answers every poll it receives (a command ending in "?", as "D?") with the
//               next reading, "  <n>,25 V\r\n" for the n-th poll;
//   maus        sends <packets> serial-mouse packets of the movement (dx, dy), each -128..127.
// Ends when the program closes the terminal again, or after 60 seconds.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const auto kEnde = std::chrono::steady_clock::now() + std::chrono::seconds(60);

bool Zeitum() { return std::chrono::steady_clock::now() > kEnde; }

// Waits until the other side switched the terminal to raw mode.
bool AufEinrichtungWarten(int master) {
  while (!Zeitum()) {
    termios t{};
    if (tcgetattr(master, &t) == 0 && !(t.c_lflag & ICANON)) return true;
    poll(nullptr, 0, 5);
  }
  return false;
}

bool Schreiben(int fd, const std::string& s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const ssize_t n = write(fd, s.data() + pos, s.size() - pos);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    pos += static_cast<std::size_t>(n);
  }
  return true;
}

// The three bytes of a packet: sync bit 0x40 with the top bits of dy and dx, then the low six.
std::string Paket(int dx, int dy) {
  const auto x = static_cast<unsigned char>(dx), y = static_cast<unsigned char>(dy);
  std::string p(3, '\0');
  p[0] = static_cast<char>(0x40 | ((y & 0xC0) >> 4) | ((x & 0xC0) >> 6));
  p[1] = static_cast<char>(x & 0x3F);
  p[2] = static_cast<char>(y & 0x3F);
  return p;
}

// Reads until the other side closes; `zeile` gets every command ended by `ende`.
template <typename Zeile>
void Bedienen(int master, char ende, Zeile zeile) {
  std::string puffer;
  char buf[256];
  while (!Zeitum()) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 200) <= 0) continue;
    const ssize_t n = read(master, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // EIO: the other side closed
    for (ssize_t i = 0; i < n; ++i) {
      if (buf[i] != ende) {
        puffer.push_back(buf[i]);
        continue;
      }
      zeile(puffer);
      puffer.clear();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string art = argc > 1 ? argv[1] : "";
  if (art != "multimeter" && !(art == "maus" && argc == 5)) {
    std::fprintf(stderr, "usage: comsim multimeter | comsim maus <packets> <dx> <dy>\n");
    return 2;
  }
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 1;
  // Held open here too, so the master never sees a hang-up before the program opens it.
  const int halten = open(ptsname(master), O_RDWR | O_NOCTTY);
  std::printf("%s\n", ptsname(master));
  std::fflush(stdout);
  if (!AufEinrichtungWarten(master)) return 1;
  close(halten);

  if (art == "multimeter") {
    int n = 0;
    Bedienen(master, '?', [&](const std::string&) {
      ++n;
      Schreiben(master, "  " + std::to_string(n) + ",25 V\r\n");
    });
    return 0;
  }
  const int pakete = std::atoi(argv[2]), dx = std::atoi(argv[3]), dy = std::atoi(argv[4]);
  std::string alle;
  for (int i = 0; i < pakete; ++i) alle += Paket(dx, dy);
  if (!Schreiben(master, alle)) return 1;
  Bedienen(master, '\r', [](const std::string&) {});
  return 0;
}
