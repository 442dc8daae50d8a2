/*
 * Tests the 6-byte Real48 format. Byte 0 is the exponent biased by 129 (0x81 means 2^0, so 1.0),
 * bytes 1 to 5 hold 39 fraction bits with the highest in byte 5, and bit 7 of byte 5 is the sign.
 * For 2.25 = 1.125 × 2^1 this gives exponent 0x82 and 0x10 in byte 5. The tests cover conversion
 * from double with rounding, clamping and zeroing, and packing into two message parameters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text/real48.h"

using platform::Real48;
using Bytes = Real48::Bytes;

TEST(Real48, Table) {
  // All 39 fraction bits set at exponent 255, which is 2^126 after the bias.
  const double kMax = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
  // Exponent 1 with no fraction is the smallest nonzero value. Half of it becomes zero, as does
  // NaN, while infinity clamps to the maximum.
  const double kMin = std::ldexp(1.0, -128);
  struct Case {
    double value;
    Bytes bytes;
  } cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0}},
      {1.0, {0x81, 0, 0, 0, 0, 0}},
      {2.25, {0x82, 0, 0, 0, 0, 0x10}},
      {-2.25, {0x82, 0, 0, 0, 0, 0x90}},
      {4.93, {0x83, 0x29, 0x5C, 0x8F, 0xC2, 0x1D}},
      {0.5, {0x80, 0, 0, 0, 0, 0}},
      {kMin, {0x01, 0, 0, 0, 0, 0}},
      {kMax, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {-kMax, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {kMin / 2, {0, 0, 0, 0, 0, 0}},                 // below the range
      {1e300, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},  // above: clamped
      {-1e300, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {std::numeric_limits<double>::infinity(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {std::numeric_limits<double>::quiet_NaN(), {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Real48::fromDouble(c.value).bytes(), c.bytes) << c.value;
  }
  EXPECT_EQ(Real48(Bytes{0x81, 0, 0, 0, 0, 0}).toDouble(), 1.0);
  EXPECT_EQ(Real48(Bytes{0x82, 0, 0, 0, 0, 0x90}).toDouble(), -2.25);
  EXPECT_EQ(Real48(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).toDouble(), kMax);
  // Exponent 0 is zero whatever the other bytes say.
  EXPECT_EQ(Real48(Bytes{0, 1, 2, 3, 4, 0x85}).toDouble(), 0.0);
}

TEST(Real48, MarkerBytesRoundTrip) {
  // A double holds all 39 fraction bits, so any Real48 survives the trip through double byte for
  // byte.
  const Bytes marker{0x22, 0x51, 0xD1, 0x2F, 0x59, 0x3E};
  const Real48 r(marker);
  EXPECT_EQ(Real48::fromDouble(r.toDouble()).bytes(), marker);
}

TEST(Real48, RoundsToNearest) {
  // 4.93 is not exact; the stored value is the nearest Real48, within half a unit of the last
  // place.
  const double back = Real48::fromDouble(4.93).toDouble();
  // 4.93 lies in [4, 8), so its last place is 2^(2-39) and half of that is 2^(2-40).
  EXPECT_LE(std::fabs(back - 4.93), std::ldexp(1.0, 2 - 40));
  // A value just under 2 rounds up into the next exponent.
  EXPECT_EQ(Real48::fromDouble(std::nextafter(2.0, 0.0)).bytes(), (Bytes{0x82, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Real48::rounded(4.93), back);
}

TEST(Real48, MessagePackingRoundTrip) {
  for (double v : {0.0, 1.0, -2.25, 4.93, 123456.789, -1e-20}) {
    const Real48 r = Real48::fromDouble(v);
    EXPECT_EQ(Real48::fromMessage(r.wParam(), r.lParam()), r);
  }
  const Real48 r(Bytes{0x83, 0x29, 0x5C, 0x8F, 0xC2, 0x1D});
  // wParam packs bytes 0 and 1 little-endian (0x29 above 0x83), and lParam packs bytes 2 to 5.
  EXPECT_EQ(r.wParam(), 0x2983);
  EXPECT_EQ(r.lParam(), 0x1DC28F5Cu);
}
