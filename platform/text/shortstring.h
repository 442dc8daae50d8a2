// Pascal short strings: a length byte and at most N CP1252 characters. Limits count bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text/cp1252.h"

namespace platform {

template <std::size_t N>
class ShortString {
  static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 characters");

 public:
  static constexpr std::size_t capacity = N;
  // Bytes of the stored form: length byte plus N characters.
  static constexpr std::size_t storedSize = N + 1;

  ShortString() = default;

  // From CP1252 bytes; cut at N.
  static ShortString fromBytes(std::string_view cp1252) {
    ShortString s;
    s.bytes_.assign(cp1252.substr(0, std::min(cp1252.size(), N)));
    return s;
  }
  // From UTF-8 text; converted, then cut at N CP1252 characters.
  static ShortString fromUtf8(std::string_view utf8) { return fromBytes(cp1252::fromUtf8(utf8)); }

  // Reads the stored form; a length byte above N counts as N. `avail` bytes are readable.
  static ShortString read(const std::uint8_t* data, std::size_t avail) {
    ShortString s;
    if (avail == 0) return s;
    std::size_t len = std::min<std::size_t>(data[0], N);
    len = std::min(len, avail - 1);
    s.bytes_.assign(reinterpret_cast<const char*>(data + 1), len);
    return s;
  }
  // Writes the stored form (storedSize bytes; the tail after the text is zero).
  void write(std::uint8_t* out) const {
    std::fill(out, out + storedSize, 0);
    out[0] = static_cast<std::uint8_t>(bytes_.size());
    std::copy(bytes_.begin(), bytes_.end(), out + 1);
  }

  const std::string& bytes() const { return bytes_; }
  std::string toUtf8() const { return cp1252::toUtf8(bytes_); }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }

  friend bool operator==(const ShortString&, const ShortString&) = default;

 private:
  std::string bytes_;
};

using String20 = ShortString<20>;
using String255 = ShortString<255>;

}  // namespace platform
