// An output step from outside: the input is the window station's clipboard file as another
// process left it (header with owner, sequence and length, then the block of formats). The core
// program's format is looked up in it and its bytes taken into the output-value table of a fixed
// program (x, a[1..3], b[1..2,1..4]) and the data row. The format is there exactly when the
// unlocked look-up also sees it; the data row holds each variable's first value from the block
// (zero where the block ended), every value is finite, and a second format written beside it
// leaves it as it was.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/messages/clipboard.h"
#include "platform/messages/station.h"
#include "platform/messages/stationfiles.h"
#include "platform/text/real48.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;
namespace msg = platform::messages;

namespace {

std::string zeile100(std::string text) {
  text.resize(100, ' ');
  return text + "\r\n";
}

TAusgabeWerte& werteTabelle() {
  static TAusgabeWerte* tabelle = [] {
    Tempverzeichnis = qubfuzz::scratch() + "/QUBTemp";
    ::mkdir(Tempverzeichnis.c_str(), 0700);
    PfadeSetzen();
    qubfuzz::writeFile(PfadKernarryInc,
                       "  ausgabe1: array[1..1     ] of real;\r\n"
                       "  ausgabe2: array[1..3     ] of real;\r\n"
                       "  ausgabe3: array[1..8     ] of real;\r\n");
    qubfuzz::writeFile(PfadKernvarsInc,
                       "{PV001}var x: real; a: array[1..3] of real;\r\n"
                       "{PV002}var b: array[1..2,1..4] of real;\r\n");
    qubfuzz::writeFile(PfadTempDwk,
                       zeile100("Standard") + zeile100("x") + zeile100("a") + zeile100("b"));
    auto* t = new TAusgabeWerte(true);
    Ausgabewerte = t;
    Ausgabeanzahl = 3;
    return t;
  }();
  return *tabelle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TAusgabeWerte& tabelle = werteTabelle();
  static const msg::UINT format = msg::registerClipboardFormat("cf_qubra");
  static const msg::UINT andere = msg::registerClipboardFormat("qubfuzz_anderes");
  QUBFUZZ_CHECK(format != 0 && andere != 0 && format != andere);

  // The file as the other process left it, mapped afresh.
  msg::detail::closeClipboardFile();
  if (!qubfuzz::writeFile(msg::stationDir() + "/clipboard.shm", qubfuzz::bytes(data, size)))
    return 0;
  if (!msg::openClipboard(1)) return 0;  // its owner word names a live process
  const std::optional<std::string> block = msg::getClipboardData(format);
  QUBFUZZ_CHECK(msg::isClipboardFormatAvailable(format) == block.has_value());
  // The file is at least the size the station gives it.
  QUBFUZZ_CHECK(!block || block->size() <= std::max<std::size_t>(size, 64 * 1024));
  QUBFUZZ_CHECK(msg::closeClipboard());
  QUBFUZZ_CHECK(msg::isClipboardFormatAvailable(format) == block.has_value());

  if (block) {
    tabelle.WerteUebernehmen(std::string(static_cast<std::size_t>(tabelle.Groesse), '\0'));
    DatenzeileAusBlock(*block);
    std::string erwartet = block->substr(0, static_cast<std::size_t>(tabelle.Groesse));
    erwartet.resize(static_cast<std::size_t>(tabelle.Groesse), '\0');
    for (int i = 1; i <= 3; ++i) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(erwartet.data()) + tabelle.Werte[i];
      QUBFUZZ_CHECK(Datenzeile[i] == platform::Real48::fromBytes(p));
      QUBFUZZ_CHECK(std::isfinite(Datenzeile[i].toDouble()));
    }
    QUBFUZZ_CHECK(Datenzeile[0] == platform::Real48() && Datenzeile[4] == platform::Real48());
    for (const char* name : {"x", "a[3]", "b[2,4]", "b[1,3]", "a[4]", "b[3,1]"})
      QUBFUZZ_CHECK(std::isfinite(tabelle.WertVon(name)));
  }

  // Writing beside it keeps it; the file is then whole again.
  QUBFUZZ_CHECK(msg::openClipboard(1));
  QUBFUZZ_CHECK(msg::setClipboardData(andere, "x"));
  QUBFUZZ_CHECK(msg::getClipboardData(format) == block);
  QUBFUZZ_CHECK(msg::getClipboardData(andere) == std::optional<std::string>("x"));
  QUBFUZZ_CHECK(msg::closeClipboard());
  return 0;
}
