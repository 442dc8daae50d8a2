// The module files without a window: core program, range limits, measured data and serial
// measured data. Round trips, the edge cases of the sections, damaged store directories, a
// writer that fails half-way, and readers over cut and count-changed files.
#include "qubra/project/moduldateien.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/devices/messcom.h"
#include "qubra/files/qubsave.h"
#include "qubra/project/abschnitte.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/files/meldungsprotokoll.h"
#include "tests/support/dateigrenze.h"

namespace qubra {
namespace {

namespace files = platform::files;
namespace cp = coreprogram;
using platform::Real48;

// Any file that cannot be read comes back as "<fehlt>", so a missing file never equals an expected
// content, not even an empty one.
std::string Lesen(const std::string& pfad) { return files::readFile(pfad).value_or("<fehlt>"); }

// The file is opened with "wb", so bytes such as CR LF are written unchanged. A failed ASSERT_TRUE
// here only leaves this helper; the calling test goes on.
void Schreiben(const std::string& pfad, const std::string& inhalt) {
  std::FILE* f = std::fopen(pfad.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(inhalt.data(), 1, inhalt.size(), f);
  std::fclose(f);
}

// A container's bytes with its header's version set (and the size kept right).
std::string MitVersion(std::string bytes, double version) {
  // Writes the six-byte real into header bytes 26 to 31. The length of the string does not change,
  // so the size field at offset 32 still matches.
  Real48::fromDouble(version).write(reinterpret_cast<std::uint8_t*>(bytes.data()) + 26);
  return bytes;
}

// After a cut, stores the new length as a little-endian 32-bit value at offsets 32 to 35; for
// example, 300 bytes become 2C 01 00 00. A stub shorter than a header is left as it is.
std::string MitGroesse(std::string bytes) {
  if (bytes.size() >= TDateikopf::kGroesse)
    for (int i = 0; i < 4; ++i) bytes[32 + i] = static_cast<char>(bytes.size() >> (8 * i));
  return bytes;
}

class Moduldateien : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from fresh folders and empty stores. The target "modul" lies beside the
    // temp folder, which the half-way writer test relies on when it counts the files there.
    qubtest::ordnerEinrichten();
    resetMesscom();
    ziel = Tempverzeichnis + "/../modul";
  }
  // Resets the stores again so that filled stores do not carry over into the next test.
  void TearDown() override { resetMesscom(); }

  // Writes the three line lists as the temp texts that the core program writer packs: the main
  // program, then the XI part, then the XA part.
  void Kerntexte(const cp::Zeilen& p, const cp::Zeilen& xi, const cp::Zeilen& xa) {
    cp::zeilenSchreiben(PfadTempPkp, p);
    cp::zeilenSchreiben(PfadTempXIPkp, xi);
    cp::zeilenSchreiben(PfadTempXAPkp, xa);
  }

  // Fills store nr of a port with n values, and calls Anlegen before Werte is written. Mouse value
  // i is {3i-7, -i}, so i=2 gives {-1,-2}. Serial value i is 0.25i-3, so i=3 gives -2.25, the
  // value checked in the full-store test.
  void Ablage(int port, int nr, int n, bool maus) {
    if (maus) {
      auto& a = MausAblagen[port].Ablagen[nr];
      a.Anlegen();
      for (int i = 0; i < n; ++i) a.Werte[i] = {i * 3 - 7, -i};
      a.Anzahl = n;
    } else {
      auto& a = ComAblagen[port].Ablagen[nr];
      a.Anlegen();
      for (int i = 0; i < n; ++i) a.Werte[i] = Real48::fromDouble(i * 0.25 - 3);
      a.Anzahl = n;
    }
  }

  // Collects the messages shown during a test; tests check that it stays empty, or look at its
  // last text.
  qubtest::Meldungsprotokoll protokoll;
  std::string ziel;
};

TEST_F(Moduldateien, CoreProgramWithBothExtensionPartsRoundTrips) {
  Kerntexte({"x := 1;", "ausgabe(x);"}, {"y := 2;", "// Anfang"}, {"z := 3;"});
  Schreiben(PfadTempPwk, "PWK");
  Schreiben(PfadVarDat, "VAR");
  ASSERT_EQ(KernprogrammdateiSchreiben(ziel, true), 1);
  // Writing must not leave its intermediate file behind in the temp folder.
  EXPECT_FALSE(std::filesystem::exists(Tempverzeichnis + "/tempX.tmp"));
  // The temp files are overwritten with other content first, so only the reader can bring back the
  // written values.
  Kerntexte({"anders"}, {}, {});
  Schreiben(PfadTempPwk, "ALT");
  Schreiben(PfadVarDat, "ALT");
  ASSERT_EQ(KernprogrammdateiLesen(ziel), 1);
  // Each line comes back ending in CR LF, the last one included.
  EXPECT_EQ(Lesen(PfadTempPkp), "x := 1;\r\nausgabe(x);\r\n");
  // A line that begins with two slashes comes back as it was.
  EXPECT_EQ(Lesen(PfadTempXIPkp), "y := 2;\r\n// Anfang\r\n");
  EXPECT_EQ(Lesen(PfadTempXAPkp), "z := 3;\r\n");
  EXPECT_EQ(Lesen(PfadTempPwk), "PWK");  // a 4.93 file keeps it
  EXPECT_EQ(Lesen(PfadVarDat), "VAR");
  EXPECT_TRUE(protokoll.meldungen().empty());
}

TEST_F(Moduldateien, CoreProgramOf48RebuildsTemppwk) {
  Kerntexte({"x := 1;", "ausgabe(x);"}, {}, {});
  Schreiben(PfadTempPwk, "{P   1}{Editor-Einstellungen=I1K1S1A1F0}\r\n");
  ASSERT_EQ(KernprogrammdateiSchreiben(ziel, true), 1);
  // Relabels the header as version 4.8. The reader then rebuilds temppwk, keeping the editor
  // settings line already there and adding the program text.
  Schreiben(ziel, MitVersion(Lesen(ziel), 4.8));
  ASSERT_EQ(KernprogrammdateiLesen(ziel), 1);
  const std::string pwk = Lesen(PfadTempPwk);
  EXPECT_NE(pwk.find("{P   1}{Editor-Einstellungen=I1K1S1A1F0}"), std::string::npos) << pwk;
  EXPECT_NE(pwk.find("ausgabe"), std::string::npos) << pwk;
}

TEST_F(Moduldateien, JoinedTextRules) {
  struct Fall {
    const char* name;
    const char* text;
    cp::Zeilen programm;
    std::optional<cp::Zeilen> init, ausgabe;
  };
  // Each case gives one joined text and the three parts expected from it. nullopt means that part
  // is absent, which differs from an empty list. Without an output heading, the rest after the
  // extension heading goes to Ausgabe with one leading "//" removed; a bare "//" just before the
  // heading is dropped. The headings match without regard to case.
  const Fall faelle[] = {
      {"no heading: all is program", "a\r\nb\r\n", {"a", "b"}, std::nullopt, std::nullopt},
      {"heading without output part",
       "p\r\n//\r\n//Kern-Erweiterung von Q\r\n////Kern-Erweiterung-Initialisierung\r\n////i\r\n",
       {"p"},
       std::nullopt,
       cp::Zeilen{"//Kern-Erweiterung-Initialisierung", "//i"}},
      {"heading in the first line",
       "//Kern-Erweiterung\r\n////Kern-Erweiterung-Ausgabe\r\n//a\r\n",
       {},
       cp::Zeilen{},
       cp::Zeilen{"a"}},
      {"output heading before the extension heading",
       "x\r\n////Kern-Erweiterung-Ausgabe\r\n//\r\n//Kern-Erweiterung\r\n",
       {"x", "////Kern-Erweiterung-Ausgabe"},
       std::nullopt,
       cp::Zeilen{}},
      {"headings in lower case, output heading last",
       "//\r\n//kern-erweiterung\r\n////x\r\n////kern-erweiterung-ausgabe\r\n",
       {},
       cp::Zeilen{},
       cp::Zeilen{}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // KernprogrammTrennen only splits the text it is given; it needs no files.
    const TKernprogrammteile t = KernprogrammTrennen(f.text);
    EXPECT_EQ(t.Programm, f.programm);
    EXPECT_EQ(t.Initialisierung, f.init);
    EXPECT_EQ(t.Ausgabe, f.ausgabe);
  }
}

TEST_F(Moduldateien, MissingTemppkpChangesNoProgramFile) {
  Schreiben(PfadTempXIPkp, "XI");
  // No temppkp exists here, so the writer stores an embedded text of length 0.
  ASSERT_EQ(KernprogrammdateiSchreiben(ziel, true), 1);
  // Header, then the embedded text of size 0.
  EXPECT_EQ(Lesen(ziel).substr(40, 4), std::string(4, '\0'));
  Schreiben(PfadTempPkp, "P");
  Schreiben(PfadTempXAPkp, "XA");
  // Reading a text of length 0 leaves all three temp files with the contents they hold now.
  ASSERT_EQ(KernprogrammdateiLesen(ziel), 1);
  EXPECT_EQ(Lesen(PfadTempPkp), "P");
  EXPECT_EQ(Lesen(PfadTempXIPkp), "XI");
  EXPECT_EQ(Lesen(PfadTempXAPkp), "XA");
}

TEST_F(Moduldateien, RangeLimitsAndMeasuredDataRoundTrip) {
  Schreiben(PfadTempDat, "DAT");
  Schreiben(PfadTempDwk, "DWK");
  Schreiben(PfadMestmp, "MESS");
  const std::string dat = ziel + ".dat", mdt = ziel + ".mdt";
  // The range limits file carries tempdat and tempdwk together; the measured data file carries
  // MESTMP.
  ASSERT_EQ(BereichsgrenzendateiSchreiben(dat, true), 1);
  ASSERT_EQ(MessdatendateiSchreiben(mdt, true), 1);
  Schreiben(PfadTempDat, "x");
  Schreiben(PfadTempDwk, "y");
  Schreiben(PfadMestmp, "z");
  ASSERT_EQ(BereichsgrenzendateiLesen(dat), 1);
  ASSERT_EQ(MessdatendateiLesen(mdt), 1);
  EXPECT_EQ(Lesen(PfadTempDat), "DAT");
  EXPECT_EQ(Lesen(PfadTempDwk), "DWK");
  EXPECT_EQ(Lesen(PfadMestmp), "MESS");
  // Measured data without MESTMP: reading it leaves none.
  std::filesystem::remove(PfadMestmp);
  // The file now records that there is no MESTMP, so reading it deletes the "z" written next.
  ASSERT_EQ(MessdatendateiSchreiben(mdt, true), 1);
  Schreiben(PfadMestmp, "z");
  ASSERT_EQ(MessdatendateiLesen(mdt), 1);
  EXPECT_FALSE(std::filesystem::exists(PfadMestmp));
}

TEST_F(Moduldateien, EmptySerialFileIs312BytesByteForByte) {
  ASSERT_EQ(SerielleMessdatenSchreiben(ziel, true), 1);
  // Expected layout, 312 bytes: a 40-byte header, then two empty store directories at 40 and 176
  // of 136 bytes each.
  std::string erwartet(312, '\0');
  const std::string typ = platform::cp1252::fromUtf8("Qubra-Serielle Meßdaten");
  // The type name is stored with one length byte in front, in CP-1252, so "ß" takes one byte.
  erwartet[0] = static_cast<char>(typ.size());
  erwartet.replace(1, typ.size(), typ);
  Real48::fromDouble(4.93).write(reinterpret_cast<std::uint8_t*>(erwartet.data()) + 26);
  // 312 is 0x138, stored as the little-endian bytes 38 01.
  erwartet[32] = static_cast<char>(312 & 0xFF);
  erwartet[33] = static_cast<char>(312 >> 8);
  erwartet[36] = 1;
  // Each directory block begins with its length, 132 (4 bytes, then one 32-bit count for each of
  // 32 stores), followed by the build number as its first field.
  for (const std::size_t o : {40u, 176u}) {
    erwartet[o] = static_cast<char>(132);
    erwartet[o + 4] = static_cast<char>(Buildnummer);
  }
  EXPECT_EQ(Lesen(ziel), erwartet);
}

TEST_F(Moduldateien, FullStoresRoundTripBesideEmptyOnes) {
  Ablage(2, 3, kAblagegroesse, false);
  Ablage(1, 1, 5, false);
  Ablage(4, 8, kAblagegroesse, true);
  Ablage(3, 2, 2, true);
  // An unnormalised real (exponent 0, mantissa set) is kept as 0.
  ComAblagen[1].Ablagen[1].Werte[4] =
      Real48::fromBytes(std::array<std::uint8_t, 6>{0, 1, 2, 3, 4, 5}.data());
  ASSERT_EQ(SerielleMessdatenSchreiben(ziel, true), 1);
  // Empties all stores, so every value checked afterwards comes from the file.
  resetMesscom();
  ASSERT_EQ(SerielleMessdatenLesen(ziel), 1);
  ASSERT_EQ(ComAblagen[2].Ablagen[3].Anzahl, kAblagegroesse);
  // A value near the end of a full store checks that no index range was cut short.
  EXPECT_EQ(ComAblagen[2].Ablagen[3].Werte[65534], Real48::fromDouble(65534 * 0.25 - 3));
  EXPECT_EQ(ComAblagen[1].Ablagen[1].Anzahl, 5);
  EXPECT_EQ(ComAblagen[1].Ablagen[1].Werte[3], Real48::fromDouble(-2.25));
  EXPECT_EQ(ComAblagen[1].Ablagen[1].Werte[4].toDouble(), 0.0);
  EXPECT_EQ(ComAblagen[1].Ablagen[2].Anzahl, 0);
  ASSERT_EQ(MausAblagen[4].Ablagen[8].Anzahl, kAblagegroesse);
  EXPECT_EQ(MausAblagen[4].Ablagen[8].Werte[65534], (TMausbewegung{65534 * 3 - 7, -65534}));
  EXPECT_EQ(MausAblagen[3].Ablagen[2].Anzahl, 2);
  EXPECT_EQ(MausAblagen[1].Ablagen[1].Anzahl, 0);
  EXPECT_TRUE(protokoll.meldungen().empty());
}

TEST_F(Moduldateien, SerialFileOf491ReadsNoMouseStores) {
  Ablage(1, 1, 3, false);
  Ablage(1, 1, 3, true);
  ASSERT_EQ(SerielleMessdatenSchreiben(ziel, true), 1);
  // A header claiming 4.91 makes the reader skip the mouse directory, so the mouse values written
  // into the file are ignored.
  Schreiben(ziel, MitVersion(Lesen(ziel), 4.91));
  resetMesscom();
  ASSERT_EQ(SerielleMessdatenLesen(ziel), 1);
  EXPECT_EQ(ComAblagen[1].Ablagen[1].Anzahl, 3);
  EXPECT_EQ(MausAblagen[1].Ablagen[1].Anzahl, 0);
}

TEST_F(Moduldateien, ReadingReplacesEveryStoreOfTheRecording) {
  struct Fall {
    double version;
    int mausImFile;  // mouse values the file brings to port 1, store 1
  };
  // For 4.91 the file's mouse values are not read, so the expected mouse count there is 0.
  for (const Fall f : {Fall{4.93, 2}, Fall{4.91, 0}}) {
    SCOPED_TRACE(f.version);
    resetMesscom();
    Ablage(1, 1, 3, false);
    Ablage(1, 1, 2, true);
    ASSERT_EQ(SerielleMessdatenSchreiben(ziel, true), 1);
    Schreiben(ziel, MitVersion(Lesen(ziel), f.version));
    // What was recorded since: other stores, a replay under way.
    Ablage(3, 2, 4, false);
    // A replay position set since writing must go back to 0 on reading.
    ComAblagen[1].Ablagen[1].Leseposition = 2;
    Ablage(2, 5, 6, true);
    ASSERT_EQ(SerielleMessdatenLesen(ziel), 1);
    EXPECT_EQ(ComAblagen[1].Ablagen[1].Anzahl, 3);
    EXPECT_EQ(ComAblagen[1].Ablagen[1].Leseposition, 0);
    EXPECT_EQ(ComAblagen[3].Ablagen[2].Anzahl, 0);
    EXPECT_EQ(MausAblagen[1].Ablagen[1].Anzahl, f.mausImFile);
    EXPECT_EQ(MausAblagen[2].Ablagen[5].Anzahl, 0);
    // A mouse store the file does not fill is freed on reading, not just set to count 0.
    EXPECT_FALSE(MausAblagen[2].Ablagen[5].Werte);
  }
}

TEST_F(Moduldateien, DamagedStoreDirectoriesGive201AndChangeNoStore) {
  struct Fall {
    const char* name;
    std::function<void(TSatz& verzeichnis, std::string& block)> aendern;
  };
  // The base directory gives store 0 a count of 2, and its block holds 12 bytes, 2 values of 6.
  // Each case damages one field. Offset 2 holds the number of non-empty stores, and offsets 4 + 4k
  // hold the count of store k.
  const Fall faelle[] = {
      {"count above 65535", [](TSatz& v, std::string&) { v.I32(4, 65536); }},
      {"negative count", [](TSatz& v, std::string&) { v.I32(8, -1); }},
      {"block shorter than count x 6", [](TSatz&, std::string& b) { b.resize(b.size() - 1); }},
      {"block missing", [](TSatz&, std::string& b) { b.clear(); }},
      {"non-empty number below the stores", [](TSatz& v, std::string&) { v.U16(2, 0); }},
      {"directory shorter than 132", [](TSatz& v, std::string&) { v = TSatz(v.Bytes(), 131); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    protokoll.leeren();
    TSatz v(Ablagenverzeichnisgroesse);
    v.U16(0, Buildnummer);
    v.U16(2, 1);
    v.I32(4, 2);
    std::string block(12, '\x41');
    f.aendern(v, block);
    ContainerSchreiber w(typname::SerielleMessdaten, 1);
    w.BlockSchreiben(v.Bytes());
    if (!block.empty()) w.BlockSchreiben(block);
    w.BlockSchreiben(TSatz(Ablagenverzeichnisgroesse).Bytes());
    Schreiben(ziel, w.Inhalt());
    // Stores are filled before each read so that any partial read would show up as a changed
    // count.
    resetMesscom();
    Ablage(4, 4, 7, false);
    Ablage(1, 1, 9, true);
    // A damaged directory must fail with 201 before any store is replaced. Com 4/4 keeps 7, mouse
    // 1/1 keeps 9, and com 1/1 stays empty.
    EXPECT_EQ(SerielleMessdatenLesen(ziel), 201);
    EXPECT_EQ(ComAblagen[4].Ablagen[4].Anzahl, 7);
    EXPECT_EQ(MausAblagen[1].Ablagen[1].Anzahl, 9);
    EXPECT_EQ(ComAblagen[1].Ablagen[1].Anzahl, 0);
    ASSERT_FALSE(protokoll.texte().empty());
    EXPECT_EQ(protokoll.texte().back(), "Datei ist beschädigt");
  }
}

TEST_F(Moduldateien, LargerNonEmptyNumberSkipsFurtherBlocks) {
  TSatz v(Ablagenverzeichnisgroesse);
  // The directory claims 3 non-empty stores but sets a count only for store 0. The two extra
  // blocks "neu" and "neuer" are then skipped to keep the count of 3.
  v.U16(2, 3);
  v.I32(4, 1);
  ContainerSchreiber w(typname::SerielleMessdaten, 1);
  w.BlockSchreiben(v.Bytes());
  w.BlockSchreiben(std::string(6, '\0'));
  w.BlockSchreiben("neu");
  w.BlockSchreiben("neuer");
  TSatz m(Ablagenverzeichnisgroesse);
  // Store index 31 is (4-1)*8 + (8-1), so it is mouse port 4, store 8.
  m.I32(4 + 4 * 31, 1);
  m.U16(2, 1);
  w.BlockSchreiben(m.Bytes());
  // One mouse value is 8 bytes, so eight 0x01 bytes give x = 0x01010101.
  w.BlockSchreiben(std::string(8, '\x01'));
  Schreiben(ziel, w.Inhalt());
  ASSERT_EQ(SerielleMessdatenLesen(ziel), 1);
  EXPECT_EQ(ComAblagen[1].Ablagen[1].Anzahl, 1);
  EXPECT_EQ(MausAblagen[4].Ablagen[8].Anzahl, 1);
  EXPECT_EQ(MausAblagen[4].Ablagen[8].Werte[0].x, 0x01010101);
}

TEST_F(Moduldateien, DamagedForeignAndNewerFiles) {
  Kerntexte({"x := 1;"}, {}, {});
  ASSERT_EQ(KernprogrammdateiSchreiben(ziel, true), 1);
  Ablage(1, 1, 2, false);
  const std::string sdt = ziel + ".sdt";
  ASSERT_EQ(SerielleMessdatenSchreiben(sdt, true), 1);
  Kerntexte({"anders"}, {}, {});
  // Foreign type: the message names both types, nothing changes.
  EXPECT_EQ(BereichsgrenzendateiLesen(ziel), 202);
  EXPECT_EQ(SerielleMessdatenLesen(ziel), 202);
  EXPECT_EQ(protokoll.texte().back(),
            "Dies ist keine Qubra-Serielle Meßdaten-Datei sondern eine Qubra-Kernprogramm-Datei.");
  // Missing: 200.
  EXPECT_EQ(KernprogrammdateiLesen(ziel + ".fehlt"), 200);
  // Cut: 201, nothing changes.
  std::string bytes = Lesen(ziel);
  // Cutting 3 bytes and fixing the size field leaves a header that is valid over an incomplete
  // body. The reader returns 201, and temppkp keeps "anders".
  Schreiben(ziel, MitGroesse(bytes.substr(0, bytes.size() - 3)));
  EXPECT_EQ(KernprogrammdateiLesen(ziel), 201);
  EXPECT_EQ(Lesen(PfadTempPkp), "anders\r\n");
  // Newer: the information, then read as far as known.
  Schreiben(ziel, MitVersion(bytes, 5.1));
  protokoll.leeren();
  EXPECT_EQ(KernprogrammdateiLesen(ziel), 1);
  ASSERT_EQ(protokoll.meldungen().size(), 1u);
  EXPECT_EQ(protokoll.meldungen()[0].art, Meldungsart::Information);
  EXPECT_EQ(Lesen(PfadTempPkp), "x := 1;\r\n");
}

TEST_F(Moduldateien, SerialDataKeptAsSmestmpAlt) {
  ModuldateienAnbinden();
  Ablage(3, 5, 4, false);
  // Saves the current stores as smestmp.alt in the temp folder; the test then reads that file back
  // like any serial data file.
  SerielleMessdatenSichern(false);
  Messumgebung.SerielleMessdatenSchreiben = nullptr;
  resetMesscom();
  ASSERT_EQ(SerielleMessdatenLesen(Tempverzeichnis + "/smestmp.alt"), 1);
  EXPECT_EQ(ComAblagen[3].Ablagen[5].Anzahl, 4);
}

// The size limit of the process makes the writer fail half-way: the old file stays whole.
TEST_F(Moduldateien, WriterFailingHalfWayLeavesThePreviousFile) {
  ASSERT_EQ(SerielleMessdatenSchreiben(ziel, true), 1);
  const std::string vorher = Lesen(ziel);
  Ablage(1, 1, kAblagegroesse, false);
  Ablage(2, 1, kAblagegroesse, true);
  // A process file-size limit of 65536 bytes stops the writer once a full store is part way
  // through being written.
  const int ergebnis =
      qubtest::MitDateigrenze(65536, [&] { return SerielleMessdatenSchreiben(ziel, true); });
  EXPECT_EQ(ergebnis, 101);
  EXPECT_EQ(Lesen(ziel), vorher);
  ASSERT_FALSE(protokoll.texte().empty());
  EXPECT_NE(protokoll.texte().back().find("konnte nicht geschrieben werden"), std::string::npos);
  int dateien = 0;
  // Counts the entries in the target's folder whose names start with "modul"; only the previous
  // file may be there.
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(ziel).parent_path()))
    dateien += e.path().filename().string().rfind("modul", 0) == 0;
  EXPECT_EQ(dateien, 1);  // no temporary file left beside it
}

TEST_F(Moduldateien, ReadersOverCutAndCountChangedFiles) {
  Kerntexte({"x := 1;"}, {"i"}, {"a"});
  Schreiben(PfadTempDat, "DAT");
  Ablage(1, 2, 3, false);
  Ablage(2, 1, 2, true);
  const std::string pkp = ziel + ".pkp", sdt = ziel + ".sdt", dat = ziel + ".dat";
  ASSERT_EQ(KernprogrammdateiSchreiben(pkp, true), 1);
  ASSERT_EQ(SerielleMessdatenSchreiben(sdt, true), 1);
  ASSERT_EQ(BereichsgrenzendateiSchreiben(dat, true), 1);
  const std::function<int(const std::string&)> leser[] = {
      KernprogrammdateiLesen, SerielleMessdatenLesen, BereichsgrenzendateiLesen};
  const std::string pfade[] = {pkp, sdt, dat};
  for (int k = 0; k < 3; ++k) {
    const std::string bytes = Lesen(pfade[k]);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      // Tries every prefix length with a matching size field. Each reader must either read the
      // file or report 201, never give another code.
      Schreiben(pfade[k], MitGroesse(bytes.substr(0, n)));
      const int c = leser[k](pfade[k]);
      EXPECT_TRUE(c == 201 || c == 1) << k << " " << n;
    }
    // Every length and count field lies on an even offset.
    for (std::size_t o = 40; o + 4 <= bytes.size(); o += 2) {
      for (const std::uint32_t wert : {0u, 65536u, 0xFFFFFFFFu}) {
        std::string b = bytes;
        // Overwrites 4 bytes little-endian, from offset 40 onward, so the header and its size
        // field stay whole.
        for (int i = 0; i < 4; ++i) b[o + i] = static_cast<char>(wert >> (8 * i));
        Schreiben(pfade[k], b);
        const int c = leser[k](pfade[k]);
        EXPECT_TRUE(c == 1 || c == 201) << k << " " << o << " " << wert;
      }
    }
  }
}

}  // namespace
}  // namespace qubra
