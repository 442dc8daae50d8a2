// Autoscaling the flagged range-limit rows at the end of a run: 50 flagged rows over "values"
// of 100 000 rows of 20 variables, committed to temp.dat and temp.dwk.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/output/fqubrang.h"

using namespace qubra;

namespace {

// Pads s with trailing spaces up to n characters, so each field lines up in its fixed-width
// column. A string longer than n comes back whole and is not cut, which would shift every later
// column of the row.
std::string feld(const std::string& s, std::size_t n) {
  return s.size() < n ? s + std::string(n - s.size(), ' ') : s;
}

// The file is opened in binary mode, so the "\r\n" pairs are written exactly as given. The
// temporary stream is flushed and closed at the end of the statement.
void schreiben(const std::string& pfad, const std::string& text) {
  std::ofstream(pfad, std::ios::binary) << text;
}

void Vorbereiten(int variablen, int zeilen, int markiert) {
  std::string dat = "Standard\r\nAlternative 1\r\nAlternative 2\r\n1\r\n", dw2 = "Standard\r\n";
  // Each flagged variable k gets three identical rows in dat. Only the first `variablen` names are
  // also listed in dw2.
  for (int k = 1; k <= markiert; ++k) {
    // Rows beyond the run's variables reference them, so every flagged row has values.
    const std::string name = "v" + std::to_string(k);
    // For k up to variablen the reference stays empty. Beyond that the numbers wrap: with 20
    // variables, k = 21 gives (20 % 20) + 1 = "v1" and k = 45 gives 44 % 20 + 1 = "v5".
    const std::string bezug = k > variablen ? "v" + std::to_string((k - 1) % variablen + 1) : "";
    // Eight 20-character fields and a 90-space tail make every row 250 characters long.
    const std::string zeile = feld(name, 20) + feld(bezug, 20) + feld("0", 20) + feld("1", 20) +
                              feld("", 20) + feld("0", 20) + feld("1", 20) + feld("1", 20) +
                              feld("", 90);
    for (int s = 0; s < 3; ++s) dat += zeile + "\r\n";
    if (k <= variablen) dw2 += feld(name, 20) + "\r\n";
  }
  schreiben(PfadTempDat, dat);
  schreiben(PfadTempDw2, dw2);
  std::string werte;
  // Each row holds variablen + 1 six-byte Real48 values: slot 0 is always 0.0, and slot i is
  // sin(z·0.001·i)·i, which stays within -i..i.
  werte.reserve(static_cast<std::size_t>(zeilen) * 6 * (variablen + 1));
  std::uint8_t b[6];
  for (int z = 0; z < zeilen; ++z)
    for (int i = 0; i <= variablen; ++i) {
      platform::Real48::fromDouble(i == 0 ? 0.0 : std::sin(z * 0.001 * i) * i).write(b);
      werte.append(reinterpret_cast<const char*>(b), 6);
    }
  schreiben(PfadValues, werte);
}

void Autoskalieren(benchmark::State& state) {
  Vorbereiten(20, 100000, 50);
  // The prepared temp.dat is read once, so that each iteration can restore it before autoscaling
  // runs. The dereference takes the read as successful.
  const std::string dat = *platform::files::readFile(PfadTempDat);
  for (auto _ : state) {
    // Restoring the file and resetting the range limits are kept out of the timed part.
    state.PauseTiming();
    schreiben(PfadTempDat, dat);
    BereichsgrenzenZuruecksetzenFuerTest();
    state.ResumeTiming();
    benchmark::DoNotOptimize(BereichsgrenzenAutoskalieren(false));
  }
  // Per iteration this counts 100 000 rows × 21 values × 6 bytes = 12 600 000 bytes, the size of
  // the values file.
  state.SetBytesProcessed(state.iterations() * 100000LL * 21 * 6);
}
BENCHMARK(Autoskalieren)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the values file read in the same blocks, nothing computed.
void NurLesen(benchmark::State& state) {
  Vorbereiten(20, 100000, 50);
  // One block holds 8192 six-byte records, that is 49 152 bytes.
  std::vector<char> block(6 * 8192);
  for (auto _ : state) {
    std::ifstream datei(PfadValues, std::ios::binary);
    long summe = 0;
    // A short final read fails but still leaves gcount() > 0, so that last partial block is
    // counted. The eof check then ends the loop.
    while (datei.read(block.data(), static_cast<std::streamsize>(block.size())) ||
           datei.gcount() > 0) {
      // Touching the first byte of each block keeps the reads from being discarded.
      summe += block[0];
      if (datei.eof()) break;
    }
    benchmark::DoNotOptimize(summe);
  }
  state.SetBytesProcessed(state.iterations() * 100000LL * 21 * 6);
}
BENCHMARK(NurLesen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  const std::string scratch =
      std::filesystem::temp_directory_path().string() + "/qubbench-" + std::to_string(::getpid());
  std::filesystem::create_directories(scratch + "/QUBTemp");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  platform::ui::Script::activate();
  Programmverzeichnis = scratch;
  Tempverzeichnis = scratch + "/QUBTemp";
  // Both directories are set before PfadeSetzen, which runs before any benchmark uses the Pfad*
  // file names.
  PfadeSetzen();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The whole per-process scratch folder is removed after all benchmarks.
  std::filesystem::remove_all(scratch);
  return 0;
}
