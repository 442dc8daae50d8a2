// MulDiv of the original platform: number * numerator / denominator over a 64-bit product,
// rounded to the nearest integer with halves away from zero; -1 for a divisor 0 or a result
// beyond int32.
#pragma once

#include <cstdint>
#include <limits>

namespace platform {

constexpr std::int32_t MulDiv(std::int32_t number, std::int32_t numerator,
                              std::int32_t denominator) {
  if (denominator == 0) return -1;
  const std::int64_t product = std::int64_t(number) * numerator;
  std::int64_t quotient = product / denominator;
  const std::int64_t rest = product % denominator;
  const std::int64_t absRest = rest < 0 ? -rest : rest;
  const std::int64_t absDenominator = denominator < 0 ? -std::int64_t(denominator) : denominator;
  if (2 * absRest >= absDenominator) quotient += (product < 0) == (denominator < 0) ? 1 : -1;
  if (quotient > std::numeric_limits<std::int32_t>::max() ||
      quotient < std::numeric_limits<std::int32_t>::min())
    return -1;
  return std::int32_t(quotient);
}

}  // namespace platform
