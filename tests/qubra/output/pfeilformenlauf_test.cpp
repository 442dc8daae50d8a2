// A real core program drives a wide arrow whose width follows w, a rectangle chain whose link
// count follows n and a spring from a fixed point to a mass that moves with x, painted buffered
// and directly: after every step the window shows exactly a fresh drawing of the same geometry.
#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

#include "platform/text/real48.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/elements/grundformen.h"
#include "qubra/elements/pfeilformen.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/gedit.h"
#include "tests/qubra/coreprogram/kerntesthilfen.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/vergleichsfenster.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

using platform::Real48;

// An output window that compares what it shows after each step with a fresh drawing and notes
// the arrow's width and the chain's link count.
class Pfeilfenster : public qubtest::Vergleichsfenster {
 public:
  using Vergleichsfenster::Vergleichsfenster;
  TBreitpfeilNeu* pfeil = nullptr;
  TRechteckkette* kette = nullptr;
  std::vector<int> breiten, anzahlen;

 protected:
  void Notieren() override {
    breiten.push_back(static_cast<int>(pfeil->Breite.toDouble()));
    anzahlen.push_back(kette->Anzahl);
  }
};

class PfeilformenLauf : public qubtest::Ausgabelauffixture {
 public:
  Pfeilfenster* Fenster(bool gepuffert) { return Ausgabefenster<Pfeilfenster>(gepuffert); }
  // P1 moves with x from (x0 + x, y), P2 keeps its offset from P1.
  static void MitXVerbinden(TAnimationselement& e, std::int16_t x0, std::int16_t y) {
    TPunktverbindung& v = *e.VerbindungP1;
    v.Art = vaAbsolut;
    v.XVariable = "x";
    v.YVariable = std::string(Konstant);
    v.AutoNullpunkt = 0;
    v.NullpunktX = x0;
    v.NullpunktY = y;
    v.XSkalierung = v.YSkalierung = saFest;
    v.XSkala = Real48::fromDouble(1);
    v.YFaktor = Real48::fromDouble(0);
    e.VerbindungP2->Art = vaKonstForm;
    e.ImBildhintergrund = 0;
  }
};

void JederSchrittGleichEinerFrischenZeichnung(PfeilformenLauf& t, Tqubraform& form,
                                              bool gepuffert) {
  const qubtest::Zeilen programm = {"w = 0",
                                    "n = 0",
                                    "x = 0",
                                    "for i = 1 to 8 do",
                                    "begin",
                                    "  w = i * 2",
                                    "  if i > 5 then n = 9 - i else n = i",
                                    "  x = i * 10",
                                    "  Ausgabe(w, n, x)",
                                    "end"};
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      programm, {qubtest::datZeile("w", "", "0", "100", "", "0", "100", "0"),
                 qubtest::datZeile("n", "", "0", "100", "", "0", "100", "0"),
                 qubtest::datZeile("x", "", "0", "100", "", "0", "100", "0")}));
  {
    auto* f = t.Fenster(gepuffert);
    auto* pfeil = new TBreitpfeilNeu({20, 40}, {200, 40}, FarbeRot, FarbeBlau, false, f);
    pfeil->BreiteVariable = "w";
    PfeilformenLauf::MitXVerbinden(*pfeil, 20, 40);
    auto* kette = new TRechteckkette({20, 110}, {300, 110}, FarbeSchwarz, FarbeGelb, false, f);
    kette->AnzahlText = "n";
    PfeilformenLauf::MitXVerbinden(*kette, 20, 110);
    auto* masse = new TRechteckelement({200, 200}, {240, 230}, FarbeSchwarz, FarbeRot, false, f);
    PfeilformenLauf::MitXVerbinden(*masse, 200, 200);
    auto* feder = new TFeder({20, 200}, {200, 200}, FarbeBlau, FarbeWeiss, false, f);
    feder->VerbindungP2->Art = vaNachlaeufer;
    feder->VerbindungP2->BezugIndex = 2;
    feder->VerbindungP2->BezugPunkt = 0;
    feder->ImBildhintergrund = 0;
    for (TAnimationselement* e : std::vector<TAnimationselement*>{pfeil, kette, masse, feder})
      f->Elemente().Hinzufuegen(e);
    f->pfeil = pfeil;
    f->kette = kette;

    qubtest::LaufAbwarten(form);
    if (::testing::Test::HasFatalFailure()) return;

    ASSERT_EQ(f->abweichungen.size(), 8u);
    EXPECT_EQ(f->abweichungen, std::vector<int>(8, 0));
    EXPECT_EQ(f->breiten, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16}));
    EXPECT_EQ(f->anzahlen, (std::vector<int>{1, 2, 3, 4, 5, 3, 2, 1}));
    EXPECT_EQ(feder->P2, (TPunkt{280, 200}));  // the mass's corner after the last step
  }
}

TEST_F(PfeilformenLauf, GepuffertJederSchrittGleichEinerFrischenZeichnung) {
  JederSchrittGleichEinerFrischenZeichnung(*this, *form_, true);
}

TEST_F(PfeilformenLauf, DirektJederSchrittGleichEinerFrischenZeichnung) {
  JederSchrittGleichEinerFrischenZeichnung(*this, *form_, false);
}

}  // namespace
}  // namespace qubra
