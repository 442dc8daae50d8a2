/*
 * Checks the container format that ContainerSchreiber writes and ContainerLeser reads back,
 * comparing bytes on disk at fixed offsets. The header's first 26 bytes hold a length byte and the
 * type name, padded with zeros. A six-byte Real48 version sits at 26, the little-endian total file
 * size at 32, and a 16-bit count at 36, which comes from the writer's constructor and which the
 * reader exposes as Blockzaehler. Items start at 40, each a 32-bit length followed by its data,
 * and every length word starts on a multiple of four. A Meldungsprotokoll records every message
 * the file layer raises and answers each question Yes unless a case has queued a No.
 */
#include "qubra/files/qubsave.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "tests/qubra/files/meldungsprotokoll.h"
#include "tests/support/testenv.h"

using namespace qubra;

namespace {

using qubtest::hex;

// Reads a little-endian 32-bit value at offset at, starting from the highest byte: for the bytes
// EE 0D 00 00 it builds 0x00, 0x00, 0x0D and then 0x0DEE = 3566.
std::uint32_t u32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(s[at + std::size_t(i)]);
  return v;
}

class Qubsave : public ::testing::Test {
 protected:
  void SetUp() override {
    static int lauf = 0;  // a fresh folder per case, also when run in one process
    dir = qubtest::makeTempDir("container" + std::to_string(++lauf));
  }
  // Gives "<fehlt>" for a file that cannot be read, so a missing file fails a comparison visibly
  // instead of matching some expected content.
  std::string read(const std::string& p) {
    return platform::files::readFile(p).value_or("<fehlt>");
  }
  // Built anew for each case before SetUp, so every message raised during the case is recorded and
  // every question gets Yes unless the case queued a No through antworten.
  qubtest::Meldungsprotokoll protokoll;
  std::string dir;
};

TEST_F(Qubsave, BereichsgrenzenOhneDateienIst48Bytes) {
  ContainerSchreiber w(typname::Bereichsgrenzen, 0);
  ASSERT_EQ(w.Beginnen(dir + "/b.dat", false), 1);
  w.DateiEinbetten(dir + "/temp.dat");
  w.DateiEinbetten(dir + "/temp.dwk");
  ASSERT_EQ(w.Abschliessen(), 1);
  const std::string f = read(dir + "/b.dat");
  // 48 bytes: the 40-byte header up to the first item, then two four-byte sizes of zero, because
  // neither temp.dat nor temp.dwk exists in the fresh folder.
  ASSERT_EQ(f.size(), 48u);
  EXPECT_EQ(hex(f.substr(0, 26)),
            hex(std::string("\x15Qubra-Bereichsgrenzen") + std::string(4, '\0')));
  EXPECT_EQ(hex(f.substr(26, 6)), "83 29 5C 8F C2 1D");
  EXPECT_EQ(u32(f, 32), 48u);
  EXPECT_EQ(hex(f.substr(36)), "00 00 00 00 00 00 00 00 00 00 00 00");

  ContainerLeser r;
  // The name differs from the written b.dat only in case, and the reader still opens the file.
  ASSERT_EQ(r.Oeffnen(dir + "/B.DAT", typname::Bereichsgrenzen), 1);
  EXPECT_TRUE(r.DateiHerausschreiben(dir + "/temp.dat"));
  EXPECT_TRUE(r.DateiHerausschreiben(dir + "/temp.dwk"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/temp.dat"));  // size 0: no file
  EXPECT_EQ(r.Abschliessen(), 1);
  // Missing files on either side raise no message.
  EXPECT_TRUE(protokoll.meldungen().empty());
}

TEST_F(Qubsave, AusrichtungUndBlockanzahl) {
  qubtest::writeFile(dir + "/a.txt", std::string(2500, 'e'));
  qubtest::writeFile(dir + "/eins.txt", std::string(1000, 'f'));
  qubtest::writeFile(dir + "/ziel.txt", "vorher");
  ContainerSchreiber w(typname::Ausgabefenster, 1);
  ASSERT_EQ(w.Beginnen(dir + "/f.out", false), 1);
  w.BlockSchreiben("abc");              // length at 40, data 44..46
  w.DateiEinbetten(dir + "/a.txt");     // size at 48, data 52..2551
  w.BlockSchreiben("");                 // length at 2552
  w.DateiEinbetten(dir + "/eins.txt");  // 2556, data 2560..3559
  w.BlockSchreiben("\x01\x02", 2);      // 3560, data 3564..3565
  ASSERT_EQ(w.Abschliessen(), 1);
  const std::string f = read(dir + "/f.out");
  ASSERT_EQ(f.size(), 3566u);
  EXPECT_EQ(u32(f, 32), 3566u);
  // The count 1 given to the constructor is stored in the two bytes at 36.
  EXPECT_EQ(hex(f.substr(36, 2)), "01 00");
  EXPECT_EQ(hex(f.substr(38, 6)), "00 00 03 00 00 00");
  EXPECT_EQ(u32(f, 48), 2500u);
  // Byte 47 pads the three bytes of "abc", so the next length word starts on the four-byte
  // boundary 48.
  EXPECT_EQ(f.substr(47, 1), std::string(1, '\0'));
  EXPECT_EQ(u32(f, 2552), 0u);
  EXPECT_EQ(u32(f, 2556), 1000u);
  EXPECT_EQ(u32(f, 3560), 2u);

  ContainerLeser r;
  ASSERT_EQ(r.Oeffnen(dir + "/f.out", typname::Ausgabefenster), 1);
  // The reader exposes the stored count once the file is open.
  EXPECT_EQ(r.Blockzaehler, 1);
  EXPECT_EQ(r.BlockLesen().value_or("?"), "abc");
  EXPECT_TRUE(r.DateiHerausschreiben(dir + "/ziel.txt"));
  EXPECT_EQ(read(dir + "/ziel.txt"), std::string(2500, 'e'));
  // The empty block written at 2552 reads as no value, and the reader still moves on to the file
  // at 2556.
  EXPECT_FALSE(r.BlockLesen().has_value());
  EXPECT_EQ(r.DateiLesen().value_or("?"), std::string(1000, 'f'));
  // The counted block the type's reader did not read is read and discarded.
  EXPECT_EQ(r.Abschliessen(), 1);
  // Position equals the file size 3566, so Abschliessen consumed the two-byte block at 3560 that
  // no one read.
  EXPECT_EQ(r.Position(), 3566u);
}

TEST_F(Qubsave, GrosseBloecke) {
  // The old buffer held 65000 bytes; a full store (65535 entries of 12 bytes) is read now, and
  // only a longer block is skipped.
  const std::string b65000(65000, 'a'), b65001(65001, 'b'), voll(kGroessterBlock, 'c');
  ContainerSchreiber w(typname::Projekt, 0);
  ASSERT_EQ(w.Beginnen(dir + "/g.prj", true), 1);
  w.BlockSchreiben(b65000);
  w.BlockSchreiben(b65001);
  w.BlockSchreiben(voll);
  w.BlockSchreiben(std::string(kGroessterBlock + 1, 'd'));
  w.BlockSchreiben("danach");
  ASSERT_EQ(w.Abschliessen(), 1);
  ContainerLeser r;
  ASSERT_EQ(r.Oeffnen(dir + "/g.prj", typname::Projekt), 1);
  EXPECT_TRUE(r.BlockLesen() == b65000);
  EXPECT_TRUE(r.BlockLesen() == b65001);
  EXPECT_TRUE(r.BlockLesen() == voll);
  // The block one byte longer than kGroessterBlock gives no value, but the reader steps over it,
  // so the next block is still found.
  EXPECT_FALSE(r.BlockLesen().has_value());
  EXPECT_EQ(r.BlockLesen().value_or("?"), "danach");
  EXPECT_EQ(r.Abschliessen(), 1);
}

TEST_F(Qubsave, BeschaedigtUndFalscherTyp) {
  ContainerSchreiber w(typname::Kernprogramm, 0);
  ASSERT_EQ(w.Beginnen(dir + "/k.pkp", false), 1);
  w.BlockSchreiben("x");
  ASSERT_EQ(w.Abschliessen(), 1);
  const std::string gut = read(dir + "/k.pkp");

  ContainerLeser r;
  // A missing file gives 200 and, unlike the cases below, raises no message.
  EXPECT_EQ(r.Oeffnen(dir + "/fehlt.prj", typname::Projekt), 200);
  EXPECT_TRUE(protokoll.meldungen().empty());

  // A well-formed container of the wrong type gives 202 and one error that names both types.
  EXPECT_EQ(r.Oeffnen(dir + "/k.pkp", typname::Projekt), 202);
  ASSERT_EQ(protokoll.meldungen().size(), 1u);
  EXPECT_EQ(protokoll.meldungen()[0].text,
            "Dies ist keine Qubra-Projekt-Datei sondern eine Qubra-Kernprogramm-Datei.");
  EXPECT_EQ(protokoll.meldungen()[0].art, Meldungsart::Fehler);

  // Each variant breaks the match between the size stored at 32 and the real file: one byte extra,
  // one byte short, a 20-byte stub shorter than the header, and an empty file.
  for (const std::string& kaputt :
       {gut + "x", gut.substr(0, gut.size() - 1), gut.substr(0, 20), std::string()}) {
    // Cleared for each variant, so each one must raise exactly one message.
    protokoll.leeren();
    qubtest::writeFile(dir + "/b.pkp", kaputt);
    EXPECT_EQ(r.Oeffnen(dir + "/b.pkp", typname::Kernprogramm), 201) << kaputt.size();
    EXPECT_EQ(protokoll.texte(), std::vector<std::string>{"Datei ist beschädigt"});
  }
}

TEST_F(Qubsave, RahmenUeberDasEndeGibt201) {
  // A header whose size fits the file, but whose item lengths point past the end.
  for (std::uint32_t laenge : {100u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    // Builds a 40-byte header by hand: name length 13 and the name, the version at 26 and a count
    // of 3 at 36. One item follows, whose length word says laenge while only the four bytes "kurz"
    // come after it.
    std::string f(38, '\0');
    f[0] = 13;
    std::memcpy(&f[1], "Qubra-Projekt", 13);
    platform::Real48::fromDouble(4.93).write(reinterpret_cast<std::uint8_t*>(&f[26]));
    f[36] = 3;
    f += std::string(2, '\0');
    for (int i = 0; i < 4; ++i) f.push_back(static_cast<char>(laenge >> (8 * i)));
    f += "kurz";
    // The size field at 32 gets the real length, 40 + 4 + 4 = 48, so Oeffnen accepts the header
    // and the damage shows only when the item is read.
    const std::uint32_t n = static_cast<std::uint32_t>(f.size());
    for (int i = 0; i < 4; ++i) f[32 + std::size_t(i)] = static_cast<char>(n >> (8 * i));
    qubtest::writeFile(dir + "/r.prj", f);
    protokoll.leeren();
    ContainerLeser r;
    // Opening succeeds. After the failed read, every later step reports the damage, and
    // Abschliessen turns it into 201 with a single message.
    ASSERT_EQ(r.Oeffnen(dir + "/r.prj", typname::Projekt), 1);
    EXPECT_FALSE(r.BlockLesen().has_value());
    EXPECT_TRUE(r.Beschaedigt());
    EXPECT_FALSE(r.DateiHerausschreiben(dir + "/x"));
    EXPECT_EQ(r.Abschliessen(), 201);
    EXPECT_EQ(protokoll.texte(), std::vector<std::string>{"Datei ist beschädigt"});
  }
}

TEST_F(Qubsave, NeuereVersionWirdGemeldet) {
  ContainerSchreiber w(typname::Messdaten, 0);
  // Setting the header version before Beginnen makes the file carry 5.1 instead of the writer's
  // own version.
  w.Kopf().Version = platform::Real48::fromDouble(5.1);
  ASSERT_EQ(w.Beginnen(dir + "/m.mdt", false), 1);
  ASSERT_EQ(w.Abschliessen(), 1);
  EXPECT_EQ(read(dir + "/m.mdt").substr(0, 15),
            "\x0EQubra-Me\xDF"
            "daten");
  ContainerLeser r;
  // A file from a newer version still opens, raising one information message with sound that shows
  // the version with two decimals.
  ASSERT_EQ(r.Oeffnen(dir + "/m.mdt", typname::Messdaten), 1);
  ASSERT_EQ(protokoll.meldungen().size(), 1u);
  EXPECT_EQ(protokoll.meldungen()[0].text,
            "Diese Datei wurde mit einer neueren QUBRA-Version (5.10) erstellt. Daher können "
            "nicht alle Optionen dieser neuen Version ausgenutzt werden. Unbekannte Elemente "
            "werden als rote Rechtecke dargestellt.");
  EXPECT_EQ(protokoll.meldungen()[0].art, Meldungsart::Information);
  EXPECT_TRUE(protokoll.meldungen()[0].mitTon);

  protokoll.leeren();
  // Neither the program's own version nor an older one is reported.
  NeuereVersionMelden(Programmversion().toDouble());
  NeuereVersionMelden(4.9);
  EXPECT_TRUE(protokoll.meldungen().empty());
}

TEST_F(Qubsave, VersionMindestens) {
  ContainerSchreiber w(typname::Projekt, 0);
  ASSERT_EQ(w.Beginnen(dir + "/v.prj", false), 1);
  ASSERT_EQ(w.Abschliessen(), 1);
  ContainerLeser r;
  ASSERT_EQ(r.Oeffnen(dir + "/v.prj", typname::Projekt), 1);
  // The comparisons below use this build number together with the version read from the file.
  r.GespeicherteBuildnummerSetzen(8);
  EXPECT_TRUE(r.VersionMindestens(3, 4.92));   // greater
  EXPECT_TRUE(r.VersionMindestens(8, 4.93));   // equal, build reached (4.93 through Real48)
  EXPECT_FALSE(r.VersionMindestens(9, 4.93));  // equal, build not reached
  EXPECT_FALSE(r.VersionMindestens(1, 4.94));
  r.GespeicherteBuildnummerSetzen(1);
  EXPECT_FALSE(r.VersionMindestens(2, 4.93));
}

TEST_F(Qubsave, DateiversionLesen) {
  // A missing file reads as version 0.0.
  EXPECT_EQ(DateiversionLesen(dir + "/fehlt.prj"), 0.0);
  ContainerSchreiber w(typname::Projekt, 0);
  ASSERT_EQ(w.Beginnen(dir + "/p.prj", false), 1);
  ASSERT_EQ(w.Abschliessen(), 1);
  // Found despite the upper-case P. The expected value is 4.93 after a round trip through Real48,
  // not the double 4.93.
  EXPECT_EQ(DateiversionLesen(dir + "/P.prj"), platform::Real48::rounded(4.93));
  std::string alt(38, '\0');
  alt[0] = 7;
  // A header in the older form, a seven-byte name, reads as version 2.4, rounded through Real48
  // the same way.
  std::memcpy(&alt[1], "QUBRA 2", 7);
  qubtest::writeFile(dir + "/alt.prj", alt);
  EXPECT_EQ(DateiversionLesen(dir + "/alt.prj"), platform::Real48::rounded(2.4));
  // Five bytes are too short for a header, so the result is 0.0 again.
  qubtest::writeFile(dir + "/kurz.prj", "Qubra");
  EXPECT_EQ(DateiversionLesen(dir + "/kurz.prj"), 0.0);
}

TEST_F(Qubsave, SchreiberFragtVorDemUeberschreiben) {
  qubtest::writeFile(dir + "/da.dat", "alter Inhalt");
  ContainerSchreiber w(typname::Bereichsgrenzen, 0);
  protokoll.antworten(false);
  // With overwriting not allowed, the writer asks first; the queued No gives 100 and leaves the
  // file as it was.
  EXPECT_EQ(w.Beginnen(dir + "/da.dat", false), 100);
  EXPECT_EQ(read(dir + "/da.dat"), "alter Inhalt");
  // A folder that does not exist gives 101.
  EXPECT_EQ(w.Beginnen(dir + "/fehlt/x.dat", true), 101);
  // The one queued No has been used up, so any question from here on is answered Yes.
  EXPECT_EQ(w.Beginnen(dir + "/da.dat", true), 1);
  w.BlockSchreiben("neu");
  EXPECT_EQ(read(dir + "/da.dat"), "alter Inhalt");  // nothing replaced before the end
  EXPECT_EQ(w.Abschliessen(), 1);
  // 47 bytes: the 40-byte header, the length word of "neu" at 40, and its three bytes at 44 to 46.
  EXPECT_EQ(read(dir + "/da.dat").size(), 47u);
}

// "da.dat" beside "Da.dat" is another file: the writer neither asks about nor replaces it.
TEST_F(Qubsave, SchreiberSchreibtGenauDenGewaehltenNamen) {
  qubtest::writeFile(dir + "/Da.dat", "alter Inhalt");
  ContainerSchreiber w(typname::Bereichsgrenzen, 0);
  protokoll.antworten(false);
  // The queued No stays unused: only Da.dat exists, so writing da.dat needs no question.
  ASSERT_EQ(w.Beginnen(dir + "/da.dat", false), 1);
  w.BlockSchreiben("neu");
  ASSERT_EQ(w.Abschliessen(), 1);
  EXPECT_TRUE(protokoll.meldungen().empty());
  EXPECT_EQ(read(dir + "/Da.dat"), "alter Inhalt");
  ASSERT_TRUE(std::filesystem::exists(dir + "/da.dat"));
  EXPECT_EQ(read(dir + "/da.dat").size(), 47u);
}

TEST_F(Qubsave, UeberschreibenEinesGeschriebenenBereichs) {
  ContainerSchreiber w(typname::Projekt, 2);
  ASSERT_EQ(w.Beginnen(dir + "/u.prj", false), 1);
  w.BlockSchreiben(std::string(8, '\0'));
  // The position after the block minus its 8 bytes is where the block's data starts, so the
  // overwrite patches that content in place.
  const std::size_t daten = w.Position() - 8;
  w.Ueberschreiben(daten, "ABCDEFGH");
  ASSERT_EQ(w.Abschliessen(), 1);
  ContainerLeser r;
  ASSERT_EQ(r.Oeffnen(dir + "/u.prj", typname::Projekt), 1);
  EXPECT_EQ(r.BlockLesen().value_or("?"), "ABCDEFGH");
}

}  // namespace
