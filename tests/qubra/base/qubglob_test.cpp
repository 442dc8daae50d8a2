#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/folderlock.h"
#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "tests/qubra/base/programstate.h"
#include "tests/support/dateigrenze.h"
#include "tests/support/kontozugriff.h"
#include "tests/support/lockholder.h"
#include "tests/support/testenv.h"

using namespace qubra;
using platform::files::readFile;

namespace {
// How many of the keys "P<process>_<key>" that the writers set to "1" the file lacks.
int FehlendeSchluessel(const std::string& ini, int prozesse, int schluessel) {
  int fehlend = 0;
  for (int p = 0; p < prozesse; ++p)
    for (int k = 0; k < schluessel; ++k)
      fehlend +=
          EinstellungLesen(ini, "P" + std::to_string(p) + "_" + std::to_string(k), "") != "1";
  return fehlend;
}
}  // namespace

TEST(Einstellungen, ReadRules) {
  const std::string ini = qubtest::makeTempDir("p") + "/QUBRA.INI";
  qubtest::writeFile(
      ini,
      "[QUBRA]\r\nfarbtiefe=8\r\nFarbtiefe=16=x\r\nNetz\r\nLetzte Datei1=/a b/c.prj\r\n"
      "Farbtiefe=24\r\nleer=\r\n");
  struct {
    const char* key;
    const char* dflt;
    const char* want;
  } cases[] = {
      {"Farbtiefe", "0", "16"},  // case-sensitive, value between the first and a second "="
      {"farbtiefe", "0", "8"},
      {"Netz", "0", "0"},  // a line without "=" holds no key
      {"Letzte Datei1", "N/A", "/a b/c.prj"},
      {"leer", "d", ""},
      {"fehlt", "N/A", "N/A"},
  };
  for (auto& c : cases) EXPECT_EQ(EinstellungLesen(ini, c.key, c.dflt), c.want) << c.key;
  EXPECT_EQ(EinstellungLesen(ini + ".missing", "Netz", "0"), "0");
  qubtest::writeFile(ini, "");
  EXPECT_EQ(EinstellungLesen(ini, "Netz", "0"), "0");
}

TEST(Einstellungen, WriteRules) {
  const std::string dir = qubtest::makeTempDir("w");
  const std::string ini = dir + "/QUBRA.INI";
  qubtest::writeFile(
      ini, "[QUBRA]\r\nFarbtiefe=8\r\nx=1\r\nFarbtiefe=24\r\nfarbtiefe=9\r\nfrei text\r\n");
  ASSERT_TRUE(EinstellungSchreiben(ini, "Farbtiefe", "16"));
  EXPECT_EQ(readFile(ini), "[QUBRA]\r\nFarbtiefe=16\r\nx=1\r\nfarbtiefe=9\r\nfrei text\r\n");
  ASSERT_TRUE(EinstellungSchreiben(ini, "Zu ladendes Projekt", "/home/ö/p.prj /WIRKON"));
  EXPECT_EQ(EinstellungLesen(ini, "Zu ladendes Projekt", ""), "/home/ö/p.prj /WIRKON");
  EXPECT_NE(readFile(ini)->find("/home/\xF6/p.prj"), std::string::npos);  // CP1252 on disk

  const std::string neu = dir + "/neu.ini";
  ASSERT_TRUE(EinstellungSchreiben(neu, "Netz", "1"));
  EXPECT_EQ(readFile(neu), "[QUBRA]\r\nNetz=1\r\n");
  qubtest::writeFile(dir + "/leer.ini", "");
  ASSERT_TRUE(EinstellungSchreiben(dir + "/leer.ini", "Netz", "0"));
  EXPECT_EQ(readFile(dir + "/leer.ini"), "Netz=0\r\n");
}

TEST(Einstellungen, LineBreaksNeverMakeASecondLine) {
  const std::string ini = qubtest::makeTempDir("z") + "/QUBRA.INI";
  const std::string vorher = "[QUBRA]\r\nNetz=0\r\n";
  qubtest::writeFile(ini, vorher);
  const struct {
    const char* key;
    const char* value;
  } cases[] = {
      {"Zu ladendes Projekt", "x.prj\nNetz=1"},
      {"Letzte Datei1", "x.prj\r\nNetz=1"},
      {"Letzte Datei2", "x.prj\rNetz=1"},
      {"Letzte\nNetz", "1"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(EinstellungSchreiben(ini, c.key, c.value)) << c.value;
    EXPECT_EQ(readFile(ini), vorher) << c.value;
  }
  EXPECT_EQ(EinstellungLesen(ini, "Netz", ""), "0");
}

TEST(Einstellungen, ProjectPathWithALineBreakIsRefused) {
  namespace ui = platform::ui;
  ui::Script::activate();
  ui::Script::clear();
  EXPECT_TRUE(ProjektpfadZulaessig("/home/ö/p.prj"));
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_FALSE(ProjektpfadZulaessig("x.prj\nNetz=1"));
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text,
            "Der Projektpfad \"x.prj Netz=1\" enthält einen Zeilenumbruch. Das Projekt kann nicht "
            "geöffnet werden.");
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  ui::Script::clear();
}

TEST(Einstellungen, NetworkModeWritesNothing) {
  Programmverzeichnis = qubtest::makeTempDir("prog");
  qubtest::writeFile(Programmverzeichnis + "/QUBRA.ini", "[QUBRA]\r\nNetz=1\r\n");
  Netzversion = true;
  EXPECT_TRUE(EinstellungSpeichern("Letzter_Aufruf", "12.12.2026"));
  EXPECT_EQ(readFile(Programmverzeichnis + "/QUBRA.ini"), "[QUBRA]\r\nNetz=1\r\n");
  Netzversion = false;
  EXPECT_TRUE(EinstellungSpeichern("Letzter_Aufruf", "12.12.2026"));
  EXPECT_EQ(Einstellung("Letzter_Aufruf", ""), "12.12.2026");  // same file despite the case
}

// Programs that write the file at the same time (second starts rewriting "TempDir" while one of
// them hands its project over) keep every key that another one wrote.
TEST(Einstellungen, WritersAtTheSameTimeLoseNoKey) {
  constexpr int kProzesse = 4;
  constexpr int kSchluessel = 25;
  const std::string ini = qubtest::makeTempDir("gleichzeitig") + "/QUBRA.INI";
  qubtest::writeFile(ini, "[QUBRA]\r\nNetz=0\r\n");
  ASSERT_NO_FATAL_FAILURE(qubtest::inProcesses(kProzesse, [&](int p) {
    for (int k = 0; k < kSchluessel; ++k)
      if (!EinstellungSchreiben(ini, "TempDir", "/t" + std::to_string(p)) ||
          !EinstellungSchreiben(ini, "P" + std::to_string(p) + "_" + std::to_string(k), "1"))
        return false;
    return true;
  }));
  EXPECT_EQ(FehlendeSchluessel(ini, kProzesse, kSchluessel), 0);
  EXPECT_EQ(EinstellungLesen(ini, "Netz", ""), "0");
}

// Another account that may only read the program folder holds whatever it can open there (the
// folder, the settings file, the lock of the writers if it could open that at all) while four
// programs write their keys: none of them waits for it, and no key is lost.
TEST(Einstellungen, AnotherAccountHoldingWhatItCanHoldsUpNoWriterAndLosesNoKey) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts as another account";
  constexpr int kProzesse = 4;
  constexpr int kSchluessel = 6;
  qubtest::PassableFolder durchgang;
  const std::string ordner = durchgang.path() + "/prog";
  ASSERT_EQ(::mkdir(ordner.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(ordner.c_str(), 0755), 0);
  const std::string ini = ordner + "/QUBRA.INI";
  qubtest::writeFile(ini, "[QUBRA]\r\nNetz=0\r\n");
  ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
  // A first write leaves whatever the writers keep in the folder, for the other one to try.
  ASSERT_TRUE(EinstellungSchreiben(ini, "TempDir", "/t"));
  qubtest::LockHolder fremd(ordner, qubtest::kOtherAccount, qubtest::kOtherAccount);
  ASSERT_TRUE(fremd.holds(ordner));
  ASSERT_TRUE(fremd.holds(ini));
  ASSERT_NO_FATAL_FAILURE(qubtest::inProcesses(kProzesse, [&](int p) {
    bool ok = true;
    for (int k = 0; k < kSchluessel; ++k) {
      const auto vorher = std::chrono::steady_clock::now();
      ok = EinstellungSchreiben(ini, "P" + std::to_string(p) + "_" + std::to_string(k), "1") && ok;
      // A write waits only for the other writers, never for as long as a lock's patience.
      ok = ok && std::chrono::steady_clock::now() - vorher < platform::files::kFolderLockPatience;
    }
    return ok;
  }));
  EXPECT_EQ(FehlendeSchluessel(ini, kProzesse, kSchluessel), 0);
  EXPECT_EQ(EinstellungLesen(ini, "TempDir", ""), "/t");
}

// A class's program folder whose settings root or the folder's owner wrote once before the folder
// was given to the class's group (the writers' lock then is theirs alone): four programs of a
// teacher of the class writing at once keep every key.
TEST(Einstellungen, TeachersOfAFolderGivenToTheirClassAfterItsFirstWriteLoseNoKey) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts as other accounts";
  constexpr uid_t kLehrer = qubtest::kOtherAccount, kBesitzer = qubtest::kOtherAccount - 1;
  constexpr gid_t kKurs = 3000;
  constexpr int kProzesse = 4;
  constexpr int kSchluessel = 6;
  const struct {
    const char* was;
    uid_t erster;  // owns the folder and writes first
  } faelle[] = {{"root", 0}, {"the folder's owner", kBesitzer}};
  qubtest::PassableFolder durchgang;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string ordner = durchgang.path() + "/" + std::to_string(f.erster);
    const std::string ini = ordner + "/QUBRA.INI";
    ASSERT_EQ(::mkdir(ordner.c_str(), 0755), 0);
    ASSERT_EQ(::chown(ordner.c_str(), f.erster, f.erster), 0);
    ASSERT_EQ(::chmod(ordner.c_str(), 0755), 0);
    ASSERT_NO_FATAL_FAILURE(qubtest::inProcesses(1, [&](int) {
      return ::setgroups(0, nullptr) == 0 && ::setresgid(f.erster, f.erster, f.erster) == 0 &&
             ::setresuid(f.erster, f.erster, f.erster) == 0 &&
             EinstellungSchreiben(ini, "TempDir", "/t");
    }));
    ASSERT_EQ(::chown(ordner.c_str(), f.erster, kKurs), 0);
    ASSERT_EQ(::chmod(ordner.c_str(), 02775), 0);
    ASSERT_NO_FATAL_FAILURE(qubtest::inProcesses(kProzesse, [&](int p) {
      const gid_t kurs = kKurs;
      if (::setgroups(1, &kurs) != 0 || ::setresgid(kLehrer, kLehrer, kLehrer) != 0 ||
          ::setresuid(kLehrer, kLehrer, kLehrer) != 0)
        return false;
      for (int k = 0; k < kSchluessel; ++k)
        if (!EinstellungSchreiben(ini, "P" + std::to_string(p) + "_" + std::to_string(k), "1"))
          return false;
      return true;
    }));
    EXPECT_EQ(FehlendeSchluessel(ini, kProzesse, kSchluessel), 0);
    EXPECT_EQ(EinstellungLesen(ini, "TempDir", ""), "/t");
  }
}

// A program folder that may not be written: the file is read, a write fails and leaves it as it
// was.
TEST(Einstellungen, AReadOnlyFolderIsReadAndRefusesWrites) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  const std::string dir = qubtest::makeTempDir("nurlesen");
  const std::string ini = dir + "/QUBRA.INI";
  qubtest::writeFile(ini, "[QUBRA]\r\nNetz=0\r\n");
  ::chmod(dir.c_str(), 0555);
  EXPECT_EQ(EinstellungLesen(ini, "Netz", ""), "0");
  EXPECT_FALSE(EinstellungSchreiben(ini, "TempDir", "/t"));
  ::chmod(dir.c_str(), 0755);
  EXPECT_EQ(readFile(ini), "[QUBRA]\r\nNetz=0\r\n");
}

// The key is freed only while it still holds the hand-over that was done, never over a later one.
TEST(Einstellungen, SpeichernFallsWritesOnlyOverTheExpectedValue) {
  const struct {
    const char* vorher;
    const char* nachher;
  } faelle[] = {
      {"[QUBRA]\r\nZu ladendes Projekt=/a.prj\r\n", "[QUBRA]\r\nZu ladendes Projekt=N/A\r\n"},
      {"[QUBRA]\r\nZu ladendes Projekt=/b.prj\r\n", "[QUBRA]\r\nZu ladendes Projekt=/b.prj\r\n"},
      {"[QUBRA]\r\nNetz=0\r\n", "[QUBRA]\r\nNetz=0\r\n"},
  };
  Programmverzeichnis = qubtest::makeTempDir("falls");
  Netzversion = false;
  for (const auto& f : faelle) {
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", f.vorher);
    EXPECT_TRUE(EinstellungSpeichernFalls("Zu ladendes Projekt", "/a.prj", "N/A")) << f.vorher;
    EXPECT_EQ(readFile(Programmverzeichnis + "/QUBRA.INI"), f.nachher) << f.vorher;
  }
}

// A swap says whether the key held the expected value: only then is the new one written.
TEST(Einstellungen, TauschenSaysWhetherTheKeyHeldTheValue) {
  namespace ui = platform::ui;
  ui::Script::activate();
  ui::Script::clear();
  const struct {
    const char* name;
    const char* vorher;
    bool netz;
    Einstellungstausch ergebnis;
    const char* nachher;
  } faelle[] = {
      {"held", "[QUBRA]\r\nZu ladendes Projekt=/a.prj\r\nNetz=0\r\n", false,
       Einstellungstausch::Getauscht, "[QUBRA]\r\nZu ladendes Projekt=N/A\r\nNetz=0\r\n"},
      {"another value", "[QUBRA]\r\nZu ladendes Projekt=/b.prj\r\n", false,
       Einstellungstausch::Anders, "[QUBRA]\r\nZu ladendes Projekt=/b.prj\r\n"},
      {"freed already", "[QUBRA]\r\nZu ladendes Projekt=N/A\r\n", false, Einstellungstausch::Anders,
       "[QUBRA]\r\nZu ladendes Projekt=N/A\r\n"},
      {"no key", "[QUBRA]\r\nNetz=0\r\n", false, Einstellungstausch::Anders,
       "[QUBRA]\r\nNetz=0\r\n"},
      {"network mode", "[QUBRA]\r\nZu ladendes Projekt=/a.prj\r\n", true,
       Einstellungstausch::Anders, "[QUBRA]\r\nZu ladendes Projekt=/a.prj\r\n"},
  };
  Programmverzeichnis = qubtest::makeTempDir("tauschen");
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", f.vorher);
    Netzversion = f.netz;
    EXPECT_EQ(EinstellungTauschen("Zu ladendes Projekt", "/a.prj", "N/A"), f.ergebnis);
    EXPECT_EQ(readFile(Programmverzeichnis + "/QUBRA.INI"), f.nachher);
  }
  Netzversion = false;
  // A file that cannot be written is no swap, and is reported.
  const std::string gehalten = "[QUBRA]\r\nZu ladendes Projekt=/a.prj\r\n";
  qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", gehalten);
  EXPECT_EQ(qubtest::MitDateigrenze(8,
                                    [] {
                                      return static_cast<int>(EinstellungTauschen(
                                          "Zu ladendes Projekt", "/a.prj", "N/A"));
                                    }),
            static_cast<int>(Einstellungstausch::Fehler));
  EXPECT_EQ(readFile(Programmverzeichnis + "/QUBRA.INI"), gehalten);
  EXPECT_EQ(ui::Script::boxes().size(), 1u);
  ui::Script::clear();
}

// A take gives the value it freed; a key without one (free, missing) is left as it is, and in
// network mode the value is only read.
TEST(Einstellungen, NehmenGivesTheValueItFreed) {
  const struct {
    const char* name;
    const char* vorher;
    bool netz;
    const char* wert;
    const char* nachher;
  } faelle[] = {
      {"a value", "[QUBRA]\r\nZu ladendes Projekt=/a.prj /WIRKON\r\nNetz=0\r\n", false,
       "/a.prj /WIRKON", "[QUBRA]\r\nZu ladendes Projekt=N/A\r\nNetz=0\r\n"},
      {"the first of two lines",
       "[QUBRA]\r\nZu ladendes Projekt=/a.prj\r\nZu ladendes Projekt=/b.prj\r\n", false, "/a.prj",
       "[QUBRA]\r\nZu ladendes Projekt=N/A\r\n"},
      {"free", "[QUBRA]\r\nZu ladendes Projekt=N/A\r\n", false, "N/A",
       "[QUBRA]\r\nZu ladendes Projekt=N/A\r\n"},
      {"no key", "[QUBRA]\r\nNetz=0\r\n", false, "N/A", "[QUBRA]\r\nNetz=0\r\n"},
      {"network mode", "[QUBRA]\r\nNetz=1\r\nZu ladendes Projekt=/a.prj\r\n", true, "/a.prj",
       "[QUBRA]\r\nNetz=1\r\nZu ladendes Projekt=/a.prj\r\n"},
  };
  Programmverzeichnis = qubtest::makeTempDir("nehmen");
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", f.vorher);
    Netzversion = f.netz;
    EXPECT_EQ(EinstellungNehmen("Zu ladendes Projekt", "N/A"), f.wert);
    EXPECT_EQ(readFile(Programmverzeichnis + "/QUBRA.INI"), f.nachher);
  }
  Netzversion = false;
  // A value that cannot be freed is not taken: it stays for the one that wrote it.
  namespace ui = platform::ui;
  ui::Script::activate();
  ui::Script::clear();
  const std::string gehalten = "[QUBRA]\r\nZu ladendes Projekt=/a.prj\r\n";
  qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", gehalten);
  std::string wert;
  qubtest::MitDateigrenze(8, [&] {
    wert = EinstellungNehmen("Zu ladendes Projekt", "N/A");
    return 0;
  });
  EXPECT_EQ(wert, "N/A");
  EXPECT_EQ(readFile(Programmverzeichnis + "/QUBRA.INI"), gehalten);
  ui::Script::clear();
}

// The program folder's owner hands over through the plain key; every other account of the folder
// through one that names it, whoever wrote the settings file last.
TEST(Einstellungen, UebergabeSchluesselNamesEveryAccountButTheFoldersOwner) {
  const std::string eigen = std::to_string(::geteuid());
  const struct {
    const char* name;
    std::optional<uid_t> besitzer;  // of the program folder; none: no such folder
    std::string schluessel;
  } faelle[] = {
      {"the user's folder", ::geteuid(), "Zu ladendes Projekt"},
      {"another account's folder", qubtest::kOtherAccount, "Zu ladendes Projekt " + eigen},
      {"no folder", std::nullopt, "Zu ladendes Projekt"},
  };
  int nummer = 0;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    if (f.besitzer && *f.besitzer != ::geteuid() && ::geteuid() != 0) continue;
    Programmverzeichnis = qubtest::makeTempDir("besitz" + std::to_string(++nummer));
    if (!f.besitzer) {
      ::rmdir(Programmverzeichnis.c_str());
    } else {
      // The settings file of the user's own writing changes nothing.
      qubtest::writeFile(Programmverzeichnis + "/QUBRA.INI", "[QUBRA]\r\n");
      ASSERT_EQ(::chown(Programmverzeichnis.c_str(), *f.besitzer, ::getegid()), 0);
    }
    EXPECT_EQ(UebergabeSchluessel(), f.schluessel);
  }
}

TEST(Qubglob, BezeichnerNormieren) {
  EXPECT_EQ(BezeichnerNormieren("höhe%"), "hoehe ");
  EXPECT_EQ(BezeichnerNormieren("Ärger"), "aerger");
  EXPECT_EQ(BezeichnerNormieren("'Größe $' ü$"), "'Größe $' ue ");
}

TEST(Qubglob, DeletingTempFiles) {
  Tempverzeichnis = qubtest::makeTempDir("QUBTemp");
  PfadeSetzen();
  qubtest::writeFile(Tempverzeichnis + "/VALUES", "x");
  qubtest::writeFile(Tempverzeichnis + "/.wkn", "x");
  qubtest::makeTempDir("QUBTemp/sub");
  qubtest::makeTempDir(std::string("QUBTemp/") + kProjektkopieordner);
  qubtest::writeFile(Tempverzeichnis + "/" + kProjektkopieordner + "/Versuch.tmp", "x");
  DateiLoeschen(PfadValues);  // found without regard to case
  EXPECT_FALSE(platform::files::existsIgnoreCase(PfadValues));
  DateiLoeschen(PfadValues);  // missing: silent
  qubtest::writeFile(PfadTempPkp, "p");
  TempverzeichnisLeeren();
  EXPECT_FALSE(platform::files::existsIgnoreCase(PfadTempPkp));
  // A name with a leading dot is no hidden file: the diagram kept without a project goes too.
  EXPECT_FALSE(platform::files::existsIgnoreCase(Tempverzeichnis + "/.wkn"));
  EXPECT_TRUE(platform::files::existsIgnoreCase(Tempverzeichnis + "/sub"));
  // The folder of project copies goes with its files.
  EXPECT_FALSE(platform::files::existsIgnoreCase(Tempverzeichnis + "/" + kProjektkopieordner));
}

// Only a file's one name empties it: another hard link and a link's target keep their content,
// while a file held open elsewhere is emptied as before it goes.
TEST(Qubglob, DeletingLeavesWhatOtherNamesReach) {
  struct Fall {
    const char* was;
    // Makes the name to delete from the file outside the temp folder.
    int (*anlegen)(const char* draussen, const char* name);
  };
  const Fall faelle[] = {
      {"a hard link", [](const char* d, const char* n) { return ::link(d, n); }},
      {"a symbolic link", [](const char* d, const char* n) { return ::symlink(d, n); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const std::string draussen = qubtest::makeTempDir("draussen") + "/daten.txt";
    const std::string name = qubtest::makeTempDir("QUBTemp") + "/values";
    qubtest::writeFile(draussen, "1;2;3");
    ASSERT_EQ(f.anlegen(draussen.c_str(), name.c_str()), 0);
    DateiLoeschen(name);
    struct stat st;
    EXPECT_NE(::lstat(name.c_str(), &st), 0);
    EXPECT_EQ(readFile(draussen), "1;2;3");
  }
  const std::string einzeln = qubtest::makeTempDir("QUBTemp") + "/values";
  qubtest::writeFile(einzeln, "1;2;3");
  const int fd = ::open(einzeln.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  DateiLoeschen(einzeln);
  struct stat st;
  EXPECT_EQ(::fstat(fd, &st), 0);
  EXPECT_EQ(st.st_size, 0);
  EXPECT_EQ(st.st_nlink, 0u);
  ::close(fd);
}

// The program's own files whose mode refuses writing (a copy of a file from a CD that an older
// run left, a program, a file nobody may read) go as the others do, one by one and when the temp
// folder is emptied, the folder of project copies with them; of a file with a second name only
// the temp folder's name goes.
TEST(Qubglob, TheProgramsReadOnlyFilesAreDeletedToo) {
  const std::string ordner[] = {qubtest::makeTempDir("einzeln/QUBTemp"),
                                qubtest::makeTempDir("geleert/QUBTemp")};
  const std::string draussen = qubtest::makeTempDir("draussen");
  const qubtest::AlsKonto konto({ordner[0], ordner[1], draussen});
  const struct {
    const char* name;
    mode_t modus;
  } dateien[] = {
      {"values", 0444},
      {"qubmess.dll", 0555},
      {"bild1.tmp", 0},
      {"projektkopie/Versuch.tmp", 0444},
      {"projektkopie/Zweitname.tmp", 0444},
  };
  for (const std::string& temp : ordner) {
    const bool einzeln = temp == ordner[0];
    SCOPED_TRACE(einzeln ? "DateiLoeschen" : "TempverzeichnisLeeren");
    Tempverzeichnis = temp;
    PfadeSetzen();
    const std::string zweitname = draussen + "/Zweitname" + (einzeln ? "1" : "2") + ".prj";
    qubtest::writeFile(zweitname, "bleibt");
    ASSERT_EQ(::mkdir((temp + "/" + kProjektkopieordner).c_str(), 0755), 0);
    for (const auto& d : dateien) {
      const std::string pfad = temp + "/" + d.name;
      if (std::string(d.name).find("Zweitname") != std::string::npos)
        ASSERT_EQ(::link(zweitname.c_str(), pfad.c_str()), 0);
      else
        qubtest::writeFile(pfad, "x");
      ASSERT_EQ(::chmod(pfad.c_str(), d.modus), 0);
    }
    if (einzeln) {
      for (const auto& d : dateien) DateiLoeschen(temp + "/" + d.name);
      ::rmdir((temp + "/" + kProjektkopieordner).c_str());
    } else {
      TempverzeichnisLeeren();
    }
    std::string geblieben;
    for (const auto& e : std::filesystem::recursive_directory_iterator(temp))
      geblieben += e.path().string().substr(temp.size()) + " ";
    EXPECT_EQ(geblieben, "");
    EXPECT_EQ(readFile(zweitname), "bleibt");
  }
}

TEST(Qubglob, StartwerteSindZahlen) {
  Tempverzeichnis = qubtest::makeTempDir("t2");
  PfadeSetzen();
  EXPECT_TRUE(StartwerteSindZahlen());  // no var.dat
  auto zeile = [](const std::string& wert) { return std::string(160, ' ') + wert + "\r\n"; };
  qubtest::writeFile(PfadVarDat, zeile("  1.5") + "   \r\n" + zeile(""));
  EXPECT_TRUE(StartwerteSindZahlen());
  qubtest::writeFile(PfadVarDat, zeile("2*k"));
  EXPECT_FALSE(StartwerteSindZahlen());
}

TEST(Qubglob, BereichsgrenzenSuchen) {
  Tempverzeichnis = qubtest::makeTempDir("t3");
  PfadeSetzen();
  auto col = [](std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
  };
  auto zeile = [&](const char* name, const char* bezug, const char* lo, const char* hi,
                   const char* text) {
    return col(name, 20) + col(bezug, 20) + col(lo, 20) + col(hi, 20) + text + "\r\n";
  };
  qubtest::writeFile(PfadTempDwk,
                     zeile("Variable", "", "", "", "") + zeile("x", "", "0", "10", "Ort x") +
                         zeile("v = 2*x", "", "5", "5", "Tempo") + zeile("y", "X", "-3", "3", "") +
                         zeile("z", "keiner", "0", "1", ""));
  struct {
    const char* name;
    bool found;
    int nummer;
    double lo, hi;
  } cases[] = {
      {"x", true, 1, 0, 10},  {"V", true, 2, -1, 1},  // equal limits become -1 and +1
      {"y", true, 3, 0, 10},  {"z", true, 4, -1, 1},  // reference without a match
      {"w", false, 0, -1, 1}, {"", true, 0, -1, 1},  {"[ konstant ]", true, 0, -1, 1},
  };
  // The same answers with the files read at every call and read once for a run of look-ups.
  for (const bool festgehalten : {false, true}) {
    SCOPED_TRACE(festgehalten);
    std::optional<TBereichsdateienFesthalten> halten;
    if (festgehalten) halten.emplace();
    for (auto& c : cases) {
      const auto f = BereichsgrenzenSuchen(c.name, 20);
      EXPECT_EQ(f.gefunden, c.found) << c.name;
      EXPECT_EQ(f.nummer, c.nummer) << c.name;
      EXPECT_EQ(f.unten, c.lo) << c.name;
      EXPECT_EQ(f.oben, c.hi) << c.name;
    }
    // The label is read from the blank column before its field, untrimmed.
    EXPECT_EQ(BereichsgrenzenSuchen("x", 3).bezeichnung, " Or");
  }
}

// Held files stay as read until the outermost holder ends; then every look-up reads again,
// the stored graph data's line numbers included.
TEST(Qubglob, FestgehalteneBereichsdateienBisZumAeusserstenEnde) {
  Tempverzeichnis = qubtest::makeTempDir("t3b");
  PfadeSetzen();
  auto dwk = [](const char* oben) {
    std::string x = "x";
    x.resize(60, ' ');
    return std::string(20, ' ') + "\r\n" + x + oben + "\r\n";
  };
  qubtest::writeFile(PfadTempDwk, dwk("10"));
  std::optional<TBereichsdateienFesthalten> aussen;
  aussen.emplace();
  { const TBereichsdateienFesthalten innen; }
  qubtest::writeFile(PfadTempDwk, dwk("20"));
  qubtest::writeFile(PfadDatLst, "a\r\nb\r\nx\r\n");
  EXPECT_EQ(BereichsgrenzenSuchen("x", 20).oben, 10);
  EXPECT_EQ(BereichsgrenzenSuchen("x", 20).nummer, 1);
  aussen.reset();
  EXPECT_EQ(BereichsgrenzenSuchen("x", 20).oben, 20);
  EXPECT_EQ(BereichsgrenzenSuchen("x", 20).nummer, 2);
}
