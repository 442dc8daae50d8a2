#pragma once

// A variable's six-byte value cell as the core program fills it, for elements bound to it.

#include <cstdint>

#include "platform/text/real48.h"

namespace qubtest {

struct Wertzelle {
  explicit Wertzelle(double v) { Setzen(v); }
  void Setzen(double v) { platform::Real48::fromDouble(v).write(bytes); }
  std::uint8_t bytes[6] = {};
};

}  // namespace qubtest
