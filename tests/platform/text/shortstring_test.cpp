#include <gtest/gtest.h>

#include <array>

#include "platform/text/shortstring.h"

using namespace platform;

TEST(ShortString, LimitsCountCp1252Bytes) {
  EXPECT_EQ(String20::fromBytes(std::string(30, 'x')).size(), 20u);
  // 20 umlauts are 40 UTF-8 bytes but 20 characters: all kept.
  std::string umlauts;
  for (int i = 0; i < 21; ++i) umlauts += "ä";
  EXPECT_EQ(String20::fromUtf8(umlauts).size(), 20u);
  EXPECT_EQ(String255::fromBytes(std::string(300, 'a')).size(), 255u);
}

TEST(ShortString, StoredForm) {
  std::array<std::uint8_t, String20::storedSize> buf;
  buf.fill(0xEE);
  String20::fromUtf8("Höhe").write(buf.data());
  EXPECT_EQ(buf[0], 4);
  EXPECT_EQ(buf[2], 0xF6);
  EXPECT_EQ(buf[5], 0);  // tail cleared
  EXPECT_EQ(String20::read(buf.data(), buf.size()).toUtf8(), "Höhe");
}

TEST(ShortString, ReadNeverPastItsInput) {
  const std::uint8_t overlong[] = {200, 'a', 'b', 'c'};
  EXPECT_EQ(String20::read(overlong, sizeof overlong).bytes(), "abc");  // cut by what is there
  std::uint8_t big[30] = {25};
  EXPECT_EQ(String20::read(big, sizeof big).size(), 20u);  // length byte above N counts as N
  EXPECT_TRUE(String20::read(big, 0).empty());
}
