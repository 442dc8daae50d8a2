#include "qubra/elements/uhrtextskala.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/formzeichner.h"
#include "qubra/elements/grundformen.h"
#include "tests/qubra/elements/bildpruefung.h"
#include "tests/qubra/elements/fensterattrappe.h"
#include "tests/qubra/elements/wertzelle.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
using platform::Real48;

using namespace bildpruefung;

QImage Weiss(int w = 300, int h = 160) { return LeeresBild(w, h); }

using qubtest::Wertzelle;

// Whether `bild` shows the text exactly as TextZeichnen writes it alone, compared inside the
// text's own box.
bool TextBei(const QImage& bild, TPunkt p, const std::string& text, unsigned ausrichtung,
             std::int32_t hoehe, TFarbe farbe, bool fett = false) {
  QImage soll = Weiss(bild.width(), bild.height());
  gdi::DeviceContext dc(soll);
  TextZeichnen(dc, p, text, fett, ausrichtung, hoehe, farbe);
  int links = soll.width(), rechts = -1, oben = soll.height(), unten = -1;
  for (int y = 0; y < soll.height(); ++y)
    for (int x = 0; x < soll.width(); ++x)
      if (Pixel(soll, x, y) != FarbeWeiss) {
        links = std::min(links, x);
        rechts = std::max(rechts, x);
        oben = std::min(oben, y);
        unten = std::max(unten, y);
      }
  if (rechts < 0) return false;
  for (int y = oben; y <= unten; ++y)
    for (int x = links; x <= rechts; ++x)
      if (Pixel(soll, x, y) != Pixel(bild, x, y)) return false;
  return true;
}

class UhrTextSkala : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLvutils();
    resetProgramState();
    AnimationselementGlobaleZuruecksetzen();
    Elementhauptfenster.Bildzwischenspeicher = &gepuffert;
    Elementhauptfenster.KernLaeuft = &laeuft;
    KernFenster = 0;
  }
  void TearDown() override {
    AnimationselementGlobaleZuruecksetzen();
    KernFenster = 0;
  }

  // A line named "L" whose P1 is held absolutely with the given x scale and zero point.
  TLinie& Bezug(double skala, std::int16_t nullpunkt) {
    auto* l = new TLinie({10, 10}, {20, 20}, FarbeBlau, FarbeBlau, false, &fenster);
    l->Name = "L";
    TPunktverbindung& v = *l->VerbindungP1;
    v.Art = vaAbsolut;
    v.AutoNullpunkt = 0;
    v.XSkala = Real48::fromDouble(skala);
    v.YSkala = Real48::fromDouble(skala);
    v.NullpunktX = nullpunkt;
    v.NullpunktY = nullpunkt;
    fenster.liste.Hinzufuegen(l);
    return *l;
  }
  // An x scale over 60 .. 220 at the axis height 70, bound to "L".
  TSkala& Skala(TPunkt p1 = {60, 60}, TPunkt p2 = {220, 80}) {
    auto* s = new TSkala(p1, p2, FarbeRot, FarbeWeiss, false, &fenster);
    s->Name = "S";
    s->Bezugsname = "L";
    fenster.liste.Hinzufuegen(s);
    s->BezugAktualisieren();
    return *s;
  }
  // The columns on the row just above the axis where a tick is drawn.
  std::vector<int> Striche(int ym = 70) const {
    std::vector<int> x;
    for (int i = 0; i < bild.width(); ++i)
      if (Pixel(bild, i, ym - 3) == FarbeRot) x.push_back(i);
    return x;
  }

  bool gepuffert = false;
  bool laeuft = false;
  TFensterattrappe fenster;
  QImage bild = Weiss();
  gdi::DeviceContext dc{bild};
};

// ---- Division ----

TEST(Skalenteilung, ExponentNachGroessterZahl) {
  struct Fall {
    long double x;
    std::int32_t m;
  };
  for (const Fall& f :
       {Fall{0, 0}, Fall{1, -2}, Fall{0.5L, -2}, Fall{0.1L, -3}, Fall{4.5L, -1}, Fall{9.99L, -1},
        Fall{10, 0}, Fall{500, 0}, Fall{999.99L, 0}, Fall{1000, 1}, Fall{1500, 1}, Fall{9999, 1},
        Fall{10000, 2}, Fall{std::numeric_limits<long double>::infinity(), 0}}) {
    SCOPED_TRACE(static_cast<double>(f.x));
    EXPECT_EQ(SkalenExponent(f.x), f.m);
  }
}

TEST(Skalenteilung, SchrittAusPixelnUndUnterteilung) {
  struct Fall {
    long double skala, unterteilung;
    bool x;
    long double teilung;
  };
  for (const Fall& f : {
           Fall{2, 0, true, 20},          // round(log10 20) = 1, q = 2
           Fall{8, 0, true, 5},           // J = 5: k = 0, q = 5
           Fall{1, 0, true, 50},          // J = 40: q = 4 becomes 5
           Fall{40, 0, true, 1},          //
           Fall{3, 0, false, 10},         // the y scale aims at 30 pixels
           Fall{-2, 0, true, 20},         // a negative scale divides with its magnitude
           Fall{2, 0.05L, true, 0.2L},    // raised to 0.4 pixels' worth
           Fall{2, 3, true, 3},           // the user's spacing
           Fall{2, -5, true, 0.2L},       // a negative spacing is no automatic division
           Fall{1e-30L, 0, true, 5e31L},  // a tiny scale
       }) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<double>(f.skala) << " " << static_cast<double>(f.unterteilung));
    const long double t =
        SkalenTeilung(f.skala, f.unterteilung, f.x ? XSkalenabstand : YSkalenabstand);
    EXPECT_NEAR(static_cast<double>(t / f.teilung), 1.0, 1e-12);
  }
}

TEST(Skalenteilung, EinheitstextFaktorUndStellen) {
  struct Fall {
    std::int32_t exponent;
    long double groesster, teilung;
    const char* text;
    long double faktor;
    std::int32_t stellen;
  };
  for (const Fall& f :
       {Fall{0, 5, 1, "", 1, 0}, Fall{1, 1500, 500, "*10", 1, 0}, Fall{1, 5, 1, "", 10, 0},
        Fall{-1, 4.5L, 1, "", 0.1L, 1}, Fall{-1, 4.5L, 2, "", 0.1L, 0},
        Fall{-1, 1, 0.2L, "*0.1", 1, 0}, Fall{-1, 0.5L, 0.1L, "*0.1", 1, 0},
        Fall{2, 50000, 5000, "*10e2", 1, 0}, Fall{-3, 0.005L, 0.001L, "*10e-3", 1, 0}}) {
    SCOPED_TRACE(f.exponent);
    const TSkaleneinheit e = SkalenEinheit(f.exponent, f.groesster, f.teilung);
    EXPECT_EQ(e.Text, f.text);
    EXPECT_EQ(e.Faktor, f.faktor);
    EXPECT_EQ(e.Nachkommastellen, f.stellen);
  }
}

// ---- Scale ----

// Ticks 40 pixels apart for 2 and -2 pixels per unit; with -2 the numbers grow to the left.
TEST_F(UhrTextSkala, StricheUndZahlenBeiPositivemUndNegativemMassstab) {
  for (const double s : {2.0, -2.0}) {
    SCOPED_TRACE(s);
    fenster.liste.AlleFreigeben();
    bild = Weiss();
    Bezug(s, 140);
    TSkala& k = Skala();
    k.Zeichnen(dc);
    EXPECT_EQ(k.Teilung, 20);
    EXPECT_EQ(k.Exponent, 0);
    EXPECT_EQ(Striche(), (std::vector<int>{60, 100, 140, 180, 220}));
    const int links = s > 0 ? -40 : 40;
    EXPECT_TRUE(TextBei(bild, {60, 80}, std::to_string(links), gdi::ta::Center, 16, FarbeRot));
    EXPECT_TRUE(TextBei(bild, {220, 80}, std::to_string(-links), gdi::ta::Center, 16, FarbeRot));
    EXPECT_TRUE(TextBei(bild, {140, 80}, "0", gdi::ta::Center, 16, FarbeRot));
  }
}

// The y scale: ticks about 30 pixels apart across the vertical axis, numbers growing upwards.
TEST_F(UhrTextSkala, YSkalaZahlenWachsenNachOben) {
  Bezug(2, 80);
  TSkala& k = Skala({100, 0}, {120, 160});
  k.KoordinateX = 0;
  k.Zeichnen(dc);
  EXPECT_EQ(k.Teilung, 20);
  std::vector<int> striche;
  for (int y = 0; y < bild.height(); ++y)
    if (Pixel(bild, 107, y) == FarbeRot) striche.push_back(y);
  EXPECT_EQ(striche, (std::vector<int>{0, 40, 80, 120}));
  EXPECT_EQ(Pixel(bild, 110, 20), FarbeRot);  // the axis
  EXPECT_TRUE(TextBei(bild, {120, 32}, "20", gdi::ta::Left, 16, FarbeRot));
  EXPECT_TRUE(TextBei(bild, {120, 112}, "-20", gdi::ta::Left, 16, FarbeRot));
}

// -480 .. 1120 shows tenths with "*10"; -3 .. 4.5 at a step of 1 one decimal and no unit.
TEST_F(UhrTextSkala, ExponentUndEinheitAusDemBereich) {
  struct Fall {
    double skala;
    std::int16_t null;
    TPunkt p1, p2;
    double unterteilung;
    std::int32_t exponent;
    const char* einheit;
    TPunkt beschriftet;
    const char* zahl;
  };
  for (const Fall& f : {Fall{0.125, 100, {40, 60}, {240, 80}, 0, 1, "*10", {225, 80}, "100"},
                        Fall{30, 130, {40, 60}, {265, 80}, 1, -1, "", {40, 80}, "-3.0"}}) {
    SCOPED_TRACE(f.zahl);
    fenster.liste.AlleFreigeben();
    bild = Weiss();
    Bezug(f.skala, f.null);
    TSkala& k = Skala(f.p1, f.p2);
    k.Unterteilung = Real48::fromDouble(f.unterteilung);
    k.Zeichnen(dc);
    EXPECT_EQ(k.Exponent, f.exponent);
    EXPECT_EQ(k.Einheitentext, f.einheit);
    EXPECT_TRUE(TextBei(bild, f.beschriftet, f.zahl, gdi::ta::Center, 16, FarbeRot));
  }
}

// "0 stets in Skala enthalten" draws 3 .. 8 from 0 only while a core program runs.
TEST_F(UhrTextSkala, NullEnthaltenNurImLauf) {
  for (const bool lauf : {false, true}) {
    SCOPED_TRACE(lauf);
    fenster.liste.AlleFreigeben();
    bild = Weiss();
    laeuft = lauf;
    Bezug(40, 40 - 120);  // 40 .. 240 shows 3 .. 8
    TSkala& k = Skala({40, 60}, {240, 80});
    k.NullEnthalten = 1;
    k.Zeichnen(dc);
    EXPECT_EQ(Pixel(bild, 20, 70), lauf ? FarbeRot : FarbeWeiss);
    EXPECT_EQ(Pixel(bild, 40, 70), FarbeRot);
  }
}

// During a run the first drawing fixes step and unit; a reference scale shrunk far below it
// draws the axis without ticks and does not hang; edit mode releases the division.
TEST_F(UhrTextSkala, TeilungImLaufFestBisZumEditiermodus) {
  laeuft = true;
  KernFenster = 1;
  TLinie& l = Bezug(2, 140);
  TSkala& k = Skala();
  k.Zeichnen(dc);
  EXPECT_EQ(k.TeilungFest, 1);
  EXPECT_EQ(k.Teilung, 20);
  for (const double kleiner : {0.001, 1e-30}) {
    SCOPED_TRACE(kleiner);
    l.VerbindungP1->XSkala = Real48::fromDouble(kleiner);
    bild = Weiss();
    k.Zeichnen(dc);
    EXPECT_EQ(k.Teilung, 20);
    EXPECT_TRUE(Striche().empty());
    EXPECT_EQ(Pixel(bild, 100, 70), FarbeRot);  // the axis
  }
  l.VerbindungP1->XSkala = Real48::fromDouble(1);
  bild = Weiss();
  k.Zeichnen(dc);
  // The step stays 20 units, now 20 pixels; the run adds one tick beyond each end.
  EXPECT_EQ(Striche(), (std::vector<int>{60, 80, 100, 120, 140, 160, 180, 200, 220, 240}));
  k.StartzustandWiederherstellen();
  EXPECT_EQ(k.TeilungFest, 0);
  KernFenster = 0;
  laeuft = false;
  k.Zeichnen(dc);
  EXPECT_EQ(k.Teilung, 50);
  EXPECT_EQ(k.TeilungFest, 0);
}

// The selection frame is silver with a reference and red without one: an unknown or empty name,
// a point that is not absolut, a missing third point, and a reference deleted meanwhile.
TEST_F(UhrTextSkala, RahmenRotOhneBezug) {
  const TFarbe silber = RGBFarbe(192, 192, 192);
  struct Fall {
    const char* name;
    std::function<void(TSkala&, TLinie&)> aendern;
    bool bezug;
  };
  const std::vector<Fall> faelle = {
      {"Bezug", [](TSkala&, TLinie&) {}, true},
      {"P2 mit 255 nicht absolut", [](TSkala& k, TLinie&) { k.Bezugspunkt = 255; }, false},
      {"P2 mit 255 absolut",
       [](TSkala& k, TLinie& l) {
         k.Bezugspunkt = 255;
         l.VerbindungP2->Art = vaAbsolut;
       },
       true},
      {"dritter Punkt", [](TSkala& k, TLinie&) { k.Bezugspunkt = 2; }, false},
      {"unbekannt", [](TSkala& k, TLinie&) { k.Bezugsname = "X"; }, false},
      {"leer", [](TSkala& k, TLinie&) { k.Bezugsname.clear(); }, false},
      {"relativ", [](TSkala&, TLinie& l) { l.VerbindungP1->Art = vaRelativ; }, false},
      {"geloescht", [this](TSkala&, TLinie& l) { fenster.liste.Loeschen(&l); }, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    fenster.liste.AlleFreigeben();
    bild = Weiss();
    TLinie& l = Bezug(2, 140);
    TSkala& k = Skala();
    f.aendern(k, l);
    if (std::string(f.name) != "geloescht") k.BezugAktualisieren();
    k.Ausgewaehlt = 1;
    k.Zeichnen(dc);
    EXPECT_EQ(k.Bezugsverbindung() != nullptr, f.bezug);
    EXPECT_EQ(Anzahl(bild, silber) > 0, f.bezug);
    EXPECT_GT(Anzahl(bild, FarbeRot), 0);  // the ticks or the frame
    k.Ausradieren(dc);
    EXPECT_EQ(NichtWeiss(bild), 0);
  }
}

// The name beside the unit: the range limits' label of the scaling variable, trimmed; without
// one the variable itself, and nothing for "*" or without a reference.
TEST_F(UhrTextSkala, BeschriftungAusDenBereichsgrenzen) {
  Tempverzeichnis = qubtest::makeTempDir("grenzen");
  PfadeSetzen();
  auto spalte = [](std::string s, std::size_t breite) {
    s.resize(breite, ' ');
    return s;
  };
  auto zeile = [&](const char* name, const char* text) {
    return spalte(name, 20) + spalte("", 20) + spalte("0", 20) + spalte("10", 20) + text + "\r\n";
  };
  qubtest::writeFile(PfadTempDwk, zeile("Variable", "") + zeile("x", "  Ort x  ") + zeile("v", "") +
                                      zeile("s", "Weg, in m"));
  struct Fall {
    const char* name;
    const char* bezug;
    const char* x;
    const char* y;
    const char* xText;
    const char* yText;
  };
  for (const Fall& f : {Fall{"Bezeichnung", "L", "x", "s", "Ort x", "Weg, in m"},
                        Fall{"ohne Bezeichnung", "L", " v ", "w", "v", "w"},
                        Fall{"keine Variable", "L", "*", " * ", "", ""},
                        Fall{"ohne Bezug", "X", "x", "s", "", ""}}) {
    SCOPED_TRACE(f.name);
    fenster.liste.AlleFreigeben();
    bild = Weiss();
    TLinie& l = Bezug(2, 140);
    l.VerbindungP1->XSkalierungsvariable = f.x;
    l.VerbindungP1->YSkalierungsvariable = f.y;
    TSkala& k = Skala();
    k.XBeschriftung = k.YBeschriftung = "alt";
    k.Bezugsname = f.bezug;
    k.BezugAktualisieren();
    EXPECT_EQ(k.XBeschriftung, f.xText);
    EXPECT_EQ(k.YBeschriftung, f.yText);
    k.Zeichnen(dc);
    // Without a unit text the name ends at the rectangle's right edge, 25 pixels above the axis.
    if (*f.xText) {
      EXPECT_TRUE(TextBei(bild, {220, 45}, f.xText, gdi::ta::Right, 16, FarbeRot, true));
    }
  }
}

// The zero point of another element's point is looked up at every drawing.
TEST_F(UhrTextSkala, NullpunktEinesAnderenElements) {
  auto* null = new TLinie({100, 10}, {120, 20}, FarbeBlau, FarbeBlau, false, &fenster);
  fenster.liste.Hinzufuegen(null);
  TLinie& l = Bezug(2, 0);
  l.VerbindungP1->BezugIndex = 0;
  l.VerbindungP1->BezugPunkt = 0;
  TSkala& k = Skala();
  k.Zeichnen(dc);
  EXPECT_EQ(Striche(), (std::vector<int>{60, 100, 140, 180, 220}));
  null->P1.x = 120;
  bild = Weiss();
  k.Zeichnen(dc);
  EXPECT_EQ(Striche(), (std::vector<int>{80, 120, 160, 200}));
}

TEST_F(UhrTextSkala, TrefferImStreifen) {
  Bezug(2, 140);
  TSkala& x = Skala();
  struct Fall {
    TPunkt p;
    bool treffer;
  };
  for (const Fall& f : {Fall{{60, 65}, true}, Fall{{220, 95}, true}, Fall{{140, 64}, false},
                        Fall{{140, 96}, false}, Fall{{59, 70}, false}}) {
    SCOPED_TRACE(testing::Message() << f.p.x << "," << f.p.y);
    x.Ausgewaehlt = 0;
    EXPECT_EQ(x.Treffer(dc, f.p), f.treffer ? 0 : 255);
    EXPECT_EQ(x.Ausgewaehlt, f.treffer ? 1 : 0);
  }
  TSkala& y = Skala({100, 20}, {120, 140});  // xm = 110
  y.KoordinateX = 0;
  for (const Fall& f : {Fall{{105, 20}, true}, Fall{{136, 140}, true}, Fall{{104, 80}, false},
                        Fall{{137, 80}, false}, Fall{{110, 141}, false}}) {
    SCOPED_TRACE(testing::Message() << f.p.x << "," << f.p.y);
    y.Ausgewaehlt = 0;
    EXPECT_EQ(y.Treffer(dc, f.p), f.treffer ? 0 : 255);
  }
}

TEST_F(UhrTextSkala, KlonBindetSichNeu) {
  Bezug(2, 140);
  TSkala& k = Skala();
  k.Unterteilung = Real48::fromDouble(4);
  k.UnterteilungMehr = 1;
  k.TeilungFest = 1;
  auto kopie = k.Klonen();
  auto& s = static_cast<TSkala&>(*kopie);
  EXPECT_EQ(s.Bezugsname, "L");
  EXPECT_EQ(s.Unterteilung.toDouble(), 4);
  EXPECT_EQ(s.UnterteilungMehr, 1);
  EXPECT_EQ(s.TeilungFest, 0);
  EXPECT_NE(s.Bezugsverbindung(), nullptr);
}

// ---- Text ----

// P2 follows the text: the extent's width, the font height; sizes from 0 to 65535 and 255
// characters draw without a fault.
TEST_F(UhrTextSkala, TextP2FolgtDemText) {
  std::string umlaute;
  for (int i = 0; i < 255; ++i) umlaute += "\xC3\xA4";  // 255 times "ä"
  struct Fall {
    std::string text;
    std::uint16_t groesse;
  };
  for (const Fall& f : {Fall{"Hallo", 22}, Fall{"Hallo", 0}, Fall{"Hallo", 30000},
                        Fall{"Hallo", 65535}, Fall{umlaute, 12}, Fall{"", 22}}) {
    SCOPED_TRACE(testing::Message() << f.text.size() << " " << f.groesse);
    TTextElement t({20, 30}, {21, 31}, FarbeRot, FarbeWeiss, false, &fenster);
    t.Text = f.text;
    t.Schriftgroesse = f.groesse;
    bild = Weiss();
    t.Zeichnen(dc);
    QImage probe = Weiss();
    gdi::DeviceContext probeDc(probe);
    const std::uint32_t ausdehnung =
        TextZeichnen(probeDc, {20, 30}, f.text, false, 0, f.groesse, FarbeRot);
    EXPECT_EQ(t.P2.x - t.P1.x, static_cast<std::int32_t>(ausdehnung & 0xFFFF));
    EXPECT_EQ(t.P2.y - t.P1.y, f.groesse);
  }
}

TEST_F(UhrTextSkala, TextGriffNurAnP1) {
  TTextElement t({50, 50}, {100, 70}, FarbeRot, FarbeWeiss, false, &fenster);
  TPunkt* punkt = nullptr;
  std::int32_t werkzeug = 0;
  EXPECT_FALSE(t.GriffTreffer({50, 50}, punkt, werkzeug));  // not selected
  t.Ausgewaehlt = 1;
  t.P2Gewaehlt = 1;
  EXPECT_FALSE(t.GriffTreffer({100, 70}, punkt, werkzeug));
  EXPECT_EQ(t.P2Gewaehlt, 1);
  EXPECT_TRUE(t.GriffTreffer({53, 47}, punkt, werkzeug));
  EXPECT_EQ(punkt, &t.P1);
  EXPECT_EQ(werkzeug, 2);
  EXPECT_EQ(t.P1Gewaehlt, 1);
  EXPECT_EQ(t.P2Gewaehlt, 0);
}

// ---- Clock ----

// The hand end exactly at 0, a quarter, half and three quarters of a turn; unbound or with a
// full turn of 0 the hand is P1 or points to twelve.
TEST_F(UhrTextSkala, ZeigerendeJeViertel) {
  TUhr u({100, 80}, {100, 40}, FarbeRot, FarbeWeiss, false, &fenster);
  EXPECT_EQ(u.Zeigerlaenge, 40);
  Wertzelle zelle(0);
  struct Fall {
    double wert, vollkreis;
    bool gebunden;
    TPunkt p2;
  };
  for (const Fall& f :
       {Fall{0, 4, false, {100, 80}}, Fall{0, 4, true, {100, 40}}, Fall{1, 4, true, {140, 80}},
        Fall{2, 4, true, {100, 120}}, Fall{3, 4, true, {60, 80}}, Fall{3, 0, true, {100, 40}}}) {
    SCOPED_TRACE(testing::Message() << f.wert << "/" << f.vollkreis << " " << f.gebunden);
    zelle.Setzen(f.wert);
    u.VerbindungP2->XFaktor = Real48::fromDouble(f.vollkreis);
    u.VerbindungP2->XWertZeiger = f.gebunden ? zelle.bytes : nullptr;
    u.NachlaeuferBerechnen();
    EXPECT_EQ(u.P2, f.p2);
  }
}

TEST_F(UhrTextSkala, UngebundeneUhrNurAufP1Getroffen) {
  TUhr u({100, 80}, {100, 40}, FarbeRot, FarbeWeiss, false, &fenster);
  u.NachlaeuferBerechnen();
  ASSERT_EQ(u.P2, u.P1);
  EXPECT_EQ(u.Treffer(dc, {101, 80}), 255);
  EXPECT_EQ(u.Treffer(dc, {100, 80}), 0);
  TRechteck r;
  u.Begrenzung(r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.right, 100);
}

TEST_F(UhrTextSkala, UhrKlonHatAbsolutenZeiger) {
  TUhr u({100, 80}, {130, 120}, FarbeRot, FarbeWeiss, false, &fenster);
  u.VerbindungP2->XVariable = "eine_sehr_lange_variable_t";
  auto k = u.Klonen();
  EXPECT_EQ(k->Zeigerlaenge, 50);
  EXPECT_EQ(k->VerbindungP2->Art, vaAbsolut);
  EXPECT_EQ(k->VerbindungP2->XVariable, "eine_sehr_lange_vari");
}

TEST_F(UhrTextSkala, UhrZeichnenUndAusradierenLassenWeiss) {
  // A quarter turn: the sector from twelve to three is filled.
  TUhr u({100, 80}, {140, 80}, FarbeRot, FarbeBlau, false, &fenster);
  u.Zeichnen(dc);
  EXPECT_GT(Anzahl(bild, FarbeBlau), 0);
  EXPECT_GT(Anzahl(bild, FarbeRot), 0);
  u.Ausradieren(dc);
  EXPECT_EQ(NichtWeiss(bild), 0);
}

}  // namespace
}  // namespace qubra
