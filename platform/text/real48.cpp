#include "platform/text/real48.h"

#include <cmath>
#include <cstring>

namespace platform {

namespace {
// The implicit leading one sits one bit above the 39 stored fraction bits; the mask keeps only the
// fraction.
constexpr std::uint64_t kMantissaOne = std::uint64_t{1} << 39;
constexpr std::uint64_t kMantissaMask = kMantissaOne - 1;

Real48 make(int exponent, std::uint64_t mantissa, bool negative) {
  Real48::Bytes b{};
  b[0] = static_cast<std::uint8_t>(exponent);
  // Mantissa little endian in bytes 1..5; being at most 39 bits, it leaves bit 7 of byte 5 free
  // for the sign.
  for (int i = 1; i <= 5; ++i) b[i] = static_cast<std::uint8_t>(mantissa >> (8 * (i - 1)));
  if (negative) b[5] |= 0x80;
  return Real48(b);
}
}  // namespace

Real48 Real48::fromDouble(double value) {
  if (std::isnan(value) || value == 0.0) return Real48();
  const bool negative = std::signbit(value);
  // Infinities become the largest magnitude of their sign: exponent 255 and a full mantissa.
  if (std::isinf(value)) return make(255, kMantissaMask, negative);
  int e = 0;
  const double m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
  // m * 2 = 1.f; scale the fraction to 39 bits and round to nearest even.
  double scaled = std::nearbyint((m * 2.0 - 1.0) * static_cast<double>(kMantissaOne));
  auto mantissa = static_cast<std::uint64_t>(scaled);
  // frexp's exponent belongs to 0.m, and 1.f needs one less before the bias of 129: 1.0 gives m
  // 0.5, e 1, exponent 129, mantissa 0.
  int exponent = e - 1 + 129;
  // Rounding a fraction just below 1 up carries into the implicit one, so the mantissa becomes 0
  // and the exponent grows by one.
  if (mantissa == kMantissaOne) {
    mantissa = 0;
    ++exponent;
  }
  // Too small for exponent 1 gives 0; the format has no denormals.
  if (exponent < 1) return Real48();
  if (exponent > 255) return make(255, kMantissaMask, negative);
  return make(exponent, mantissa, negative);
}

Real48 Real48::fromBytes(const std::uint8_t* six) {
  Bytes b;
  std::memcpy(b.data(), six, 6);
  return Real48(b);
}

double Real48::toDouble() const {
  // Exponent byte 0 means zero whatever the other bytes hold, the sign included.
  if (bytes_[0] == 0) return 0.0;
  std::uint64_t mantissa = 0;
  for (int i = 5; i >= 1; --i) mantissa = (mantissa << 8) | bytes_[i];
  // Removes the sign bit from the 40 assembled bits.
  mantissa &= kMantissaMask;
  const double v = std::ldexp(
      1.0 + static_cast<double>(mantissa) / static_cast<double>(kMantissaOne), bytes_[0] - 129);
  return (bytes_[5] & 0x80) ? -v : v;
}

void Real48::write(std::uint8_t* six) const { std::memcpy(six, bytes_.data(), 6); }

std::uint16_t Real48::wParam() const {
  return static_cast<std::uint16_t>(bytes_[0] | (bytes_[1] << 8));
}

std::uint32_t Real48::lParam() const {
  return std::uint32_t{bytes_[2]} | (std::uint32_t{bytes_[3]} << 8) |
         (std::uint32_t{bytes_[4]} << 16) | (std::uint32_t{bytes_[5]} << 24);
}

Real48 Real48::fromMessage(std::uint16_t wParam, std::uint32_t lParam) {
  Bytes b{};
  b[0] = static_cast<std::uint8_t>(wParam);
  b[1] = static_cast<std::uint8_t>(wParam >> 8);
  for (int i = 0; i < 4; ++i) b[2 + i] = static_cast<std::uint8_t>(lParam >> (8 * i));
  return Real48(b);
}

}  // namespace platform
