// A real core program moves a line whose x scale comes from the range limits; a scale bound to
// it fixes its step at the first drawing of the run. The program's autoscale request halfway
// shrinks the line's scale: the ticks follow it, the step stays, and the run ends. Edit mode
// releases the step.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/uhrtextskala.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/ausgabebefehle.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

// The scale spans x 20 .. 320 with its axis at y 150.
constexpr int Skalenlinks = 20, Skalenrechts = 320, Achse = 150;

// An output window that notes the scale's step, its reference's x scale and the tick columns
// after each step.
class Skalenfenster : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    Tgedit::Animationsschritt();
    teilungen.push_back(skala->Teilung);
    fest.push_back(skala->TeilungFest);
    skalen.push_back(bezug->VerbindungP1->XSkala.toDouble());
    std::vector<int> x;
    for (int i = Skalenlinks; i <= Skalenrechts; ++i)
      if (gdi::fromQRgb(Ablauf().Arbeitsbitmap.pixel(i, Achse - 3)) == FarbeSchwarz) x.push_back(i);
    striche.push_back(x);
  }
  TSkala* skala = nullptr;
  TLinie* bezug = nullptr;
  std::vector<long double> teilungen;
  std::vector<int> fest;
  std::vector<double> skalen;
  std::vector<std::vector<int>> striche;
};

class UhrTextSkalaLauf : public qubtest::Ausgabelauffixture {};

// The tick columns of a step of one unit at `skala` pixels per unit from the scale's left end.
std::vector<int> Erwartet(double skala) {
  std::vector<int> x;
  for (int w = 0;; ++w) {
    const int u = KoordinateRunden(skala * w + Skalenlinks);
    if (u > Skalenrechts) return x;
    x.push_back(u);
  }
}

TEST_F(UhrTextSkalaLauf, AutoskalierenBewegtStricheBeiFesterTeilung) {
  const qubtest::Zeilen programm = {"x = 0",
                                    "for i = 1 to 40 do",
                                    "begin",
                                    "  x = i",
                                    "  if i = 20 then Autoskalieren",
                                    "  Ausgabe(x)",
                                    "end"};
  // x from 0 to 10, autoscaled from 0 upwards.
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("x", "", "0", "10", "", "0", "10", "257")}));
  BereichsgrenzenfensterAnbinden(*form_);
  int autoskaliert = 0;
  auto anfrage = form_->Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage;
  form_->Ablaufdienste.BereichsgrenzenAutoskalierenAufAnfrage = [&] {
    anfrage();
    ++autoskaliert;
  };
  // The end of the run leaves the range limits as the request made them.
  form_->Ablaufdienste.BereichsgrenzenAutoskalieren = [] {};

  auto* f = Ausgabefenster<Skalenfenster>(true);
  auto* linie = new TLinie({20, 40}, {40, 40}, FarbeBlau, FarbeBlau, false, f);
  linie->Name = "L";
  TPunktverbindung& v = *linie->VerbindungP1;
  v.Art = vaAbsolut;
  v.XVariable = "x";
  v.YVariable = std::string(Konstant);
  v.AutoNullpunkt = 0;
  v.NullpunktX = Skalenlinks;
  v.NullpunktY = 40;
  v.XSkalierung = saBereichsgrenzen;
  v.XSkalierungsvariable = "x";
  v.YFaktor = platform::Real48::fromDouble(0);
  linie->ImBildhintergrund = 0;
  auto* skala = new TSkala({Skalenlinks, Achse - 20}, {Skalenrechts, Achse + 20}, FarbeSchwarz,
                           FarbeWeiss, false, f);
  skala->Name = "S";
  skala->Bezugsname = "L";
  for (TAnimationselement* e : std::vector<TAnimationselement*>{linie, skala})
    f->Elemente().Hinzufuegen(e);
  f->skala = skala;
  f->bezug = linie;

  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;

  EXPECT_EQ(autoskaliert, 1);
  ASSERT_EQ(f->teilungen.size(), 40u);
  // 372 pixels for 0 .. 10, then for the larger range found so far: one unit per tick, first
  // 37.2 pixels apart, then closer.
  EXPECT_DOUBLE_EQ(f->skalen.front(), platform::Real48::fromDouble(37.2).toDouble());
  EXPECT_LT(f->skalen.back(), f->skalen.front());
  EXPECT_EQ(f->fest, std::vector<int>(40, 1));
  EXPECT_EQ(f->teilungen, std::vector<long double>(40, 1));
  EXPECT_EQ(f->striche.front(), Erwartet(f->skalen.front()));
  EXPECT_EQ(f->striche.back(), Erwartet(f->skalen.back()));
  EXPECT_GT(f->striche.back().size(), f->striche.front().size());

  // Edit mode: the step follows the scale again.
  mEditierenClick(*form_);
  EXPECT_EQ(skala->TeilungFest, 0);
  EXPECT_EQ(skala->Teilung, SkalenTeilung(f->skalen.back(), 0, XSkalenabstand));
}

}  // namespace
}  // namespace qubra
