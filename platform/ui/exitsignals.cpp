#include "platform/ui/exitsignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace platform::ui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};
int gWriteEnd = -1;

// Only async-signal-safe work here: one byte into the pipe.
void signalReceived(int signal) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  if (gWriteEnd >= 0) {
    const ssize_t n = ::write(gWriteEnd, &byte, 1);
    (void)n;  // a full pipe already holds a pending end
  }
  errno = saved;
}

}  // namespace

ExitSignals::ExitSignals(std::function<void(int)> onEnd, QObject* parent)
    : QObject(parent), onEnd_(std::move(onEnd)) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readEnd_ = ends[0];
  gWriteEnd = ends[1];
  notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] {
    unsigned char byte = 0;
    int signal = 0;
    while (::read(readEnd_, &byte, 1) == 1) signal = byte;
    if (signal == 0) return;
    // One end is enough; a second signal during it must not start another.
    notifier_->setEnabled(false);
    if (onEnd_) onEnd_(signal);
  });
  struct sigaction sa {};
  sa.sa_handler = signalReceived;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : kSignals) ::sigaction(s, &sa, nullptr);
}

ExitSignals::~ExitSignals() {
  if (readEnd_ < 0) return;
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) ::sigaction(s, &sa, nullptr);
  delete notifier_;
  ::close(gWriteEnd);
  gWriteEnd = -1;
  ::close(readEnd_);
}

}  // namespace platform::ui
