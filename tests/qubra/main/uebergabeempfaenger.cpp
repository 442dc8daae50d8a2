// A stand-in for the running program in the hand-over tests:
//   uebergabeempfaenger <program folder> <sender pid> <nimmt|laesst> <what then>
// It registers a window of the running program's class. On the hand-over message it takes the
// key from the settings file of <program folder> ("nimmt") or leaves it ("laesst"), then:
//   antwortet        answers
//   endet            ends before it answers
//   loslassen        lets go of the sender's connection and lives on, answering later messages
//   loslassen_endet  lets go of the sender's connection and ends at the next message, unanswered
//   beendet          answers as a program that is being ended from outside, then ends
// It runs until it is ended.
#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/messages/window.h"
#include "qubra/base/nachrichten.h"
#include "qubra/base/qubglob.h"

namespace msg = platform::messages;

namespace {

// Shuts down every connection of this process with process `pid`: the other side reads its end,
// while this process and its window live on.
void VerbindungenLoslassen(pid_t pid) {
  DIR* ordner = ::opendir("/proc/self/fd");
  if (!ordner) std::_Exit(4);
  while (const dirent* e = ::readdir(ordner)) {
    const int fd = std::atoi(e->d_name);
    ucred gegenueber{};
    socklen_t laenge = sizeof gegenueber;
    if (fd > 2 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &gegenueber, &laenge) == 0 &&
        gegenueber.pid == pid)
      ::shutdown(fd, SHUT_RDWR);
  }
  ::closedir(ordner);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  qubra::Programmverzeichnis = argv[1];
  const pid_t sender = static_cast<pid_t>(std::atol(argv[2]));
  const bool nimmt = std::string(argv[3]) == "nimmt";
  const std::string dann = argv[4];
  bool endetBeiDerNaechsten = false;
  bool endetNachDerAntwort = false;
  const msg::HWND fenster = msg::createWindow(
      "Tqubraform", "",
      [&](msg::HWND selbst, msg::UINT m, msg::WPARAM, msg::LPARAM) -> msg::LRESULT {
        if (endetBeiDerNaechsten) std::_Exit(0);
        if (m != qubra::wm_qubra_projekt_laden) return 0;
        if (nimmt) qubra::EinstellungNehmen(qubra::UebergabeSchluessel(), "N/A");
        if (dann == "endet") std::_Exit(0);
        if (dann == "beendet") {
          // The loop gets this once the answer is out, and the program ends there.
          endetNachDerAntwort = true;
          msg::postMessage(selbst, msg::WM_NULL, 0, 0);
          return qubra::kProjektLadenBeimEnde;
        }
        if (dann == "loslassen" || dann == "loslassen_endet") {
          VerbindungenLoslassen(sender);
          endetBeiDerNaechsten = dann == "loslassen_endet";
        }
        return 0;
      });
  if (fenster == 0) return 3;
  msg::MSG m;
  while (msg::getMessage(m)) {
    msg::dispatchMessage(m);
    if (endetNachDerAntwort) std::_Exit(0);
  }
  return 0;
}
