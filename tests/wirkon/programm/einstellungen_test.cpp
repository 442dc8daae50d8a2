#include "wirkon/programm/einstellungen.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/files/paths.h"
#include "platform/files/registry.h"
#include "tests/support/lockholder.h"
#include "tests/support/testenv.h"

namespace wirkon::programm {
namespace {

namespace files = platform::files;

std::string Ordner() { return qubtest::scratchDir() + "/prog"; }
std::string Ini(const std::string& name = "wirkon.ini") { return Ordner() + "/" + name; }
std::string Windows() { return std::getenv("QUBRA_WINDIR"); }

struct Start {
  TEinstellungen e;
  files::Registry reg;
  Leseergebnis ergebnis = Leseergebnis::Gelesen;
  Start() {
    std::filesystem::create_directories(Ordner());
    IniNameLesen(e, reg);
    ergebnis = EinstellungenLesen(e, Ordner());
  }
};

TEST(Einstellungen, FirstStartCreatesTheKeyAndReadsDefaults) {
  Start s;
  EXPECT_EQ(s.ergebnis, Leseergebnis::Fehlt);
  EXPECT_EQ(files::readFile(Windows() + "/registry"), "[Software\\Wirkon]\n.ini=wirkon.ini\n");
  EXPECT_EQ(s.e.IniDateiname, "wirkon.ini");
  // The exchange folder meets qubra's temp folder.
  EXPECT_EQ(s.e.Austauschordner, Windows() + "/QUBTemp/");
  EXPECT_TRUE(s.e.InfoZeigen);
  EXPECT_TRUE(s.e.StillerImport);
  EXPECT_TRUE(s.e.Qubra99Bevorzugen);
  EXPECT_TRUE(s.e.Konstanten.empty());
  EXPECT_TRUE(s.e.StandardSchlagwoerter.empty());
  for (const std::string& pfad : s.e.ZuletztGeoeffnet) EXPECT_TRUE(pfad.empty());
}

// Without a home the exchange folder is qubra's private fallback, never a fixed shared path.
TEST(Einstellungen, WithoutAHomeTheExchangeFolderIsPrivate) {
  const std::string lauf = std::getenv("XDG_RUNTIME_DIR");  // a private one
  ::unsetenv("HOME");
  ::unsetenv("QUBRA_WINDIR");
  EXPECT_EQ(StandardAustauschordner(), lauf + "/qubra/QUBTemp/");
  struct stat st {};
  ASSERT_EQ(::lstat((lauf + "/qubra/QUBTemp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
}

// The exchange folder in use: QUBTemp of another user in the Windows folder, stored as the
// default, any folder of another user, and any folder whose path another user could change give
// way to qubra's private choice. A link from a safe place counts where it leads now.
TEST(Einstellungen, AnExchangeFolderOfAnotherUserIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to plant folders of another user";
  namespace fs = std::filesystem;
  const std::string qubtemp = Windows() + "/QUBTemp";
  fs::create_directories(Windows());
  ASSERT_EQ(::mkdir(qubtemp.c_str(), 0777), 0);
  ASSERT_EQ(::chown(qubtemp.c_str(), 65534, 65534), 0);
  const std::string fremd = qubtest::makeTempDir("fremd");
  ASSERT_EQ(::chmod(fremd.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((fremd + "/innen").c_str(), 0700), 0);
  const std::string eigen = qubtest::makeTempDir("eigen") + "/";
  const std::string ziel = qubtest::makeTempDir("ziel");
  fs::create_directory_symlink(fremd + "/innen", eigen + "hinein");
  fs::create_directory_symlink(ziel, eigen + "zumziel");
  fs::create_directory_symlink(ziel, fremd + "/zumziel");
  ASSERT_EQ(::chown(fremd.c_str(), 65534, 65534), 0);
  const std::string privat = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/qubra/QUBTemp/";
  struct Fall {
    std::string eingestellt, genutzt;
  } faelle[] = {{qubtemp + "/", privat},
                {qubtemp, privat},
                {Windows() + "/qubtemp/", privat},
                {fremd + "/", privat},
                {fremd + "/innen/", privat},
                {eigen + "hinein/", privat},
                {fremd + "/zumziel/", privat},
                {fremd + "/neu/", privat},
                {eigen, eigen},
                {eigen + "zumziel", ziel + "/"},
                {eigen + "neu/", eigen + "neu/"},
                {"/gibt/es/nicht/", "/gibt/es/nicht/"}};
  for (const Fall& f : faelle) {
    const TAustauschordner a = GenutzterAustauschordner(f.eingestellt);
    EXPECT_EQ(a.Pfad, f.genutzt) << f.eingestellt;
    EXPECT_EQ(a.Ordner.valid(), fs::exists(f.genutzt)) << f.eingestellt;
  }
  EXPECT_EQ(StandardAustauschordner(), privat);
  EXPECT_TRUE(std::filesystem::is_empty(qubtemp));
  EXPECT_TRUE(std::filesystem::is_empty(fremd + "/innen"));
}

// qubra's rule holds for the exchange folder where it shares the temp folder: QUBTemp in a Windows
// folder that others can write to, where it could be swapped, is neither made nor used.
TEST(Einstellungen, NoExchangeFolderWhereOthersCouldSwapIt) {
  const std::string windows = qubtest::makeTempDir("offen") + "/windows";
  ASSERT_EQ(::mkdir(windows.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(windows.c_str(), 0777), 0);
  const qubtest::EnvSetting windir("QUBRA_WINDIR", windows);
  const std::string privat = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/qubra/QUBTemp/";
  EXPECT_EQ(StandardAustauschordner(), privat);
  EXPECT_EQ(GenutzterAustauschordner(windows + "/QUBTemp/").Pfad, privat);
  EXPECT_TRUE(std::filesystem::is_empty(windows));
}

// What `was` writes, run in a process of the account `uid` with the group `gid` alone; nullopt
// when the account could not be taken or the process failed.
std::optional<std::string> AlsKonto(uid_t uid, gid_t gid, const std::function<std::string()>& was) {
  int rohr[2];
  if (::pipe(rohr) != 0) return std::nullopt;
  const pid_t kind = ::fork();
  if (kind == 0) {
    ::close(rohr[0]);
    if (::setgroups(1, &gid) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
      ::_exit(1);
    const std::string text = was();
    const bool ok = ::write(rohr[1], text.data(), text.size()) == ssize_t(text.size());
    ::_exit(ok ? 0 : 1);
  }
  ::close(rohr[1]);
  std::string text;
  char puffer[4096];
  for (ssize_t n; (n = ::read(rohr[0], puffer, sizeof puffer)) > 0;) text.append(puffer, n);
  ::close(rohr[0]);
  int status = 0;
  if (kind < 0 || ::waitpid(kind, &status, 0) != kind || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return std::nullopt;
  return text;
}

// A teacher of a class folder that root set up first, where wirkon.ini names root's temp
// folder: only a configured folder this account may reach and write, of its own and closed to
// others, is used; any other gives way to the teacher's own temp folder, where the teacher's
// qubra looks. A folder that is not there yet is used as set and not made.
TEST(Einstellungen, OnlyAnExchangeFolderThisAccountOwnsAndMayWriteIsUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root acts as other accounts";
  constexpr uid_t kLehrer = 2001, kKollege = 2003;
  constexpr gid_t kKlasse = 3000;
  const qubtest::PassableFolder durchgang;
  const std::string lehrer = durchgang.path() + "/lehrer", roots = durchgang.path() + "/root";
  const auto ordner = [](const std::string& pfad, uid_t uid, gid_t gid, mode_t modus) {
    std::filesystem::create_directories(pfad);
    return ::chown(pfad.c_str(), uid, gid) == 0 && ::chmod(pfad.c_str(), modus) == 0;
  };
  ASSERT_TRUE(ordner(lehrer, kLehrer, kKlasse, 0700));
  ASSERT_TRUE(ordner(lehrer + "/run", kLehrer, kKlasse, 0700));
  ASSERT_TRUE(ordner(lehrer + "/eigen", kLehrer, kKlasse, 0700));
  ASSERT_TRUE(ordner(lehrer + "/lesen", kLehrer, kKlasse, 0500));
  ASSERT_TRUE(ordner(lehrer + "/klasse", kLehrer, kKlasse, 02775));
  ASSERT_TRUE(ordner(roots + "/windows/QUBTemp", 0, 0, 0700));
  ASSERT_TRUE(ordner(roots, 0, 0, 0700));
  ASSERT_TRUE(ordner(durchgang.path() + "/kollege", kKollege, kKlasse, 0755));
  const std::string eigenerTemp = lehrer + "/windows/QUBTemp/";
  struct Fall {
    const char* was;
    std::string eingestellt, genutzt;
    bool gehalten;
  } faelle[] = {
      {"not there yet", lehrer + "/neu/", lehrer + "/neu/", false},
      {"on a way this account may not pass", roots + "/windows/QUBTemp/", eigenerTemp, true},
      {"one this account may not write to", lehrer + "/lesen/", eigenerTemp, true},
      {"another account's", durchgang.path() + "/kollege/", eigenerTemp, true},
      {"one that others may write to", lehrer + "/klasse/", eigenerTemp, true},
      {"this account's own", lehrer + "/eigen/", lehrer + "/eigen/", true},
  };
  const qubtest::EnvSetting windir("QUBRA_WINDIR", lehrer + "/windows");
  const qubtest::EnvSetting runtime("XDG_RUNTIME_DIR", lehrer + "/run");
  const qubtest::EnvSetting home("HOME", lehrer);
  const auto genutzt = AlsKonto(kLehrer, kKlasse, [&] {
    std::string text;
    for (const Fall& f : faelle) {
      const TAustauschordner a = GenutzterAustauschordner(f.eingestellt);
      text += a.Pfad + (a.Ordner.valid() ? "|gehalten\n" : "|\n");
    }
    return text;
  });
  ASSERT_TRUE(genutzt);
  std::size_t anfang = 0;
  for (const Fall& f : faelle) {
    const std::size_t ende = genutzt->find('\n', anfang);
    ASSERT_NE(ende, std::string::npos);
    EXPECT_EQ(genutzt->substr(anfang, ende - anfang), f.genutzt + (f.gehalten ? "|gehalten" : "|"))
        << f.was;
    anfang = ende + 1;
  }
  EXPECT_FALSE(std::filesystem::exists(lehrer + "/neu"));
  EXPECT_TRUE(std::filesystem::is_empty(roots + "/windows/QUBTemp"));
}

// The registry's value: an empty one becomes the default; a set one names the file read.
TEST(Einstellungen, TheRegistryNamesTheIniFile) {
  qubtest::writeFile(Windows() + "/registry", "[Software\\Wirkon]\n.ini=\n");
  EXPECT_EQ(Start().e.IniDateiname, "wirkon.ini");
  EXPECT_EQ(files::readFile(Windows() + "/registry"), "[Software\\Wirkon]\n.ini=wirkon.ini\n");

  std::filesystem::create_directories(Ordner());
  qubtest::writeFile(Ini("zweite.ini"), "[Haupt]\r\nAutor=Zweiter\r\n");
  Start s;
  s.e.IniDateiname = "zweite.ini";  // as the options dialog sets it
  s.e.StandardAutor = "Dritter";
  ASSERT_TRUE(EinstellungenSchreiben(s.e, Ordner(), s.reg));
  EXPECT_EQ(s.reg.readString("Software\\Wirkon", ".ini"), "zweite.ini");
  Start danach;
  EXPECT_EQ(danach.e.IniDateiname, "zweite.ini");
  EXPECT_EQ(danach.e.StandardAutor, "Dritter");
}

// The registry names a file in the program folder only: a path planted there (by whoever could
// write to the registry) gives the default name, the file it leads to stays as it was, and the
// settings are read and written in wirkon.ini. A path typed as the name leads nowhere else either.
TEST(Einstellungen, TheRegistryNamesOnlyAFileOfTheProgramFolder) {
  const std::string inhalt = "[Haupt]\r\nAutor=Klausur\r\n";
  struct Fall {
    std::string name;
    std::string ziel;  // where the name leads from the program folder; empty: a folder
  } faelle[] = {
      {"../klausur.txt", qubtest::scratchDir() + "/klausur.txt"},
      {"..\\klausur.txt", qubtest::scratchDir() + "/klausur.txt"},
      {"unter/klausur.txt", Ordner() + "/unter/klausur.txt"},
      {"..", ""},
      {".", ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::filesystem::create_directories(Ordner() + "/unter");
    std::filesystem::remove(Ini());
    if (!f.ziel.empty()) qubtest::writeFile(f.ziel, inhalt);
    qubtest::writeFile(Windows() + "/registry", "[Software\\Wirkon]\n.ini=" + f.name + "\n");
    Start s;
    EXPECT_EQ(s.e.IniDateiname, "wirkon.ini");
    EXPECT_EQ(s.ergebnis, Leseergebnis::Fehlt);
    EXPECT_TRUE(s.e.StandardAutor.empty());
    EXPECT_EQ(files::readFile(Windows() + "/registry"), "[Software\\Wirkon]\n.ini=wirkon.ini\n");
    s.e.StandardAutor = "Eigen";
    ASSERT_TRUE(EinstellungenSchreiben(s.e, Ordner(), s.reg));
    if (!f.ziel.empty()) {
      EXPECT_EQ(files::readFile(f.ziel), inhalt);
    }
    EXPECT_EQ(Start().e.StandardAutor, "Eigen");

    s.e.IniDateiname = f.name;  // as typed in the options dialog
    s.e.StandardAutor = "Getippt";
    ASSERT_TRUE(EinstellungenSchreiben(s.e, Ordner(), s.reg));
    if (!f.ziel.empty()) {
      EXPECT_EQ(files::readFile(f.ziel), inhalt);
    }
    EXPECT_EQ(s.reg.readString("Software\\Wirkon", ".ini"), "wirkon.ini");
    EXPECT_EQ(Start().e.StandardAutor, "Getippt");
  }
}

// A registry in a folder where another user could plant its values is refused: the box says
// what is at fault and where the registry is kept instead.
TEST(Einstellungen, ARegistryWhereOthersCouldPlantValuesIsRefused) {
  const std::string lauf = std::getenv("XDG_RUNTIME_DIR");
  const std::string nicht = " wird aus Sicherheitsgründen nicht benutzt. ";
  const std::string statt =
      "Wirkon verwendet stattdessen die Registrierung \"" + lauf + "/qubra/registry\".";
  struct Fall {
    const char* was;
    bool fremderOrdner;  // the folder belongs to another user (needs root)
    unsigned modus, obenModus;
    bool ohnePrivatenOrdner;  // neither the runtime nor the cache folder can hold one
    std::string meldung;      // with <oben>, <windows>
  } faelle[] = {
      {"a folder of the user", false, 0700, 0755, false, ""},
      {"the folder open to all", false, 0777, 0755, false,
       "Andere Benutzer dürfen in den Ordner \"<windows>\" schreiben; die Registrierung "
       "\"<windows>/registry\"" +
           nicht + statt},
      {"a folder above it open to all", false, 0700, 0777, false,
       "Andere Benutzer dürfen in den Ordner \"<oben>\" schreiben; die Registrierung "
       "\"<windows>/registry\"" +
           nicht + statt},
      {"the folder of another user", true, 0700, 0755, false,
       "Der Ordner \"<windows>\" gehört einem anderen Benutzer; die Registrierung "
       "\"<windows>/registry\"" +
           nicht + statt},
      {"no private folder for it", false, 0777, 0755, true,
       "Andere Benutzer dürfen in den Ordner \"<windows>\" schreiben; die Registrierung "
       "\"<windows>/registry\"" +
           nicht + "Ein privater Ordner dafür konnte nicht angelegt werden."},
  };
  int n = 0;
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    if (f.fremderOrdner && ::geteuid() != 0) continue;
    const std::string oben = qubtest::makeTempDir("fall" + std::to_string(++n));
    const std::string windows = oben + "/windows";
    ASSERT_EQ(::mkdir(windows.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(windows.c_str(), f.modus), 0);
    ASSERT_EQ(::chmod(oben.c_str(), f.obenModus), 0);
    if (f.fremderOrdner) {
      ASSERT_EQ(::chown(windows.c_str(), 65534, 65534), 0);
    }
    std::optional<qubtest::EnvSetting> cache;
    if (f.ohnePrivatenOrdner) {
      // A cache folder in a folder open to all is made but not safe; the runtime folder is shared.
      const std::string offen = qubtest::makeTempDir("offen");
      ASSERT_EQ(::chmod(offen.c_str(), 0777), 0);
      cache.emplace("XDG_CACHE_HOME", offen.c_str());
      ASSERT_EQ(::chmod(lauf.c_str(), 0755), 0);
    }
    const TRegistrierungswahl w = RegistrierungWaehlen(windows + "/registry");
    ::chmod(lauf.c_str(), 0700);
    std::string meldung = f.meldung;
    for (const auto& [marke, pfad] :
         {std::pair<std::string, std::string>{"<oben>", oben}, {"<windows>", windows}})
      for (auto i = meldung.find(marke); i != std::string::npos; i = meldung.find(marke))
        meldung.replace(i, marke.size(), pfad);
    EXPECT_EQ(w.Ablehnung, meldung);
    EXPECT_EQ(w.Pfad, meldung.empty()        ? windows + "/registry"
                      : f.ohnePrivatenOrdner ? std::string()
                                             : lauf + "/qubra/registry");
  }
}

TEST(Einstellungen, ValuesAsRead) {
  struct Fall {
    const char* wozu;
    std::string ini;
    std::function<void(const TEinstellungen&)> pruefen;
  } faelle[] = {
      {"booleans: any number but 0 is true, no number the default",
       "[Pref]\r\nLS_Info=2\r\nS-Imp=0\r\nQUBRA99=ja\r\n",
       [](const TEinstellungen& e) {
         EXPECT_TRUE(e.InfoZeigen);
         EXPECT_FALSE(e.StillerImport);
         EXPECT_TRUE(e.Qubra99Bevorzugen);
       }},
      {"key names without case, texts in CP1252 and cut to their lengths",
       "[haupt]\r\nautor=M\xFCller " + std::string(40, 'a') + "\r\nPFAD=" + std::string(200, 'p') +
           "\r\n[PREF]\r\nqubra_temp=/x/y/\r\n",
       [](const TEinstellungen& e) {
         EXPECT_EQ(e.StandardAutor, "Müller " + std::string(23, 'a'));
         EXPECT_EQ(e.StandardOrdner, std::string(160, 'p'));
         EXPECT_EQ(e.Dokumentordner, e.StandardOrdner);
         EXPECT_EQ(e.Austauschordner, "/x/y/");
       }},
      {"recent files by their numbers, a missing one empty",
       "[Dateien]\r\nDatei1=/a/eins.wkn\r\nDatei3=/b/drei.wkn\r\n",
       [](const TEinstellungen& e) {
         EXPECT_EQ(e.ZuletztGeoeffnet,
                   (std::array<std::string, 5>{"/a/eins.wkn", "", "/b/drei.wkn", "", ""}));
       }},
      {"a negative count is none", "[Konstanten]\r\nAnzahl=-3\r\nK_1=a\r\n",
       [](const TEinstellungen& e) { EXPECT_TRUE(e.Konstanten.empty()); }},
      {"a huge count is held to the section's keys; a key missing in the count reads empty",
       "[Konstanten]\r\nAnzahl=2000000000\r\nK_1=Erdbeschleunigung g=9.81\r\nK_7=x\r\n",
       [](const TEinstellungen& e) {
         EXPECT_EQ(e.Konstanten, (std::vector<std::string>{"Erdbeschleunigung g=9.81", "", ""}));
       }},
      {"keywords of the section with the umlaut",
       "[Schlagw\xF6rter]\r\nAnzahl=2\r\nS_1=Mechanik\r\nS_2=W\xE4rme\r\n",
       [](const TEinstellungen& e) {
         EXPECT_EQ(e.StandardSchlagwoerter, (std::vector<std::string>{"Mechanik", "Wärme"}));
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.wozu);
    std::filesystem::create_directories(Ordner());
    qubtest::writeFile(Ini(), f.ini);
    Start s;
    EXPECT_EQ(s.ergebnis, Leseergebnis::Gelesen);
    f.pruefen(s.e);
  }
}

// The file as written: the keys in their order, a foreign section and comment kept.
TEST(Einstellungen, WrittenByteForByte) {
  std::filesystem::create_directories(Ordner());
  qubtest::writeFile(Ini(), "; eigene Notiz\r\n[Fremd]\r\nx = 1 \r\n[Pref]\r\nLS_Info=1\r\n");
  Start s;
  s.e.StandardAutor = "Jürgen";
  s.e.Dokumentordner = "/home/j/Modelle/";
  s.e.Austauschordner = "/w/QUBTemp/";
  s.e.InfoZeigen = false;
  s.e.ZuletztGeoeffnet = {"/m/a.wkn", "/m/b.wkn", "", "", ""};
  s.e.Qubra99Bevorzugen = false;
  s.e.Konstanten = {"Erdbeschleunigung g=9.81", "Pi pi=3.14", "c c=3e8"};
  s.e.StandardSchlagwoerter = {"Öl"};
  ASSERT_TRUE(EinstellungenSchreiben(s.e, Ordner(), s.reg));
  EXPECT_EQ(qubtest::hex(files::readFile(Ini()).value_or("")),
            qubtest::hex("; eigene Notiz\r\n[Fremd]\r\nx = 1 \r\n"
                         "[Pref]\r\nLS_Info=0\r\nQUBRA_Temp=/w/QUBTemp/\r\nS-Imp=1\r\nQUBRA99=0\r\n"
                         "[Haupt]\r\nAutor=J\xFCrgen\r\nPfad=/home/j/Modelle/\r\n"
                         "[Dateien]\r\nDatei1=/m/a.wkn\r\nDatei2=/m/b.wkn\r\nDatei3=\r\nDatei4=\r\n"
                         "Datei5=\r\n"
                         "[Konstanten]\r\nAnzahl=3\r\nK_1=Erdbeschleunigung g=9.81\r\n"
                         "K_2=Pi pi=3.14\r\nK_3=c c=3e8\r\n"
                         "[Schlagw\xF6rter]\r\nAnzahl=1\r\nS_1=\xD6l\r\n"));
  Start wieder;
  EXPECT_EQ(wieder.e.Konstanten, s.e.Konstanten);
  EXPECT_EQ(wieder.e.StandardSchlagwoerter, s.e.StandardSchlagwoerter);
  EXPECT_EQ(wieder.e.ZuletztGeoeffnet, s.e.ZuletztGeoeffnet);
  EXPECT_FALSE(wieder.e.InfoZeigen);
}

// A folder where the INI file belongs: reading falls back, writing fails and changes nothing.
TEST(Einstellungen, AnUnreadableIniFallsBackAndIsNotOverwritten) {
  std::filesystem::create_directories(Ini());
  TEinstellungen e;
  e.InfoZeigen = false;
  e.StandardAutor = "vorher";
  e.ZuletztGeoeffnet[0] = "/a.wkn";
  e.Konstanten = {"x"};
  e.Austauschordner = "/irgendwo/";
  EXPECT_EQ(EinstellungenLesen(e, Ordner()), Leseergebnis::Fehler);
  EXPECT_EQ(e.Austauschordner, Windows() + "/QUBTemp/");
  EXPECT_TRUE(e.StandardAutor.empty());
  EXPECT_TRUE(e.ZuletztGeoeffnet[0].empty());
  EXPECT_TRUE(e.Konstanten.empty());
  EXPECT_FALSE(e.InfoZeigen);  // kept as it was

  files::Registry reg;
  e.IniDateiname = "wirkon.ini";
  std::string fehler;
  EXPECT_FALSE(EinstellungenSchreiben(e, Ordner(), reg, &fehler));
  EXPECT_FALSE(fehler.empty());
  EXPECT_FALSE(reg.keyExists("Software\\Wirkon"));
}

// The default exchange folder is the folder qubra works in, also when that is the private
// fallback because the Windows folder cannot be used.
TEST(Einstellungen, TheDefaultExchangeFolderIsQubrasTempFolder) {
  const std::string lauf = qubtest::makeTempDir("aus/run");
  const std::string heim = qubtest::makeTempDir("aus/home");
  // A Windows folder that cannot be made, not even by root: its parent is a file.
  const std::string datei = qubtest::makeTempDir("aus/x") + "/datei";
  qubtest::writeFile(datei, "x");
  struct Fall {
    const char* was;
    std::string windows;
    unsigned laufModus;  // mode of $XDG_RUNTIME_DIR
    std::string erwartet;
  } faelle[] = {
      {"Windows folder", Windows(), 0700, Windows() + "/QUBTemp/"},
      {"fallback under the runtime folder", datei + "/windows", 0700, lauf + "/qubra/QUBTemp/"},
      {"fallback under the cache folder", datei + "/windows", 0755,
       heim + "/.cache/qubra/QUBTemp/"},
  };
  const qubtest::EnvSetting runtime("XDG_RUNTIME_DIR", lauf);
  const qubtest::EnvSetting home("HOME", heim);
  const qubtest::EnvSetting cache("XDG_CACHE_HOME", std::nullopt);
  std::filesystem::create_directories(Ordner());
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    const qubtest::EnvSetting windir("QUBRA_WINDIR", f.windows);
    ::chmod(lauf.c_str(), f.laufModus);
    EXPECT_EQ(StandardAustauschordner(), f.erwartet);
    EXPECT_TRUE(std::filesystem::is_directory(f.erwartet));
    TEinstellungen e;
    EXPECT_EQ(EinstellungenLesen(e, Ordner()), Leseergebnis::Fehlt);
    EXPECT_EQ(e.Austauschordner, f.erwartet);
  }
  ::chmod(lauf.c_str(), 0700);
}

// A write cut short by the file size limit leaves the old INI file and the registry as they were.
TEST(Einstellungen, AWriteCutShortKeepsIniAndRegistry) {
  std::filesystem::create_directories(Ordner());
  const std::string alt = "[Haupt]\r\nAutor=alt\r\n";
  qubtest::writeFile(Ini("neu.ini"), alt);
  Start s;
  s.e.IniDateiname = "neu.ini";
  s.e.Konstanten.assign(500, std::string(60, 'k'));
  const auto registerVorher = files::readFile(s.reg.path());

  std::signal(SIGXFSZ, SIG_IGN);
  rlimit vorher{};
  ::getrlimit(RLIMIT_FSIZE, &vorher);
  rlimit eng = vorher;
  eng.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &eng);
  const bool ok = EinstellungenSchreiben(s.e, Ordner(), s.reg);
  ::setrlimit(RLIMIT_FSIZE, &vorher);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_FALSE(ok);
  EXPECT_EQ(files::readFile(Ini("neu.ini")), alt);
  EXPECT_EQ(files::readFile(s.reg.path()), registerVorher);
}

}  // namespace
}  // namespace wirkon::programm
