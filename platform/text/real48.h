// The six-byte Pascal real in which the system stores and exchanges real numbers:
// byte 0 exponent biased by 129 (0 means the value 0), bytes 1..5 a 39-bit mantissa with an
// implicit leading one, the sign in the top bit of byte 5. 1.0 is 81 00 00 00 00 00.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

class Real48 {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  Real48() = default;
  explicit Real48(const Bytes& bytes) : bytes_(bytes) {}

  // Round to nearest (ties to even). Below the range gives 0, above it the largest value of
  // the same sign, NaN gives 0.
  static Real48 fromDouble(double value);
  static Real48 fromBytes(const std::uint8_t* six);
  // Every Real48 is exactly a double.
  double toDouble() const;

  const Bytes& bytes() const { return bytes_; }
  void write(std::uint8_t* six) const;

  // Message packing: bytes 0-1 in wParam, bytes 2-5 in lParam (little endian).
  std::uint16_t wParam() const;
  std::uint32_t lParam() const;
  static Real48 fromMessage(std::uint16_t wParam, std::uint32_t lParam);

  // The value after a round trip; gate constants are compared in this form.
  static double rounded(double value) { return fromDouble(value).toDouble(); }

  friend bool operator==(const Real48&, const Real48&) = default;

 private:
  Bytes bytes_{};
};

}  // namespace platform
