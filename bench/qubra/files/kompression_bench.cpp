// Packing and unpacking five kinds of input (a drawn bitmap, a photo, a screenshot, binary
// code and text; 512 KiB each, made in code) in both stream formats, with zlib level 6 on the
// same input in the same run as the reference. Good streams are also unpacked by liblhasa's
// decoder of the same format, the reference for our decoder. Throughput is counted in
// uncompressed bytes.
#include <benchmark/benchmark.h>
#include <lhasa.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "qubra/files/lzrw1.h"
#include "tests/qubra/files/bildmuster.h"

namespace {

// Every input is exactly this long (524288 bytes): text and binaer overshoot and are cut back to
// it, and all throughput and ratio figures divide by or multiply with this size.
constexpr std::size_t kGroesse = 512 * 1024;

// An 8-bit drawing: few colours, large flat areas, lines and circles.
std::string zeichnung() {
  // Bytes are laid out row by row, 1024 to a row, so the 512 KiB form 512 rows; byte 2050 is x =
  // 2, y = 2.
  const int breite = 1024;
  std::string s(kGroesse, '\0');
  for (std::size_t i = 0; i < s.size(); ++i) {
    const int x = static_cast<int>(i % breite), y = static_cast<int>(i / breite);
    std::uint8_t c = 15;                     // white paper
    if (y % 64 == 0 || x % 128 == 0) c = 7;  // grid
    const int dx = x - 512, dy = y - 256;
    // A ring of pixels whose squared distance from (512, 256) lies within 300 of 150² = 22500; x =
    // 662, y = 256 gives dx² = 22500 and so colour 4. Later tests overwrite earlier ones, so the
    // box lies over the line, the line over the circle and the circle over the grid.
    if (std::abs(dx * dx + dy * dy - 150 * 150) < 300) c = 4;  // a circle
    // Pixels where x is within 1 of 2y; for y = 100 these are x = 199 to 201.
    if (std::abs(x - 2 * y) < 2) c = 1;                        // a line
    if (x > 700 && x < 900 && y > 300 && y < 420) c = 10;      // a filled box
    s[i] = static_cast<char>(c);
  }
  return s;
}

// A 24-bit photo: smooth shading with sensor noise in every pixel.
std::string foto() {
  // A fixed seed gives the same bytes on every run, so ratios and times compare across runs.
  std::mt19937 rng(5);
  std::string s(kGroesse, '\0');
  const int breite = 640;
  // Three bytes per pixel; i + 2 < size stops before a partial pixel, and since 524288 = 3 ×
  // 174762 + 2, the last two bytes stay zero.
  for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
    const int p = static_cast<int>(i / 3), x = p % breite, y = p / breite;
    // The x term adds 0 to 59 across the 640-pixel row, and the y term adds 0 to 49, repeating
    // every 200 rows; x = 320, y = 250 gives 90 + 30 + 12 = 132.
    const int hell = 90 + (x * 60) / breite + (y % 200) / 4;
    for (int k = 0; k < 3; ++k) {
      // The channels are offset by 0, 20 and 40, plus noise from -6 to +6 (rng() % 13 is 0 to 12);
      // the clamp keeps each value within one byte.
      const int v = hell + k * 20 + static_cast<int>(rng() % 13) - 6;
      s[i + static_cast<std::size_t>(k)] = static_cast<char>(std::clamp(v, 0, 255));
    }
  }
  return s;
}

// Machine code and data: short instruction-like records with varying operands, a table of
// growing addresses and a stretch of random constants.
std::string binaer() {
  std::mt19937 rng(9);
  std::string s;
  const char* muster[] = {
      "\x55\x48\x89\xE5",     "\x48\x83\xEC", "\xE8", "\x8B\x45", "\x89\x45", "\xC3",
      "\x0F\x1F\x44\x00\x00", "\x48\x8D\x05"};
  std::uint32_t adresse = 0x401000;
  while (s.size() < kGroesse) {
    // art is 0 to 9: seven in ten draws add a record, two an address and one a block of 16 random
    // bytes.
    const int art = static_cast<int>(rng() % 10);
    if (art < 7) {
      s += muster[rng() % 8];
      // One operand in four is a full 32-bit random value, the rest lie below 256. The first 1 to
      // 4 bytes of its in-memory representation follow the record.
      const std::uint32_t op = rng() % 4 == 0 ? rng() : rng() % 256;
      s.append(reinterpret_cast<const char*>(&op), rng() % 4 + 1);
    } else if (art < 9) {
      // Addresses grow by 16 to 79 each time and are written as 4 raw bytes, giving a slowly
      // rising sequence.
      adresse += 16 + rng() % 64;
      s.append(reinterpret_cast<const char*>(&adresse), 4);
    } else {
      for (int k = 0; k < 16; ++k) s.push_back(static_cast<char>(rng()));
    }
  }
  // The loop stops at or past kGroesse; this trims the last piece's overshoot.
  s.resize(kGroesse);
  return s;
}

// Program text and prose from a vocabulary, in lines.
std::string text() {
  std::mt19937 rng(3);
  const char* woerter[] = {"Geschwindigkeit",
                           "x",
                           ":=",
                           "begin",
                           "end;",
                           "if",
                           "then",
                           "Ausgabe(t,",
                           "0.5*",
                           "dt",
                           "Kernprogramm",
                           "der",
                           "die",
                           "und",
                           "Schritt",
                           "Wert",
                           "Messung",
                           "Zeit",
                           "while",
                           "do",
                           "Kraft",
                           "Masse",
                           "Beschleunigung",
                           "(*",
                           "*)",
                           "Element_Sichtbar('ball',"};
  std::string s;
  int spalte = 0;
  while (s.size() < kGroesse) {
    // Any of the 26 words with equal chance.
    const std::string w = woerter[rng() % std::size(woerter)];
    s += w;
    spalte += static_cast<int>(w.size()) + 1;
    // The column counts each word plus its following space. A line breaks once it passes a random
    // limit of 60 to 74. After the CRLF, the two-space indent sets the column to 2.
    if (spalte > 60 + static_cast<int>(rng() % 15)) {
      s += "\r\n  ";
      spalte = 2;
    } else {
      s += ' ';
    }
  }
  s.resize(kGroesse);
  return s;
}

std::string zlibPacken(const std::string& d) {
  // compressBound is the worst-case output size, so one compress2 call always has room. n goes in
  // as the capacity and comes back as the bytes written, and the string is cut to that.
  uLongf n = compressBound(uLong(d.size()));
  std::string aus(n, '\0');
  compress2(reinterpret_cast<Bytef*>(aus.data()), &n, reinterpret_cast<const Bytef*>(d.data()),
            uLong(d.size()), 6);
  aus.resize(n);
  return aus;
}

// liblhasa's decoder over a Good stream without its 8-byte header.
std::string lhasaEntpacken(const std::string& strom, std::size_t groesse) {
  struct Quelle {
    const std::string* s;
    std::size_t pos;
  } quelle{&strom, 8};
  // Hands the decoder as many of the remaining bytes as it asks for; 0 once the stream is used up.
  auto lesen = [](void* buf, std::size_t len, void* data) -> std::size_t {
    auto* q = static_cast<Quelle*>(data);
    const std::size_t n = std::min(len, q->s->size() - q->pos);
    std::memcpy(buf, q->s->data() + q->pos, n);
    q->pos += n;
    return n;
  };
  char name[] = "-lh1-";
  // The expected output length goes to the decoder with the callback and its state.
  LHADecoder* d = lha_decoder_new(lha_decoder_for_name(name), lesen, &quelle, groesse);
  std::string aus(groesse, '\0');
  std::size_t gelesen = 0;
  // A read may return less than asked for, so the loop gathers until the full size arrives or a
  // read yields nothing. The result is cut to what arrived, so a short decode fails the caller's
  // comparison.
  while (gelesen < groesse) {
    const std::size_t n = lha_decoder_read(d, reinterpret_cast<std::uint8_t*>(aus.data()) + gelesen,
                                           groesse - gelesen);
    if (n == 0) break;
    gelesen += n;
  }
  lha_decoder_free(d);
  aus.resize(gelesen);
  return aus;
}

// groesse keeps the last iteration's packed size; Anteil is packed over unpacked, so 131072 bytes
// from 524288 give 0.25.
void packen(benchmark::State& state, const std::string* eingabe, qubra::TCompressMode mode) {
  std::size_t groesse = 0;
  for (auto _ : state) {
    std::string s = qubra::StromPacken(*eingabe, mode);
    groesse = s.size();
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(eingabe->size()));
  state.counters["Anteil"] = double(groesse) / double(eingabe->size());
}

void entpacken(benchmark::State& state, const std::string* eingabe, qubra::TCompressMode mode) {
  // Packed once outside the loop, so only unpacking is timed; each iteration checks the round trip
  // against the input.
  const std::string strom = qubra::StromPacken(*eingabe, mode);
  for (auto _ : state) {
    auto e = qubra::StromEntpacken(strom, "bench");
    if (e.daten != *eingabe) state.SkipWithError("Rundlauf misslungen");
    benchmark::DoNotOptimize(e);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(eingabe->size()));
}

void lhasaEntpackenBench(benchmark::State& state, const std::string* eingabe) {
  const std::string strom = qubra::StromPacken(*eingabe, qubra::TCompressMode::Good);
  for (auto _ : state) {
    std::string aus = lhasaEntpacken(strom, eingabe->size());
    if (aus != *eingabe) state.SkipWithError("liblhasa dekodiert anders");
    benchmark::DoNotOptimize(aus);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(eingabe->size()));
}

void zlibPackenBench(benchmark::State& state, const std::string* eingabe) {
  std::size_t groesse = 0;
  for (auto _ : state) {
    std::string s = zlibPacken(*eingabe);
    groesse = s.size();
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(eingabe->size()));
  state.counters["Anteil"] = double(groesse) / double(eingabe->size());
}

// The output buffer is allocated once at the input's size; n is reset each iteration because
// uncompress overwrites it with the length produced.
void zlibEntpackenBench(benchmark::State& state, const std::string* eingabe) {
  const std::string strom = zlibPacken(*eingabe);
  std::string aus(eingabe->size(), '\0');
  for (auto _ : state) {
    uLongf n = uLongf(aus.size());
    uncompress(reinterpret_cast<Bytef*>(aus.data()), &n,
               reinterpret_cast<const Bytef*>(strom.data()), uLong(strom.size()));
    benchmark::DoNotOptimize(aus);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(eingabe->size()));
}

}  // namespace

int main(int argc, char** argv) {
  struct Art {
    const char* name;
    std::string daten;
  };
  // The benchmarks receive pointers into this vector, so it is built once before registration and
  // must stay unchanged until the runs are over.
  static const std::vector<Art> arten = {
      {"Bitmap", zeichnung()}, {"Foto", foto()}, {"Bildschirm", qubtest::bildartig(kGroesse)},
      {"Binaer", binaer()},    {"Text", text()},
  };
  using qubra::TCompressMode;
  // Seven benchmarks per input kind, 35 in all, named like "Good/packen/Foto".
  for (const Art& a : arten) {
    const std::string n = a.name;
    const std::string* d = &a.daten;
    benchmark::RegisterBenchmark(("Good/packen/" + n).c_str(), packen, d, TCompressMode::Good)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Zlib6/packen/" + n).c_str(), zlibPackenBench, d)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Good/entpacken/" + n).c_str(), entpacken, d, TCompressMode::Good)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Liblhasa/entpacken/" + n).c_str(), lhasaEntpackenBench, d)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Zlib6/entpacken/" + n).c_str(), zlibEntpackenBench, d)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Fast/packen/" + n).c_str(), packen, d, TCompressMode::Fast)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Fast/entpacken/" + n).c_str(), entpacken, d, TCompressMode::Fast)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
