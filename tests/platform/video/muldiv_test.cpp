/*
 * Tests platform::MulDiv. It multiplies and then divides through a 64-bit product, rounding to
 * nearest with halves away from zero. It gives -1 when the divisor is zero or the result leaves 32
 * bits.
 */
#include "platform/video/muldiv.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct MulDivCase {
  int number, numerator, denominator, expected;
};

TEST(MulDiv, RoundsHalvesAwayFromZeroOverA64BitProduct) {
  // INT_MAX * INT_MAX fits only in the 64-bit product before it is divided back down.
  const MulDivCase cases[] = {
      {1, 1000, 15, 67},   // 66.67
      {1, 1000, 30, 33},   // 33.33
      {1, 1, 2, 1},        // 0.5
      {-1, 1, 2, -1},      // -0.5
      {3, 1, 2, 2},        // 1.5
      {-3, 1, 2, -2},      // -1.5
      {3, 1, -2, -2},      // -1.5
      {-3, -1, -2, -2},    // -1.5
      {1, 1000, 3000, 0},  // 0.33
      {7, 1, 3, 2},        // 2.33
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
      {INT_MAX, 2, 4, 1073741824},  // 1073741823.5
      {0, 5, 7, 0},
  };
  for (const MulDivCase& c : cases)
    EXPECT_EQ(platform::MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

TEST(MulDiv, GivesMinusOneForDivisorZeroOrAResultBeyondInt32) {
  EXPECT_EQ(platform::MulDiv(1, 1000, 0), -1);
  EXPECT_EQ(platform::MulDiv(0, 0, 0), -1);
  EXPECT_EQ(platform::MulDiv(INT_MAX, 2, 1), -1);
  // INT_MIN / -1 is 2^31, one past INT_MAX.
  EXPECT_EQ(platform::MulDiv(INT_MIN, 1, -1), -1);
  // INT_MIN itself still fits and comes back unchanged.
  EXPECT_EQ(platform::MulDiv(INT_MIN, 1, 1), INT_MIN);
}

}  // namespace
