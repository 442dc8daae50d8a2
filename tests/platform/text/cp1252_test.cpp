/*
 * Tests CP1252 conversion: the table between bytes and code points, UTF-8 conversion with a
 * replacement character for anything that cannot be represented, and case folding for letters
 * outside ASCII.
 */
#include <gtest/gtest.h>

#include "platform/text/cp1252.h"

using namespace platform;

// All 256 bytes round-trip. As the table shows, the undefined positions (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) map to the control code point of the same value.
TEST(Cp1252, AllBytesRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = cp1252::toUtf8(all);
  EXPECT_EQ(cp1252::fromUtf8(utf8), all);
}

TEST(Cp1252, Table) {
  struct Case {
    unsigned char byte;
    char32_t cp;
  } cases[] = {
      {0x41, U'A'},   {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x8D, 0x008D},
      {0x8F, 0x008F}, {0x90, 0x0090}, {0x93, 0x201C}, {0x96, 0x2013}, {0x99, 0x2122},
      {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xC4, U'Ä'},   {0xDF, U'ß'},
      {0xFC, U'ü'},   {0xFF, U'ÿ'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp1252::toCodePoint(c.byte), c.cp) << int(c.byte);
    EXPECT_EQ(cp1252::fromCodePoint(c.cp), c.byte) << int(c.byte);
  }
}

TEST(Cp1252, Utf8Conversions) {
  EXPECT_EQ(cp1252::fromUtf8("Höhe € – ß"), "H\xF6he \x80 \x96 \xDF");
  EXPECT_EQ(cp1252::toUtf8("Gr\xF6\xDF"
                           "e"),
            "Größe");
  // No CP1252 byte, malformed sequences and overlong forms become the fallback.
  EXPECT_EQ(cp1252::fromUtf8("a\xE2\x88\x9A"
                             "b"),
            "a?b");                                           // √
  EXPECT_EQ(cp1252::fromUtf8("a\xC3"), "a?");                 // cut sequence
  EXPECT_EQ(cp1252::fromUtf8("\xC0\xAF"), "??");              // overlong "/"
  // The second argument replaces the default '?' as the fallback.
  EXPECT_EQ(cp1252::fromUtf8("\xF0\x9F\x98\x80", '_'), "_");  // emoji
}

TEST(Cp1252, CaseFolding) {
  EXPECT_TRUE(cp1252::equalsIgnoreCase("Var.tmp", "VAR.TMP"));
  // Case pairs reach beyond Latin-1, such as 0x9A/0x8A and 0xFF/0x9F.
  EXPECT_TRUE(cp1252::equalsIgnoreCase("\xE4\x9A\xFF", "\xC4\x8A\x9F"));  // äšÿ / ÄŠŸ
  // 0xF7 and 0xD7 sit inside the accented-letter ranges but have no case partner.
  EXPECT_FALSE(cp1252::equalsIgnoreCase("\xF7", "\xD7"));                 // ÷ and × are no pair
  EXPECT_FALSE(cp1252::equalsIgnoreCase("abc", "abcd"));
  EXPECT_EQ(cp1252::toUpper("sch\xF6n"), "SCH\xD6N");
}
