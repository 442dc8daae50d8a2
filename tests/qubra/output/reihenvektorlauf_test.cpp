// A real core program drives a row vector of up to 20 vectors whose components are the array
// elements vx[N] and vy[N] and whose count n grows from 5 to 20 and falls to 8, in row and chain
// layout, painted buffered and directly: after every step the window shows exactly a fresh
// drawing, and after the run the row vector is back at its start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/text/real48.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/reihenvektor.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;
using platform::Real48;

// An output window that compares what it shows after each step with a fresh drawing.
class Reihenfenster : public Tgedit {
 public:
  using Tgedit::Tgedit;
  void Animationsschritt() override {
    Tgedit::Animationsschritt();
    QImage soll(image().size(), QImage::Format_RGB32);
    soll.fill(gdi::toQRgb(FarbeWeiss));
    gdi::DeviceContext dc(soll);
    for (int i = 0; i < Elemente().Anzahl(); ++i)
      Elemente().ElementAls<TAnimationselement>(i)->Zeichnen(dc);
    int abweichend = 0;
    const QImage ist = image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < soll.height(); ++y)
      for (int x = 0; x < soll.width(); ++x)
        abweichend += (ist.pixel(x, y) & 0xFFFFFF) != (soll.pixel(x, y) & 0xFFFFFF);
    abweichungen.push_back(abweichend);
    anzahlen.push_back(reihe->Anzahl);
  }
  TReihenvektor* reihe = nullptr;
  std::vector<int> abweichungen, anzahlen;
};

class ReihenvektorLauf : public qubtest::Ausgabelauffixture {};

std::vector<TPunkt> Lagen(const TReihenvektor& r) {
  std::vector<TPunkt> v;
  for (const TElt_Item& i : r.Items) {
    v.push_back(i.Fuss.Position);
    v.push_back(i.Spitze.Position);
  }
  return v;
}

void JederSchrittGleichEinerFrischenZeichnung(Tqubraform& form, Reihenfenster* f, bool kette) {
  const qubtest::Zeilen programm = {"var vx: array[1..20] of real;",
                                    "var vy: array[1..20] of real;",
                                    "n = 0",
                                    "for k = 1 to 22 do",
                                    "begin",
                                    "  if k <= 16 then n = k + 4 else n = 52 - 2 * k",
                                    "  for i = 1 to 20 do",
                                    "  begin",
                                    "    vx[i] = cos(0.3 * k + 0.4 * i)",
                                    "    vy[i] = sin(0.2 * k + 0.5 * i)",
                                    "  end",
                                    "  Ausgabe(vx, vy, n)",
                                    "end"};
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("vx"), qubtest::datZeile("vy"),
                 qubtest::datZeile("n", "", "0", "100", "", "0", "100", "0")}));
  auto* r = new TReihenvektor({60, 250}, {60, 230}, FarbeRot, FarbeBlau, false, f);
  r->Vektorkette = kette;
  r->ResVektor = r->FussZuFuss = r->SpitzeZuSpitze = 1;
  r->ResFarbe = FarbeGruen;
  r->P3 = {560, 250};
  r->EndpunkteUebertragen();
  r->AnzahlText = "n";
  TPunktverbindung& v = *r->VerbindungP2;
  v.Art = vaAbsolut;
  v.XVariable = "vx[N]";
  v.YVariable = "vy[N]";
  v.XSkalierung = v.YSkalierung = saFest;
  v.XSkala = v.YSkala = Real48::fromDouble(12);
  f->Elemente().Hinzufuegen(r);
  f->reihe = r;
  const std::vector<TPunkt> vorher = Lagen(*r);

  qubtest::LaufAbwarten(form);
  if (::testing::Test::HasFatalFailure()) return;

  ASSERT_EQ(f->abweichungen.size(), 22u);
  EXPECT_EQ(f->abweichungen, std::vector<int>(22, 0));
  EXPECT_EQ(f->anzahlen, (std::vector<int>{5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                           16, 17, 18, 19, 20, 18, 16, 14, 12, 10, 8}));
  // Back in edit mode: the count of the start with the start positions.
  f->EditierenEinschalten();
  EXPECT_EQ(r->ElementAnzahl(), 4u);
  EXPECT_EQ(r->StartAnzahl, 4);
  EXPECT_EQ(Lagen(*r), vorher);
}

TEST_F(ReihenvektorLauf, ZeileGepuffert) {
  JederSchrittGleichEinerFrischenZeichnung(*form_, Ausgabefenster<Reihenfenster>(true), false);
}
TEST_F(ReihenvektorLauf, ZeileDirekt) {
  JederSchrittGleichEinerFrischenZeichnung(*form_, Ausgabefenster<Reihenfenster>(false), false);
}
TEST_F(ReihenvektorLauf, KetteGepuffert) {
  JederSchrittGleichEinerFrischenZeichnung(*form_, Ausgabefenster<Reihenfenster>(true), true);
}
TEST_F(ReihenvektorLauf, KetteDirekt) {
  JederSchrittGleichEinerFrischenZeichnung(*form_, Ausgabefenster<Reihenfenster>(false), true);
}

}  // namespace
}  // namespace qubra
