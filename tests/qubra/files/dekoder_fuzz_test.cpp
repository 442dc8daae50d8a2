// Damaged, foreign and random input for every decoder: a seeded corpus, bounded in time. The
// same cases run in a build with AddressSanitizer and UndefinedBehaviorSanitizer, which turns
// any read or write outside a buffer into a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "qubra/files/lzh.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/lzrw1kh.h"
#include "qubra/files/qubsave.h"
#include "tests/qubra/files/bildmuster.h"
#include "tests/qubra/files/meldungsprotokoll.h"
#include "tests/support/testenv.h"

using namespace qubra;

namespace {

using Uhr = std::chrono::steady_clock;

// Runs `schritt` with a fresh generator state for at least kMindestens cases, then until
// `anzahl` cases or `zeit` have passed (a slow or loaded machine runs fewer, never none).
constexpr int kMindestens = 50;
template <class F>
void solange(int anzahl, std::chrono::milliseconds zeit, F schritt) {
  const auto ende = Uhr::now() + zeit;
  for (int i = 0; i < anzahl && (i < kMindestens || Uhr::now() < ende); ++i) schritt(i);
}

std::string veraendern(std::string s, std::mt19937& rng) {
  if (s.empty()) return s;
  switch (rng() % 5) {
    case 0:  // flip some bytes
      for (unsigned k = 0, n = 1 + rng() % 8; k < n; ++k)
        s[rng() % s.size()] ^= char(1 + rng() % 255);
      break;
    case 1:  // cut off
      s.resize(rng() % s.size());
      break;
    case 2:  // insert random bytes
      s.insert(rng() % s.size(), qubtest::zufallsbytes(1 + rng() % 16, rng()));
      break;
    case 3:  // drop a piece
      s.erase(rng() % s.size(), 1 + rng() % 32);
      break;
    default:  // a random size field
      if (s.size() >= 8)
        for (int k = 4; k < 8; ++k) s[std::size_t(k)] = char(rng());
      break;
  }
  return s;
}

std::vector<std::string> gueltigeStroeme() {
  std::vector<std::string> v;
  for (TCompressMode m : {TCompressMode::Good, TCompressMode::Fast}) {
    v.push_back(StromPacken("", m));
    v.push_back(StromPacken("abcabcabcabcabcabc", m));
    v.push_back(StromPacken(qubtest::bildartig(40000, 9), m));
    v.push_back(StromPacken(std::string(70000, 'r'), m));
    v.push_back(StromPacken(qubtest::zufallsbytes(5000, 4), m));
  }
  std::string alt(kKennungAlt);
  alt += std::string("\x06\x00\x40\x40\x00\x5A\x00\x1B", 8);
  v.push_back(alt);
  return v;
}

// What a decoder may produce at most from a stream of n bytes: a sound decoder never writes
// more than the stream can express (Fast: a 4-byte run item gives at most 4095 bytes, and a
// chunk at most 32768; Good: at most 60 bytes per code of at least one bit).
void pruefen(const std::string& strom) {
  const StromEntpackt e = StromEntpacken(strom, "f");
  EXPECT_LE(e.daten.size(), strom.size() * 1024 + 32768);
  const AltEntpackt a = AltesFormatDekodieren(strom);
  EXPECT_LE(a.daten.size(), strom.size() * 1024 + 16384);
  EXPECT_TRUE(a.code == 0 || (a.code >= 3 && a.code <= 6));
}

TEST(DekoderFuzz, VeraenderteStroeme) {
  const auto basis = gueltigeStroeme();
  std::mt19937 rng(20260101);
  solange(6000, std::chrono::milliseconds(700), [&](int i) {
    std::string s = basis[std::size_t(i) % basis.size()];
    for (unsigned k = 0, m = 1 + rng() % 3; k < m; ++k) s = veraendern(s, rng);
    pruefen(s);
  });
}

TEST(DekoderFuzz, ZufaelligeStroemeMitKennung) {
  std::mt19937 rng(77);
  const std::string_view kennungen[] = {kKennungGood, kKennungFast, kKennungAlt};
  solange(20000, std::chrono::milliseconds(500), [&](int i) {
    std::string s(kennungen[std::size_t(i) % 3]);
    s += qubtest::zufallsbytes(rng() % 600, rng());
    pruefen(s);
  });
}

TEST(DekoderFuzz, ZufaelligeBloecke) {
  std::mt19937 rng(5);
  solange(50000, std::chrono::milliseconds(300), [&](int) {
    std::string b = qubtest::zufallsbytes(rng() % 300, rng());
    if (!b.empty() && rng() % 2) b[0] = char(lzrw1kh::kFlagKomprimiert);
    std::string aus;
    const auto n = lzrw1kh::BlockEntpacken(b, aus, 32768);
    if (n) {
      EXPECT_LE(*n, 32768u);
    }
    EXPECT_LE(aus.size(), 32768u);
  });
}

TEST(DekoderFuzz, ZufaelligeEingabenUeberstehenDenRundlauf) {
  std::mt19937 rng(3);
  solange(400, std::chrono::milliseconds(300), [&](int) {
    // Short alphabets give long matches and runs; all lengths near the chunk limits occur.
    const std::size_t n = rng() % 3 ? rng() % 2000 : 32760 + rng() % 20;
    const unsigned alphabet = 1 + rng() % 4 * 60;
    std::string d(n, '\0');
    for (char& c : d) c = char(rng() % alphabet);
    for (TCompressMode m : {TCompressMode::Good, TCompressMode::Fast}) {
      const StromEntpackt e = StromEntpacken(StromPacken(d, m), "f");
      ASSERT_EQ(e.fehler, "");
      ASSERT_TRUE(e.daten == d);
    }
  });
}

TEST(DekoderFuzz, BeschaedigteContainer) {
  qubtest::Meldungsprotokoll protokoll;  // damaged files report; nothing is shown
  const std::string dir = qubtest::makeTempDir("fuzz");
  ContainerSchreiber w(typname::Projekt, 3);
  ASSERT_EQ(w.Beginnen(dir + "/gut.prj", true), 1);
  w.BlockSchreiben("Einstellungen");
  w.DateiEinbetten(dir + "/fehlt");
  w.BlockSchreiben(std::string(300, 'b'));
  w.BlockSchreiben("");
  ASSERT_EQ(w.Abschliessen(), 1);
  const std::string gut = w.Inhalt();
  std::mt19937 rng(11);
  solange(300, std::chrono::milliseconds(300), [&](int) {
    std::string s = veraendern(gut, rng);
    // Keep the size field right now and then, so the item frames get read.
    if (s.size() >= 38 && rng() % 2) {
      const auto n = static_cast<std::uint32_t>(s.size());
      for (int k = 0; k < 4; ++k) s[32 + std::size_t(k)] = char(n >> (8 * k));
    }
    qubtest::writeFile(dir + "/x.prj", s);
    ContainerLeser r;
    const int code = r.Oeffnen(dir + "/x.prj", typname::Projekt);
    ASSERT_TRUE(code == 1 || code == 201 || code == 202) << code;
    if (code != 1) return;
    for (int k = 0; k < 6; ++k) {
      if (k % 2) {
        r.DateiHerausschreiben(dir + "/heraus");
      } else if (auto b = r.BlockLesen()) {
        EXPECT_LE(b->size(), kGroessterBlock);
      }
    }
    const int ende = r.Abschliessen();
    EXPECT_TRUE(ende == 1 || ende == 201);
    EXPECT_EQ(ende == 201, r.Beschaedigt());
  });
}

}  // namespace
