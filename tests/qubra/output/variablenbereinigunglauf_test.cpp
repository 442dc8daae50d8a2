// The tidy-up of the variable list end to end: a real core program that no longer puts out x,
// the range-limits window and an output window with elements bound to x; afterwards x is gone
// from temp.dat, graf.dat and the elements, and the next start runs.
#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>

#include "platform/files/paths.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/coreprogram/textzeilen.h"
#include "qubra/elements/animationselement.h"
#include "qubra/elements/elementarten.h"
#include "qubra/main/qubrain.h"
#include "qubra/output/balkendarstellung.h"
#include "qubra/output/bereichsgrenzen.h"
#include "qubra/output/fqubrang.h"
#include "qubra/output/gedit.h"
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
using qubtest::f20;
using qubtest::lesen;

// The wait at the end of the test reads enden_ and form_'s core flags, both of which come from the
// base fixture.
class VariablenbereinigungLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    // The reset runs before the base SetUp. The binding and recording steps run only when the base
    // did not skip the test.
    BereichsgrenzenZuruecksetzenFuerTest();
    Ausgabelauffixture::SetUp();
    if (IsSkipped()) return;
    BereichsgrenzenfensterAnbinden(*form_);
    EndenUndEditorMitschreiben();
  }
  // Tries the display-instrument factory first and falls back to the general factory when that
  // yields nothing. The element then belongs to the window's list, and the returned pointer only
  // lets the test set its bindings.
  template <class E>
  E* Element(Tgedit* f, std::uint8_t typ) {
    auto e =
        AnzeigeinstrumentErzeugen(typ, {20, 20}, {120, 90}, FarbeSchwarz, FarbeWeiss, false, f);
    if (!e) e = ElementErzeugen(typ, {20, 20}, {120, 90}, FarbeSchwarz, FarbeWeiss, false, f);
    auto* roh = dynamic_cast<E*>(e.release());
    f->Elemente().Hinzufuegen(roh);
    return roh;
  }
};

TEST_F(VariablenbereinigungLauf, XVerschwindetUeberallUndDerNaechsteStartLaeuft) {
  // Data lines of the old run: x spans -4 to 4, t spans 0 to 10, y spans 0 to 5.
  const std::string t = datZeile("t", "", "0", "10", "", "0", "10", "0");
  const std::string x = datZeile("x", "", "-4", "4", "", "-4", "4", "0");
  const std::string y = datZeile("y", "", "0", "5", "", "0", "5", "0");
  // The run files are written for a program whose output still includes x, so temp.dat starts with
  // x among its variables.
  ASSERT_TRUE(qubtest::LaufdateienSchreiben(
      {"x = 0", "y = 1", "for i = 1 to 5 do", "begin", "  t = i", "  Ausgabe(t, x, y)", "end"},
      {t, x, y}));
  // The teacher has taken x out of the core program since.
  const qubtest::Zeilen programm = {"y = 1",   "for i = 1 to 5 do", "begin",
                                    "  t = i", "  Ausgabe(t, y)",   "end"};
  // Both program files are overwritten with the version without x. The pwk is derived from the
  // same lines, so the two agree.
  coreprogram::zeilenSchreiben(PfadTempPkp, programm);
  coreprogram::zeilenSchreiben(PfadTempPwk, qubtest::pwkAus(programm));
  Ablaufmodus = 255;
  // Two graph rows. The first uses only t and y and must survive; the second plots x against x and
  // must be removed.
  qubtest::writeFile(PfadGrafDat, crlf({f20("t") + f20("y") + f20("Punkte") + f20("rot"),
                                        f20("x") + f20("x") + f20("Kreuze") + f20("blau")}));

  // Each element binds x in a different slot: an absolute point's X, a chain count, a relative
  // point's X, a row-vector count and a bar's variable with index 2.
  Tgedit* f = Ausgabefenster();
  auto* linie = Element<TAnimationselement>(f, etLinie);
  linie->VerbindungP1->Art = vaAbsolut;
  linie->VerbindungP1->XVariable = "x";
  linie->VerbindungP1->YVariable = "y";
  auto* kette = Element<TRechteckkette>(f, etRechteckkette);
  kette->AnzahlText = "x";
  auto* pfeil = Element<TBreitpfeil>(f, etBreitpfeil);
  pfeil->VerbindungP2->Art = vaRelativ;
  pfeil->VerbindungP2->XVariable = "x";
  pfeil->VerbindungP2->YVariable = "t";
  auto* reihe = Element<TReihenvektor>(f, etReihenvektor);
  reihe->AnzahlText = "x";
  auto* balken = Element<TBalkendarstellung>(f, etBalken);
  balken->Variable = "x";
  balken->VariablenIndex = 2;

  // Opens the range-limits window through its menu handler. Processing events lets it come up
  // before it is looked up.
  mbereichsgrenzenClick(*form_);
  QApplication::processEvents();
  Tbereichsgrenzen* w = BereichsgrenzenfensterVon(*form_);
  ASSERT_TRUE(w);
  // Tidy-up, then OK, with events processed afterwards so the window's results reach the files and
  // elements before they are checked.
  w->VariablenlisteBereinigen();
  w->bOKClick();
  QApplication::processEvents();

  const qubtest::Zeilen kopf = {"Standard", "Alternative 1", "Alternative 2", "1"};
  // temp.dat keeps its four header lines and three data lines each for t and y; the three lines of
  // x are gone.
  EXPECT_EQ(lesen(PfadTempDat), crlf(kopf) + crlf({t, t, t, y, y, y}));
  EXPECT_EQ(lesen(PfadGrafDat), crlf({f20("t") + f20("y") + f20("Punkte") + f20("rot")}));
  // Absolute bindings of x become the constant marker. The relative X gets the marker with =1 and
  // a factor of 0. The other axes keep their variables.
  EXPECT_EQ(linie->VerbindungP1->XVariable, "[ konstant ]");
  EXPECT_EQ(linie->VerbindungP1->YVariable, "y");
  EXPECT_EQ(kette->AnzahlText, "[ konstant ]");
  EXPECT_EQ(pfeil->VerbindungP2->XVariable, "[ konstant ]=1");
  EXPECT_EQ(pfeil->VerbindungP2->XFaktor.toDouble(), 0);
  EXPECT_EQ(pfeil->VerbindungP2->YVariable, "t");
  EXPECT_EQ(reihe->AnzahlText, "[ konstant ]");
  // The bar is unbound entirely and its index is back to 0.
  EXPECT_EQ(balken->Variable, "");
  EXPECT_EQ(balken->VariablenIndex, 0);

  // A fresh start must end within 30 seconds with no message boxes and no error text. On timeout
  // the kernel log and the error file are printed.
  form_->mstart_modellClick();
  ASSERT_TRUE(qubtest::waitFor(
      [&] { return enden_ > 0 && !form_->KernLaeuft && !form_->KernProzess; }, 30000))
      << lesen(Tempverzeichnis + "/kern.log") << lesen(PfadTErr);
  EXPECT_TRUE(ui::Script::boxes().empty()) << ui::Script::boxes().front().text.toStdString();
  EXPECT_EQ(lesen(PfadTErr).find("Error"), std::string::npos);
}

}  // namespace
}  // namespace qubra
