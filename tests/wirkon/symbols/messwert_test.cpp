// The channel rule the measured value's dialog and the generator share.
#include "wirkon/symbols/messwert.h"

#include <gtest/gtest.h>

#include <optional>

namespace wirkon::symbols {
namespace {

TEST(Messwert, ChannelTextAsWholeNumber) {
  struct Fall {
    const char* kanal;
    std::optional<long long> zahl;
    long long nummer;
  };
  const Fall faelle[] = {
      {"", std::nullopt, 1},
      {"3", 3, 3},
      {" 3", 3, 3},  // leading blanks are read over
      {"3 ", std::nullopt, 1},
      {"+3", 3, 3},
      {"-1", -1, -1},
      {"0", 0, 0},
      {"-", std::nullopt, 1},
      {"  ", std::nullopt, 1},
      {"3.0", std::nullopt, 1},
      {"x", std::nullopt, 1},
      {"0x10", std::nullopt, 1},
      {"\xe2\x88\x92"
       "1",
       std::nullopt, 1},  // a typographic minus is no sign
      {"2147483647", 2147483647LL, 2147483647LL},
      {"2147483648", std::nullopt, 1},  // beyond a Longint
      {"-2147483647", -2147483647LL, -2147483647LL},
      {"99999999999999999999999999", std::nullopt, 1},  // beyond 64 bits: no overflow
      {"00000000000000000000000007", 7, 7},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.kanal);
    EXPECT_EQ(AlsGanzzahl(f.kanal), f.zahl);
    EXPECT_EQ(Kanalnummer(f.kanal), f.nummer);
  }
}

}  // namespace
}  // namespace wirkon::symbols
