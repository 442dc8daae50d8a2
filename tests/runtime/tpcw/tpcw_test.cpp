// The compiler driver: its command line, the mapping of fpc's messages into the report run
// control reads, the report file, a missing or hanging compiler, and the search of a run-time
// error address.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/paths.h"
#include "platform/process/winexec.h"
#include "runtime/tpcw/compilertreiber.h"
#include "tests/support/testenv.h"

namespace {

namespace files = platform::files;
namespace process = platform::process;
using tpcw::Zeilen;

// Splits on '\n' and drops one trailing '\r' from each line. A final newline adds no empty line:
// "a\n" gives {"a"}, "a\n\nb" gives {"a","","b"}, and empty text gives no lines.
Zeilen zeilenVon(const std::string& text) {
  Zeilen z;
  std::size_t a = 0;
  while (a < text.size()) {
    auto e = text.find('\n', a);
    if (e == std::string::npos) e = text.size();
    std::string zeile = text.substr(a, e - a);
    if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
    z.push_back(zeile);
    a = e + 1;
  }
  return z;
}

Zeilen dateizeilen(const std::string& pfad) {
  // A missing file reads as empty, so it yields zero lines.
  return zeilenVon(files::readFile(pfad).value_or(""));
}

// Tests that need a real compiler skip when programmSuchen finds no fpc.
bool fpcDa() { return !tpcw::programmSuchen("fpc").empty(); }

// Runs tpcw.exe with the arguments and waits for it; its exit code.
int tpcwLaufen(const std::vector<std::string>& args, const std::string& ordner = {}) {
  // The run waits up to 60 s. A failed start or no exit code in time records a failure and returns
  // -1.
  process::StartOptions o;
  o.workDir = ordner;
  auto p = process::start(TPCW_EXE, args, o);
  EXPECT_TRUE(p);
  if (!p) return -1;
  const auto rc = p->wait(60000);
  EXPECT_TRUE(rc.has_value());
  return rc.value_or(-1);
}

TEST(TpcwAufruf, SwitchesAndLinuxPaths) {
  const std::string ordner = qubtest::makeTempDir("t mit blank");
  // Because this "kern" exists, it stays the source without ".pas" (fifth case). "/usr/src/kern"
  // does not exist and gets ".pas" appended (second case).
  qubtest::writeFile(ordner + "/kern", "x");  // an existing file is the source whatever its name
  struct Fall {
    std::vector<std::string> args;
    std::string quelle, bericht;
    std::vector<std::string> units;
    std::optional<std::uint64_t> adresse;
    bool fehler;
  };
  // /T and /U take a folder. A lower-case /u takes several folders split by ';', including one
  // with a blank. The report comes from ">path" or from ">" followed by the next argument. /f1:hex
  // and /Fhex both give 0x4011a5. Bad hex, the unknown /Z and a second source set fehler, and the
  // first source is kept.
  const std::vector<Fall> faelle = {
      {{"/T/prog/", "/tmp/QUBTemp/kern.pas", "/U/prog/", "/q", ">/tmp/QUBTemp/t.err"},
       "/tmp/QUBTemp/kern.pas",
       "/tmp/QUBTemp/t.err",
       {"/prog/"},
       std::nullopt,
       false},
      {{"/u/a/;/b c/", "/usr/src/kern", ">", "/x/t.err"},
       "/usr/src/kern.pas",
       "/x/t.err",
       {"/a/", "/b c/"},
       std::nullopt,
       false},
      {{"tpcw.exe"}, "tpcw.exe", "", {}, std::nullopt, false},
      {{"/f1:4011a5", "kern.pas", "/q"}, "kern.pas", "", {}, 0x4011a5, false},
      {{"/F4011A5", ordner + "/kern"}, ordner + "/kern", "", {}, 0x4011a5, false},
      {{"/f1:xyz", "kern.pas"}, "kern.pas", "", {}, std::nullopt, true},
      {{"/Z", "kern.pas"}, "kern.pas", "", {}, std::nullopt, true},
      {{"a.pas", "b.pas"}, "a.pas", "", {}, std::nullopt, true},
  };
  for (const auto& f : faelle) {
    tpcw::Aufruf a;
    for (const auto& arg : f.args) tpcw::argumentAnwenden(a, arg);
    // Failures are labelled with each case's first argument.
    SCOPED_TRACE(f.args.front());
    EXPECT_EQ(a.quelle, f.quelle);
    EXPECT_EQ(a.bericht, f.bericht);
    EXPECT_EQ(a.units, f.units);
    EXPECT_EQ(a.fehleradresse, f.adresse);
    EXPECT_EQ(!a.fehler.empty(), f.fehler);
  }
}

TEST(TpcwAufruf, ConfigurationFirstCommandLineOverrides) {
  const std::string eigener = qubtest::makeTempDir("eigen");
  // Lines starting with ';' and empty lines are skipped, and the CRLF endings are accepted.
  qubtest::writeFile(
      eigener + "/TPCW.CFG",
      "; Kommentar\r\n/T/prog mit blank/\r\n/U/units/\r\n/I/temp/\r\n\r\n/R/prog/\r\n");
  const auto a = tpcw::aufrufBilden({"/U/andere/", "kern.pas"}, eigener);
  EXPECT_EQ(a.konfigurationsordner, "/prog mit blank/");
  // The command line's /U replaces the configuration's /U list instead of adding to it, while /I
  // and /R from the configuration stay.
  EXPECT_EQ(a.units, std::vector<std::string>{"/andere/"});
  EXPECT_EQ(a.includes, std::vector<std::string>{"/temp/"});
  EXPECT_EQ(a.ressourcen, std::vector<std::string>{"/prog/"});
  EXPECT_EQ(a.quelle, "kern.pas");
  EXPECT_TRUE(a.fehler.empty());

  // The switches fpc receives. The source file must come last.
  const auto args = tpcw::fpcArgumente(a, "/t/kern.exe");
  for (const char* f :
       {"-Mtp", "-O1", "-gl", "-Xs-", "-dVER15", "-Fu/andere/", "-Fi/temp/", "-o/t/kern.exe"})
    EXPECT_NE(std::find(args.begin(), args.end(), f), args.end()) << f;
  EXPECT_EQ(args.back(), "kern.pas");
}

TEST(TpcwMeldungen, FirstErrorOfFpcsOutput) {
  struct Fall {
    std::string ausgabe;
    std::string datei;
    int zeile, spalte;
    std::string text;
    int nummer = 0;
  };
  // The first Error or Fatal line wins, and later Fatal lines are ignored. With no place, datei is
  // empty and zeile is 0, and a place with only a line gives spalte 0. A numeric "(5000)" after
  // the kind moves into nummer and leaves the text. A "(3104)" before "Compiling" is no error, and
  // a non-numeric "(abc)" stays in the text with nummer 0.
  const std::vector<Fall> faelle = {
      {"Compiling kern.pas\nkern.pas(12,20) Error: Identifier not found \"yy\"\n"
       "kern.pas(40) Fatal: There were 1 errors compiling module, stopping\n"
       "Fatal: Compilation aborted\nError: /usr/bin/ppcx64 returned an error exitcode\n",
       "kern.pas", 12, 20, "Error: Identifier not found \"yy\""},
      {"kern.pas(7,3) Fatal: Syntax error, \";\" expected but \"identifier Y\" found\n", "kern.pas",
       7, 3, "Fatal: Syntax error, \";\" expected but \"identifier Y\" found"},
      {"Linking kern.exe\nError: Util ld not found\nFatal: Compilation aborted\n", "", 0, 0,
       "Error: Util ld not found"},
      {"pqubmes.pas(3) Fatal: Can't find unit WinTypes used by pqubmes\n", "pqubmes.pas", 3, 0,
       "Fatal: Can't find unit WinTypes used by pqubmes"},
      {"(3104) Compiling kern.pas\nkern.pas(5,22) Error: (5000) Identifier not found \"yy\"\n"
       "kern.pas(7) Fatal: (10026) There were 1 errors compiling module, stopping\n",
       "kern.pas", 5, 22, "Error: Identifier not found \"yy\"", 5000},
      {"Fatal: (1018) Compilation aborted\nError: (9015) Linker failed (12)\n", "", 0, 0,
       "Error: Linker failed (12)", 9015},
      {"kern.pas(2,1) Error: (abc) x\n", "kern.pas", 2, 1, "Error: (abc) x"},
  };
  for (const auto& f : faelle) {
    const auto m = tpcw::ersteFehlermeldung(f.ausgabe);
    ASSERT_TRUE(m) << f.ausgabe;
    EXPECT_EQ(m->datei, f.datei);
    EXPECT_EQ(m->zeile, f.zeile);
    EXPECT_EQ(m->spalte, f.spalte);
    EXPECT_EQ(m->text, f.text);
    EXPECT_EQ(m->nummer, f.nummer);
  }
  // Output without any Error or Fatal line gives no message.
  EXPECT_FALSE(
      tpcw::ersteFehlermeldung("Compiling kern.pas\nLinking kern.exe\n"
                               "28 lines compiled, 0.1 sec\n"));
  // The count comes from the "N lines compiled" line.
  EXPECT_EQ(tpcw::uebersetzteZeilen("Linking kern.exe\n1234 lines compiled, 0.4 sec\n"), 1234);
}

TEST(TpcwMeldungen, ReportFormsOfAnError) {
  const Zeilen quelle = {"program kernprogramm;", "{P  12}x:=sinus(t)+yy;", "  ausgabe.f1 := 1;"};
  // A marked line: the line verbatim, the pointer below the column, the word "Error" in line 2.
  tpcw::Compilermeldung m{"kern.pas", 2, 22, "Error: Identifier not found \"yy\""};
  // A marked line gives four lines: r[1] is the place and message, r[2] the source line and r[3]
  // the pointer. Columns count from 1, so column 22 puts 21 blanks before the "^".
  Zeilen r = tpcw::fehlerbericht(m, "/t/kern.pas", quelle);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1], "kern.pas(2,22) Error: Identifier not found \"yy\"");
  EXPECT_EQ(r[2], quelle[1]);
  EXPECT_EQ(r[3], std::string(21, ' ') + "^");
  // A fatal message still says "Error" (run control reads the message from that word).
  m.text = "Fatal: Syntax error, \";\" expected";
  EXPECT_EQ(tpcw::fehlerbericht(m, "/t/kern.pas", quelle)[1],
            "kern.pas(2,22) Error: Syntax error, \";\" expected");
  // A template line: shown, but its second character is no marker kind.
  m = {"KERN.PAS", 3, 3, "Error: Illegal expression"};
  r = tpcw::fehlerbericht(m, "/t/kern.pas", quelle);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[2], "    ausgabe.f1 := 1;");
  EXPECT_EQ(r[2][1], ' ');
  EXPECT_EQ(r[3], std::string(4, ' ') + "^");
  // An error in a unit or without a place: the general form.
  m = {"pqubmes.pas", 3, 0, "Fatal: Can't find unit WinTypes"};
  r = tpcw::fehlerbericht(m, "/t/kern.pas", quelle);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NE(r[1].find("Error"), std::string::npos);
  EXPECT_EQ(r[2].substr(0, 2), "  ");

  // The true cases all start with "{", a letter, then digits or capitals up to "}". A "{$"
  // directive and a line without a brace are false.
  EXPECT_TRUE(tpcw::hatZeilenmarke("{P  12}x"));
  EXPECT_TRUE(tpcw::hatZeilenmarke("{PXA00}x"));
  EXPECT_TRUE(tpcw::hatZeilenmarke("{V   3} a := 1;"));
  EXPECT_TRUE(tpcw::hatZeilenmarke("{R   0}ausg_wert:=0;"));
  EXPECT_FALSE(tpcw::hatZeilenmarke("{$ifdef dt}if not VideoIntervallGesetzt__"));
  EXPECT_FALSE(tpcw::hatZeilenmarke("PROCEDURE Nullwerte; BEGIN"));
}

// The German text from the two message files: placeholders recovered from the English text and
// put where the German one has them; whatever does not fit stays English.
TEST(TpcwMeldungen, GermanTextFromTheMessageFiles) {
  // Both CRLF and LF endings are accepted. "#" and "%" lines are skipped. In key=NNNNN_K_text the
  // number drops its leading zeros (03203 becomes 3203), and the text is what follows the second
  // underscore.
  const tpcw::Meldungstexte englisch = tpcw::meldungsdateiLesen(
      "# CodePage 20127\r\n"
      "sym_e_id_not_found=05000_E_Identifier not found \"$1\"\r\n"
      "% \\item[Identifier not found] documentation\r\n"
      "unit_f_cant_find_ppu=10022_F_Can't find unit $1 used by $2\n"
      "parser_e_illegal_expression=03203_E_Illegal expression\n"
      "scan_e_endif_expected=02017_E_$ENDIF expected for $1 $2 defined in $3 line $4\n"
      "type_e_twice=04099_E_$1 and $1\n"
      "type_e_only_en=04100_E_No German\n"
      "type_e_adjacent=04101_E_$1$2\n"
      "type_e_more=04102_E_$1\n");
  const tpcw::Meldungstexte deutsch = tpcw::meldungsdateiLesen(
      "# CodePage 65001\n"
      "sym_e_id_not_found=05000_E_Bezeichner \"$1\" nicht gefunden\n"
      "unit_f_cant_find_ppu=10022_F_Kann Unit \"$1\", die von \"$2\" benutzt wird, nicht finden\n"
      "parser_e_illegal_expression=03203_E_Ung\xC3\xBCltiger Ausdruck\n"
      "scan_e_endif_expected=02017_E_$ENDIF erwartet f\xC3\xBCr $1 $2 definiert in $3 Zeile $4\n"
      "type_e_twice=04099_E_zweimal $1\n"
      "type_e_adjacent=04101_E_$2$1\n"
      "type_e_more=04102_E_$1 und $2\n"
      "p*2CT<x>_Optionen\n");
  ASSERT_EQ(englisch.size(), 8u);
  EXPECT_EQ(englisch.at(5000), "Identifier not found \"$1\"");
  struct Fall {
    int nummer;
    std::string text, erwartet;
  };
  // The German UTF-8 text comes out in CP1252, so ü becomes \xFC. The values of $1 and $2 are read
  // from the English pattern and may contain blanks ("Win Types"). "$1 and $1" fits only when both
  // parts are equal ("a and a"). In 4101 the adjacent "$1$2" cannot be split, and in 4102 the
  // German "$2" is missing from the English text.
  const std::vector<Fall> faelle = {
      {5000, "Error: Identifier not found \"yy\"", "Error: Bezeichner \"yy\" nicht gefunden"},
      {10022, "Fatal: Can't find unit Win Types used by kern",
       "Fatal: Kann Unit \"Win Types\", die von \"kern\" benutzt wird, nicht finden"},
      {3203, "Error: Illegal expression", "Error: Ung\xFCltiger Ausdruck"},
      {2017, "Error: $ENDIF expected for $IFDEF dt defined in kern.pas line 12",
       "Error: $ENDIF erwartet f\xFCr $IFDEF dt definiert in kern.pas Zeile 12"},
      // A string constant of the source keeps its CP1252 bytes.
      {5000, "Error: Identifier not found \"\xE4\"", "Error: Bezeichner \"\xE4\" nicht gefunden"},
      {4099, "Error: a and a", "Error: zweimal a"},
      // Stays English: no German text, no number, a text that does not fit, a placeholder the
      // English text does not give, placeholders that cannot be told apart.
      {4100, "Error: No German", "Error: No German"},
      {0, "Error: Identifier not found \"yy\"", "Error: Identifier not found \"yy\""},
      {3203, "Error: Illegal expression here", "Error: Illegal expression here"},
      {4099, "Error: a and b", "Error: a and b"},
      {4101, "Error: ab", "Error: ab"},
      {4102, "Error: x", "Error: x"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    // aufDeutsch changes only the text, so the place fields must come back unchanged.
    const tpcw::Compilermeldung m{"kern.pas", 2, 3, f.text, f.nummer};
    const tpcw::Compilermeldung d = tpcw::aufDeutsch(m, englisch, deutsch);
    EXPECT_EQ(d.text, f.erwartet);
    EXPECT_EQ(d.datei, m.datei);
    EXPECT_EQ(d.zeile, m.zeile);
    EXPECT_EQ(d.spalte, m.spalte);
  }
}

// fpc's column comes from its output: past the line's end the pointer stands just after the
// line, however large the number.
TEST(TpcwMeldungen, PointerStaysWithinTheLine) {
  const Zeilen quelle = {"{P   1}x := ;", "begin"};
  struct Fall {
    int zeile, spalte;
    std::size_t blanks;  // before the "^"
  };
  for (const Fall f : {Fall{1, 12, 11}, Fall{1, 14, 13}, Fall{1, 15, 13}, Fall{1, 2147483647, 13},
                       Fall{1, -5, 0}, Fall{2, 2147483647, 7}, Fall{2, 3, 4}}) {
    SCOPED_TRACE(f.spalte);
    const Zeilen r = tpcw::fehlerbericht(
        {"kern.pas", f.zeile, f.spalte, "Error: Illegal expression"}, "/t/kern.pas", quelle);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3], std::string(f.blanks, ' ') + "^");
  }
}

TEST(TpcwLauf, CompilesIntoTheReportFileWithAtMostTwoLines) {
  if (!fpcDa()) GTEST_SKIP() << "fpc fehlt";
  const std::string ordner = qubtest::makeTempDir("Q Temp");
  qubtest::writeFile(ordner + "/kern.pas",
                     "program kern;\r\nvar x: real;\r\nbegin\r\n"
                     "{P   1}x := sin(1);\r\nend.\r\n");
  // Success gives exit code 0 and a report of exactly two lines, the second without "Error".
  EXPECT_EQ(tpcwLaufen({"/q", ordner + "/kern.pas", ">" + ordner + "/t.err"}), 0);
  const Zeilen r = dateizeilen(ordner + "/t.err");
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].find("Error"), std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat((ordner + "/kern.exe").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  // Nothing of the driver's own is left beside the report.
  for (const auto& e : std::filesystem::directory_iterator(ordner))
    EXPECT_NE(e.path().filename().string().rfind(".tpcw", 0), 0u) << e.path();
}

// fpc's German text after the word "Error", written in CP1252, on lines of the program, the
// range limits and the start values; the marked line and the pointer as run control reads them.
TEST(TpcwLauf, CompileErrorInGermanOnAMarkedLine) {
  if (!fpcDa()) GTEST_SKIP() << "fpc fehlt";
  struct Fall {
    std::string zeile, meldung, stelle;
  };
  const std::vector<Fall> faelle = {
      {"{P   5}x := sin(t) + yy;", "Error: Bezeichner \"yy\" nicht gefunden", "yy"},
      {"{R   2}x := t +;", "Error: Ung\xFCltiger Ausdruck", ";"},
      {"{V  12}x := 'abc';",
       "Error: Inkompatible Typen: Habe \"Constant String\" erhalten, aber \"Real\" erwartet", "'"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.zeile);
    const std::string ordner = qubtest::makeTempDir("fehler");
    qubtest::writeFile(
        ordner + "/kern.pas",
        "program kern;\nvar x, t: real;\nbegin\n{P   4}t := 1;\n" + f.zeile + "\nend.\n");
    // An old kern.exe is planted so the test can see that a failed compile removes it.
    qubtest::writeFile(ordner + "/kern.exe", "old");
    // A compile error gives exit code 1 and a four-line report.
    EXPECT_EQ(tpcwLaufen({ordner + "/kern.pas", "/q", ">", ordner + "/t.err"}), 1);
    const Zeilen r = dateizeilen(ordner + "/t.err");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].substr(r[1].find("Error")), f.meldung);
    EXPECT_EQ(r[1].rfind("kern.pas(5,", 0), 0u) << r[1];
    EXPECT_EQ(r[2], f.zeile);
    const std::size_t spalte = r[3].find('^');
    // The pointer line holds only blanks before the "^".
    EXPECT_EQ(r[3].find_first_not_of(' '), spalte);
    EXPECT_GE(spalte, r[2].find(f.stelle));
    EXPECT_LE(spalte, r[2].find(f.stelle) + 1);
    // No older program survives a failed compile.
    EXPECT_FALSE(files::existsIgnoreCase(ordner + "/kern.exe"));
  }
}

TEST(TpcwLauf, MissingCompilerGivesTheGeneralErrorAtOnce) {
  const std::string ordner = qubtest::makeTempDir("ohne");
  qubtest::writeFile(ordner + "/kern.pas", "program kern; begin end.\n");
  ::setenv("PATH", (ordner + "/leer").c_str(), 1);
  EXPECT_EQ(tpcwLaufen({ordner + "/kern.pas", "/q", ">" + ordner + "/t.err"}), 1);
  const Zeilen r = dateizeilen(ordner + "/t.err");
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NE(r[1].find("Error"), std::string::npos);
  EXPECT_NE(r[1].find("fpc"), std::string::npos);
  EXPECT_EQ(r[2].substr(0, 2), "  ");
}

TEST(TpcwLauf, HangingOrFailingCompilerEndsInTheGeneralError) {
  const std::string ordner = qubtest::makeTempDir("haengt");
  qubtest::writeFile(ordner + "/kern.pas", "program kern; begin end.\n");
  const std::string bin = qubtest::makeTempDir("haengt/bin");
  // The fake fpc sleeps 30 s. With a limit of 1 passed to ausfuehren, the run must still end
  // within the scaled 10 s and give the three-line general error.
  qubtest::writeFile(bin + "/fpc", "#!/bin/sh\nexec sleep 30\n");
  ::chmod((bin + "/fpc").c_str(), 0755);
  ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
  tpcw::Aufruf a;
  a.quelle = ordner + "/kern.pas";
  const auto beginn = std::chrono::steady_clock::now();
  Zeilen r = tpcw::ausfuehren(a, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - beginn,
            std::chrono::milliseconds(qubtest::scaledMs(10000)));
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NE(r[1].find("Error"), std::string::npos);

  // A compiler that fails without a message of its own.
  qubtest::writeFile(bin + "/fpc", "#!/bin/sh\necho kaputt\nexit 3\n");
  r = tpcw::ausfuehren(a, 30);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_NE(r[1].find("Error"), std::string::npos);
  EXPECT_NE(r[1].find("3"), std::string::npos);
}

TEST(TpcwLauf, RunTimeErrorAddressFindsItsLine) {
  if (!fpcDa()) GTEST_SKIP() << "fpc fehlt";
  const std::string ordner = qubtest::makeTempDir("laufzeit");
  // The program prints its error address as the core program's error handler would.
  qubtest::writeFile(ordner + "/kern.pas",
                     "program kern;\n{$R+}\n"
                     "var a: array[1..3] of integer; i: integer; x, y: real;\n"
                     "procedure ep; far;\nbegin\n"
                     "  if exitcode <> 0 then begin\n"
                     "    writeln(hexstr(ptruint(erroraddr), 16)); erroraddr := nil;\n"
                     "  end;\nend;\nbegin\n  exitproc := @ep;\n"
                     "{P   7}i := 5; y := 0; x := 1;\n"
                     "{P   8}if paramcount > 0 then x := x / y;\n"
                     "{P   9}a[i] := 1;\n"
                     "  writeln(a[1]);\nend.\n");
  ASSERT_EQ(tpcwLaufen({ordner + "/kern.pas", ">" + ordner + "/t.err"}), 0);
  // A range error (raised through a call) and a float division (the faulting instruction).
  for (const auto& [args, marke] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{}, "{P   9}"}, {{"1"}, "{P   8}"}}) {
    const std::string log = ordner + "/lauf.txt";
    ::unlink(log.c_str());
    process::StartOptions o;
    o.outputFile = log;
    auto p = process::start(ordner + "/kern.exe", args, o);
    ASSERT_TRUE(p);
    p->wait(10000);
    std::string adresse = files::readFile(log).value_or("");
    // Keeps the first line, strips leading zeros and lowercases it, giving the same form as
    // "/f1:4011a5" above.
    adresse = adresse.substr(0, adresse.find_first_of("\r\n"));
    adresse.erase(0, adresse.find_first_not_of('0'));
    for (auto& c : adresse) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_FALSE(adresse.empty());
    EXPECT_EQ(
        tpcwLaufen({"/f1:" + adresse, ordner + "/kern.pas", "/q", ">" + ordner + "/t.err"}, ordner),
        1);
    const Zeilen r = dateizeilen(ordner + "/t.err");
    ASSERT_GE(r.size(), 3u);
    // The report must name the target address and show the marked line that holds the address.
    EXPECT_NE(r[1].find("Target address"), std::string::npos);
    EXPECT_EQ(r[2].substr(0, 7), marke) << r[2];
  }
  // An address outside the program's lines: two lines, nothing to open.
  EXPECT_EQ(tpcwLaufen({"/f1:10", ordner + "/kern.pas", ">" + ordner + "/t.err"}), 0);
  EXPECT_EQ(dateizeilen(ordner + "/t.err").size(), 2u);
}

}  // namespace
