// The file and process work of the model-editor link, without windows.
#include "qubra/main/wirkonverbindung.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/paths.h"
#include "tests/support/testenv.h"

using namespace qubra;
namespace files = platform::files;

namespace {

// Pads the text with spaces to the 40 columns of one field, or cuts it to 40; feld("dt") is "dt"
// and 38 spaces.
std::string feld(std::string text) {
  text.resize(40, ' ');
  return text;
}

}  // namespace

// Each case pairs a var.tmp line with the expected result: name, text and value split at "||"
// become five 40-column fields with the value three times, 200 columns in all, a fourth field is
// dropped, and a line without "||" gives std::nullopt.
TEST(Wirkonverbindung, StartwertzeileAusVarTmp) {
  struct {
    std::string zeile;
    std::optional<std::string> erwartet;
  } faelle[] = {
      {"dt||Zeitschritt||0.01",
       feld("dt") + feld("Zeitschritt") + feld("0.01") + feld("0.01") + feld("0.01")},
      // Umlauts are single CP1252 bytes.
      {"m||Masse \xE4||2", feld("m") + feld("Masse \xE4") + feld("2") + feld("2") + feld("2")},
      // A longer field is cut to its 40 columns, so later fields stay in place.
      {std::string(50, 'n') + "||b||1",
       std::string(40, 'n') + feld("b") + feld("1") + feld("1") + feld("1")},
      {"x||ohne Wert", feld("x") + feld("ohne Wert") + feld("") + feld("") + feld("")},
      {"k||a||3||rest", feld("k") + feld("a") + feld("3") + feld("3") + feld("3")},
      // Lines over 200 characters: every field in its 40 columns, the line 200 wide.
      {std::string(90, 'n') + "||" + std::string(90, 'b') + "||" + std::string(90, 'w'),
       std::string(40, 'n') + std::string(40, 'b') + std::string(120, 'w')},
      {"v||" + std::string(250, 'b') + "||7",
       feld("v") + std::string(40, 'b') + feld("7") + feld("7") + feld("7")},
      {"||||", std::string(200, ' ')},
      {std::string(300, 'z'), std::nullopt},
      {"a|b|c", std::nullopt},
      {"", std::nullopt},
      {"keine Trennung", std::nullopt},
  };
  for (const auto& f : faelle) {
    // Labels each failure with its input line.
    SCOPED_TRACE(f.zeile);
    EXPECT_EQ(StartwertzeileAusVarTmp(f.zeile), f.erwartet);
  }
}

TEST(Wirkonverbindung, ZeitzeileMitGrenzen) {
  const std::string rest = "  99";
  // Name t in 40 columns, then 20-column blocks of 0, 1, L, 2, 3 and F at columns 40, 60, 80, 100,
  // 120 and 140, then a rest, so each block shows whether it was rewritten.
  std::string t = feld("t") + std::string(20, '0') + std::string(20, '1') + std::string(20, 'L') +
                  std::string(20, '2') + std::string(20, '3') + std::string(20, 'F') + rest;
  // The bounds t0 and tEnde, each padded to 20 columns, replace the blocks at 40, 60, 100 and 120;
  // L, F and the rest stay.
  const std::string neu = ZeitzeileMitGrenzen(t);
  // The length is kept, here 40 + 6 * 20 + 4 = 164 columns.
  ASSERT_EQ(neu.size(), t.size());
  EXPECT_EQ(neu.substr(0, 40), feld("t"));
  EXPECT_EQ(neu.substr(40, 20), feld("t0").substr(0, 20));
  EXPECT_EQ(neu.substr(60, 20), feld("tEnde").substr(0, 20));
  EXPECT_EQ(neu.substr(80, 20), std::string(20, 'L'));  // the label stays
  EXPECT_EQ(neu.substr(100, 20), feld("t0").substr(0, 20));
  EXPECT_EQ(neu.substr(120, 20), feld("tEnde").substr(0, 20));
  EXPECT_EQ(neu.substr(140), std::string(20, 'F') + rest);
  // A short line of t is filled to the manual bounds.
  EXPECT_EQ(ZeitzeileMitGrenzen(feld("t")).size(), 140u);
  // t with a reference, another variable and short lines stay as they are.
  for (const std::string& z : {std::string("t") + std::string(19, ' ') + feld("x"),
                               feld("tt") + "0", std::string("t"), std::string()})
    EXPECT_EQ(ZeitzeileMitGrenzen(z), z);
}

TEST(Wirkonverbindung, StartwerteDateienSchreiben) {
  const std::string temp = qubtest::makeTempDir("wirkon_startwerte");
  const std::string zeileT = feld("t") + std::string(20, '0') + std::string(20, '1');
  qubtest::writeFile(temp + "/TEMP.DAT", "Kopf\r\n" + zeileT + "\r\n" + feld("x") + "\r\n");
  qubtest::writeFile(temp + "/var.dat", "alt\r\n");
  // The empty line and "ohne", which has no "||", give no start-value line, so var.dat below holds
  // only the dt and k lines, each ending in CRLF.
  qubtest::writeFile(temp + "/var.tmp", "dt||Zeitschritt||0.01\r\n\r\nohne\r\nk||K||3\r\n");
  // An empty message means success.
  EXPECT_EQ(StartwerteDateienSchreiben(temp), "");
  EXPECT_EQ(files::readFile(temp + "/var.dat"),
            feld("dt") + feld("Zeitschritt") + feld("0.01") + feld("0.01") + feld("0.01") + "\r\n" +
                feld("k") + feld("K") + feld("3") + feld("3") + feld("3") + "\r\n");
  // Only the line of t gets its bounds; the header and the x line stay as they were.
  EXPECT_EQ(files::readFile(temp + "/TEMP.DAT"),
            "Kopf\r\n" + ZeitzeileMitGrenzen(zeileT) + "\r\n" + feld("x") + "\r\n");
  // No range.tmp is left behind, in any letter case.
  EXPECT_FALSE(files::existsIgnoreCase(temp + "/range.tmp"));

  // Without Var.tmp (a compile has used it up) the start values stay; temp.dat is not touched.
  std::filesystem::remove(temp + "/var.tmp");
  // New contents, so any rewrite by the second call would show below.
  qubtest::writeFile(temp + "/var.dat", "bisher\r\n");
  qubtest::writeFile(temp + "/TEMP.DAT", zeileT + "\r\n");
  EXPECT_EQ(StartwerteDateienSchreiben(temp), "");
  EXPECT_EQ(files::readFile(temp + "/var.dat"), "bisher\r\n");
  EXPECT_EQ(files::readFile(temp + "/TEMP.DAT"), zeileT + "\r\n");
}

TEST(Wirkonverbindung, StartwerteDateienSchreibenSaysWhenVarDatCannotBeReplaced) {
  const std::string temp = qubtest::makeTempDir("wirkon_startwerte_fehler");
  // A folder in var.dat's place: the new file cannot be renamed over it.
  std::filesystem::create_directory(temp + "/var.dat");
  qubtest::writeFile(temp + "/var.dat/inhalt", "alt");
  // Spelled Var.tmp; the expected message means it was still read, since without var.tmp the call
  // returns an empty message and writes nothing.
  qubtest::writeFile(temp + "/Var.tmp", "dt||Zeitschritt||0.01\r\n");
  const std::string meldung = StartwerteDateienSchreiben(temp);
  EXPECT_NE(meldung.find("konnte nicht geschrieben werden"), std::string::npos) << meldung;
  // The folder and its file stay untouched.
  EXPECT_EQ(files::readFile(temp + "/var.dat/inhalt"), "alt");
}

TEST(Wirkonverbindung, WirkonAufruf) {
  const std::string temp = qubtest::makeTempDir("wirkon_aufruf_temp");
  const std::string proj = qubtest::makeTempDir("wirkon_aufruf_proj");
  // Upper-case extension, so finding it for mit.prj needs a lookup without regard to case.
  qubtest::writeFile(proj + "/mit.WKN", "");
  struct {
    std::string projekt;
    // When set, the argument is mit.wkn in the temp directory, whether or not that file exists
    // there.
    bool gefuege;
    std::vector<std::string> argumente;
  } faelle[] = {
      {"", false, {}},
      {"", true, {}},
      {proj + "/mit.prj", true, {temp + "/mit.wkn"}},
      {proj + "/mit.prj", false, {proj + "/mit.WKN"}},  // found without case
      {proj + "/ohne.prj", false, {}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.projekt);
    const TWirkonaufruf a = WirkonAufruf("/prog", f.projekt, temp, f.gefuege);
    // The program is wirkon in the given program directory in every case, even when there are no
    // arguments.
    EXPECT_EQ(a.programm, files::join("/prog", "wirkon"));
    EXPECT_EQ(a.argumente, f.argumente);
  }
}

// The callbacks are: registered yet, process still running, cancelled, wait one turn, and the
// clock in ms. The case {2, -1, 2} shows registration wins over a cancel in the same turn, and 0
// turns shows every check runs before the first wait.
TEST(Wirkonverbindung, WirkonAbwarten) {
  struct {
    int registriertNach;  // turns; -1 never
    int endetNach;        // turns; -1 never
    int abbruchNach;      // turns; -1 never
    TWirkonwarten ende;
    int runden;
  } faelle[] = {
      {0, -1, -1, TWirkonwarten::Registriert, 0},   {3, -1, -1, TWirkonwarten::Registriert, 3},
      {-1, 2, -1, TWirkonwarten::Beendet, 2},       {-1, 0, -1, TWirkonwarten::Beendet, 0},
      {-1, -1, 4, TWirkonwarten::Abgebrochen, 4},   {2, -1, 2, TWirkonwarten::Registriert, 2},
      {-1, -1, -1, TWirkonwarten::Zeitablauf, 300},  // 100 ms per turn up to 30 s
  };
  for (const auto& f : faelle) {
    int runden = 0;
    // The clock starts at 1000, yet the timeout comes after 300 turns at 31000, so the 30 s count
    // from the first reading, not from zero.
    std::int64_t uhr = 1000;
    const TWirkonwarten ende =
        WirkonAbwarten([&] { return f.registriertNach >= 0 && runden >= f.registriertNach; },
                       [&] { return f.endetNach < 0 || runden < f.endetNach; },
                       [&] { return f.abbruchNach >= 0 && runden >= f.abbruchNach; },
                       [&] {
                         // Each wait turn is one round and 100 ms on the clock.
                         ++runden;
                         uhr += 100;
                       },
                       [&] { return uhr; });
    EXPECT_EQ(ende, f.ende);
    EXPECT_EQ(runden, f.runden);
  }
}
