// A process's /proc stat line as the wait for a process group reads it. Input: the line's bytes.
// A group is found only after the last parenthesis and never for an ended process.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/process/winexec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  const pid_t group = platform::process::runningProcessGroup(text, size);
  if (group < 0) return 0;
  const std::string_view line(text, size);
  const auto name = line.rfind(')');
  if (name == std::string_view::npos || line.substr(name + 2, 1) == "Z") std::abort();
  return 0;
}
