/*
 * Checks how a project file is examined without loading it. ProjektInfoLesen sorts a path into
 * project, damaged, not a project or no file, and yields the version text, the remarks and, if
 * asked, the unpacked preview, all without a message box. The fixture points Tempverzeichnis at a
 * fresh folder, catches file messages through a hook and puts the old hook back afterwards. Test
 * projects are built with qubtest::Projektbau, previews are packed with StromPacken, and the last
 * tests split search words, match them against remarks and search a folder tree of projects.
 */
#include "qubra/project/projektinfo.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/folderlock.h"
#include "platform/files/paths.h"
#include "qubra/base/qubglob.h"
#include "qubra/files/dateimeldung.h"
#include "qubra/files/lzrw1.h"
#include "qubra/files/qubsave.h"
#include "qubra/project/projektsatz.h"
#include "tests/qubra/project/projektbau.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace e = einstellung;
namespace fs = std::filesystem;
using Ergebnis = TProjektinfoErgebnis;

// Encodes a solid red RGB888 image as BMP bytes in memory; the tests compare these bytes with the
// preview the reader unpacks.
std::string Bitmap(int breite, int hoehe) {
  QImage bild(breite, hoehe, QImage::Format_RGB888);
  bild.fill(Qt::red);
  QByteArray bytes;
  QBuffer puffer(&bytes);
  puffer.open(QIODevice::WriteOnly);
  bild.save(&puffer, "BMP");
  return bytes.toStdString();
}

// A project as the given version wrote it, at least as long as a real one.
std::string Projekt(double version, std::uint16_t build, const std::string& bemerkungen = "",
                    const std::string& vorschau = "") {
  qubtest::Projektbau b;
  b.version = version;
  b.build = build;
  b.bemerkungen = bemerkungen;
  b.vorschau = vorschau;
  // 255 here makes such a project no instant start from version 4.4 on, as the 4.93 row of the
  // next-but-one test shows.
  b.einstellungen.U8(e::Sofortstartmodus, 255);
  b.zusatz = 200;
  return b.bauen();
}

// Everything a folder holds, name by name.
std::map<std::string, std::string> Inhalt(const std::string& ordner) {
  // Lists only the folder's top level; an entry that cannot be read, such as a subfolder, maps to
  // "?". Comparing two snapshots shows any file added, removed or changed.
  std::map<std::string, std::string> m;
  for (const auto& d : fs::directory_iterator(ordner))
    m[d.path().filename().string()] = platform::files::readFile(d.path().string()).value_or("?");
  return m;
}

class Projektinfo : public ::testing::Test {
 protected:
  void SetUp() override {
    ordner = qubtest::makeTempDir("projekte");
    Tempverzeichnis = qubtest::makeTempDir("QUBTemp");
    // Each message text is collected here; every test of this fixture expects the list to stay
    // empty, so a reader that reports through the message path fails.
    vorher = DateimeldungAnzeigeSetzen([this](const Dateimeldung& m) {
      meldungen.push_back(m.text);
      return false;
    });
  }
  // Puts back the hook saved in SetUp, so later tests get the usual display.
  void TearDown() override { DateimeldungAnzeigeSetzen(vorher); }

  std::string Datei(const std::string& name, const std::string& bytes) {
    const std::string p = ordner + "/" + name;
    qubtest::writeFile(p, bytes);
    return p;
  }

  std::string ordner;
  std::vector<std::string> meldungen;
  DateimeldungZeigen vorher;
};

TEST_F(Projektinfo, TellsEachFileWhatItIsWithoutABox) {
  const std::string bild = Bitmap(200, 148);
  const std::string gepackt = StromPacken(bild, TCompressMode::Good);
  const std::string gut = Projekt(4.9, 11, "Ein Pendel.\r\nSchief", gepackt);
  ContainerSchreiber kern(typname::Kernprogramm, 0);
  kern.BlockSchreiben(std::string(2000, 'k'));
  // A copy of the good project whose remarks offset is then pointed 100 bytes past the end: the
  // reader must still call it a project and give empty remarks.
  std::string ortFalsch = gut;
  // The remarks' offset past the end of the file.
  Int32Nach(reinterpret_cast<std::uint8_t*>(ortFalsch.data()) + 44 + e::Bemerkungsposition,
            static_cast<std::int32_t>(gut.size() + 100));
  struct Fall {
    const char* name;
    std::string bytes;
    Ergebnis ergebnis;
    const char* versionstext;
    bool bemerkungenVorhanden;
    std::string bemerkungen;
    bool vorschau;
  };
  // Build 10 of 4.9 has no remarks, build 11 has them. One trailing byte makes a project damaged,
  // while a file cut to 1000 bytes, another container kind or foreign bytes are no project at all.
  // A preview that is not a packed stream gives no preview but keeps the remarks.
  const Fall faelle[] = {
      {"alt.prj", Projekt(4.9, 10), Ergebnis::Projekt, "QUBRA-Version: 4.90", false, "", false},
      {"neu.prj", gut, Ergebnis::Projekt, "QUBRA-Version: 4.90", true, "Ein Pendel.\r\nSchief",
       true},
      {"kaputt.prj", gut + "x", Ergebnis::Beschaedigt,
       "QUBRA-Version: Die Projekt-Datei ist beschädigt!", false, "", false},
      {"fall.prj", kern.Inhalt(), Ergebnis::KeinProjekt,
       "QUBRA-Version: Keine gültige Projekt-Datei!", false, "", false},
      {"kurz.prj", gut.substr(0, 1000), Ergebnis::KeinProjekt,
       "QUBRA-Version: Keine gültige Projekt-Datei!", false, "", false},
      {"fremd.prj", std::string(3000, 'Z'), Ergebnis::KeinProjekt,
       "QUBRA-Version: Keine gültige Projekt-Datei!", false, "", false},
      {"winzig.prj", "Qub", Ergebnis::KeinProjekt, "QUBRA-Version: Keine gültige Projekt-Datei!",
       false, "", false},
      {"ort.prj", ortFalsch, Ergebnis::Projekt, "QUBRA-Version: 4.90", true, "", false},
      {"ungepackt.prj", Projekt(4.9, 11, "B", "kein Bild"), Ergebnis::Projekt,
       "QUBRA-Version: 4.90", true, "B", false},
      // A newer version is examined without the box the reader shows when loading.
      {"neuer.prj", Projekt(5.5, 1, "Neu"), Ergebnis::Projekt, "QUBRA-Version: 5.50", true, "Neu",
       false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string p = Datei(f.name, f.bytes);
    const TProjektinfo info = ProjektInfoLesen(p, true);
    EXPECT_EQ(info.Ergebnis, f.ergebnis);
    EXPECT_EQ(ProjektinfoVersionstext(info), f.versionstext);
    EXPECT_EQ(info.BemerkungenVorhanden, f.bemerkungenVorhanden);
    EXPECT_EQ(info.Bemerkungen, f.bemerkungen);
    EXPECT_EQ(info.Vorschau.has_value(), f.vorschau);
    if (f.vorschau) {
      EXPECT_EQ(*info.Vorschau, bild);
    }
    // Without the flag no preview is unpacked, even for a file that has one.
    EXPECT_FALSE(ProjektInfoLesen(p, false).Vorschau.has_value());
  }
  EXPECT_EQ(ProjektInfoLesen(ordner + "/fehlt.prj", true).Ergebnis, Ergebnis::KeineDatei);
  // A folder instead of a file gives the text that asks for a file.
  EXPECT_EQ(ProjektinfoVersionstext(ProjektInfoLesen(ordner, true)),
            "QUBRA-Version: Bitte eine Datei auswählen!");
  EXPECT_TRUE(meldungen.empty()) << meldungen.front();
}

TEST_F(Projektinfo, TheKindAndLoadOrderCountFromVersion44) {
  struct Fall {
    double version;
    std::uint8_t modus, wirkon, was;
    bool sofortstart, wirkungsgefuege;
  };
  // Rows 4.4 and 4.3 share the same bytes: from 4.4 on modus 0 means instant start and wirkon 1
  // means with the effect structure; at 4.3 both are false. At 4.93, modus 255 gives no instant
  // start and modus 2 gives one. WasZuerstLaden is passed through as stored.
  const Fall faelle[] = {
      {4.4, 0, 1, 2, true, true},
      {4.93, 255, 1, 1, false, true},
      {4.93, 2, 0, 0, true, false},
      {4.3, 0, 1, 2, false, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.version);
    qubtest::Projektbau b;
    b.version = f.version;
    b.einstellungen.U8(e::Sofortstartmodus, f.modus);
    b.einstellungen.U8(e::MitWirkungsgefuege, f.wirkon);
    b.einstellungen.U8(e::WasZuerstLaden, f.was);
    b.zusatz = 200;
    const TProjektinfo info = ProjektInfoLesen(Datei("p.prj", b.bauen()), true);
    ASSERT_TRUE(info.Gueltig());
    EXPECT_EQ(info.Sofortstart(), f.sofortstart);
    EXPECT_EQ(info.Wirkungsgefuege(), f.wirkungsgefuege);
    EXPECT_EQ(info.WasZuerstLaden, f.was);
  }
}

// Examining a project changes neither it nor the temp folder, even where the project's name is
// that of a working file there.
TEST_F(Projektinfo, LeavesTheFileAndTheTempFolderAsTheyWere) {
  // Working files whose names equal the projects' base names, to catch a reader that unpacks into
  // the temp folder under the project's name.
  qubtest::writeFile(Tempverzeichnis + "/Bemerkungen.txt", "offene Bemerkungen");
  qubtest::writeFile(Tempverzeichnis + "/bild0.tmp", "Hintergrundbild");
  qubtest::writeFile(Tempverzeichnis + "/Wirkon.txt", "wartet");
  const auto temp = Inhalt(Tempverzeichnis);
  const std::string bytes =
      Projekt(4.93, 8, "Fremd", StromPacken(Bitmap(20, 10), TCompressMode::Good));
  for (const char* name : {"Bemerkungen.prj", "bild0.prj", "Wirkon.prj"}) {
    SCOPED_TRACE(name);
    const std::string p = Datei(name, bytes);
    // Read-only, so the mode check below also shows that the reader left the permissions as they
    // were.
    ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
    const auto projekte = Inhalt(ordner);
    const TProjektinfo info = ProjektInfoLesen(p, true);
    EXPECT_TRUE(info.Gueltig());
    EXPECT_EQ(info.Bemerkungen, "Fremd");
    EXPECT_TRUE(info.Vorschau.has_value());
    EXPECT_EQ(Inhalt(Tempverzeichnis), temp);
    EXPECT_EQ(Inhalt(ordner), projekte);
    struct stat st;
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
  }
}

// A Fast stream of `stuecke` chunks of 32768 zero bytes, stating their size: a few bytes each.
std::string Nullenstrom(std::uint32_t stuecke) {
  // The first 8 bytes of the packed chunk are cut off; the stream gets a new header below. A chunk
  // of zeros packs to a few bytes, which keeps a huge stream small.
  const std::string stueck = StromPacken(std::string(32768, '\0'), TCompressMode::Fast).substr(8);
  // Every chunk but the last is copied without its final 3 bytes; those 3 are added once at the
  // end.
  const std::string voll = stueck.substr(0, stueck.size() - 3);
  std::string strom(kKennungFast);
  // Writes the total size low byte first: 32768 chunks of 32768 bytes give 2^30 bytes, which still
  // fits in 32 bits.
  for (int i = 0; i < 4; ++i) strom.push_back(static_cast<char>((stuecke * 32768u) >> (8 * i)));
  for (std::uint32_t i = 0; i < stuecke; ++i) strom += voll;
  return strom + stueck.substr(voll.size());
}

// A preview is unpacked only as far as the largest preview (200 x 4000 pixels) goes: a stream of
// 1 GB (1.2 MB packed) and a bitmap whose header states more pixels give none, in a few MB.
TEST_F(Projektinfo, APreviewIsUnpackedWithinWhatThePreviewTakes) {
  // 200 x 4000 pixels at 3 bytes each is 2,400,000 pixel bytes, well under the 32 MB limit below.
  const std::string groesste = Bitmap(200, 4000);
  std::string hoch = Bitmap(200, 10);
  // Bytes 22 to 25 of a BMP hold its height, low byte first: A0 86 01 00 is 100000. Byte 25 is
  // already 0 from the height of 10.
  hoch[22] = static_cast<char>(0xA0);  // height 100000
  hoch[23] = static_cast<char>(0x86);
  hoch[24] = 0x01;
  struct Fall {
    const char* was;
    std::string gepackt;
    bool vorschau;
  };
  const Fall faelle[] = {
      {"the largest preview", StromPacken(groesste, TCompressMode::Good), true},
      {"a stream of 1 GB", Nullenstrom(32768), false},
      {"a bitmap stating 200 x 100000 pixels", StromPacken(hoch, TCompressMode::Good), false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string p = Datei("p.prj", Projekt(4.9, 11, "B", f.gepackt));
    // The child process runs the test again from the start instead of forking the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 32u << 20 is 32 MB of address space; the case passes only if the child exits with code 0, so
    // running out of memory or a wrong result fails it.
    EXPECT_EXIT(qubtest::runWithinAddressLimit(32u << 20,
                                               [&] {
                                                 const TProjektinfo info =
                                                     ProjektInfoLesen(p, true);
                                                 return info.Gueltig() && info.Bemerkungen == "B" &&
                                                        info.Vorschau.has_value() == f.vorschau;
                                               }),
                ::testing::ExitedWithCode(0), "");
    if (f.vorschau) {
      // Outside the limit, the largest preview must come back byte for byte.
      EXPECT_EQ(ProjektInfoLesen(p, true).Vorschau, groesste);
    }
  }
}

TEST(ProjektinfoSuche, WordsAreSplitAtBlanksInAsciiUpperCase) {
  struct Fall {
    const char* text;
    std::vector<std::string> woerter;
  };
  // Only ASCII letters are raised: ü stays lower case, Ö already is upper case. Runs of blanks
  // give no empty words, and an empty text gives no words.
  const Fall faelle[] = {
      {"wurf schief", {"WURF", "SCHIEF"}},
      {"  Wurf   ", {"WURF"}},
      {"", {}},
      {"über Öl", {"üBER", "ÖL"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(SuchwoerterTeilen(f.text), f.woerter);
  }
}

TEST(ProjektinfoSuche, EveryWordMustStandInSomeLine) {
  struct Fall {
    const char* bemerkungen;
    const char* suche;
    bool passt;
  };
  // Each word must be part of some line, in any case; the words of one search may stand in
  // different lines. Empty remarks match no word, and no words match any remarks.
  const Fall faelle[] = {
      {"Ein Schiefer\r\nWurf nach oben", "wurf schief", true},
      {"Wurf", "wurf schief", false},
      {"Schiefer Wurf", "WURF Schief", true},
      {"", "wurf", false},
      {"irgendwas", "", true},
      // A word is not found across a line break.
      {"Schie\nfer", "schief", false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.bemerkungen) + " / " + f.suche);
    EXPECT_EQ(BemerkungenPassen(f.bemerkungen, SuchwoerterTeilen(f.suche)), f.passt);
  }
}

class ProjektinfoBaum : public Projektinfo {
 protected:
  void SetUp() override {
    Projektinfo::SetUp();
    fs::create_directories(ordner + "/b/tief");
    fs::create_directories(ordner + "/a");
    // Wurf.prj has its two words in different lines and still matches; nurwurf.prj has only one of
    // them. alt.prj has no remarks, and kern.prj is no project at all.
    Datei("Wurf.prj", Projekt(4.93, 8, "Wurf\nschiefer Hang"));
    Datei("nurwurf.prj", Projekt(4.93, 8, "Wurf"));
    Datei("a/WURF2.PRV", Projekt(4.93, 8, "Schief\nwurf"));
    Datei("b/tief/w3.prj", Projekt(4.93, 8, "ein schiefer Wurf"));
    Datei("b/alt.prj", Projekt(4.9, 10));
    Datei("b/kern.prj", std::string(2000, 'k'));
    Datei("b/text.txt", "wurf schief");
    // A settings file's writers leave their lock in the folder: it is no file of the user's.
    { const platform::files::FolderLock sperre(ordner); }
    // A link back up would make the search run forever.
    fs::create_directory_symlink("..", ordner + "/b/zurueck");
  }
};

TEST_F(ProjektinfoBaum, FindsByMaskWordsAndSubfoldersSortedAndRelative) {
  using V = std::vector<std::string>;
  struct Fall {
    const char* name;
    const char* maske;
    V endungen;
    bool unter;
    const char* woerter;
    V erwartet;
  };
  // Results are relative paths sorted without regard to case, so Wurf.prj comes after
  // b/tief/w3.prj. Without words every file with a matching extension is listed, even one that is
  // no project. Masks and extensions ignore case, and with .* a flat search still lists no folder,
  // lock or text file.
  const Fall faelle[] = {
      {"Wörter, tief",
       "*",
       {".prj", ".prv"},
       true,
       "wurf schief",
       {"a/WURF2.PRV", "b/tief/w3.prj", "Wurf.prj"}},
      {"Wörter, flach", "*", {".prj", ".prv"}, false, "wurf schief", {"Wurf.prj"}},
      {"ohne Wörter jede Datei",
       "*",
       {".prj"},
       true,
       "",
       {"b/alt.prj", "b/kern.prj", "b/tief/w3.prj", "nurwurf.prj", "Wurf.prj"}},
      {"Maske ohne Rücksicht auf Groß/klein", "w*", {".prv"}, true, "", {"a/WURF2.PRV"}},
      {"alle Endungen", "*", {".*"}, false, "", {"nurwurf.prj", "Wurf.prj"}},
      {"nur Wurf", "*", {".prj"}, true, "wurf", {"b/tief/w3.prj", "nurwurf.prj", "Wurf.prj"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TProjektsuche s;
    s.Ordner = ordner;
    s.Maske = f.maske;
    s.Endungen = f.endungen;
    s.Unterordner = f.unter;
    s.Woerter = SuchwoerterTeilen(f.woerter);
    EXPECT_EQ(ProjekteSuchen(s), f.erwartet);
  }
  // Even kern.prj, which is no project, raises no message while searching.
  EXPECT_TRUE(meldungen.empty());
}

TEST_F(ProjektinfoBaum, EndsWhenTheCallerSaysSo) {
  int schritte = 0;
  TProjektsuche s;
  s.Ordner = ordner;
  s.Endungen = {".prj"};
  s.Unterordner = true;
  // The first call returns true and the second false; the search stops there with one project
  // found and the callback called exactly twice.
  s.Zwischendurch = [&] { return ++schritte < 2; };
  EXPECT_EQ(ProjekteSuchen(s).size(), 1u);
  EXPECT_EQ(schritte, 2);
}

}  // namespace
}  // namespace qubra
