// Real core programs that command elements and windows of a headless main window: a colour at
// the next step, a refused command that ends the run, a new graph, clearing the graphs in both
// painting modes, and autoscaling on the program's request.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/ausgabewerte.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/grundformen.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/elementbefehle.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/main/laufumgebung.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
namespace ui = platform::ui;
using qubtest::crlf;
using qubtest::datZeile;
using qubtest::lesen;

// An output window that notes a pixel of its work bitmap after each step.
class Beobachtet : public Tgedit {
 public:
  using Tgedit::Tgedit;
  // Records the work bitmap's pixel at (100, 40) after the base step has run, one entry per step.
  void Animationsschritt() override {
    Tgedit::Animationsschritt();
    pixel.push_back(gdi::fromQRgb(Ablauf().Arbeitsbitmap.pixel(100, 40)));
  }
  std::vector<TFarbe> pixel;
};

class ElementbefehlLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    Ausgabelauffixture::SetUp();
    // A skipped environment returns before the hook is installed.
    if (IsSkipped()) return;
    // Counts the end-of-run autoscaling calls, which LaufEnde waits for.
    form_->Ablaufdienste.BereichsgrenzenAutoskalieren = [this] { ++enden_; };
  }
  // Writes the program together with one data line per variable, each with the bounds -1.5 and
  // 1.5.
  void Programm(const qubtest::Zeilen& programm, const std::vector<std::string>& variablen) {
    std::vector<std::string> zeilen;
    for (const std::string& v : variablen)
      zeilen.push_back(datZeile(v, "", "-1.5", "1.5", "", "-1.5", "1.5", "0"));
    ASSERT_TRUE(qubtest::LaufdateienSchreiben(programm, zeilen));
  }
  // The end of the run: its range limits were handled and no core program is left.
  bool LaufEnde() {
    // Polls for at most 30000 ms until autoscaling at the end has run, the core is no longer
    // flagged as running, and its process is gone.
    return qubtest::waitFor([&] { return enden_ > 0 && !form_->KernLaeuft && !form_->KernProzess; },
                            30000);
  }
  void Starten() { form_->mstart_modellClick(); }
  // Joins the core's log in the temp directory and the error file, shown when an assertion fails.
  std::string Log() { return lesen(Tempverzeichnis + "/kern.log") + lesen(PfadTErr); }

  int enden_ = 0;
};

// The colour command comes before the loop, so the line is already green at the first step. Three
// outputs give three steps.
TEST_F(ElementbefehlLauf, LinienfarbeImNaechstenSchritt) {
  Programm({"x = 0", "Element_LinienFarbe('Linie', 3)", "for i = 1 to 3 do", "begin", "  x = x + 1",
            "  Ausgabe(x)", "end"},
           {"x"});
  auto* f = Ausgabefenster<Beobachtet>(true);
  auto* linie = new TLinie({20, 40}, {200, 40}, FarbeSchwarz, FarbeWeiss, false, f);
  linie->Name = "Linie";
  linie->ImBildhintergrund = 0;
  f->Elemente().Hinzufuegen(linie);
  Starten();
  ASSERT_TRUE(LaufEnde()) << Log();
  EXPECT_TRUE(ui::Script::boxes().empty());
  ASSERT_EQ(f->pixel.size(), 3u) << Log();
  // The pixel at (100, 40) lies on the line, so it shows the line colour of that step.
  EXPECT_EQ(f->pixel[0], RGBFarbe(0, 128, 0));
  EXPECT_EQ(linie->Linienfarbe, RGBFarbe(0, 128, 0));
}

// A colour command for a graph is refused: exactly one message box appears, KernFenster returns to
// 0, and the graph keeps black. The values file stays below 600000 bytes although the loop would
// write 100000 outputs, so the run stopped early.
TEST_F(ElementbefehlLauf, FalscheArtBeendetDenLauf) {
  Programm({"x = 0", "Element_LinienFarbe('Graf', 3)", "for j = 1 to 1000 do", "begin",
            "  for i = 1 to 100 do", "  begin", "    x = x + 1", "    Ausgabe(x)", "  end", "end"},
           {"x"});
  qubtest::writeFile(PfadGrafDat, crlf({qubtest::f20("x") + qubtest::f20("x") +
                                        qubtest::f20("Punkte") + qubtest::f20("rot")}));
  auto* f = Ausgabefenster(true);
  auto* graph = new TGraphenfenster({20, 20}, {420, 320}, FarbeSchwarz, FarbeWeiss, false, f);
  graph->Name = "Graf";
  f->Elemente().Hinzufuegen(graph);
  // Beyond the wait below: the run ends only when the core program takes the stop itself.
  form_->Lauf().Stopfrist = 60000;
  Starten();
  ASSERT_TRUE(LaufEnde()) << Log();
  ASSERT_EQ(ui::Script::boxes().size(), 1u) << Log();
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
            "Dem Ausgabe-Element \"Graf\" vom Ausgabefenster \"Ausgaben 1\" sollte eine "
            "Linienfarbe zugewiesen werden. Dies ist jedoch nicht bei Graphen, "
            "Zeigerinstrumenten, Skalen, Videos und Animationselementen möglich, die in den "
            "Hintergrund gezeichnet werden!");
  EXPECT_EQ(KernFenster, 0u);
  EXPECT_EQ(graph->Linienfarbe, FarbeSchwarz);
  EXPECT_LT(std::filesystem::file_size(PfadValues), 100000u * 6);
  // The main form is enabled again after the refused run.
  EXPECT_TRUE(form_->isEnabled());
}

// Neu_Graf after five outputs empties the values file, zeroes the first data row, and marks the
// graph with NeuerAbschnitt = 1.
TEST_F(ElementbefehlLauf, NeuGrafLeertWerteUndMarke) {
  Programm(
      {"x = 0", "for i = 1 to 5 do", "begin", "  x = x + 1", "  Ausgabe(x)", "end", "Neu_Graf"},
      {"x"});
  auto* f = Ausgabefenster(true);
  auto* graph = new TGraphenfenster({20, 20}, {420, 320}, FarbeSchwarz, FarbeWeiss, false, f);
  f->Elemente().Hinzufuegen(graph);
  qubtest::writeFile(PfadGrafDat, crlf({qubtest::f20("x") + qubtest::f20("x") +
                                        qubtest::f20("Punkte") + qubtest::f20("rot")}));
  Starten();
  ASSERT_TRUE(LaufEnde()) << Log();
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(std::filesystem::file_size(PfadValues), 0u);
  EXPECT_EQ(Datenzeile[0], platform::Real48());
  EXPECT_EQ(graph->NeuerAbschnitt, 1);
}

// An oscillator plotted in red into a graph, then all graphs cleared: the graph's area holds no
// point, and shows the background picture where it lies, white elsewhere.
TGraphenfenster* GraphMitBild(Tgedit& f, bool mitBild) {
  auto* graph = new TGraphenfenster({20, 20}, {420, 320}, FarbeSchwarz, FarbeWeiss, false, &f);
  f.Elemente().Hinzufuegen(graph);
  // Reads the graph file written by the test and activates the assignment at index 1 so the run
  // plots into the graph.
  graph->GraphendateiLesen();
  graph->Zuweisungen[1].Aktiv = 1;
  if (mitBild) {
    QImage bild(100, 400, QImage::Format_RGB32);
    bild.fill(gdi::toQRgb(FarbeBlau));
    f.Ablauf().Hintergrundbild = bild;
    f.Ablauf().HintergrundbildZustand = 1;
    // The 100 x 400 picture at X 10 covers x 10..109, so (60, 200) lies under it and (300, 200)
    // does not.
    f.Ablauf().HintergrundbildX = 10;
  }
  return graph;
}

// The parameters are (gepuffert, mitBild).
class GrafenLoeschenLauf : public ElementbefehlLauf,
                           public ::testing::WithParamInterface<std::pair<bool, bool>> {};

TEST_P(GrafenLoeschenLauf, FlaecheLeerUndWerteLeer) {
  const auto [gepuffert, mitBild] = GetParam();
  // One hundred steps of 0.05 each, so t ends at 5, with x and v plotted before Grafen_loeschen
  // clears.
  Programm({"x = 1", "v = 0", "t = 0", "for i = 1 to 100 do", "begin", "  v = v - x * 0.05",
            "  x = x + v * 0.05", "  t = t + 0.05", "  Ausgabe(t, x, v)", "end", "Grafen_loeschen"},
           {"t", "x", "v"});
  qubtest::writeFile(PfadGrafDat, crlf({qubtest::f20("t") + qubtest::f20("x") +
                                        qubtest::f20("Punkte") + qubtest::f20("rot")}));
  Tgedit* f = Ausgabefenster(gepuffert);
  TGraphenfenster* graph = GraphMitBild(*f, mitBild);
  Starten();
  ASSERT_TRUE(LaufEnde()) << Log();
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(std::filesystem::file_size(PfadValues), 0u);
  // Buffered mode is checked in the background bitmap and direct mode in the window image.
  const QImage bild = gepuffert ? f->Ablauf().Hintergrundbitmap : f->image();
  // The area equals an empty graph (axes in the curve colour, no point) drawn afresh.
  QImage leer = bild.copy();
  {
    gdi::DeviceContext dc(leer);
    // The expected picture: an empty graph drawn afresh by GrafLoeschen on a copy of the result.
    GrafLoeschen(dc, f->Ablauf(), *graph);
  }
  int anders = 0;
  // Compares x 15..424 and y 20..334, clipped to the image; any differing pixel counts.
  for (int y = 20; y < std::min(335, bild.height()); ++y)
    for (int x = 15; x < std::min(425, bild.width()); ++x)
      anders += bild.pixel(x, y) != leer.pixel(x, y);
  EXPECT_EQ(anders, 0);
  // The picture shows in the cleared area only in buffered mode. In direct mode that spot is white
  // even with a picture.
  const bool blau = gepuffert && mitBild;
  EXPECT_EQ(gdi::fromQRgb(bild.pixel(60, 200)), blau ? FarbeBlau : FarbeWeiss);
  EXPECT_EQ(gdi::fromQRgb(bild.pixel(300, 200)), FarbeWeiss);
}

INSTANTIATE_TEST_SUITE_P(Modi, GrafenLoeschenLauf,
                         ::testing::Values(std::pair{true, true}, std::pair{true, false},
                                           std::pair{false, true}, std::pair{false, false}));

// Autoskalieren in the program calls the on-request service once, in edit mode, which is off again
// afterwards. Only the t and x rows are rescaled: t reaches 50 * 0.1 = 5, giving 0..5, and x
// reaches 50 * 2 = 100, giving -100..100, while y stays as written.
TEST_F(ElementbefehlLauf, AutoskalierenWaehrendDesLaufs) {
  const qubtest::Zeilen programm = {"y = 3",         "x = 0",       "for i = 1 to 50 do", "begin",
                                    "  t = i * 0.1", "  x = x + 2", "  Ausgabe(t, x, y)", "end",
                                    "Autoskalieren"};
  const std::string t = datZeile("t", "", "0", "10", "Zeit", "0", "10", "1");
  const std::string x = datZeile("x", "", "-1", "1", "", "-1", "1", "513");
  const std::string y = datZeile("y", "", "0", "9", "Weg, in m", "0", "9", "0");
  // The header expected at the start of the written temp file.
  const std::string kopf = crlf({"Standard", "Alternative 1", "Alternative 2", "1"});
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(programm, {t, x, y}));
  BereichsgrenzenfensterAnbinden(*form_);
  // Only the program's request may scale: the end of the run does not here.
  int anfragen = 0;
  bool editierenWaehrenddessen = false;
  // Keeps the bound request service so the wrapper can call through to it.
  auto anfrage = form_->Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage;
  form_->Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage = [&] {
    editierenWaehrenddessen = Editiermodus;
    anfrage();
    ++anfragen;
  };
  // The end-of-run hook only counts, so any scaling seen comes from the program's request.
  form_->Ablaufdienste.BereichsgrenzenAutoskalieren = [this] { ++enden_; };
  Starten();
  ASSERT_TRUE(LaufEnde()) << Log();
  EXPECT_TRUE(ui::Script::boxes().empty());
  EXPECT_EQ(anfragen, 1);
  EXPECT_TRUE(editierenWaehrenddessen);
  EXPECT_FALSE(Editiermodus);
  EXPECT_EQ(lesen(PfadTempDat),
            kopf + crlf({datZeile("t", "", "0", "5", "Zeit", "0", "10", "1"), t, t,
                         datZeile("x", "", "-100", "100", "", "-1", "1", "513"), x, x, y, y, y}));
}

}  // namespace
}  // namespace qubra
