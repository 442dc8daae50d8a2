// The CSV exports of the measured data: MESTMP of the last run byte for byte, over channel
// counts, short blocks and cut files, and the COM-port and mouse stores; the writers' target
// question and title line.
#include "qubra/project/messdatencsv.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/text/real48.h"
#include "qubra/base/lvutils.h"
#include "qubra/devices/messcom.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/files/meldungsprotokoll.h"

namespace qubra {
namespace {

// Writes the value little-endian in two bytes, low byte first; for example 0x1234 becomes
// "\x34\x12".
std::string U16(std::uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// The cast to unsigned makes negative values come out as two's complement; -7 gives the bytes F9
// FF FF FF, low byte first.
std::string I32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
          static_cast<char>(u >> 24)};
}

// A MESTMP file: the five block sizes, then per type its stored channel count and the bytes of
// its blocks as given.
std::string Mestmp(std::array<std::uint16_t, 5> groesse, std::array<std::uint16_t, 5> zahl,
                   std::array<std::string, 5> bloecke) {
  // Ten bytes of block sizes come first, then each type's 2-byte channel count directly followed
  // by its block; blocks are not padded to their stated size, so cases can make them shorter or
  // longer than the header says.
  std::string d;
  for (const std::uint16_t g : groesse) d += U16(g);
  for (std::size_t t = 0; t < 5; ++t) d += U16(zahl[t]) + bloecke[t];
  return d;
}

// Runs the generator on bytes in memory with the title "/v/x.csv" and joins every piece the sink
// receives, in order.
std::string Text(std::string_view mestmp) {
  std::string t;
  MessdatenCsvErzeugen(mestmp, "/v/x.csv", [&t](std::string_view s) { t += s; });
  return t;
}

// The default title matches the one Text passes, so expected output is Kopf() plus the case's
// lines.
std::string Kopf(const std::string& titel = "/v/x.csv") {
  return "%%identifier,sid\r\n%%title," + titel + "\r\n%%filedescription,erzeugt von QUBRA\r\n";
}

// Every line, the last included, ends in CRLF, as in the generated text.
std::string Zeilen(const std::vector<std::string>& z) {
  std::string t;
  for (const std::string& s : z) t += s + "\r\n";
  return t;
}

// Both writers of CSV files, of MESTMP and of the serial stores.
struct CsvSchreiber {
  const char* name;
  // Target path, a flag, the title, and one more string; the tests pass false and an empty string,
  // and compare the result with 1 (written) and 100 (declined).
  int (*schreiben)(const std::string&, bool, const std::string&, const std::string&);
};
// Lets the file-level tests run the same checks over both writers.
const CsvSchreiber kCsvSchreiber[] = {{"MESTMP", MessdatenCsvSchreiben},
                                      {"serial stores", SerielleMessdatenCSVSchreiben}};

class Messdatencsv : public ::testing::Test {
 protected:
  void SetUp() override {
    qubtest::ordnerEinrichten();
    // The COM and mouse stores are global; clearing them before and after keeps one test's values
    // out of the next.
    resetMesscom();
  }
  void TearDown() override { resetMesscom(); }
  qubtest::Meldungsprotokoll protokoll;
};

TEST_F(Messdatencsv, VoltmeterDataOnTwoChannelsByteForByte) {
  std::string k1, k2;
  std::vector<std::string> zeilen;
  // Channel 1 runs from -500 to 490, so negative 32-bit values are printed too; each row pairs the
  // two channels' r-th values.
  for (int r = 0; r < 100; ++r) {
    k1 += I32(r * 10 - 500);
    k2 += I32(100000 + r);
    zeilen.push_back(std::to_string(r * 10 - 500) + "," + std::to_string(100000 + r));
  }
  const std::string d = Mestmp({200, 400, 0, 0, 0}, {0, 2, 0, 0, 0}, {"", k1 + k2, "", "", ""});
  EXPECT_EQ(Text(d),
            Kopf() + "%%datasize,2,200\r\n%%comment, U_meter-Daten vorhanden\r\n" + Zeilen(zeilen));
}

TEST_F(Messdatencsv, ChannelCountsShortBlocksAndCutFiles) {
  // Counter data stored as 1 (8 channels of 2 samples each).
  std::string zaehler;
  // Stored channel by channel: channel c holds c*10 then c*10+1, which the expected rows show as
  // the columns "0,10,…,70" and "1,11,…,71".
  for (std::uint16_t c = 0; c < 8; ++c) zaehler += U16(c * 10) + U16(c * 10 + 1);
  struct Fall {
    const char* name;
    std::string mestmp;
    std::string erwartet;  // after the head lines
  };
  // In the cut case, 17 bytes keep the 10 size bytes, the 2-byte count and the block's 5 bytes,
  // dropping the four later counts; the lone fifth byte is only half a value.
  const Fall faelle[] = {
      {"a stored 1 counts as 8; a type with fewer channels fills with 0; rows of type 1 past a "
       "shorter block are 0",
       Mestmp({4, 4, 0, 0, 0}, {1, 2, 0, 0, 0}, {zaehler, I32(-7) + I32(9), "", "", ""}),
       Zeilen({"%%datasize,8,8", "%%comment, Zaehldaten vorhanden",
               "%%comment, U_meter-Daten vorhanden", "0,10,20,30,40,50,60,70",
               "1,11,21,31,41,51,61,71", "-7,9,0,0,0,0,0,0", "0,0,0,0,0,0,0,0"})},
      {"mouse, bit-out and bit-in data as unsigned 16-bit",
       Mestmp({2, 0, 2, 2, 2}, {0, 0, 2, 3, 2},
              {"", "", U16(65535) + U16(1), U16(2) + U16(3) + U16(4), U16(5) + U16(6)}),
       Zeilen({"%%datasize,3,6", "%%comment, Maus-Daten vorhanden",
               "%%comment, Bit-Aus-Daten vorhanden", "%%comment, Bit-Ein-daten vorhanden",
               "65535,1,0", "2,3,4", "5,6,0"})},
      {"a file cut inside a block: the rest is 0, the types after it have no channels",
       Mestmp({8, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {U16(3) + U16(4) + "\x05", "", "", "", ""})
           .substr(0, 17),
       Zeilen({"%%datasize,2,8", "%%comment, Zaehldaten vorhanden", "3,0", "4,0", "0,0", "0,0"})},
      {"block sizes beyond the file", Mestmp({4, 60000, 0, 0, 0}, {0, 3, 0, 0, 0}, {"", I32(42)}),
       Zeilen({"%%datasize,3,4", "%%comment, U_meter-Daten vorhanden", "42,0,0", "0,0,0"})},
      {"no measured data (an empty or missing MESTMP)", "", Zeilen({"%%datasize,0,0"})},
  };
  for (const Fall& f : faelle) {
    // Names the failing case in the test output.
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Text(f.mestmp), Kopf() + f.erwartet);
  }
}

TEST_F(Messdatencsv, ManyChannelsReadNothingPastTheFile) {
  // A stored count of 65535 with a single 2-byte value checks that the reader stops at the file's
  // end instead of reading 65535 channels' worth.
  const std::string d = Mestmp({2, 0, 0, 0, 2}, {0, 0, 0, 0, 65535}, {"", "", "", "", U16(77)});
  const TMestmpAufbau a = MestmpAufbauLesen(d);
  EXPECT_EQ(a.GroessteKanalzahl, 65535u);
  EXPECT_EQ(a.TypenMitKanaelen, 1);
  const std::string t = Text(d);
  std::string zeile = "77";
  // Starting at 1 adds 65534 columns after "77", so the row has 65535 columns in all.
  for (int c = 1; c < 65535; ++c) zeile += ",0";
  EXPECT_EQ(t,
            Kopf() + Zeilen({"%%datasize,65535,2", "%%comment, Bit-Ein-daten vorhanden", zeile}));
}

void ComWerte(int port, int ablage, const std::vector<double>& werte) {
  // Anlegen is called first; each value is then stored at index Anzahl, which is then incremented,
  // so values are appended in the given order as Real48.
  auto& a = ComAblagen[static_cast<std::size_t>(port)].Ablagen[static_cast<std::size_t>(ablage)];
  a.Anlegen();
  for (const double w : werte)
    a.Werte[static_cast<std::size_t>(a.Anzahl++)] = platform::Real48::fromDouble(w);
}

void MausWerte(int port, int ablage, const std::vector<TMausbewegung>& werte) {
  // Same as ComWerte, but for the mouse stores, whose values are x/y movements.
  auto& a = MausAblagen[static_cast<std::size_t>(port)].Ablagen[static_cast<std::size_t>(ablage)];
  a.Anlegen();
  for (const TMausbewegung& w : werte) a.Werte[static_cast<std::size_t>(a.Anzahl++)] = w;
}

TEST_F(Messdatencsv, SerialStoresAsColumns) {
  // Expected numbers are formatted by the same function the writer is compared against, so the
  // cases do not depend on its exact text.
  const auto z = [](double x) { return ZahlAlsText(x, 255); };
  struct Fall {
    const char* name;
    void (*fuellen)();
    std::vector<std::string> erwartet;
  };
  // Expected rows show eight columns per port with COM data and sixteen (x and y of eight stores)
  // per port with mouse data. Only ports that hold data get columns. Empty mouse pairs print as
  // "0, 0".
  const Fall faelle[] = {
      {"COM data on port 2 only",
       [] {
         ComWerte(2, 1, {1.5, -2, 0.25});
         ComWerte(2, 2, {7});
       },
       {"%%datasize,8,3", "%%comment, Com-Port 2-Daten vorhanden",
        z(1.5) + "," + z(7) + ",0,0,0,0,0,0", z(-2) + ",0,0,0,0,0,0,0",
        z(0.25) + ",0,0,0,0,0,0,0"}},
      {"mouse data on port 1 only: a missing value is 0, 0",
       [] {
         MausWerte(1, 1, {{3, -4}, {5, 6}});
         MausWerte(1, 3, {{1, 1}});
       },
       {"%%datasize,16,2", "%%comment, Com-Port 1-Mausdaten (x; y) vorhanden",
        "3,-4,0, 0,1,1,0, 0,0, 0,0, 0,0, 0,0, 0", "5,6,0, 0,0, 0,0, 0,0, 0,0, 0,0, 0,0, 0"}},
      {"COM data of ports 1 and 3 in port order, then mouse data",
       [] {
         // Port 3 is filled before port 1, yet the expected output lists port 1 first, so columns
         // follow port order, not fill order.
         ComWerte(3, 8, {4});
         ComWerte(1, 1, {2});
         MausWerte(4, 8, {{9, 8}});
       },
       {"%%datasize,32,1", "%%comment, Com-Port 1-Daten vorhanden",
        "%%comment, Com-Port 3-Daten vorhanden", "%%comment, Com-Port 4-Mausdaten (x; y) vorhanden",
        z(2) + ",0,0,0,0,0,0,0,0,0,0,0,0,0,0," + z(4) + ",0, 0,0, 0,0, 0,0, 0,0, 0,0, 0,0, 0,9,8"}},
      {"no values at all", [] {}, {"%%datasize,0,0"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Without this reset, the previous case's stores would add columns to this one.
    resetMesscom();
    f.fuellen();
    std::string t;
    // Reads the global stores filled above; only the title is passed in.
    SerielleMessdatenCsvErzeugen("/v/x.csv", [&t](std::string_view s) { t += s; });
    EXPECT_EQ(t, Kopf() + Zeilen(f.erwartet));
  }
}

// "export.csv" beside "Export.csv" is another file: written without the question, the other one
// kept byte for byte.
TEST_F(Messdatencsv, WritersWriteExactlyTheNameChosen) {
  const std::string ordner = qubtest::makeTempDir("exporte");
  // One counter channel of zeros and one COM value give both writers something to write.
  qubtest::writeFile(PfadMestmp, Mestmp({2, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {std::string(16, 0)}));
  ComWerte(1, 1, {1});
  for (const CsvSchreiber& f : kCsvSchreiber) {
    SCOPED_TRACE(f.name);
    // Recreated each round, so both writers face the same differently cased file and no
    // "export.csv".
    qubtest::writeFile(ordner + "/Export.csv", "alt");
    std::filesystem::remove(ordner + "/export.csv");
    // A queued refusal would stop the write if a question came; the empty protocol at the end
    // shows that no question came.
    protokoll.antworten(false);
    EXPECT_EQ(f.schreiben(ordner + "/export.csv", false, "export.csv", {}), 1);
    EXPECT_EQ(platform::files::readFile(ordner + "/Export.csv"), "alt");
    ASSERT_TRUE(std::filesystem::exists(ordner + "/export.csv"));
    EXPECT_EQ(platform::files::readFile(ordner + "/export.csv").value_or("").substr(0, 2), "%%");
  }
  EXPECT_TRUE(protokoll.meldungen().empty());
}

TEST_F(Messdatencsv, WritersAskBeforeReplacingAndNameTheChosenPath) {
  // The target lies beside the temp folder, reached through "..".
  const std::string ziel = Tempverzeichnis + "/../export.csv";
  qubtest::writeFile(PfadMestmp, Mestmp({2, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {std::string(16, 0)}));
  ComWerte(1, 1, {1});
  const std::string titel = "/Versuche/Groß.csv";
  for (const CsvSchreiber& f : kCsvSchreiber) {
    SCOPED_TRACE(f.name);
    qubtest::writeFile(ziel, "alt");
    protokoll.antworten(false);
    // The declined question makes the writer return 100 and leave "alt" unchanged; the second call
    // then replaces it.
    EXPECT_EQ(f.schreiben(ziel, false, titel, {}), 100);
    EXPECT_EQ(platform::files::readFile(ziel), "alt");
    EXPECT_EQ(f.schreiben(ziel, false, titel, {}), 1);
    const std::string t = platform::files::readFile(ziel).value_or("");
    // The title in the file's encoding, CP1252.
    EXPECT_EQ(t.substr(0, Kopf("/Versuche/Gro\xDF.csv").size()), Kopf("/Versuche/Gro\xDF.csv"));
  }
  // Two questions for each writer, one per call on the existing file.
  ASSERT_EQ(protokoll.meldungen().size(), 4u);
}

}  // namespace
}  // namespace qubra
