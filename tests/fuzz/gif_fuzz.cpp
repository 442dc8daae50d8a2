// GIF files as the program decodes them: an image comes only with the size gifSize states and
// within the side limit, the same at every decode (no pixel from memory the decoder did not
// fill), and its work is the first picture's pixels, whatever its codes stand for, and for a
// picture of more pixels than any picture may have no more than 3 a pixel of its screen.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/picture/gifdecoder.h"
#include "tests/fuzz/fuzzhilfen.h"

namespace {

// The first picture's width times height, read from its descriptor; 0 when there is none.
std::uint64_t bildpunkte(std::string_view b) {
  const auto byte = [&b](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  const auto tabelle = [&](std::size_t i) -> std::size_t {
    return byte(i) & 0x80 ? 3 * (std::size_t{2} << (byte(i) & 7)) : 0;
  };
  if (b.size() < 13) return 0;
  std::size_t at = 13 + tabelle(10);
  while (at + 2 < b.size() && b[at] == '!')
    for (at += 2; at < b.size();) {
      const std::size_t n = byte(at);
      at += 1 + n;
      if (n == 0) break;
    }
  if (at + 10 > b.size() || b[at] != ',') return 0;
  return std::uint64_t(byte(at + 5) | byte(at + 6) << 8) *
         std::uint64_t(byte(at + 7) | byte(at + 8) << 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A smaller limit than the program's keeps every run fast; the checks are the same.
  constexpr int kGrenze = 2048;
  const std::string_view bytes = qubfuzz::bytes(data, size);
  const std::uint64_t vorher = platform::picture::gifPixelsExpanded();
  platform::picture::DecodeFailure warum = platform::picture::DecodeFailure::None;
  const QImage bild = platform::picture::readGif(bytes, kGrenze, &warum);
  // Each code's run is cut at the picture's last pixel: at most one run beyond them; and of a
  // picture of more than 8192 x 8192 pixels, at most 3 pixels a pixel of the screen and 256.
  const std::uint64_t entfaltet = platform::picture::gifPixelsExpanded() - vorher;
  const std::uint64_t punkte = bildpunkte(bytes);
  QUBFUZZ_CHECK(entfaltet <= punkte + 4096);
  const std::optional<QSize> schirm = platform::picture::gifSize(bytes);
  if (punkte > std::uint64_t{8192} * 8192)
    QUBFUZZ_CHECK(
        entfaltet <=
        (schirm ? 3 * std::uint64_t(schirm->width()) * std::uint64_t(schirm->height()) + 256 + 4096
                : 0));
  QUBFUZZ_CHECK(bild.isNull() == (warum != platform::picture::DecodeFailure::None));
  if (bild.isNull()) return 0;
  QUBFUZZ_CHECK(platform::picture::gifSize(bytes) == bild.size());
  QUBFUZZ_CHECK(bild.width() >= 1 && bild.height() >= 1 && bild.width() <= kGrenze &&
                bild.height() <= kGrenze);
  QUBFUZZ_CHECK(bild.format() == QImage::Format_RGB32 || bild.format() == QImage::Format_ARGB32);
  const QImage nochmal = platform::picture::readGif(bytes, kGrenze);
  QUBFUZZ_CHECK(nochmal.size() == bild.size() && nochmal.format() == bild.format());
  for (int y = 0; y < bild.height(); ++y)
    QUBFUZZ_CHECK(std::equal(bild.constScanLine(y), bild.constScanLine(y) + 4 * bild.width(),
                             nochmal.constScanLine(y)));
  return 0;
}
