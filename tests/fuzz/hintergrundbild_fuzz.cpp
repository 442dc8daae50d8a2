// A file chosen as an output window's background picture: the check that it is a whole bitmap,
// then its decode. A file the check passes holds its headers and all the pixel data they state:
// it decodes (unless larger than any picture decoded), and the same at every decode.
#include <QImage>

#include "platform/files/bmpheader.h"
#include "platform/picture/picture.h"
#include "qubra/dialogs/fausgopt.h"
#include "tests/fuzz/fuzzhilfen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view daten = qubfuzz::bytes(data, size);
  if (!qubra::BmpVollstaendig(daten)) return 0;
  QUBFUZZ_CHECK(size >= 26 && daten.substr(0, 2) == "BM");
  // Large pictures decode the same way as small ones; they only slow the search.
  const auto kopf = platform::files::readBitmapHeader(daten);
  QUBFUZZ_CHECK(kopf.has_value());
  if (static_cast<std::uint64_t>(kopf->width) * kopf->rows() > (1u << 20)) return 0;
  const QImage bild = platform::picture::imageFromBytes(daten, "BMP");
  QUBFUZZ_CHECK(!bild.isNull());
  QUBFUZZ_CHECK(bild.width() == kopf->width &&
                static_cast<std::uint64_t>(bild.height()) == kopf->rows());
  QUBFUZZ_CHECK(bild == platform::picture::imageFromBytes(daten, "BMP"));
  return 0;
}
