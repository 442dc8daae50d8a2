// The remarks file: any bytes read; the text read, written and read again stays the same.
#include "qubra/files/bemerkungsdatei.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string pfad = qubfuzz::scratch() + "/Bemerkungen.txt";
  if (!qubfuzz::writeFile(pfad, qubfuzz::bytes(data, size))) return 0;
  const std::string text = BemerkungenLesen(pfad);
  QUBFUZZ_CHECK(BemerkungenSchreiben(pfad, text));
  QUBFUZZ_CHECK(BemerkungenLesen(pfad) == text);
  return 0;
}
