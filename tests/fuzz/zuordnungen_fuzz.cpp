// graf.dat's bytes as the point-connection frame lists them: one entry per line, each with its
// arrow, whose two names come back within 20 characters, and the in-window check over them.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/text/cp1252.h"
#include "qubra/dialogs/absolutachsen.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view grafDat(reinterpret_cast<const char*>(data), size);
  const auto zeilen =
      static_cast<std::size_t>(std::count(grafDat.begin(), grafDat.end(), '\n')) + 1;
  const auto eintraege = ZuordnungenAus(grafDat);
  QUBFUZZ_CHECK(eintraege.size() <= zeilen);
  for (const std::string& e : eintraege) {
    QUBFUZZ_CHECK(e.find(" -> ") != std::string::npos);
    const TGraphpaar paar = ZuordnungZerlegen(e);
    QUBFUZZ_CHECK(platform::cp1252::fromUtf8(paar.X).size() <= 20);
    QUBFUZZ_CHECK(platform::cp1252::fromUtf8(paar.Y).size() <= 20);
    (void)AchseImFensterPasst(paar.X, e, true);
    (void)AchseImFensterPasst(e, e, false);
  }
  return 0;
}
