// The start dialog for the storage slots with real core programs on a headless main window: the
// option switched on by its menu item, the previous run kept in the chosen slot, the slot rolling
// on over the next starts, the graph drawing a slot, "Abbruch", and a slot that cannot be written.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "platform/gdi/devicecontext.h"
#include "platform/ui/messagebox.h"
#include "qubra/base/qubglob.h"
#include "qubra/dialogs/startdialog.h"
#include "qubra/elements/animationselement.h"
#include "qubra/frame/menueleiste.h"
#include "qubra/output/gedit.h"
#include "qubra/output/graphenfenster.h"
#include "tests/qubra/output/ausgabelauffixture.h"
#include "tests/qubra/output/bereichstesthilfen.h"
#include "tests/support/testenv.h"

namespace qubra {
namespace {

namespace fs = std::filesystem;
namespace gdi = platform::gdi;
namespace ui = platform::ui;
using qubtest::crlf;
using qubtest::datZeile;
using qubtest::lesen;

// Acts in the start dialog once a start shows it, then ends it with OK or "Abbruch". Made before
// the start, it serves one showing.
class Startbedienung {
 public:
  Startbedienung(std::function<void(Tstartdialog&)> tun, bool ok) : tun_(std::move(tun)) {
    warten_.setInterval(0);
    QObject::connect(&warten_, &QTimer::timeout, &warten_, [this, ok] {
      Tstartdialog* d = Startdialog();
      if (!d || !d->isVisible()) return;
      warten_.stop();
      ++gezeigt;
      tun_(*d);
      QTest::mouseClick(ok ? d->bok : d->babbruch, Qt::LeftButton);
    });
    warten_.start();
  }
  int gezeigt = 0;

 private:
  std::function<void(Tstartdialog&)> tun_;
  QTimer warten_;
};

class StartdialogLauf : public qubtest::Ausgabelauffixture {
 protected:
  void SetUp() override {
    Ausgabelauffixture::SetUp();
    if (IsSkipped()) return;
    EndenUndEditorMitschreiben();
    StartdialogAnbinden(*form_);
    ASSERT_TRUE(
        qubtest::LaufdateienSchreiben({"x = 0", "for i = 1 to 20 do", "begin", "  t = i * 0.5",
                                       "  x = t * t * 0.1", "  Ausgabe(t, x)", "end"},
                                      {datZeile("t", "", "0", "10", "", "0", "10", "0"),
                                       datZeile("x", "", "0", "10", "", "0", "10", "0")}));
    qubtest::writeFile(PfadGrafDat, crlf({qubtest::f20("t") + qubtest::f20("x") +
                                          qubtest::f20("Linien") + qubtest::f20("rot")}));
    f_ = Ausgabefenster(true);
    graph_ = new TGraphenfenster({20, 20}, {420, 320}, FarbeSchwarz, FarbeWeiss, false, f_);
    f_->Elemente().Hinzufuegen(graph_);
    graph_->GraphendateiLesen();
    graph_->Zuweisungen[1].Aktiv = 1;
  }

  // Starts with the dialog answered and waits until the start has come to an end; true when a
  // run wrote "values" anew. `gezeigt` gets the number of showings of the dialog.
  bool Starten(std::function<void(Tstartdialog&)> tun, bool ok, int* gezeigt = nullptr) {
    const int vorher = enden_;
    std::error_code ec;
    const auto zeit = fs::last_write_time(PfadValues, ec);
    Startbedienung b(std::move(tun), ok);
    form_->mstart_modellClick();
    EXPECT_TRUE(qubtest::waitFor(
        [&] {
          return !form_->Lauf().Beschaeftigt() && !form_->KernLaeuft && !form_->KernProzess &&
                 (enden_ > vorher || b.gezeigt > 0);
        },
        30000))
        << Log();
    if (gezeigt) *gezeigt = b.gezeigt;
    return fs::last_write_time(PfadValues, ec) != zeit;
  }
  std::string Log() { return lesen(Tempverzeichnis + "/kern.log") + lesen(PfadTErr); }
  // The previous run's three files as the next start must keep them.
  struct Lauf {
    std::string values, dw2, graf;
  };
  static Lauf Letzter() { return {lesen(PfadValues), lesen(PfadTempDw2), lesen(PfadGrafDat)}; }
  static void SlotPruefen(int k, const Lauf& l) {
    SCOPED_TRACE(k);
    ASSERT_FALSE(l.values.empty());
    EXPECT_EQ(lesen(PfadVal[k]), l.values);
    EXPECT_EQ(lesen(PfadDat[k]), l.dw2);
    EXPECT_EQ(lesen(PfadLst[k]), l.graf);
  }
  // Curve-coloured pixels of the graph drawn afresh with these data drawn.
  int RotePunkte(bool aktuell, bool slot1) {
    const bool vorher[2] = {GraphenZeichnen[0], GraphenZeichnen[1]};
    GraphenZeichnen[0] = aktuell;
    GraphenZeichnen[1] = slot1;
    GraphdatenNeuZeichnen = true;
    QImage bild(460, 360, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
      gdi::DeviceContext dc(bild);
      graph_->Zeichnen(dc);
    }
    GraphdatenNeuZeichnen = false;
    GraphenZeichnen[0] = vorher[0];
    GraphenZeichnen[1] = vorher[1];
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
      for (int x = 0; x < bild.width(); ++x) n += gdi::fromQRgb(bild.pixel(x, y)) == FarbeRot;
    return n;
  }

  Tgedit* f_ = nullptr;
  TGraphenfenster* graph_ = nullptr;
};

TEST_F(StartdialogLauf, AblagenFuellenRollierenUndZeichnen) {
  QAction* option = form_->Menueleiste->Aktion("mdialogfuergraphikdatenablage");
  ASSERT_TRUE(option);
  option->trigger();
  ASSERT_TRUE(AblagedialogZeigen);
  AblageRollierend = false;

  // The first run has no previous run: no dialog.
  int gezeigt = -1;
  ASSERT_TRUE(Starten([](Tstartdialog&) {}, true, &gezeigt)) << Log();
  EXPECT_EQ(gezeigt, 0);
  Lauf erster = Letzter();

  // The second keeps the first in slot 1 and draws it.
  ASSERT_TRUE(Starten(
      [](Tstartdialog& d) {
        EXPECT_TRUE(d.rid_clear->isChecked());
        QTest::mouseClick(d.rid_save[1], Qt::LeftButton);
        QTest::mouseClick(d.cid_graphzeichnen[1], Qt::LeftButton);
        QTest::mouseClick(d.cid_roll, Qt::LeftButton);
      },
      true))
      << Log();
  SlotPruefen(1, erster);
  EXPECT_EQ(Ablagenummer, 1);
  EXPECT_TRUE(AblageRollierend);
  EXPECT_TRUE(GraphenZeichnen[1]);
  EXPECT_TRUE(AblageZeichnenVorgabe[1]);
  EXPECT_TRUE(ui::Script::boxes().empty());
  // The graph drawn afresh shows the curve of slot 1 beside the current run's axes.
  const int ohneAblage = RotePunkte(true, false);
  const int mitAblage = RotePunkte(true, true);
  EXPECT_GT(mitAblage, ohneAblage + 200) << ohneAblage << " " << mitAblage;

  // Rolling, the next four starts fill slots 2, 3, 4 and 1 again.
  for (int k : {2, 3, 4, 1}) {
    SCOPED_TRACE(k);
    const Lauf vorher = Letzter();
    ASSERT_TRUE(Starten([k](Tstartdialog& d) { EXPECT_TRUE(d.rid_save[k]->isChecked()); }, true))
        << Log();
    SlotPruefen(k, vorher);
    EXPECT_EQ(Ablagenummer, k);
  }

  // "Abbruch" runs nothing and keeps "values" byte for byte; the slot goes back.
  const std::string werte = lesen(PfadValues);
  EXPECT_FALSE(Starten([](Tstartdialog& d) { EXPECT_TRUE(d.rid_save[2]->isChecked()); }, false));
  EXPECT_EQ(lesen(PfadValues), werte);
  EXPECT_EQ(Ablagenummer, 1);

  // A folder in the place of dat_2: the message, no run, slot 2 and "values" as they were.
  const Lauf slot2 = {lesen(PfadVal[2]), lesen(PfadDat[2]), lesen(PfadLst[2])};
  fs::remove(PfadDat[2]);
  fs::create_directory(PfadDat[2]);
  ui::Script::clear();
  EXPECT_FALSE(Starten([](Tstartdialog&) {}, true));
  ASSERT_EQ(ui::Script::boxes().size(), 1u);
  EXPECT_EQ(ui::Script::boxes()[0].text.toStdString(),
            "Der letzte Durchlauf konnte nicht in Ablage 2 gerettet werden (\"dat_2\" ist keine "
            "Datei). Das Kernprogramm wird nicht gestartet.");
  EXPECT_EQ(lesen(PfadValues), werte);
  EXPECT_EQ(lesen(PfadVal[2]), slot2.values);
  EXPECT_EQ(lesen(PfadLst[2]), slot2.graf);
  EXPECT_TRUE(fs::is_directory(PfadDat[2]));
  EXPECT_EQ(Ablagenummer, 1);
  EXPECT_EQ(KernFenster, 0u);
}

}  // namespace
}  // namespace qubra
