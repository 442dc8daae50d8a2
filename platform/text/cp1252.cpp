/*
 * Converts between CP1252 bytes and UTF-8 and folds case on CP1252 bytes. Decoding maps each byte
 * to a code point, through kHigh for 0x80..0x9F and unchanged elsewhere, then writes it as UTF-8.
 * Encoding parses UTF-8 by hand, turns malformed or overlong sequences into the fallback byte and
 * maps each valid code point back through fromCodePoint. equalsIgnoreCase compares through the
 * byte form of toUpper.
 */
#include "platform/text/cp1252.h"

#include <array>

namespace platform::cp1252 {
namespace {

// 0x80..0x9F; unassigned bytes keep their own number (C1 control).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Handles forms of up to three bytes, enough because every code point from toCodePoint is below
// 0x10000.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

char32_t toCodePoint(unsigned char byte) {
  // Only 0x80..0x9F differ from Latin-1; the index is the byte minus 0x80.
  if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
  return byte;
}

unsigned char fromCodePoint(char32_t cp, unsigned char fallback) {
  // ASCII and 0xA0..0xFF are the same in both; any other code point needs a search of the 32
  // entries, where a match at index i gives byte 0x80 + i.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return fallback;
}

std::string toUtf8(std::string_view in) {
  std::string out;
  // A quarter extra is only a guess: bytes above 0x7F grow to two or three.
  out.reserve(in.size() + in.size() / 4);
  for (char c : in) appendUtf8(out, toCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string fromUtf8(std::string_view in, unsigned char fallback) {
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  while (i < in.size()) {
    const auto b = static_cast<unsigned char>(in[i]);
    int len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      len = 1;
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    }
    // An invalid lead byte (len 0) and a sequence cut off at the end of the input fail here.
    bool ok = len > 0 && i + len <= in.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(in[i + k]);
      if ((c & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms are malformed too.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)))
      ok = false;
    // A bad sequence costs one fallback byte and decoding resumes at the next byte, so C3 28 gives
    // the fallback followed by "(".
    if (!ok) {
      out.push_back(static_cast<char>(fallback));
      ++i;
      continue;
    }
    // Valid code points without a CP1252 byte, every four-byte one included, become the fallback
    // through fromCodePoint.
    out.push_back(static_cast<char>(fromCodePoint(cp, fallback)));
    i += len;
  }
  return out;
}

unsigned char toUpper(unsigned char b) {
  if (b >= 'a' && b <= 'z') return b - 32;
  // Upper and lower case in 0xC0..0xFE lie 32 apart; 0xF7 has no pair and is left alone.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return b - 32;
  // Letters whose pair lies elsewhere are matched byte by byte: 0xFF folds up to 0x9F.
  switch (b) {
    case 0x9A:
      return 0x8A;  // š
    case 0x9C:
      return 0x8C;  // œ
    case 0x9E:
      return 0x8E;  // ž
    case 0xFF:
      return 0x9F;  // ÿ
    default:
      return b;
  }
}

// Exactly reverses toUpper on every byte that toUpper changes.
unsigned char toLower(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return b + 32;
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return b + 32;
  switch (b) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return b;
  }
}

std::string toUpper(std::string_view in) {
  std::string out(in);
  for (char& c : out) c = static_cast<char>(toUpper(static_cast<unsigned char>(c)));
  return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  // Folding never changes the length, so sizes that differ settle the answer at once.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (toUpper(static_cast<unsigned char>(a[i])) != toUpper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace platform::cp1252
