// The data-set commands on temp.dat without the window: copy and exchange of sets, data-set
// files loaded by name and saved with their information line, the names of the save dialog,
// the menu captions, and data-set files that are no text.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/fqubrang_datensaetze.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using qubtest::crlf;
using qubtest::datZeile;

// Tests the data-set commands by calling them directly on temp.dat and comparing the file's bytes
// afterwards, with message boxes recorded by the scripted UI instead of shown. temp.dat holds
// three set-name lines, the number of the active set, and then one group of three lines per
// variable, one line per set. Each test writes such a file, sets
// Bereichsgrenzenstand.AktiverDatensatz itself, calls one command and compares the rewritten file
// line by line. lesen yields an empty text for a file it cannot read.
std::string lesen(const std::string& pfad) { return platform::files::readFile(pfad).value_or(""); }

class Datensaetze : public ::testing::Test {
 protected:
  void SetUp() override { qubtest::bereichsumgebungEinrichten(); }
  // x and v with a different lower bound per set; set 3 active.
  static std::vector<std::string> datei() {
    // Indices used below: 0–2 are the set names, 3 is the active set, 4–6 are x in sets 1–3, and
    // 7–9 are v in sets 1–3.
    return {"Standard",
            "Alternative 1",
            "Alternative 2",
            "3",
            datZeile("x", "", "1"),
            datZeile("x", "", "2"),
            datZeile("x", "", "3"),
            datZeile("v", "", "10"),
            datZeile("v", "", "20"),
            datZeile("v", "", "30")};
  }
};

TEST_F(Datensaetze, CopyAndExchangeWithTheActiveSet) {
  struct Fall {
    int ziel;
    bool kopieren;
    std::vector<int> reihenfolge;  // source index per line of datei()
  };
  for (const Fall& f : {Fall{1, false, {2, 1, 0, 3, 6, 5, 4, 9, 8, 7}},
                        Fall{1, true, {2, 1, 2, 3, 6, 5, 6, 9, 8, 9}},
                        Fall{2, true, {0, 2, 2, 3, 4, 6, 6, 7, 9, 9}},
                        Fall{3, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
    const auto d = datei();
    qubtest::writeFile(PfadTempDat, crlf(d));
    Bereichsgrenzenstand.AktiverDatensatz = 3;
    ASSERT_TRUE(DatensatzUebertragen(f.ziel, f.kopieren));
    std::vector<std::string> erwartet;
    for (int i : f.reihenfolge) erwartet.push_back(d[static_cast<std::size_t>(i)]);
    EXPECT_EQ(lesen(PfadTempDat), crlf(erwartet)) << f.ziel << f.kopieren;
  }
  // None of the successful transfers shows a message.
  EXPECT_TRUE(ui::Script::boxes().empty());
}

// The two variable lines form a group shorter than three sets. The names B and C are still
// swapped, while x1 and x2 stay where they are.
TEST_F(Datensaetze, ExchangeKeepsAnIncompleteLastGroup) {
  qubtest::writeFile(PfadTempDat, crlf({"A", "B", "C", "2", "x1", "x2"}));
  Bereichsgrenzenstand.AktiverDatensatz = 2;
  ASSERT_TRUE(DatensatzUebertragen(3, false));
  EXPECT_EQ(lesen(PfadTempDat), crlf({"A", "C", "B", "2", "x1", "x2"}));
}

// Of the file's variables only v exists in temp.dat, so w is skipped. The first v line lands in
// the active set 2 at index 8, and x and the other sets keep their lines.
TEST_F(Datensaetze, LoadingReplacesOnlyTheVariablesTheFileHolds) {
  qubtest::writeFile(PfadTempDat, crlf(datei()));
  Bereichsgrenzenstand.AktiverDatensatz = 2;
  const std::string pfad = qubtest::makeTempDir("s") + "/teil.dat";
  const std::string neuV = datZeile("v", "", "-5", "5", "neu");
  qubtest::writeFile(pfad, crlf({"nur v", datZeile("w", "", "7"), neuV, datZeile("v", "", "9")}));
  EXPECT_EQ(DatensatzdateiInfo(pfad), "nur v");
  ASSERT_TRUE(DatensatzdateiEinlesen(pfad));
  auto erwartet = datei();
  erwartet[8] = neuV;
  EXPECT_EQ(lesen(PfadTempDat), crlf(erwartet));
}

TEST_F(Datensaetze, SavingWritesTheInfoLineAndTheActiveSet) {
  qubtest::writeFile(PfadTempDat, crlf(datei()));
  Bereichsgrenzenstand.AktiverDatensatz = 3;
  const std::string pfad = qubtest::makeTempDir("s") + "/satz.dat";
  // Each line break, with \r\n counted once, becomes one blank in the info line. The info line is
  // followed by the active set's line of each variable, here indices 6 and 9.
  ASSERT_TRUE(DatensatzdateiSchreiben(pfad, "Messung\r\nvom Montag\n"));
  EXPECT_EQ(lesen(pfad),
            crlf({"Messung vom Montag ", datZeile("x", "", "3"), datZeile("v", "", "30")}));
  // What was saved loads back into another set unchanged.
  Bereichsgrenzenstand.AktiverDatensatz = 1;
  // Loading into set 1 puts set 3's lines into indices 4 and 7.
  ASSERT_TRUE(DatensatzdateiEinlesen(pfad));
  auto erwartet = datei();
  erwartet[4] = erwartet[6];
  erwartet[7] = erwartet[9];
  EXPECT_EQ(lesen(PfadTempDat), crlf(erwartet));
}

// For each bad file, loading still reports success and leaves temp.dat untouched. A NUL byte in
// the info becomes a blank, and a 400-character first line is cut to 255.
TEST_F(Datensaetze, BadDataSetFilesChangeNothingAndCrashNothing) {
  qubtest::writeFile(PfadTempDat, crlf(datei()));
  Bereichsgrenzenstand.AktiverDatensatz = 1;
  const std::string ordner = qubtest::makeTempDir("s");
  const std::string lang(400, 'z');
  struct Fall {
    const char* name;
    std::string inhalt;
    std::string info;
  };
  for (const Fall& f : {Fall{"leer.dat", "", ""},
                        Fall{"binaer.dat", std::string("\x01\x00\xff\x7f", 4), "  \xC3\xBF\x7F"},
                        Fall{"nul.dat", std::string("a\0b\r\n", 5) + std::string(20, '\0'), "a b"},
                        Fall{"lang.dat", lang + "\r\n" + lang, std::string(255, 'z')}}) {
    const std::string pfad = ordner + "/" + f.name;
    qubtest::writeFile(pfad, f.inhalt);
    EXPECT_EQ(DatensatzdateiInfo(pfad), f.info) << f.name;
    EXPECT_TRUE(DatensatzdateiEinlesen(pfad)) << f.name;
    EXPECT_EQ(lesen(PfadTempDat), crlf(datei())) << f.name;
  }
  // A missing file fails in both calls, and the two calls together raise exactly one message box
  // naming the path.
  EXPECT_FALSE(DatensatzdateiInfo(ordner + "/fehlt.dat"));
  EXPECT_FALSE(DatensatzdateiEinlesen(ordner + "/fehlt.dat"));
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
            "Die Datei " + ordner + "/fehlt.dat kann nicht geöffnet werden!");
}

// With the temp folder set to 0500, writing into it fails, so the old temp.dat must stay and one
// error box appear. Permissions are restored before the checks. Root is skipped because permission
// bits do not stop it.
TEST_F(Datensaetze, AnUnwritableTempDatIsReportedAndKept) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes everywhere";
  qubtest::writeFile(PfadTempDat, crlf(datei()));
  Bereichsgrenzenstand.AktiverDatensatz = 3;
  ::chmod(Tempverzeichnis.c_str(), 0500);
  EXPECT_FALSE(DatensatzUebertragen(1, false));
  ::chmod(Tempverzeichnis.c_str(), 0700);
  EXPECT_EQ(lesen(PfadTempDat), crlf(datei()));
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
}

TEST(DatensatzdateiNamen, ProposalAndCompletion) {
  EXPECT_EQ(DatensatzdateiVorschlag(""), "*.dat");
  EXPECT_EQ(DatensatzdateiVorschlag("pendel.qub"), "pendel.dat");
  EXPECT_EQ(DatensatzdateiVorschlag("pendel.alt.qub"), "pendel.dat");
  EXPECT_EQ(DatensatzdateiVorschlag("pendel"), "pendel.dat");
  EXPECT_EQ(DatensatzdateiVorschlag("/home/a.b/pendel"), "/home/a.b/pendel.dat");
  EXPECT_EQ(DatensatzdateiNameErgaenzen("/p/satz"), "/p/satz.dat");
  EXPECT_EQ(DatensatzdateiNameErgaenzen("/p/satz.txt"), "/p/satz.txt");
  // A dot in a folder's name is no extension of the file.
  EXPECT_EQ(DatensatzdateiNameErgaenzen("/p/messungen.neu/satz"), "/p/messungen.neu/satz.dat");
}

// Two hundred ä take 400 bytes in UTF-8 but count as 200 characters, so they stay whole.
TEST(DatensatzdateiNamen, InfoTextIsOneLineOf255) {
  EXPECT_EQ(InfotextEinzeilig("a\r\nb\nc\rd"), "a b c d");
  EXPECT_EQ(InfotextEinzeilig(std::string(300, 'x')), std::string(255, 'x'));
  // Counted in characters of the file, not in bytes of UTF-8.
  const std::string umlaute = InfotextEinzeilig(std::string(300, 'x') + "ä");
  EXPECT_EQ(umlaute, std::string(255, 'x'));
  std::string ae;
  for (int i = 0; i < 200; ++i) ae += "ä";
  EXPECT_EQ(InfotextEinzeilig(ae), ae);
}

// The name list is indexed by set number, with index 0 unused. With set 2 active, only set 2 is
// not free as a target. Target captions are indented by ten blanks, and the heading names the
// active set.
TEST(Datensatzanzeige, CaptionsAndEnabledItems) {
  const auto a = DatensatzanzeigeBerechnen({"", "Standard", "Alternative 1", "Alternative 2"}, 2);
  EXPECT_EQ(a.Wechseln[2], "&2: Alternative 1");
  EXPECT_EQ(a.Ziel[3], "          &3: Alternative 2");
  EXPECT_TRUE(a.Frei[1]);
  EXPECT_FALSE(a.Frei[2]);
  EXPECT_TRUE(a.Frei[3]);
  EXPECT_EQ(a.Ueberschrift, "Bereichsgrenzenliste, Datensatz 2: Alternative 1");
}

}  // namespace
}  // namespace qubra
