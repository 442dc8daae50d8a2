#include "qubra/main/signalende.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace qubra {

namespace {

constexpr int kSignale[] = {SIGTERM, SIGHUP};
int gSchreibende = -1;

// Only async-signal-safe work here: one byte into the pipe.
void signalEmpfangen(int signal) {
  const int gespeichert = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  if (gSchreibende >= 0) {
    const ssize_t n = ::write(gSchreibende, &byte, 1);
    (void)n;  // a full pipe already holds a pending end
  }
  errno = gespeichert;
}

}  // namespace

TSignalende::TSignalende(std::function<void(int)> beenden, QObject* parent)
    : QObject(parent), beenden_(std::move(beenden)) {
  int enden[2];
  if (::pipe2(enden, O_CLOEXEC | O_NONBLOCK) != 0) return;
  leseende_ = enden[0];
  gSchreibende = enden[1];
  melder_ = new QSocketNotifier(leseende_, QSocketNotifier::Read, this);
  connect(melder_, &QSocketNotifier::activated, this, [this] {
    unsigned char byte = 0;
    int signal = 0;
    while (::read(leseende_, &byte, 1) == 1) signal = byte;
    if (signal == 0) return;
    // One end is enough; a second signal during it must not start another.
    melder_->setEnabled(false);
    if (beenden_) beenden_(signal);
  });
  struct sigaction sa {};
  sa.sa_handler = signalEmpfangen;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : kSignale) ::sigaction(s, &sa, nullptr);
}

TSignalende::~TSignalende() {
  if (leseende_ < 0) return;
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignale) ::sigaction(s, &sa, nullptr);
  delete melder_;
  ::close(gSchreibende);
  gSchreibende = -1;
  ::close(leseende_);
}

}  // namespace qubra
