#include "qubra/files/lzrw1.h"

#include <gtest/gtest.h>
#include <lhasa.h>

#include <time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

#include "platform/files/paths.h"
#include "qubra/files/lzh.h"
#include "qubra/files/lzrw1kh.h"
#include "tests/qubra/files/bildmuster.h"
#include "tests/support/testenv.h"

using namespace qubra;

namespace {

using qubtest::hex;

std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// liblhasa's "-lh1-" decoder: an implementation written independently of ours.
std::string lhasaEntpacken(const std::string& strom, std::size_t groesse) {
  struct Quelle {
    const std::string* s;
    std::size_t pos;
  } quelle{&strom, 0};
  auto lesen = [](void* buf, std::size_t len, void* data) -> std::size_t {
    auto* q = static_cast<Quelle*>(data);
    const std::size_t n = std::min(len, q->s->size() - q->pos);
    std::memcpy(buf, q->s->data() + q->pos, n);
    q->pos += n;
    return n;
  };
  char name[] = "-lh1-";
  LHADecoder* d = lha_decoder_new(lha_decoder_for_name(name), lesen, &quelle, groesse);
  std::string aus;
  std::uint8_t puffer[4096];
  while (aus.size() < groesse) {
    const std::size_t n = lha_decoder_read(d, puffer, sizeof puffer);
    if (n == 0) break;
    aus.append(reinterpret_cast<char*>(puffer), n);
  }
  lha_decoder_free(d);
  return aus;
}

struct Eingabe {
  const char* name;
  std::string daten;
};

std::vector<Eingabe> eingaben() {
  std::string lauflastig;
  for (int i = 0; i < 200; ++i)
    lauflastig += std::string(std::size_t(i % 37 + 1), char('a' + i % 5));
  lauflastig += std::string(100000, 'x');
  std::string text;
  for (int i = 0; i < 3000; ++i)
    text += "Zeile " + std::to_string(i % 97) + " des Kernprogramms;\r\n";
  return {
      {"leer", ""},
      {"ein Byte", "A"},
      {"klein", "abcabcabcabc"},
      {"Leerzeichen", std::string(300, ' ')},
      {"lauflastig", lauflastig},
      {"zufaellig", qubtest::zufallsbytes(70000, 7)},
      {"Text", text},
      {"bildartig", qubtest::bildartig(300000)},
      {"genau 32768", qubtest::bildartig(32768, 3)},
      {"genau 65536", std::string(65536, '\x11')},
  };
}

TEST(Kompression, BeideFormateUeberstehenDenRundlauf) {
  for (const auto& e : eingaben()) {
    for (TCompressMode mode : {TCompressMode::Good, TCompressMode::Fast}) {
      SCOPED_TRACE(std::string(e.name) + (mode == TCompressMode::Good ? " Good" : " Fast"));
      const std::string strom = StromPacken(e.daten, mode);
      ASSERT_GE(strom.size(), 8u);
      EXPECT_EQ(strom.substr(0, 4), mode == TCompressMode::Good ? "!HZL" : "WRZL");
      const StromEntpackt aus = StromEntpacken(strom, "x");
      EXPECT_EQ(aus.fehler, "");
      EXPECT_TRUE(aus.daten == e.daten);
    }
  }
}

TEST(Kompression, GoodStroemeDekodiertLiblhasaGleich) {
  for (const auto& e : eingaben()) {
    SCOPED_TRACE(e.name);
    const std::string strom = StromPacken(e.daten, TCompressMode::Good);
    EXPECT_TRUE(lhasaEntpacken(strom.substr(8), e.daten.size()) == e.daten);
  }
}

TEST(Kompression, GoodIstDeterministischUndPackt) {
  const std::string bild = qubtest::bildartig(200000);
  const std::string a = StromPacken(bild, TCompressMode::Good);
  EXPECT_EQ(a, StromPacken(bild, TCompressMode::Good));
  EXPECT_LT(a.size(), bild.size() / 2);
  // A long run: the Huffman tree is rebuilt many times (root frequency 32768).
  const std::string lauf(2'000'000, 'q');
  const std::string b = StromPacken(lauf, TCompressMode::Good);
  EXPECT_LT(b.size(), 50000u);
  EXPECT_TRUE(lhasaEntpacken(b.substr(8), lauf.size()) == lauf);
}

// Matches at the far end of the ring buffer, overlapping ones and leading blanks: what the
// encoder's search chooses must still be what any "-lh1-" decoder reads back.
TEST(Kompression, GoodTrefferAmFensterrandDekodiertLiblhasaGleich) {
  const std::string zufall = qubtest::zufallsbytes(4100, 11);
  auto periodisch = [&](std::size_t periode) {
    std::string d;
    while (d.size() < 30000) d += zufall.substr(0, periode);
    return d;
  };
  std::string mitDreiern;
  for (int i = 0; i < 4000; ++i)
    mitDreiern += (i % 7 == 0) ? std::string("abc") : zufall.substr(i % 4000, 2);
  const std::vector<Eingabe> faelle = {
      {"Periode 4035", periodisch(4035)},
      {"Periode 4036", periodisch(4036)},
      {"Periode 4037", periodisch(4037)},
      {"Periode 4096", periodisch(4096)},
      {"ein Zeichen lang", std::string(10000, 'a')},
      {"Leerzeichen vorn", std::string(5000, ' ') + zufall},
      {"Dreier", mitDreiern},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string strom = lzh::LZHPacken(f.daten);
    EXPECT_TRUE(lhasaEntpacken(strom, f.daten.size()) == f.daten);
    const auto e = lzh::LZHEntpacken(strom, static_cast<std::uint32_t>(f.daten.size()));
    EXPECT_TRUE(e.vollstaendig);
    EXPECT_TRUE(e.daten == f.daten);
  }
  // The search reaches as far back as the decoder's ring buffer holds, and no further.
  EXPECT_LT(lzh::LZHPacken(periodisch(4035)).size(), 8000u);
  EXPECT_GT(lzh::LZHPacken(periodisch(4037)).size(), 20000u);
}

// A foreign stream may copy from before its first byte: the ring buffer starts with blanks,
// and its last F bytes (the ones the output fills first) with zeros.
TEST(Kompression, GoodTrefferVorDemAnfangLesenDieAnfangsfuellung) {
  const auto e = lzh::LZHEntpacken(bytes({0xA0, 0xFF, 0x2B, 0x75, 0x0C, 0x9A}), 24);
  EXPECT_TRUE(e.vollstaendig);
  EXPECT_EQ(hex(e.daten), hex(std::string(7, '\0') + std::string(16, ' ') + "."));
}

TEST(Kompression, LeereEingabe) {
  EXPECT_EQ(hex(StromPacken("", TCompressMode::Good)), "21 48 5A 4C 00 00 00 00");
  EXPECT_EQ(hex(StromPacken("", TCompressMode::Fast)), "57 52 5A 4C 00 00 00 00 01 00 80");
}

TEST(Kompression, FastBeispieleByteGenau) {
  const std::string v(1, '\x5A');
  // 100 000 equal bytes: three chunks of eight runs of 4095, a literal and a copy (1, 7), and a
  // last chunk of one run of 1696.
  std::string erwartet = "WRZL" + bytes({0xA0, 0x86, 0x01, 0x00});
  std::string chunk = bytes({0x40, 0xFF, 0x40});
  for (int i = 0; i < 8; ++i) chunk += bytes({0x00, 0x0F, 0xEF, 0x5A});
  chunk += v + bytes({0x00, 0x14});
  ASSERT_EQ(chunk.size(), 38u);
  for (int i = 0; i < 3; ++i) erwartet += bytes({38, 0}) + chunk;
  erwartet += bytes({7, 0, 0x40, 0x80, 0x00, 0x00, 0x06, 0x90, 0x5A});
  EXPECT_EQ(hex(StromPacken(std::string(100000, '\x5A'), TCompressMode::Fast)), hex(erwartet));

  // 65 536 bytes end with a chunk that encodes nothing.
  const std::string s = StromPacken(std::string(65536, '\x5A'), TCompressMode::Fast);
  EXPECT_EQ(hex(s.substr(s.size() - 3)), "01 00 80");

  EXPECT_EQ(hex(lzrw1kh::BlockPacken(std::string(20, 'Z'))), "40 80 00 00 00 04 5A");
  EXPECT_EQ(hex(lzrw1kh::BlockPacken(std::string(15, 'Z'))), "40 40 00 5A 00 1B");
  EXPECT_EQ(hex(lzrw1kh::BlockPacken("")), "80");
  EXPECT_EQ(hex(lzrw1kh::BlockPacken("abc")), "80 61 62 63");  // stored: shorter than coded
}

TEST(Kompression, BlockEntpackenRandfaelle) {
  std::string aus;
  EXPECT_EQ(lzrw1kh::BlockEntpacken("", aus, 100), 0u);
  EXPECT_EQ(lzrw1kh::BlockEntpacken(bytes({0x80}), aus, 100), 0u);
  EXPECT_EQ(lzrw1kh::BlockEntpacken(bytes({0x80, 1, 2}), aus, 100), 2u);
  EXPECT_EQ(lzrw1kh::BlockEntpacken(bytes({0x40, 0x40, 0x00, 0x5A, 0x00, 0x1B}), aus, 100), 15u);
  EXPECT_EQ(aus, std::string({1, 2}) + std::string(15, 'Z'));
  // A copy reaching before the block's start, a run longer than allowed, cut items: damaged.
  EXPECT_FALSE(lzrw1kh::BlockEntpacken(bytes({0x40, 0x80, 0x00, 0x00, 0x14}), aus, 100));
  EXPECT_FALSE(lzrw1kh::BlockEntpacken(bytes({0x40, 0x80, 0x00, 0x00, 0x00, 0x60, 1}), aus, 100));
  EXPECT_FALSE(lzrw1kh::BlockEntpacken(bytes({0x40, 0x80, 0x00, 0x00, 0x00}), aus, 100));
  EXPECT_FALSE(lzrw1kh::BlockEntpacken(bytes({0x40, 0x80}), aus, 100));
}

// The stated size as little-endian bytes 4..7 of a stream.
std::string MitGroesse(std::string strom, std::uint32_t groesse) {
  for (int i = 0; i < 4; ++i) strom[4 + i] = static_cast<char>(groesse >> (8 * i));
  return strom;
}

TEST(Kompression, GoodMitZuGrosserGroesseBehaeltDasDekodierte) {
  // 64 MB claimed: more than the data, still a size a picture may have.
  const std::string strom =
      MitGroesse(StromPacken("Hallo Welt, Hallo Welt", TCompressMode::Good), 64u << 20);
  const StromEntpackt aus = StromEntpacken(strom, "x");
  EXPECT_EQ(aus.fehler, "Lzrw1 (LZH decompression) : Original and compressed sizes do not match !");
  EXPECT_EQ(aus.daten.substr(0, 22), "Hallo Welt, Hallo Welt");
  EXPECT_LT(aus.daten.size(), 1000u);  // the zero bits past the end do not run on
}

// A size beyond the largest picture (16384 x 16384 at 32 bits) is refused before anything is
// decoded, and a Fast stream whose chunks run past its stated size is not decoded further.
TEST(Kompression, NiemalsMehrAlsDasGroessteBild) {
  const std::string nullen(32768, '\0');
  for (const TCompressMode m : {TCompressMode::Good, TCompressMode::Fast}) {
    const std::string gepackt = StromPacken(nullen, m);
    EXPECT_TRUE(GepacktesBildZulaessig(MitGroesse(gepackt, kGroessteEntpackteGroesse)));
    const std::string bombe = MitGroesse(gepackt, kGroessteEntpackteGroesse + 1);
    EXPECT_FALSE(GepacktesBildZulaessig(bombe));
    const StromEntpackt aus = StromEntpacken(bombe, "x");
    EXPECT_EQ(aus.fehler, "Lzrw1 : the uncompressed size is too large : x");
    EXPECT_TRUE(aus.daten.empty());
  }
  EXPECT_TRUE(GepacktesBildZulaessig("BM"));  // no stream: nothing stated

  // 4000 chunks of 32768 zero bytes each (125 MB) behind a stated size of 100 bytes.
  const std::string stueck = StromPacken(nullen, TCompressMode::Fast).substr(8);
  std::string fast = MitGroesse(std::string(kKennungFast) + "    ", 100);
  for (int i = 0; i < 4000; ++i) fast += stueck.substr(0, stueck.size() - 3);  // not the end
  const StromEntpackt aus = StromEntpacken(fast, "f");
  EXPECT_FALSE(aus.fehler.empty());
  EXPECT_LE(aus.daten.size(), 32768u);
}

TEST(Kompression, FremdeUndAbgeschnitteneStroeme) {
  const std::string fast = StromPacken(qubtest::bildartig(80000), TCompressMode::Fast);
  struct Fall {
    std::string strom;
    const char* fehler;
  };
  const Fall faelle[] = {
      {"", "f : Lzrw1 decompression : this file has no valid header !"},
      {"BM\x36\x00\x00\x00", "f : Lzrw1 decompression : this file has no valid header !"},
      {"WRZL\x01", "Lzrw1 : Error reading from input file : f"},
      {fast.substr(0, 100), "Lzrw1 : Error reading from input file : f"},
      {fast.substr(0, fast.size() - 1), "Lzrw1 : Error reading from input file : f"},
      {"WRZL" + bytes({5, 0, 0, 0, 6, 0, 0x40, 0x80, 0, 0, 0, 4}),
       "Lzrw1 (decompression LZRW1/KH) : damaged block in : f"},
      {"WRZL" + bytes({5, 0, 0, 0, 3, 0, 0x80, 1, 2}),
       "Lzrw1 (decompression LZRW1/KH) : Original and compressed sizes do not match !"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(hex(f.strom.substr(0, 12)));
    EXPECT_EQ(StromEntpacken(f.strom, "f").fehler, f.fehler);
  }
}

TEST(Kompression, AltesFormat) {
  // A stored block of 16385 bytes (16384 data), then a compressed block of a 20-byte run.
  std::string daten = qubtest::zufallsbytes(16384, 3);
  std::string alt = std::string(kKennungAlt) + bytes({0x01, 0x40}) + std::string(1, '\x80') +
                    daten + bytes({7, 0, 0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 0x5A});
  AltEntpackt a = AltesFormatDekodieren(alt);
  EXPECT_EQ(a.code, 0);
  EXPECT_TRUE(a.daten == daten + std::string(20, 'Z'));

  EXPECT_EQ(AltesFormatDekodieren("\0GI").code, 3);
  EXPECT_EQ(AltesFormatDekodieren("!HZL\0\0\0\0").code, 4);
  EXPECT_EQ(AltesFormatDekodieren(alt.substr(0, 5)).code, 5);
  EXPECT_EQ(AltesFormatDekodieren(alt.substr(0, 100)).code, 6);
  // After a full block the next length is missing.
  EXPECT_EQ(AltesFormatDekodieren(alt.substr(0, 4 + 2 + 16385)).code, 5);
  // A block that decodes to more than 16384 bytes is damaged.
  EXPECT_EQ(AltesFormatDekodieren(std::string(kKennungAlt) + bytes({3, 0x40}) +
                                  std::string(1, '\x80') + std::string(16385, 'x'))
                .code,
            6);
}

// The older format in stored blocks of 16384 bytes, its last one shorter.
std::string AltGespeichert(const std::string& daten) {
  std::string alt(kKennungAlt);
  for (std::size_t von = 0;; von += 16384) {
    const std::string block = "\x80" + daten.substr(von, 16384);
    alt += static_cast<char>(block.size() & 0xFF);
    alt += static_cast<char>(block.size() >> 8);
    alt += block;
    if (block.size() < 16385) return alt;
  }
}

// Contents that unpack to more than the most asked for give nothing and say so: a stream that
// states more is not decoded at all, the older format no further than the block that goes
// beyond (taken from the budget up to there). Up to the most they unpack whole. Their first bytes
// unpack by themselves, for any format.
TEST(Kompression, NichtMehrAlsHoechstensEntpacken) {
  const std::string daten = qubtest::bildartig(100000);
  struct Fall {
    const char* was;
    std::string strom;
  };
  const Fall faelle[] = {
      {"Good", StromPacken(daten, TCompressMode::Good)},
      {"Fast", StromPacken(daten, TCompressMode::Fast)},
      {"alt", AltGespeichert(daten)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    bool zuViel = true;
    EXPECT_EQ(VollstaendigEntpackt(f.strom, nullptr, daten.size(), &zuViel), daten);
    EXPECT_FALSE(zuViel);
    TEntpackbudget budget(1 << 20);
    EXPECT_EQ(VollstaendigEntpackt(f.strom, &budget, 40000, &zuViel), std::nullopt);
    EXPECT_TRUE(zuViel);
    EXPECT_GE(budget.Rest(), (1u << 20) - 40000);
    // A damaged stream within the most is none, not one too long.
    EXPECT_EQ(VollstaendigEntpackt(f.strom.substr(0, f.strom.size() - 10), nullptr, daten.size(),
                                   &zuViel),
              std::nullopt);
    EXPECT_FALSE(zuViel);
    for (const std::size_t n : {0, 1, 64, 40000, 200000})
      EXPECT_TRUE(EntpackterAnfang(f.strom, n) == daten.substr(0, n)) << n;
  }
  EXPECT_EQ(EntpackterAnfang("kein Strom", 64), "");
}

// The CPU time of this thread, in ns.
std::int64_t Rechenzeit() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

// A Good stream costs about the same for each byte it unpacks to, whatever its codes: bytes sent
// each as a code of their own that keeps the frequencies of all codes alike (every byte once in
// each 256, no three bytes repeated within the ring buffer: the adaptive tree's updates pass the
// most nodes of equal frequency) cost less than twice what noise costs, and far less than the
// bound here.
TEST(Kompression, GoodKostetJeBytEtwaGleichViel) {
  const std::size_t n = 1 << 20;
  std::string gleich;
  gleich.reserve(n);
  for (std::size_t j = 0; gleich.size() < n; ++j)
    for (std::size_t x = 0; x < 256; ++x)
      gleich.push_back(static_cast<char>(((2 * (j % 64) + 1) * x + j) & 0xFF));
  const std::string rauschen = qubtest::zufallsbytes(n, 11);
  const auto messen = [](const std::string& daten) {
    const std::string strom = StromPacken(daten, TCompressMode::Good);
    std::int64_t kleinste = std::numeric_limits<std::int64_t>::max();
    for (int i = 0; i < 3; ++i) {
      const std::int64_t anfang = Rechenzeit();
      EXPECT_EQ(VollstaendigEntpackt(strom), daten);
      kleinste = std::min(kleinste, Rechenzeit() - anfang);
    }
    return kleinste;
  };
  const std::int64_t ehrlich = messen(rauschen), zeit = messen(gleich);
  EXPECT_LT(zeit, 5 * ehrlich + qubtest::scaledMs(50) * 1'000'000LL)
      << zeit << " ns against " << ehrlich << " ns";
}

class KompressionDateien : public ::testing::Test {
 protected:
  void SetUp() override { dir = qubtest::makeTempDir("lzrw"); }
  std::string read(const std::string& p) {
    return platform::files::readFile(p).value_or("<fehlt>");
  }
  std::string dir;
};

TEST_F(KompressionDateien, PackenUndEntpacken) {
  const std::string bild = qubtest::bildartig(123457);
  qubtest::writeFile(dir + "/bild.bmp", bild);
  const std::int32_t n = DateiPacken(dir + "/bild.bmp", dir + "/bmp1.tmp");
  EXPECT_EQ(n, static_cast<std::int32_t>(read(dir + "/bmp1.tmp").size()));
  EXPECT_EQ(read(dir + "/bmp1.tmp").substr(0, 8), "!HZL" + bytes({0x41, 0xE2, 0x01, 0x00}));
  EXPECT_EQ(DateiEntpacken(dir + "/BMP1.TMP", dir + "/bild____.bmp"), 123457);
  EXPECT_TRUE(read(dir + "/bild____.bmp") == bild);
  EXPECT_EQ(HauptKompressor().Meldung(), "");

  // Fast streams are read too.
  qubtest::writeFile(dir + "/f.tmp", StromPacken(bild, TCompressMode::Fast));
  EXPECT_EQ(DateiEntpacken(dir + "/f.tmp", dir + "/f.bmp"), 123457);
  EXPECT_TRUE(read(dir + "/f.bmp") == bild);
}

TEST_F(KompressionDateien, AltesFormatGibtNull) {
  qubtest::writeFile(dir + "/alt.tmp",
                     std::string(kKennungAlt) + bytes({7, 0, 0x40, 0x80, 0, 0, 0, 4, 0x5A}));
  EXPECT_EQ(AltesPackformatEntpacken(dir + "/alt.tmp", dir + "/a.bmp"), 0);
  EXPECT_EQ(read(dir + "/a.bmp"), std::string(20, 'Z'));
  EXPECT_EQ(DateiEntpacken(dir + "/alt.tmp", dir + "/b.bmp"), 0);
  EXPECT_EQ(read(dir + "/b.bmp"), std::string(20, 'Z'));
  EXPECT_EQ(AltesPackformatEntpacken(dir + "/fehlt.tmp", dir + "/c.bmp"), 1);
  EXPECT_EQ(AltesPackformatEntpacken(dir + "/alt.tmp", dir + "/kein/c.bmp"), 2);
}

// Only a stream decoded whole counts: a cut one, a foreign file and a missing one do not.
TEST_F(KompressionDateien, VollstaendigEntpacktNurGanzeStroeme) {
  const std::string bild = qubtest::bildartig(40000);
  const std::string gut = StromPacken(bild, TCompressMode::Good);
  struct Fall {
    const char* name;
    std::string inhalt;
    bool ganz;
  } faelle[] = {
      {"Good", gut, true},
      {"Fast", StromPacken(bild, TCompressMode::Fast), true},
      {"altes Format", std::string(kKennungAlt) + bytes({7, 0, 0x40, 0x80, 0, 0, 0, 4, 0x5A}),
       true},
      {"abgeschnitten", gut.substr(0, gut.size() / 2), false},
      {"fremd", "Dies ist kein Strom.", false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    qubtest::writeFile(dir + "/q.tmp", f.inhalt);
    EXPECT_EQ(DateiVollstaendigEntpacken(dir + "/q.tmp", dir + "/z.bmp"), f.ganz);
  }
  EXPECT_FALSE(DateiVollstaendigEntpacken(dir + "/fehlt.tmp", dir + "/z.bmp"));
}

TEST_F(KompressionDateien, FremdeDateiLaesstLeeresZiel) {
  qubtest::writeFile(dir + "/fremd.tmp", "Dies ist kein Strom.");
  qubtest::writeFile(dir + "/ziel.bmp", "alt");
  EXPECT_EQ(AltesPackformatEntpacken(dir + "/fremd.tmp", dir + "/ziel.bmp"), 4);
  EXPECT_FALSE(std::filesystem::exists(dir + "/ziel.bmp"));
  EXPECT_EQ(DateiEntpacken(dir + "/fremd.tmp", dir + "/ziel.bmp"), 0);
  EXPECT_EQ(read(dir + "/ziel.bmp"), "");
  EXPECT_EQ(HauptKompressor().Meldung(),
            dir + "/fremd.tmp : Lzrw1 decompression : this file has no valid header !");
}

TEST_F(KompressionDateien, BeschaedigterStromSchreibtDasDekodierte) {
  const std::string bild = qubtest::bildartig(100000);
  const std::string strom = StromPacken(bild, TCompressMode::Fast);
  qubtest::writeFile(dir + "/kaputt.tmp", strom.substr(0, strom.size() / 2));
  const std::int32_t n = DateiEntpacken(dir + "/kaputt.tmp", dir + "/teil.bmp");
  EXPECT_GT(n, 0);
  EXPECT_LT(n, 100000);
  EXPECT_TRUE(read(dir + "/teil.bmp") == bild.substr(0, std::size_t(n)));
  EXPECT_EQ(HauptKompressor().Meldung(),
            "Lzrw1 : Error reading from input file : " + dir + "/kaputt.tmp");
}

TEST_F(KompressionDateien, FehlerBeimOeffnenWerfen) {
  EXPECT_THROW(DateiPacken(dir + "/fehlt.bmp", dir + "/x.tmp"), ELzrw1Exception);
  qubtest::writeFile(dir + "/da.bmp", "x");
  try {
    DateiPacken(dir + "/da.bmp", dir + "/kein/x.tmp");
    FAIL();
  } catch (const ELzrw1Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Lzrw1 (de)compression : Failed to open output file : " + dir + "/kein/x.tmp");
  }
  EXPECT_THROW(DateiEntpacken(dir + "/fehlt.tmp", dir + "/x.bmp"), ELzrw1Exception);
}

TEST_F(KompressionDateien, AdviseUndAuto) {
  Tlzrw1 lzrw;
  lzrw.InputFile = dir + "/in.bin";
  lzrw.OutputFile = dir + "/out.tmp";
  lzrw.CompressMode = TCompressMode::Auto;
  qubtest::writeFile(lzrw.InputFile, std::string(98303, 'a'));
  EXPECT_EQ(lzrw.Advise(), TCompressMode::Good);
  EXPECT_EQ(lzrw.CompressMode, TCompressMode::Good);

  // Above the limit two samples decide: runs pack far below 40 %, random bytes do not.
  lzrw.CompressMode = TCompressMode::Auto;
  qubtest::writeFile(lzrw.InputFile, std::string(98304, 'a'));
  EXPECT_EQ(lzrw.Advise(), TCompressMode::Fast);
  EXPECT_EQ(lzrw.CompressMode, TCompressMode::Auto);
  lzrw.Compress();
  EXPECT_EQ(read(lzrw.OutputFile).substr(0, 4), "WRZL");
  qubtest::writeFile(lzrw.InputFile, qubtest::zufallsbytes(200000, 5));
  EXPECT_EQ(lzrw.Advise(), TCompressMode::Good);
  lzrw.Compress();
  EXPECT_EQ(read(lzrw.OutputFile).substr(0, 4), "!HZL");
  lzrw.InputFile = dir + "/out.tmp";
  lzrw.OutputFile = dir + "/zurueck.bin";
  EXPECT_EQ(lzrw.Decompress(), 200000);
  EXPECT_TRUE(read(lzrw.OutputFile) == qubtest::zufallsbytes(200000, 5));
}

// A packed file's first bytes are unpacked in steps, each going on from where the last one
// stopped, in every format: each step gives the first bytes of the whole, and takes from a budget
// no more than what it asked for (a chunk of the chunked formats more) however much follows. To
// its end it gives the whole; a stream cut short ends short of it.
TEST(Kompression, APrefixIsUnpackedInStepsAtTheCostOfWhatItHolds) {
  const std::string daten = qubtest::zufallsbytes(100000, 7) + std::string(4 << 20, 'z');
  for (const auto& [was, gepackt] : {std::pair{"Good", StromPacken(daten, TCompressMode::Good)},
                                     std::pair{"Fast", StromPacken(daten, TCompressMode::Fast)},
                                     std::pair{"old", AltGespeichert(daten)}}) {
    SCOPED_TRACE(was);
    TEntpackbudget budget(1 << 30);
    TAnfangsentpacker entpacker(gepackt, &budget);
    for (const std::uint64_t n : {std::uint64_t{10}, std::uint64_t{5000}, std::uint64_t{150000}}) {
      ASSERT_TRUE(entpacker.Bis(n));
      const std::string_view d = entpacker.Daten();
      EXPECT_GE(d.size(), n);
      EXPECT_LE((1 << 30) - budget.Rest(), n + 32768);
      EXPECT_TRUE(d == std::string_view(daten).substr(0, d.size()));
      EXPECT_FALSE(entpacker.Ende());
    }
    ASSERT_TRUE(entpacker.Bis(std::uint64_t{1} << 40));
    EXPECT_TRUE(entpacker.Ende() && entpacker.Ganz());
    EXPECT_TRUE(entpacker.Nehmen() == daten);

    TAnfangsentpacker kurz(std::string_view(gepackt).substr(0, gepackt.size() / 2));
    ASSERT_TRUE(kurz.Bis(std::uint64_t{1} << 40));
    EXPECT_TRUE(kurz.Ende());
    EXPECT_FALSE(kurz.Ganz());
    EXPECT_LT(kurz.Daten().size(), daten.size());
  }
  // A budget that cannot give the bytes asked for stops the unpacking.
  TEntpackbudget klein(1000);
  TAnfangsentpacker entpacker(StromPacken(daten, TCompressMode::Good), &klein);
  EXPECT_FALSE(entpacker.Bis(5000));
  EXPECT_EQ(klein.Rest(), 1000u);
}

// A stream that states no bytes is whole when its contents give none: a Good one has no code to
// read, a Fast one still has its one chunk (an empty block), without which, or with a chunk that
// gives bytes, it is damaged. Unpacked in steps it is whole exactly when it is unpacked whole.
TEST(Kompression, AStreamOfNothingIsWholeInStepsAsWhole) {
  struct Fall {
    const char* was;
    std::string strom;
    bool ganz;
  };
  const Fall faelle[] = {
      {"Good", StromPacken("", TCompressMode::Good), true},
      {"Good with bytes after it", StromPacken("", TCompressMode::Good) + "xyz", true},
      {"Fast with its empty chunk", StromPacken("", TCompressMode::Fast), true},
      {"Fast without a chunk", "WRZL" + bytes({0, 0, 0, 0}), false},
      {"Fast with a cut length", "WRZL" + bytes({0, 0, 0, 0, 1}), false},
      {"Fast with a chunk of bytes", "WRZL" + bytes({0, 0, 0, 0, 3, 0, 0x80, 1, 2}), false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    EXPECT_EQ(StromEntpacken(f.strom, "f").fehler.empty(), f.ganz);
    EXPECT_EQ(VollstaendigEntpackt(f.strom).has_value(), f.ganz);
    TAnfangsentpacker schritte(f.strom);
    for (std::uint64_t n = 0; !schritte.Ende(); n = 2 * n + 1) ASSERT_TRUE(schritte.Bis(n));
    EXPECT_EQ(schritte.Ganz(), f.ganz);
    EXPECT_TRUE(schritte.Daten().empty());
  }
}

}  // namespace
