// Compile set-up: the temp folder's clean-up and copies, the command files, and real compiles
// started through tpcstart.bat as run control sees them (t.err appearing whole).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "qubra/coreprogram/compilerlauf.h"
#include "qubra/coreprogram/generator.h"
#include "qubra/coreprogram/zeilenmarke.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/support/testenv.h"

namespace {

using namespace qubra::coreprogram;
namespace files = platform::files;

std::set<std::string> dateienIn(const std::string& ordner) {
  std::set<std::string> namen;
  for (const auto& e : std::filesystem::directory_iterator(ordner))
    namen.insert(e.path().filename().string());
  return namen;
}

Zeilen lesen(const std::string& pfad) { return zeilenLesen(pfad).value_or(Zeilen{}); }

// A program folder with blanks in its name: the driver, the two libraries and stand-ins for the
// core program's units (the template's own units are not needed to test the compile path).
std::string programmordner() {
  const std::string prog =
      qubtest::makeProgramFolder("Programme mit Blank", {"tpcw.exe", "qubmess.dll", "qubmath.dll"});
  for (const char* unit : {"wintypes", "winprocs", "wobjects", "pqubmes"})
    qubtest::writeFile(prog + "/" + unit + ".pas",
                       std::string("unit ") + unit + ";\ninterface\nimplementation\nend.\n");
  return prog;
}

Compilerumgebung umgebung(const std::string& temp, const std::string& prog, bool compiler) {
  Compilerumgebung u;
  u.tempverzeichnis = temp;
  u.programmverzeichnis = prog;
  u.compilerVorhanden = compiler;
  return u;
}

// Waits for t.err as run control polls it; every time the file is there it must be whole.
Zeilen aufTErrWarten(const std::string& temp) {
  bool leerGesehen = false;
  const bool da = qubtest::waitFor(
      [&] {
        const auto inhalt = files::readFile(temp + "/t.err");
        if (inhalt && inhalt->empty()) leerGesehen = true;
        return inhalt && !inhalt->empty();
      },
      60000);
  EXPECT_TRUE(da);
  EXPECT_FALSE(leerGesehen);
  return lesen(temp + "/t.err");
}

TEST(Befehlsdateien, QuotedFullPathsWithBlanks) {
  EXPECT_EQ(tpcstartZeile("/home/a b/win/QUBTemp", "/opt/mein programm/"),
            "'/home/a b/win/QUBTemp/tpcw.exe' '/T/opt/mein programm/' "
            "'/home/a b/win/QUBTemp/kern.pas' '/U/opt/mein programm/' /q "
            "'>/home/a b/win/QUBTemp/t.err'");
  // A quote inside a name cannot end the argument.
  EXPECT_EQ(tpcstartZeile("/t/O'Neil", "/p"),
            "'/t/O'\\''Neil/tpcw.exe' '/T/p/' '/t/O'\\''Neil/kern.pas' '/U/p/' /q "
            "'>/t/O'\\''Neil/t.err'");
  EXPECT_EQ(tpcwKonfiguration("/home/a b/QUBTemp/", "/opt/mein programm"),
            (Zeilen{"/T/opt/mein programm/", "/U/opt/mein programm/", "/I/home/a b/QUBTemp/",
                    "/R/opt/mein programm/"}));
}

TEST(Tempverzeichnis, KeepsOnlyItsFilesAndCopiesTheRuntime) {
  const std::string prog = programmordner();
  const std::string temp = qubtest::makeTempDir("win dows/QUBTemp");
  for (const char* name : {"MESTMP", "projekt_.WKN", "Var.tmp", "KERN.EXE", "wirkon.txt",
                           "smestmp.alt", "kern.pas", "t.err", "temp.pwk", "values"})
    qubtest::writeFile(temp + "/" + name, std::string("inhalt ") + name);
  std::filesystem::create_directory(temp + "/unterordner");
  bool gesichert = false;
  Compilerumgebung u = umgebung(temp, prog, true);
  u.serielleMessdatenSichern = [&] {
    gesichert = true;
    // Saved before the clean-up, which keeps the file.
    qubtest::writeFile(temp + "/smestmp.alt", "seriell");
  };
  TempverzeichnisVorbereiten(u, false);
  EXPECT_TRUE(gesichert);
  EXPECT_EQ(dateienIn(temp),
            (std::set<std::string>{"mestmp.alt", "projekt_.WKN", "Var.tmp", "KERN.EXE",
                                   "wirkon.txt", "smestmp.alt", "qubmess.dll", "qubmath.dll",
                                   "tpcw.exe", "tpcstart.bat", "tpcw.cfg", "tpcstart.pif",
                                   "tpcsuch.pif", "unterordner"}));
  EXPECT_EQ(files::readFile(temp + "/mestmp.alt"), "inhalt MESTMP");
  EXPECT_EQ(files::readFile(temp + "/smestmp.alt"), "seriell");
  EXPECT_EQ(files::readFile(temp + "/qubmess.dll"), files::readFile(prog + "/qubmess.dll"));
  struct stat st;
  ASSERT_EQ(::stat((temp + "/tpcw.exe").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_TRUE(AusfuehrenErlaubt(temp));
  EXPECT_EQ(lesen(temp + "/tpcstart.bat"), Zeilen{tpcstartZeile(temp, prog)});
  EXPECT_EQ(lesen(temp + "/tpcw.cfg"), tpcwKonfiguration(temp, prog));
  EXPECT_EQ(files::readFile(temp + "/tpcstart.pif"), pifInhalt());
  EXPECT_EQ(files::readFile(temp + "/tpcsuch.pif"), pifInhalt());

  // Without the compiler only the libraries are copied; everything else of ours goes.
  TempverzeichnisVorbereiten(umgebung(temp, prog, false), false);
  const auto ohne = dateienIn(temp);
  EXPECT_EQ(ohne.count("tpcstart.bat") + ohne.count("tpcw.exe") + ohne.count("tpcw.cfg"), 0u);
  EXPECT_EQ(ohne.count("qubmath.dll"), 1u);
  EXPECT_FALSE(CompilerStarten(temp));

  // Deleting everything writes nothing.
  TempverzeichnisVorbereiten(umgebung(temp, prog, true), true);
  EXPECT_EQ(dateienIn(temp), std::set<std::string>{"unterordner"});
}

// An installation whose files are read-only (copied from a CD, a read-only share): their copies
// in the temp folder are the program's own, writable, so that the end empties the folder of
// them; the driver stays executable.
TEST(Tempverzeichnis, RuntimeCopiesOfAReadOnlyInstallationAreWritable) {
  const struct {
    const char* name;
    mode_t installiert;
    mode_t kopie;
  } dateien[] = {
      {"qubmess.dll", 0444, 0644},
      {"qubmath.dll", 0400, 0600},
      {"tpcw.exe", 0555, 0755},
  };
  const std::string prog = qubtest::makeTempDir("cd");
  for (const auto& d : dateien) {
    // Copies: the build's own files keep their modes.
    std::filesystem::copy_file(qubtest::binDir() + "/" + d.name, prog + "/" + d.name);
    ASSERT_EQ(::chmod((prog + "/" + d.name).c_str(), d.installiert), 0);
  }
  const std::string temp = qubtest::makeTempDir("QUBTemp");
  // The second time over the copies of the first.
  for (int mal = 1; mal <= 2; ++mal) {
    SCOPED_TRACE(mal);
    TempverzeichnisVorbereiten(umgebung(temp, prog, true), false);
    for (const auto& d : dateien) {
      struct stat st {};
      ASSERT_EQ(::stat((temp + "/" + d.name).c_str(), &st), 0) << d.name;
      EXPECT_EQ(st.st_mode & 07777, d.kopie) << d.name;
      EXPECT_EQ(files::readFile(temp + "/" + d.name), files::readFile(prog + "/" + d.name));
    }
  }
}

TEST(Tempverzeichnis, KeptNamesIgnoreCase) {
  for (const char* name :
       {"mestmp.alt", "SMESTMP.ALT", "Wirkon.txt", "VAR.TMP", "kern.exe", "projekt_.WKN", "x.wkn"})
    EXPECT_TRUE(bleibtErhalten(name)) << name;
  for (const char* name : {"kern.pas", "var.dat", "wkn", "MESTMP", "kern.exe.alt"})
    EXPECT_FALSE(bleibtErhalten(name)) << name;
}

TEST(Compilerlauf, FpcNeededForTheCompiler) {
  const std::string prog = qubtest::makeProgramFolder("p", {"tpcw.exe"});
  EXPECT_EQ(CompilerPruefen(prog), FpcVorhanden());
  ::setenv("PATH", "/nirgends", 1);
  EXPECT_FALSE(FpcVorhanden());
  EXPECT_FALSE(CompilerPruefen(prog));
  EXPECT_FALSE(CompilerPruefen(qubtest::makeTempDir("leer")));
}

struct Kernlauf {
  std::string prog, temp;
  Generatorumgebung g;
  qubtest::Testvorlage vorlage;

  explicit Kernlauf(const Zeilen& programm, const std::vector<std::string>& ausgaben) {
    prog = programmordner();
    temp = qubtest::makeTempDir("win dows/QUBTemp");
    TempverzeichnisVorbereiten(umgebung(temp, prog, true), false);
    zeilenSchreiben(temp + "/temp.pwk", qubtest::pwkAus(programm));
    zeilenSchreiben(temp + "/temp.dwk", qubtest::dwkMit(ausgaben));
    g.tempverzeichnis = temp;
    g.vorlage = &vorlage;
    g.compilerStarten = [this] { return CompilerStarten(temp); };
  }
};

TEST(Compilerlauf, CompilesThroughTpcstartBat) {
  if (!FpcVorhanden()) GTEST_SKIP() << "fpc fehlt";
  Kernlauf k({"t = 30", "x = sinus(t)", "ausgabe(x)"}, {"x"});
  ASSERT_TRUE(KernprogrammUmsetzen(k.g, true));
  const Zeilen terr = aufTErrWarten(k.temp);
  EXPECT_LE(terr.size(), 2u) << qubtest::text(terr);
  struct stat st;
  ASSERT_EQ(::stat((k.temp + "/kern.exe").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
}

TEST(Compilerlauf, CompileErrorPointsAtTheEditorLine) {
  if (!FpcVorhanden()) GTEST_SKIP() << "fpc fehlt";
  Kernlauf k({"t = 30", "", "x := sinus(t) + yy", "ausgabe(x)"}, {"x"});
  ASSERT_TRUE(KernprogrammUmsetzen(k.g, true));
  const Zeilen terr = aufTErrWarten(k.temp);
  ASSERT_EQ(terr.size(), 4u) << qubtest::text(terr);
  const auto error = terr[1].find("Error");
  ASSERT_NE(error, std::string::npos);
  EXPECT_NE(terr[1].find("\"yy\"", error), std::string::npos);
  // Line 3 is the generated line with the marker of editor line 3.
  const auto marke = zeilenmarkeLesen(terr[2]);
  ASSERT_TRUE(marke);
  EXPECT_EQ(marke->art, 'P');
  EXPECT_EQ(marke->abschnitt, ' ');
  EXPECT_EQ(marke->nummer, 3);
  EXPECT_TRUE(qubtest::hatZeile(lesen(k.temp + "/kern.pas"), terr[2]));
  // The pointer stands below "yy": run control's "<<-?->>" lands at the fault.
  const std::size_t b = terr[3].find('^');
  EXPECT_EQ(terr[3].find_first_not_of(' '), b);
  const std::size_t yy = terr[2].find("yy");
  EXPECT_GE(b, yy);
  EXPECT_LE(b, yy + 1);
  std::string meldung = terr[2].substr(MarkenLaenge);
  meldung.insert(b + 1 - MarkenLaenge - 1, "<<-?->>");
  EXPECT_NE(meldung.find("<<-?->>y"), std::string::npos) << meldung;
}

TEST(Compilerlauf, ErrorInATemplateLineIsTheGeneralError) {
  if (!FpcVorhanden()) GTEST_SKIP() << "fpc fehlt";
  Kernlauf k({"x = 1", "ausgabe(x)"}, {"x"});
  ASSERT_TRUE(KernprogrammUmsetzen(k.g, true));
  aufTErrWarten(k.temp);
  // A broken template line, compiled again through the same command file.
  Zeilen pas = lesen(k.temp + "/kern.pas");
  auto it = std::find(pas.begin(), pas.end(), "procedure uebergeben; begin end;");
  ASSERT_NE(it, pas.end());
  *it = "procedure uebergeben; begin undefiniert end;";
  zeilenSchreiben(k.temp + "/kern.pas", pas);
  ::unlink((k.temp + "/t.err").c_str());
  ASSERT_TRUE(CompilerStarten(k.temp));
  const Zeilen terr = aufTErrWarten(k.temp);
  ASSERT_GE(terr.size(), 3u);
  EXPECT_NE(terr[1].find("Error"), std::string::npos);
  EXPECT_EQ(terr[2].substr(0, 2), "  ");
  EXPECT_FALSE(zeilenmarkeLesen(terr[2]));
}

TEST(Compilerlauf, MissingFpcNeverHangs) {
  Kernlauf k({"x = 1", "ausgabe(x)"}, {"x"});
  ::setenv("PATH", "/nirgends", 1);
  ASSERT_TRUE(KernprogrammUmsetzen(k.g, true));
  const Zeilen terr = aufTErrWarten(k.temp);
  ASSERT_EQ(terr.size(), 3u);
  EXPECT_NE(terr[1].find("Error"), std::string::npos);
  EXPECT_FALSE(zeilenmarkeLesen(terr[2]));
}

}  // namespace
