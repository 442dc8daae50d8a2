// The window station's shared files from outside. Input: the table of registered names, NUL, a
// window's registration. A name gets a number of the registered range (0 only when the table is
// full), the same when it is asked again after the table was read anew and in another case; the
// registration's class and title are single lines, and a registration that is unreadable or names
// an ended process is removed when the window is looked up.
#include <unistd.h>

#include <string>

#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "platform/messages/types.h"
#include "platform/messages/window.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace msg = platform::messages;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A station of its own: the table of names is not shared with programs running beside it.
  (void)qubfuzz::scratch();
  const auto [namen, eintrag] = qubfuzz::parts<2>(data, size);

  msg::detail::forgetRegisteredNames();
  if (!qubfuzz::writeFile(msg::stationDir() + "/atoms", namen)) return 0;
  const msg::UINT nummer = msg::registerWindowMessage("wm_qubra_getdata");
  QUBFUZZ_CHECK(nummer == 0 || (nummer >= msg::kFirstRegistered && nummer <= msg::kLastRegistered));
  msg::detail::forgetRegisteredNames();
  QUBFUZZ_CHECK(msg::registerWindowMessage("WM_QUBRA_GETDATA") == nummer);

  constexpr msg::HWND fenster = 0x4321;
  const std::string pfad = msg::detail::registrationPath(fenster);
  if (!qubfuzz::writeFile(pfad, eintrag)) return 0;
  const auto reg = msg::detail::decodeRegistration(fenster, eintrag);
  if (reg && reg->pid == ::getpid()) {  // a window of this process that it does not know
    ::unlink(pfad.c_str());
    return 0;
  }
  if (reg) {
    QUBFUZZ_CHECK(reg->pid > 0);
    QUBFUZZ_CHECK(reg->className.find('\n') == std::string::npos);
    QUBFUZZ_CHECK(reg->title.find('\n') == std::string::npos);
  }
  const bool lebt = reg && msg::detail::processAlive(reg->pid, reg->startTime);
  (void)msg::findWindow("TKern");
  const std::optional<std::string> titel = msg::windowText(fenster);
  QUBFUZZ_CHECK(titel.has_value() == lebt);
  QUBFUZZ_CHECK((::access(pfad.c_str(), F_OK) == 0) == lebt);
  ::unlink(pfad.c_str());
  return 0;
}
