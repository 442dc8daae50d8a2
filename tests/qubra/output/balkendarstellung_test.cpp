/*
 * Checks the bar display element on a picture drawn through the GDI layer, with the bar placed at
 * (100,50) to (400,150) in the fixture's window. A test first writes the variable's limits and
 * value through Variable and Wert, then calls AchseBerechnen, Zeichnen or Bewegen and reads the
 * axis fields, the drawn pixels or the recorded axis calls. The expected scales follow (extent −
 * 20) / range: a bar 300 wide with the range −1..1 gives 280 / 2 = 140 pixels per unit. Further
 * tests cover extreme limits, the scale lookup used by connected points, the axis record's bytes
 * and cloning.
 */
#include "qubra/output/balkendarstellung.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/elementberechnung.h"
#include "qubra/elements/grundformen.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/geditablauf.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/output/achsenaufzeichnung.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/qubra/output/instrumentfixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
namespace ta = platform::gdi::ta;
using platform::Real48;

class Balkendarstellung : public qubtest::Instrumentfixture {
 protected:
  void SetUp() override {
    Instrumentfixture::SetUp();
    balken = std::make_unique<TBalkendarstellung>(TPunkt{100, 50}, TPunkt{400, 150}, FarbeSchwarz,
                                                  FarbeWeiss, false, &fenster);
  }

  // temp.dwk with the variable x in these limits, the range table and a value table for x.
  void Variable(const std::string& unten, const std::string& oben) {
    VariableXEinrichten(unten, oben);
    balken->Variable = balken->VariablenText = "x";
    balken->StartzustandMerken();
  }
  void Wert(double x) { XWert(x); }
  // Pixels of colour f in the middle row of the horizontal bar, from x = a to x = b - 1.
  int Anzahl(TFarbe f, int a = 0, int b = 640) const {
    int n = 0;
    for (int x = a; x < b; ++x) n += gdi::fromQRgb(bild.pixel(x, 85)) == f;
    return n;
  }

  std::unique_ptr<TBalkendarstellung> balken;
};

TEST_F(Balkendarstellung, AchseAusDenGrenzen) {
  struct Fall {
    const char* was;
    std::string unten, oben;
    TPunkt p2;
    std::int16_t ausrichtung;
    double min, max, massstab;
    std::int32_t nullX, nullY, yAchseX, xAchseY;
    TPunkt p1Danach, p2Danach;
  };
  const Fall faelle[] = {
      {"horizontal -1..1",
       "-1",
       "1",
       {400, 150},
       Horizontalbalken,
       -1,
       1,
       140,
       150,
       60,
       150,
       60,
       {100, 50},
       {400, 150}},
      {"range 2..10 puts zero left of the axis",
       "2",
       "10",
       {400, 150},
       Horizontalbalken,
       2,
       10,
       35,
       -60,
       60,
       10,
       60,
       {100, 50},
       {400, 150}},
      {"vertical 0..4",
       "0",
       "4",
       {200, 250},
       Vertikalbalken,
       0,
       4,
       45,
       40,
       190,
       40,
       190,
       {100, 50},
       {200, 250}},
      {"equal limits read as -1..1",
       "2",
       "2",
       {400, 150},
       Horizontalbalken,
       -1,
       1,
       140,
       150,
       60,
       150,
       60,
       {100, 50},
       {400, 150}},
      {"30 wide becomes 50",
       "0",
       "1",
       {130, 150},
       Horizontalbalken,
       0,
       1,
       30,
       10,
       60,
       10,
       60,
       {100, 50},
       {150, 150}},
      {"30 high becomes 50 upwards",
       "0",
       "1",
       {200, 80},
       Vertikalbalken,
       0,
       1,
       30,
       40,
       40,
       40,
       40,
       {100, 30},
       {200, 80}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Variable(f.unten, f.oben);
    // AchseBerechnen may move the corners, and the last two cases change P2 and P1, so P1 is
    // restored before each case.
    balken->P1 = TPunkt{100, 50};
    balken->P2 = f.p2;
    balken->Ausrichtung = f.ausrichtung;
    // In the second case 280 pixels over 2..10 give 35 per unit, so zero lies 2 × 35 = 70 pixels
    // left of the axis start at 10, which makes NullX −60.
    balken->AchseBerechnen();
    const TBalkenachse& a = balken->Achse;
    // A rectangle that is too small grows to 50 pixels: the 30-wide case ends at P2.x 150 with
    // scale (50 − 20) / 1 = 30, and the 30-high vertical case moves P1.y up from 50 to 30.
    EXPECT_EQ(balken->P1, f.p1Danach);
    EXPECT_EQ(balken->P2, f.p2Danach);
    EXPECT_DOUBLE_EQ(a.XMin, f.min);
    EXPECT_DOUBLE_EQ(a.XMax, f.max);
    // The scale checked is the one along the bar, XMassstab when horizontal and YMassstab when
    // vertical (180 / 4 = 45 in the vertical 0..4 case).
    EXPECT_DOUBLE_EQ(f.ausrichtung == Horizontalbalken ? a.XMassstab : a.YMassstab, f.massstab);
    EXPECT_EQ(a.NullX, f.nullX);
    EXPECT_EQ(a.NullY, f.nullY);
    EXPECT_EQ(a.YAchseX, f.yAchseX);
    EXPECT_EQ(a.XAchseY, f.xAchseY);
    EXPECT_EQ(a.XVariable, 0);
  }
}

TEST_F(Balkendarstellung, GrenzenImGanzenBereich) {
  struct Fall {
    const char* unten;
    const char* oben;
  };
  // Equal huge limits that a Real48 cannot separate by 1, the widest range, tiny ranges.
  const Fall faelle[] = {{"1E20", "1E20"},
                         {"-1.7E38", "1.7E38"},
                         {"1E-30", "2E-30"},
                         {"-1E-38", "-1E-38"},
                         {"3E37", "3E37"}};
  // Each pair is drawn in both orientations with the value 5, which lies outside every range but
  // the widest; the axis scales must stay finite and the x scale non-zero.
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.unten) + ".." + f.oben);
    Variable(f.unten, f.oben);
    for (std::int16_t ausrichtung : {Horizontalbalken, Vertikalbalken}) {
      balken->Ausrichtung = ausrichtung;
      Wert(5);
      bild.fill(gdi::toQRgb(FarbeWeiss));
      balken->Zeichnen(dc);
      balken->Bewegen(dc);
      EXPECT_TRUE(std::isfinite(balken->Achse.XMassstab));
      EXPECT_TRUE(std::isfinite(balken->Achse.YMassstab));
      EXPECT_NE(balken->Achse.XMassstab, 0);
      EXPECT_TRUE(std::isfinite(balken->LetzterWert.toDouble()));
    }
  }
}

TEST_F(Balkendarstellung, BalkenUndUeberlauf) {
  struct Fall {
    const char* was;
    std::string unten, oben;
    double wert;
    bool ueberlauf, farbwechsel;
    TFarbe farbe;
    int balken;  // pixels of the bar colour in the middle row
    TFarbe ueberlauffarbe;
    int ueberlaufpixel;
  };
  const TFarbe rot = FarbeRot, gelb = FarbeGelb, schwarz = FarbeSchwarz, blau = PalettenFarbe(2);
  // With 2..10 a unit is 35 pixels, so 6 fills 4 × 35 = 140; with −1..1 a unit is 140 pixels, and
  // a value past a limit stops at 140 while the overflow adds pixels of its own.
  const Fall faelle[] = {
      {"2..10, 6: from 2", "2", "10", 6, false, false, blau, 140, rot, 0},
      {"2..10, 1: empty bar", "2", "10", 1, false, false, blau, 0, rot, 0},
      {"2..10, 1 with overflow below 2", "2", "10", 1, true, false, blau, 0, rot, 10},
      {"-1..1, 3: stops at the limit", "-1", "1", 3, false, false, blau, 140, rot, 0},
      {"-1..1, 3 with a 10-pixel overflow", "-1", "1", 3, true, false, blau, 140, rot, 10},
      {"-1..1, -3 with overflow, colour change", "-1", "1", -3, true, true, blau, 0, gelb, 8},
      {"red bar draws negatives black", "-1", "1", -0.5, false, true, rot, 0, schwarz, 70},
      {"red bar, overflow of a negative is red", "-1", "1", -3, true, true, rot, 10, schwarz, 140},
      {"red bar, overflow of a positive is yellow", "-1", "1", 3, true, false, rot, 142, gelb, 8},
      {"invisible bar", "-1", "1", 0.5, false, false, FarbeWeiss, -1, rot, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Variable(f.unten, f.oben);
    balken->Ueberlauf = f.ueberlauf;
    balken->Farbwechsel = f.farbwechsel;
    balken->Balkenfarbe = f.farbe;
    balken->Achsenfarbe = FarbeWeiss;  // no axis in the counted row
    Wert(f.wert);
    bild.fill(gdi::toQRgb(FarbeWeiss));
    balken->Zeichnen(dc);
    // A negative expected count skips the bar count; the invisible white bar is checked through
    // the whole row instead.
    if (f.balken >= 0) {
      EXPECT_EQ(Anzahl(f.farbe), f.balken);
    }
    // The overflow count is checked only when its colour differs from the bar's, since otherwise
    // both would be counted together.
    if (f.ueberlauffarbe != f.farbe) {
      EXPECT_EQ(Anzahl(f.ueberlauffarbe), f.ueberlaufpixel);
    }
    if (f.farbe == FarbeWeiss) {
      EXPECT_EQ(Anzahl(FarbeWeiss), 640);
    }
  }
}

// Ticks, numbers and the label follow the graph's horizontal axis or its right-hand vertical
// one on the bar's own rectangle and scale; the label's place follows the side chosen.
TEST_F(Balkendarstellung, AchseMitTeilungUndBeschriftung) {
  struct Fall {
    const char* was;
    std::string unten, oben;
    TPunkt p2;
    std::int16_t ausrichtung;
    std::uint8_t beschriftung;
    std::vector<std::string> zahlen;
    qubtest::Achsenaufzeichnung::Linie_ ersterStrich;
    std::int32_t zahlX, zahlY;  // where the first number stands
    unsigned zahlAusrichtung;
    std::string name;
    std::int32_t nameX, nameY;
    unsigned nameAusrichtung;
  };
  const TFarbe blau = PalettenFarbe(2);
  const Fall faelle[] = {
      {"horizontal -1..1, label above",
       "-1",
       "1",
       {400, 150},
       Horizontalbalken,
       1,
       {"-1", "-0.8", "-0.6", "-0.4", "-0.2", "0", "0.2", "0.4", "0.6", "0.8", "1"},
       {{110, 105}, {110, 115}, blau},
       110,
       135,
       ta::Center | ta::Bottom,
       "x",
       399,
       49,
       ta::Right | ta::Top},
      {"horizontal 0..5000 below, numbers in hundreds",
       "0",
       "5000",
       {400, 150},
       Horizontalbalken,
       0,
       {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45", "50"},
       {{110, 105}, {110, 115}, blau},
       110,
       135,
       ta::Center | ta::Bottom,
       "x*10e2",
       399,
       149,
       ta::Right | ta::Bottom},
      {"vertical 0..4, ticks right of the axis",
       "0",
       "4",
       {200, 250},
       Vertikalbalken,
       1,
       {"0", "0.5", "1", "1.5", "2", "2.5", "3", "3.5", "4"},
       {{140, 240}, {145, 240}, blau},
       150,
       235,
       ta::Left | ta::Top,
       "x",
       199,
       49,
       ta::Right | ta::Top},
      {"vertical, label below/left",
       "0",
       "4",
       {200, 250},
       Vertikalbalken,
       0,
       {"0", "0.5", "1", "1.5", "2", "2.5", "3", "3.5", "4"},
       {{140, 240}, {145, 240}, blau},
       150,
       235,
       ta::Left | ta::Top,
       "x",
       101,
       49,
       ta::Left | ta::Top},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    balken->P2 = f.p2;
    balken->Ausrichtung = f.ausrichtung;
    balken->Beschriftung = f.beschriftung;
    balken->Achsenfarbe = blau;
    Variable(f.unten, f.oben);
    // For −1..1 the eleven numbers step by 0.2 and the first tick stands at x 110, which is P1.x
    // plus the 10-pixel margin; 0..5000 is written in hundreds, with the label x*10e2.
    balken->AchseBerechnen();
    qubtest::Achsenaufzeichnung a;
    balken->BalkenachseZeichnen(a);

    std::vector<std::string> zahlen;
    // Number strings are compared with blanks removed, so padding in the drawn text does not
    // matter.
    for (const std::string& z : a.Zahlen()) zahlen.push_back(LeerzeichenEntfernen(z));
    EXPECT_EQ(zahlen, f.zahlen);
    // The axis line, then one tick per number.
    ASSERT_EQ(a.linien.size(), f.zahlen.size() + 1);
    // In the vertical cases the first tick is at y 240, which is 10 above P2.y 250, and runs from
    // x 140 to 145.
    EXPECT_EQ(a.linien[1].von, f.ersterStrich.von);
    EXPECT_EQ(a.linien[1].bis, f.ersterStrich.bis);
    for (const auto& l : a.linien) EXPECT_EQ(l.farbe, blau);
    ASSERT_FALSE(a.texte.empty());
    EXPECT_EQ(a.texte[0].x, f.zahlX);
    EXPECT_EQ(a.texte[0].y, f.zahlY);
    EXPECT_EQ(a.texte[0].ausrichtung, f.zahlAusrichtung);

    const auto namen = a.Namen();
    ASSERT_EQ(namen.size(), 1u);
    EXPECT_EQ(namen[0].text, f.name);
    EXPECT_EQ(namen[0].farbe, blau);
    // The label's point lies one pixel off the rectangle's corners: x 399 or 199 is P2.x − 1, x
    // 101 is P1.x + 1, y 49 is P1.y − 1 and y 149 is P2.y − 1.
    EXPECT_EQ(namen[0].x, f.nameX);
    EXPECT_EQ(namen[0].y, f.nameY);
    EXPECT_EQ(namen[0].ausrichtung, f.nameAusrichtung);
  }
}

// The drawing shows the axis in its colour; a white axis colour hides it.
TEST_F(Balkendarstellung, WeisseAchseVerborgen) {
  Variable("-1", "1");
  balken->Balkenfarbe = FarbeWeiss;
  for (const TFarbe farbe : {PalettenFarbe(2), FarbeWeiss}) {
    SCOPED_TRACE(farbe);
    balken->Achsenfarbe = farbe;
    bild.fill(gdi::toQRgb(FarbeWeiss));
    balken->Zeichnen(dc);
    int achse = 0;
    // Row 110 is the axis of the −1..1 horizontal bar: P1.y 50 plus XAchseY 60.
    for (int x = 0; x < 640; ++x) achse += gdi::fromQRgb(bild.pixel(x, 110)) == farbe;
    // The line's 280 pixels and the tick at its end.
    EXPECT_EQ(achse, farbe == FarbeWeiss ? 640 : 281);
  }
}

TEST_F(Balkendarstellung, SchritteLoeschenDenRest) {
  Variable("-1", "1");
  balken->Achsenfarbe = FarbeWeiss;
  Wert(0.5);
  balken->Zeichnen(dc);
  // At 140 pixels per unit the value 0.5 gives 0.5 × 140 = 70 black pixels.
  EXPECT_EQ(Anzahl(FarbeSchwarz), 70);
  struct Schritt {
    double wert;
    int schwarz;
  };
  // Shrinking erases the rest, a change of sign erases the whole old bar, and the same value
  // twice leaves the bar as it is.
  for (Schritt s :
       {Schritt{0.25, 35}, Schritt{-0.5, 70}, Schritt{-0.5, 70}, Schritt{1, 140}, Schritt{0, 0}}) {
    SCOPED_TRACE(s.wert);
    Wert(s.wert);
    balken->Bewegen(dc);
    EXPECT_EQ(Anzahl(FarbeSchwarz), s.schwarz);
  }
}

TEST_F(Balkendarstellung, SchrittVorDemErstenZeichnen) {
  Variable("-1", "1");
  // With the axis record zeroed, as after reading a file, a first step without Zeichnen must still
  // draw the 70 pixels of 0.5.
  balken->Achse.BytesLesen(std::string(Balkenachsengroesse, '\0'));  // as from a file
  balken->Achsenfarbe = FarbeWeiss;
  Wert(0.5);
  balken->Bewegen(dc);
  EXPECT_EQ(Anzahl(FarbeSchwarz), 70);
}

TEST_F(Balkendarstellung, OhneBalken) {
  // Each of these VariablenIndex values makes Bewegen draw nothing, so the row stays all white.
  for (std::int16_t index : {0, 300, -2}) {
    SCOPED_TRACE(index);
    Variable("-1", "1");
    balken->VariablenIndex = index;
    Wert(0.5);
    bild.fill(gdi::toQRgb(FarbeWeiss));
    balken->Bewegen(dc);
    EXPECT_EQ(Anzahl(FarbeWeiss), 640);
  }
}

TEST_F(Balkendarstellung, MassstabImBalken) {
  Variable("-1", "1");
  // Aktiv is set to 0 beforehand and must still be 0 afterwards, so the scale lookup leaves it
  // alone.
  balken->Achse.Aktiv = 0;
  struct Fall {
    const char* name;
    std::int16_t ausrichtung;
    double massstab;
  };
  // The name matches even with blanks around it, while another name gives 1E-20. Vertically the
  // 100-pixel height leaves 80 pixels for the range 2, which gives 40, rounded to Real48
  // precision.
  const Fall faelle[] = {{"x", Horizontalbalken, 140},
                         {" x ", Horizontalbalken, 140},
                         {"y", Horizontalbalken, 1E-20},
                         {"x", Vertikalbalken, Real48::rounded(80 / 2.0)}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    balken->Ausrichtung = f.ausrichtung;
    TPunkt ursprung;
    EXPECT_DOUBLE_EQ(balken->MassstabImBalken(f.name, ursprung), f.massstab);
    // The origin returned is the bar's zero point in window coordinates: P1 plus NullX and NullY.
    EXPECT_EQ(ursprung, (TPunkt{100 + balken->Achse.NullX, 50 + balken->Achse.NullY}));
    EXPECT_EQ(balken->Achse.Aktiv, 0);
    // The same lookup through the TAchsenskalierer base, with the first two arguments empty, gives
    // the same scale.
    TAchsenskalierer& s = *balken;
    TPunkt u2;
    EXPECT_DOUBLE_EQ(s.AchsenskalaErmitteln("", "", f.name, u2), f.massstab);
  }
}

TEST_F(Balkendarstellung, PunktImBalkenSkaliertAufDerAchse) {
  Variable("-1", "1");
  auto* linie = new TLinie({10, 10}, {20, 20}, FarbeSchwarz, FarbeWeiss, false, &fenster);
  fenster.liste.Hinzufuegen(balken.release());
  fenster.liste.Hinzufuegen(linie);
  auto& b = static_cast<TBalkendarstellung&>(*ElementAnPosition(fenster.liste, 0));
  TPunktverbindung& v = *linie->VerbindungP1;
  v.Art = vaAbsolut;
  v.AutoNullpunkt = 1;
  // The bar sits at index 0 of the window's list, so the window indices of 0 point the line's
  // first point at it.
  v.XSkalierung = v.YSkalierung = saInBalken;
  v.XFensterIndex = v.YFensterIndex = 0;
  v.XFaktor = v.YFaktor = Real48::fromDouble(1);
  v.XSkalierungsvariable = "x";
  v.YSkalierungsvariable = "t";  // another name
  // x is the bar's variable and gets its scale of 140; t is not, so the y scale is the 1E-20 of an
  // unknown name, rounded to Real48.
  linie->SkalierungBerechnen();
  EXPECT_TRUE(platform::ui::Script::boxes().empty());
  EXPECT_EQ(v.XSkala.toDouble(), 140);
  EXPECT_EQ(v.YSkala.toDouble(), Real48::rounded(1E-20));
  EXPECT_EQ(v.NullpunktX, 100 + b.Achse.NullX);
  EXPECT_EQ(v.NullpunktY, 50 + b.Achse.NullY);
}

TEST_F(Balkendarstellung, AchsenbytesBleiben) {
  // Bytes the bar never sets (after the texts, the two at the end) survive reading, a drawing
  // and writing.
  std::string roh(Balkenachsengroesse, 'a');
  roh[49] = 3;  // XBezug "aaa", followed by bytes of no meaning
  TBalkenachse a;
  a.BytesLesen(roh);
  EXPECT_EQ(a.XBezug, "aaa");
  EXPECT_EQ(a.Bytes(), roh);
  Variable("-1", "1");
  balken->Achse = a;
  balken->AchseBerechnen();
  const std::string danach = balken->Achse.Bytes();
  EXPECT_EQ(danach.size(), Balkenachsengroesse);
  EXPECT_EQ(danach.substr(8, 4), roh.substr(8, 4));        // Groesse
  EXPECT_EQ(danach.substr(1073, 2), roh.substr(1073, 2));  // Darstellung
  EXPECT_EQ(danach.substr(1083), roh.substr(1083));
  // A short record reads as filled with zeros.
  a.BytesLesen("abc");
  EXPECT_EQ(a.Bytes().size(), Balkenachsengroesse);
}

TEST_F(Balkendarstellung, KlonBehaeltFelder) {
  balken->Variable = balken->VariablenText = "x";
  balken->Ausrichtung = Vertikalbalken;
  balken->Balkenfarbe = FarbeRot;
  balken->Beschriftung = 0;
  balken->Achse.XName = "Weg";
  balken->LetzterWert = Real48::fromDouble(2);
  // The clone must carry the fields set above and a bold font of height 20.
  auto k = balken->Klonen();
  auto& b = dynamic_cast<TBalkendarstellung&>(*k);
  EXPECT_EQ(b.Variable, "x");
  EXPECT_EQ(b.Ausrichtung, Vertikalbalken);
  EXPECT_EQ(b.Balkenfarbe, FarbeRot);
  EXPECT_EQ(b.Beschriftung, 0);
  EXPECT_EQ(b.Achse.XName, "Weg");
  EXPECT_EQ(b.LetzterWert.toDouble(), 2);
  EXPECT_EQ(b.SchriftFett.height(), 20);
  EXPECT_EQ(b.SchriftFett.weight(), gdi::fw::Bold);
}

}  // namespace
}  // namespace qubra
