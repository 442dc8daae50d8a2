// Run control without a run: the compiler's report, the slider names, the element list, the
// run-control button rule and kern.exe's arguments.
#include <gtest/gtest.h>

#include "qubra/base/lvutils.h"
#include "qubra/runcontrol/ablaufsteuerung.h"
#include "tests/qubra/base/programstate.h"

namespace qubra {
namespace {

using Stand = Compilerergebnis::Stand;

TEST(CompilerergebnisLesen, OffenUndFehlerfrei) {
  EXPECT_EQ(CompilerergebnisLesen(std::nullopt).stand, Stand::Offen);
  EXPECT_EQ(CompilerergebnisLesen(Zeilen{}).stand, Stand::Fehlerfrei);
  EXPECT_EQ(CompilerergebnisLesen(Zeilen{"tpcw", "0 Zeilen"}).stand, Stand::Fehlerfrei);
}

TEST(CompilerergebnisLesen, FehlerWerdenIhrerQuelleZugeordnet) {
  struct Fall {
    Zeilen terr;
    char quelle;
    bool erweiterung, laufzeit, modusnameLoeschen;
    int zeile;
    std::string meldung;
  } faelle[] = {
      // Line 12 of the program editor: the mark stands under "=", the marker loses its "P".
      {{"kern.pas", "kern.pas(80,10) Error: Identifier not found \"y\"", "{P  12}z:=y+1;",
        "         ^"},
       'P',
       false,
       false,
       true,
       0,
       "{  12}Error: Identifier not found \"y\": \rz:<<-?->>=y+1;"},
      // A mark left of the text inserts nothing; one past its end appends.
      {{"", "Error: x", "{PX  3}ab", "^"}, 'P', true, false, true, 0, "{X  3}Error: x: \rab"},
      {{"", "Error: x", "{PI  3}ab", "           ^"},
       'P',
       true,
       false,
       true,
       0,
       "{I  3}Error: x: \rab<<-?->>"},
      // The location of a run-time error: the marker only; the next start need not compile.
      {{"", "Target address 401a2c", "{P   3}z:=x/y;"}, 'P', false, true, false, 0, "P   3}"},
      {{"", "kern.pas(9,3) Error: Type mismatch", "{R   5}  a:=b;"},
       'R',
       false,
       false,
       true,
       5,
       "Error: Type mismatch"},
      {{"", "Fatal: Error: bad", "{V  14}x:=;"},
       'V',
       false,
       false,
       true,
       14,
       "Unvollst\xE4ndige Variablendefinition in den Startwerten!\r\n  14 . Variable: Error: bad"},
      // A line of the template keeps the current mode name.
      {{"", "Error: y", "{P  00}x"}, 'P', false, false, false, 0, "{  00}Error: y: \rx"},
      {{"", "Error: y", "x"}, '\0', false, false, true, 0, ""},
  };
  for (const auto& f : faelle) {
    const auto r = CompilerergebnisLesen(f.terr);
    SCOPED_TRACE(f.terr[2]);
    EXPECT_EQ(r.stand, Stand::Fehler);
    EXPECT_EQ(r.quelle, f.quelle);
    EXPECT_EQ(r.erweiterung, f.erweiterung);
    EXPECT_EQ(r.laufzeitfehler, f.laufzeit);
    EXPECT_EQ(r.modusnameLoeschen, f.modusnameLoeschen);
    EXPECT_EQ(r.zeile, f.zeile);
    EXPECT_EQ(r.meldung, f.meldung);
  }
}

TEST(SchiebernamenAus, SlotsAusDenSchieberaufrufen) {
  const auto namen = SchiebernamenAus({
      "{P   3}v:=schieber(3{geschw})",
      "{P   4}k:=schalter(1{k})+taster(2{t})",  // the leftmost call of a line counts
      "{P   5}a:=xschieber(4{a})",              // right after a letter: not a slider call
      "{P   6}a:=2schalter(5{b})",              // right after a digit neither
      "{P   7}a:=schieber(0{null})+schieber(21{zu})",
      "{P   8}a:=taster(21{zu})",
      "{P   9}a:=schieber(6{einsehrlangername_der_zu_lang})",
      "{P  10}a:=taster( 7 {b7})",
  });
  std::array<std::string, 20> erwartet;
  erwartet[0] = "k";
  erwartet[2] = "geschw";
  erwartet[5] = "einsehrlangername_de";
  erwartet[6] = "b7";
  EXPECT_EQ(namen, erwartet);
}

TEST(StartknopfDruecken, NurOhneAblaufbefehle) {
  EXPECT_TRUE(StartknopfDruecken({"{P   1}x:=1", "{P   2}ausgabe(x)"}));
  EXPECT_TRUE(StartknopfDruecken({}));
  EXPECT_FALSE(StartknopfDruecken({"{P   1}repeat until ablauf_start"}));
  EXPECT_FALSE(StartknopfDruecken({"{P   1}if start__ then x:=1"}));
}

struct Fenster : TAusgabefensterAblauf {
  std::string titel;
  std::vector<std::string> namen;
  std::string Titel() const override { return titel; }
  std::vector<std::string> Elementnamen() const override { return namen; }
};

TEST(ElementlisteZeilen, FensterUndNamenInGrossbuchstaben) {
  Fenster a, b;
  a.titel = "Fenster 1";
  a.namen = {"Ball", "Pfeil"};
  b.titel = "Straße";
  b.namen = {"kugel"};
  EXPECT_EQ(ElementlisteZeilen({&a, &b}),
            (Zeilen{"Ausgabefenster__", "FENSTER 1", "BALL", "PFEIL", "Ausgabefenster__",
                    "STRA\xDF"
                    "E",
                    "KUGEL"}));
  EXPECT_TRUE(ElementlisteZeilen({}).empty());
}

TEST(Geschwindigkeit, FaktorTextUndKernArgumente) {
  EXPECT_DOUBLE_EQ(GeschwindigkeitsfaktorAus(20), 1.0);
  EXPECT_DOUBLE_EQ(GeschwindigkeitsfaktorAus(10), 10.0);
  EXPECT_NEAR(GeschwindigkeitsfaktorAus(30), 0.1, 1e-15);
  EXPECT_EQ(GeschwindigkeitText(20), "1.00");
  EXPECT_EQ(GeschwindigkeitText(10), "0.10");
  EXPECT_EQ(GeschwindigkeitText(30), "10.0");
  EXPECT_EQ(GeschwindigkeitText(0), GeschwindigkeitText(1));
  EXPECT_EQ(KernArgumente(0x12345, 2, 10, true, false),
            (std::vector<std::string>{"9029", "2", ZahlAlsText(10.0, 255), "1", "0"}));
  EXPECT_EQ(KernArgumente(0x300, 1, 20, false, true)[2], "1.00000000000000E+0000");
}

}  // namespace
}  // namespace qubra
