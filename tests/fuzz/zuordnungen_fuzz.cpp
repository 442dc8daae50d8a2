// graf.dat's bytes as the point-connection frame lists them: one entry per line, each with its
// arrow, whose two names come back within 20 characters, and the in-window check over them.
// Then as the graph's properties dialog reads them: at most 20 rows with a plot type of at most
// 20 characters; what it writes back is 120 columns a line and reads back to the same rows.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/cp1252.h"
#include "qubra/dialogs/absolutachsen.h"
#include "qubra/dialogs/grafzuweisungen.h"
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

  std::array<std::uint8_t, 21> verwenden;
  verwenden.fill(1);
  auto text = [](const std::vector<std::string>& linien) {
    std::string t;
    for (const std::string& l : linien) t += l + "\r\n";
    return t;
  };
  const std::vector<TGrafzeile> reihen = GrafzeilenLesen(grafDat, verwenden);
  QUBFUZZ_CHECK(reihen.size() <= static_cast<std::size_t>(Grafzuweisungen));
  for (const TGrafzeile& r : reihen) QUBFUZZ_CHECK(platform::cp1252::fromUtf8(r.typ).size() <= 20);
  const std::vector<std::string> linien = GrafzeilenSchreiben(reihen);
  for (const std::string& l : linien) QUBFUZZ_CHECK(l.empty() || l.size() == 120);
  const std::vector<TGrafzeile> wieder = GrafzeilenLesen(text(linien), verwenden);
  QUBFUZZ_CHECK(GrafzeilenLesen(text(GrafzeilenSchreiben(wieder)), verwenden) == wieder);
  return 0;
}
