// A file chosen as an output window's background picture: the check that it is a whole bitmap,
// then the load that follows it. A file the check passes holds its headers and all the pixel
// data they state, so the load reads no more than the file.
#include <QImage>

#include "qubra/dialogs/fausgopt.h"
#include "tests/fuzz/fuzzhilfen.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view daten = qubfuzz::bytes(data, size);
  if (!qubra::BmpVollstaendig(daten)) return 0;
  QUBFUZZ_CHECK(size >= 26 && daten.substr(0, 2) == "BM");
  QImage bild;
  bild.loadFromData(reinterpret_cast<const uchar*>(daten.data()), static_cast<int>(size), "BMP");
  return 0;
}
