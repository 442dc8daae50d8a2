// The range limits: bound evaluation, the working list byte for byte, reading and writing
// temp.dat, output-variable discovery, autoscaling from "values", the duplicate check and bad
// input. Fixtures are built in code; every test starts from a fresh temp folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/files/paths.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/lvutils.h"
#include "qubra/base/qubglob.h"
#include "qubra/output/fqubrang.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using platform::Real48;
using qubtest::crlf;
using qubtest::datMit;
using qubtest::datZeile;

// Checks the range-limit functions against inputs built in code. These are temp.dat (three set
// names, active set, three lines per variable), temp.pwk (constants and the ausgabe list), values
// (run data) and the working list temp.dwk produced from them. Most tests write the inputs, call
// one function and compare the written file byte for byte through lesen, which yields an empty
// text for a missing file. Message boxes and beeps are recorded by the scripted UI, and answers
// come from a queue.
std::string lesen(const std::string& pfad) { return platform::files::readFile(pfad).value_or(""); }

// A bound field of temp.dwk as a number.
std::optional<double> zahl(const std::string& feld) {
  return GrenzeAlsZahl(LeerzeichenEntfernen(feld));
}

using qubtest::dwkZeile;
using qubtest::f20;

class Bereichsgrenzen : public ::testing::Test {
 protected:
  void SetUp() override { qubtest::bereichsumgebungEinrichten(); }
  static std::vector<std::string> dwkZeilen() {
    std::vector<std::string> z;
    std::string t = lesen(PfadTempDwk);
    for (std::size_t a = 0; a < t.size();) {
      const auto e = t.find("\r\n", a);
      z.push_back(t.substr(a, e - a));
      a = e + 2;
    }
    return z;
  }
};

// ---- Expressions ----

struct Ausdruck {
  const char* text;
  std::optional<double> wert;  // nullopt: "falscher Ausdruck"
};

// The expected values group operators in a fixed order rather than by usual precedence: 10-2+3 is
// 10-(2+3)=5 and 10/2*5 is 10/(2*5)=1. Blanks, unbalanced brackets, 0^2, a logarithm of zero or
// less, and results beyond the range (1e39, 1e30*1e30) all give FalscherAusdruck.
TEST_F(Bereichsgrenzen, AusdruckBerechnenInFesterReihenfolge) {
  const std::string tief = std::string(200, '(') + "7" + std::string(200, ')');
  const Ausdruck faelle[] = {
      {"10-2+3", 5},  // 10-(2+3)
      {"2^3", 8},     {"(1+2)*3", 9},    {"-3", -3},        {"10/2*5", 1},    {"-2^2", -4},
      {"2*-3", -6},   {"1E-3", 0.001},   {"1.5e+2", 150},   {"sin(0)", 0},    {"2*cos(0)", 2},
      {"ln(1)", 0},   {"4.5", 4.5},      {tief.c_str(), 7}, {"1/0", {}},      {"(", {}},
      {")(", {}},     {"--", {}},        {"2^", {}},        {"0^2", {}},      {"ln(0)", {}},
      {"ln(-1)", {}}, {"1e30*1e30", {}}, {"1e39", {}},      {"2 * 2.25", {}}, {"abc", {}},
      {"", {}},       {"(1+2", {}},      {"1)", {}},
  };
  for (const auto& f : faelle) {
    const std::string r = AusdruckBerechnen(f.text);
    if (!f.wert) {
      EXPECT_EQ(r, FalscherAusdruck) << f.text;
      continue;
    }
    // The result is text, so the tolerance allows for the digits of its Real48 form.
    const auto w = GrenzeAlsZahl(r);
    ASSERT_TRUE(w) << f.text << " -> " << r;
    EXPECT_NEAR(*w, *f.wert, 1e-9) << f.text << " -> " << r;
  }
}

// Deep or unbalanced brackets must end with the error text instead of exhausting the stack or
// looping.
TEST_F(Bereichsgrenzen, AusdruckMitVielenKlammernEndet) {
  EXPECT_EQ(AusdruckBerechnen(std::string(100000, '(')), FalscherAusdruck);
  EXPECT_EQ(AusdruckBerechnen(std::string(50000, ')') + "("), FalscherAusdruck);
  std::string lang;
  // Builds 2001 ones joined by 2000 minus signs; left to right this is 1-2000 = -1999.
  for (int i = 0; i < 2000; ++i) lang += "1-";
  EXPECT_EQ(GrenzeAlsZahl(AusdruckBerechnen(lang + "1")), -1999.0);  // one operator: left to right
}

// ---- Constants ----

TEST_F(Bereichsgrenzen, KonstantenEinsetzen) {
  // The lines have the form {P   n}name:=value; and blanks around name and value are trimmed, so
  // wert gives -7. For t, the line with abc is skipped and 4 is taken.
  const std::vector<std::string> pwk = {"{P   1}g:=2.25;", "{P   2}e:=1.6e-19;", "{P   3}t:=abc;",
                                        "{P   4}t:=4;", "{P   5}  wert  :=  -7 ;"};
  // In these start-value lines the first 40 columns hold the variable field and the start value
  // begins at column 160. k's first start value 2*h is no number, so 3 is taken.
  const std::vector<std::string> var = {
      qubtest::datZeile("Anfangsgeschwindigkeit").substr(0, 40) + std::string(120, ' ') + "7",
      std::string("h") + std::string(39, ' ') + std::string(120, ' ') + "9.81",
      std::string("k") + std::string(39, ' ') + std::string(120, ' ') + "2*h",
      std::string("k") + std::string(39, ' ') + std::string(120, ' ') + "3"};
  struct Fall {
    const char* text;
    const char* ergebnis;
  } faelle[] = {
      {"2*g", "2*2.25"},
      {"G", "2.25"},     // names compared in upper case
      {"1e-3", "1e-3"},  // the exponent of a number is no constant "e"
      {"2.5E+2*e", "2.5E+2*1.6e-19"},
      {"t", "4"},  // the first line whose value is a number
      {"wert", "-7"},
      {"2*h", "2*9.81"},  // start value by its variable field, not a line that contains "h"
      {"g*k", "2.25*3"},  // the first start value that is a number
      {"(g)^x", "(2.25)^x"},
  };
  for (const auto& f : faelle)
    EXPECT_EQ(KonstantenEinsetzen(f.text, pwk, var), f.ergebnis) << f.text;
  // Without the files nothing is replaced.
  EXPECT_EQ(KonstantenEinsetzen("2*g", std::nullopt, std::nullopt), "2*g");
}

TEST_F(Bereichsgrenzen, KonstantenAusDenDateien) {
  // Without explicit arguments the constants are read from temp.pwk.
  qubtest::writeFile(PfadTempPwk, crlf({"{P   1}g:=2.25;"}));
  EXPECT_EQ(KonstantenEinsetzen("2*g"), "2*2.25");
}

// ---- Number texts ----

TEST_F(Bereichsgrenzen, GrenzenLesenSichZurueck) {
  struct Fall {
    double wert;
    const char* dwk;  // nullptr: only the read-back is checked
    const char* autoskaliert;
  } faelle[] = {
      {4.5, "4.50000000000000000", "4.5"},
      {-4.5, "-4.5000000000000000", "-4.5"},
      {0, "0.00000000000000000", "0"},
      {1.6e-19, "1.6E-19", "1.6E-19"},
      {1e20, "1E20", "1E20"},
      {-1.7e38, "-1.7E38", "-1.7E38"},
      {123456.75, "123456.750000000000", "123456.75"},
      {19.62, nullptr, nullptr},
      {1.2345678901234e-25, nullptr, nullptr},
      {2.9e-39, nullptr, nullptr},
  };
  for (const auto& f : faelle) {
    // Each value goes through Real48 first, so the read-back is compared with the Real48 value,
    // not the double.
    const Real48 x = Real48::fromDouble(f.wert);
    const std::string d = GrenzeAlsText(x), a = AutoskalierteGrenzeAlsText(x);
    if (f.dwk) {
      EXPECT_EQ(d, f.dwk) << f.wert;
    }
    if (f.autoskaliert) {
      EXPECT_EQ(a, f.autoskaliert) << f.wert;
    }
    // Both texts fit 19 characters; a leading minus takes one digit's place, as
    // -4.5000000000000000 shows.
    EXPECT_LE(d.size(), 19u) << d;
    EXPECT_LE(a.size(), 19u) << a;
    EXPECT_EQ(GrenzeAlsZahl(d), x.toDouble()) << d;
    EXPECT_EQ(GrenzeAlsZahl(a), x.toDouble()) << a;
  }
  // 19.62 keeps the digits of its Real48 form.
  EXPECT_EQ(GrenzeAlsText(Real48::fromDouble(19.62)).substr(0, 13), "19.6199999999");
}

// ---- Working list ----

TEST_F(Bereichsgrenzen, ArbeitslisteByteFuerByte) {
  qubtest::writeFile(PfadTempPwk, crlf({"{P   1}g:=2.25;", "{P   2}e:=1.6e-19;"}));
  qubtest::writeFile(
      PfadTempDat, datMit({datZeile("a", "", "2*g", "", "Weg"), datZeile("b"),
                           datZeile("c", "", "5", "abc"), datZeile("d", "//v", "0", "10"),
                           datZeile("e", "", "1e-3", "1e20"), datZeile("f", "", "(", ")("),
                           datZeile("v=a*b", "a", "2 * g", "3", "", "", "", "", "rest der Formel"),
                           datZeile("h", "", "10-2+3", "1/0")}));
  ASSERT_TRUE(ArbeitslisteSchreiben());
  // The header is the active set's name. When one bound fails or is empty it becomes the negation
  // of the other (a, c, h, and v=a*b whose 2 * g has blanks). Both failing give 0 and 0 (f), both
  // empty give -1 and 1 (b). A reference starting with // is written empty (d).
  const std::string erwartet = crlf({
      "Standard",
      dwkZeile("a", "", "4.50000000000000000", "-4.5000000000000000", "Weg"),
      dwkZeile("b", "", "-1.0000000000000000", "1.00000000000000000"),
      dwkZeile("c", "", "5.00000000000000000", "-5.0000000000000000"),
      dwkZeile("d", "", "0.00000000000000000", "10.0000000000000000"),
      dwkZeile("e", "", "0.00099999999999944", "1E20"),  // the digits of the Real48
      dwkZeile("f", "", "0.00000000000000000", "0.00000000000000000"),
      dwkZeile("v=a*b", "a", "-3.0000000000000000", "3.00000000000000000", "", "rest der Formel"),
      dwkZeile("h", "", "5.00000000000000000", "-5.0000000000000000"),
  });
  EXPECT_EQ(lesen(PfadTempDwk), erwartet);
  EXPECT_EQ(lesen(PfadTempDwk).find(FalscherAusdruck), std::string::npos);
}

TEST_F(Bereichsgrenzen, ArbeitslisteNimmtDenAktivenDatensatz) {
  qubtest::writeFile(PfadTempDat,
                     crlf({"Standard", "Zweiter Satz", "Dritter", "2", datZeile("x", "", "0", "1"),
                           datZeile("x", "", "0", "2"), datZeile("x", "", "0", "3")}));
  ASSERT_TRUE(ArbeitslisteSchreiben());
  EXPECT_EQ(
      lesen(PfadTempDwk),
      crlf({"Zweiter Satz", dwkZeile("x", "", "0.00000000000000000", "2.00000000000000000")}));
  // Without temp.dat the working list is empty.
  std::filesystem::remove(PfadTempDat);
  ASSERT_TRUE(ArbeitslisteSchreiben());
  EXPECT_EQ(lesen(PfadTempDwk), "");
}

TEST_F(Bereichsgrenzen, BereichstabelleLiestDieArbeitsliste) {
  qubtest::writeFile(PfadTempDat, datMit({datZeile("x", "", "1.6e-19", "1e20"),
                                          datZeile("y", "", "-2", "19.62")}));
  ASSERT_TRUE(ArbeitslisteSchreiben());
  TBereichstabelle t;
  // Rows are numbered from 1, and the count is the number of variables in the working list.
  ASSERT_EQ(BereichstabelleFuellen(t), 2);
  EXPECT_EQ(t.Name[1], "x");
  EXPECT_EQ(t.Minimum[1], Real48::fromDouble(1.6e-19));
  EXPECT_EQ(t.Maximum[1], Real48::fromDouble(1e20));
  EXPECT_EQ(t.Maximum[2], Real48::fromDouble(19.62));
  // The label read from column 80 starts with the blank column.
  EXPECT_EQ(BereichsgrenzenSuchen("y", 20).oben, Real48::fromDouble(19.62).toDouble());
}

// ---- Reading and writing ----

TEST_F(Bereichsgrenzen, LesenUndZurueckschreiben) {
  const std::string x2 = datZeile("x", "", "0", "2");
  // Set 1 is active, so only indices 4 and 7, the first line of each group, are read and
  // rewritten.
  qubtest::writeFile(PfadTempDat,
                     crlf({"Standard", "Alternative 1", "Alternative 2", "1",
                           datZeile("v=a*b", "", "-1", "1", "", "", "", "", "rest"), x2, x2,
                           datZeile("x", "", "0", "5", "Ort", "", "", "1"), x2, x2}));
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  ASSERT_EQ(Bereichsgrenzenstand.GefundeneZeilen, 2);
  EXPECT_EQ(Bereichsgrenzenstand.AktiverDatensatz, 1);
  // The grid has a header row besides the two variables.
  EXPECT_EQ(gitter.Zeilenanzahl(), 3);
  EXPECT_EQ(liste.Variable[1], "v=a*b");
  EXPECT_EQ(gitter.Zelle(0, 1), "v=");
  EXPECT_EQ(liste.Bezeichnung[1], "rest");
  EXPECT_EQ(gitter.Zelle(4, 2), "5");
  EXPECT_EQ(liste.Grenzen[2].Links, "0");  // manual bounds default to the grid's
  // The flags field 1 marks x for autoscaling.
  EXPECT_TRUE(FlagAutoScale(liste.Flags[2]));

  gitter.ZelleSetzen(2, 2, "Weg, in m");                 // reference: kept as typed
  gitter.ZelleSetzen(3, 2, ",5");                        // bounds are normalised
  gitter.ZelleSetzen(4, 2, "123456789012345678901234");  // cut to 20
  gitter.ZelleSetzen(5, 2, "Weg, in m");
  liste.Grenzen[2] = {"-,25", "3,14"};
  liste.Bezeichnung[2] = "Ortsangabe, lang";
  // Commas in bounds become points and the upper bound is cut to 20 characters. The untouched
  // v=a*b line gains manual bounds -1 and 1 and flags 0. The lines of sets 2 and 3 stay as they
  // were.
  ASSERT_TRUE(BereichsdateiSchreiben(nullptr, liste, gitter));
  const std::string neu = datZeile("x", "Weg, in m", "0.5", "12345678901234567890", "Weg, in m",
                                   "-0.25", "3.14", "1", "Ortsangabe, lang");
  EXPECT_EQ(lesen(PfadTempDat), crlf({"Standard", "Alternative 1", "Alternative 2", "1",
                                      datZeile("v=a*b", "", "-1", "1", "", "-1", "1", "0", "rest"),
                                      x2, x2, neu, x2, x2}));
  // The temporary file used while writing does not remain afterwards.
  EXPECT_FALSE(std::filesystem::exists(PfadRangeTmp));
}

TEST_F(Bereichsgrenzen, ZurueckschreibenOhneDateiTutNichts) {
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  // With no temp.dat there is nothing to rewrite, and writing creates no file.
  EXPECT_TRUE(BereichsdateiSchreiben(nullptr, liste, gitter));
  EXPECT_FALSE(std::filesystem::exists(PfadTempDat));
}

TEST_F(Bereichsgrenzen, FehlgeschlagenesSchreibenBehaeltDieAlteDatei) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const std::string alt = datMit({datZeile("x", "", "0", "1")});
  qubtest::writeFile(PfadTempDat, alt);
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  gitter.ZelleSetzen(4, 1, "99");
  ::chmod(Tempverzeichnis.c_str(), 0500);
  const bool ok = BereichsdateiSchreiben(nullptr, liste, gitter);
  ::chmod(Tempverzeichnis.c_str(), 0700);
  EXPECT_FALSE(ok);
  EXPECT_EQ(lesen(PfadTempDat), alt);
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Error);
  EXPECT_TRUE(ui::Script::boxes()[0].text.contains("konnte nicht geschrieben werden"));
}

// ---- Discovery ----

TEST_F(Bereichsgrenzen, NeuesProjektLegtDieDateiAn) {
  qubtest::writeFile(PfadTempPwk, "");
  // An empty temp.pwk has no outputs, so discovery writes only the three set names and active set
  // 1. Reading that gives no variables and a grid of the header plus one empty row.
  AusgabevariablenErmitteln();
  EXPECT_EQ(lesen(PfadTempDat), crlf({"Standard", "Alternative 1", "Alternative 2", "1"}));
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  EXPECT_EQ(Bereichsgrenzenstand.GefundeneZeilen, 0);
  EXPECT_EQ(gitter.Zeilenanzahl(), 2);
  EXPECT_EQ(gitter.Zelle(0, 1), "");
}

TEST_F(Bereichsgrenzen, AusgabevariablenWerdenAngehaengt) {
  qubtest::writeFile(PfadTempDat, datMit({datZeile("Z")}));
  // The index in y[3] is dropped, giving y, and the comma inside b[1,2] does not split the list.
  qubtest::writeFile(PfadTempPwk, crlf({"{P   1}x:=1;", "{P   2}ausgabe(x, y[3], z, b[1,2], c);"}));
  AusgabevariablenErmitteln();
  const std::string p = std::string(100, ' ');
  const auto drei = [&](const std::string& n) {
    // A new line is the name padded with blanks to 101 characters, written once per set; x gives x
    // plus 100 blanks.
    return std::vector<std::string>(3, n + p.substr(n.size() - 1));
  };
  std::vector<std::string> zeilen = {"Standard", "Alternative 1", "Alternative 2", "1"};
  for (int s = 0; s < 3; ++s) zeilen.push_back(datZeile("Z"));
  for (const char* n : {"x", "y", "b", "c"}) {  // "z" is known as "Z"; b[1,2] is one name
    const auto d = drei(n);
    zeilen.insert(zeilen.end(), d.begin(), d.end());
  }
  EXPECT_EQ(lesen(PfadTempDat), crlf(zeilen));
  for (std::size_t i = 7; i < zeilen.size(); ++i) EXPECT_EQ(zeilen[i].size(), 101u);
  AusgabevariablenErmitteln();  // a second preprocessing appends nothing
  EXPECT_EQ(lesen(PfadTempDat), crlf(zeilen));
}

TEST_F(Bereichsgrenzen, KurzeLetzteGruppeWirdVorDemAnhaengenErgaenzt) {
  // The group of x has only one line, so it is filled to three copies before y is appended.
  const std::string x = datZeile("x", "", "0", "1");
  qubtest::writeFile(PfadTempDat, crlf({"Standard", "Alternative 1", "Alternative 2", "1", x}));
  qubtest::writeFile(PfadTempPwk, crlf({"{P   1}ausgabe(x, y);"}));
  AusgabevariablenErmitteln();
  const std::string y = "y" + std::string(100, ' ');
  EXPECT_EQ(lesen(PfadTempDat),
            crlf({"Standard", "Alternative 1", "Alternative 2", "1", x, x, x, y, y, y}));
}

TEST_F(Bereichsgrenzen, HoechstensZweihundertfuenfundfuenfzigVariablen) {
  std::vector<std::string> v;
  // 254 variables plus neu1 reach the limit of 255, so neu2 is left out.
  for (int i = 1; i <= 254; ++i) v.push_back(datZeile("v" + std::to_string(i)));
  qubtest::writeFile(PfadTempDat, datMit(v));
  qubtest::writeFile(PfadTempPwk, crlf({"{P   1}ausgabe(neu1, neu2);"}));
  AusgabevariablenErmitteln();
  const std::string t = lesen(PfadTempDat);
  EXPECT_NE(t.find("neu1"), std::string::npos);
  EXPECT_EQ(t.find("neu2"), std::string::npos);
}

// ---- Autoscaling ----

struct Skalierfall {
  std::vector<double> werte;
  TAutoScaleMode modus;
  const char* unten;
  const char* oben;
};

TEST_F(Bereichsgrenzen, AutoskalierenRundetNachModus) {
  // cbNormal rounds the range (0.0123..0.987 becomes 0..1). cbPlusMinus makes it symmetric by the
  // larger magnitude, and cbZero extends it to 0. Very small and very large values keep their
  // exponent.
  const Skalierfall faelle[] = {
      {{0.0123, 0.5, 0.987}, cbNormal, "0", "1"},
      {{2.5, 7.4}, cbNormal, "2", "7"},  // ties to even; the range need not cover the values
      {{-0.3, 0.8}, cbPlusMinus, "-0.8", "0.8"},
      {{3, 9}, cbZero, "0", "9"},
      {{-9, -3}, cbZero, "-9", "0"},
      {{1.6e-19, 1.6e-19}, cbNormal, "2E-19", "2E-19"},  // not 0
      {{1e20, 2e20}, cbNormal, "1E20", "2E20"},          // not cut to 1E19
      {{0, 0}, cbNormal, "0", "0"},
  };
  for (const auto& f : faelle) {
    std::vector<std::vector<double>> zeilen;
    for (double w : f.werte) zeilen.push_back({w});
    qubtest::laufdatenSchreiben({"x"}, zeilen);
    qubtest::writeFile(PfadTempDat,
                       datMit({datZeile("x", "", "-5", "5", "", "", "",
                                        GanzzahlAlsText(FlagsAus(true, false, f.modus)))}));
    TBereichsgrenzenliste liste;
    TTextgitter gitter;
    BereichsdateiLesen(nullptr, liste, gitter);
    VariableAutoskalieren(1, liste, gitter);
    // Grid column 3 holds the lower bound and column 4 the upper.
    EXPECT_EQ(gitter.Zelle(3, 1), f.unten) << f.werte.front();
    EXPECT_EQ(gitter.Zelle(4, 1), f.oben) << f.werte.front();
  }
}

TEST_F(Bereichsgrenzen, AutoskalierenMitReferenzUndNachLaufHinzugefuegtenZeilen) {
  // The run knew t, v, w; "neu" came into the list after it and is no column of "values".
  qubtest::laufdatenSchreiben({"t", "v", "w"}, {{0, 1, -30}, {1, 2, 4}, {2, 3, 5}});
  qubtest::writeFile(
      PfadTempDat,
      datMit({datZeile("neu", "", "0", "1"), datZeile("v", "x", "0", "1", "", "", "", "1"),
              datZeile("w", "v", "0", "1"), datZeile("neu2", "", "0", "1", "", "", "", "1")}));
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  VariableAutoskalieren(2, liste, gitter);
  EXPECT_EQ(gitter.Zelle(2, 2), "//x");  // an autoscaled row no longer takes its reference
  EXPECT_EQ(gitter.Zelle(3, 2), "-30");  // v's range covers w's values
  EXPECT_EQ(gitter.Zelle(4, 2), "5");
  VariableAutoskalieren(4, liste, gitter);  // no values: the initial range
  EXPECT_EQ(gitter.Zelle(3, 4), "-1");
  EXPECT_EQ(gitter.Zelle(4, 4), "1");
  // Switched off: the manual bounds come back.
  liste.Flags[2] = 0;
  VariableAutoskalieren(2, liste, gitter);
  EXPECT_EQ(gitter.Zelle(3, 2), "0");
  EXPECT_EQ(gitter.Zelle(4, 2), "1");
}

TEST_F(Bereichsgrenzen, OhneWerteWirdNurDieReferenzAbgeschaltet) {
  // The 20-character reference becomes // plus its first 18 characters, so it still fits 20.
  // Without a values file the bounds stay.
  qubtest::writeFile(PfadTempDat,
                     datMit({datZeile("v", "abcdefghijklmnopqrst", "0", "1", "", "", "", "1")}));
  TBereichsgrenzenliste liste;
  TTextgitter gitter;
  BereichsdateiLesen(nullptr, liste, gitter);
  VariableAutoskalieren(1, liste, gitter);
  EXPECT_EQ(gitter.Zelle(2, 1), "//abcdefghijklmnopqr");
  EXPECT_EQ(gitter.Zelle(3, 1), "0");
}

TEST_F(Bereichsgrenzen, MarkierteZeilenWerdenUebernommen) {
  qubtest::laufdatenSchreiben({"x", "y", "z"}, {{0.2, 5, 1}, {0.7, -3, 2}});
  const std::string x = datZeile("x", "", "0", "9", "", "", "", "1"),
                    y = datZeile("y", "", "-1", "1", "Kraft"),
                    z = datZeile("z", "", "0", "9", "", "", "", "513");
  qubtest::writeFile(PfadTempDat, datMit({x, y, z}));
  // Rows marked in their flags (x with 1, z with 513) are scaled, and the count returned is 2.
  // Only set 1's lines change: x gets 0.2..0.7 and keeps 0..9 as manual bounds. The unmarked y
  // gets its own bounds as manual ones with flags 0.
  EXPECT_EQ(BereichsgrenzenAutoskalieren(false), 2);
  EXPECT_EQ(lesen(PfadTempDat), crlf({"Standard", "Alternative 1", "Alternative 2", "1",
                                      datZeile("x", "", "0.2", "0.7", "", "0", "9", "1"), x, x,
                                      datZeile("y", "", "-1", "1", "Kraft", "-1", "1", "0"), y, y,
                                      datZeile("z", "", "-2", "2", "", "0", "9", "513"), z, z}));
  const auto dwk = dwkZeilen();
  ASSERT_EQ(dwk.size(), 4u);
  // The working list holds the Real48 values of the new bounds.
  EXPECT_EQ(zahl(dwk[1].substr(40, 20)), Real48::fromDouble(0.2).toDouble());
  EXPECT_EQ(zahl(dwk[1].substr(60, 20)), Real48::fromDouble(0.7).toDouble());
  EXPECT_EQ(dwk[3].substr(40, 40), f20("-2.0000000000000000") + f20("2.00000000000000000"));
}

TEST_F(Bereichsgrenzen, OhneMarkierteZeileWirdAmLaufendeNichtsGeschrieben) {
  qubtest::laufdatenSchreiben({"x"}, {{1}});
  const std::string dat = datMit({datZeile("x", "", "0", "9")});
  qubtest::writeFile(PfadTempDat, dat);
  // With nothing marked and no commit requested, temp.dwk is not written.
  EXPECT_EQ(BereichsgrenzenAutoskalieren(false), 0);
  EXPECT_FALSE(std::filesystem::exists(PfadTempDwk));
  EXPECT_EQ(BereichsgrenzenAutoskalieren(true), 0);  // on request it always commits
  EXPECT_TRUE(std::filesystem::exists(PfadTempDwk));
}

TEST_F(Bereichsgrenzen, WerteMinMaxUeberAlleZeilen) {
  qubtest::laufdatenSchreiben({"a", "b"}, {{1, 10}, {-2, 20}, {3, 5}});
  std::string v = lesen(PfadValues);
  qubtest::writeFile(PfadValues, v + v.substr(0, 9));  // a partial row: its whole records count
  Real48 mn = Real48::fromDouble(-1), mx = Real48::fromDouble(1);
  // Column 1 of 2 columns. The old mn and mx are replaced, not merged, as the second call shows
  // with 5..20 after -2..3.
  WerteMinMaxErmitteln(1, 2, mn, mx);
  EXPECT_EQ(mn.toDouble(), -2);
  EXPECT_EQ(mx.toDouble(), 3);
  WerteMinMaxErmitteln(2, 2, mn, mx);
  EXPECT_EQ(mn.toDouble(), 5);
  EXPECT_EQ(mx.toDouble(), 20);
  std::filesystem::remove(PfadValues);
  WerteMinMaxErmitteln(1, 2, mn, mx);  // no file: unchanged
  EXPECT_EQ(mn.toDouble(), 5);
}

TEST_F(Bereichsgrenzen, BereichRunden) {
  struct Fall {
    double min, max, rmin, rmax;
  } faelle[] = {{0.0123, 0.987, 0, 1},  {2.5, 7.4, 2, 7}, {3.5, 4.5, 4, 4},
                {-0.3, 0.8, -0.3, 0.8}, {0, 0, 0, 0},     {-130.6, 7, -131, 7}};
  // 3.5..4.5 collapses to 4..4 while -0.3..0.8 stays, and 0..0 stays 0..0.
  for (const auto& f : faelle) {
    Real48 a = Real48::fromDouble(f.min), b = Real48::fromDouble(f.max);
    BereichRunden(a, b);
    EXPECT_EQ(a, Real48::fromDouble(f.rmin)) << f.min;
    EXPECT_EQ(b, Real48::fromDouble(f.rmax)) << f.max;
  }
}

// ---- Duplicates and messages ----

TEST_F(Bereichsgrenzen, DoppelteVariablenMitAbbruchUndIgnorieren) {
  // x occurs three times and y twice; x[2] counts as a name of its own.
  qubtest::writeFile(PfadTempDat, datMit({datZeile("x"), datZeile("y"), datZeile("x"),
                                          datZeile("z"), datZeile("x[2]"), datZeile("y")}));
  // Answers are used in order: the first check is cancelled and returns false, the second is
  // ignored and returns true.
  ui::Script::queueAnswer(ui::IDCANCEL);
  EXPECT_FALSE(DoppelteVariablenPruefen());
  ui::Script::queueAnswer(ui::IDIGNORE);
  EXPECT_TRUE(DoppelteVariablenPruefen());
  ASSERT_EQ(ui::Script::boxes().size(), 2u);
  const auto& box = ui::Script::boxes()[0];
  EXPECT_EQ(box.buttons, ui::Buttons::CancelIgnore);
  EXPECT_EQ(box.icon, ui::Icon::Error);
  // Each duplicate is named once, in the order it first appears.
  EXPECT_EQ(box.text.toStdString(),
            "Das Projekt kann nicht gestartet werden, weil folgende Variablen in den "
            "Bereichsgrenzen doppelt "
            "auftreten: x, y. Dieser Fehler kann beseitigt werden, indem nach dem Aufruf der "
            "Bereichsgrenzenliste (F7) der Menüpunkt \"Bearbeiten -> Variablenliste bereinigen\" "
            "gewählt wird.");
}

TEST_F(Bereichsgrenzen, OhneDoppelteOderOhneDateiStartetEs) {
  // Without temp.dat there is nothing to check.
  EXPECT_TRUE(DoppelteVariablenPruefen());
  qubtest::writeFile(PfadTempDat, datMit({datZeile("x"), datZeile("X")}));  // exact comparison
  EXPECT_TRUE(DoppelteVariablenPruefen());
  EXPECT_TRUE(ui::Script::boxes().empty());
}

TEST_F(Bereichsgrenzen, BereichsmeldungWirdGezeigtUndGeloescht) {
  // Without the message file nothing is shown.
  BereichsmeldungZeigen();
  EXPECT_TRUE(ui::Script::boxes().empty());
  qubtest::writeFile(PfadRangeMsg,
                     "Fehler in Zeile 3: Gr\xf6\xdf"
                     "e\r\nzweite Zeile\r\n");
  // Only the first line is shown, with a prefix, an information icon and one beep, and the file is
  // deleted afterwards.
  BereichsmeldungZeigen();
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(), "Mitteilung: Fehler in Zeile 3: Größe");
  EXPECT_EQ(ui::Script::boxes()[0].icon, ui::Icon::Information);
  EXPECT_EQ(ui::Script::beeps().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(PfadRangeMsg));
}

// ---- Bad input ----

void arbeitslistePruefen() {
  // Each line after the header needs numeric bounds in columns 40–59 and 60–79, with columns 59
  // and 79 blank, so no bound takes more than 19 characters. The list has at most 256 lines
  // including the header.
  const std::string t = lesen(PfadTempDwk);
  EXPECT_EQ(t.find(FalscherAusdruck), std::string::npos);
  std::size_t zeilen = 0;
  for (std::size_t a = 0; a < t.size();) {
    const auto e = t.find("\r\n", a);
    ASSERT_NE(e, std::string::npos);
    const std::string z = t.substr(a, e - a);
    EXPECT_LE(z.size(), 255u);
    if (zeilen > 0) {
      EXPECT_TRUE(zahl(z.substr(40, 20))) << z;
      EXPECT_TRUE(zahl(z.substr(60, 20))) << z;
      EXPECT_EQ(z[59], ' ');
      EXPECT_EQ(z[79], ' ');
    }
    ++zeilen;
    a = e + 2;
  }
  EXPECT_LE(zeilen, 256u);
}

TEST_F(Bereichsgrenzen, SchlechteBereichsdateien) {
  std::vector<std::string> viele;
  for (int i = 0; i < 300; ++i) viele.push_back(datZeile("v" + std::to_string(i), "", "0", "(((("));
  const std::string nul("x\0y", 3);
  // The bad files are: 300 variables, set names only, a non-numeric active set, an incomplete
  // group with failing bounds, a NUL byte with a long name and a 402-character expression, bare
  // line breaks, and an empty file.
  const std::string faelle[] = {
      datMit(viele),
      crlf({"Standard", "A", "B"}),
      crlf({"Standard", "A", "B", "zwei", datZeile("x", "", "1", "2")}),
      crlf({"Standard", "A", "B", "1", datZeile("x"), datZeile("x"), datZeile("x"),
            datZeile("y", "", "--", "2^")}),
      datMit({nul + std::string(300, 'q'),
              datZeile("z", "", std::string(200, '(') + "1" + std::string(200, ')'), "1/0")}),
      std::string("\r\n\r\n\n\r"),
      std::string(),
  };
  qubtest::writeFile(PfadTempPwk, crlf({"{P   1}ausgabe(a, b);"}));
  for (const std::string& dat : faelle) {
    qubtest::writeFile(PfadTempDat, dat);
    // Resets the state so one bad file does not carry into the next.
    BereichsgrenzenZuruecksetzenFuerTest();
    TBereichsgrenzenliste liste;
    TTextgitter gitter;
    BereichsdateiLesen(nullptr, liste, gitter);
    EXPECT_LE(Bereichsgrenzenstand.GefundeneZeilen, 255);
    EXPECT_GE(Bereichsgrenzenstand.AktiverDatensatz, 1);
    ASSERT_TRUE(ArbeitslisteSchreiben());
    arbeitslistePruefen();
    // Discovery appends a and b to whatever the bad file held, and the working list must still be
    // valid afterwards.
    AusgabevariablenErmitteln();
    ASSERT_TRUE(ArbeitslisteSchreiben());
    arbeitslistePruefen();
    DoppelteVariablenPruefen();
    TBereichstabelle tabelle;
    EXPECT_LE(BereichstabelleFuellen(tabelle), 255);
  }
}

TEST_F(Bereichsgrenzen, WerteDateiOhneGanzeZeilen) {
  qubtest::laufdatenSchreiben({"x", "y"}, {{1, 2}, {3, 4}});
  qubtest::writeFile(PfadTempDat, datMit({datZeile("x", "", "0", "1", "", "", "", "1"),
                                          datZeile("y", "", "0", "1", "", "", "", "1")}));
  // The appended bytes form no whole row, so only the two full rows set the bounds.
  qubtest::writeFile(PfadValues,
                     lesen(PfadValues) + std::string("\x83\x00\x00\x00\x00\x00\x82", 7));
  EXPECT_EQ(BereichsgrenzenAutoskalieren(false), 2);
  const auto dwk = dwkZeilen();
  ASSERT_EQ(dwk.size(), 3u);
  EXPECT_EQ(zahl(dwk[1].substr(40, 20)), 1.0);  // the 4 in slot 0 of a third row is no x
  EXPECT_EQ(zahl(dwk[1].substr(60, 20)), 3.0);
  EXPECT_EQ(zahl(dwk[2].substr(60, 20)), 4.0);
}

}  // namespace
}  // namespace qubra
