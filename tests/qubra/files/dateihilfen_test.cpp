#include "qubra/files/dateihilfen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/files/paths.h"
#include "tests/qubra/files/meldungsprotokoll.h"
#include "tests/support/dateirechte.h"
#include "tests/support/kontozugriff.h"
#include "tests/support/testenv.h"

using namespace qubra;

namespace {

class Dateihilfen : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder per case, so that the cases also hold when run (or repeated) in one process.
    static int lauf = 0;
    dir = qubtest::makeTempDir("hilfen" + std::to_string(++lauf));
  }
  std::string read(const std::string& p) {
    return platform::files::readFile(p).value_or("<fehlt>");
  }
  qubtest::Meldungsprotokoll protokoll;
  std::string dir;
};

TEST_F(Dateihilfen, KopierenGibtDieCodes) {
  qubtest::writeFile(dir + "/quelle.bin", std::string("a\0b", 3));
  qubtest::writeFile(dir + "/ziel.bin", "alter Inhalt, laenger");
  EXPECT_EQ(DateiKopieren(dir + "/quelle.bin", dir + "/ziel.bin"), 1);
  EXPECT_EQ(read(dir + "/ziel.bin"), std::string("a\0b", 3));
  // Names are matched without case, on both sides.
  EXPECT_EQ(DateiKopieren(dir + "/QUELLE.BIN", dir + "/Ziel.Bin"), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/Ziel.Bin"));
  EXPECT_EQ(DateiKopieren(dir + "/fehlt.bin", dir + "/ziel.bin"), 200);
  EXPECT_EQ(DateiKopieren(dir, dir + "/ziel2.bin"), 200);  // a folder is no source file
  EXPECT_EQ(DateiKopieren(dir + "/quelle.bin", dir + "/kein/ordner/ziel.bin"), 2);
  EXPECT_TRUE(protokoll.meldungen().empty());
}

TEST_F(Dateihilfen, KopieBehaeltDieRechteDerQuelle) {
  qubtest::writeFile(dir + "/kern.exe", "#!/bin/sh\n");
  ::chmod((dir + "/kern.exe").c_str(), 0755);
  ASSERT_EQ(DateiKopieren(dir + "/kern.exe", dir + "/kopie.exe"), 1);
  struct stat st;
  ASSERT_EQ(::stat((dir + "/kopie.exe").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

// A copy over a file shared through its group (a project in a class folder) leaves the file's
// mode and group as they were, whatever the source's (a copy from the temp folder); the file is
// replaced whole.
TEST_F(Dateihilfen, EinErsetztesZielBehaeltSeineRechte) {
  const qubtest::Umaske umaske(022);
  qubtest::writeFile(dir + "/kopie.tmp", "neu");
  for (const mode_t quelle : {0600, 0644, 0755}) {
    SCOPED_TRACE(quelle);
    ::chmod((dir + "/kopie.tmp").c_str(), quelle);
    qubtest::writeFile(dir + "/Geteilt.prj", "alt");
    const qubtest::Rechte vorher = qubtest::gemeinsamMachen(dir + "/Geteilt.prj");
    ASSERT_EQ(DateiKopieren(dir + "/kopie.tmp", dir + "/geteilt.prj"), 1);
    EXPECT_EQ(read(dir + "/Geteilt.prj"), "neu");
    const qubtest::Rechte nachher = qubtest::rechteVon(dir + "/Geteilt.prj");
    EXPECT_EQ(nachher.modus, 0664u);
    EXPECT_EQ(nachher.gruppe, vorher.gruppe);
    EXPECT_NE(nachher.inode, vorher.inode);
  }
}

// A copy for the program's own work may always be written again (as a save of the same name does)
// and removed, whatever the mode of its source (a project from a CD, the installation's files) or
// of a read-only file of its name that an older run left: it takes the source's mode with reading
// and writing for the user, and its content.
TEST_F(Dateihilfen, EineArbeitskopieIstImmerSchreibbar) {
  const struct {
    const char* was;
    mode_t quelle;
    mode_t vorhanden;  // 0: no file of the copy's name
    mode_t kopie;
  } faelle[] = {
      {"a project from a CD", 0444, 0, 0644},
      {"a program of a read-only installation", 0555, 0, 0755},
      {"a file only its owner may read", 0400, 0, 0600},
      {"over a read-only copy of an older run", 0644, 0444, 0644},
      {"a read-only file over a read-only copy", 0444, 0444, 0644},
  };
  const std::string quellen = dir + "/cd", kopien = dir + "/QUBTemp";
  ASSERT_TRUE(std::filesystem::create_directory(quellen));
  ASSERT_TRUE(std::filesystem::create_directory(kopien));
  const qubtest::AlsKonto konto({quellen, kopien});
  int n = 0;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string quelle = quellen + "/Versuch" + std::to_string(++n) + ".prj";
    const std::string kopie = kopien + "/versuch" + std::to_string(n) + ".tmp";
    qubtest::writeFile(quelle, "Projekt " + std::to_string(n));
    ASSERT_EQ(::chmod(quelle.c_str(), f.quelle), 0);
    if (f.vorhanden != 0) {
      qubtest::writeFile(kopie, "alt");
      ASSERT_EQ(::chmod(kopie.c_str(), f.vorhanden), 0);
    }
    ASSERT_EQ(ArbeitskopieAnlegen(quelle, kopie), 1);
    EXPECT_EQ(read(kopie), "Projekt " + std::to_string(n));
    EXPECT_EQ(qubtest::rechteVon(kopie).modus, f.kopie);
    // Written again as a save writes it: no box.
    EXPECT_EQ(ZieldateiAnlegen(kopie, true), 1);
  }
  EXPECT_TRUE(protokoll.meldungen().empty());
  EXPECT_EQ(ArbeitskopieAnlegen(quellen + "/fehlt.prj", kopien + "/fehlt.tmp"), 200);
  EXPECT_EQ(ArbeitskopieAnlegen(quellen + "/Versuch1.prj", dir + "/kein/ordner/x.tmp"), 2);
}

TEST_F(Dateihilfen, ZieldateiAnlegenFragtUndKuerzt) {
  const std::string p = dir + "/da.txt";
  qubtest::writeFile(p, "Inhalt");
  protokoll.antworten(false);
  EXPECT_EQ(ZieldateiAnlegen(p, false), 100);
  EXPECT_EQ(read(p), "Inhalt");
  ASSERT_EQ(protokoll.meldungen().size(), 1u);
  EXPECT_EQ(protokoll.meldungen()[0].text, "Datei existiert bereits. Überschreiben?");
  EXPECT_EQ(protokoll.meldungen()[0].art, Meldungsart::Frage);

  protokoll.antworten(true);
  EXPECT_EQ(ZieldateiAnlegen(p, false), 1);
  EXPECT_EQ(read(p), "");
  qubtest::writeFile(p, "x");
  EXPECT_EQ(ZieldateiAnlegen(p, true), 1);  // no question
  EXPECT_EQ(read(p), "");
  EXPECT_EQ(protokoll.meldungen().size(), 2u);

  EXPECT_EQ(ZieldateiAnlegen(dir + "/neu.txt", false), 1);  // new file: no question
  EXPECT_TRUE(std::filesystem::exists(dir + "/neu.txt"));
  EXPECT_EQ(protokoll.meldungen().size(), 2u);
}

// The name the user chose is the target: "da.txt" beside "Da.txt" is another file, which is not
// asked about and keeps its bytes; the copy for such a name lands on exactly that name.
TEST_F(Dateihilfen, EinZielInAndererSchreibungIstEineAndereDatei) {
  qubtest::writeFile(dir + "/Da.txt", "Inhalt");
  qubtest::writeFile(dir + "/quelle.bin", "neu");
  protokoll.antworten(true);  // taken only if the question comes
  EXPECT_EQ(ZieldateiPruefen(dir + "/da.txt", false), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/da.txt"));
  EXPECT_EQ(ZieldateiAnlegen(dir + "/DA.TXT", false), 1);
  EXPECT_TRUE(std::filesystem::exists(dir + "/DA.TXT"));
  EXPECT_EQ(
      DateiKopieren(dir + "/quelle.bin", dir + "/da.txt", platform::files::TargetName::AsWritten),
      1);
  EXPECT_EQ(read(dir + "/da.txt"), "neu");
  EXPECT_EQ(read(dir + "/Da.txt"), "Inhalt");
  EXPECT_TRUE(protokoll.meldungen().empty());
}

TEST_F(Dateihilfen, NichtSchreibbaresZielGibt101) {
  for (const std::string& p : {dir + "/fehlt/x.prj", dir}) {
    protokoll.leeren();
    EXPECT_EQ(ZieldateiAnlegen(p, true), 101) << p;
    ASSERT_EQ(protokoll.meldungen().size(), 1u);
    EXPECT_EQ(protokoll.meldungen()[0].text, "Datei ist schreibgeschützt");
    EXPECT_EQ(protokoll.meldungen()[0].art, Meldungsart::Fehler);
    EXPECT_EQ(ZieldateiPruefen(p, true), 101) << p;
  }
}

TEST_F(Dateihilfen, ZieldateiPruefenLaesstDenInhalt) {
  const std::string p = dir + "/da.txt";
  qubtest::writeFile(p, "Inhalt");
  protokoll.antworten(false);
  EXPECT_EQ(ZieldateiPruefen(p, false), 100);
  EXPECT_EQ(ZieldateiPruefen(p, true), 1);
  EXPECT_EQ(read(p), "Inhalt");
  EXPECT_EQ(ZieldateiPruefen(dir + "/neu.txt", false), 1);
  EXPECT_FALSE(std::filesystem::exists(dir + "/neu.txt"));
}

TEST_F(Dateihilfen, OhneAnzeigeWirdNichtsUeberschrieben) {
  const std::string p = dir + "/da.txt";
  qubtest::writeFile(p, "Inhalt");
  auto vorher = DateimeldungAnzeigeSetzen({});  // a program that installed nothing
  EXPECT_EQ(ZieldateiAnlegen(p, false), 100);
  DateimeldungAnzeigeSetzen(std::move(vorher));
  EXPECT_EQ(read(p), "Inhalt");
  EXPECT_TRUE(protokoll.meldungen().empty());
}

TEST_F(Dateihilfen, LeereDateiUndGroesse) {
  const std::string p = dir + "/leer.txt";
  EXPECT_EQ(DateigroesseErmitteln(p), -1);
  LeereDateiAnlegen(p);
  EXPECT_EQ(DateigroesseErmitteln(p), 0);
  qubtest::writeFile(p, "12345");
  LeereDateiAnlegen(dir + "/LEER.TXT");  // exists (case ignored): left alone
  EXPECT_EQ(DateigroesseErmitteln(dir + "/Leer.txt"), 5);
  EXPECT_FALSE(std::filesystem::exists(dir + "/LEER.TXT"));
}

TEST(Pfadteile, Tabelle) {
  struct Fall {
    const char* pfad;
    const char* verzeichnis;
    const char* name;
    const char* ohneErw;
    const char* erw;
    char laufwerk;
  };
  const Fall faelle[] = {
      {"c:\\a\\b.c.prj", "c:\\a", "b.c.prj", "b.c", ".prj", 'c'},
      {"d:\\projekte\\pendel.prj", "d:\\projekte", "pendel.prj", "pendel", ".prj", 'd'},
      {"datei.txt", "", "datei.txt", "datei", ".txt", 'c'},
      {"ohnepunkt", "", "ohnepunkt", "ohnepunkt", "ohnepunkt", 'c'},
      {".prj", "", ".prj", "", ".prj", 'c'},
      {"/home/u/bild.bmp", "/home/u", "bild.bmp", "bild", ".bmp", 'c'},
      {"a\\b/c", "a\\b", "c", "c", "a\\b/c", 'c'},
      {"x:", "", "x:", "x:", "x:", 'x'},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.pfad);
    EXPECT_EQ(VerzeichnisErmitteln(f.pfad), f.verzeichnis);
    EXPECT_EQ(DateinameErmitteln(f.pfad), f.name);
    EXPECT_EQ(DateinameOhneErweiterung(f.pfad), f.ohneErw);
    EXPECT_EQ(ErweiterungErmitteln(f.pfad), f.erw);
    EXPECT_EQ(LaufwerkErmitteln(f.pfad), f.laufwerk);
  }
}

// The proposal ends at the first "." of the file name; a folder's dot does not count.
TEST(Pfadteile, DateinameVorschlag) {
  const std::pair<const char*, const char*> faelle[] = {
      {"/k/kurs.neu/Versuch.prj", "/k/kurs.neu/Versuch.bmp"},
      {"c:\\kurs.neu\\a.b.prj", "c:\\kurs.neu\\a.bmp"},
      {"Versuch", "Versuch.bmp"},
      {"/k/kurs.neu/Versuch", "/k/kurs.neu/Versuch.bmp"},
      {"", "*.bmp"},
  };
  for (const auto& [pfad, vorschlag] : faelle)
    EXPECT_EQ(DateinameVorschlag(pfad, ".bmp"), vorschlag);
}

TEST_F(Dateihilfen, DateiSuchenFindetInUnterordnern) {
  std::filesystem::create_directories(dir + "/a/leer");
  std::filesystem::create_directories(dir + "/b/tief");
  std::filesystem::create_directories(dir + "/c");
  qubtest::writeFile(dir + "/b/tief/Bild.bmp", "1");
  qubtest::writeFile(dir + "/c/bild.bmp", "2");
  std::string pfad = dir + "/bild.bmp";
  ASSERT_TRUE(DateiSuchen(pfad));
  EXPECT_EQ(pfad, dir + "/b/tief/Bild.bmp");  // depth first, folders in name order

  std::string kurz = dir + "/bild.bmp";
  ASSERT_TRUE(DateiSuchen(kurz, 10));
  EXPECT_EQ(kurz, (dir + "/b/tief/Bild.bmp").substr(0, 10));

  std::string fehlt = dir + "/nirgends.bmp";
  EXPECT_FALSE(DateiSuchen(fehlt));
  EXPECT_EQ(fehlt, dir + "/nirgends.bmp");
}

TEST_F(Dateihilfen, DateiSuchenFolgtKeinerSchleife) {
  std::filesystem::create_directories(dir + "/a");
  std::filesystem::create_directory_symlink(dir, dir + "/a/zurueck");
  std::string pfad = dir + "/gibtsnicht.txt";
  EXPECT_FALSE(DateiSuchen(pfad));
}

}  // namespace
