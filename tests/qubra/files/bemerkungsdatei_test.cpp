// The remarks file as the remarks and save-as dialogs read and write it: CP1252 on the outside,
// lines ending in CR LF, odd files read without loss, a failed write leaving the old file.
#include "qubra/files/bemerkungsdatei.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files/paths.h"
#include "tests/support/dateigrenze.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using namespace std::string_literals;

class Bemerkungsdatei : public ::testing::Test {
 protected:
  void SetUp() override {
    static int lauf = 0;
    pfad_ = qubtest::makeTempDir("bemerkungen" + std::to_string(++lauf)) + "/Bemerkungen.txt";
  }
  std::string Lesen() const { return platform::files::readFile(pfad_).value_or("<fehlt>"); }
  std::string pfad_;
};

TEST_F(Bemerkungsdatei, DateiUndTextEntsprechenSich) {
  struct Fall {
    const char* name;
    std::string datei;    // the bytes on disk
    std::string text;     // what the editor shows (UTF-8)
    std::string zurueck;  // the bytes written back from that text
  };
  const Fall faelle[] = {
      {"Umlaute",
       "Gr\xFC\xDF"
       "e an \xC4rzte\r\n\x80 5\r\n",
       "Grüße an Ärzte\n€ 5\n",
       "Gr\xFC\xDF"
       "e an \xC4rzte\r\n\x80 5\r\n"},
      {"leer", "", "", ""},
      {"ohne Zeilenende", "eine Zeile", "eine Zeile", "eine Zeile\r\n"},
      {"gemischte Zeilenenden", "a\nb\rc\r\n", "a\nb\nc\n", "a\r\nb\r\nc\r\n"},
      {"Leerzeilen", "\r\n\r\nx\r\n\r\n", "\n\nx\n\n", "\r\n\r\nx\r\n\r\n"},
      {"NUL", "a\0b\r\n"s, "a\0b\n"s, "a\0b\r\n"s},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    qubtest::writeFile(pfad_, f.datei);
    EXPECT_EQ(BemerkungenLesen(pfad_), f.text);
    ASSERT_TRUE(BemerkungenSchreiben(pfad_, f.text));
    EXPECT_EQ(qubtest::hex(Lesen()), qubtest::hex(f.zurueck));
    // Read and written once more: the same bytes.
    ASSERT_TRUE(BemerkungenSchreiben(pfad_, BemerkungenLesen(pfad_)));
    EXPECT_EQ(qubtest::hex(Lesen()), qubtest::hex(f.zurueck));
  }
}

TEST_F(Bemerkungsdatei, GrosseDateiUndAndereSchreibweise) {
  // A megabyte in one line, found under another case of its name.
  const std::string zeile(1 << 20, 'x');
  qubtest::writeFile(pfad_, zeile);
  const std::string anders = platform::files::folderOf(pfad_) + "/BEMERKUNGEN.TXT";
  EXPECT_EQ(BemerkungenLesen(anders), zeile);
  ASSERT_TRUE(BemerkungenSchreiben(anders, "neu"));
  EXPECT_EQ(Lesen(), "neu\r\n");
  EXPECT_EQ(platform::files::resolveExisting(anders).value_or(""), pfad_);
}

TEST_F(Bemerkungsdatei, FehlendeDateiIstLeer) {
  EXPECT_EQ(BemerkungenLesen(pfad_), "");
  EXPECT_EQ(BemerkungenLesen(platform::files::folderOf(pfad_)), "");  // a folder
}

TEST_F(Bemerkungsdatei, MisslungenesSchreibenLaesstDieAlteDatei) {
  qubtest::writeFile(pfad_, "alt\r\n");
  std::string fehler;
  const int ok = qubtest::MitDateigrenze(
      8, [&] { return BemerkungenSchreiben(pfad_, "viel zu lang fuer die Grenze", &fehler); });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(fehler.empty());
  EXPECT_EQ(Lesen(), "alt\r\n");
  EXPECT_FALSE(BemerkungenSchreiben(platform::files::folderOf(pfad_) + "/fehlt/B.txt", "x"));
}

}  // namespace
}  // namespace qubra
