// Packing and unpacking a 1 MB picture-like input in both stream formats, with zlib level 6 on
// the same input as the reference. Throughput is counted in uncompressed bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include "qubra/project/lzrw1.h"
#include "tests/qubra/project/bildmuster.h"

namespace {

const std::string& eingabe() {
  // The input is built once, with 1 << 20 = 1 048 576 bytes, and shared by all benchmarks.
  static const std::string e = qubtest::bildartig(1 << 20);
  return e;
}

void packen(benchmark::State& state, qubra::TCompressMode mode) {
  std::size_t groesse = 0;
  for (auto _ : state) {
    std::string s = qubra::StromPacken(eingabe(), mode);
    groesse = s.size();
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(eingabe().size()));
  // Anteil is the size of the last packed stream divided by the input size. For example, 262 144
  // bytes would give 0.25.
  state.counters["Anteil"] = double(groesse) / double(eingabe().size());
}

void entpacken(benchmark::State& state, qubra::TCompressMode mode) {
  // The stream is packed once, outside the timed loop, so only unpacking is measured.
  const std::string strom = qubra::StromPacken(eingabe(), mode);
  for (auto _ : state) {
    auto e = qubra::StromEntpacken(strom, "bench");
    // The round trip is checked by length only, not by content.
    if (e.daten.size() != eingabe().size()) state.SkipWithError("Rundlauf misslungen");
    benchmark::DoNotOptimize(e);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(eingabe().size()));
}

std::string zlibPacken(const std::string& d) {
  // compressBound gives the worst-case size. compress2 replaces n with the real length, and the
  // resize trims the string to it.
  uLongf n = compressBound(uLong(d.size()));
  std::string aus(n, '\0');
  compress2(reinterpret_cast<Bytef*>(aus.data()), &n, reinterpret_cast<const Bytef*>(d.data()),
            uLong(d.size()), 6);
  aus.resize(n);
  return aus;
}

void ZlibPacken(benchmark::State& state) {
  std::size_t groesse = 0;
  for (auto _ : state) {
    std::string s = zlibPacken(eingabe());
    groesse = s.size();
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(eingabe().size()));
  state.counters["Anteil"] = double(groesse) / double(eingabe().size());
}

void ZlibEntpacken(benchmark::State& state) {
  const std::string strom = zlibPacken(eingabe());
  // The output buffer is allocated once, at the input's size.
  std::string aus(eingabe().size(), '\0');
  for (auto _ : state) {
    // n is reset on every iteration, because uncompress overwrites it with the number of bytes it
    // produced.
    uLongf n = uLongf(aus.size());
    uncompress(reinterpret_cast<Bytef*>(aus.data()), &n,
               reinterpret_cast<const Bytef*>(strom.data()), uLong(strom.size()));
    benchmark::DoNotOptimize(aus);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(eingabe().size()));
}

BENCHMARK_CAPTURE(packen, Good, qubra::TCompressMode::Good)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(entpacken, Good, qubra::TCompressMode::Good)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(packen, Fast, qubra::TCompressMode::Fast)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(entpacken, Fast, qubra::TCompressMode::Fast)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibPacken)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibEntpacken)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
