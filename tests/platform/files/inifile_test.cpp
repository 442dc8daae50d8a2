/*
 * These tests check an INI file reader and writer. Sections and keys match regardless of case and
 * surrounding blanks, and a write changes only the line it concerns, keeping the file's line ends.
 * Keys that could not be found again are refused, and a failed write leaves the file as it was.
 * They also check that whole-text editing through load, save and update writes several changes at
 * once and loses no key when several processes write together. All tests use one scratch file.
 */
#include "platform/files/inifile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "tests/support/testenv.h"

namespace platform::files {
namespace {

std::string pfad() { return qubtest::scratchDir() + "/devices.ini"; }
// Yields "<fehlt>" when the file is missing, so a missing file differs from an empty one in
// comparisons.
std::string inhalt() { return readFile(pfad()).value_or("<fehlt>"); }

TEST(IniFile, KeysAndSectionsMatchWithoutCaseAndBlanks) {
  // The literal is split after \xFF because a hex escape would otherwise swallow the following
  // "b". The value keeps its blanks after "=" and before the line end, and the byte passes through
  // unchanged. Lines starting with ";" and lines without "=" are not keys.
  qubtest::writeFile(pfad(),
                     "; Kommentar=1\r\n[devices]\r\n  Multi Meter \t=  a\xFF"
                     "b \r\n"
                     ";x=1\r\nohne Gleich\r\n[Andere]\r\nmulti meter=c\r\n");
  IniFile ini(pfad());
  EXPECT_EQ(ini.readValue(" DEVICES ", "multi meter"),
            "  a\xFF"
            "b ");
  EXPECT_EQ(ini.readValue("Andere", "MULTI METER"), "c");
  EXPECT_FALSE(ini.readValue("Devices", ";x"));
  EXPECT_FALSE(ini.readValue("Devices", "fehlt"));
  EXPECT_FALSE(IniFile(qubtest::scratchDir() + "/keine.ini").readValue("Devices", "a"));
  // keys reports each name as written in the file, not as asked for.
  EXPECT_EQ(ini.keys("Devices"), std::vector<std::string>{"Multi Meter"});
}

TEST(IniFile, WritingKeepsEveryOtherLineByteForByte) {
  // Every case starts again from this text. The blank line and the unusual spacing of "roh" must
  // survive each write unchanged.
  const std::string vorher = "[Devices]\r\nA=1\r\n\r\n[Fremd]\r\n  roh = \"x\" \r\nB=2\r\n";
  struct Fall {
    const char* wozu;
    std::function<bool(IniFile&)> schritt;
    std::string nachher;
  } faelle[] = {
      {"replace",
       [](IniFile& i) {
         // " a " finds "A=1", and the whole line is rewritten using the trimmed name as given, so
         // "A" becomes "a".
         return i.writeValue("devices", " a ",
                             "\xE4\xFF"
                             "9");
       },
       "[Devices]\r\na=\xE4\xFF"
       "9\r\n\r\n[Fremd]\r\n  roh = \"x\" \r\nB=2\r\n"},
      {"append to section", [](IniFile& i) { return i.writeValue("Devices", "N", "v"); },
       "[Devices]\r\nA=1\r\nN=v\r\n\r\n[Fremd]\r\n  roh = \"x\" \r\nB=2\r\n"},
      {"new section", [](IniFile& i) { return i.writeValue("Neu", "k", ""); },
       vorher + "[Neu]\r\nk=\r\n"},
      {"delete", [](IniFile& i) { return i.deleteKey("DEVICES", "a"); },
       "[Devices]\r\n\r\n[Fremd]\r\n  roh = \"x\" \r\nB=2\r\n"},
      {"delete missing", [](IniFile& i) { return i.deleteKey("Devices", "B"); }, vorher},
  };
  for (const Fall& f : faelle) {
    qubtest::writeFile(pfad(), vorher);
    IniFile ini(pfad());
    EXPECT_TRUE(f.schritt(ini)) << f.wozu;
    // Comparing as hex shows exactly which byte differs, including CR.
    EXPECT_EQ(qubtest::hex(inhalt()), qubtest::hex(f.nachher)) << f.wozu;
  }
}

TEST(IniFile, NewFilesAndFilesWithoutALastLineEnd) {
  IniFile ini(pfad());
  ASSERT_TRUE(ini.writeValue("Devices", "a", "1"));
  // A new file is written with CRLF line ends. A file using bare LF gets LF for new lines, and its
  // missing last line end is added before appending.
  EXPECT_EQ(inhalt(), "[Devices]\r\na=1\r\n");
  qubtest::writeFile(pfad(), "[X]\nq=1");
  ASSERT_TRUE(ini.writeValue("X", "r", "2"));
  ASSERT_TRUE(ini.writeValue("Devices", "a", "1"));
  EXPECT_EQ(inhalt(), "[X]\nq=1\nr=2\n[Devices]\na=1\n");
}

TEST(IniFile, KeysThatCouldNotBeFoundAgainAreRefused) {
  IniFile ini(pfad());
  for (const char* key : {"", "  ", "a=b", "[a", " [a", ";a", "a\nb", "a\rb"}) {
    EXPECT_FALSE(IniFile::validKey(key)) << key;
    EXPECT_FALSE(ini.writeValue("Devices", key, "v")) << key;
  }
  EXPECT_FALSE(ini.writeValue("Devices", "a", "zwei\r\nZeilen"));
  // After all the refusals, no file was ever created.
  EXPECT_FALSE(existsIgnoreCase(pfad()));
  EXPECT_TRUE(IniFile::validKey("a]b ÄÖ"));
}

TEST(IniFile, AFolderThatIsNoneFails) {
  qubtest::writeFile(qubtest::scratchDir() + "/datei", "x");
  // The path runs through a regular file, so the write fails with an error message and reading
  // finds no keys.
  IniFile ini(qubtest::scratchDir() + "/datei/devices.ini");
  EXPECT_FALSE(ini.writeValue("Devices", "b", "2"));
  EXPECT_FALSE(ini.error().empty());
  EXPECT_TRUE(ini.keys("Devices").empty());
}

// No temporary file can be made beside a file whose name is near the length limit, for root too.
TEST(IniFile, AFailedWriteKeepsTheFile) {
  // A 250-character name leaves no room for a temporary name beside it, so writes that go through
  // a temporary file fail even for root.
  const std::string datei = qubtest::makeTempDir("lang") + "/" + std::string(250, 'd');
  qubtest::writeFile(datei, "[Devices]\r\na=1\r\n");
  IniFile ini(datei);
  EXPECT_FALSE(ini.writeValue("Devices", "b", "2"));
  EXPECT_FALSE(ini.error().empty());
  EXPECT_FALSE(ini.deleteKey("Devices", "a"));
  EXPECT_EQ(readFile(datei), "[Devices]\r\na=1\r\n");
}

TEST(IniFile, AnUnwritableFolderFailsAndKeepsTheFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  const std::string ordner = qubtest::makeTempDir("nurlesen");
  const std::string datei = ordner + "/devices.ini";
  qubtest::writeFile(datei, "[Devices]\r\na=1\r\n");
  // A read-only folder allows no temporary file, so both writing and deleting fail while the file
  // itself stays as it was.
  chmod(ordner.c_str(), 0555);
  IniFile ini(datei);
  EXPECT_FALSE(ini.writeValue("Devices", "b", "2"));
  EXPECT_FALSE(ini.error().empty());
  EXPECT_FALSE(ini.deleteKey("Devices", "a"));
  chmod(ordner.c_str(), 0755);
  EXPECT_EQ(readFile(datei), "[Devices]\r\na=1\r\n");
}

// Several changes go out in one write; a file that exists but cannot be read is a failure, unlike
// a missing one.
TEST(IniFile, LoadAndSaveWholeText) {
  IniFile fehlt(qubtest::scratchDir() + "/neu.ini");
  // Loading a missing file gives an empty text rather than a failure. The changes stay in memory
  // until save, "a" joins section "A", and the key "=" is refused.
  auto leer = fehlt.load();
  ASSERT_TRUE(leer);
  EXPECT_TRUE(leer->bytes().empty());
  ASSERT_TRUE(leer->writeValue("A", "x", "1"));
  ASSERT_TRUE(leer->writeValue("B", "y", "2"));
  ASSERT_TRUE(leer->writeValue("a", "z", "3"));
  EXPECT_FALSE(leer->writeValue("A", "=", "4"));
  EXPECT_FALSE(readFile(fehlt.path()));  // nothing written yet
  ASSERT_TRUE(fehlt.save(*leer));
  EXPECT_EQ(readFile(fehlt.path()), "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n");

  const std::string ordner = qubtest::makeTempDir("ordner.ini");
  // A folder under the INI name cannot be loaded, and save fails as well.
  IniFile kaputt(ordner);
  EXPECT_FALSE(kaputt.load());
  EXPECT_FALSE(kaputt.error().empty());
  EXPECT_FALSE(kaputt.save(*leer));
}

}  // namespace
// Processes that change one file at the same time, key by key or through a whole text, keep every
// key that the others wrote.
TEST(IniFile, WritersAtTheSameTimeLoseNoKey) {
  constexpr int kProzesse = 4;
  constexpr int kSchluessel = 30;
  const struct Fall {
    const char* wozu;
    std::function<bool(IniFile&, const std::string&)> schreiben;
  } faelle[] = {
      {"writeValue",
       [](IniFile& i, const std::string& k) { return i.writeValue("Devices", k, "1"); }},
      {"update",
       [](IniFile& i, const std::string& k) {
         return i.update([&](IniText& t) { return t.writeValue("Devices", k, "1"); });
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wozu);
    qubtest::writeFile(pfad(), "[Devices]\r\n");
    // Four processes each write 30 distinct keys ("p0k0" and so on). All 120 must remain, so no
    // writer may overwrite another's change with an older text.
    ASSERT_NO_FATAL_FAILURE(qubtest::inProcesses(kProzesse, [&](int p) {
      IniFile ini(pfad());
      for (int k = 0; k < kSchluessel; ++k)
        if (!f.schreiben(ini, "p" + std::to_string(p) + "k" + std::to_string(k))) return false;
      return true;
    }));
    EXPECT_EQ(IniFile(pfad()).keys("Devices").size(), std::size_t{kProzesse * kSchluessel});
  }
}

// update reads the file as it is now, not as the caller read it before; a file that exists but
// cannot be read is left alone.
TEST(IniFile, UpdateKeepsWhatOthersWroteAndRefusesAnUnreadableFile) {
  qubtest::writeFile(pfad(), "[Devices]\r\na=1\r\n");
  IniFile ini(pfad());
  ASSERT_TRUE(ini.load());
  qubtest::writeFile(pfad(), "[Devices]\r\na=1\r\nfremd=2\r\n");
  // update rereads the file, so "fremd", written after load, is kept.
  ASSERT_TRUE(ini.update([](IniText& t) { return t.writeValue("Devices", "b", "3"); }));
  EXPECT_EQ(inhalt(), "[Devices]\r\na=1\r\nfremd=2\r\nb=3\r\n");
  // Nothing to change: nothing written, not even a file that is missing.
  IniFile neu(qubtest::scratchDir() + "/neu.ini");
  // A callback returning false means nothing changed, so even a missing file is not created.
  EXPECT_TRUE(neu.update([](IniText&) { return false; }));
  EXPECT_FALSE(existsIgnoreCase(neu.path()));

  IniFile kaputt(qubtest::makeTempDir("ordner.ini"));
  bool gerufen = false;
  // An unreadable file fails before the callback is ever called.
  EXPECT_FALSE(kaputt.update([&](IniText&) { return gerufen = true; }));
  EXPECT_FALSE(gerufen);
  EXPECT_FALSE(kaputt.error().empty());
}

}  // namespace platform::files
