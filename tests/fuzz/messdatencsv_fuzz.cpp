// MESTMP from outside, as the CSV export reads it: counts and block sizes that run past the
// file, cut files, any channel count. Nothing is read past the bytes given, and the text has the
// layout its head lines announce.
#include <cstdint>
#include <string_view>

#include "qubra/project/messdatencsv.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input's own buffer, so that a read past it is seen.
  const std::string_view mestmp = qubfuzz::bytes(data, size);
  const TMestmpAufbau a = MestmpAufbauLesen(mestmp);
  // Huge exports take long without finding more: the layout alone is checked for them.
  const std::uint64_t felder = static_cast<std::uint64_t>(a.GroessteKanalzahl) * a.Zeilen() *
                               static_cast<std::uint64_t>(a.TypenMitKanaelen);
  if (felder > 200000) return 0;
  std::uint64_t zeilen = 0;
  MessdatenCsvErzeugen(mestmp, "/x.csv", [&zeilen](std::string_view t) {
    for (const char c : t) zeilen += c == '\n';
  });
  QUBFUZZ_CHECK(zeilen == 4u + static_cast<std::uint64_t>(a.TypenMitKanaelen) *
                                   (1u + static_cast<std::uint64_t>(a.Zeilen())));
  return 0;
}
