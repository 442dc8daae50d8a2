/*
 * Sets any rate through the kernel's termios2 interface: both directions switch to BOTHER and the
 * numeric speeds are written directly.
 */
#include "platform/serial/customrate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace platform::serial {

bool setCustomRate(int fd, int baudRate) {
  struct termios2 t {};
  if (ioctl(fd, TCGETS2, &t) != 0) return false;
  // Clears the rate constant of both output and input so BOTHER alone selects the speed.
  t.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  t.c_ispeed = static_cast<speed_t>(baudRate);
  t.c_ospeed = static_cast<speed_t>(baudRate);
  return ioctl(fd, TCSETS2, &t) == 0;
}

}  // namespace platform::serial
