// The generated core-program text: the example program line for line, the edge cases of the
// methods and the mended faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/wirkon/generator/modell.h"
#include "wirkon/generator/kp_text.h"

namespace wirkon::generator::test {
namespace {

const std::string kRegel = "//---------------------------------------------";

// Compares whole lines, so indentation must match exactly, unlike Mit.
bool Hat(const TZeilen& z, const std::string& zeile) {
  return std::find(z.begin(), z.end(), zeile) != z.end();
}

// Lines containing `teil`, without indentation.
TZeilen Mit(const TZeilen& z, const std::string& teil) {
  // Matches by substring anywhere in the line; the returned lines lose their leading spaces, so
  // callers can compare content without caring how deep a block is indented.
  TZeilen r;
  for (const auto& l : z)
    if (l.find(teil) != std::string::npos) r.push_back(l.substr(l.find_first_not_of(' ')));
  return r;
}

class Erzeugen : public ::testing::Test {
 protected:
  // Both registrations run before every test, and each test then builds a fresh Modell on top of
  // them.
  void SetUp() override {
    VisobjKlassenRegistrieren();
    SymbolklassenRegistrieren();
  }
};

// K1 feeding S1 (start 0, change formula K1), the defaults.
void Beispiel(Modell& m) {
  // The stock's change formula is the text K1, and the arrow from the constant to the stock makes
  // that reference part of the diagram.
  auto* k = m.Konstante("K1", "3");
  auto* s = m.Sammel("S1", "K1");
  m.Pfeil(k, s);
}

TEST_F(Erzeugen, BeispielprogrammZeileFuerZeile) {
  Modell m;
  Beispiel(m);
  // The first five lines are the header: separators around the version line and the method line;
  // the program body follows.
  const TZeilen erwartet = {kRegel,
                            "// Kernprogramm erzeugt durch Wirkon 1.5d",
                            kRegel,
                            "// Integrationsverfahren: Euler",
                            kRegel,
                            "uses Qub_math;",
                            "begin",
                            "// QUBRA-Startwerte übernehmen:",
                            "Startwerte;",
                            "// Zeit:",
                            "t:=0;",
                            "// Konstanten:",
                            "// Startwerte für Sammelgrößen:",
                            "repeat",
                            "  // Berechnungen :",
                            "  dS1:=K1;",
                            "  Ausgabe(t,S1);",
                            "  // Integrieren:",
                            "  t:=t+dt;",
                            "  S1:=S1+dS1;",
                            "until t>tEnde;",
                            "end;"};
  EXPECT_EQ(m.Erzeugen(TKPOptionen()), erwartet);

  TKPOptionen ohne;
  // Switching comments off keeps the five header lines but drops every other line that contains
  // "//", e.g. "// Zeit:" and "  // Berechnungen :" go while "t:=0;" stays.
  ohne.KommentareSetzen(0);
  TZeilen ohneKommentare;
  for (std::size_t i = 0; i < erwartet.size(); ++i)
    if (i < 5 || erwartet[i].find("//") == std::string::npos) ohneKommentare.push_back(erwartet[i]);
  EXPECT_EQ(m.Erzeugen(ohne), ohneKommentare);
}

TEST_F(Erzeugen, StartzeitNurBeiNullAlsZahl) {
  // Only text that reads as the number zero, with leading spaces or a sign allowed, gives the
  // literal "t:=0;". A trailing space, empty text, an exponent form or a formula all fall back to
  // the variable t0.
  const std::pair<const char*, const char*> faelle[] = {
      {"0", "t:=0;"},    {"0.0", "t:=0;"}, {" 0", "t:=0;"},          {"-0", "t:=0;"},
      {"0.5", "t:=t0;"}, {"2", "t:=t0;"},  {"1e1", "t:=t0;"},        {"abc", "t:=t0;"},
      {"", "t:=t0;"},    {"0 ", "t:=t0;"}, {"Schieber(0)", "t:=t0;"}};
  // Each case builds its own model, so no state left by one Erzeugen call reaches the next.
  for (auto [t0, zeile] : faelle) {
    Modell m;
    Beispiel(m);
    TKPOptionen o;
    o.t0Setzen(t0);
    const auto z = m.Erzeugen(o);
    EXPECT_TRUE(Hat(z, zeile)) << "t0 \"" << t0 << "\"\n" << Text(z);
  }
}

TEST_F(Erzeugen, KopfNachStocksUndRaten) {
  struct Fall {
    bool stock, rate;
    std::size_t regeln;
  };
  // Without stocks or rates the header has two separators and no method line. A stock adds the
  // integration line, a rate the differentiation line, and both together still give three
  // separators, so the two method lines share one block.
  for (auto f :
       {Fall{false, false, 2}, Fall{true, false, 3}, Fall{false, true, 3}, Fall{true, true, 3}}) {
    Modell m;
    m.Konstante("K1", "1");
    if (f.stock) m.Sammel("S1", "K1");
    if (f.rate) m.Rate("R1", "K1");
    const auto z = m.Erzeugen(TKPOptionen());
    EXPECT_EQ(Mit(z, "// Integrationsverfahren").size(), f.stock ? 1u : 0u);
    EXPECT_EQ(Mit(z, "// Differentiationsverfahren: Differenzenquotient").size(), f.rate ? 1u : 0u);
    EXPECT_EQ(static_cast<std::size_t>(std::count(z.begin(), z.end(), kRegel)), f.regeln);
  }
}

TEST_F(Erzeugen, QuadratischOhneVerzoegerungOhneWaechterUndZeitversatz) {
  Modell m;
  Beispiel(m);
  // Optionen(0, 1) picks the method this test calls quadratic. With no rate nothing is delayed, so
  // there is no start guard and no time shift, yet values still go through element [0] of the
  // arrays.
  const auto z = m.Erzeugen(Optionen(0, 1));
  EXPECT_EQ(m.Erzeuger.MaxVerzoegerung, 0);
  EXPECT_TRUE(Mit(z, "if t>=").empty()) << Text(z);
  EXPECT_TRUE(Mit(z, "t:=t-").empty()) << Text(z);
  EXPECT_TRUE(Hat(z, "  dS1___[0]:=K1;")) << Text(z);
  EXPECT_TRUE(Hat(z, "S1___[0]:=S1;")) << Text(z);
}

// Option bytes from a document that no dialog writes: the text is that of the option they
// stand for (a method byte above 2 is 0, Pseudo counts only with Euler, an end byte other
// than 1 is "t > tEnde").
TEST_F(Erzeugen, OptionsbytesAusDokumentenWieIhreWirkung) {
  struct Fall {
    int iv, dv, pseudo, abbruch;  // stored bytes
    int wieIv, wieDv, wiePseudo;  // what they stand for
  };
  // Traced: {7,0,0,0} acts as all zero because method byte 7 is above 2. {0,9,1,0} keeps Pseudo
  // because the integration byte is Euler, and 9 becomes 0. {1,0,1,0} drops Pseudo because 1 is
  // not Euler. In the last case end byte 7 acts as the default end, which wirkung never sets.
  const Fall faelle[] = {
      {1, 0, 1, 0, 1, 0, 0}, {2, 1, 1, 0, 2, 1, 0}, {1, 2, 1, 0, 1, 2, 0},
      {7, 0, 0, 0, 0, 0, 0}, {0, 9, 1, 0, 0, 0, 1}, {200, 200, 0, 7, 0, 0, 0},
  };
  for (const Fall& f : faelle) {
    Modell m;
    Beispiel(m);
    // The rate and the second stock make both the differentiation and the integration code appear,
    // so every option byte has text it could change.
    auto* r1 = m.Rate("R1", "t*t");
    m.Pfeil(r1, m.Sammel("S2", "R1"));
    TKPOptionen gespeichert = Optionen(f.iv, f.dv);
    gespeichert.PseudoSetzen(static_cast<std::uint8_t>(f.pseudo));
    gespeichert.AbbruchSetzen(static_cast<std::uint8_t>(f.abbruch));
    TKPOptionen wirkung = Optionen(f.wieIv, f.wieDv);
    wirkung.PseudoSetzen(static_cast<std::uint8_t>(f.wiePseudo));
    EXPECT_EQ(m.Erzeugen(gespeichert), m.Erzeugen(wirkung))
        << f.iv << "/" << f.dv << "/" << f.pseudo << "/" << f.abbruch;
  }
}

TEST_F(Erzeugen, RatenketteUnterQuadratischZweiWaechter) {
  Modell m;
  auto* k = m.Konstante("K1", "1");
  auto* r1 = m.Rate("R1", "K1*t");
  auto* r2 = m.Rate("R2", "dR1");
  m.Pfeil(k, r1);
  m.Pfeil(r1, r2);
  const auto z = m.Erzeugen(Optionen(0, 1));
  EXPECT_EQ(m.Erzeuger.MaxVerzoegerung, 2);
  // R2 reads dR1, so the delay reaches 2. That gives one guard per level, starting at 0+2*dt and
  // 0+3*dt. At the end, t is moved back by the same 2*dt.
  EXPECT_EQ(Mit(z, "if t>="), (TZeilen{"if t>=0+2*dt then", "if t>=0+3*dt then"})) << Text(z);
  // The quadratic difference at level 1 is half the difference of the neighbouring elements [0]
  // and [2].
  EXPECT_TRUE(Hat(z, "      dR1___[1]:=0.5*(R1___[0]-R1___[2]);")) << Text(z);
  EXPECT_TRUE(Hat(z, "      R2___[1]:=dR1___[1];")) << Text(z);
  EXPECT_TRUE(Hat(z, "  t:=t-2*dt;")) << Text(z);
}

TEST_F(Erzeugen, SchiebezeilenBrechenBeiAchtzig) {
  Modell m;
  TSymbol* vorher = m.Konstante("K1", "1");
  for (int i = 1; i <= 6; ++i) {
    // Each rate differentiates the one before it, so the delay depth grows along the six-rate
    // chain.
    auto* r = m.Rate("Rate" + std::to_string(i), i == 1 ? "K1" : "dRate" + std::to_string(i - 1));
    m.Pfeil(vorher, r);
    vorher = r;
  }
  const auto z = m.Erzeugen(Optionen(0, 1));
  const auto zeilen = Mit(z, "Rate1___[");
  // Rate1 (level 0) shifts from index 6 down to 0: seven pieces of 26 characters, three a line.
  TZeilen schieben;
  for (const auto& l : zeilen)
    if (l.rfind("Rate1___[", 0) == 0 && l.find(":=Rate1___[") != std::string::npos)
      schieben.push_back(l);
  // Seven pieces give 3+3+1 lines. A fourth 26-character piece would make a line of 104
  // characters, past the 80-character limit.
  ASSERT_EQ(schieben.size(), 3u) << Text(z);
  EXPECT_EQ(schieben[0],
            "Rate1___[7]:=Rate1___[6]; Rate1___[6]:=Rate1___[5]; Rate1___[5]:=Rate1___[4]; ");
  EXPECT_EQ(schieben[2], "Rate1___[1]:=Rate1___[0]; ");
  for (const auto& l : Mit(z, "]; ")) EXPECT_LE(l.size(), 80u) << l;
}

TEST_F(Erzeugen, AusloeserZweiAufStufeEinsEineSchiebezeile) {
  Modell m;
  auto* k = m.Konstante("K1", "1");
  auto* r = m.Rate("R1", "K1");
  auto* f = m.Funktion("F1", "dR1");
  auto* w = m.Uebernahme("W1", 2);
  auto* s = m.Sammel("S1", "0");
  m.Ausloeser("A1", "x", 2);
  m.Pfeil(k, r);
  m.Pfeil(r, f);
  m.Pfeil(f, w);
  m.Pfeil(w, s);
  const auto z = m.Erzeugen(Optionen(0, 1));
  // F1 reads dR1, so the hand-over into S1 puts S1 on delay level 1.
  ASSERT_EQ(s->Verzoegerungsstufe, 1);
  EXPECT_TRUE(Hat(z, "      if Ausloeser2___[1]=1 then S1___[1]:=F1___[1];")) << Text(z);
  // The trigger's own history is shifted by exactly one line, [1] from [0], while the key press
  // sets element [0].
  EXPECT_EQ(Mit(z, "Ausloeser2___[1]:="), (TZeilen{"Ausloeser2___[1]:=Ausloeser2___[0];"}));
  EXPECT_TRUE(Hat(z, "  if taste='x' then Ausloeser2___[0]:=1;")) << Text(z);
}

TEST_F(Erzeugen, VersionswortMachtVerzoegerteFormelnZumFehlertext) {
  for (int diff : {0, 1, 2}) {
    Modell m;
    auto* k = m.Konstante("K1", "1");
    auto* r = m.Rate("R1", "K1*t");
    auto* f = m.Funktion("F1", "dR1+1");
    auto* s = m.Sammel("S1", "F1");
    auto* g = m.Funktion("G1", "Schieber (G1)");
    m.Pfeil(k, r);
    m.Pfeil(r, f);
    m.Pfeil(f, s);
    TKPOptionen o = Optionen(0, diff);
    // With difference method 0 this version word leaves the text as usual. With methods 1 and 2,
    // every delayed formula, and the end condition, becomes the error text.
    o.VersionswortSetzen(0x0300);
    const auto z = m.Erzeugen(o);
    const auto fehler = Mit(z, "Error: QUBRA Version mismatch.");
    if (diff == 0) {
      EXPECT_TRUE(fehler.empty()) << Text(z);
      continue;
    }
    // Every formula written in delayed form, and the end condition.
    EXPECT_TRUE(Hat(z, "  R1___[0]:=Error: QUBRA Version mismatch.;")) << Text(z);
    EXPECT_TRUE(Hat(z, "      F1___[1]:=Error: QUBRA Version mismatch.;")) << Text(z);
    EXPECT_TRUE(Hat(z, "      dS1___[1]:=Error: QUBRA Version mismatch.;")) << Text(z);
    EXPECT_TRUE(Hat(z, "until Error: QUBRA Version mismatch.;")) << Text(z);
    // A slider is no delayed formula.
    EXPECT_TRUE(Hat(z, "  G1___[0]:=Schieber (G1);")) << Text(z);
    (void)g;
  }
}

TEST_F(Erzeugen, VerzoegerteBezeichner) {
  Modell m;
  m.Konstante("K1", "1");
  m.Rate("R1", "K1");
  m.Mess("M1", maSpannung, "1");
  m.Funktion("F1", "1");
  // Erzeugen runs first so the generator knows the model's symbols before VerzoegerteBezeichner is
  // called directly.
  m.Erzeugen(Optionen(0, 1));
  const auto& e = m.Erzeuger;
  // Names match regardless of case and are written as the symbol spells them (r1 becomes R1); the
  // constant K1 and t are left alone.
  EXPECT_EQ(e.VerzoegerteBezeichner("K1*r1+dR1-M1/f1*t", 0, false),
            "K1*R1___[0]+dR1___[0]-M1___[0]/F1___[0]*t");
  // With the last argument true, a measured value becomes the mean of elements [2] and [3], and t
  // becomes t-2*dt in parentheses.
  EXPECT_EQ(e.VerzoegerteBezeichner("M1+t^2", 2, true), "(0.5*(M1___[2]+M1___[3]))+(t-2*dt)^2");
  // Words are separated as the identifier check separates them.
  EXPECT_EQ(e.VerzoegerteBezeichner("max(F1,R1)", 1, false), "max(F1,R1)");
  EXPECT_EQ(e.VerzoegerteBezeichner("F1 (F1)", 1, false), "F1___[1] (F1___[1])");
}

// ---- the mended faults ----

TEST_F(Erzeugen, FuenfpunktNutztWertelistenWieQuadratisch) {
  Modell m;
  auto* k = m.Konstante("K1", "1");
  auto* r = m.Rate("R1", "K1*t");
  auto* s = m.Sammel("S1", "dR1");
  auto* mw = m.Mess("M1", maSpannung, "1");
  auto* st = m.Steuer("ST1");
  m.Steuer("ST2", "S1>2");
  m.Pfeil(k, r);
  m.Pfeil(r, s);
  m.Pfeil(s, st);
  (void)mw;
  // Five-point differentiation with end byte 1 uses the condition text, which is rewritten to the
  // delayed S1___[1].
  TKPOptionen o = Optionen(2, 2);
  o.AbbruchSetzen(1);
  o.BedingungSetzen("S1>5");
  const auto z = m.Erzeugen(o);
  ASSERT_EQ(m.Erzeuger.MaxVerzoegerung, 1);
  EXPECT_TRUE(Hat(z, "S1___[1]:=S1;")) << Text(z);
  EXPECT_TRUE(Hat(z, "until S1___[1]>5;")) << Text(z);
  EXPECT_TRUE(Hat(z, "  M1___[0]:=mes_w;")) << Text(z);
  EXPECT_TRUE(Hat(z, "      if S1___[1]>2 then relais(1)")) << Text(z);
  EXPECT_TRUE(Hat(z, "      ausg(S1___[1]);")) << Text(z);
  EXPECT_TRUE(Hat(z, "  dS1___rk2:=dS1___[1];")) << Text(z);
  // Per step, as the other differences.
  EXPECT_TRUE(Hat(z, "      dR1___[1]:=1/12*(R1___[4]- 8*R1___[3]+ 8*R1___[1]-R1___[0]);"))
      << Text(z);
  // Although MaxVerzoegerung is 1, the five-point formula reaches index 4, so the guard starts at
  // 0+4*dt and time is moved back by 3*dt.
  EXPECT_TRUE(Hat(z, "  if t>=0+4*dt then")) << Text(z);
  EXPECT_TRUE(Hat(z, "  t:=t-3*dt;")) << Text(z);
}

TEST_F(Erzeugen, BedingteFunktionSetztDasFeldelement) {
  Modell m;
  auto* r = m.Rate("R1", "t");
  auto* f = m.Funktion("F1", "0; if dR1>1 then F1:=dR1*2");
  m.Pfeil(r, f);
  for (int diff : {1, 2}) {
    const auto z = m.Erzeugen(Optionen(0, diff));
    // The assignment inside the formula body, F1:=, is rewritten to the array element too.
    EXPECT_TRUE(Hat(z, "      F1___[1]:=0; if dR1___[1]>1 then F1___[1]:=dR1___[1]*2;")) << Text(z);
  }
  const auto z = m.Erzeugen(TKPOptionen());
  // With default options the same formula keeps the plain names.
  EXPECT_TRUE(Hat(z, "      F1:=0; if dR1>1 then F1:=dR1*2;")) << Text(z);
}

TEST_F(Erzeugen, MesswerteMerkenAusDemFeldUnterFuenfpunkt) {
  Modell m;
  m.Mess("M1", maSpannung, "1");
  m.Erzeugen(Optionen(0, 2));
  TZeilen z;
  // Zeilen is a plain pointer to the local vector, which must outlive the BlockSchreiben calls.
  // Each call appends only that block's lines.
  m.Erzeuger.Zeilen = &z;
  m.Erzeuger.BlockSchreiben(17);
  m.Erzeuger.BlockSchreiben(18);
  // Under five-point differentiation the old and the new value are both read from element [0].
  EXPECT_EQ(z, (TZeilen{"M1___ALT:=M1___[0];", "M1___NEU:=M1___[0];"}));
}

TEST_F(Erzeugen, KanaeleAlsNummer) {
  Modell m;
  m.Mess("M1", maSpannung, "x", 2);
  m.Mess("M2", maSpannung, "3", 0);
  m.Mess("M3", maImpulse, " 4");
  m.Mess("M4", maBitmuster, "abc");
  m.Mess("M5", maMaus, "");
  m.Mess("M6", maSonar, "2");
  const auto z = m.Erzeugen(TKPOptionen());
  // Channel text is read as a number: " 4" gives 4, while "x" and empty text are written as
  // channel 1. The bit-pattern kind writes mes_w with no channel.
  for (const char* zeile :
       {"m_bereich(0.1, 1);", "m_bereich(10, 3);", "sonar(2);", "  mes_p(4);", "  M6:=mes_wp(2);",
        "  M3:=mes_wp(4);", "  mes_p(3);", "  M1:=mes_wp(1);", "  M2:=mes_wp(3);", "  M4:=mes_w;",
        "  M5:=mes_wp(1);"})
    EXPECT_TRUE(Hat(z, zeile)) << zeile << "\n" << Text(z);
}

TEST_F(Erzeugen, KonstanteAlsQuelleBleibtBeimNamen) {
  Modell m;
  auto* k = m.Konstante("K1", "5");
  auto* w = m.Uebernahme("W1", 1);
  auto* s = m.Sammel("S1", "0");
  auto* st = m.Steuer("ST1");
  m.Ausloeser("A1", "a", 1);
  m.Pfeil(k, w);
  m.Pfeil(w, s);
  m.Pfeil(k, st);
  for (int diff : {1, 2}) {
    const auto z = m.Erzeugen(Optionen(0, diff));
    // A constant source is not delayed, so the trigger-guarded hand-over and the output keep the
    // name K1 under both difference methods.
    EXPECT_TRUE(Hat(z, "  if Ausloeser1___[0]=1 then S1___[0]:=K1;")) << Text(z);
    EXPECT_TRUE(Hat(z, "  ausg(K1);")) << Text(z);
  }
}

TEST_F(Erzeugen, SchieberFunktionBleibtUnverzoegert) {
  Modell m;
  m.Funktion("F1", "Schieber (F1)");
  for (int diff : {1, 2}) {
    const auto z = m.Erzeugen(Optionen(0, diff));
    EXPECT_TRUE(Hat(z, "  F1___[0]:=Schieber (F1);")) << Text(z);
  }
}

TEST_F(Erzeugen, AusgabeNurAlleLiestAbleitungenMitUnterstrich) {
  Modell m;
  auto* s = m.Sammel("S1", "1");
  s->Ausgeben = 0;
  s->AbgeleitetenAusgeben = 1;
  // With output-only-all set, the Runge-Kutta copies read the derivative from dS1_ (with the
  // underscore).
  TKPOptionen o = Optionen(2, 0);
  o.AusgabeNurAlleSetzen(1);
  auto z = m.Erzeugen(o);
  EXPECT_TRUE(Hat(z, "  dS1___rk2:=dS1_;")) << Text(z);
  EXPECT_TRUE(Hat(z, "  dS1___rk3:=dS1_;")) << Text(z);
  for (int diff : {1, 2}) {
    z = m.Erzeugen(Optionen(0, diff));
    // Without the flag nothing copies the array element back into S1. With it, S1 is copied and
    // dS1 is taken as the difference from S1__alt.
    EXPECT_TRUE(Mit(z, "S1:=S1___[0]").empty()) << Text(z);
    TKPOptionen a = Optionen(0, diff);
    a.AusgabeNurAlleSetzen(1);
    z = m.Erzeugen(a);
    EXPECT_TRUE(Hat(z, "  S1:=S1___[0];")) << Text(z);
    EXPECT_TRUE(Hat(z, "      dS1:=S1-S1__alt;")) << Text(z);
  }
}

TEST_F(Erzeugen, AusloesertastenDieDieZeileBrechen) {
  // Quote, opening brace and semicolon would break the generated line, so they are written in the
  // numeric character form shown. Other keys, including a non-ASCII one and the closing brace, are
  // quoted.
  const std::pair<const char*, const char*> faelle[] = {{"'", "#39"}, {"{", "#123"}, {";", "#59"},
                                                        {"a", "'a'"}, {"}", "'}'"},  {"ä", "'ä'"}};
  for (auto [taste, text] : faelle) {
    Modell m;
    m.Ausloeser("A1", taste, 1);
    const auto z = m.Erzeugen(TKPOptionen());
    // Without a difference method the trigger is the plain variable Ausloeser1% rather than an
    // array.
    EXPECT_TRUE(Hat(z, std::string("  if taste=") + text + " then Ausloeser1%:=1;")) << Text(z);
  }
}

TEST_F(Erzeugen, ZeilenumbruecheAusDokumentenWerdenLeerzeichen) {
  Modell m;
  auto* k = m.Konstante("K1", "3");
  // The length 14 keeps the embedded NUL: 4+2+6+1+1. Both characters of "\r\n" and the NUL each
  // become one space.
  k->Beschreibung = std::string("zwei\r\nZeilen\0x", 14);
  TKPOptionen o;
  // Start values written by the program make the constant's line, with its description as a
  // trailing comment, appear.
  o.StartwerteSetzen(0);
  const auto z = m.Erzeugen(o);
  EXPECT_TRUE(Hat(z, std::string("K1:=3; // zwei  Zeilen x"))) << Text(z);
}

TEST_F(Erzeugen, SchlechteEingabenWieGeschrieben) {
  Modell m;
  auto* k = m.Konstante("K1", "5");
  // A hand-over with a number no trigger carries is still written with that number.
  auto* w = m.Uebernahme("W1", 3);  // no trigger has number 3
  auto* s = m.Sammel("S1", "0");
  auto* st = m.Steuer("ST1", "S1>1");
  // Setting Ausgeben on the control value appends it to the Ausgabe call.
  st->Ausgeben = 1;
  m.Pfeil(k, w);
  m.Pfeil(w, s);
  const auto z = m.Erzeugen(TKPOptionen());
  EXPECT_TRUE(Hat(z, "  if Ausloeser3%=1 then S1:=K1;")) << Text(z);
  EXPECT_TRUE(Hat(z, "  Ausgabe(t,S1,ST1);")) << Text(z);
}

TEST_F(Erzeugen, StartwerteAusDemProgrammGenauEinmal) {
  Modell m;
  m.Konstante("K1", "3");
  m.Konstante("K2", "Schieber(K2)");
  m.Sammel("S1", "K1", "Schieber(S1)");
  m.Sammel("S2", "K1", "7");
  m.Sammel("S3", "K1", "schieber(S3)");
  auto z = m.Erzeugen(TKPOptionen());
  // With start values handed over, only a slider constant is written, in the spaced form, and only
  // once.
  EXPECT_EQ(Mit(z, ":= Schieber ("), (TZeilen{"K2:= Schieber (K2);"}));
  EXPECT_TRUE(Hat(z, "S1:=Schieber(S1);")) << Text(z);
  EXPECT_TRUE(Mit(z, "S2:=7").empty());
  // StartwertIstSchieber is case-sensitive, so the lower-case slider start value of S3 counts as
  // handed over like the plain number of S2.
  EXPECT_TRUE(Mit(z, "S3:=schieber").empty());  // handed over, as the hand-over file lists it
  EXPECT_TRUE(StartwertIstSchieber("Schieber(S1)"));
  EXPECT_FALSE(StartwertIstSchieber("schieber(S3)"));
  TKPOptionen o;
  // With start values taken from the program, the time settings and every start value are written
  // as given.
  o.StartwerteSetzen(0);
  z = m.Erzeugen(o);
  for (const char* zeile :
       {"t0:=0;", "dt:=0.1;", "tEnde:=10;", "mdat__ablage:=1;", "K1:=3; // Konstante",
        "K2:=Schieber(K2); // Konstante", "S1:=Schieber(S1);", "S2:=7;", "S3:=schieber(S3);"})
    EXPECT_TRUE(Hat(z, zeile)) << zeile << "\n" << Text(z);
}

TEST_F(Erzeugen, FreistilblockListe) {
  EXPECT_EQ(TKP_Erzeuger::Blocknamen.front(), "Initialisierungsblock");
  EXPECT_EQ(TKP_Erzeuger::Blocknamen[24], "Berechnungsblock_QN(mit WU,n. Mitteln)");
  EXPECT_EQ(TKP_Erzeuger::Blocknamen.back(), "Integrationsblock_rk4_QN");
  // The preset "Euler - Differenzenquotient" writes what the automatic sequence writes.
  Modell m;
  Beispiel(m);
  const auto automatisch = m.Erzeugen(TKPOptionen());
  TZeilen frei;
  m.Erzeuger.Zeilen = &frei;
  // Clearing the indentation makes the free-style output start at the same depth as the automatic
  // one.
  m.Erzeuger.Einrueckung.clear();
  // BlockSchreiben takes a zero-based block index and returns true for each known block; index 35
  // returns false.
  for (int b : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12}) EXPECT_TRUE(m.Erzeuger.BlockSchreiben(b - 1));
  EXPECT_FALSE(m.Erzeuger.BlockSchreiben(35));
  // The free sequence matches the automatic text from the sixth line on, because the header is not
  // a block.
  EXPECT_EQ(frei, TZeilen(automatisch.begin() + 5, automatisch.end()));
}

}  // namespace
}  // namespace wirkon::generator::test
