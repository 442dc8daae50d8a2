// An import file from outside, read by a core program in mode Original: the start is refused
// exactly when the first line has more than 50 columns; the rows kept are all the file's lines;
// every request of a column of the file gets one finite value, also in its last row, and a column
// beyond it one run error. Without the file, mode Modell replays the very values that were
// recorded.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "qubra/base/qubglob.h"
#include "qubra/devices/messablagen.h"
#include "qubra/devices/messcom.h"
#include "qubra/devices/messgeraete.h"
#include "qubra/devices/messimport.h"
#include "tests/fuzz/fuzzhilfen.h"

using namespace qubra;

namespace {

int meldungen = 0;
std::vector<double> antworten;

// The reference: lines of the file (ending at CR LF, LF or CR).
std::size_t Zeilenzahl(std::string_view datei) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < datei.size(); ++i)
    if (datei[i] == '\n' || (datei[i] == '\r' && (i + 1 == datei.size() || datei[i + 1] != '\n')))
      ++n;
  if (!datei.empty() && datei.back() != '\n' && datei.back() != '\r') ++n;
  return n;
}

// The reference: columns of the first line (up to the first CR or LF).
std::size_t Spaltenzahl(std::string_view datei) {
  const std::string_view erste = datei.substr(0, datei.find_first_of("\r\n"));
  const char trenner = erste.find(';') != std::string_view::npos ? ';' : ',';
  std::size_t n = 1;
  for (char c : erste) n += c == trenner;
  return n;
}

// Rows 0..zeilen-1 of columns 1..spalten, each row switched by the core program's next-row call.
std::vector<double> Abfragen(int zeilen, int spalten) {
  antworten.clear();
  for (int z = 0; z < zeilen; ++z) {
    for (int c = 1; c <= spalten; ++c) ImportMesswertSenden(c);
    ImportZeileWeiterschalten(0);
  }
  return antworten;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool bereit = [] {
    Programmverzeichnis = qubfuzz::scratch();
    Tempverzeichnis = qubfuzz::scratch() + "/QUBTemp";
    ::mkdir(Tempverzeichnis.c_str(), 0700);
    PfadeSetzen();
    if (!qubfuzz::writeFile(PfadTempPkp, "Import('import.txt')\r\n")) qubfuzz::fault("write");
    Messumgebung.Fehlermeldung = [](const std::string&) { ++meldungen; };
    Messumgebung.Antworten = [](unsigned, std::uint32_t w, std::int32_t l) {
      antworten.push_back(platform::Real48::fromMessage(static_cast<std::uint16_t>(w),
                                                        static_cast<std::uint32_t>(l))
                              .toDouble());
    };
    return true;
  }();
  (void)bereit;
  const std::string datei = Programmverzeichnis + "/import.txt";
  const std::string_view bytes = qubfuzz::bytes(data, size);
  if (!qubfuzz::writeFile(datei, bytes)) qubfuzz::fault("write");

  MessgeraeteZuruecksetzen();
  meldungen = 0;
  KernFenster = 1;
  const std::size_t spalten = Spaltenzahl(bytes);
  const bool gut = MessgeraeteVorbereiten(0);
  QUBFUZZ_CHECK(gut == (spalten <= 50));
  QUBFUZZ_CHECK(meldungen == (gut ? 0 : 1));
  if (!gut) {
    QUBFUZZ_CHECK(ImportSpalten == 0 && ImportZeilenliste.empty());
    return 0;
  }
  QUBFUZZ_CHECK(ImportZustand == 1 && ImportSpalten == static_cast<std::int32_t>(spalten));
  QUBFUZZ_CHECK(ImportZeilenliste.size() == Zeilenzahl(bytes));
  const int zeilen = static_cast<int>(std::min<std::size_t>(ImportZeilenliste.size(), 40)) + 1;
  const int n = static_cast<int>(spalten);
  std::vector<double> gelesen = Abfragen(zeilen, n);
  QUBFUZZ_CHECK(gelesen.size() == static_cast<std::size_t>(zeilen * n) && meldungen == 0);
  for (double w : gelesen) QUBFUZZ_CHECK(std::isfinite(w));
  // A row past the file's end gives 0.
  if (ImportZeilenliste.size() < static_cast<std::size_t>(zeilen))
    for (int c = 0; c < n; ++c)
      QUBFUZZ_CHECK(gelesen[static_cast<std::size_t>((zeilen - 1) * n + c)] == 0.0);
  for (int c = 1; c <= n; ++c) QUBFUZZ_CHECK(ImportAblagen[c].Ablagen[1].Anzahl == zeilen);

  // The last row, however far, gives finite values, and the stores record them next.
  if (ImportZeilenliste.size() > static_cast<std::size_t>(zeilen)) {
    const std::size_t letzte = ImportZeilenliste.size() - 1;
    ImportZeile = static_cast<std::int32_t>(letzte);
    antworten.clear();
    for (int c = 1; c <= n; ++c) ImportMesswertSenden(c);
    QUBFUZZ_CHECK(antworten.size() == static_cast<std::size_t>(n) && meldungen == 0);
    for (double w : antworten) QUBFUZZ_CHECK(std::isfinite(w));
    for (int c = 1; c <= n; ++c) QUBFUZZ_CHECK(ImportAblagen[c].Ablagen[1].Anzahl == zeilen + 1);
    gelesen.insert(gelesen.end(), antworten.begin(), antworten.end());
  }

  // Replay without the file.
  std::remove(datei.c_str());
  QUBFUZZ_CHECK(MessgeraeteVorbereiten(1) && ImportZustand == 2);
  std::vector<double> wiedergegeben = Abfragen(zeilen, n);
  if (gelesen.size() > wiedergegeben.size()) {
    antworten.clear();
    for (int c = 1; c <= n; ++c) ImportMesswertSenden(c);
    wiedergegeben.insert(wiedergegeben.end(), antworten.begin(), antworten.end());
  }
  QUBFUZZ_CHECK(wiedergegeben == gelesen);

  // A column beyond the file is a run error, not a value.
  if (n < 50) {
    antworten.clear();
    ImportMesswertSenden(n + 1);
    QUBFUZZ_CHECK(antworten.empty() && meldungen == 1 && KernFenster == 0);
  }
  return 0;
}
