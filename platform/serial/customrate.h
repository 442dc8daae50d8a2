// Setting a rate that has no Bnnn constant. Kept apart because the kernel's termios2 header
// cannot be included together with <termios.h>.
#pragma once

namespace platform::serial {

// Sets input and output rate of the open terminal `fd` to `baudRate`; false when refused.
bool setCustomRate(int fd, int baudRate);

}  // namespace platform::serial
