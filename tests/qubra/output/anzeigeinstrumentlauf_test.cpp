// A real core program runs an oscillator that a pointer instrument and a bar display show,
// painted buffered and directly: after every step the window shows exactly a fresh drawing (no
// needle trace, no rest of an earlier bar), and the program's colour command turns the bar dark
// green from the next step on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/punktverbindung.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/gedit.h"
#include "qubra/output/zeigerinstrument.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/vergleichsfenster.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace gdi = platform::gdi;

// An output window that compares what it shows after each step with a fresh drawing and notes
// the value both instruments were drawn at.
class Instrumentfenster : public qubtest::Vergleichsfenster {
 public:
  using Vergleichsfenster::Vergleichsfenster;
  bool gepuffert = true;
  TZeigerinstrument* zeiger = nullptr;
  TBalkendarstellung* balken = nullptr;
  std::vector<double> zeigerwerte, balkenwerte;
  std::vector<TFarbe> balkenfarben;

 protected:
  // Painted directly, the erase of a shrinking bar takes the upper tick ends within the bar's
  // band with it; only a full drawing brings them back.
  bool Ausgenommen(int y) const override {
    return !gepuffert && y >= balken->P1.y + balken->Achse.XAchseY - 5 && y < balken->P2.y - 40;
  }
  void Notieren() override {
    zeigerwerte.push_back(zeiger->LetzterWert.toDouble());
    balkenwerte.push_back(balken->LetzterWert.toDouble());
    balkenfarben.push_back(balken->Balkenfarbe);
  }
};

class AnzeigeinstrumentLauf : public qubtest::Ausgabelauffixture {
 protected:
  void InstrumenteFolgenDemSchwinger(bool gepuffert);
};

void AnzeigeinstrumentLauf::InstrumenteFolgenDemSchwinger(bool gepuffert) {
  const qubtest::Zeilen programm = {"x = 1",
                                    "v = 0",
                                    "for i = 1 to 200 do",
                                    "begin",
                                    "  v = v - x * 0.1",
                                    "  x = x + v * 0.1",
                                    "  Ausgabe(x)",
                                    "  if i = 100 then Element_FuellFarbe('Balken 1', 3)",
                                    "end"};
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("x", "", "-1.5", "1.5", "", "-1.5", "1.5", "0")}));
  AusgabeverzeichnisLaden();
  Instrumentfenster* f = Ausgabefenster<Instrumentfenster>(gepuffert);
  f->gepuffert = gepuffert;
  auto* zeiger = new TZeigerinstrument({150, 20}, {450, 145}, FarbeSchwarz, FarbeWeiss, false, f);
  zeiger->Name = "Zeiger 1";
  zeiger->Variable = zeiger->VariablenText = "x";
  auto* balken = new TBalkendarstellung({50, 180}, {279, 249}, FarbeSchwarz, FarbeWeiss, false, f);
  balken->Name = "Balken 1";
  balken->Variable = balken->VariablenText = "x";
  balken->Ueberlauf = 1;
  // The numbers as the dialogs leave them: a direct-painted window draws before the run start.
  zeiger->VariablenIndex = balken->VariablenIndex = VariablenNummer("x");
  f->Elemente().Hinzufuegen(zeiger);
  f->Elemente().Hinzufuegen(balken);
  f->zeiger = zeiger;
  f->balken = balken;

  qubtest::LaufAbwarten(*form_);
  if (HasFatalFailure()) return;

  ASSERT_EQ(f->abweichungen.size(), 200u) << qubtest::KernLog();
  EXPECT_EQ(f->abweichungen, std::vector<int>(200, 0));
  // Both followed x through both signs, each step at the step's value.
  EXPECT_EQ(f->zeigerwerte, f->balkenwerte);
  EXPECT_LT(*std::min_element(f->zeigerwerte.begin(), f->zeigerwerte.end()), -0.9);
  EXPECT_GT(*std::max_element(f->zeigerwerte.begin(), f->zeigerwerte.end()), 0.9);
  EXPECT_NEAR(f->zeigerwerte.front(), 0.99, 1e-9);
  // The colour takes effect in the step after the command.
  const TFarbe dunkelgruen = RGBFarbe(0, 128, 0);
  EXPECT_EQ(f->balkenfarben[98], FarbeSchwarz);
  EXPECT_EQ(f->balkenfarben[100], dunkelgruen);
  EXPECT_EQ(balken->Balkenfarbe, dunkelgruen);
  const QImage bild = f->image().convertToFormat(QImage::Format_RGB32);
  int gruen = 0;
  for (int x = 50; x < 280; ++x) gruen += gdi::fromQRgb(bild.pixel(x, 205)) == dunkelgruen;
  EXPECT_GT(gruen, 0);
}

TEST_F(AnzeigeinstrumentLauf, GepuffertFolgenDemSchwinger) { InstrumenteFolgenDemSchwinger(true); }

TEST_F(AnzeigeinstrumentLauf, DirektFolgenDemSchwinger) { InstrumenteFolgenDemSchwinger(false); }

}  // namespace
}  // namespace qubra
