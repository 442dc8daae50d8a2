// A real core program started by run control: every output window is prepared for the run
// (bindings, range table, background) before its first animation step, whether it was being
// edited or not, and its elements follow the data rows.
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/menuezustand.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/grundformen.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenachsen.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/base/programstate.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace ui = platform::ui;
using qubtest::crlf;
using qubtest::datZeile;
using qubtest::lesen;

// An output window that notes what its first step finds.
class Beobachtet : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    if (schritte++ == 0) {
      auto* kreis = Elemente().ElementAls<TAnimationselement>(1);
      gebunden = kreis->VerbindungP1->XWertZeiger != nullptr;
      laeuft = Ablauf().Laeuft;
      rechteckImHintergrund = (Ablauf().Hintergrundbitmap.pixel(220, 30) & 0xFFFFFF) == 0;
      tabelle = Ablauf().Variablenanzahl;
    }
    Tgedit::Animationsschritt();
  }
  int schritte = 0;
  bool gebunden = false, rechteckImHintergrund = false;
  int laeuft = -1, tabelle = -1;
};

class GeditLauf : public qubtest::Ausgabelauffixture {};

// A circle at (50, 100) whose P1 follows the variables x and y, appended to the window.
TKreis* BewegterKreis(Tgedit* f, const char* x, const char* y) {
  auto* kreis = new TKreis({50, 100}, {60, 100}, FarbeRot, FarbeWeiss, false, f);
  kreis->VerbindungP1->Art = vaAbsolut;
  kreis->VerbindungP1->XVariable = x;
  kreis->VerbindungP1->YVariable = y;
  kreis->VerbindungP2->Art = vaKonstForm;
  kreis->ImBildhintergrund = 0;
  f->Elemente().Hinzufuegen(kreis);
  return kreis;
}

TEST_F(GeditLauf, FensterVorDemErstenSchrittVorbereitet) {
  const qubtest::Zeilen programm = {
      "y = 3", "x = 0", "for i = 1 to 20 do", "begin", "  x = x + 2", "  Ausgabe(x, y)", "end"};
  ASSERT_TRUE(
      qubtest::LaufdateienSchreiben(programm, {datZeile("x", "", "0", "100", "", "0", "100", "0"),
                                               datZeile("y", "", "0", "10", "", "0", "10", "0")}));

  // Also when the windows are not in edit mode, as after opening a project or after a run.
  for (const bool imEditiermodus : {true, false}) {
    SCOPED_TRACE(imEditiermodus ? "im Editiermodus" : "nicht im Editiermodus");
    Editiermodus = imEditiermodus;
    form_->Bildzwischenspeicher = true;
    auto* f = new Beobachtet(*form_);
    f->parentWidget()->show();
    QApplication::processEvents();
    f->Elemente().Hinzufuegen(
        new TRechteckelement({200, 20}, {240, 40}, FarbeSchwarz, FarbeSchwarz, false, f));
    TKreis* kreis = BewegterKreis(f, "x", "y");

    form_->mstart_modellClick();
    ASSERT_TRUE(
        qubtest::waitFor([&] { return f->schritte > 0 || !ui::Script::boxes().empty(); }, 30000))
        << lesen(Tempverzeichnis + "/kern.log") << lesen(PfadTErr);
    ASSERT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes()[0].text.toStdString();
    ASSERT_TRUE(qubtest::waitFor([&] { return !form_->KernLaeuft && !form_->KernProzess; }, 30000))
        << lesen(Tempverzeichnis + "/kern.log") << lesen(PfadTErr);
    ASSERT_GE(f->schritte, 20);
    EXPECT_TRUE(f->gebunden);
    EXPECT_EQ(f->laeuft, 1);
    EXPECT_TRUE(f->rechteckImHintergrund);
    EXPECT_EQ(f->tabelle, 2);
    EXPECT_NE(kreis->P1, (TPunkt{50, 100}));
    EXPECT_EQ(kreis->P1Start, (TPunkt{50, 100}));
    EXPECT_FALSE(Editiermodus);
    EXPECT_FALSE(ElementzeichnenAussetzen);
    EXPECT_TRUE(ui::Script::boxes().empty());
    form_->AusgabefensterListe.AlleEntfernen();
  }
}

using qubtest::LaufAbwarten;

// An oscillator from x = 1 over 200 steps into a graph of two curves: the points the steps
// plotted are the points a full redraw after the run replots.
const qubtest::Zeilen kSchwinger = {"x = 1",
                                    "v = 0",
                                    "t = 0",
                                    "for i = 1 to 200 do",
                                    "begin",
                                    "  v = v - x * 0.05",
                                    "  x = x + v * 0.05",
                                    "  t = t + 0.05",
                                    "  Ausgabe(t, x, v)",
                                    "end"};
// The same oscillator in 100 steps of two output statements: each gives a row of all three
// variables, the one it does not name as 0, and no row is wider for the four arguments.
const qubtest::Zeilen kZweiAusgabesaetze = {"x = 1",
                                            "v = 0",
                                            "t = 0",
                                            "for i = 1 to 100 do",
                                            "begin",
                                            "  v = v - x * 0.05",
                                            "  x = x + v * 0.05",
                                            "  t = t + 0.05",
                                            "  Ausgabe(t, x)",
                                            "  Ausgabe(t, v)",
                                            "end"};

// The oscillator's run files: t, x and v with their ranges, and a graph of x over t in red
// points and v over x in blue lines.
bool SchwingerDateienSchreiben(const qubtest::Zeilen& programm) {
  if (!qubtest::LaufdateienSchreiben(programm,
                                     {datZeile("t", "", "0", "10", "", "0", "10", "0"),
                                      datZeile("x", "", "-1.5", "1.5", "", "-1.5", "1.5", "0"),
                                      datZeile("v", "", "-1.5", "1.5", "", "-1.5", "1.5", "0")}))
    return false;
  qubtest::writeFile(
      PfadGrafDat,
      crlf(
          {qubtest::f20("t") + qubtest::f20("x") + qubtest::f20("Punkte") + qubtest::f20("rot"),
           qubtest::f20("x") + qubtest::f20("v") + qubtest::f20("Linien") + qubtest::f20("blau")}));
  return true;
}

void GraphNachDemLaufGleich(Tqubraform& form, bool gepuffert, bool zweiSaetze = false) {
  const qubtest::Zeilen& programm = zweiSaetze ? kZweiAusgabesaetze : kSchwinger;
  ASSERT_TRUE(SchwingerDateienSchreiben(programm));
  ASSERT_NE(form.Menueleiste, nullptr);
  form.Menueleiste->Modell().Punkt("mgraphendatenimmerzeichnen").checked = true;

  form.Bildzwischenspeicher = gepuffert;
  auto* f = new Tgedit(form);
  f->parentWidget()->show();
  QApplication::processEvents();
  auto* graph = new TGraphenfenster({20, 20}, {420, 320}, FarbeSchwarz, FarbeWeiss, false, f);
  f->Elemente().Hinzufuegen(graph);
  graph->GraphendateiLesen();
  graph->Zuweisungen[1].Aktiv = graph->Zuweisungen[2].Aktiv = 1;

  LaufAbwarten(form);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_EQ(std::filesystem::file_size(PfadValues), 200u * 4 * 6);
  if (zweiSaetze) {
    const auto zeilen = qubtest::werteZeilen(3);
    for (std::size_t i = 0; i + 1 < zeilen.size(); i += 2) {
      EXPECT_EQ(zeilen[i][1], zeilen[i + 1][1]) << i;  // t
      EXPECT_EQ(zeilen[i][3], 0) << i;
      EXPECT_EQ(zeilen[i + 1][2], 0) << i;
    }
  }

  const QImage schritte = gepuffert ? f->Ablauf().Hintergrundbitmap : f->image();
  QImage neu(schritte.size(), QImage::Format_RGB32);
  neu.fill(platform::gdi::toQRgb(FarbeWeiss));
  platform::gdi::DeviceContext dc(neu);
  graph->Zeichnen(dc);
  GeditErweiterungen.GraphDatenZeichnen(*graph, dc);
  int punkte = 0, linien = 0, abweichend = 0;
  for (int py = 0; py < neu.height(); ++py)
    for (int px = 0; px < neu.width(); ++px) {
      const TFarbe a = platform::gdi::fromQRgb(schritte.pixel(px, py));
      const TFarbe b = platform::gdi::fromQRgb(neu.pixel(px, py));
      punkte += a == FarbeRot;
      linien += a == FarbeBlau;
      abweichend += a != b;
    }
  EXPECT_GT(punkte, 100);
  EXPECT_GT(linien, 100);
  EXPECT_EQ(abweichend, 0);
}

TEST_F(GeditLauf, GraphNachDemLaufGepuffertGleich) { GraphNachDemLaufGleich(*form_, true); }

TEST_F(GeditLauf, GraphNachDemLaufDirektGleich) { GraphNachDemLaufGleich(*form_, false); }

TEST_F(GeditLauf, GraphZweierAusgabesaetzeNachDemLaufGleich) {
  GraphNachDemLaufGleich(*form_, true, true);
}

// The 100-element window of the step benchmark: circles, rectangles and lines, ten kept in the
// picture background, the others bound to x and v, whole rows in step (so that they never
// overlap, and the direct painting's erasing damages no neighbour), a few stamping, and a graph
// of two curves below them. After every step the window shows what a full repaint of the same
// state shows. Between steps something else now and then draws on the window, the background or
// the work bitmap (buffered): the next step must not keep what it left.
class Schrittvergleich : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    Tgedit::Animationsschritt();
    const QImage soll = VollesNeuzeichnen();
    abweichend.push_back(Abweichend(image(), soll));
    if (Ablauf().Bildzwischenspeicher) arbeitAbweichend += Abweichend(Ablauf().Arbeitsbitmap, soll);
    if (Ablauf().Bildzwischenspeicher) Stoeren(static_cast<int>(abweichend.size()));
  }
  std::vector<int> abweichend;
  int arbeitAbweichend = 0;

 private:
  // Buffered: the background bitmap with the elements that are not part of it; direct: the
  // form's paint on white, and the graph's rectangle as the window shows it (the paint replots
  // only the rows already written to "values"; the buffered case compares the curves).
  QImage VollesNeuzeichnen() {
    namespace gdi = platform::gdi;
    TGeditAblauf& a = Ablauf();
    QImage soll(image().size(), QImage::Format_RGB32);
    soll.fill(gdi::toQRgb(FarbeWeiss));
    gdi::DeviceContext dc(soll);
    if (!a.Bildzwischenspeicher) {
      a.FormPaint(dc);
      dc.bitBlt(100, 470, 401, 121, image(), 100, 470, gdi::Rop3::SrcCopy);
      return soll;
    }
    dc.bitBlt(0, 0, soll.width(), soll.height(), a.Hintergrundbitmap, 0, 0, gdi::Rop3::SrcCopy);
    for (int i = 0; i < a.Elemente.Anzahl(); ++i) {
      auto* e = a.Elemente.ElementAls<TAnimationselement>(i);
      if (a.Gezeigt(*e) && e->Typ != etGraphenfenster && !e->ImBildhintergrund) e->Zeichnen(dc);
    }
    return soll;
  }
  static int Abweichend(const QImage& ist, const QImage& soll) {
    int n = 0;
    for (int y = 0; y < soll.height(); ++y)
      for (int x = 0; x < soll.width(); ++x)
        n += (ist.pixel(x, y) & 0xFFFFFF) != (soll.pixel(x, y) & 0xFFFFFF);
    return n;
  }
  void Stoeren(int schritt) {
    namespace gdi = platform::gdi;
    const gdi::Brush gruen(gdi::rgb(0, 160, 0));
    if (schritt % 10 == 3) {
      if (auto dc = FensterDC()) dc->fillRect({300, 100, 420, 180}, gruen);
    } else if (schritt % 10 == 6) {
      Ablauf().HintergrundDC().fillRect({600, 10 + schritt, 640, 30 + schritt}, gruen);
    } else if (schritt % 10 == 9) {
      Ablauf().ArbeitsDC().fillRect({20, 200, 200, 260}, gruen);
    }
  }
};

void SchrittbildGleichVollemNeuzeichnen(Tqubraform& form, bool gepuffert) {
  ASSERT_TRUE(SchwingerDateienSchreiben(kSchwinger));
  form.Bildzwischenspeicher = gepuffert;
  auto* f = new Schrittvergleich(form);
  f->parentWidget()->resize(820, 640);
  f->parentWidget()->show();
  QApplication::processEvents();
  for (int i = 0; i < 100; ++i) {
    const TPunkt p{40 + (i % 10) * 70, 40 + (i / 10) * 42};
    const TPunkt q{p.x + 20, p.y + 20};
    TAnimationselement* e;
    if (i % 3 == 0)
      e = new TKreis(p, {p.x + 10, p.y}, FarbeRot, FarbeBlau, false, f);
    else if (i % 3 == 1)
      e = new TRechteckelement(p, q, FarbeSchwarz, FarbeRot, false, f);
    else
      e = new TLinie(p, q, FarbeSchwarz, FarbeWeiss, false, f);
    e->ImBildhintergrund = i < 10 ? 1 : 0;
    if (i >= 10) {
      auto& v = *e->VerbindungP1;
      v.Art = vaAbsolut;
      v.XVariable = i % 2 ? "x" : "v";
      v.YVariable = i % 2 ? "v" : "x";
      v.XSkala = v.YSkala = platform::Real48::fromDouble(8);
      v.NullpunktX = p.x;
      v.NullpunktY = p.y;
      e->VerbindungP2->Art = vaKonstForm;
      // Stamps stay where the element was: the direct painting does not erase them.
      e->Stempel = gepuffert && i % 31 == 0 ? 1 : 0;
    }
    f->Elemente().Hinzufuegen(e);
  }
  f->Ablauf().Stempeln = gepuffert ? 1 : 0;
  auto* graph = new TGraphenfenster({100, 470}, {500, 590}, FarbeSchwarz, FarbeWeiss, false, f);
  f->Elemente().Hinzufuegen(graph);
  graph->GraphendateiLesen();
  graph->Zuweisungen[1].Aktiv = graph->Zuweisungen[2].Aktiv = 1;

  LaufAbwarten(form);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_EQ(f->abweichend.size(), 200u);
  EXPECT_EQ(f->abweichend, std::vector<int>(200, 0));
  EXPECT_EQ(f->arbeitAbweichend, 0);
  // The elements moved, and the graph drew its curves.
  auto* e = f->Elemente().ElementAls<TAnimationselement>(11);
  EXPECT_NE(e->P1, e->P1Start);
  int kurve = 0;
  const QImage& bild = f->image();
  for (int y = 470; y < 590; ++y)
    for (int x = 100; x < 500; ++x) kurve += platform::gdi::fromQRgb(bild.pixel(x, y)) == FarbeBlau;
  EXPECT_GT(kurve, 100);
}

TEST_F(GeditLauf, SchrittbildGepuffertGleichVollemNeuzeichnen) {
  SchrittbildGleichVollemNeuzeichnen(*form_, true);
}

TEST_F(GeditLauf, SchrittbildDirektGleichVollemNeuzeichnen) {
  SchrittbildGleichVollemNeuzeichnen(*form_, false);
}

// A falling body outgrows its range limits; autoscaling both axes as the graph dialog's OK does,
// then reading the definition again and redrawing, brings every point inside the graph.
TEST_F(GeditLauf, AutoskalierterGraphUmfasstDieKurve) {
  const qubtest::Zeilen programm = {"t = 0",
                                    "y = 0",
                                    "for i = 1 to 100 do",
                                    "begin",
                                    "  t = t + 0.02",
                                    "  y = 4.905 * t * t",
                                    "  Ausgabe(t, y)",
                                    "end"};
  ASSERT_TRUE(
      qubtest::LaufdateienSchreiben(programm, {datZeile("t", "", "0", "1", "", "0", "1", "0"),
                                               datZeile("y", "", "0", "5", "", "0", "5", "0")}));
  qubtest::writeFile(PfadGrafDat, crlf({qubtest::f20("t") + qubtest::f20("y") +
                                        qubtest::f20("Punkte") + qubtest::f20("rot")}));
  ASSERT_NE(form_->Menueleiste, nullptr);
  form_->Menueleiste->Modell().Punkt("mgraphendatenimmerzeichnen").checked = true;
  form_->Bildzwischenspeicher = true;
  auto* f = new Tgedit(*form_);
  f->parentWidget()->show();
  QApplication::processEvents();
  auto* graph = new TGraphenfenster({20, 20}, {420, 320}, FarbeSchwarz, FarbeWeiss, false, f);
  f->Elemente().Hinzufuegen(graph);
  graph->GraphendateiLesen();
  graph->Zuweisungen[1].Aktiv = 1;

  LaufAbwarten(*form_);
  if (HasFatalFailure()) return;

  // Red pixels of the data alone (no axes) inside and outside the graph's rectangle.
  auto zaehlen = [&](int& innen, int& aussen) {
    QImage bild(1000, 1000, QImage::Format_RGB32);
    bild.fill(platform::gdi::toQRgb(FarbeWeiss));
    platform::gdi::DeviceContext dc(bild);
    graph->AchsenAnordnen();
    GeditErweiterungen.GraphDatenZeichnen(*graph, dc);
    innen = aussen = 0;
    for (int py = 0; py < bild.height(); ++py)
      for (int px = 0; px < bild.width(); ++px) {
        if (platform::gdi::fromQRgb(bild.pixel(px, py)) != FarbeRot) continue;
        const bool drin = px >= 20 && px <= 420 && py >= 20 && py <= 320;
        (drin ? innen : aussen)++;
      }
  };
  int innen = 0, aussen = 0;
  zaehlen(innen, aussen);
  // The limits 0..1 and 0..5 leave the later half of the 100 points off the graph.
  EXPECT_LT(innen, 60);

  graph->AutoskalierenX = graph->AutoskalierenY = 1;
  for (int k = 1; k <= Kurvenanzahl; ++k) graph->AktivGesichert[k] = graph->Zuweisungen[k].Aktiv;
  BeideAchsenAutoskalieren(*graph);
  graph->GraphendateiLesen();
  for (int k = 1; k <= Kurvenanzahl; ++k) graph->Zuweisungen[k].Aktiv = graph->AktivGesichert[k];
  EXPECT_TRUE(ui::Script::boxes().empty());
  const TGraphenzuweisung& z = graph->Zuweisungen[1];
  EXPECT_LE(z.XMin, 0.02);
  EXPECT_GE(z.XMax, 2.0);
  EXPECT_LE(z.YMin, 4.905 * 0.02 * 0.02);
  EXPECT_GE(z.YMax, 19.62);
  zaehlen(innen, aussen);
  EXPECT_EQ(aussen, 0);
  EXPECT_GE(innen, 95);
}

// An output window that counts its animation steps.
class Schrittzaehler : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    ++schritte;
    Tgedit::Animationsschritt();
  }
  int schritte = 0;
};

// Three output statements of the same 90 variables send one record of 90 fields: every one of
// them is a step that animates, and the circle bound to v1 and v2 moves.
TEST_F(GeditLauf, DreiAusgabesaetzeDerselbenVariablenAnimieren) {
  std::string ausgabe = "  Ausgabe(";
  std::vector<std::string> dat;
  qubtest::Zeilen programm;
  for (int k = 1; k <= 90; ++k) {
    const std::string v = "v" + std::to_string(k);
    ausgabe += (k > 1 ? ", " : "") + v;
    dat.push_back(datZeile(v, "", "0", "100", "", "0", "100", "0"));
    programm.push_back(v + " = " + std::to_string(k));
  }
  ausgabe += ")";
  for (const char* z : {"for i = 1 to 5 do", "begin", "  v1 = v1 + 10"}) programm.push_back(z);
  programm.insert(programm.end(), 3, ausgabe);
  programm.push_back("end");
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(programm, dat));

  auto* f = new Schrittzaehler(*form_);
  f->parentWidget()->show();
  QApplication::processEvents();
  TKreis* kreis = BewegterKreis(f, "v1", "v2");

  LaufAbwarten(*form_);
  if (HasFatalFailure()) return;
  EXPECT_EQ(f->schritte, 15);
  EXPECT_NE(kreis->P1, kreis->P1Start);
}

}  // namespace
}  // namespace qubra
