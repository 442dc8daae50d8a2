// The remarks file: any bytes read. What the format keeps is the text up to line ends: the text
// read, written and read again is the same but for a line end closing its last line; and a
// second write gives the same bytes as the first.
#include "platform/files/paths.h"
#include "qubra/files/bemerkungsdatei.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string pfad = qubfuzz::scratch() + "/Bemerkungen.txt";
  if (!qubfuzz::writeFile(pfad, qubfuzz::bytes(data, size))) return 0;
  const std::string text = BemerkungenLesen(pfad);
  QUBFUZZ_CHECK(BemerkungenSchreiben(pfad, text));
  const auto erste = platform::files::readFile(pfad);
  QUBFUZZ_CHECK(erste.has_value());
  const std::string zurueck = BemerkungenLesen(pfad);
  const bool offen = !text.empty() && text.back() != '\n';
  QUBFUZZ_CHECK(zurueck == (offen ? text + '\n' : text));
  QUBFUZZ_CHECK(BemerkungenSchreiben(pfad, zurueck));
  QUBFUZZ_CHECK(platform::files::readFile(pfad) == erste);
  return 0;
}
